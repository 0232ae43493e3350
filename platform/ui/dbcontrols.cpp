/*
 * Implements the data-aware controls on a field data link. Each control registers its show and
 * hand-in callbacks through FieldBinding::follow, shows the field in dataChange and hands typed
 * text back in updateData. Keystrokes that change text first call beginEdit to put the dataset
 * into edit state, and the key is swallowed when that fails. Escape resets the link and reshows
 * the field. An m_showing counter marks code-driven display so it is not taken for a user
 * modification, and a failing hand-in on leaving keeps the user in the control.
 */
#include "dbcontrols.h"

#include "application.h"

#include "platform/db/dataset.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace platform::ui {

using platform::db::DataSet;
using platform::db::FieldType;

// Keys that change the text of an edit (and so start editing the record).
static bool isEditKey(const QKeyEvent *event)
{
    // Backspace or any printable character counts. A null character, from keys without one, falls
    // through to the key checks below.
    const QChar c = keyPressChar(event);
    if (c == u'\b' || (!c.isNull() && c.isPrint()))
        return true;
    return event->key() == Qt::Key_Delete || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Cut);
}

// Window activation changes and popups move focus without the user leaving the control, so they
// neither hand in text nor reshow the field.
static bool leavesForReal(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// ---------------------------------------------------------------------------------------------
// FieldBinding

void FieldBinding::follow(const std::function<void()> &show, const std::function<void()> &handIn)
{
    // One show callback serves value, editing-state and open/close changes, so the control
    // rederives its whole display from the field.
    m_link.OnDataChange = show;
    m_link.OnEditingChange = show;
    m_link.OnActiveChange = show;
    // handIn may be empty (the default), as for DBCheckBox, which writes its field at once.
    m_link.OnUpdateData = handIn;
}

void FieldBinding::setDataSource(platform::db::DataSource *source)
{
    m_link.SetDataSource(source);
    // Each setter reshows through the control's bindingChanged.
    bindingChanged();
}

void FieldBinding::setDataField(const QString &name)
{
    m_link.SetFieldName(name);
    bindingChanged();
}

void FieldBinding::setReadOnly(bool on)
{
    m_link.SetReadOnly(on);
    bindingChanged();
}

bool FieldBinding::beginEdit()
{
    bool editing = false;
    // An exception from Edit is shown by guarded and leaves editing false, so the caller swallows
    // the key.
    guarded([&] { editing = m_link.Edit(); });
    return editing;
}

// ---------------------------------------------------------------------------------------------
// DBEdit

DBEdit::DBEdit(QWidget *parent) : MaskEdit(parent)
{
    follow([this] { dataChange(); }, [this] { updateData(); });
    // textEdited fires only for user edits, not for setText, so code-driven display does not mark
    // the link modified.
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.Modified(); });
    // Starts read-only until dataChange learns that the field can be modified.
    QLineEdit::setReadOnly(true);
}

void DBEdit::dataChange()
{
    // Counted so that passKey does not mark a reshow as a modification.
    ++m_showing;
    platform::db::Field *f = Field();
    if (!f) {
        if (!EditMaskText().isEmpty())
            setEditMask(QString());
        MaskEdit::setText(QString());
    } else {
        if (EditMaskText() != f->EditMask())
            setEditMask(f->EditMask());
        // Without a mask, a string field limits the length to its size: Size 20 allows 20
        // characters. Other types get 0, which means no limit.
        if (EditMaskText().isEmpty())
            setMaxLength(f->DataType() == platform::db::ftString ? f->Size() : 0);
        // While focused and editable the raw edit text is shown; otherwise the formatted display
        // text is shown.
        const bool editing = hasFocus() && m_link.CanModify();
        const QString wanted = editing ? f->Text() : f->DisplayText();
        // Unchanged text keeps the cursor and selection (the first keystroke comes next).
        if ((mask().isNull() ? wanted : mask().editTextFor(wanted)) != displayText())
            MaskEdit::setText(wanted);
        setAlignment(f->Alignment());
    }
    // Read-only whenever there is no field or the link cannot modify it.
    QLineEdit::setReadOnly(!f || !m_link.CanModify());
    --m_showing;
}

