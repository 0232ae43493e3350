/*
 * Shows, for the group chosen in the combo box and the dates from start to stop, each row of the
 * day data that counts for statistics and has a lateness, one grid row each, with the sum of the
 * minutes in the status bar. The constructor builds the panel, grid and status bar, then
 * FormCreate fills the group list from stamm_gruppen and sets the current week. SpeedButton2Click
 * reads through the shared Data->query1, closing it before and after, and fitColumns then widens
 * columns to their texts.
 */
#include "trassel/wochenauswertung.h"

#include "trassel/Daten.h"

#include "common/Qtools.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/kit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace trassel {

using namespace platform::ui;
using platform::db::Field;
using platform::db::Query;
using platform::sys::Format;

QPointer<TFWochenauswertung> FWochenauswertung;

Week WeekOf(const QDate &day)
{
    // Day of the week counted from Sunday = 1 to Saturday = 7.
    const int w = day.dayOfWeek() % 7 + 1;
    // With Monday w is 2, so first is the day itself and last is day + 6; a Wednesday (w = 4)
    // gives day - 2 and day + 4; a Sunday (w = 1) gives day + 1 and day + 7.
    return {day.addDays(2 - w), day.addDays(8 - w)};
}

namespace {

// One heading and one start width per grid column, in the same order; fitColumns indexes Widths by
// column, so both need an entry for each of the grid's five columns.
const char *const Titles[] = {"Datum", "Terminal", "Sollzeit", "Istzeit", "Verspätung"};
const int Widths[] = {90, 134, 64, 64, 64};

// hh:mm of a time field.
QString hoursMinutes(const Field *field)
{
    // A null field gives an empty cell; otherwise only the first five characters of the time text
    // are kept.
    return field->IsNull() ? QString() : platform::sys::TimeToStr(field->AsDateTime().time()).left(5);
}

// Room beside a cell's text (the cell's margins and grid line).
constexpr int CellPadding = 12;

} // namespace

// Each column keeps its width unless a text of its own, heading or cell, needs more.
void TFWochenauswertung::fitColumns()
{
    for (int c = 0; c < gitter->ColCount(); ++c) {
        int width = Widths[c];
        for (int r = 0; r < gitter->RowCount(); ++r) {
            const QTableWidgetItem *cell = gitter->item(r, c);
            // Empty cells do not count, and the cell font is resolved against the grid's font so a
            // cell without its own font is measured in the grid's. Example: a 150-pixel text in
            // the Terminal column needs 162, more than 134, so that column becomes 162 wide.
            if (cell && !cell->text().isEmpty())
                width = std::max(width,
                    QFontMetrics(cell->font().resolve(gitter->font())).horizontalAdvance(cell->text()) + CellPadding);
        }
        gitter->setColWidth(c, width);
    }
}

TFWochenauswertung::TFWochenauswertung(QWidget *parent) : Form(parent)
{
    named(this, "FWochenauswertung");
    setCaption(QStringLiteral("Wochenauswertung"));

    Panel1 = make<QWidget>(this, "Panel1");
    Label1 = make<QLabel>(Panel1, "Label1", QStringLiteral("Von"));
    start = make<DateTimePicker>(Panel1, "start");
    setHint(start, QStringLiteral("erster Tag"));
    Label2 = make<QLabel>(Panel1, "Label2", QStringLiteral("bis"));
    stop = make<DateTimePicker>(Panel1, "stop");
    setHint(stop, QStringLiteral("letzter Tag"));
    SpeedButton1 = make<ToolButton>(Panel1, "SpeedButton1");
    SpeedButton1->setCaption(QStringLiteral("Woche"));
    SpeedButton1->setHint(QStringLiteral("Kalender - Woche vom Start-Tag"));
    box = make<ComboBox>(Panel1, "box");
    box->setStyle(ComboStyle::DropDownList);
    setHint(box, QStringLiteral("Gruppe auswählen"));
    box->setMinimumWidth(140);
    SpeedButton2 = make<ToolButton>(Panel1, "SpeedButton2");
    SpeedButton2->setCaption(QStringLiteral("Auswertung"));
    Label1->setBuddy(start);
    Label2->setBuddy(stop);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(Label1);
    row->addWidget(start);
    row->addWidget(Label2);
    row->addWidget(stop);
    row->addWidget(SpeedButton1);
    row->addSpacing(12);
    row->addWidget(box);
    row->addWidget(SpeedButton2);
    row->addStretch(1);

    gitter = make<StringGrid>(this, "gitter");
    // Five columns, a fixed header row and one empty body row until an evaluation runs.
    gitter->setColCount(5);
    gitter->setRowCount(2);
    gitter->setFixedRows(1);
    gitter->setDefaultRowHeight(18);
    for (int c = 0; c < 5; ++c) {
        gitter->setColWidth(c, Widths[c]);
        gitter->setCells(c, 0, QString::fromUtf8(Titles[c]));
    }
    fitColumns();

    StatusBar1 = make<StatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addPanel(50);

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(Panel1);
    form->addWidget(gitter, 1);
    form->addWidget(StatusBar1);
    resize(560, 400);

    on(SpeedButton1, &ToolButton::OnClick, this, &TFWochenauswertung::SpeedButton1Click);
    on(SpeedButton2, &ToolButton::OnClick, this, &TFWochenauswertung::SpeedButton2Click);

    // FormCreate runs last, once the date pickers and the combo box it fills exist.
    platform::ui::guarded([this] { FormCreate(); });
}

