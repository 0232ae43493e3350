/*
 * Shows a read-only, scrollable window onto a shared line source and paints only the rows on
 * screen, fetching them through a per-line cache. setSource resets the cache, caret and scroll
 * bars. After that, poll and sourceGrew keep the view in step with a growing source, driven by a
 * 100 ms timer and by a completion callback queued onto the view's thread. The vertical scroll bar
 * counts lines and the horizontal one counts pixels, with a fixed cell size taken from the font.
 * Caret and anchor are raw line/column positions, and displayColumn and rawColumn convert them to
 * and from screen columns for painting, hit testing and scrolling.
 */
#include "lineview.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace platform::ui {

namespace {

// A line is drawn up to this many bytes; longer ones are cut on screen (copying gives them whole).
constexpr qsizetype MaxDrawnBytes = 1 << 16;
constexpr int TabWidth = 8;

} // namespace

LineView::LineView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_poll.setInterval(100);
    connect(&m_poll, &QTimer::timeout, this, &LineView::poll);
    // A null event makes changeEvent take the cell width and line height from the starting font
    // without calling the base handler.
    changeEvent(nullptr);
}

LineView::~LineView()
{
    if (m_source)
        m_source->whenComplete(nullptr);
}

void LineView::setSource(std::shared_ptr<const platform::sys::LineSource> source)
{
    if (m_source)
        m_source->whenComplete(nullptr);
    m_source = std::move(source);
    // The lambda below captures this serial, so a completion queued for an earlier source finds
    // m_serial moved on and is dropped.
    const int serial = ++m_serial;
    m_cache.clear();
    m_caret = m_anchor = Pos();
    m_generation = m_source ? m_source->generation() : 0;
    m_completed = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    if (m_source && !m_source->complete())
        m_poll.start();
    else
        m_poll.stop();
    // Runs at once, so a source that is already complete gets completed emitted here, and no
    // callback is registered for it.
    poll();
    if (m_source && !m_completed) {
        // Called on the thread that completes the source; the view is told on its own thread.
        m_source->whenComplete([this, serial] {
            // Queued so poll runs on the view's thread; the serial check skips it when another
            // source has been set in the meantime.
            QMetaObject::invokeMethod(this, [this, serial] {
                if (serial == m_serial)
                    poll();
            }, Qt::QueuedConnection);
        });
    }
}

void LineView::poll()
{
    if (!m_source) {
        m_poll.stop();
        return;
    }
    // Read before sourceGrew, so that when it is true the lines taken in next include every line
    // the source had at completion.
    const bool complete = m_source->complete();
    sourceGrew();
    if (complete && !m_completed) {
        m_completed = true;
        m_poll.stop();
        emit completed();
    }
}

void LineView::sourceGrew()
{
    QScrollBar *v = verticalScrollBar();
    // Measured before the range changes, because after growth the old maximum is no longer the
    // end. Example: value 94 of maximum 94, ten lines added: with followEnd the value moves to the
    // new maximum 104.
    const bool atEnd = v->value() >= v->maximum();
    if (m_source && m_source->generation() != m_generation) {
        m_generation = m_source->generation();
        // A new generation means cached lines may be stale, so all of them are dropped.
        m_cache.clear();
    }
    updateScrollBars();
    if (atEnd && m_followEnd)
        v->setValue(v->maximum());
    viewport()->repaint();
}

int LineView::visibleLines() const
{
    return std::max(1, viewport()->height() / m_lineHeight);
}

int LineView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void LineView::updateScrollBars()
{
    const qsizetype count = lineCount();
    const int page = visibleLines();
    QScrollBar *v = verticalScrollBar();
    v->setPageStep(page);
    // The range is in lines. 100 lines with a page of 6 give a maximum of 94, so the last line
    // sits on the bottom row; fewer lines than a page give 0.
    v->setRange(0, int(std::clamp<qsizetype>(count - page, 0, INT_MAX)));
    const qsizetype longest = m_source ? std::min(m_source->longestLine(), MaxDrawnBytes) : 0;
    QScrollBar *h = horizontalScrollBar();
    h->setPageStep(viewport()->width());
    h->setSingleStep(m_charWidth);
    // The range is in pixels, with one tab width of slack past the longest line. Example: longest
    // 80, cell 8, viewport 600 gives (80+8)*8-600 = 104.
    h->setRange(0, std::max(0, int((longest + TabWidth) * m_charWidth) - viewport()->width()));
}

