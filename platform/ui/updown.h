#pragma once
// Up-down arrows beside an edit, and the spin edit.
//
// UpDown keeps the edit's free text: whatever is typed stays as typed. Its position is the edit's
// number while that lies in the range, else the last position it held. An arrow click (or the
// Up/Down key in the edit) steps the position, writes it into the edit - which runs the edit's
// OnChange like any change of its text - and then runs OnClick; typing runs only the edit's
// OnChange.
//
// SpinEdit is an edit with its own arrows: its value is the typed number as typed (not limited),
// a text that is not a number reads as the minimum; setting the value, the arrows and leaving
// the field limit it to the range.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <optional>

class QToolButton;

namespace platform::ui {

class Edit;

enum class UDBtnType { btNext, btPrev };

// The pair of arrow buttons (auto-repeating).
class ArrowButtons : public QWidget
{
    Q_OBJECT
public:
    explicit ArrowButtons(QWidget *parent = nullptr);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void stepped(int direction);

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    QLineEdit *Associate() const { return m_associate; }
    // Attaches the edit and writes the position into it.
    void setAssociate(QLineEdit *edit);

    int Position() const;
    // Limited to the range; writes the number into the edit.
    void setPosition(int position);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void setMin(int v);
    void setMax(int v);
    void setRange(int min, int max);
    int Increment() const { return m_increment; }
    void setIncrement(int v) { m_increment = v; }
    // Thousands separator in the written number; off by default.
    bool Thousands() const { return m_thousands; }
    void setThousands(bool on) { m_thousands = on; }
    bool Wrap() const { return m_wrap; }
    void setWrap(bool on) { m_wrap = on; }
    bool ArrowKeys() const { return m_arrowKeys; }
    void setArrowKeys(bool on) { m_arrowKeys = on; }

    // An arrow click as the user makes it.
    void Click(UDBtnType button);

signals:
    void OnClick(platform::ui::UDBtnType button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString format(int v) const;
    std::optional<int> parse(const QString &text) const;
    void write();

    ArrowButtons *m_arrows;
    QPointer<QLineEdit> m_associate;
    mutable int m_position = 0;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    bool m_thousands = false;
    bool m_wrap = false;
    bool m_arrowKeys = true;
};

class SpinEdit : public QWidget
{
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    Edit *edit() const { return m_edit; }
    QString Text() const;
    void setText(const QString &text);
    int Value() const;
    void setValue(int value);
    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    void setMinValue(int v) { m_min = v; }
    void setMaxValue(int v) { m_max = v; }
    int Increment() const { return m_increment; }
    void setIncrement(int v) { m_increment = v; }

signals:
    // The text really changed (typed, arrows, or set by code).
    void OnChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int limit(int v) const;
    void step(int direction);

    Edit *m_edit;
    ArrowButtons *m_arrows;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
};

} // namespace platform::ui
