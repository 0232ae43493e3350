/*
 * Query helpers over a prepared report's pages. The Page methods filter the page's text items
 * through one shared template, and PageList joins the results of each page in page order.
 */
#include "pages.h"

namespace platform::report {

namespace {

// Collects the text of Text-kind items accepted by keep, in item order; items of other kinds are
// skipped even when keep would accept them.
template <typename Keep>
QStringList textsWhere(const QList<PageItem> &items, Keep keep)
{
    QStringList out;
    for (const PageItem &i : items)
        if (i.kind == PageItem::Kind::Text && keep(i))
            out << i.text;
    return out;
}

} // namespace

QStringList Page::texts() const
{
    return textsWhere(items, [](const PageItem &) { return true; });
}

QStringList Page::textsOfBand(const QString &band) const
{
    return textsWhere(items, [&](const PageItem &i) { return i.band == band; });
}

QStringList Page::textsOfItem(const QString &item) const
{
    return textsWhere(items, [&](const PageItem &i) { return i.name == item; });
}

QStringList Page::bandNames() const
{
    QStringList out;
    for (const BandPlacement &b : bands)
        out << b.name;
    return out;
}

QStringList PageList::bandNames() const
{
    QStringList out;
    for (const Page &p : pages)
        out << p.bandNames();
    return out;
}

QStringList PageList::textsOfItem(const QString &item) const
{
    QStringList out;
    for (const Page &p : pages)
        out << p.textsOfItem(item);
    return out;
}

} // namespace platform::report
