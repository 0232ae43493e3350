#pragma once
// The banded report: a report component with its page set-up and bands, each band holding
// labels, data fields, expressions, system data and shapes. A report form declares these once
// and sets its handlers; Prepare() lays the bands out into a page list (see pages.h) that the
// preview shows and the printer prints.
//
// Measurements are millimetres; item positions are relative to their band's top left corner.

#include "dataset.h"
#include "expression.h"
#include "pages.h"
#include "printer.h"

#include <QFont>
#include <QPainter>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class DataSet;
}

namespace platform::report {

class Band;
class DbDataSet;
class Report;

enum class Orientation { Portrait, Landscape };

struct PageSetup
{
    QSizeF paper{210, 297}; // A4, portrait measures
    Orientation orientation = Orientation::Portrait;
    double leftMargin = 10;
    double rightMargin = 10;
    double topMargin = 10;
    double bottomMargin = 10;
    int columns = 1;
    double columnSpace = 0;
};

// Lines drawn along the edges of a text item or a band.
struct Frame
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    double width = 0.2; // mm
};

// ---- items -------------------------------------------------------------------------------

class ReportItem : public QObject
{
    Q_OBJECT
public:
    ReportItem(Band *band, const QString &name, const QRectF &bounds);
    Band *band() const;

    const QRectF &Bounds() const { return m_bounds; }
    void setBounds(const QRectF &mm) { m_bounds = mm; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

private:
    QRectF m_bounds;
    bool m_enabled = true;
};

class TextItem : public ReportItem
{
    Q_OBJECT
public:
    using ReportItem::ReportItem;

    // The font in force: the item's own, else its band's, else the report's.
    QFont effectiveFont() const;
    void setFont(const QFont &f) { m_font = f; }
    bool hasOwnFont() const { return m_font.has_value(); }

    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a) { m_alignment = a; }
    // Width follows the text (never cut); anchored at the left, right or centre of the bounds.
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    // Words wrap inside the width; with AutoStretch the item and its band grow to the text.
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    bool AutoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool on) { m_autoStretch = on; }
    // Alignment applies across the whole band instead of the item's bounds.
    bool AlignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }
    Frame &frame() { return m_frame; }
    const Frame &frame() const { return m_frame; }

    // One line cut at the width: neither AutoSize nor word wrap.
    void setFixedLine() { m_autoSize = false; m_wordWrap = false; m_autoStretch = false; }
    // Word wrap with the band growing.
    void setStretching() { m_autoSize = false; m_wordWrap = true; m_autoStretch = true; }

private:
    std::optional<QFont> m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_autoStretch = false;
    bool m_alignToBand = false;
    Frame m_frame;
};

class Label : public TextItem
{
    Q_OBJECT
public:
    Label(Band *band, const QString &name, const QString &caption, const QRectF &bounds = {});
    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }

private:
    QString m_caption;
};

// A data field: the value of one field of a dataset, with a mask or the field's own format.
class DBText : public TextItem
{
    Q_OBJECT
public:
    DBText(Band *band, const QString &name, ReportDataSet *dataSet, const QString &field,
           const QRectF &bounds = {});
    DBText(Band *band, const QString &name, platform::db::DataSet *dataSet, const QString &field,
           const QRectF &bounds = {});
    ReportDataSet *DataSet() const { return m_dataSet; }
    void setDataSet(ReportDataSet *ds) { m_dataSet = ds; }
    void setDataSet(platform::db::DataSet *ds);
    const QString &DataField() const { return m_field; }
    void setDataField(const QString &f) { m_field = f; }
    const QString &Mask() const { return m_mask; }
    void setMask(const QString &m) { m_mask = m; }

private:
    ReportDataSet *m_dataSet;
    QString m_field;
    QString m_mask;
};

// An expression, optionally with a mask; sums are reset after the item's band when
// ResetAfterPrint is on.
class Expr : public TextItem
{
    Q_OBJECT
public:
    Expr(Band *band, const QString &name, const QString &expression, const QRectF &bounds = {});
    const QString &Expression() const { return m_expression.text(); }
    // Parses the new text at once; throws on a syntax error.
    void setExpression(const QString &text) { m_expression.setText(text); }
    const QString &Mask() const { return m_mask; }
    void setMask(const QString &m) { m_mask = m; }
    bool ResetAfterPrint() const { return m_reset; }
    void setResetAfterPrint(bool on) { m_reset = on; }

