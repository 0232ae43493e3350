/*
 * Measures where each text item's lines are actually drawn, using font widths and alignment, and
 * then walks every page of a laid-out list to report cut texts, items past the given horizontal
 * bounds, and overlapping text boxes. inkOf gives the drawn box and the cut verdict for one item.
 * layoutFaults uses that box in place of the item's rectangle for texts and collects the boxes of
 * each page, then compares them pairwise once the page's items are done. A shared Slack tolerance
 * applies to every comparison.
 */
#include "pagecheck.h"

#include "platform/report/textmetrics.h"

#include <algorithm>
#include <limits>

namespace reportpages {

using platform::report::PageItem;

namespace {

// Rounding between measuring and drawing.
constexpr double Slack = 0.05;

QString describe(const PageItem &item)
{
    // Only the first 40 characters of the text go into the message, followed by band and name.
    return QStringLiteral("'%1' (%2/%3)").arg(item.text.left(40), item.band, item.name);
}

} // namespace

Ink inkOf(const PageItem &item)
{
    Ink ink;
    // Left starts at the largest double and right at the lowest, so the first measured line sets
    // both; if no line has positive width they stay crossed and the empty Ink is returned below.
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    const QRectF &r = item.rect;
    for (const QString &line : item.lines) {
        const double w = platform::report::textWidthMm(item.font, line);
        if (w <= 0)
            continue;
        double x = r.left();
        if (item.alignment & Qt::AlignRight)
            x = r.right() - w;
        else if (item.alignment & Qt::AlignHCenter)
            x = r.left() + (r.width() - w) / 2;
        left = std::min(left, x);
        right = std::max(right, x + w);
    }
    if (left > right)
        return ink;
    double top = r.top();
    // Height counts every line, zero-width ones included, at lineHeight each from the rectangle's
    // top: 3 lines at 4 mm reach 12 mm down.
    double bottom = top + item.lines.size() * item.lineHeight;
    if (item.clip) {
        // Cut when ink spills past either side by more than Slack, or the last line starts at or
        // below bottom minus Slack. Example: top 0, bottom 5, lineHeight 4: two lines start the
        // last at 4, not cut; three start it at 8, cut.
        ink.cut = left < r.left() - Slack || right > r.right() + Slack
            || top + (item.lines.size() - 1) * item.lineHeight >= r.bottom() - Slack;
        // The box is trimmed to the rectangle only after the verdict; an unclipped item keeps its
        // full extent.
        left = std::max(left, r.left());
        right = std::min(right, r.right());
        bottom = std::min(bottom, r.bottom());
    }
    ink.box = QRectF(QPointF(left, top), QPointF(right, bottom));
    return ink;
}

QStringList layoutFaults(
    const platform::report::PageList &pages, double left, double right, const QSet<QString> &mayCut)
{
    QStringList faults;
    for (int p = 0; p < pages.count(); ++p) {
        const QString where = QStringLiteral("page %1: ").arg(p + 1);
        QList<QPair<const PageItem *, QRectF>> texts;
        for (const PageItem &item : pages.pages[p].items) {
            // Non-text items are checked by their normalized rectangle, so negative sizes still
            // give left below right.
            QRectF box = item.rect.normalized();
            if (item.kind == PageItem::Kind::Text) {
                const Ink ink = inkOf(item);
                // A text with no ink is skipped entirely: no cut, bounds or overlap check.
                if (ink.box.isNull())
                    continue;
                // mayCut matches by item name alone, so an allowed name is allowed in every band.
                if (ink.cut && !mayCut.contains(item.name))
                    faults << where + describe(item) + QStringLiteral(" is cut");
                box = ink.box;
                texts.append({&item, box});
            }
            if (box.left() < left - Slack || box.right() > right + Slack)
                faults << where + (item.kind == PageItem::Kind::Text ? describe(item) : item.band + u'/' + item.name)
                        + QStringLiteral(" reaches from %1 to %2 mm, outside %3 to %4 mm")
                              .arg(box.left(), 0, 'f', 1)
                              .arg(box.right(), 0, 'f', 1)
                              .arg(left, 0, 'f', 1)
                              .arg(right, 0, 'f', 1);
        }
        // Each unordered pair of a page's texts is compared once; overlap needs both width and
        // height above Slack, so texts that touch pass.
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF overlap = texts[i].second.intersected(texts[j].second);
                if (overlap.width() > Slack && overlap.height() > Slack)
                    faults << where + describe(*texts[i].first) + QStringLiteral(" overlaps ")
                            + describe(*texts[j].first);
            }
    }
    return faults;
}

} // namespace reportpages
