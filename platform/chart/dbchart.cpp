/*
 * Shows a dataset's records as one bar series. A data link calls read() whenever the dataset
 * opens, closes or changes its rows. read() copies a label, a value and an optional sort key from
 * each record and sorts by the key when one is set. showBars() then rebuilds the single bar set
 * and both axes, and keeps the result for Bars(). Draw() lays the chart out for a given size and
 * renders it there; addToBand() and Print() wrap Draw() in a report picture. Until both field
 * names are set, and after a failed read, the chart shows one blank category.
 */
#include "dbchart.h"

#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsLayout>
#include <QLegend>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace platform::chart {

using platform::db::DataSet;
using platform::db::Field;

// Follows the dataset: rows read anew on open, close and every change of its rows (filter,
// refresh, the master moving); moving within the rows changes no bar.
class DBChart::Link : public platform::db::DataLink
{
public:
    // Holds only the chart pointer; the chart deletes the link in its destructor, so the link
    // never outlives it.
    explicit Link(DBChart *chart) : m_chart(chart) {}

protected:
    void ActiveChanged() override { reread(); }
    void DataSetChanged() override { reread(); }
    void DataSetScrolled() override {}

private:
    void reread()
    {
        // read() can throw when a field is missing; here, as in setDataSource(), it runs through
        // guarded rather than being called directly.
        platform::ui::guarded([this] { m_chart->read(); });
    }
    DBChart *m_chart;
};

// The series, set and axes are made here and handed to the chart in the body. The set joins the
// series before the series joins the chart, and attachAxis needs the axes already added to the
// chart.
DBChart::DBChart(QWidget *parent)
    : QChartView(parent), m_link(new Link(this)), m_series(new QBarSeries), m_set(new QBarSet(QString())),
      m_axisX(new QBarCategoryAxis), m_axisY(new QValueAxis)
{
    setRenderHint(QPainter::Antialiasing);
    QChart *c = chart();
    // The new bars show at once after a read, and Draw() renders the finished layout rather than a
    // frame of an animation.
    c->setAnimationOptions(QChart::NoAnimation);
    m_series->append(m_set);
    c->addSeries(m_series);
    c->addAxis(m_axisX, Qt::AlignBottom);
    c->addAxis(m_axisY, Qt::AlignLeft);
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    // Values in German notation (decimal comma).
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    c->setLocalizeNumbers(true);
    // At most six significant digits; under the German locale, for example, 1234.5678 is labelled
    // 1234,57.
    m_axisY->setLabelFormat(QStringLiteral("%.6g"));
    // Upright labels, so that a date stays readable under a narrow bar.
    m_axisX->setLabelsAngle(-90);
    // Starts with the one blank category, so both axes have their place before any data arrives.
    showBars({});
}

DBChart::~DBChart()
{
    delete m_link;
}

platform::db::DataSource *DBChart::DataSource() const
{
    return m_link->GetDataSource();
}

void DBChart::setDataSource(platform::db::DataSource *source)
{
    m_link->SetDataSource(source);
    platform::ui::guarded([this] { read(); });
}

void DBChart::setLabelField(const QString &name)
{
    m_labelField = name;
}

void DBChart::setValueField(const QString &name)
{
    m_valueField = name;
}

void DBChart::setOrderField(const QString &name)
{
    m_orderField = name;
}

QString DBChart::Title() const
{
    return chart()->title();
}

void DBChart::setTitle(const QString &title)
{
    chart()->setTitle(title);
}

QString DBChart::SeriesTitle() const
{
    return m_set->label();
}

void DBChart::setSeriesTitle(const QString &title)
{
    m_set->setLabel(title);
}

QColor DBChart::SeriesColor() const
{
    return m_set->color();
}

void DBChart::setSeriesColor(const QColor &color)
{
    m_set->setColor(color);
    m_set->setBorderColor(color.darker(130));
}

bool DBChart::LegendVisible() const
{
    return chart()->legend()->isVisible();
}

void DBChart::setLegendVisible(bool on)
{
    chart()->legend()->setVisible(on);
}

void DBChart::RefreshData()
{
    read();
}

