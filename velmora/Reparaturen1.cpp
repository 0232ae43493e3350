/*
 * Implements the repair window: vehicles drive, through master/detail links, the invoices of the
 * current vehicle, and the invoices drive their replaced parts, whose category name is looked up
 * in the category table. The top panel steps through vehicles and limits them to active ones; a
 * hidden tab lists vehicles for choosing, the Übersicht tab lists invoices and the Eingabe tab
 * edits one invoice and its parts. Deleting a part recomputes the invoice amount through the Summe
 * query, and deleting an invoice first removes its parts in one write transaction. Reports go to a
 * report form or the main window, and an invoice can be moved to another vehicle.
 */
#include "velmora/Reparaturen1.h"

#include "velmora/BReparatur.h"
#include "velmora/Daten.h"
#include "velmora/Fahrzeugwahl.h"
#include "velmora/Fensterteile.h"
#include "velmora/austausch.h"
#include "velmora/main.h"

#include "platform/db/connection.h"
#include "platform/db/editing.h"
#include "platform/db/transaction.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dialog.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace velmora {

using namespace platform::db;
using platform::sys::Format;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;

// Pointer to the repair window; QPointer reads null once the window is destroyed.
QPointer<TFreparatur> Freparatur;

namespace {

// A tool button with a standard style icon and a hover hint, used for the add and delete buttons
// of the parts.
platform::ui::ToolButton *speedButton(QWidget *parent, const char *name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *button = platform::ui::make<platform::ui::ToolButton>(parent, name);
    button->setIcon(parent->style()->standardIcon(icon));
    platform::ui::setHint(button, hint);
    return button;
}

} // namespace

TFreparatur::TFreparatur(QWidget *parent) : platform::ui::Form(parent)
{
    platform::ui::named(this, "Freparatur");
    setCaption(QStringLiteral("Reparatur der Fahrzeuge"));
    // Datasets come first because the page builders bind grids, edits and navigators to their data
    // sources.
    createDataSets();

    auto *form = new QVBoxLayout(this);
    form->addWidget(createTopPanel());
    Control = platform::ui::make<platform::ui::PageControl>(this, "Control");
    Control->addTab(createVehiclePage(), QStringLiteral("Fahrzeug"));
    Control->addTab(createOverviewPage(), QStringLiteral("Übersicht"));
    Control->addTab(createInputPage(), QStringLiteral("Eingabe"));
    // The vehicle list starts hidden; SpeedButton1 shows it, a cell click hides it again, and the
    // window opens on the input page.
    Control->setTabVisible(TabSheet1, false);
    Control->setActivePage(TabSheet3);
    form->addWidget(Control, 1);
    resize(900, 620);

    // Signals are connected once every control exists; FormCreate runs last so opening the tables
    // finds all bound controls built.
    wire();
    // A table that cannot be opened shows its error; the window opens all the same.
    platform::ui::guarded([this] { FormCreate(); });
}

TFreparatur::~TFreparatur() = default;