void DBEdit::updateData()
{
    platform::db::Field *f = Field();
    if (!f)
        return;
    // The mask check runs before SetText, so the mask is checked before the field converts the
    // text.
    ValidateEdit();
    f->SetText(ValueText());
}

void DBEdit::passKey(QKeyEvent *event)
{
    // Escape with pending changes resets the link, reshows the field's value and swallows the key.
    // Escape without changes passes on.
    if (event->key() == Qt::Key_Escape && m_link.IsModified()) {
        m_link.Reset();
        dataChange();
        selectAll();
        event->accept();
        return;
    }
    // An edit key without a field, or on a dataset that refuses edit state, is swallowed, so the
    // text cannot drift from the field.
    if (isEditKey(event)) {
        if (!Field() || !beginEdit()) {
            event->accept();
            return;
        }
    }
    // The link is marked modified only when the key really changed the text and no reshow is under
    // way.
    const QString before = displayText();
    MaskEdit::passKey(event);
    if (displayText() != before && !m_showing)
        m_link.Modified();
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    MaskEdit::focusInEvent(event);
    // On entry the edit text replaces the display text, unless typed text is pending, which must
    // not be overwritten.
    if (!m_link.IsModified() && m_link.CanModify())
        dataChange();
}

bool DBEdit::checkLeave()
{
    // The mask's own check must pass before anything is handed in.
    if (!MaskEdit::checkLeave())
        return false;
    if (!m_link.IsModified())
        return true;
    // Hand the typed text to the field; a text it cannot take keeps the user here.
    if (guarded([this] { updateData(); }))
        return true;
    // Selecting all and returning false keeps focus here, with the rejected text ready to retype.
    selectAll();
    return false;
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    MaskEdit::focusOutEvent(event);
    // After a real leave that was not refused, the display text is shown again.
    if (leavesForReal(event) && !leaveRefused())
        dataChange();
}

// ---------------------------------------------------------------------------------------------
// DBMemo

DBMemo::DBMemo(QWidget *parent) : Memo(parent)
{
    follow([this] { dataChange(); }, [this] { updateData(); });
    // textChanged also fires for setText from code, hence the m_showing check.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link.Modified();
    });
    QPlainTextEdit::setReadOnly(true);
}

void DBMemo::dataChange()
{
    // A reshow never overwrites pending typed text while the memo is focused.
    if (m_link.IsModified() && hasFocus())
        return;
    ++m_showing;
    platform::db::Field *f = Field();
    setText(f ? f->AsString() : QString());
    QPlainTextEdit::setReadOnly(!f || !m_link.CanModify());
    --m_showing;
}

