#pragma once
// Read-only text view over a line source of any size: only the lines on screen are decoded and
// drawn. Selection with the mouse and Shift+keys, Ctrl+A, Ctrl+C, Page Up/Down, Ctrl+Home/End;
// horizontal and vertical scroll bars. Meant for a fixed-pitch font.

#include "platform/sys/lines.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QTimer>

#include <memory>

namespace platform::ui {

class LineView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit LineView(QWidget *parent = nullptr);
    ~LineView() override;

    // Shows the lines of source (shared, never copied); nullptr empties the view. A source still
    // growing is looked at every 0.1 s and once more the moment it is complete.
    void setSource(std::shared_ptr<const platform::sys::LineSource> source);
    const platform::sys::LineSource *source() const { return m_source.get(); }
    void clear() { setSource(nullptr); }

    qsizetype lineCount() const { return m_source ? m_source->lineCount() : 0; }
    // The whole text, lines joined by "\n".
    QString Text() const;
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // Takes in lines added to the source since the last call and repaints at once; with
    // followEnd the view moves on to the last line when it stood at the end.
    void sourceGrew();
    void setFollowEnd(bool on) { m_followEnd = on; }

    // Position of the caret: line and column (characters of the line).
    struct Pos
    {
        qsizetype line = 0;
        qsizetype column = 0;
        bool operator==(const Pos &) const = default;
        bool operator<(const Pos &o) const { return line < o.line || (line == o.line && column < o.column); }
    };
    Pos caret() const { return m_caret; }
    Pos anchor() const { return m_anchor; }
    void setCaret(Pos pos, bool keepAnchor = false);
    int firstVisibleLine() const;

signals:
    // The source has all its lines (emitted once per source, also when it had them from the start).
    void completed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The text of a line as drawn: tabs expanded, control characters as spaces, cut at a length
    // the view can draw.
    QString displayLine(qsizetype i) const;
    QString rawLine(qsizetype i) const;
    qsizetype displayColumn(const QString &raw, qsizetype column) const;
    qsizetype rawColumn(const QString &raw, qsizetype displayColumn) const;
    Pos posAt(const QPoint &point) const;
    int visibleLines() const;
    void updateScrollBars();
    void ensureCaretVisible();
    void poll();

    std::shared_ptr<const platform::sys::LineSource> m_source;
    int m_generation = 0;
    int m_serial = 0; // counts the sources shown, so a late completion of an earlier one is ignored
    bool m_completed = false;
    bool m_followEnd = false;
    Pos m_caret;
    Pos m_anchor;
    QTimer m_poll;
    mutable QHash<qsizetype, QString> m_cache;
    int m_charWidth = 8;
    int m_lineHeight = 16;
};

} // namespace platform::ui