void TFreparatur::createDataSets()
{
    using platform::ui::make;
    Fahrzeug = makeZebTable(this, "Fahrzeug", QStringLiteral("Fahrzeug.db"));
    // iFahrzeug sets the order in which DBNavigator2 and the vehicle grid step through vehicles.
    Fahrzeug->SetIndexName(QStringLiteral("iFahrzeug"));
    Fahrzeug->AddField(QStringLiteral("Id"), ftAutoInc);
    Fahrzeug->AddField(QStringLiteral("Fahrzeug"), ftString, 40);
    Fahrzeug->AddField(QStringLiteral("Beschreibung"), ftMemo);
    Fahrzeug->AddField(QStringLiteral("Hersteller"), ftString, 30);
    Fahrzeug->AddField(QStringLiteral("Typ"), ftInteger);
    Fahrzeug->AddField(QStringLiteral("Kaufdatum"), ftDate);
    Fahrzeug->AddField(QStringLiteral("Aktiv"), ftBoolean);
    Fahrzeug1 = make<DataSource>(this, "Fahrzeug1");
    Fahrzeug1->SetDataSet(Fahrzeug);

    Reparatur = makeZebTable(this, "Reparatur", QStringLiteral("Reparaturen.DB"));
    Reparatur->SetIndexName(QStringLiteral("_test"));
    // Master/detail: with Fahrzeug1 as master on its Id, Reparatur shows only the current
    // vehicle's invoices, matched through the index _test, and follows each move of the vehicle
    // cursor.
    Reparatur->SetMasterSource(Fahrzeug1);
    Reparatur->SetMasterFields(QStringLiteral("Id"));
    // Id, Fid, Datum and Betrag are kept as field pointers because the methods below read or write
    // them directly.
    ReparaturId = Reparatur->AddField(QStringLiteral("Id"), ftAutoInc);
    ReparaturFid = Reparatur->AddField(QStringLiteral("Fid"), ftInteger);
    ReparaturDatum = Reparatur->AddField(QStringLiteral("Datum"), ftDate);
    Reparatur->AddField(QStringLiteral("Firma"), ftString, 50);
    Reparatur->AddField(QStringLiteral("Beschreibung"), ftMemo);
    Reparatur->AddField(QStringLiteral("Rec-Nr"), ftString, 20);
    Reparatur->AddField(QStringLiteral("Kurztitel"), ftString, 30);
    ReparaturBetrag = Reparatur->AddField(QStringLiteral("Betrag"), ftCurrency);
    // The calculated brutto field shown by DBText2 is filled per record by ReparaturCalcFields.
    Reparaturbrutto = AddBruttoField(*Reparatur);
    Reparatur1 = make<DataSource>(this, "Reparatur1");
    Reparatur1->SetDataSet(Reparatur);

    // The category table serves as lookup source for the parts' category name and for finding a
    // new part's default category; FormCreate does not open it.
    TKategorie = makeZebTable(this, "TKategorie", QStringLiteral("Tkategorie.db"));
    TKategorie->AddField(QStringLiteral("Typname"), ftString, 20);
    TKategorieNr = TKategorie->AddField(QStringLiteral("Nr"), ftAutoInc);
    TKategorieReihe = TKategorie->AddField(QStringLiteral("Reihe"), ftInteger);

    Ersatzteil = makeZebTable(this, "Ersatzteil", QStringLiteral("Austausch.DB"));
    Ersatzteil->SetIndexName(QStringLiteral("Rididx"));
    // Parts follow Reparatur1 on the invoice Id through the index Rididx, so the parts grid shows
    // only the current invoice's parts.
    Ersatzteil->SetMasterSource(Reparatur1);
    Ersatzteil->SetMasterFields(QStringLiteral("Id"));
    Ersatzteil->AddField(QStringLiteral("Id"), ftAutoInc);
    // Rid is read by BetragNeuBerechnen and Typ is set by EinzelteileBearbeiten, hence the kept
    // pointers.
    ErsatzteilRid = Ersatzteil->AddField(QStringLiteral("Rid"), ftInteger);
    ErsatzteilErsatzteil = Ersatzteil->AddField(QStringLiteral("Ersatzteil"), ftString, 30);
    Ersatzteil->AddField(QStringLiteral("Betriebsstunden"), ftInteger);
    Ersatzteil->AddField(QStringLiteral("Notiz"), ftMemo);
    Ersatzteil->AddField(QStringLiteral("Betrag"), ftCurrency);
    ErsatzteilTyp = Ersatzteil->AddField(QStringLiteral("Typ"), ftInteger);
    // Lookup: the part's Typ is matched against the category's Nr and that record's Typname is
    // shown under the label Kategorie.
    Ersatzteil->AddLookupField(QStringLiteral("Typname"), ftString, 30, QStringLiteral("Typ"), TKategorie,
                               QStringLiteral("Nr"), QStringLiteral("Typname"))
        ->SetDisplayLabel(QStringLiteral("Kategorie"));
    Ersatzteil1 = make<DataSource>(this, "Ersatzteil1");
    Ersatzteil1->SetDataSet(Ersatzteil);

    // Totals the Betrag of the parts of one invoice; the :Reparatur parameter is set in
    // BetragNeuBerechnen before each open. A sum over no rows is null, which is read there as 0.
    Summe = make<Query>(this, "Summe");
    Summe->SetDatabaseName(QStringLiteral("zeb"));
    Summe->SQL().Add(QStringLiteral("SELECT sum(betrag) as summe"));
    Summe->SQL().Add(QStringLiteral("FROM austausch "));
    Summe->SQL().Add(QStringLiteral("where Austausch.rid = :Reparatur"));
}