void DBMemo::updateData()
{
    if (platform::db::Field *f = Field())
        f->SetAsString(Text());
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link.IsModified()) {
        m_link.Reset();
        dataChange();
        event->accept();
        return;
    }
    // Return and Enter insert line breaks in a memo, so they also need edit state.
    const bool edit = isEditKey(event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (edit && (!Field() || !beginEdit())) {
        event->accept();
        return;
    }
    Memo::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData *source)
{
    // Pasted or dropped content also needs edit state; otherwise it is ignored.
    if (Field() && beginEdit())
        Memo::insertFromMimeData(source);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    Memo::focusOutEvent(event);
    // When leftForCancelPress reports true (it is given a Reset of the link), nothing is handed
    // in.
    if (leftForCancelPress(this, event, [this] { m_link.Reset(); }))
        return;
    if (!leavesForReal(event) || !m_link.IsModified())
        return;
    // A failed hand-in brings focus back on a zero timer, so the focus change in progress
    // completes first.
    if (!guarded([this] { updateData(); }))
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

// ---------------------------------------------------------------------------------------------
// DBCheckBox

DBCheckBox::DBCheckBox(QWidget *parent) : CheckBox(parent)
{
    // No hand-in callback: nextCheckState writes the field immediately, so nothing is ever
    // pending.
    follow([this] { dataChange(); });
}

DBCheckBox::DBCheckBox(const QString &caption, QWidget *parent) : DBCheckBox(parent)
{
    setText(caption);
}

void DBCheckBox::dataChange()
{
    platform::db::Field *f = Field();
    Qt::CheckState state = Qt::Unchecked;
    // Without a field or an open dataset the box shows unchecked; a null field shows grey.
    if (f && m_link.Active())
        state = f->IsNull() ? Qt::PartiallyChecked : f->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    // Tristate must be on while grey is shown. It is switched back off for a definite value unless
    // AllowGrayed is set.
    if (state == Qt::PartiallyChecked)
        setTristate(true);
    if (checkState() != state)
        setCheckState(state);
    if (state != Qt::PartiallyChecked && !m_allowGrayed)
        setTristate(false);
}

// Replaces Qt's click cycle: the new state goes to the field, and the box only mirrors the field
// afterwards.
void DBCheckBox::nextCheckState()
{
    platform::db::Field *f = Field();
    if (!f || !beginEdit())
        return;
    // The class library's cycle: unchecked, (grey,) checked, unchecked; grey goes to checked.
    Qt::CheckState next = Qt::Checked;
    // Checked goes to unchecked; unchecked goes to grey with AllowGrayed, else to checked; grey
    // goes to checked.
    if (checkState() == Qt::Checked)
        next = Qt::Unchecked;
    else if (checkState() == Qt::Unchecked && m_allowGrayed)
        next = Qt::PartiallyChecked;
    // A value the field refuses shows its error. Either way, dataChange then shows the field's
    // actual value.
    guarded([&] {
        if (next == Qt::PartiallyChecked)
            f->Clear();
        else
            f->SetAsBoolean(next == Qt::Checked);
    });
    dataChange();
}

// ---------------------------------------------------------------------------------------------
// DBComboBox

DBComboBox::DBComboBox(QWidget *parent) : ComboBox(parent)
{
    follow([this] { dataChange(); }, [this] { updateData(); });
    // Typed text counts as a modification only in editable style. A picked item goes through
    // picked, which writes the field at once.
    connect(this, &ComboBox::OnChange, this, [this] {
        if (!m_showing && isEditable())
            m_link.Modified();
    });
    connect(this, &QComboBox::activated, this, &DBComboBox::picked);
}

void DBComboBox::dataChange()
{
    // A pending user edit in the focused combo is not overwritten by a reshow.
    if (m_link.IsModified() && hasFocus())
        return;
    ++m_showing;
    platform::db::Field *f = Field();
    const QString wanted = f ? f->Text() : QString();
    if (wanted != currentText())
        setText(wanted);
    if (f && f->DataType() == platform::db::ftString && lineEdit()) {
        // A string field limits typed text to its size, and a size of 0 falls back to 32767.
        const int length = f->Size() > 0 ? f->Size() : 32767;
        if (lineEdit()->maxLength() != length)
            lineEdit()->setMaxLength(length);
    }
    // Disabled while no field is bound.
    setEnabled(f != nullptr);
    --m_showing;
}

void DBComboBox::updateData()
{
    if (platform::db::Field *f = Field())
        f->SetText(currentText());
}

void DBComboBox::picked(int index)
{
    if (m_showing || index < 0)
        return;
    // When edit state is refused, the shown text goes back to the field's value.
    if (!beginEdit()) {
        dataChange();
        return;
    }
    const QString text = itemText(index);
    // If SetText fails, the picked text stays as a pending modification for Escape or a later
    // hand-in. On success the field's own text is reshown.
    if (!guarded([&] { Field()->SetText(text); }))
        m_link.Modified();
    else
        dataChange();
}

void DBComboBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Arrow and paging keys change the chosen item, so they need edit state too.
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
        || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
    if (key == Qt::Key_Escape && m_link.IsModified()) {
        m_link.Reset();
        dataChange();
        event->accept();
        return;
    }
    if ((isEditKey(event) || moves) && (!Field() || !beginEdit())) {
        event->accept();
        return;
    }
    ComboBox::keyPressEvent(event);
}

void DBComboBox::showPopup()
{
    // The list opens only when editing can begin.
    if (!Field() || !beginEdit())
        return;
    ComboBox::showPopup();
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    ComboBox::focusOutEvent(event);
    if (leftForCancelPress(this, event, [this] { m_link.Reset(); }))
        return;
    if (!leavesForReal(event) || !m_link.IsModified())
        return;
    // As in DBMemo, but a successful hand-in also reshows the field's formatted text.
    if (!guarded([this] { updateData(); }))
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    else
        dataChange();
}

