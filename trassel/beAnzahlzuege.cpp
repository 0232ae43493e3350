/*
 * Builds a two-column report over a read-only query of daily rows joined to their train and
 * terminal, sorted by train number, and counts the rows of each train and terminal pair while it
 * prints. The group band opens each group and resets EntryCount, each detail band adds one, and
 * the footer prints the count. DetailView, set by the caller before printing, decides whether the
 * group heading and the dates show; without it only the footers print, each naming its pair
 * through exp.
 */
#include "trassel/beAnzahlzuege.h"

#include "trassel/Daten.h"

#include "common/ReportForm.h"
#include "platform/sys/formats.h"
#include "platform/ui/kit.h"

namespace trassel {

using namespace platform::report;
using common::Arial;
using platform::db::ftDateTime;
using platform::db::ftFloat;
using platform::db::ftString;

namespace {

} // namespace

Tbanzahlzuege::Tbanzahlzuege(QObject *owner) : QObject(owner)
{
    platform::ui::named(this, "banzahlzuege");

    Tabelle = platform::ui::make<platform::db::Query>(this, "Tabelle");
    // When Data does not exist, the query gets no database.
    Tabelle->SetDatabase(Data ? Data->Datenbank : nullptr);
    Tabelle->SetReadOnly(true);
    Tabelle->AddField(QStringLiteral("Terminal"), ftString, 255);
    Tabelle->AddField(QStringLiteral("Zug"), ftFloat)->SetPrecision(7);
    Tabelle->AddField(QStringLiteral("datum"), ftDateTime);
    Tabelle->SQL().Add(QStringLiteral("SELECT Stamm_Terminal.Terminal, Stamm_Terminal.Zug, Tagesdaten.datum"));
    Tabelle->SQL().Add(QStringLiteral("FROM Tagesdaten,stamm_terminal"));
    Tabelle->SQL().Add(QStringLiteral("where stamm_terminal.id = tagesdaten.zugid"));
    Tabelle->SQL().Add(QStringLiteral("ORDER BY Stamm_Terminal.Zug;"));

    Bericht = common::NewReport(this, QStringLiteral("Bericht"), {.leftMargin = 20, .columns = 2, .columnSpace = 1},
                                Arial(10), true, Tabelle);
    Bericht->setReportTitle(QStringLiteral("Anzahl der Züge"));

    // The bands below the title are one column wide: (180 - 1) / 2 mm.
    const double column = 89.5;

    // The title spans the full 180 mm width, while the bands below it fit one column.
    TitleBand1 = new Band(Bericht, BandType::Title, QStringLiteral("TitleBand1"), 14);
    QRSysData1 = common::TitleText(TitleBand1, QStringLiteral("QRSysData1"), QRectF(0, 2, 180, 10), Arial(20, true));

    // A column heading that no group refers to: kept, never printed.
    header = new Band(Bericht, BandType::GroupHeader, QStringLiteral("header"), 6);
    header->setFont(Arial(10, true));
    QRLabel1 = new Label(header, QStringLiteral("QRLabel1"), QStringLiteral("Zug"), QRectF(2, 1, 15, 4));
    QRLabel2 = new Label(header, QStringLiteral("QRLabel2"), QStringLiteral("Terminal"), QRectF(20, 1, 40, 4));
    QRLabel3 = new Label(header, QStringLiteral("QRLabel3"), QStringLiteral("Anzahl"), QRectF(70, 1, 15, 4));

    QRGroup1 = new Band(Bericht, BandType::GroupHeader, QStringLiteral("QRGroup1"), 7);
    // A new group starts whenever this value changes from one row to the next, and its footer
    // closes it.
    QRGroup1->setExpression(QStringLiteral("tabelle.zug+tabelle.terminal"));
    QRExpr1 = new Expr(QRGroup1, QStringLiteral("QRExpr1"), QStringLiteral("Tabelle.Terminal + ' ('+tabelle.zug+')'"),
                       QRectF(0, 1, column, 5));
    QRExpr1->setFont(Arial(12, true));
    QRGroup1->BeforePrint = [this](Band *b, bool &print) { QRGroup1BeforePrint(b, print); };

    details = new Band(Bericht, BandType::Detail, QStringLiteral("details"), 5);
    QRDBText1 = new DBText(details, QStringLiteral("QRDBText1"), Tabelle, QStringLiteral("datum"), QRectF(6, 0.5, 40, 4));
    details->BeforePrint = [this](Band *b, bool &print) { detailsBeforePrint(b, print); };

    footer = new Band(Bericht, BandType::GroupFooter, QStringLiteral("footer"), 6);
    QRGroup1->setFooterBand(footer);
    anzlabel = new Label(footer, QStringLiteral("anzlabel"), QString(), QRectF(2, 1, 25, 4));
    // Starts right of the count label and ends at the column edge: 89.5 - 28 = 61.5 mm wide.
    exp = new Expr(footer, QStringLiteral("exp"), QStringLiteral("Tabelle.Terminal + ' ('+tabelle.zug+')'"),
                   QRectF(28, 1, column - 28, 4));
    exp->setFont(Arial(10));
    exp->setFixedLine();
    footer->BeforePrint = [this](Band *b, bool &print) { footerBeforePrint(b, print); };
}

Tbanzahlzuege::~Tbanzahlzuege()
{
    // The report lets go of its view of the dataset before the dataset goes.
    delete Bericht;
    delete Tabelle;
}

void Tbanzahlzuege::QRGroup1BeforePrint(Band *, bool &PrintBand)
{
    // The heading shows only in the detail view. The count restarts here for every group, before
    // that group's details.
    PrintBand = DetailView;
    EntryCount = 0;
}

void Tbanzahlzuege::detailsBeforePrint(Band *, bool &PrintBand)
{
    // Counts even while the band stays hidden, so the footer is right in both views.
    ++EntryCount;
    PrintBand = DetailView;
}

void Tbanzahlzuege::footerBeforePrint(Band *, bool &PrintBand)
{
    // In the detail view the group heading already names the pair, so the footer shows its own
    // copy only in the summary view.
    exp->setEnabled(!DetailView);
    // No rows hides the footer. One row gives "1 Eintrag", and three rows give "3 Einträge".
    if (EntryCount == 0)
        PrintBand = false;
    else if (EntryCount == 1)
        anzlabel->setCaption(QStringLiteral("1 Eintrag"));
    else
        anzlabel->setCaption(platform::sys::Format(QStringLiteral("%d Einträge"), {QString::number(EntryCount)}));
}

} // namespace trassel
