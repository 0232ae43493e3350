/*
 * Qt widgets given the event signals and properties the program's forms use. Each widget turns
 * Qt's own change or click signal into OnChange, OnClick or OnClickCheck, emitted through guarded,
 * so that a handler's exception is shown and never crosses into Qt. Some setters hide their own
 * changes behind a counter or signal blockers, while others still fire the event. Edit passes each
 * key through an optional filter that can change or swallow it. Button hands its modal result to
 * its Dialog through the dialog's pending result while its handler runs, and applies it only after
 * the handler succeeds.
 */
#include "controls.h"

#include "application.h"
#include "dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>

namespace platform::ui {

// Backspace, Return/Enter and Escape map by key code; otherwise the event's text must be one
// printable character or a tab, and anything else (arrows, function keys, Ctrl+C's control
// character) gives a null QChar.
QChar keyPressChar(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QChar(u'\b');
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(u'\r');
    case Qt::Key_Escape:
        return QChar(u'\x1b');
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && (text[0].isPrint() || text[0] == u'\t'))
        return text[0];
    return QChar();
}

// ---------------------------------------------------------------------------------------------
// Edit

Edit::Edit(QWidget *parent) : QLineEdit(parent)
{
    // 32767 stands for no limit: MaxLength reports it as 0, and setMaxLength maps 0 or less back
    // to it.
    QLineEdit::setMaxLength(32767);
    connect(this, &QLineEdit::textChanged, this, [this] { guarded([this] { emit OnChange(); }); });
}

int Edit::MaxLength() const
{
    return maxLength() >= 32767 ? 0 : maxLength();
}

void Edit::setMaxLength(int length)
{
    // Setting it again would reset the cursor and selection.
    const int wanted = length > 0 ? length : 32767;
    if (maxLength() != wanted)
        QLineEdit::setMaxLength(wanted);
}

void Edit::keyPressEvent(QKeyEvent *event)
{
    const QChar original = keyPressChar(event);
    // Tabs, non-character keys and edits without a key filter go straight to Qt.
    if (!m_keyPress || original.isNull() || original == u'\t') {
        passKey(event);
        return;
    }
    QChar key = original;
    // The filter gets the key by reference and may change or clear it; when it throws, the key is
    // swallowed.
    if (!guarded([&] { m_keyPress(key); })) {
        event->accept();
        return;
    }
    // A filter that sets the key to null swallows the key press.
    if (key.isNull()) {
        event->accept();
        return;
    }
    if (key == original) {
        passKey(event);
        return;
    }
    // The filter turned the key into another character: type that one instead.
    const int code = key == u'\b' ? Qt::Key_Backspace : key == u'\r' ? Qt::Key_Return : 0;
    QKeyEvent replaced(QEvent::KeyPress, code, Qt::NoModifier, code ? QString() : QString(key));
    passKey(&replaced);
    // The original counts as handled only when its replacement was.
    event->setAccepted(replaced.isAccepted());
}

// ---------------------------------------------------------------------------------------------
// Memo

Memo::Memo(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        limitLength();
        // During a trim, the nested textChanged from setPlainText fires nothing here; limitLength
        // emits OnChange itself.
        if (!m_limiting)
            guarded([this] { emit OnChange(); });
    });
}

void Memo::setText(const QString &text)
{
    // An equal text is not set again, since setPlainText would reset the cursor and undo history
    // and fire textChanged.
    if (text != toPlainText())
        setPlainText(text);
}

