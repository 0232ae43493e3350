/*
 * Builds report items, bands and the report, and the lookups between them. Items are Qt children
 * of their band and bands children of the report, so band() and report() cast the parent back and
 * items() and bands() list direct children. Fonts fall back from item to band to report. Each
 * database dataset is wrapped once in a DbDataSet adapter owned by the report; Preview and Print
 * both prepare the pages first.
 */
#include "report.h"

#include "dbdataset.h"
#include "preview.h"
#include "textmetrics.h"

#include "platform/sys/errors.h"

namespace platform::report {

// ---- items -------------------------------------------------------------------------------

ReportItem::ReportItem(Band *band, const QString &name, const QRectF &bounds)
    : QObject(band), m_bounds(bounds)
{
    setObjectName(name);
}

Band *ReportItem::band() const
{
    // Valid because the constructor makes the band the parent; reparenting an item elsewhere
    // breaks this cast.
    return static_cast<Band *>(parent());
}

QFont TextItem::effectiveFont() const
{
    if (m_font)
        return *m_font;
    return band()->effectiveFont();
}

Label::Label(Band *band, const QString &name, const QString &caption, const QRectF &bounds)
    : TextItem(band, name, bounds), m_caption(caption)
{
}

DBText::DBText(Band *band, const QString &name, ReportDataSet *dataSet, const QString &field,
               const QRectF &bounds)
    : TextItem(band, name, bounds), m_dataSet(dataSet), m_field(field)
{
}

DBText::DBText(Band *band, const QString &name, platform::db::DataSet *dataSet, const QString &field,
               const QRectF &bounds)
    : TextItem(band, name, bounds), m_dataSet(band->report()->dataSetFor(dataSet)), m_field(field)
{
}

void DBText::setDataSet(platform::db::DataSet *ds)
{
    m_dataSet = band()->report()->dataSetFor(ds);
}

Expr::Expr(Band *band, const QString &name, const QString &expression, const QRectF &bounds)
    : TextItem(band, name, bounds), m_expression(expression)
{
}

SysData::SysData(Band *band, const QString &name, SysDataKind data, const QRectF &bounds)
    : TextItem(band, name, bounds), m_data(data)
{
}

Shape::Shape(Band *band, const QString &name, ShapeKind kind, const QRectF &bounds)
    : ReportItem(band, name, bounds), m_kind(kind)
{
}

Picture::Picture(Band *band, const QString &name, const QRectF &bounds, DrawHandler draw)
    : ReportItem(band, name, bounds), OnDraw(std::move(draw))
{
}

// ---- bands -------------------------------------------------------------------------------

Band::Band(Report *report, BandType type, const QString &name, double height)
    : QObject(report), m_type(type), m_height(height)
{
    setObjectName(name);
}

Report *Band::report() const
{
    return static_cast<Report *>(parent());
}

QFont Band::effectiveFont() const
{
    return m_font ? *m_font : report()->Font();
}

void Band::setDataSet(platform::db::DataSet *ds)
{
    m_dataSet = report()->dataSetFor(ds);
}

QList<ReportItem *> Band::items() const
{
    // Only items placed directly on this band, not those of other bands.
    return findChildren<ReportItem *>(Qt::FindDirectChildrenOnly);
}

// ---- report ------------------------------------------------------------------------------

Report::Report(QObject *parent, const QString &name)
    : QObject(parent), m_font(reportFont(QStringLiteral("Arial"), 10)),
      m_printer(std::make_unique<ReportPrinter>(this))
{
    setObjectName(name);
}

Report::~Report() = default;

void Report::AddDataSet(ReportDataSet *ds)
{
    // Null is ignored and a dataset already added is not added twice.
    if (ds && std::find(m_extraDataSets.begin(), m_extraDataSets.end(), ds) == m_extraDataSets.end())
        m_extraDataSets.push_back(ds);
}

ReportDataSet *Report::dataSetFor(platform::db::DataSet *ds)
{
    // Null gives null, so setDataSet(nullptr) clears a dataset.
    if (!ds)
        return nullptr;
    // Reusing the adapter keeps one ReportDataSet per database dataset, so every item and band
    // naming it shares the same view.
    for (const auto &a : m_adapters)
        if (a->dataSet() == ds)
            return a.get();
    // The adapter lives as long as the report; the pointer handed out stays valid when the vector
    // grows, as only unique_ptrs move.
    m_adapters.push_back(std::make_unique<DbDataSet>(ds));
    return m_adapters.back().get();
}

QList<Band *> Report::bands() const
{
    return findChildren<Band *>(Qt::FindDirectChildrenOnly);
}

Band *Report::band(BandType type) const
{
    // The first in child order wins when several bands share a type.
    for (Band *b : bands())
        if (b->Type() == type)
            return b;
    return nullptr;
}

const PageList &Report::Pages() const
{
    return m_printer->Pages();
}

void Report::Preview()
{
    // Laid out first: a report that cannot be prepared raises its error and opens no window.
    Prepare();
    // OnPreview is optional; the preview host runs on the printer's pages either way.
    if (OnPreview)
        OnPreview();
    previewHost().run(*m_printer);
}

void Report::Print()
{
    Prepare();
    // The report's settings replace the printer's on every Print, so choices made on
    // QRPrinter()->Settings() directly are lost here.
    m_printer->Settings() = m_settings;
    m_printer->Print();
}

} // namespace platform::report
