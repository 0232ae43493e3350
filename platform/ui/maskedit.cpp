/*
 * EditMask parses a mask string into one slot per edit position, each either a literal or an input
 * position with a kind, a required flag and a letter case. From those slots it derives Qt's input
 * mask, lays a value out as edit text, reads edit text back, and tests for empty and complete
 * input. MaskEdit gives the line edit that input mask and converts through EditMask in setText,
 * Text and ValueText. It checks leaving in two places: Tab in event, and other focus losses in
 * focusOutEvent. A refused leave takes the focus back on a zero timer, while an application-wide
 * event filter handles presses on other widgets. Several flags carry state between these handlers.
 */
#include "maskedit.h"

#include "application.h"

#include "platform/sys/errors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace platform::ui {

QString maskErrorMessage()
{
    return QStringLiteral("Ungültiger Eingabewert. Mit der Esc-Taste werden die Änderungen verworfen.");
}

// ---------------------------------------------------------------------------------------------
// EditMask

EditMask::EditMask(const QString &mask) : m_source(mask)
{
    // Split off the two trailing fields at unescaped semicolons.
    QStringList fields;
    // The first pass splits at semicolons not preceded by a backslash, keeping backslash pairs so
    // the second pass still sees them escaped. Example: "!90:00;1;_" gives "!90:00", "1" and "_".
    QString current;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'\\' && i + 1 < mask.size()) {
            current += c;
            current += mask[++i];
        } else if (c == u';') {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    const QString body = fields.value(0);
    // Only a field starting with '0' drops literals; an empty or missing field keeps them.
    if (fields.size() > 1 && !fields[1].isEmpty())
        m_keepLiterals = fields[1][0] != u'0';
    if (fields.size() > 2 && !fields[2].isEmpty())
        m_blank = fields[2][0];

    // The case set by '>', '<' or '<>' holds for every later input slot until the next switch;
    // literal slots carry none.
    Case letterCase = Case::Keep;
    auto input = [&](Kind kind, bool required) {
        Slot s;
        s.kind = kind;
        s.required = required;
        s.letterCase = letterCase;
        m_slots.append(s);
    };
    auto literal = [&](QChar ch) {
        Slot s;
        s.literal = true;
        s.ch = ch;
        m_slots.append(s);
    };
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        switch (c.unicode()) {
        case u'\\':
            if (i + 1 < body.size())
                literal(body[++i]);
            break;
        case u'!':
            m_leadingBlanks = true;
            break;
        case u'>':
            if (i + 1 < body.size() && body[i + 1] == u'<') {
                letterCase = Case::Keep;
                ++i;
            } else {
                letterCase = Case::Upper;
            }
            break;
        case u'<':
            if (i + 1 < body.size() && body[i + 1] == u'>') {
                letterCase = Case::Keep;
                ++i;
            } else {
                letterCase = Case::Lower;
            }
            break;
        case u'L': input(Kind::Letter, true); break;
        case u'l': input(Kind::Letter, false); break;
        case u'A': input(Kind::AlphaNum, true); break;
        case u'a': input(Kind::AlphaNum, false); break;
        case u'C': input(Kind::Any, true); break;
        case u'c': input(Kind::Any, false); break;
        case u'0': input(Kind::Digit, true); break;
        case u'9': input(Kind::Digit, false); break;
        case u'#': input(Kind::DigitOrSign, false); break;
        case u':': literal(u':'); break;
        case u'/': literal(u'.'); break;
        case u'_': literal(u' '); break;
        default: literal(c); break;
        }
    }
}

QString EditMask::qtInputMask() const
{
    // Qt's mask characters; a literal that is one of them is escaped so it stays literal.
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString out;
    Case current = Case::Keep;
    for (const Slot &s : m_slots) {
        if (s.literal) {
            if (meta.contains(s.ch))
                out += u'\\';
            out += s.ch;
            continue;
        }
        if (s.letterCase != current) {
            out += s.letterCase == Case::Upper ? u'>' : s.letterCase == Case::Lower ? u'<' : u'!';
            current = s.letterCase;
        }
        switch (s.kind) {
        // The digit letters swap meaning: a required digit here is Qt's '9' and an optional one
        // Qt's '0'. Example: "!90:00;1;_" gives "09:99;_". Leading blanks have no Qt form and are
        // handled in editTextFor and passKey.
        case Kind::Digit: out += s.required ? u'9' : u'0'; break;
        case Kind::DigitOrSign: out += u'#'; break;
        case Kind::Letter: out += s.required ? u'A' : u'a'; break;
        case Kind::AlphaNum: out += s.required ? u'N' : u'n'; break;
        case Kind::Any: out += s.required ? u'X' : u'x'; break;
        }
    }
    return out + u';' + m_blank;
}

bool EditMask::accepts(const Slot &slot, QChar c) const
{
    switch (slot.kind) {
    case Kind::Digit: return c >= u'0' && c <= u'9';
    case Kind::DigitOrSign: return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
    case Kind::Letter: return c.isLetter();
    case Kind::AlphaNum: return c.isLetterOrNumber();
    case Kind::Any: return true;
    }
    return false;
}

