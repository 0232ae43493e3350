/*
 * Runs the report dialog and produces the chosen report. The dialog keeps von and bis in step with
 * the month list and the year spinner through MonthPeriod and YearPeriod. ProduceReport preloads
 * the type and its stored title, then either shows the dialog or takes the given period and
 * choices. It saves the title back, loads the type's SQL file plus a period line and an order line
 * into the report query, and previews or prints the bound form. The customer and contractor
 * statements share TBeContainer, re-bound by bindToContractor; the profit report uses TBeZEB.
 */
#include "kontira/Bericht.h"

#include "kontira/BContainer.h"
#include "kontira/BZEB.h"
#include "kontira/Daten.h"

#include "common/Qtools.h"
#include "common/ReportForm.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "platform/ui/kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace kontira {

using namespace platform::ui;
using platform::sys::Format;

QPointer<TFBericht> FBericht;

// --- period ------------------------------------------------------------------------------------

Period MonthPeriod(int m, int y)
{
    // February starts at 28 and is set to 29 below. m must be 1 to 12, since Days is indexed by m
    // - 1. For m = 4 the period runs from 1 April to 30 April.
    static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int d = Days[m - 1];
    if (m == 2 && y % 4 == 0)
        d = 29;
    return {QDate(y, m, 1), QDate(y, m, d)};
}

Period YearPeriod(int y)
{
    return {QDate(y, 1, 1), QDate(y, 12, 31)};
}

QString PeriodLine(const QDate &von, const QDate &bis)
{
    // The end is exclusive and one day later, so the last day counts whole. With von 1 March and
    // bis 31 March this gives Datum >= 1 March and Datum < 1 April.
    return Format(QStringLiteral("where Datum >= %s and Datum < %s"),
        {common::DateToSqlLiteral(platform::sys::DateToStr(von)),
            common::DateToSqlLiteral(platform::sys::DateToStr(bis.addDays(1)))});
}

void SetUpPeriodChoice(ComboBox *Monatbox, UpDown *Jahr)
{
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << platform::sys::longMonthName(m);
    Monatbox->setStyle(ComboStyle::DropDownList);
    Monatbox->setItems(months);
    Jahr->setRange(2000, 2099);
    Jahr->setThousands(false);
    Jahr->setWrap(false);
    const QDate today = platform::sys::Clock::today();
    // The year is set before the month because MonatboxChange reads both, and FormCreate runs it
    // right after this setup.
    Jahr->setPosition(today.year());
    Monatbox->setItemIndex(today.month() - 1);
}

// --- the dialog --------------------------------------------------------------------------------