void DBChart::read()
{
    // Every read rebuilds all bars from the whole dataset. Without an active link, a dataset, or
    // both a label and a value field, the chart is shown empty.
    DataSet *ds = m_link->GetDataSet();
    if (!m_link->Active() || !ds || m_labelField.isEmpty() || m_valueField.isEmpty()) {
        showBars({});
        return;
    }
    struct Row
    {
        Bar bar;
        QVariant order;
    };
    QList<Row> rows;
    try {
        // Fields are looked up once, before the loop. A missing field throws here and is caught
        // below.
        Field *label = ds->FieldByName(m_labelField);
        Field *value = ds->FieldByName(m_valueField);
        Field *order = m_orderField.isEmpty() ? nullptr : ds->FieldByName(m_orderField);
        const int n = ds->RecordCount();
        rows.reserve(n);
        for (int i = 1; i <= n; ++i) {
            // Each record, numbered from 1 to RecordCount(), is read through a RecordView on its
            // index.
            platform::db::RecordView view(*ds, i);
            Row row;
            row.bar.label = label->DisplayText();
            // A null value still gets its bar, with height 0.
            row.bar.value = value->IsNull() ? 0 : value->AsFloat();
            if (order && !order->IsNull()) {
                // The key keeps the field's kind, so dates compare as dates and text as text;
                // every other type compares as a number. A null key stays an invalid QVariant.
                switch (order->DataType()) {
                case platform::db::ftDate:
                case platform::db::ftDateTime:
                case platform::db::ftTime:
                    row.order = order->AsDateTime();
                    break;
                case platform::db::ftString:
                case platform::db::ftMemo:
                    row.order = order->AsString();
                    break;
                default:
                    row.order = order->AsFloat();
                    break;
                }
            }
            rows.append(row);
        }
    } catch (...) {
        // Clears any bars from an earlier read, then passes the exception on to the caller.
        showBars({});
        throw;
    }
    // stable_sort keeps the dataset's order among equal keys and among empty keys. For example,
    // keys (null, 3, null, 1) give null, null, 1, 3, with the two nulls in their first order.
    if (!m_orderField.isEmpty())
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            // Empty values first, as the smallest.
            if (!a.order.isValid() || !b.order.isValid())
                return !a.order.isValid() && b.order.isValid();
            // Pairs that QVariant::compare cannot order count as not less.
            return QVariant::compare(a.order, b.order) == QPartialOrdering::Less;
        });
    QList<Bar> bars;
    bars.reserve(rows.size());
    for (const Row &r : std::as_const(rows))
        bars.append(r.bar);
    showBars(bars);
}

void DBChart::showBars(const QList<Bar> &bars)
{
    // m_bars keeps the labels as given; only the axis categories receive the invisible marks.
    m_bars = bars;
    QStringList categories;
    QList<qreal> values;
    // Starts at 0, so values at or below zero never raise the top.
    double top = 0;
    for (const Bar &b : bars) {
        // The axis takes each category once: equal labels (two records of one day) are told
        // apart by invisible marks, so each bar keeps its own place and label.
        QString label = b.label;
        // For example, three labels "Mo" become "Mo", "Mo" with one mark and "Mo" with two marks.
        while (categories.contains(label))
            label += QChar(0x200B);
        categories << label;
        values << b.value;
        top = std::max(top, b.value);
    }
    // Without categories the axis keeps its last labels and its old place (a second line): an
    // empty chart has one blank category.
    if (categories.isEmpty()) {
        categories << QStringLiteral(" ");
        values << 0;
    }
    // The set is emptied and refilled rather than replaced, so the series keeps the set with its
    // label and colour.
    m_set->remove(0, m_set->count());
    m_set->append(values);
    m_axisX->clear();
    m_axisX->append(categories);
    // The range runs from 0 to the largest value. When none is above 0 (an empty chart, all
    // zeros), it runs from 0 to 1 and is left unrounded.
    m_axisY->setRange(0, top > 0 ? top : 1);
    if (top > 0)
        m_axisY->applyNiceNumbers();
}

void DBChart::Draw(QPainter &painter, const QRectF &target)
{
    QChart *c = chart();
    // The chart is laid out at the target's size and rendered, then its old geometry is restored.
    // activate() makes each layout take effect at once, so the on-screen widget comes back
    // unchanged.
    const QRectF before = c->geometry();
    c->setGeometry(QRectF(QPointF(0, 0), target.size()));
    if (QGraphicsLayout *layout = c->layout())
        layout->activate();
    // The source rectangle is the chart at the target's size, so the chart is rendered into target
    // at one to one.
    scene()->render(&painter, target, c->geometry());
    c->setGeometry(before);
    if (QGraphicsLayout *layout = c->layout())
        layout->activate();
}

platform::report::Picture *DBChart::addToBand(platform::report::Band *band, const QString &name,
                                              const QRectF &bounds)
{
    // A QPointer, so that a picture that outlives the chart draws nothing.
    QPointer<DBChart> self(this);
    return new platform::report::Picture(band, name, bounds, [self](QPainter &painter, const QRectF &target) {
        if (self)
            self->Draw(painter, target);
    });
}

void DBChart::Print(platform::report::Orientation orientation, const platform::report::PrinterSettings &settings)
{
    using namespace platform::report;
    Report report(nullptr, objectName().isEmpty() ? QStringLiteral("Grafik") : objectName());
    report.setReportTitle(Title());
    PageSetup &page = report.Page();
    page.orientation = orientation;
    // Landscape swaps the paper's width and height. The body is what the margins leave: for
    // example, a width of 297 with margins of 20 on each side leaves 257.
    const QSizeF paper = orientation == Orientation::Landscape ? page.paper.transposed() : page.paper;
    const QRectF body(0, 0, paper.width() - page.leftMargin - page.rightMargin,
                      paper.height() - page.topMargin - page.bottomMargin);
    // A single title band as tall as the body, with the chart filling it, puts the chart alone on
    // one page.
    auto *band = new Band(&report, BandType::Title, QStringLiteral("TitleBand1"), body.height());
    addToBand(band, objectName().isEmpty() ? QStringLiteral("Chart") : objectName(), body);
    report.PrinterSettings() = settings;
    report.Print();
}

} // namespace platform::chart