QStringList Memo::Lines() const
{
    const QString text = toPlainText();
    // An empty memo has no lines rather than one empty line; otherwise every LF splits, so "a\n"
    // gives "a" and "".
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

void Memo::setLines(const QStringList &lines)
{
    setText(lines.join(u'\n'));
}

void Memo::setWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::limitLength()
{
    if (m_maxLength <= 0 || m_limiting)
        return;
    const QString text = toPlainText();
    if (text.size() <= m_maxLength)
        return;
    m_limiting = true;
    QTextCursor c = textCursor();
    // The cursor keeps its place, clamped to the new length: with a limit of 10 and the cursor at
    // 14 after a paste, it ends at 10.
    const int pos = std::min(c.position(), m_maxLength);
    setPlainText(text.left(m_maxLength));
    c = textCursor();
    c.setPosition(pos);
    setTextCursor(c);
    m_limiting = false;
    guarded([this] { emit OnChange(); });
}

// ---------------------------------------------------------------------------------------------
// Button

Button::Button(QWidget *parent) : QPushButton(parent), m_modalResult(mrNone)
{
    // Auto-default is off, so a focused button never becomes the default for Enter; only
    // setDefaultButton makes one.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &Button::clickedSlot);
}

Button::Button(const QString &caption, QWidget *parent) : Button(parent)
{
    setText(caption);
}

void Button::setDefaultButton(bool on)
{
    setDefault(on);
}

void Button::Click()
{
    // A disabled button ignores Click; the handler runs directly, without Qt's clicked signal.
    if (isEnabled())
        clickedSlot();
}

void Button::clickedSlot()
{
    // Guarded by QPointer, since the OnClick handler may delete the dialog; once it is gone, no
    // dialog state is touched.
    QPointer<Dialog> dialog = qobject_cast<Dialog *>(window());
    if (!dialog) {
        guarded([this] { emit OnClick(); });
        return;
    }
    // The outer values are saved so a click run from within another click's handler restores them;
    // meanwhile the pending result starts as this button's modal result.
    const bool outer = dialog->m_inButtonClick;
    const int outerPending = dialog->m_pendingResult;
    dialog->m_inButtonClick = true;
    dialog->m_pendingResult = m_modalResult;
    const bool ok = guarded([this] { emit OnClick(); });
    if (!dialog)
        return;
    // Whatever the pending result holds when the handler returns is applied, read before the outer
    // values come back.
    const int result = dialog->m_pendingResult;
    dialog->m_inButtonClick = outer;
    dialog->m_pendingResult = outerPending;
    // A handler that failed keeps the dialog open so the user can put things right.
    if (ok && result != mrNone)
        dialog->setModalResult(result);
}

// ---------------------------------------------------------------------------------------------
// CheckBox

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent)
{
    // stateChanged fires for changes made by code (setState) as well as by the user.
    connect(this, &QCheckBox::stateChanged, this, [this] { guarded([this] { emit OnClick(); }); });
}

CheckBox::CheckBox(const QString &caption, QWidget *parent) : CheckBox(parent)
{
    setText(caption);
}

CheckState CheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return CheckState::Checked;
    case Qt::PartiallyChecked:
        return CheckState::Grayed;
    default:
        return CheckState::Unchecked;
    }
}

void CheckBox::setState(CheckState state)
{
    // Grayed needs a tristate box; tristate is switched on here but never switched off.
    if (state == CheckState::Grayed && !isTristate())
        setTristate(true);
    setCheckState(state == CheckState::Checked  ? Qt::Checked
                  : state == CheckState::Grayed ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
}

void CheckBox::setCaptionLeft(bool on)
{
    // Reversing the layout direction puts the caption to the left of the box.
    setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---------------------------------------------------------------------------------------------
// RadioButton

RadioButton::RadioButton(QWidget *parent) : QRadioButton(parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Only the button turned on fires, not the one turned off.
        if (on)
            guarded([this] { emit OnClick(); });
    });
}

RadioButton::RadioButton(const QString &caption, QWidget *parent) : RadioButton(parent)
{
    setText(caption);
}

// ---------------------------------------------------------------------------------------------
// RadioGroup

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    // With neither the group nor its buttons exclusive, RadioGroup handles exclusivity itself and
    // can clear every button for the index -1.
    m_group->setExclusive(false);
    connect(m_group, &QButtonGroup::idToggled, this, &RadioGroup::buttonToggled);
}

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : RadioGroup(parent)
{
    setTitle(caption);
    setItems(items);
}

void RadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void RadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

QRadioButton *RadioGroup::Buttons(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void RadioGroup::rebuild()
{
    // The choice survives only when its index is still within the new items.
    const int keep = m_index < m_items.size() ? m_index : -1;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Rows are rounded up and items fill each column before the next: 5 items in 2 columns give 3
    // rows, and item 3 lands in row 0, column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        b->setAutoExclusive(false);
        m_group->addButton(b, i);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        m_buttons.append(b);
    }
    m_index = -1;
    if (keep >= 0) {
        // buttonToggled still runs and records the index, but sees this group's signals blocked
        // and fires no OnClick.
        QSignalBlocker block(this);
        setItemIndex(keep);
    }
}

void RadioGroup::setItemIndex(int index)
{
    // An index out of range counts as -1, no choice.
    if (index < -1 || index >= m_items.size())
        index = -1;
    if (index == m_index)
        return;
    if (index < 0) {
        m_index = -1;
        for (auto *b : m_buttons) {
            QSignalBlocker block(b);
            b->setChecked(false);
        }
        guarded([this] { emit OnClick(); });
        return;
    }
    // Checking the button goes through buttonToggled, which records the index, unchecks the others
    // and fires OnClick.
    m_buttons[index]->setChecked(true);
}