// ---------------------------------------------------------------------------------------------
// DBText

DBText::DBText(QWidget *parent) : QLabel(parent)
{
    // Only value and open/close changes are followed, because a label never edits.
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnActiveChange = [this] { dataChange(); };
}

void DBText::dataChange()
{
    platform::db::Field *f = Field();
    setText(f && m_link.Active() ? f->DisplayText() : QString());
}

// ---------------------------------------------------------------------------------------------
// DBLookupComboBox

// Follows the list dataset: a change of its rows rebuilds the list; moving in it changes
// nothing shown.
class DBLookupComboBox::ListLink : public platform::db::DataLink
{
public:
    explicit ListLink(DBLookupComboBox *owner) : m_owner(owner) {}
    // Nonzero while rebuild rebinds this link. The link's notifications then only mark the list
    // dirty instead of re-entering dataChange.
    int resolving = 0;

protected:
    void ActiveChanged() override { changed(); }
    void DataSetChanged() override { changed(); }
    // Moving through the list dataset, including locate's own moves, leaves the list as it is.
    void DataSetScrolled() override {}
    void RecordChanged(platform::db::Field *) override { changed(); }

private:
    void changed()
    {
        m_owner->m_dirty = true;
        if (!resolving)
            m_owner->dataChange();
    }
    DBLookupComboBox *m_owner;
};

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent), m_listLink(new ListLink(this))
{
    setEditable(false);
    follow([this] { dataChange(); });
    // Replaces follow's active handler: opening or closing the dataset also makes the list stale.
    m_link.OnActiveChange = [this] {
        m_dirty = true;
        dataChange();
    };
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::picked);
}

DBLookupComboBox::~DBLookupComboBox()
{
    delete m_listLink;
}

void DBLookupComboBox::setListSource(platform::db::DataSource *source)
{
    m_listSource = source;
    // Each list setting marks the list stale and reshows, which rebuilds it.
    m_dirty = true;
    dataChange();
}

void DBLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    m_dirty = true;
    dataChange();
}

void DBLookupComboBox::setListField(const QString &name)
{
    m_listField = name;
    m_dirty = true;
    dataChange();
}

bool DBLookupComboBox::lookupMode() const
{
    platform::db::Field *f = Field();
    return f && f->Lookup();
}

DataSet *DBLookupComboBox::listDataSet() const
{
    // A lookup field supplies its own list dataset, key and result fields, overriding ListSource,
    // KeyField and ListField.
    if (lookupMode())
        return Field()->LookupDataSet();
    return m_listSource ? m_listSource->DataSet() : nullptr;
}

QString DBLookupComboBox::listKeyName() const
{
    return lookupMode() ? Field()->LookupKeyFields() : m_keyField;
}

QString DBLookupComboBox::listFieldName() const
{
    if (lookupMode())
        return Field()->LookupResultField();
    // An empty ListField shows the key values themselves.
    return m_listField.isEmpty() ? m_keyField : m_listField;
}

QVariant DBLookupComboBox::KeyValue() const
{
    platform::db::Field *f = Field();
    if (!f || !m_link.Active())
        return {};
    if (f->Lookup()) {
        // For a lookup field the key lives in the bound dataset's KeyFields field, not in the
        // lookup field itself.
        platform::db::Field *key = f->DataSet()->FindField(f->KeyFields());
        return key ? key->Value() : QVariant();
    }
    return f->Value();
}

static bool sameKey(const QVariant &a, const QVariant &b)
{
    // Invalid or null keys never match, so a null value selects no item (index -1).
    if (!a.isValid() || !b.isValid() || a.isNull() || b.isNull())
        return false;
    bool okA = false, okB = false;
    // Keys compare numerically when both convert, so 5 as an integer and "5.0" as a string match;
    // otherwise they compare as text.
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString() == b.toString();
}

int DBLookupComboBox::indexOfKey(const QVariant &key) const
{
    for (int i = 0; i < m_keys.size(); ++i)
        if (sameKey(m_keys[i], key))
            return i;
    return -1;
}