QString LineView::rawLine(qsizetype i) const
{
    auto it = m_cache.constFind(i);
    if (it != m_cache.constEnd())
        return *it;
    // A coarse bound on memory: past 4096 entries the whole cache is dropped at once.
    if (m_cache.size() > 4096)
        m_cache.clear();
    const QString raw = m_source ? m_source->line(i, MaxDrawnBytes) : QString();
    m_cache.insert(i, raw);
    return raw;
}

QString LineView::displayLine(qsizetype i) const
{
    const QString raw = rawLine(i);
    QString out;
    out.reserve(raw.size());
    for (QChar c : raw) {
        if (c == u'\t')
            out.append(QString(TabWidth - out.size() % TabWidth, u' '));
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out.append(u' ');
        else
            out.append(c);
    }
    return out;
}

qsizetype LineView::displayColumn(const QString &raw, qsizetype column) const
{
    qsizetype d = 0;
    for (qsizetype k = 0; k < std::min(column, raw.size()); ++k)
        d = raw.at(k) == u'\t' ? (d / TabWidth + 1) * TabWidth : d + 1;
    return d;
}

qsizetype LineView::rawColumn(const QString &raw, qsizetype displayColumn) const
{
    qsizetype d = 0;
    for (qsizetype k = 0; k < raw.size(); ++k) {
        const qsizetype next = raw.at(k) == u'\t' ? (d / TabWidth + 1) * TabWidth : d + 1;
        if (displayColumn < next)
            return displayColumn - d > next - displayColumn ? k + 1 : k;
        d = next;
    }
    return raw.size();
}

void LineView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (!m_source)
        return;
    const qsizetype count = m_source->lineCount();
    const qsizetype first = verticalScrollBar()->value();
    const int hscroll = horizontalScrollBar()->value();
    const int firstColumn = hscroll / m_charWidth;
    // Two extra columns cover the characters cut at the left and right edges; x below shifts the
    // slice back onto the column grid.
    const int columns = viewport()->width() / m_charWidth + 2;
    const int ascent = fontMetrics().ascent();
    const Pos s = std::min(m_anchor, m_caret);
    const Pos e = std::max(m_anchor, m_caret);
    const bool selection = !(s == e);
    for (int row = 0; row <= visibleLines(); ++row) {
        const qsizetype i = first + row;
        if (i >= count)
            break;
        const int y = row * m_lineHeight;
        const QString text = displayLine(i);
        const QString slice = text.mid(firstColumn, columns);
        const int x = firstColumn * m_charWidth - hscroll;
        p.setPen(palette().color(QPalette::Text));
        p.drawText(x, y + ascent, slice);
        if (selection && i >= s.line && i <= e.line) {
            const qsizetype from = i == s.line ? displayColumn(rawLine(i), s.column) : 0;
            // A line that continues past the selection is highlighted one column beyond its text,
            // which marks the line break.
            const qsizetype to = i == e.line ? displayColumn(rawLine(i), e.column) : text.size() + 1;
            const QRect band(int(from * m_charWidth) - hscroll, y, int((to - from) * m_charWidth), m_lineHeight);
            p.fillRect(band, palette().color(QPalette::Highlight));
            p.save();
            // The slice is drawn again, clipped to the band and in the highlight text colour, so
            // selected characters stay readable over the fill.
            p.setClipRect(band);
            p.setPen(palette().color(QPalette::HighlightedText));
            p.drawText(x, y + ascent, slice);
            p.restore();
        }
        if (i == m_caret.line && hasFocus()) {
            const int cx = int(displayColumn(rawLine(i), m_caret.column) * m_charWidth) - hscroll;
            p.fillRect(cx, y, 1, m_lineHeight, palette().color(QPalette::Text));
        }
    }
}

void LineView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LineView::changeEvent(QEvent *event)
{
    if (event)
        QAbstractScrollArea::changeEvent(event);
    if (!event || event->type() == QEvent::FontChange) {
        const QFontMetrics fm(font());
        // The cell width comes from 'M', which suits a fixed-pitch font. Both values are at least
        // 1, so the divisions in paintEvent, posAt and visibleLines never divide by zero.
        m_charWidth = std::max(1, fm.horizontalAdvance(u'M'));
        m_lineHeight = std::max(1, fm.height());
        verticalScrollBar()->setSingleStep(1);
        updateScrollBars();
    }
}

void LineView::setCaret(Pos pos, bool keepAnchor)
{
    const qsizetype count = lineCount();
    // With an empty source the caret goes to 0,0; otherwise line and column are clamped into the
    // text.
    pos.line = std::clamp<qsizetype>(pos.line, 0, std::max<qsizetype>(count - 1, 0));
    pos.column = std::clamp<qsizetype>(pos.column, 0, count ? rawLine(pos.line).size() : 0);
    m_caret = pos;
    if (!keepAnchor)
        m_anchor = pos;
    ensureCaretVisible();
    viewport()->update();
}