void RadioGroup::buttonToggled(int id, bool on)
{
    if (!on) {
        // A click on the chosen button would uncheck it: keep the choice.
        if (id == m_index) {
            QSignalBlocker block(m_buttons[id]);
            m_buttons[id]->setChecked(true);
        }
        return;
    }
    m_index = id;
    for (int i = 0; i < m_buttons.size(); ++i)
        if (i != id) {
            QSignalBlocker block(m_buttons[i]);
            m_buttons[i]->setChecked(false);
        }
    // Signals are blocked during rebuild's restore, or when a caller blocks them.
    if (!signalsBlocked())
        guarded([this] { emit OnClick(); });
}

// ---------------------------------------------------------------------------------------------
// ComboBox

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    // NoInsert keeps Enter in the edit from adding the typed text as an item.
    setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from the user's choice in the list, not from setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_silent)
            guarded([this] { emit OnChange(); });
    });
    setStyle(ComboStyle::DropDown);
}

void ComboBox::setStyle(ComboStyle style)
{
    // Qt deletes a dropped line edit later; as the box's focus proxy it would take the focus
    // from the box with it (a grid's drop-down editor would close as soon as it opened).
    if (style != ComboStyle::DropDown)
        if (auto *e = lineEdit())
            e->setFocusProxy(nullptr);
    setEditable(style == ComboStyle::DropDown);
    if (auto *e = lineEdit()) {
        // UniqueConnection keeps repeated DropDown settings from connecting the same edit twice;
        // textEdited fires for typing, not for setEditText.
        connect(e, &QLineEdit::textEdited, this, &ComboBox::userTyped, Qt::UniqueConnection);
    }
}

QStringList ComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void ComboBox::setItems(const QStringList &items)
{
    silently([&] {
        const QString text = currentText();
        clear();
        addItems(items);
        if (isEditable()) {
            // No item is current after new items; an editable box keeps the text it showed.
            setCurrentIndex(-1);
            setEditText(text);
        } else {
            setCurrentIndex(-1);
        }
    });
}

void ComboBox::setItemIndex(int index)
{
    silently([&] { setCurrentIndex(index >= 0 && index < count() ? index : -1); });
}

void ComboBox::setText(const QString &text)
{
    silently([&] {
        // Whole text, case-sensitive; -1 when absent, and an editable box shows the text all the
        // same.
        const int i = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (isEditable()) {
            setCurrentIndex(i);
            setEditText(text);
        } else {
            setCurrentIndex(i);
        }
    });
}

void ComboBox::userTyped()
{
    if (!m_silent)
        guarded([this] { emit OnChange(); });
}

void ComboBox::silently(const std::function<void()> &f)
{
    // A counter rather than a flag, so nested silent calls keep the events off until the outermost
    // ends.
    ++m_silent;
    f();
    --m_silent;
}

// ---------------------------------------------------------------------------------------------
// ListBox

ListBox::ListBox(QWidget *parent) : UserInput(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::rowChanged);
}

QStringList ListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void ListBox::setItems(const QStringList &items)
{
    clear();
    addItems(items);
}

void ListBox::setItemIndex(int index)
{
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

void ListBox::rowChanged()
{
    // Row changes fire OnClick only when inUserAction() holds; others fire nothing.
    if (!inUserAction())
        return;
    m_firedInPress = true;
    guarded([this] { emit OnClick(); });
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    // Cleared before each press; a row change during the press sets it, so the release does not
    // fire again.
    m_firedInPress = false;
    UserInput::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    UserInput::mouseReleaseEvent(event);
    // A click on the item that was current already is a click all the same.
    if (!m_firedInPress && event->button() == Qt::LeftButton && itemAt(event->position().toPoint())
        && itemAt(event->position().toPoint()) == currentItem())
        guarded([this] { emit OnClick(); });
    // Set again so that a release with no press before it fires nothing.
    m_firedInPress = true;
}

// ---------------------------------------------------------------------------------------------
// CheckListBox

CheckListBox::CheckListBox(QWidget *parent) : ListBox(parent)
{
    // itemChanged fires for any change to an item; the counter hides those made by setItems,
    // addItem and setChecked.
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!m_silent)
            guarded([this] { emit OnClickCheck(); });
    });
}

void CheckListBox::setItems(const QStringList &items)
{
    ++m_silent;
    clear();
    for (const auto &text : items)
        addItem(text);
    --m_silent;
}

void CheckListBox::addItem(const QString &text)
{
    ++m_silent;
    auto *it = new QListWidgetItem(text, this);
    // Each item gets a check box and starts unchecked.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    --m_silent;
}

bool CheckListBox::Checked(int index) const
{
    // item() gives null for an index out of range, so Checked answers false and setChecked does
    // nothing.
    const auto *it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool on)
{
    if (auto *it = item(index)) {
        ++m_silent;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        --m_silent;
    }
}

} // namespace platform::ui