void DBLookupComboBox::rebuild()
{
    // The list link follows the list dataset in force.
    platform::db::DataSource *want = m_listSource;
    if (lookupMode()) {
        // Created once, with this control as parent, and reused for any lookup dataset.
        if (!m_ownListSource)
            m_ownListSource = new platform::db::DataSource(this);
        if (m_ownListSource->DataSet() != Field()->LookupDataSet())
            m_ownListSource->SetDataSet(Field()->LookupDataSet());
        want = m_ownListSource;
    }
    if (m_listLink->GetDataSource() != want) {
        // Rebinding raises link notifications; resolving keeps them from re-entering dataChange in
        // the middle of a rebuild.
        ++m_listLink->resolving;
        m_listLink->SetDataSource(want);
        --m_listLink->resolving;
    }

    // m_showing keeps dataChange and picked out while the list is refilled.
    ++m_showing;
    clear();
    m_keys.clear();
    DataSet *ds = listDataSet();
    if (ds && ds->Active()) {
        platform::db::Field *key = ds->FindField(listKeyName());
        platform::db::Field *shown = ds->FindField(listFieldName());
        if (key && shown) {
            const int count = ds->RecordCount();
            // Rows are numbered from 1, so item i holds row i+1; locate and picked rely on this.
            for (int r = 1; r <= count; ++r) {
                platform::db::RecordView view(*ds, r);
                addItem(shown->DisplayText());
                m_keys.append(key->Value());
            }
        }
    }
    m_dirty = false;
    --m_showing;
}

void DBLookupComboBox::dataChange()
{
    // Prevents re-entry from notifications raised by rebuild or by setCurrentIndex.
    if (m_showing)
        return;
    guarded([this] {
        if (m_dirty)
            rebuild();
        const QVariant key = KeyValue();
        const int index = indexOfKey(key);
        ++m_showing;
        setCurrentIndex(index);
        --m_showing;
        // Only a list from ListSource follows the shown value. A lookup dataset moves only when
        // the list opens or an item is picked.
        if (!lookupMode() && index >= 0)
            locate(key);
    });
    setEnabled(Field() != nullptr && m_link.Active());
}

void DBLookupComboBox::locate(const QVariant &key)
{
    DataSet *ds = listDataSet();
    if (!ds || !ds->Active())
        return;
    const int index = indexOfKey(key);
    if (index >= 0) {
        // Moves only when needed: key at item 2 means row 3.
        if (ds->RecNo() != index + 1)
            ds->SetRecNo(index + 1);
    } else if (!ds->IsEmpty()) {
        ds->First();
    }
}

void DBLookupComboBox::picked(int index)
{
    // Ignores picks during a refill and indexes outside the stored keys.
    if (m_showing || index < 0 || index >= m_keys.size())
        return;
    const QVariant key = m_keys[index];
    const bool ok = guarded([&] {
        if (!m_link.Edit())
            return;
        DataSet *ds = listDataSet();
        // Moves the list dataset to the picked row before the key is written.
        if (ds && ds->Active() && ds->RecNo() != index + 1)
            ds->SetRecNo(index + 1);
        platform::db::Field *f = Field();
        // For a lookup field the key is written to the bound dataset's key field; the lookup field
        // then follows.
        if (f->Lookup())
            f->DataSet()->FieldByName(f->KeyFields())->SetValue(key);
        else
            f->SetValue(key);
    });
    // Reshows after every pick, so a failed write shows the field's old value again.
    dataChange();
    if (ok)
        guarded([this] { emit OnCloseUp(); });
}

void DBLookupComboBox::showPopup()
{
    // The list does not open without a field or without permission to modify it.
    if (!Field() || !m_link.CanModify())
        return;
    guarded([this] {
        if (m_dirty)
            rebuild();
        locate(KeyValue());
    });
    QComboBox::showPopup();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (!Field() || !m_link.CanModify()) {
        // Tab and Backtab pass even when read-only, so focus can still move on.
        if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    // Ignored, so the wheel event goes to the parent and scrolls it instead of changing the value.
    event->ignore();
}

} // namespace platform::ui
