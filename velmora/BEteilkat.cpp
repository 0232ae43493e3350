/*
 * Builds a banded report over one read-only query that joins each exchanged part with its
 * category, invoice and vehicle, printing the parts in blocks by category with a sum under each
 * block. EinzelteileNachKategorien shows a new filter dialog, makes a report form, opens the
 * query, turns the dialog's choices into one filter expression and hands the report to
 * BerichtAusgeben, then frees the form. The amount column and the category sum share the mask from
 * BetragMaske, set by FormCreate at the end of the constructor.
 */
#include "velmora/BEteilkat.h"

#include "velmora/FilterEteil.h"
#include "velmora/Standard.h"

#include "common/ReportForm.h"
#include "platform/sys/formats.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/kit.h"

#include <QWidget>

namespace velmora {

using namespace platform::report;
using common::Arial;
using common::TimesNewRoman;
using platform::sys::Format;

TBeEteilkat::TBeEteilkat(QObject *owner) : QObject(owner)
{
    platform::ui::named(this, "BeEteilkat");

    Query2 = platform::ui::make<platform::db::Query>(this, "Query2");
    Query2->SetDatabaseName(QStringLiteral("zeb"));
    Query2->SetReadOnly(true);
    // Equal dates in a category come in the order of their invoices and parts.
    Query2->SQL().Add(QStringLiteral("select austausch.Ersatzteil,Austausch.Betriebsstunden,Austausch.Betrag,Typname as Kategorie,"));
    Query2->SQL().Add(QStringLiteral("          reparaturen.id,reparaturen.datum,fahrzeug.fahrzeug,fahrzeug.aktiv"));
    Query2->SQL().Add(QStringLiteral("from tkategorie,austausch,reparaturen,fahrzeug"));
    Query2->SQL().Add(QStringLiteral("where austausch.typ = nr and reparaturen.id = austausch.rid and reparaturen.fid = fahrzeug.id"));
    // Kategorie comes first in the ordering so each category's rows are consecutive, which the
    // group band on Query2.Kategorie needs to print one block per category.
    Query2->SQL().Add(QStringLiteral("order by Kategorie,datum, reparaturen.id, austausch.id"));
    Query2->SetFiltered(true);

    // The report is bound to Query2, whose rows fill the detail band.
    Bericht = common::NewReport(this, QStringLiteral("Bericht"), {}, Arial(10), false, Query2);
    const double width = 190;

    TitleBand1 = new Band(Bericht, BandType::Title, QStringLiteral("TitleBand1"), 22);
    common::TitleText(TitleBand1, QStringLiteral("QRSysData1"), QRectF(0, 4, width, 10), Arial(20, true));
    // The caption Ze is only a placeholder; the launcher replaces it with the period or with (alle
    // Daten).
    Zeitraum = common::CentredLabel(TitleBand1, QStringLiteral("Zeitraum"), QStringLiteral("Ze"),
                                    QRectF(0, 16, width, 5), Arial(10));
    common::DateText(TitleBand1, QStringLiteral("QRSysData2"), QRectF(width - 40, 0, 40, 4), Arial(8));

    // Columns: part, hours, amount, invoice date, vehicle.
    ColumnHeaderBand1 = new Band(Bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    ColumnHeaderBand1->setFont(Arial(9, true));
    // The header labels share the x positions and widths of the detail fields below them: 5/55,
    // 62/28, 92/30 and 126/22.
    new Label(ColumnHeaderBand1, QStringLiteral("QRLabel1"), QStringLiteral("Ersatzteil"), QRectF(5, 1, 55, 5));
    auto *stunden = new Label(ColumnHeaderBand1, QStringLiteral("QRLabel2"), QStringLiteral("Betriebsstunden"),
                              QRectF(62, 1, 28, 5));
    stunden->setAlignment(Qt::AlignRight);
    auto *betrag = new Label(ColumnHeaderBand1, QStringLiteral("QRLabel3"), QStringLiteral("Betrag"), QRectF(92, 1, 30, 5));
    betrag->setAlignment(Qt::AlignRight);
    new Label(ColumnHeaderBand1, QStringLiteral("QRLabel4"), QStringLiteral("Rec-Datum"), QRectF(126, 1, 22, 5));

    QRGroup1 = new Band(Bericht, BandType::GroupHeader, QStringLiteral("QRGroup1"), 8);
    // The group band starts a new block each time the Kategorie value of Query2 changes.
    QRGroup1->setExpression(QStringLiteral("Query2.Kategorie"));
    auto *kategorie = new DBText(QRGroup1, QStringLiteral("Kategorie"), Query2, QStringLiteral("Kategorie"),
                                 QRectF(0, 1.5, 120, 6));
    kategorie->setFont(TimesNewRoman(12, true, true));

    DetailBand1 = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5.5);
    DetailBand1->setFont(TimesNewRoman(10));
    auto *teil = new DBText(DetailBand1, QStringLiteral("Ersatzteil"), Query2, QStringLiteral("Ersatzteil"),
                            QRectF(5, 0.5, 55, 4.5));
    teil->setFixedLine();
    auto *bs = new DBText(DetailBand1, QStringLiteral("Betriebsstunden"), Query2, QStringLiteral("Betriebsstunden"),
                          QRectF(62, 0.5, 28, 4.5));
    bs->setFixedLine();
    bs->setAlignment(Qt::AlignRight);
    Betrag = new DBText(DetailBand1, QStringLiteral("Betrag"), Query2, QStringLiteral("Betrag"), QRectF(92, 0.5, 30, 4.5));
    Betrag->setFixedLine();
    Betrag->setAlignment(Qt::AlignRight);
    auto *rdatum = new DBText(DetailBand1, QStringLiteral("datum"), Query2, QStringLiteral("datum"),
                              QRectF(126, 0.5, 22, 4.5));
    rdatum->setFixedLine();
    auto *fahrzeug = new DBText(DetailBand1, QStringLiteral("Fahrzeug"), Query2, QStringLiteral("Fahrzeug"),
                                QRectF(150, 0.5, width - 150, 4.5));
    fahrzeug->setFixedLine();

    Footer = new Band(Bericht, BandType::GroupFooter, QStringLiteral("Footer"), 7);
    QRGroup1->setFooterBand(Footer);
    // The line and the sum sit in the Betrag column (x 92, width 30), right under the amounts.
    new Shape(Footer, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(92, 0, 30, 1));
    sumbetrag = new Expr(Footer, QStringLiteral("sumbetrag"), QStringLiteral("sum(betrag)"), QRectF(92, 1.5, 30, 4.5));
    sumbetrag->setFont(Arial(9, true));
    sumbetrag->setAlignment(Qt::AlignRight);
    sumbetrag->setFixedLine();
    // The sum restarts after each footer prints, so every category shows its own total rather than
    // a running one.
    sumbetrag->setResetAfterPrint(true);

    PageFooterBand1 = new Band(Bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    common::PageNumberText(PageFooterBand1, QStringLiteral("QRSysData3"), QRectF(width - 30, 1, 30, 4), QString(),
                           Arial(8));

    // FormCreate runs last, once Betrag and sumbetrag exist to take the mask.
    FormCreate();
}

TBeEteilkat::~TBeEteilkat()
{
    // The report lets go of its view of the query before it goes.
    delete Bericht;
    delete Query2;
}

void TBeEteilkat::FormCreate()
{
    // Column and sum take the same mask so the total reads like the amounts above it.
    Betrag->setMask(BetragMaske());
    sumbetrag->setMask(BetragMaske());
}

void EinzelteileNachKategorien(QWidget *owner)
{
    // The dialog stays, hidden, with its owner; each report starts from a new one.
    auto *dialog = new TFFilterEteilkat(owner);
    if (dialog->ShowModal() != platform::ui::mrOk)
        return;
    // Freed after the run; when a step fails it stays with its owner.
    auto *form = new TBeEteilkat(owner);
    form->Query2->Open();
    QString filter;
    if (dialog->dball->Checked()) {
        // All data adds no date condition, though the vehicle and active options below may still
        // add theirs; Filtered is set again from the final filter further down.
        form->Query2->SetFiltered(false);
        form->Zeitraum->setCaption(QStringLiteral("(alle Daten)"));
    } else {
        // The dialog's von and bis texts go in quoted as typed, both days included: Datum >=
        // '<von>' and Datum <= '<bis>'.
        filter = Format(QStringLiteral("Datum >= '%s' and Datum <= '%s'"), {dialog->von->Text(), dialog->bis->Text()});
        form->Zeitraum->setCaption(Format(QStringLiteral("%s - %s"), {dialog->von->Text(), dialog->bis->Text()}));
    }
    if (dialog->Fein->Checked()) {
        if (!filter.isEmpty())
            filter += QStringLiteral(" and ");
        // A quote in the name is doubled so the expression stays whole.
        QString name = dialog->Fahrbox->Text();
        name.replace(u'\'', QStringLiteral("''"));
        // A vehicle named Bus 'A' gives Fahrzeug = 'Bus ''A''', joined to earlier conditions with
        // and.
        filter += QStringLiteral("Fahrzeug = '") + name + QStringLiteral("'");
    }
    if (dialog->faktiv->Checked()) {
        if (!filter.isEmpty())
            filter += QStringLiteral(" and ");
        // aktiv is the vehicle's boolean field, used as a condition on its own.
        filter += QStringLiteral("aktiv");
    }
    // An empty filter turns filtering off, so with no option ticked every row of the join is
    // printed.
    form->Query2->SetFiltered(!filter.isEmpty());
    form->Query2->SetFilter(filter);
    form->Bericht->setReportTitle(dialog->Titel->Text());
    // The item index of Ziel picks the output target passed to BerichtAusgeben.
    BerichtAusgeben(form->Bericht, dialog->Ziel->ItemIndex());
    delete form;
}

} // namespace velmora
