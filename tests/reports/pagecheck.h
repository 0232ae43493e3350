#pragma once
// Checks over a laid-out page list: no two texts of a page overlap, nothing reaches past the
// printable width, no text is cut unless it may be.

#include "platform/report/pages.h"

#include <QRectF>
#include <QSet>
#include <QStringList>

namespace reportpages {

// Where an item's text is drawn (mm), and whether its rectangle cuts it.
struct Ink
{
    QRectF box; // empty for an empty text
    bool cut = false;
};
Ink inkOf(const platform::report::PageItem &item);

// One line per fault: overlapping texts, anything outside [left, right] (mm from the paper's left
// edge), a text cut whose item name is not in mayCut.
QStringList layoutFaults(
    const platform::report::PageList &pages, double left, double right, const QSet<QString> &mayCut = {});

} // namespace reportpages