TFBericht::TFBericht(QWidget *owner) : Dialog(owner)
{
    named(this, "FBericht");
    setWindowTitle(QStringLiteral("Bericht erstellen"));
    setWindowFlag(Qt::Tool);

    GroupBox1 = make<QGroupBox>(this, "GroupBox1", QStringLiteral("Zeitraum"));
    Label1 = make<QLabel>(GroupBox1, "Label1", QStringLiteral("von"));
    von = make<DateTimePicker>(GroupBox1, "von");
    Label2 = make<QLabel>(GroupBox1, "Label2", QStringLiteral("bis"));
    bis = make<DateTimePicker>(GroupBox1, "bis");
    Label3 = make<QLabel>(GroupBox1, "Label3", QStringLiteral("Monat"));
    Monatbox = make<ComboBox>(GroupBox1, "Monatbox");
    Label4 = make<QLabel>(GroupBox1, "Label4", QStringLiteral("Jahr"));
    Jahredit = make<Edit>(GroupBox1, "Jahredit");
    Jahredit->setMaximumWidth(60);
    Jahr = make<UpDown>(GroupBox1, "Jahr");
    Jahr->setAssociate(Jahredit);
    Label5 = make<QLabel>(GroupBox1, "Label5", QStringLiteral("Titel:"));
    edTitel = make<Edit>(GroupBox1, "edTitel");
    edTitel->setMinimumWidth(260);
    Label1->setBuddy(von);
    Label2->setBuddy(bis);
    Label3->setBuddy(Monatbox);
    Label4->setBuddy(Jahredit);
    Label5->setBuddy(edTitel);

    Typ = make<RadioGroup>(this, "Typ", QStringLiteral("Typ"),
                           QStringList{QStringLiteral("Kunde"), QStringLiteral("Unternehmer"), QStringLiteral("ZEB")});
    // Item order of Typ matches ReportType (Kunde 0, Unternehmer 1, ZEB 2). For Ziel, 0 is preview
    // and 1 is print. ProduceReport relies on both orders.
    Typ->setItemIndex(0);
    Ziel = make<RadioGroup>(this, "Ziel", QStringLiteral("Ziel"),
                            QStringList{QStringLiteral("Vorschau"), QStringLiteral("Ausdruck")});
    Ziel->setItemIndex(0);
    Details = make<RadioGroup>(this, "Details", QStringLiteral("Details"),
                               QStringList{QStringLiteral("Standard"), QStringLiteral("Erweitert")});
    Details->setItemIndex(0);

    OKBtn = make<Button>(this, "OKBtn", QStringLiteral("&OK"));
    OKBtn->setModalResult(mrOk);
    OKBtn->setDefaultButton(true);
    CancelBtn = make<Button>(this, "CancelBtn", QStringLiteral("Abbruch"));
    CancelBtn->setModalResult(mrCancel);
    CancelBtn->setCancel(true);
    StatusBar1 = make<StatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto *period = new QGridLayout(GroupBox1);
    period->addWidget(Label1, 0, 0);
    period->addWidget(von, 0, 1);
    period->addWidget(Label2, 0, 2);
    period->addWidget(bis, 0, 3);
    period->addWidget(Label3, 1, 0);
    period->addWidget(Monatbox, 1, 1);
    period->addWidget(Label4, 1, 2);
    auto *year = new QHBoxLayout;
    year->setSpacing(0);
    year->addWidget(Jahredit);
    year->addWidget(Jahr);
    year->addStretch(1);
    period->addLayout(year, 1, 3);
    period->addWidget(Label5, 2, 0);
    period->addWidget(edTitel, 2, 1, 1, 3);
    auto *choices = new QHBoxLayout;
    choices->addWidget(Typ);
    choices->addWidget(Ziel);
    choices->addWidget(Details);
    auto *left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addLayout(choices);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(left, 1);
    body->addLayout(buttons);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addLayout(body);
    form->addWidget(StatusBar1);

    // Picking a month sets the period to that month of the shown year; clicking the spinner sets
    // it to the whole year.
    on(Monatbox, &ComboBox::OnChange, this, &TFBericht::MonatboxChange);
    on(Jahr, &UpDown::OnClick, this, &TFBericht::JahrClick);

    // FormCreate runs through guarded, so an error in it is shown and the dialog is still
    // constructed.
    platform::ui::guarded([this] { FormCreate(); });
}

void TFBericht::FormCreate()
{
    SetUpPeriodChoice(Monatbox, Jahr);
    // Sets von and bis to the current month, since setting up the choices does not run this
    // handler.
    MonatboxChange();
}

void TFBericht::MonatboxChange()
{
    const Period p = MonthPeriod(Monatbox->ItemIndex() + 1, Jahr->Position());
    von->setDate(p.von);
    bis->setDate(p.bis);
}

void TFBericht::JahrClick()
{
    const Period p = YearPeriod(Jahr->Position());
    von->setDate(p.von);
    bis->setDate(p.bis);
}

// --- report production -------------------------------------------------------------------------

QString DefaultReportTitle(int type)
{
    switch (type) {
    case rtKunde:
        return QStringLiteral("Anlage zur Rechnung");
    case rtUnternehmer:
        return QStringLiteral("Anlage zur Gutschrift");
    case rtZEB:
        return QStringLiteral("Gewinn FERK");
    }
    // Any other type has no default title and yields an empty string.
    return QString();
}