QWidget *TFreparatur::createTopPanel()
{
    using namespace platform::ui;
    Panel1 = make<QWidget>(this, "Panel1");
    SpeedButton1 = make<ToolButton>(Panel1, "SpeedButton1");
    SpeedButton1->setCaption(QStringLiteral("Fahrzeug wählen"));
    SpeedButton1->setAutoRaise(true);
    // Only prior and next: the vehicle is changed here, never edited.
    DBNavigator2 = makeFlatNavigator(Panel1, "DBNavigator2", navButton(nbPrior) | navButton(nbNext), Fahrzeug1);
    DBText1 = makeBound<DBText>(Panel1, "DBText1", Fahrzeug1, QStringLiteral("Fahrzeug"));
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    DBText1->setStyleSheet(QStringLiteral("color: navy"));
    DBText1->setMinimumWidth(240);
    aktivbox = make<CheckBox>(Panel1, "aktivbox", QStringLiteral("aktive Fahrzeuge"));
    // Checked at start, so FormCreate's call to aktivboxClick begins with active vehicles only.
    aktivbox->setChecked(true);

    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(SpeedButton1);
    row->addWidget(DBNavigator2);
    row->addWidget(DBText1);
    row->addWidget(aktivbox);
    row->addStretch(1);
    return Panel1;
}

QWidget *TFreparatur::createVehiclePage()
{
    using namespace platform::ui;
    TabSheet1 = make<QWidget>(this, "TabSheet1");
    // Read-only, row-select list; a click on any cell returns to the input page with that vehicle
    // current.
    DBGrid1 = makeReadOnlyGrid(TabSheet1, "DBGrid1", Fahrzeug1,
                               dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect | dgConfirmDelete
                                   | dgCancelOnExit);
    DBGrid1->addColumn(QStringLiteral("Fahrzeug"), {}, 240);
    DBGrid1->addColumn(QStringLiteral("Hersteller"), {}, 180);
    DBGrid1->columnsChanged();
    auto *page = new QVBoxLayout(TabSheet1);
    page->addWidget(DBGrid1);
    return TabSheet1;
}

QWidget *TFreparatur::createOverviewPage()
{
    using namespace platform::ui;
    TabSheet2 = make<QWidget>(this, "TabSheet2");
    DBNavigator1 = makeNavigator(TabSheet2, "DBNavigator1", Reparatur1, MoveNavButtons);
    DBGrid2 = makeReadOnlyGrid(TabSheet2, "DBGrid2", Reparatur1, RecordListOptions);
    DBGrid2->addColumn(QStringLiteral("Datum"));
    DBGrid2->addColumn(QStringLiteral("Firma"));
    DBGrid2->addColumn(QStringLiteral("Kurztitel"));
    DBGrid2->addColumn(QStringLiteral("Rec-Nr"));
    DBGrid2->addColumn(QStringLiteral("Betrag")).FontColor = QColor(0x80, 0, 0); // maroon
    DBGrid2->columnsChanged();
    StatusBar1 = make<StatusBar>(TabSheet2, "StatusBar1");
    StatusBar1->addPanel(300, QStringLiteral("Doppelklick öffnet Liste der Ersatzteile"));
    auto *page = new QVBoxLayout(TabSheet2);
    page->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    page->addWidget(DBGrid2, 1);
    page->addWidget(StatusBar1);
    return TabSheet2;
}

