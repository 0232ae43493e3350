#pragma once
// Edit masks in the class library's notation, e.g. "!90:00;1;_":
//   0 digit required, 9 digit optional, # digit or sign optional, L/l letter required/optional,
//   A/a letter or digit required/optional, C/c any character required/optional,
//   > upper case, < lower case, <> no case change, \ next character literal, _ a blank,
//   : and / the time and date separators (":" and "."), ! optional characters as leading blanks;
//   after the first ";": 1 keeps the literals in the text, 0 drops them; after the second ";":
//   the blank character (default "_").
// The masked edit refuses to be left part-filled: the message is shown and the focus stays.

#include "controls.h"

#include <QString>
#include <QVector>

namespace platform::ui {

class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &mask);

    bool isNull() const { return m_slots.isEmpty(); }
    QString source() const { return m_source; }
    // The same mask in QLineEdit's inputMask notation.
    QString qtInputMask() const;
    QChar blank() const { return m_blank; }
    bool keepsLiterals() const { return m_keepLiterals; }
    int length() const { return int(m_slots.size()); }

    // Edit text (one character per position, blanks as the blank character) for a value text;
    // with "!" each run of input positions takes its characters right-aligned.
    QString editTextFor(const QString &text) const;
    // The text of an edit text: blanks as spaces, literals kept or dropped as the mask says.
    QString textOf(const QString &editText) const;
    // No input position filled.
    bool isEmpty(const QString &editText) const;
    // Every required position filled and every filled one valid.
    bool isComplete(const QString &editText) const;
    // Right-aligns the run of input positions that ends before literal position `literalPos`.
    QString alignRun(const QString &editText, int literalPos) const;
    bool isLiteral(int pos) const { return pos >= 0 && pos < m_slots.size() && m_slots[pos].literal; }
    QChar literalAt(int pos) const { return isLiteral(pos) ? m_slots[pos].ch : QChar(); }
    bool leadingBlanks() const { return m_leadingBlanks; }

private:
    enum class Kind { Digit, DigitOrSign, Letter, AlphaNum, Any };
    enum class Case { Keep, Upper, Lower };
    struct Slot
    {
        bool literal = false;
        QChar ch;          // the literal character
        Kind kind = Kind::Any;
        bool required = false;
        Case letterCase = Case::Keep;
    };
    bool accepts(const Slot &slot, QChar c) const;

    QString m_source;
    QVector<Slot> m_slots;
    QChar m_blank = u'_';
    bool m_keepLiterals = true;
    bool m_leadingBlanks = false;
};

class MaskEdit : public Edit
{
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr);

    void setEditMask(const QString &mask);
    QString EditMaskText() const { return m_mask.source(); }
    const EditMask &mask() const { return m_mask; }

    // With a mask: the text as the mask gives it ("  :  " when empty with "!90:00;1;_").
    QString Text() const;
    void setText(const QString &text);
    // The text with blank characters as shown while editing.
    QString EditText() const { return displayText(); }
    // The text as a value: empty when no input position is filled (a time left blank is no
    // time, not the text "  :  ").
    QString ValueText() const;
    // True while the mask holds input that is neither empty nor complete.
    bool isPartlyFilled() const;
    // Whether leaving the edit part-filled is refused (on by default; editors of a grid check
    // when the grid takes their text).
    void setCheckOnLeave(bool on) { m_checkOnLeave = on; }
    // Raises the mask error when the edit holds a part-filled value.
    void ValidateEdit() const;

protected:
    void passKey(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Whether the edit may be left now (Tab, a click elsewhere); shows why not. The mask check
    // here; a bound edit also hands its text to the field.
    virtual bool checkLeave();
    // The edit was not left for real: the last attempt was refused (the focus is coming back),
    // or a cancel button was pressed and its click decides.
    bool leaveRefused() const { return m_leaveRefused; }
    // A cancel button was clicked: a bound edit drops its pending text here.
    virtual void dropInput() { }

private:
    bool partlyFilled() const;
    void takeFocusBack();
    void stopFiltering();

    EditMask m_mask;
    QString m_focusText;
    bool m_filtering = false;
    bool m_checkOnLeave = true;
    bool m_refusing = false;
    bool m_refusePress = false;
    bool m_leaveRefused = false;
    bool m_leaveChecked = false;
    bool m_cancelPressed = false;
};

// The message of the mask check.
QString maskErrorMessage();

} // namespace platform::ui
