#pragma once
// The database bar chart: one bar series fed from a data source's dataset, one bar per record as
// the dataset shows it (its filter, its master's current record), labelled by one field and as
// high as another. It re-reads on its own whenever the dataset's rows change; RefreshData()
// re-reads on request. Draw() paints it anywhere (a report picture), Print() prints it on one page.

#include "platform/report/report.h"

#include <QChartView>
#include <QColor>
#include <QPointer>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;

namespace platform::db {
class DataSource;
}

namespace platform::chart {

class DBChart : public QChartView
{
    Q_OBJECT
public:
    explicit DBChart(QWidget *parent = nullptr);
    ~DBChart() override;

    platform::db::DataSource *DataSource() const;
    void setDataSource(platform::db::DataSource *source);

    // The field whose display text labels each bar (the category), the numeric field giving its
    // height (null counts as 0), and optionally a field the bars are sorted by, ascending (without
    // one they keep the dataset's order; equal values keep it too).
    const QString &LabelField() const { return m_labelField; }
    void setLabelField(const QString &name);
    const QString &ValueField() const { return m_valueField; }
    void setValueField(const QString &name);
    const QString &OrderField() const { return m_orderField; }
    void setOrderField(const QString &name);

    QString Title() const;
    void setTitle(const QString &title);
    // The series' name, shown in the legend.
    QString SeriesTitle() const;
    void setSeriesTitle(const QString &title);
    QColor SeriesColor() const;
    void setSeriesColor(const QColor &color);
    bool LegendVisible() const;
    void setLegendVisible(bool on);

    // Re-reads the bars from the dataset. Throws when a field is missing; the chart is then empty.
    void RefreshData();

    struct Bar
    {
        QString label;
        double value = 0;
        bool operator==(const Bar &) const = default;
    };
    // The bars as shown, in order.
    const QList<Bar> &Bars() const { return m_bars; }

    // Draws the chart into target (any painter: a report picture, an image), laid out for that size.
    void Draw(QPainter &painter, const QRectF &target);
    // A report picture item showing the chart, for a band of a report of one's own.
    platform::report::Picture *addToBand(platform::report::Band *band, const QString &name, const QRectF &bounds);
    // Prints the chart alone on one page of the given orientation, through the printer service,
    // with the settings given (the default printer unless they name one).
    void Print(platform::report::Orientation orientation = platform::report::Orientation::Landscape,
               const platform::report::PrinterSettings &settings = {});

private:
    class Link;
    void read();
    void showBars(const QList<Bar> &bars);

    Link *m_link;
    QString m_labelField;
    QString m_valueField;
    QString m_orderField;
    QList<Bar> m_bars;
    QBarSeries *m_series;
    QBarSet *m_set;
    QBarCategoryAxis *m_axisX;
    QValueAxis *m_axisY;
};

} // namespace platform::chart
