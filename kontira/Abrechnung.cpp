/*
 * Runs the billing of a period. The form picks dates by month, year or free range and lists the
 * matching jobs in a read-only grid through Q_Abrechnung. On the button it marks every listed job
 * as billed and then offers the three period reports. Each change of month, year or dates ends in
 * RefreshAbrechnung, which reloads the query from an SQL file plus the period condition. The month
 * and year choices first overwrite von and bis, so the pickers always hold the period in use.
 * markListed relies on its caller to place the query on the first row and to disable the grid
 * while it walks.
 */
#include "kontira/Abrechnung.h"

#include "kontira/Bericht.h"
#include "kontira/Daten.h"
#include "kontira/main.h"

#include "common/Qtools.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"
#include "platform/ui/updown.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kontira {

using namespace platform::ui;
using namespace platform::db;

// QPointer turns null when the form is destroyed, so it can be tested before the window is reused.
QPointer<TFabrechnung> Fabrechnung;

TFabrechnung::TFabrechnung(QWidget *parent) : Form(parent)
{
    named(this, "Fabrechnung");
    setCaption(QStringLiteral("Abrechnung"));

    Q_Abrechnung = make<Query>(this, "Q_Abrechnung");
    // Data may be null here; the query then starts with no database.
    Q_Abrechnung->SetDatabase(Data ? Data->DispoDB : nullptr);
    // The names come from the addresses; only the job table is written.
    Q_Abrechnung->SetUpdateTable(QStringLiteral("dispo"));
    // This text is cleared by RefreshAbrechnung before the query is first opened, through
    // FormCreate and MonatboxChange at the end of the constructor. The field list stays.
    Q_Abrechnung->SQL().Add(QStringLiteral(
        "SELECT dispo.Datum, dispo.PosNr, ADR_KU.Name AS Kunde, ADRUN.Name AS Unternehmer, dispo.Fuss, dispo.CtrTyp, "
        "dispo.CtrNr, dispo.Ueberzeit, dispo.NettoKunde, dispo.NettoUnternehmer, dispo.Abgerechnet, dispo.AbrID"));
    Q_Abrechnung->SQL().Add(QStringLiteral("FROM (dispo INNER JOIN Adresse AS ADR_KU ON dispo.Kunde=ADR_KU.id) "
                                           "INNER JOIN Adresse AS ADRUN ON dispo.Unternehmer=ADRUN.id"));
    Q_Abrechnung->AddField(QStringLiteral("Datum"), ftDateTime);
    Q_Abrechnung->AddField(QStringLiteral("PosNr"), ftString, 30);
    Q_Abrechnung->AddField(QStringLiteral("Kunde"), ftString, 255);
    Q_Abrechnung->AddField(QStringLiteral("Unternehmer"), ftString, 255);
    Q_Abrechnung->AddField(QStringLiteral("Fuss"), ftFloat);
    Q_Abrechnung->AddField(QStringLiteral("CtrTyp"), ftString, 10);
    Q_Abrechnung->AddField(QStringLiteral("CtrNr"), ftString, 30);
    Q_Abrechnung->AddField(QStringLiteral("Ueberzeit"), ftFloat);
    Q_Abrechnung->AddField(QStringLiteral("NettoKunde"), ftCurrency);
    Q_Abrechnung->AddField(QStringLiteral("NettoUnternehmer"), ftCurrency);
    Q_Abrechnung->AddField(QStringLiteral("Abgerechnet"), ftBoolean);
    Q_Abrechnung->AddField(QStringLiteral("AbrID"), ftInteger);
    Q_Abrechnung1 = make<DataSource>(this, "Q_Abrechnung1");
    Q_Abrechnung1->SetDataSet(Q_Abrechnung);

    Panel1 = make<QWidget>(this, "Panel1");
    GroupBox1 = make<QGroupBox>(Panel1, "GroupBox1", QStringLiteral("Monat / Jahr"));
    Label1 = make<QLabel>(GroupBox1, "Label1", QStringLiteral("Monat"));
    Monatbox = make<ComboBox>(GroupBox1, "Monatbox");
    Label2 = make<QLabel>(GroupBox1, "Label2", QStringLiteral("Jahr"));
    Jahredit = make<Edit>(GroupBox1, "Jahredit");
    Jahredit->setMaximumWidth(60);
    // The up-down steps the year shown in Jahredit; its Position is the year the period handlers
    // read.
    Jahr = make<UpDown>(GroupBox1, "Jahr");
    Jahr->setAssociate(Jahredit);
    Label1->setBuddy(Monatbox);
    Label2->setBuddy(Jahredit);
    GroupBox2 = make<QGroupBox>(Panel1, "GroupBox2", QStringLiteral("Zeitraum"));
    Label3 = make<QLabel>(GroupBox2, "Label3", QStringLiteral("von"));
    von = make<DateTimePicker>(GroupBox2, "von");
    Label4 = make<QLabel>(GroupBox2, "Label4", QStringLiteral("bis"));
    bis = make<DateTimePicker>(GroupBox2, "bis");
    Label3->setBuddy(von);
    Label4->setBuddy(bis);
    Button1 = make<Button>(Panel1, "Button1", QStringLiteral("Abrechnung"));

    auto *monthYear = new QGridLayout(GroupBox1);
    monthYear->addWidget(Label1, 0, 0);
    monthYear->addWidget(Monatbox, 0, 1);
    monthYear->addWidget(Label2, 1, 0);
    auto *year = new QHBoxLayout;
    year->setSpacing(0);
    year->addWidget(Jahredit);
    year->addWidget(Jahr);
    year->addStretch(1);
    monthYear->addLayout(year, 1, 1);
    auto *period = new QGridLayout(GroupBox2);
    period->addWidget(Label3, 0, 0);
    period->addWidget(von, 0, 1);
    period->addWidget(Label4, 1, 0);
    period->addWidget(bis, 1, 1);
    auto *panel = new QVBoxLayout(Panel1);
    panel->addWidget(GroupBox1);
    panel->addWidget(GroupBox2);
    panel->addWidget(Button1);
    panel->addStretch(1);

    DBGrid1 = make<DBGrid>(this, "DBGrid1");
    for (const char *field : {"Datum", "PosNr", "Kunde", "Unternehmer", "Fuss", "CtrTyp", "CtrNr", "Ueberzeit",
                              "NettoKunde", "NettoUnternehmer", "Abgerechnet", "AbrID"})
        DBGrid1->addColumn(QLatin1String(field));
    DBGrid1->columnsChanged();
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(Q_Abrechnung1);

    auto *form = new QHBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(Panel1);
    form->addWidget(DBGrid1, 1);
    resize(900, 450);

    on(Monatbox, &ComboBox::OnChange, this, &TFabrechnung::MonatboxChange);
    on(Jahr, &UpDown::OnClick, this, &TFabrechnung::JahrClick);
    on(von, &DateTimePicker::OnChange, this, &TFabrechnung::vonChange);
    // Both date pickers share one handler, since a change to either only needs a new listing.
    on(bis, &DateTimePicker::OnChange, this, &TFabrechnung::vonChange);
    on(Button1, &Button::OnClick, this, &TFabrechnung::Button1Click);

    // The first load runs through guarded, so a failing query still leaves a finished window.
    platform::ui::guarded([this] { FormCreate(); });
}

