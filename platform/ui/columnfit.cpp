#include "columnfit.h"

#include <algorithm>

namespace platform::ui {

QList<int> fitColumns(const QList<ColumnRoom> &columns, int room)
{
    QList<int> widths;
    qint64 total = 0;
    qint64 slack = 0;
    for (const ColumnRoom &c : columns) {
        widths << c.natural;
        total += c.natural;
        slack += std::max(0, c.natural - c.content);
    }
    const qint64 excess = std::min(total - room, slack);
    if (excess <= 0)
        return widths;
    // Each column's share of the excess, rounded so that the shares add up to it.
    qint64 before = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const qint64 own = std::max(0, columns[i].natural - columns[i].content);
        const int given = int((before + own) * excess / slack - before * excess / slack);
        widths[i] -= given;
        before += own;
    }
    return widths;
}

} // namespace platform::ui