    platform::report::Expression &expression() { return m_expression; }

private:
    platform::report::Expression m_expression;
    QString m_mask;
    bool m_reset = false;
};

enum class SysDataKind { Date, Time, DateTime, PageNumber, ReportTitle };

// System data: the date, the page number or the report title, after a prefix text.
class SysData : public TextItem
{
    Q_OBJECT
public:
    SysData(Band *band, const QString &name, SysDataKind data, const QRectF &bounds = {});
    SysDataKind Data() const { return m_data; }
    void setData(SysDataKind d) { m_data = d; }
    const QString &Text() const { return m_text; }
    void setText(const QString &prefix) { m_text = prefix; }

private:
    SysDataKind m_data;
    QString m_text;
};

enum class ShapeKind { HorzLine, VertLine, Rectangle, Circle };

// Lines and shapes. A horizontal line runs through the middle of the bounds' height, a vertical
// one through the middle of their width.
class Shape : public ReportItem
{
    Q_OBJECT
public:
    Shape(Band *band, const QString &name, ShapeKind kind, const QRectF &bounds);
    ShapeKind Kind() const { return m_kind; }
    double PenWidth() const { return m_pen; }
    void setPenWidth(double mm) { m_pen = mm; }

private:
    ShapeKind m_kind;
    double m_pen = 0.2;
};

// A picture drawn by the program (a chart, say) when its band prints: OnDraw paints into the
// target rectangle, whose units are those of a 96 dpi screen. The drawing is recorded as vectors
// into the page list, so it prints and exports at the device's resolution.
class Picture : public ReportItem
{
    Q_OBJECT
public:
    using DrawHandler = std::function<void(QPainter &painter, const QRectF &target)>;
    Picture(Band *band, const QString &name, const QRectF &bounds, DrawHandler draw = {});
    DrawHandler OnDraw;
};

// ---- bands -------------------------------------------------------------------------------

class Band : public QObject
{
    Q_OBJECT
public:
    using BeforePrintHandler = std::function<void(Band *sender, bool &PrintBand)>;

    Band(Report *report, BandType type, const QString &name, double height);
    Report *report() const;
    BandType Type() const { return m_type; }

    double Height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    QFont effectiveFont() const;
    void setFont(const QFont &f) { m_font = f; }
    Frame &frame() { return m_frame; }

    // Runs before each printing of the band; setting PrintBand to false leaves it out.
    BeforePrintHandler BeforePrint;

    // Detail, sub-detail, group bands: begin a new column before the band.
    bool ForceNewColumn() const { return m_newColumn; }
    void setForceNewColumn(bool on) { m_newColumn = on; }
    // Group header: begin a new page for each group (not when nothing is on the page yet).
    bool ForceNewPage() const { return m_newPage; }
    void setForceNewPage(bool on) { m_newPage = on; }

    // Child band: the band it follows.
    Band *ParentBand() const { return m_parent; }
    void setParentBand(Band *b) { m_parent = b; }

    // Group header and sub-detail: the data band whose records drive it (nullptr: the report's
    // own dataset).
    Band *Master() const { return m_master; }
    void setMaster(Band *b) { m_master = b; }

    // Group header: the group expression; a new group begins when its value changes.
    const QString &Expression() const { return m_expression.text(); }
    void setExpression(const QString &text) { m_expression.setText(text); }
    platform::report::Expression &expression() { return m_expression; }

    // Group header and sub-detail: the footer band printed after the group or the lines.
    Band *FooterBand() const { return m_footer; }
    void setFooterBand(Band *b) { m_footer = b; }
    // Sub-detail: the heading printed before its first line (only when it has lines).
    Band *HeaderBand() const { return m_header; }
    void setHeaderBand(Band *b) { m_header = b; }
    // Sub-detail: its own dataset, linked to the master's.
    ReportDataSet *DataSet() const { return m_dataSet; }
    void setDataSet(ReportDataSet *ds) { m_dataSet = ds; }
    void setDataSet(platform::db::DataSet *ds);