TFabrechnung::~TFabrechnung()
{
    // The grid lets go of the query before the query goes.
    DBGrid1->setDataSource(nullptr);
}

void TFabrechnung::RefreshAbrechnung()
{
    // The query is closed before its SQL text is replaced. Clear drops the constructor's text or
    // the previous period's statement.
    Q_Abrechnung->Close();
    Q_Abrechnung->SQL().Clear();
    Q_Abrechnung->SQL().LoadFromFile(common::SqlDir + QStringLiteral("AbrechnungErstellen.txt"));
    // PeriodLine appends the condition for the von..bis dates to the file's statement, and the
    // rows are sorted by position number.
    Q_Abrechnung->SQL().Add(PeriodLine(von->Date(), bis->Date()));
    Q_Abrechnung->SQL().Add(QStringLiteral("order by Posnr"));
    Q_Abrechnung->Open();
}

void TFabrechnung::FormCreate()
{
    SetUpPeriodChoice(Monatbox, Jahr);
    MonatboxChange();
}

void TFabrechnung::MonatboxChange()
{
    // ItemIndex is zero-based, so the first entry (index 0) asks MonthPeriod for month 1 of the
    // year in Jahr.
    const Period p = MonthPeriod(Monatbox->ItemIndex() + 1, Jahr->Position());
    von->setDate(p.von);
    bis->setDate(p.bis);
    RefreshAbrechnung();
}