void LineView::ensureCaretVisible()
{
    QScrollBar *v = verticalScrollBar();
    if (m_caret.line < v->value())
        v->setValue(int(m_caret.line));
    else if (m_caret.line >= v->value() + visibleLines())
        v->setValue(int(m_caret.line - visibleLines() + 1));
    QScrollBar *h = horizontalScrollBar();
    const int x = int(displayColumn(rawLine(m_caret.line), m_caret.column) * m_charWidth);
    if (x < h->value())
        h->setValue(x);
    else if (x + m_charWidth > h->value() + viewport()->width())
        h->setValue(x + m_charWidth - viewport()->width());
}

void LineView::selectAll()
{
    const qsizetype count = lineCount();
    if (count == 0)
        return;
    // Anchor at the start, caret at the end of the last line; the view does not scroll.
    m_anchor = Pos();
    m_caret = Pos{count - 1, rawLine(count - 1).size()};
    viewport()->update();
}

QString LineView::selectedText() const
{
    if (!m_source || m_anchor == m_caret)
        return QString();
    const Pos s = std::min(m_anchor, m_caret);
    const Pos e = std::max(m_anchor, m_caret);
    QString out;
    for (qsizetype i = s.line; i <= e.line; ++i) {
        // Lines are fetched without the draw limit, so copying gives long lines whole; lines are
        // joined by a newline, with none after the last.
        const QString line = m_source->line(i);
        const qsizetype from = i == s.line ? s.column : 0;
        const qsizetype to = i == e.line ? e.column : line.size();
        out += line.mid(from, to - from);
        if (i < e.line)
            out += u'\n';
    }
    return out;
}

QString LineView::Text() const
{
    QString out;
    // With no source lineCount is 0, so the loop never reaches m_source.
    for (qsizetype i = 0; i < lineCount(); ++i) {
        if (i)
            out += u'\n';
        out += m_source->line(i);
    }
    return out;
}

void LineView::copy() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void LineView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    Pos pos = m_caret;
    const qsizetype count = lineCount();
    switch (event->key()) {
    case Qt::Key_Up: --pos.line; break;
    case Qt::Key_Down: ++pos.line; break;
    case Qt::Key_PageUp: pos.line -= visibleLines(); break;
    case Qt::Key_PageDown: pos.line += visibleLines(); break;
    case Qt::Key_Left:
        // Left at column 0 moves to the end of the previous line, and Right at the end moves to
        // the start of the next.
        if (pos.column > 0)
            --pos.column;
        else if (pos.line > 0)
            pos = Pos{pos.line - 1, rawLine(pos.line - 1).size()};
        break;
    case Qt::Key_Right:
        if (pos.column < rawLine(pos.line).size())
            ++pos.column;
        else if (pos.line + 1 < count)
            pos = Pos{pos.line + 1, 0};
        break;
    case Qt::Key_Home: pos = ctrl ? Pos() : Pos{pos.line, 0}; break;
    case Qt::Key_End:
        if (ctrl)
            pos.line = std::max<qsizetype>(count - 1, 0);
        pos.column = rawLine(pos.line).size();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // After a vertical move the line is clamped and the column shortened to fit the new line, so
    // Page Down past the end lands on the last line.
    if (pos.line != m_caret.line) {
        pos.line = std::clamp<qsizetype>(pos.line, 0, std::max<qsizetype>(count - 1, 0));
        pos.column = std::min(pos.column, rawLine(pos.line).size());
    }
    setCaret(pos, shift);
}

LineView::Pos LineView::posAt(const QPoint &point) const
{
    const qsizetype count = lineCount();
    if (count == 0)
        return Pos();
    const qsizetype line = std::clamp<qsizetype>(verticalScrollBar()->value() + point.y() / m_lineHeight, 0, count - 1);
    // Half a cell is added so a click rounds to the nearer column boundary. Example: cell 8, no
    // scroll, x 13 gives (13+4)/8 = 2, which rawColumn maps onto the raw text.
    const qsizetype dcol = std::max(0, point.x() + horizontalScrollBar()->value() + m_charWidth / 2) / m_charWidth;
    return Pos{line, rawColumn(rawLine(line), dcol)};
}

void LineView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    setCaret(posAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void LineView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        setCaret(posAt(event->position().toPoint()), true);
}

} // namespace platform::ui