QString EditMask::editTextFor(const QString &text) const
{
    // One character per slot, all blank to start; literal slots are filled in as each run is laid
    // out.
    QString out(m_slots.size(), m_blank);
    int t = 0;
    int p = 0;
    while (p < m_slots.size()) {
        // One run of input positions, then the literal that ends it (if any).
        const int start = p;
        while (p < m_slots.size() && !m_slots[p].literal)
            ++p;
        const int n = p - start;
        QString seg;
        if (p < m_slots.size()) {
            const QChar lit = m_slots[p].ch;
            const int idx = text.indexOf(lit, t);
            // If the run's closing literal occurs within n characters, the run gets the text
            // before it. Otherwise n characters are taken and a following literal is skipped, so
            // seg never exceeds n.
            if (idx >= 0 && idx - t <= n) {
                seg = text.mid(t, idx - t);
                t = idx + 1;
            } else {
                seg = text.mid(t, n);
                t += int(seg.size());
                if (t < text.size() && text[t] == lit)
                    ++t;
            }
            out[p] = lit;
        } else {
            seg = text.mid(t, n);
            t += int(seg.size());
        }
        // With '!' the run's characters are right-aligned. Example: mask "!90:00", text "9:30":
        // the first run gets "9" at offset 1, giving "_9:30"; without '!' it would be "9_:30".
        const int offset = m_leadingBlanks ? n - int(seg.size()) : 0;
        for (int i = 0; i < seg.size(); ++i) {
            QChar c = seg[i];
            const Slot &s = m_slots[start + offset + i];
            if (c == u' ')
                c = m_blank;
            else if (s.letterCase == Case::Upper)
                c = c.toUpper();
            else if (s.letterCase == Case::Lower)
                c = c.toLower();
            out[start + offset + i] = c;
        }
        ++p;
    }
    return out;
}

QString EditMask::textOf(const QString &editText) const
{
    QString out;
    for (int p = 0; p < m_slots.size(); ++p) {
        const Slot &s = m_slots[p];
        if (s.literal) {
            if (m_keepLiterals)
                out += s.ch;
            continue;
        }
        const QChar c = p < editText.size() ? editText[p] : m_blank;
        // Blank characters become spaces: "_9:30" gives " 9:30" with literals kept and " 930"
        // without.
        out += c == m_blank ? QChar(u' ') : c;
    }
    return out;
}

bool EditMask::isEmpty(const QString &editText) const
{
    for (int p = 0; p < m_slots.size(); ++p) {
        if (m_slots[p].literal || p >= editText.size())
            continue;
        // A space counts as unfilled just like the blank character, and positions past the end of
        // the edit text are skipped.
        if (editText[p] != m_blank && editText[p] != u' ')
            return false;
    }
    return true;
}

bool EditMask::isComplete(const QString &editText) const
{
    for (int p = 0; p < m_slots.size(); ++p) {
        const Slot &s = m_slots[p];
        if (s.literal)
            continue;
        const QChar c = p < editText.size() ? editText[p] : m_blank;
        // Unfilled optional slots pass, but a filled one must suit its kind, so a letter in a
        // digit slot fails.
        if (c == m_blank || c == u' ') {
            if (s.required)
                return false;
        } else if (!accepts(s, c)) {
            return false;
        }
    }
    return true;
}

QString EditMask::alignRun(const QString &editText, int literalPos) const
{
    QString out = editText;
    int start = literalPos;
    while (start > 0 && !m_slots[start - 1].literal)
        --start;
    QString filled;
    for (int p = start; p < literalPos && p < out.size(); ++p)
        if (out[p] != m_blank && out[p] != u' ')
            filled += out[p];
    const int n = literalPos - start;
    // Filled characters keep their order and move right, with blanks first. Example: run "9_"
    // before ':' becomes "_9".
    for (int i = 0; i < n; ++i)
        out[start + i] = i < n - filled.size() ? m_blank : filled[i - (n - filled.size())];
    return out;
}

// ---------------------------------------------------------------------------------------------
// MaskEdit

MaskEdit::MaskEdit(QWidget *parent) : Edit(parent) {}

void MaskEdit::setEditMask(const QString &mask)
{
    // The value is read under the old mask before it is replaced, then laid out again for the new
    // one; a value of only blanks becomes empty.
    const QString value = Text();
    m_mask = EditMask(mask);
    setInputMask(m_mask.isNull() ? QString() : m_mask.qtInputMask());
    setText(value.trimmed().isEmpty() ? QString() : value);
}

QString MaskEdit::Text() const
{
    return m_mask.isNull() ? text() : m_mask.textOf(displayText());
}

void MaskEdit::setText(const QString &text)
{
    if (m_mask.isNull())
        QLineEdit::setText(text);
    else
        QLineEdit::setText(m_mask.editTextFor(text));
}

QString MaskEdit::ValueText() const
{
    if (!m_mask.isNull() && m_mask.isEmpty(displayText()))
        return QString();
    return Text();
}

bool MaskEdit::isPartlyFilled() const
{
    if (!m_checkOnLeave)
        return false;
    return partlyFilled();
}