void TFabrechnung::JahrClick()
{
    // A year click takes the whole year of Jahr's position as the period, whatever month is
    // chosen.
    const Period p = YearPeriod(Jahr->Position());
    von->setDate(p.von);
    bis->setDate(p.bis);
    RefreshAbrechnung();
}

void TFabrechnung::vonChange()
{
    RefreshAbrechnung();
}

void TFabrechnung::markListed()
{
    // The transaction is opened on the query's own connection, so the posts below belong to it.
    Connection *db = Q_Abrechnung->Database();
    Field *billed = Q_Abrechnung->FieldByName(QStringLiteral("Abgerechnet"));
    db->StartTransactionImmediate();
    try {
        // Starts at the current row, which Button1Click sets with First, and walks to the end.
        // Each row is edited, set to billed and posted before moving on.
        while (!Q_Abrechnung->Eof()) {
            Q_Abrechnung->Edit();
            billed->SetAsBoolean(true);
            Q_Abrechnung->Post();
            Q_Abrechnung->Next();
        }
    } catch (...) {
        // The row that failed is left as it is stored; the rows before it stay marked.
        Q_Abrechnung->Cancel();
        db->Commit();
        throw;
    }
    db->Commit();
}

void TFabrechnung::Button1Click()
{
    using platform::ui::MessageDlg;
    using platform::ui::MsgButtons;
    using platform::ui::MsgIcon;
    using platform::ui::MsgResult;
    // Nothing is marked unless the user answers Yes.
    if (MessageDlg(QStringLiteral("Wollen Sie die angezeigten Datensätze jetzt als Abgerechnet kennzeichnen?"),
                   MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    // A closed query, with no listing, is skipped, and the second question still follows.
    if (Q_Abrechnung->Active()) {
        Q_Abrechnung->First();
        // DisableControls stops the grid from following each row of the walk. On success and on
        // error alike, the query returns to its first row and controls are enabled again, so the
        // grid is not left frozen.
        Q_Abrechnung->DisableControls();
        try {
            markListed();
        } catch (...) {
            Q_Abrechnung->First();
            Q_Abrechnung->EnableControls();
            throw;
        }
        Q_Abrechnung->First();
        Q_Abrechnung->EnableControls();
    }
    if (MessageDlg(QStringLiteral("Abrechnung erledigt!:\nSollen jetzt die Berichte für Kunden, Unternehmer und ZEB "
                                  "gedruckt werden?"),
                   MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    // The dates are read once, so all three reports cover the same period.
    const QDate from = von->Date();
    const QDate to = bis->Date();
    // Each of rtKunde, rtUnternehmer and rtZEB is passed with the same period to the main form's
    // BerichtErstellen.
    for (int type : {rtKunde, rtUnternehmer, rtZEB})
        Fmain->BerichtErstellen(true, type, from, to, 1, 1);
}

void TFabrechnung::FormClose()
{
    // The MDI window frees itself and the form; Fabrechnung clears itself then.
}

} // namespace kontira