QWidget *TFreparatur::createInputPage()
{
    using namespace platform::ui;
    TabSheet3 = make<QWidget>(this, "TabSheet3");

    Berichtmenu = make<QMenu>(this, "Berichtmenu");
    aktuelleRechnung1 = addItem(Berichtmenu, "aktuelleRechnung1", QStringLiteral("&aktuelle Rechnung"));
    Rechnungen1 = addItem(Berichtmenu, "Rechnungen1", QStringLiteral("&Reparaturen"));
    ReparaturListe1 = addItem(Berichtmenu, "ReparaturListe1", QStringLiteral("Reparatur-&Liste"));
    ToolBar1 = make<ToolBar>(TabSheet3, "ToolBar1");
    ToolBar1->setShowCaptions(true);
    // The Drucken button drops down Berichtmenu with its three report entries.
    ToolButton2 = ToolBar1->addDropdownButton(QStringLiteral("ToolButton2"), QStringLiteral("Drucken"), Berichtmenu,
                                              QStringLiteral("Bericht erstellen"),
                                              style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("Verschieben"),
                                      QStringLiteral("Verschiebt die Rechnung zu einem anderen Fahrzeug"),
                                      style()->standardIcon(QStyle::SP_ArrowRight));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton3"));
    // The invoice navigator with edit buttons sits inside the toolbar between the two separators.
    DBNavigator3 = makeFlatNavigator(ToolBar1, "DBNavigator3", EditNavButtons, Reparatur1);
    ToolBar1->addControl(DBNavigator3);
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton4"));

    GroupBox1 = make<QGroupBox>(TabSheet3, "GroupBox1", QStringLiteral("Reparatur eingeben"));
    DBEdit1 = makeBound<DBEdit>(GroupBox1, "DBEdit1", Reparatur1, QStringLiteral("Datum"));
    DBEdit2 = makeBound<DBEdit>(GroupBox1, "DBEdit2", Reparatur1, QStringLiteral("Firma"));
    DBEdit3 = makeBound<DBEdit>(GroupBox1, "DBEdit3", Reparatur1, QStringLiteral("Rec-Nr"));
    DBEdit4 = makeBound<DBEdit>(GroupBox1, "DBEdit4", Reparatur1, QStringLiteral("Kurztitel"));
    DBEdit5 = makeBound<DBEdit>(GroupBox1, "DBEdit5", Reparatur1, QStringLiteral("Betrag"));
    DBText2 = makeBound<DBText>(GroupBox1, "DBText2", Reparatur1, QStringLiteral("brutto"));
    QFont bold = DBText2->font();
    bold.setBold(true);
    DBText2->setFont(bold);
    DBText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *fields = new QGridLayout;
    const QList<QPair<QString, QWidget *>> rows{{QStringLiteral("Datum"), DBEdit1},
                                                {QStringLiteral("Firma"), DBEdit2},
                                                {QStringLiteral("Rec-Nr"), DBEdit3},
                                                {QStringLiteral("KurzTitel"), DBEdit4},
                                                {QStringLiteral("Betrag"), DBEdit5},
                                                {QStringLiteral("Brutto"), DBText2}};
    // Labels are named Label1 to Label6 in row order; each row puts its right-aligned label in
    // column 0 and its control in column 1.
    for (int i = 0; i < rows.size(); ++i) {
        const QByteArray name = "Label" + QByteArray::number(i + 1);
        auto *label = caption(GroupBox1, name.constData(), rows[i].first, rows[i].second);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(label, i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    GroupBox2 = make<QGroupBox>(GroupBox1, "GroupBox2", QStringLiteral("Beschreibung"));
    DBMemo1 = makeBound<DBMemo>(GroupBox2, "DBMemo1", Reparatur1, QStringLiteral("Beschreibung"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *memo = new QVBoxLayout(GroupBox2);
    memo->addWidget(DBMemo1);
    auto *invoice = new QHBoxLayout(GroupBox1);
    invoice->addLayout(fields);
    invoice->addWidget(GroupBox2, 1);

    GroupBox3 = make<QGroupBox>(TabSheet3, "GroupBox3", QStringLiteral("Einzelteile"));
    SpeedButton2 = speedButton(GroupBox3, "SpeedButton2", QStringLiteral("Einzelteile hinzufügen / bearbeiten"),
                               QStyle::SP_FileDialogNewFolder);
    SpeedButton3 = speedButton(GroupBox3, "SpeedButton3", QStringLiteral("Einzelteil löschen"), QStyle::SP_TrashIcon);
    TabelleEinzelteile = makeReadOnlyGrid(GroupBox3, "TabelleEinzelteile", Ersatzteil1, RecordListOptions);
    TabelleEinzelteile->addColumn(QStringLiteral("Ersatzteil"));
    TabelleEinzelteile->addColumn(QStringLiteral("Betriebsstunden"));
    TabelleEinzelteile->addColumn(QStringLiteral("Betrag"));
    TabelleEinzelteile->addColumn(QStringLiteral("Typname"), QStringLiteral("Kategorie"));
    TabelleEinzelteile->columnsChanged();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    buttons->addStretch(1);
    auto *parts = new QHBoxLayout(GroupBox3);
    parts->addLayout(buttons);
    parts->addWidget(TabelleEinzelteile, 1);

    auto *page = new QVBoxLayout(TabSheet3);
    page->addWidget(ToolBar1);
    page->addWidget(GroupBox1);
    page->addWidget(GroupBox3, 1);
    return TabSheet3;
}

void TFreparatur::wire()
{
    using namespace platform::ui;
    on(aktivbox, &CheckBox::OnClick, this, &TFreparatur::aktivboxClick);
    on(SpeedButton1, &ToolButton::OnClick, this, &TFreparatur::SpeedButton1Click);
    on(DBGrid1, &DBGrid::OnCellClick, this, &TFreparatur::DBGrid1CellClick);
    on(Control, &PageControl::OnChange, this, &TFreparatur::ControlChange);
    on(SpeedButton2, &platform::ui::ToolButton::OnClick, this, &TFreparatur::SpeedButton2Click);
    on(SpeedButton3, &platform::ui::ToolButton::OnClick, this, &TFreparatur::SpeedButton3Click);
    on(TabelleEinzelteile, &DBGrid::OnDblClick, this, &TFreparatur::TabelleEinzelteileDblClick);
    on(ToolButton1, &ToolButton::OnClick, this, &TFreparatur::ToolButton1Click);
    on(aktuelleRechnung1, &QAction::triggered, this, &TFreparatur::aktuelleRechnung1Click);
    on(Rechnungen1, &QAction::triggered, this, &TFreparatur::Rechnungen1Click);
    on(ReparaturListe1, &QAction::triggered, this, &TFreparatur::ReparaturListe1Click);
    // Calculated fields and the delete hook are callbacks on the dataset: the first runs for each
    // record computed, the second before each invoice delete.
    Reparatur->OnCalcFields = [this](DataSet &d) { ReparaturCalcFields(d); };
    Reparatur->BeforeDelete = [this](DataSet &d) { ReparaturBeforeDelete(d); };
}

void TFreparatur::FormCreate()
{
    // Opened in the order of the master/detail chain: vehicles, then invoices, then parts.
    Fahrzeug->Open();
    Reparatur->Open();
    Ersatzteil->Open();
    // Applies the checkbox's starting state to the vehicle table.
    aktivboxClick();
}

void TFreparatur::aktivboxClick()
{
    // Hands the checkbox's state to showActiveOnly for the vehicle table, which the navigator, the
    // list and the invoice link all follow.
    showActiveOnly(*Fahrzeug, aktivbox->Checked());
}

void TFreparatur::SpeedButton1Click()
{
    // The vehicle tab is shown only on demand and made the current page.
    Control->setTabVisible(TabSheet1, true);
    Control->setActivePage(TabSheet1);
}

void TFreparatur::DBGrid1CellClick()
{
    // Picking a vehicle hides the list again and returns to input, which then shows that vehicle's
    // invoices.
    Control->setTabVisible(TabSheet1, false);
    Control->setActivePage(TabSheet3);
}

void TFreparatur::ControlChange()
{
    // Changing pages through the tabs hides the vehicle list.
    Control->setTabVisible(TabSheet1, false);
}

void TFreparatur::ReparaturCalcFields(DataSet &dataSet)
{
    // CalcBrutto fills the brutto field of the record being calculated.
    CalcBrutto(dataSet);
}

void TFreparatur::ReparaturBeforeDelete(DataSet &)
{
    // The parts and the invoice go together or not at all: the invoice row is deleted here,
    // inside the same transaction, so the dataset's own delete that follows finds it gone.
    Connection *db = Reparatur->Database();
    // The Id is read before anything is deleted, while it still names the invoice being removed.
    const qint64 id = ReparaturId->AsLargeInt();
    try {
        platform::db::inWriteTransaction(db, [&] {
            // Deleting the current part moves the cursor on within this invoice's parts, so
            // looping until the set is empty removes every part of this invoice and only of it.
            Ersatzteil->First();
            while (!Ersatzteil->IsEmpty())
                Ersatzteil->Delete();
            db->ExecSQL(QStringLiteral("delete from Reparaturen where Id = :id"), {{QStringLiteral("id"), id}});
        });
    } catch (...) {
        // On any failure the parts view is re-read to match the database, and the rethrow passes
        // the error on to whoever started the delete.
        Ersatzteil->Refresh();
        throw;
    }
}

bool TFreparatur::HasInvoice() const
{
    // True only with the table open and at least one invoice for the current vehicle; the invoice
    // actions below check it first.
    return Reparatur->Active() && !Reparatur->IsEmpty();
}

void TFreparatur::BetragNeuBerechnen()
{
    // Without an invoice there is no amount to set (an edit would start an empty one).
    if (!HasInvoice())
        return;
    // Closing first lets the new parameter value take effect on the next open.
    Summe->Close();
    // The parameter is the Rid of the current part, the invoice its parts belong to.
    Summe->ParamByName(QStringLiteral("Reparatur"))->SetAsInteger(ErsatzteilRid->AsInteger());
    Summe->Open();
    const Field *summe = Summe->FieldByName(QStringLiteral("summe"));
    // A null sum becomes 0: after deleting an invoice's only part its amount is set to 0.
    const platform::sys::Currency amount(summe->IsNull() ? 0.0 : summe->AsFloat());
    try {
        Reparatur->Edit();
        ReparaturBetrag->SetAsCurrency(amount);
        Reparatur->Post();
    } catch (...) {
        // Summe is closed on failure too before the error goes on.
        Summe->Close();
        throw;
    }
    Summe->Close();
}

void TFreparatur::EinzelteileBearbeiten(bool neu)
{
    if (!HasInvoice())
        return;
    // A pending invoice edit is posted first so a new part refers to a saved invoice.
    if (editing(Reparatur))
        Reparatur->Post();
    faustausch = new Tfaustausch;
    // faustausch names the dialog while it runs; the unique_ptr owns it and deletes it when the
    // method returns, after which faustausch reads null.
    const std::unique_ptr<Tfaustausch> dialog(faustausch.data());
    if (neu) {
        // A new part is inserted before the dialog opens, so the dialog edits that fresh record;
        // otherwise it edits the current part.
        Ersatzteil->Insert();
        // Default category: the first category with Reihe 1 sets the new part's Typ; with none,
        // Typ stays empty.
        TKategorie->SetFilter(QStringLiteral("Reihe=1"));
        if (TKategorie->FindFirst())
            ErsatzteilTyp->SetAsInteger(TKategorieNr->AsInteger());
    }
    dialog->ShowModal();
}

void TFreparatur::SpeedButton2Click()
{
    // The add button starts a new part; a double click on the list edits the current one.
    EinzelteileBearbeiten(true);
}

void TFreparatur::TabelleEinzelteileDblClick()
{
    EinzelteileBearbeiten(false);
}

void TFreparatur::SpeedButton3Click()
{
    if (!HasInvoice())
        return;
    if (platform::ui::MessageDlg(QStringLiteral("Wollen Sie dieses Ersatzteil wirklich löschen?"), MsgIcon::Warning,
                                  MsgButtons::YesNo)
        == MsgResult::Yes)
        Ersatzteil->Delete();
    // The amount is recomputed after either answer.
    BetragNeuBerechnen();
}

void TFreparatur::ToolButton1Click()
{
    if (!HasInvoice())
        return;
    // chosen stays -1 on cancel; the chooser lives in its own block so it is destroyed before the
    // confirmation appears.
    int chosen = -1;
    QString name;
    {
        TFFahrzeugWahl chooser(this);
        if (chooser.ShowModal() == platform::ui::mrOk) {
            chosen = chooser.FahrzeugAuswahlId;
            name = chooser.FahrzeugName;
        }
    }
    // Cancelled, or "OK" without a vehicle clicked (the invoice would belong to none).
    if (chosen <= 0)
        return;
    // %s is filled with the chosen vehicle's name.
    if (!platform::ui::Confirm(Format(QStringLiteral("Wollen Sie die Rechnung zum Fahrzeug \"%s\" verschieben?"), {name})))
        return;
    Reparatur->Edit();
    // Changing Fid moves the invoice out of the current vehicle's invoices; Refresh re-reads them
    // so it no longer shows here.
    ReparaturFid->SetAsInteger(chosen);
    Reparatur->Post();
    Reparatur->Refresh();
    platform::ui::MessageDlg(Format(QStringLiteral("Diese Rechnung ist verschoben worden. Wählen Sie das Fahrzeug "
                                                    "\"%s\", um die Rechnung weiter bearbeiten zu können."),
                                     {name}),
                              MsgIcon::Information, MsgButtons::Ok);
}

void TFreparatur::aktuelleRechnung1Click()
{
    // The report shows what the window shows: a pending edit is posted first. Without an
    // invoice there is nothing to print.
    if (!HasInvoice())
        return;
    if (editing(Reparatur))
        Reparatur->Post();
    // Kept, as every report form, until the program ends.
    TBeReparatur *form = TBeReparatur::Create(FMain.data());
    // The report's invoice table is filtered to this invoice alone by its Id, e.g. "ID = 17".
    form->Reparaturen->SetFilter(QStringLiteral("ID = ") + QString::number(ReparaturId->AsLargeInt()));
    form->Reparaturen->SetFiltered(true);
    // The title joins Rec-Nr and Firma, as "Rechnung: <Rec-Nr> <Firma>".
    form->bericht->setReportTitle(QStringLiteral("Rechnung: ") + Reparatur->FieldByName(QStringLiteral("Rec-Nr"))->AsString()
                                  + QStringLiteral(" ") + Reparatur->FieldByName(QStringLiteral("Firma"))->AsString());
    form->bericht->Preview();
}

void TFreparatur::Rechnungen1Click()
{
    // Without the main window the entry does nothing; the report itself is built there.
    if (FMain)
        FMain->BerichtReparaturen1Click();
}

void TFreparatur::ReparaturListe1Click()
{
    // The repair overview report is likewise built by the main window.
    if (FMain)
        FMain->BerichtReparaturbersicht1Click();
}

void TFreparatur::FormClose()
{
    // An invoice still in insert or edit state is posted.
    if (editing(Reparatur))
        Reparatur->Post();
}

} // namespace velmora