namespace {

// Settings section holding one title per report type, keyed by the type number as text.
const QString Section = QStringLiteral("Bericht");

// Replaces the query's statement with the file's text and the lines given, and opens it.
void fill(platform::db::Query *q, const QString &file, const QStringList &lines)
{
    // The query is closed first so its statement can be replaced. The added lines follow the
    // file's text, so the file must end where a where clause can follow. For the profit report,
    // the statement is berichtzeb.txt, then the period line, then order by PosNr.
    q->Close();
    q->SQL().Clear();
    q->SQL().LoadFromFile(common::SqlDir + file);
    for (const QString &line : lines)
        q->SQL().Add(line);
    q->Open();
}

// The statement re-bound to the contractor.
void bindToContractor(TBeContainer *f)
{
    // The group header and the group name switch to the contractor, so a new section starts at
    // each contractor. Every amount, its sum and the remarks then read the contractor's fields.
    f->lGruppe->setDataField(QStringLiteral("Unternehmer"));
    f->Gruppenkopf->setExpression(QStringLiteral("Unternehmer"));
    f->lNetto->setDataField(QStringLiteral("NettoUnternehmer"));
    f->lUezeit->setDataField(QStringLiteral("UeberzeitUN"));
    f->lUezeitEUR->setExpression(QStringLiteral("ueberzeitUN*UNStunde"));
    f->lGesamt->setExpression(QStringLiteral("NettoUnternehmer+(ueberzeitUN*UNStunde)"));
    f->DBbesonderheiten->setDataField(QStringLiteral("BesonderheitenUn"));
    f->SumNetto->setExpression(QStringLiteral("Sum(NettoUnternehmer)"));
    f->SumUeberzeit->setExpression(QStringLiteral("sum(UeberzeitUN)"));
    f->SumUeZeitEUR->setExpression(QStringLiteral("sum(ueberzeitUN*UNStunde)"));
    f->SumGesamt->setExpression(QStringLiteral("sum(NettoUnternehmer+(ueberzeitUN*UNStunde))"));
}

} // namespace

void ProduceReport(QWidget *owner, bool given, int type, const QDate &from, const QDate &to, int details, int output)
{
    // The dialog and the report form live for this call only, also when it fails.
    auto dialog = std::make_unique<TFBericht>(owner);
    dialog->Typ->setItemIndex(type);
    dialog->edTitel->setText(platform::sys::IniFile(platform::sys::settingsFile())
                                 .ReadString(Section, QString::number(type), QString()));
    // A missing or empty stored title falls back to the type's default.
    if (dialog->edTitel->Text().isEmpty())
        dialog->edTitel->setText(DefaultReportTitle(dialog->Typ->ItemIndex()));
    // With given set, the dialog is never shown: the period, output and detail level come from the
    // arguments, and the title is the stored or default one.
    if (given) {
        dialog->von->setDate(from);
        dialog->bis->setDate(to);
        dialog->Ziel->setItemIndex(output);
        dialog->Details->setItemIndex(details);
    } else if (dialog->ShowModal() != mrOk) {
        return;
    }

    // The type and title are read back from the dialog, since the user may change both. The title
    // is stored under the type finally chosen, while the title shown was looked up for the type
    // passed in.
    const int chosen = dialog->Typ->ItemIndex();
    const QString title = dialog->edTitel->Text();
    platform::sys::IniFile(platform::sys::settingsFile()).WriteString(Section, QString::number(chosen), title);

    // The printed period uses the pickers' display text, while the where line uses their dates.
    const QString period = Format(QStringLiteral("%s - %s"), {dialog->von->Text(), dialog->bis->Text()});
    const QString where = PeriodLine(dialog->von->Date(), dialog->bis->Date());
    const int ziel = dialog->Ziel->ItemIndex();
    if (chosen == rtZEB) {
        auto form = std::make_unique<TBeZEB>();
        fill(Data->Q_BerichtZEB, QStringLiteral("berichtzeb.txt"), {where, QStringLiteral("order by PosNr")});
        form->Zeitraum->setCaption(period);
        form->Bericht->setReportTitle(title);
        common::PreviewOrPrint(form->Bericht, ziel != 0);
    } else {
        auto form = std::make_unique<TBeContainer>();
        form->Zeitraum->setCaption(period);
        form->Titel1->setCaption(title);
        QString order = QStringLiteral("order by ADR_KU.Name,Posnr");
        // The contractor statement orders by contractor name and re-binds the form before its
        // query is opened. The customer statement keeps the form's customer binding.
        if (chosen == rtUnternehmer) {
            order = QStringLiteral("order by ADR_UN.Name,Posnr");
            bindToContractor(form.get());
        }
        fill(Data->Q_BerichtCtr, QStringLiteral("berichtcontainer.txt"), {where, order});
        // The remarks band prints only for Erweitert, which is Details item 1.
        form->BandErweitert->setEnabled(dialog->Details->ItemIndex() == 1);
        // Here the report title is fixed by type, and the user's title goes into Titel1. The
        // profit report instead gets the user's title as its report title.
        form->Bericht->setReportTitle(chosen == rtKunde ? QStringLiteral("Abrechnung-Kunden")
                                                        : QStringLiteral("Abrechnung-Unternehmer"));
        common::PreviewOrPrint(form->Bericht, ziel != 0);
    }
}

} // namespace kontira
