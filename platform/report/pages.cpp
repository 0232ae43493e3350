#include "pages.h"

namespace platform::report {

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem &i : items)
        if (i.kind == PageItem::Kind::Text)
            out << i.text;
    return out;
}

QStringList Page::textsOfBand(const QString &band) const
{
    QStringList out;
    for (const PageItem &i : items)
        if (i.kind == PageItem::Kind::Text && i.band == band)
            out << i.text;
    return out;
}

QStringList Page::textsOfItem(const QString &item) const
{
    QStringList out;
    for (const PageItem &i : items)
        if (i.kind == PageItem::Kind::Text && i.name == item)
            out << i.text;
    return out;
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