    // Page header and footer.
    bool PrintOnFirstPage() const { return m_onFirst; }
    void setPrintOnFirstPage(bool on) { m_onFirst = on; }
    bool PrintOnLastPage() const { return m_onLast; }
    void setPrintOnLastPage(bool on) { m_onLast = on; }

    QList<ReportItem *> items() const;

private:
    BandType m_type;
    double m_height;
    bool m_enabled = true;
    std::optional<QFont> m_font;
    Frame m_frame;
    bool m_newColumn = false;
    bool m_newPage = false;
    Band *m_parent = nullptr;
    Band *m_master = nullptr;
    platform::report::Expression m_expression;
    Band *m_footer = nullptr;
    Band *m_header = nullptr;
    ReportDataSet *m_dataSet = nullptr;
    bool m_onFirst = true;
    bool m_onLast = true;
};

// ---- the report --------------------------------------------------------------------------

class Report : public QObject
{
    Q_OBJECT
public:
    using BeforePrintHandler = std::function<void(Report *sender, bool &PrintReport)>;

    explicit Report(QObject *parent = nullptr, const QString &name = QStringLiteral("Bericht"));
    ~Report() override;

    PageSetup &Page() { return m_page; }
    const PageSetup &Page() const { return m_page; }
    const QString &ReportTitle() const { return m_title; }
    void setReportTitle(const QString &t) { m_title = t; }
    // Free for the program; the printer set-up leaves its outcome here (0 OK, 1 cancelled).
    int Tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    const QFont &Font() const { return m_font; }
    void setFont(const QFont &f) { m_font = f; }
    // With the main dataset empty: print the report bands all the same (true) or nothing.
    bool PrintIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }

    ReportDataSet *DataSet() const { return m_dataSet; }
    void setDataSet(ReportDataSet *ds) { m_dataSet = ds; }
    void setDataSet(platform::db::DataSet *ds) { m_dataSet = dataSetFor(ds); }
    // Further datasets that expressions may name.
    void AddDataSet(ReportDataSet *ds);
    void AddDataSet(platform::db::DataSet *ds) { AddDataSet(dataSetFor(ds)); }
    // The engine's view of one of the suite's datasets (one per dataset, kept by the report).
    ReportDataSet *dataSetFor(platform::db::DataSet *ds);

    // Runs when preparation starts; setting PrintReport to false prepares no page.
    BeforePrintHandler BeforePrint;
    // The preview event: shows the preview window for QRPrinter() (the preview binding).
    std::function<void()> OnPreview;

    QList<Band *> bands() const;
    Band *band(BandType type) const; // the first band of that type

    // The printer object holding the prepared pages and the printer settings it prints with.
    ReportPrinter *QRPrinter() const { return m_printer.get(); }
    // The report's own printer settings (what the set-up dialog chose).
    platform::report::PrinterSettings &PrinterSettings() { return m_settings; }

    // Lays the report out into QRPrinter()'s pages, reporting progress as it goes.
    void Prepare();
    const PageList &Pages() const;

    // Prepares the pages, then shows the preview (OnPreview) and returns when it is closed. When
    // preparing fails the error is raised and no preview opens.
    void Preview();
    // Prepares and prints on the report's printer settings.
    void Print();
    // The printer set-up dialog; confirmed: Tag 0 and the choices kept in PrinterSettings(),
    // cancelled: Tag 1 and nothing changed. Returns whether it was confirmed.
    bool PrinterSetup();

private:
    friend class Engine;
    PageSetup m_page;
    QString m_title;
    int m_tag = 0;
    QFont m_font;
    bool m_printIfEmpty = true;
    ReportDataSet *m_dataSet = nullptr;
    std::vector<ReportDataSet *> m_extraDataSets;
    std::vector<std::unique_ptr<DbDataSet>> m_adapters;
    std::unique_ptr<ReportPrinter> m_printer;
    platform::report::PrinterSettings m_settings;
};

} // namespace platform::report
