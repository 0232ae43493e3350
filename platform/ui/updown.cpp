/*
 * Holds spin controls built on ArrowButtons, a pair of auto-repeating arrows that emit stepped(+1)
 * or stepped(-1). UpDown keeps a position within a range and mirrors it into an optional
 * associated QLineEdit, with dots as thousands separators when set. Position() first reads back
 * text typed into that edit. SpinEdit keeps its value only as the text of its own Edit; arrows,
 * arrow keys and leaving the field all go through Value and setValue.
 */
#include "updown.h"

#include "application.h"
#include "controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::ui {

// ---------------------------------------------------------------------------------------------
// ArrowButtons

ArrowButtons::ArrowButtons(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (auto *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Expanding vertically makes the two arrows share the control's height.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        box->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

// ---------------------------------------------------------------------------------------------
// UpDown

UpDown::UpDown(QWidget *parent) : QWidget(parent), m_arrows(new ArrowButtons(this))
{
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_arrows);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // An up step maps to btNext and a down step to btPrev, both through Click.
    connect(m_arrows, &ArrowButtons::stepped, this,
            [this](int d) { Click(d > 0 ? UDBtnType::btNext : UDBtnType::btPrev); });
}

void UpDown::setAssociate(QLineEdit *edit)
{
    // Only one edit is watched at a time; the old one stops being filtered.
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (m_associate) {
        m_associate->installEventFilter(this);
        // The new edit shows the current position at once.
        write();
    }
}

std::optional<int> UpDown::parse(const QString &text) const
{
    QString t = text.trimmed();
    // With thousands on, "1.234" becomes "1234", which parses as 1234.
    if (m_thousands)
        t.remove(u'.');
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString UpDown::format(int v) const
{
    QString digits = QString::number(std::abs(v));
    // Dots are inserted every three digits from the right. For -1234567 the digits "1234567"
    // become "1234.567" at i=4, then "1.234.567" at i=1. The result is "-1.234.567".
    if (m_thousands)
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, u'.');
    return v < 0 ? u'-' + digits : digits;
}

int UpDown::Position() const
{
    if (m_associate) {
        // Typed text counts only if it parses and lies within range. With a range of 0..10, "15"
        // leaves the last position.
        if (auto v = parse(m_associate->text()); v && *v >= m_min && *v <= m_max)
            m_position = *v;
    }
    return m_position;
}

void UpDown::setPosition(int position)
{
    // std::max keeps clamp's bounds ordered when max < min. With min 5 and max 3 the position
    // becomes 5.
    m_position = std::clamp(position, m_min, std::max(m_min, m_max));
    write();
}

void UpDown::setMin(int v)
{
    m_min = v;
    // The range setters adjust m_position but do not write it to the edit.
    m_position = std::clamp(m_position, m_min, std::max(m_min, m_max));
}

void UpDown::setMax(int v)
{
    m_max = v;
    m_position = std::clamp(m_position, m_min, std::max(m_min, m_max));
}

void UpDown::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
    m_position = std::clamp(m_position, m_min, std::max(m_min, m_max));
}

void UpDown::write()
{
    if (m_associate)
        m_associate->setText(format(m_position));
}

void UpDown::Click(UDBtnType button)
{
    if (!isEnabled())
        return;
    guarded([&] {
        // With a range of 0..10, an increment of 3 and position 9, next is 12. That becomes 0 when
        // wrapping, otherwise 10.
        int next = Position() + (button == UDBtnType::btNext ? m_increment : -m_increment);
        if (next > m_max)
            next = m_wrap ? m_min : m_max;
        else if (next < m_min)
            next = m_wrap ? m_max : m_min;
        m_position = next;
        write();
    });
    // OnClick is emitted in its own guarded call after the new position has been written.
    guarded([&] { emit OnClick(button); });
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    // The edit is looked at for key presses only: events of an edit being destroyed (no longer
    // a QLineEdit) pass by.
    if (event->type() == QEvent::KeyPress && m_arrowKeys && watched == m_associate) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys on the number pad carry KeypadModifier, so they count as unmodified.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                Click(key->key() == Qt::Key_Up ? UDBtnType::btNext : UDBtnType::btPrev);
                // Consuming the key keeps the edit from also handling it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// SpinEdit

SpinEdit::SpinEdit(QWidget *parent)
    : QWidget(parent), m_edit(new Edit(this)), m_arrows(new ArrowButtons(this))
{
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_edit);
    box->addWidget(m_arrows);
    // Focus given to the SpinEdit goes to its edit.
    setFocusProxy(m_edit);
    m_edit->setText(QStringLiteral("0"));
    m_edit->installEventFilter(this);
    // Edits of the text reach SpinEdit's users as its own OnChange.
    connect(m_edit, &Edit::OnChange, this, &SpinEdit::OnChange);
    connect(m_arrows, &ArrowButtons::stepped, this, &SpinEdit::step);
}

QString SpinEdit::Text() const
{
    return m_edit->text();
}

void SpinEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

int SpinEdit::Value() const
{
    bool ok = false;
    const int v = m_edit->text().trimmed().toInt(&ok);
    // Text that does not parse reads as m_min; for example, an empty field gives m_min.
    return ok ? v : m_min;
}

int SpinEdit::limit(int v) const
{
    // The range applies only when max > min. With min = max = 0, any value passes unchanged.
    if (m_max > m_min)
        return std::clamp(v, m_min, m_max);
    return v;
}

void SpinEdit::setValue(int value)
{
    m_edit->setText(QString::number(limit(value)));
}

void SpinEdit::step(int direction)
{
    if (!isEnabled())
        return;
    // Goes through Value, so text that does not parse starts from m_min.
    guarded([&] { setValue(Value() + direction * m_increment); });
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the field limits a typed number to the range.
            guarded([this] {
                // With a range of 1..10, a typed 25 becomes 10 when the field loses focus. A value
                // already in range is not rewritten.
                if (limit(Value()) != Value())
                    setValue(Value());
            });
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                step(key->key() == Qt::Key_Up ? +1 : -1);
                return true;
            }
        }
    }
    // Focus-out is not consumed, so the edit still handles it normally.
    return QWidget::eventFilter(watched, event);
}

} // namespace platform::ui
