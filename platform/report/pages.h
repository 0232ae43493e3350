#pragma once
// The prepared report: pages of positioned items in millimetres from the paper's top left corner.
// Layout produces it, rendering draws it; tests read it directly.

#include <QFont>
#include <QList>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace platform::report {

enum class BandType {
    Title,
    PageHeader,
    ColumnHeader,
    Detail,
    SubDetail,
    GroupHeader,
    GroupFooter,
    Child,
    Summary,
    PageFooter,
};

struct PageItem
{
    enum class Kind { Text, Line, Rectangle, Ellipse, Picture };
    Kind kind = Kind::Text;
    QRectF rect;           // mm; a line runs from rect's top left to its bottom right
    QString text;          // the whole text as evaluated
    QStringList lines;     // the text as laid out, one entry per printed line
    double lineHeight = 0; // mm
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool clip = false;     // text cut at the rectangle
    double penWidth = 0.2; // mm, lines and shapes
    QString band;          // objectName of the band that printed it
    QString name;          // objectName of the report item (empty for frames)
    QPicture picture;      // a picture: vector drawing recorded on pictureSize, scaled into rect
    QSizeF pictureSize;
};

struct BandPlacement
{
    QString name;
    BandType type;
    QRectF rect; // mm
};

struct Page
{
    QList<PageItem> items;
    QList<BandPlacement> bands;

    // Texts of the text items, in the order they were laid out.
    QStringList texts() const;
    // Texts of the items printed by one band occurrence or by one item name.
    QStringList textsOfBand(const QString &band) const;
    QStringList textsOfItem(const QString &item) const;
    // Names of the bands printed on this page, in order.
    QStringList bandNames() const;
};

struct PageList
{
    QSizeF paperSize{210, 297}; // mm, with the orientation applied
    bool landscape = false;
    QList<Page> pages;

    int count() const { return int(pages.size()); }
    QStringList bandNames() const; // over all pages
    QStringList textsOfItem(const QString &item) const;
};

} // namespace platform::report