TFWochenauswertung::~TFWochenauswertung() = default;

void TFWochenauswertung::FormCreate()
{
    setWeek(platform::sys::Clock::today());

    // query1 belongs to Data and is shared, so it is closed before new SQL is set and closed again
    // after the read.
    Query *q = Data->query1;
    q->Close();
    q->SQL().Clear();
    q->SQL().Add(QStringLiteral("select * from stamm_gruppen"));
    q->Open();
    // Each group adds its name with its id as item data, which GroupId reads back.
    for (q->First(); !q->Eof(); q->Next())
        box->addItem(q->FieldByName(QStringLiteral("Gruppe"))->AsString(),
                     q->FieldByName(QStringLiteral("id"))->AsInteger());
    q->Close();
    box->setItemIndex(0);
}

void TFWochenauswertung::setWeek(const QDate &day)
{
    const Week week = WeekOf(day);
    start->setDate(week.first);
    stop->setDate(week.last);
}

int TFWochenauswertung::GroupId() const
{
    return box->ItemIndex() >= 0 ? box->itemData(box->ItemIndex()).toInt() : 0;
}

void TFWochenauswertung::SpeedButton1Click()
{
    // Snaps both dates to the week holding the start date, so a Sunday start moves to the
    // following Monday.
    setWeek(start->Date());
}

void TFWochenauswertung::resetGrid()
{
    gitter->setRowCount(1);
    for (int c = 0; c < 5; ++c)
        gitter->setCells(c, 0, QString::fromUtf8(Titles[c]));
}

void TFWochenauswertung::SpeedButton2Click()
{
    resetGrid();
    int counter = 0;
    int total = 0;

    Query *q = Data->query1;
    q->Close();
    try {
        q->SQL().Clear();
        // The base query comes from tagesdaten.sql; the where clause appended next limits it to
        // the chosen group and to the dates from start to stop, both included.
        q->SQL().LoadFromFile(common::SqlDir + QStringLiteral("tagesdaten.sql"));
        q->SQL().Add(Format(QStringLiteral("where datum>=%s and datum <=%s and stamm_terminal.gruppe=%d"),
                            {common::DateToSqlLiteral(start->Text()), common::DateToSqlLiteral(stop->Text()),
                             QString::number(GroupId())}));
        q->SQL().Add(QStringLiteral("order by datum"));
        q->Open();
        const Field *datum = q->FieldByName(QStringLiteral("Datum"));
        const Field *terminal = q->FieldByName(QStringLiteral("Terminal"));
        const Field *soll = q->FieldByName(QStringLiteral("Sollzeit"));
        const Field *ist = q->FieldByName(QStringLiteral("Istzeit"));
        const Field *statistik = q->FieldByName(QStringLiteral("Statistik"));
        for (q->First(); !q->Eof(); q->Next()) {
            // Rows whose Statistik field is false are skipped, and so are rows for which Lateness
            // returns no value; a null Sollzeit or Istzeit is passed as an invalid QDateTime.
            if (!statistik->AsBoolean())
                continue;
            const auto minutes = Lateness(soll->IsNull() ? QDateTime() : soll->AsDateTime(),
                                          ist->IsNull() ? QDateTime() : ist->AsDateTime());
            if (!minutes)
                continue;
            // counter doubles as the grid row, since row 0 is the header; the grid grows by one
            // row per hit.
            ++counter;
            total += *minutes;
            gitter->setRowCount(counter + 1);
            gitter->setCells(0, counter, datum->AsString());
            gitter->setCells(1, counter, terminal->AsString());
            gitter->setCells(2, counter, hoursMinutes(soll));
            gitter->setCells(3, counter, hoursMinutes(ist));
            gitter->setCells(4, counter, QString::number(*minutes));
        }
    } catch (...) {
        // On any failure the shared query is closed before the error goes on to the caller.
        q->Close();
        throw;
    }
    q->Close();

    StatusBar1->setPanelText(0, Format(QStringLiteral("Gesamtverspätung: %d Minuten"), {QString::number(total)}));
    // The grid keeps at least one body row: no hits or one hit give 2 rows, three hits give 4.
    gitter->setRowCount(counter >= 2 ? counter + 1 : 2);
    gitter->setFixedRows(1);
    fitColumns();
}

void TFWochenauswertung::FormDeactivate()
{
    Close();
}

void TFWochenauswertung::FormClose()
{
    // The MDI window frees itself and the form; FWochenauswertung clears itself then.
}

} // namespace trassel
