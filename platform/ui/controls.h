#pragma once
// Standard controls with the class library's events.
//
// When a handler runs, by kind of control:
//   combo boxes, list boxes, check list boxes: on user action only (code that fills or moves them
//     stays silent; call the handler yourself where needed);
//   check boxes, radio buttons, radio groups: also when code changes their state;
//   edits and memos: on every change of their text.
// Handlers connected to the On... signals run guarded: an exception they raise is shown by the
// central error display and the control stays usable.

#include "cancelinput.h"
#include "useraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

class QButtonGroup;
class QGridLayout;

namespace platform::ui {

// The key filter of an edit: the handler sees the typed character and may change it or clear it
// (QChar()) to discard the key. Backspace arrives as '\b', Enter as '\r', Escape as '\x1b'.
using KeyPressHandler = std::function<void(QChar &key)>;

// Maps a key event to the character the key filter sees; QChar() for keys without one.
QChar keyPressChar(const class QKeyEvent *event);

// One-line edit.
class Edit : public QLineEdit
{
    Q_OBJECT
public:
    explicit Edit(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString &text) { QLineEdit::setText(text); }
    int MaxLength() const;
    // 0 means no limit.
    void setMaxLength(int length);

    void setOnKeyPress(KeyPressHandler handler) { m_keyPress = std::move(handler); }

signals:
    // Every change of the text, typed or set by code.
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Lets a subclass handle a key after the key filter let it through.
    virtual void passKey(QKeyEvent *event) { QLineEdit::keyPressEvent(event); }

private:
    KeyPressHandler m_keyPress;
};

// Multi-line edit.
class Memo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void setText(const QString &text);
    QStringList Lines() const;
    void setLines(const QStringList &lines);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    void setWordWrap(bool on);

signals:
    void OnChange();

private:
    void limitLength();

    int m_maxLength = 0;
    bool m_limiting = false;
};

// Push button. A modal result closes the dialog it sits in after the button's OnClick handlers
// have run; a handler may set the dialog's modal result back to mrNone to keep it open.
class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);
    Button(const QString &caption, QWidget *parent = nullptr);

    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }
    // The default button is clicked by Enter, the cancel button by Escape (see Dialog).
    bool Default() const { return isDefault(); }
    void setDefaultButton(bool on);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool on) { m_cancel = on; }
    // Clicks the button as the user would (runs OnClick, then applies the modal result).
    void Click();

signals:
    void OnClick();

private:
    void clickedSlot();

    int m_modalResult;
    bool m_cancel = false;
};

enum class CheckState { Unchecked, Checked, Grayed };

// Check box. OnClick runs on every change of its state, also when code changes it.
class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);
    CheckBox(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void setChecked(bool on) { QCheckBox::setChecked(on); }
    CheckState State() const;
    void setState(CheckState state);
    // A grey third state that a click passes through (unchecked, grey, checked).
    bool AllowGrayed() const { return isTristate(); }
    void setAllowGrayed(bool on) { setTristate(on); }
    // Caption left of the box.
    void setCaptionLeft(bool on);

signals:
    void OnClick();
};

// Radio button. OnClick runs when it becomes checked, by the user or by code.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(QWidget *parent = nullptr);
    RadioButton(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void setChecked(bool on) { QRadioButton::setChecked(on); }

signals:
    void OnClick();
};

// A captioned group of radio buttons chosen by index. OnClick runs whenever the chosen index
// changes, by the user or by code.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    RadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList Items() const { return m_items; }
    int ItemIndex() const { return m_index; }
    // -1 clears the choice.
    void setItemIndex(int index);
    int Columns() const { return m_columns; }
    void setColumns(int columns);
    QRadioButton *Buttons(int index) const;

signals:
    void OnClick();

private:
    void rebuild();
    void buttonToggled(int id, bool on);

    QStringList m_items;
    int m_index = -1;
    int m_columns = 1;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_buttons;
};

enum class ComboStyle { DropDown, DropDownList };

// Combo box: DropDown takes free text, DropDownList picks from the list only.
// OnChange runs on user action only: picking an item or typing.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    ComboStyle Style() const { return isEditable() ? ComboStyle::DropDown : ComboStyle::DropDownList; }
    void setStyle(ComboStyle style);
    QStringList Items() const;
    void setItems(const QStringList &items);
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
    QString Text() const { return currentText(); }
    void setText(const QString &text);
    void setDropDownCount(int rows) { setMaxVisibleItems(rows); }

signals:
    void OnChange();

private:
    void userTyped();
    void silently(const std::function<void()> &f);
    int m_silent = 0;
};

// List box. OnClick runs when the user clicks an item or moves the selection with the keyboard;
// code that moves it stays silent.
class ListBox : public UserInput<QListWidget>
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    QStringList Items() const;
    void setItems(const QStringList &items);
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index);

signals:
    void OnClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void rowChanged();

    bool m_firedInPress = false;
};

// List box with a check box per item. OnClickCheck runs when the user toggles an item.
class CheckListBox : public ListBox
{
    Q_OBJECT
public:
    explicit CheckListBox(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    void addItem(const QString &text);
    bool Checked(int index) const;
    void setChecked(int index, bool on);

signals:
    void OnClickCheck();

private:
    int m_silent = 0;
};

} // namespace platform::ui