bool MaskEdit::partlyFilled() const
{
    if (m_mask.isNull())
        return false;
    const QString shown = displayText();
    return !m_mask.isEmpty(shown) && !m_mask.isComplete(shown);
}

void MaskEdit::ValidateEdit() const
{
    // Unlike isPartlyFilled this ignores setCheckOnLeave, so it raises even in an edit whose
    // leaving is not checked.
    if (partlyFilled())
        throw platform::sys::EConvertError(maskErrorMessage());
}

void MaskEdit::passKey(QKeyEvent *event)
{
    // Esc restores the text from focus-in only when something has changed; otherwise the key goes
    // on to Edit.
    if (!m_mask.isNull() && event->key() == Qt::Key_Escape && displayText() != m_focusText) {
        QLineEdit::setText(m_focusText);
        event->accept();
        return;
    }
    if (!m_mask.isNull() && m_mask.leadingBlanks() && event->text().size() == 1) {
        // Typing the separator right-aligns what was typed before it ("9:" gives " 9:").
        const QChar c = event->text()[0];
        // Finds the first literal at or after the cursor; the run is aligned only when the typed
        // character is that literal. Example: "9_:__", cursor 1, typing ':' gives "_9:__" with the
        // cursor at 3.
        int lit = cursorPosition();
        while (lit < m_mask.length() && !m_mask.isLiteral(lit))
            ++lit;
        if (lit < m_mask.length() && m_mask.literalAt(lit) == c) {
            QLineEdit::setText(m_mask.alignRun(displayText(), lit));
            setCursorPosition(lit + 1);
            event->accept();
            return;
        }
    }
    Edit::passKey(event);
}

void MaskEdit::focusInEvent(QFocusEvent *event)
{
    Edit::focusInEvent(event);
    // Focus returned by a refusal or after a cancel press keeps the earlier saved text, so Esc
    // still restores the text from before the first entry.
    if (!m_refusing && !m_cancelPressed)
        m_focusText = displayText();
    m_leaveRefused = false;
    m_cancelPressed = false;
    // The application-wide filter is installed only once, guarded by m_filtering.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

bool MaskEdit::checkLeave()
{
    if (!isPartlyFilled())
        return true;
    platform::ui::showException(platform::sys::EConvertError(maskErrorMessage()));
    return false;
}

void MaskEdit::stopFiltering()
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
}

void MaskEdit::focusOutEvent(QFocusEvent *event)
{
    Edit::focusOutEvent(event);
    const auto reason = event->reason();
    // Losing the window or a popup is not leaving, and focus moved by takeFocusBack must not be
    // checked again, so none of these is checked.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_refusing) {
        stopFiltering();
        return;
    }
    m_leaveRefused = false;
    // The callback passed clears the cancel mark and drops pending input; when it runs is decided
    // by leftForCancelPress.
    if (leftForCancelPress(this, event, [this] {
            m_cancelPressed = false;
            dropInput();
        })) {
        // A cancel button pressed: nothing is checked, and the text stays until its click.
        m_leaveChecked = false;
        m_leaveRefused = true;
        m_cancelPressed = true;
        stopFiltering();
        return;
    }
    if (m_leaveChecked) {
        // Tab asked already.
        m_leaveChecked = false;
        stopFiltering();
        return;
    }
    if (checkLeave()) {
        stopFiltering();
        return;
    }
    // Refused: the focus comes back, and the click that took it away does not count.
    m_leaveRefused = true;
    // When a mouse press took the focus, the filter swallows the next press on another widget.
    m_refusePress = reason == Qt::MouseFocusReason;
    // Deferred on a zero timer so it runs after the current focus change has finished.
    QTimer::singleShot(0, this, [this] { takeFocusBack(); });
}

void MaskEdit::takeFocusBack()
{
    // m_refusing marks the focus events this setFocus causes, so focusInEvent keeps the saved text
    // and focusOutEvent skips its check.
    m_refusing = true;
    setFocus(Qt::OtherFocusReason);
    m_refusing = false;
}

bool MaskEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab is checked before Edit moves the focus; a refused Tab is consumed and the focus
        // stays.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (!checkLeave()) {
                m_leaveRefused = true;
                return true;
            }
            m_leaveChecked = true;
            const bool handled = Edit::event(event);
            // If the focus did not move, the mark is cleared so that a later focus-out is still
            // checked.
            if (hasFocus())
                m_leaveChecked = false;
            return handled;
        }
    }
    return Edit::event(event);
}

bool MaskEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w != this && !isAncestorOf(w) && w->window() == window()) {
            if (discardsInput(w)) {
                // A cancel button always takes its click.
                m_refusePress = false;
                return Edit::eventFilter(watched, event);
            }
            if (m_refusePress) {
                m_refusePress = false;
                takeFocusBack();
                // Swallows the press so the clicked widget never gets it, and pulls the focus
                // back.
                return true;
            }
            if (!hasFocus())
                stopFiltering();
        }
    }
    return Edit::eventFilter(watched, event);
}

} // namespace platform::ui
