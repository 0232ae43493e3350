/*
 * Window for the consumption records of the vehicle selected in the inherited vehicle list. The
 * records are shown in three grids that share one data source, on the pages Übersicht, Eingabe and
 * Preis eingeben. The base class builds the vehicle table, the consumables query and the
 * consumption table. This file adds the price fields, the pages and the signal wiring, then opens
 * the datasets in FormCreate. New records take the presets vPreis and tdatum. Button1 writes one
 * price per litre, inside a write transaction, to every record of a date range and consumable.
 */
#include "velmora/Verbrauch1.h"

#include "velmora/Daten.h"
#include "velmora/Fensterteile.h"
#include "velmora/Kalender.h"
#include "velmora/main.h"

#include "platform/db/connection.h"
#include "platform/db/editing.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/currency.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace velmora {

using namespace platform::db;
using platform::sys::Format;

QPointer<TFVerbrauch> FVerbrauch;

TFVerbrauch::TFVerbrauch(QWidget *parent) : TVerbrauchFenster(parent)
{
    platform::ui::named(this, "FVerbrauch");
    setCaption(QStringLiteral("Verbrauch der Fahrzeuge"));
    // Runs before the pages are built, because their grids and edits name the Preis and
    // Gesamtpreis fields that are added here.
    createDataSets();

    auto *right = new QVBoxLayout;
    right->addWidget(createToolBar());
    Control = platform::ui::make<platform::ui::PageControl>(this, "Control");
    Control->addTab(createOverviewPage(), QStringLiteral("Übersicht"));
    Control->addTab(createInputPage(), QStringLiteral("Eingabe"));
    Control->addTab(createPricePage(), QStringLiteral("Preis eingeben"));
    // The Eingabe page is shown first, although it is the second tab.
    Control->setActivePage(TabSheet2);
    right->addWidget(Control, 1);

    auto *form = new QHBoxLayout(this);
    // The inherited vehicle list is the master of Verbrauch, so picking a vehicle there changes
    // the rows in all three grids.
    form->addWidget(createVehicleList());
    form->addLayout(right, 1);
    resize(980, 600);

    // Connected only after every widget exists, because each connection names a widget built
    // above.
    wire();
    // A table that cannot be opened shows its error; the window opens all the same.
    platform::ui::guarded([this] { FormCreate(); });
}

TFVerbrauch::~TFVerbrauch() = default;

void TFVerbrauch::createDataSets()
{
    using platform::ui::make;
    TypSQL1 = make<DataSource>(this, "TypSQL1");
    TypSQL1->SetDataSet(TypSQL);

    VerbrauchVtypname->SetDisplayLabel(QStringLiteral("Verbrauch"));
    // Preis is a stored currency field; Gesamtpreis is filled in VerbrauchCalcFields through
    // CalcGesamtpreis.
    VerbrauchPreis = Verbrauch->AddField(QStringLiteral("Preis"), ftCurrency);
    VerbrauchGesamtpreis = AddGesamtpreisField(*Verbrauch);
}

QWidget *TFVerbrauch::createToolBar()
{
    using namespace platform::ui;
    auto *top = new QWidget(this);
    // The navigator only moves between records; inserting, deleting and saving go through
    // ToolButton1 to ToolButton3.
    DBNavigator1 = makeNavigator(top, "DBNavigator1", Verbrauch1, MoveNavButtons);

    ToolBar1 = make<ToolBar>(top, "ToolBar1");
    ToolBar1->setShowCaptions(false);
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("hinzufügen"),
                                      QStringLiteral("Datensatz hinzufügen"), style()->standardIcon(QStyle::SP_FileIcon));
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("löschen"),
                                      QStringLiteral("Datensatz löschen"), style()->standardIcon(QStyle::SP_TrashIcon));
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"), QStringLiteral("sichern"),
                                      QStringLiteral("Datensatz sichern"),
                                      style()->standardIcon(QStyle::SP_DialogSaveButton));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton5"));
    ToolButton4 = ToolBar1->addButton(QStringLiteral("ToolButton4"), QStringLiteral("Bericht"),
                                      QStringLiteral("Bericht Drucken"),
                                      style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    // Presets read by ToolButton1Click for each new record: a price text, and whether the date is
    // set to today.
    Panel2 = make<QGroupBox>(top, "Panel2", QStringLiteral(" Preisvorgabe"));
    vPreis = make<Edit>(Panel2, "vPreis");
    setHint(vPreis, QStringLiteral("Preisvorgabe"));
    vPreis->setMaximumWidth(80);
    tdatum = make<CheckBox>(Panel2, "tdatum", QStringLiteral("Heute"));
    auto *presets = new QHBoxLayout(Panel2);
    presets->addWidget(vPreis);
    presets->addWidget(tdatum);

    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(DBNavigator1);
    row->addWidget(ToolBar1);
    row->addWidget(Panel2);
    row->addStretch(1);
    return top;
}

platform::ui::DBGrid *TFVerbrauch::createRecordGrid(QWidget *parent, const char *name, bool overview)
{
    using namespace platform::ui;
    // All three grids use Verbrauch1, so they show the same rows and follow one current record.
    auto *grid = makeReadOnlyGrid(parent, name, Verbrauch1, RecordListOptions);
    grid->addColumn(QStringLiteral("Datum"));
    grid->addColumn(QStringLiteral("Vtypname"));
    grid->addColumn(QStringLiteral("Menge"));
    grid->addColumn(QStringLiteral("Std"));
    // The overview titles Preis "Preis / L" and puts it before verbrauchstd; the entry pages swap
    // the two and keep the field's own title.
    if (overview) {
        grid->addColumn(QStringLiteral("Preis"), QStringLiteral("Preis / L"));
        grid->addColumn(QStringLiteral("verbrauchstd"));
    } else {
        grid->addColumn(QStringLiteral("verbrauchstd"));
        grid->addColumn(QStringLiteral("Preis"));
    }
    grid->addColumn(QStringLiteral("Gesamtpreis"));
    grid->columnsChanged();
    return grid;
}

platform::ui::DBGrid *TFVerbrauch::createEntryGrid(QWidget *page, QWidget *entry, const char *name)
{
    auto *grid = createRecordGrid(page, name, false);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(entry);
    layout->addWidget(grid, 1);
    return grid;
}

QWidget *TFVerbrauch::createOverviewPage()
{
    TabSheet1 = platform::ui::make<QWidget>(this, "TabSheet1");
    DBGrid2 = createRecordGrid(TabSheet1, "DBGrid2", true);
    auto *page = new QVBoxLayout(TabSheet1);
    page->addWidget(DBGrid2);
    return TabSheet1;
}

QWidget *TFVerbrauch::createInputPage()
{
    using namespace platform::ui;
    TabSheet2 = make<QWidget>(this, "TabSheet2");
    GroupBox2 = make<QGroupBox>(TabSheet2, "GroupBox2", QStringLiteral("Verbrauch eingeben"));
    EditDatum = makeBound<DBEdit>(GroupBox2, "EditDatum", Verbrauch1, QStringLiteral("Datum"));
    SpeedButton1 = make<ToolButton>(GroupBox2, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    DBLookupComboBox1 =
        makeBound<DBLookupComboBox>(GroupBox2, "DBLookupComboBox1", Verbrauch1, QStringLiteral("Vtypname"));
    EditMenge = makeBound<DBEdit>(GroupBox2, "EditMenge", Verbrauch1, QStringLiteral("Menge"));
    Editstd = makeBound<DBEdit>(GroupBox2, "Editstd", Verbrauch1, QStringLiteral("Std"));
    EditPreis = makeBound<DBEdit>(GroupBox2, "EditPreis", Verbrauch1, QStringLiteral("Preis"));

    auto *fields = new QGridLayout(GroupBox2);
    fields->addWidget(caption(GroupBox2, "Label1", QStringLiteral("Datum"), EditDatum), 0, 0);
    auto *date = new QHBoxLayout;
    date->addWidget(EditDatum);
    date->addWidget(SpeedButton1);
    fields->addLayout(date, 0, 1);
    addCaptioned(fields, 0, 2, "Label2", QStringLiteral("Verbrauch"), DBLookupComboBox1);
    addCaptioned(fields, 1, 0, "Label3", QStringLiteral("Menge"), EditMenge);
    addCaptioned(fields, 1, 2, "Label4", QStringLiteral("Stunden"), Editstd);
    addCaptioned(fields, 2, 0, "Label5", QStringLiteral("Preis / L"), EditPreis);
    fields->setColumnStretch(4, 1);
    DBGrid3 = createEntryGrid(TabSheet2, GroupBox2, "DBGrid3");
    return TabSheet2;
}

QWidget *TFVerbrauch::createPricePage()
{
    using namespace platform::ui;
    TabSheet3 = make<QWidget>(this, "TabSheet3");
    GroupBox3 = make<QGroupBox>(TabSheet3, "GroupBox3", QStringLiteral("Verbrauch eingeben"));
    von = make<DateTimePicker>(GroupBox3, "von");
    bis = make<DateTimePicker>(GroupBox3, "bis");
    vbox = make<ComboBox>(GroupBox3, "vbox");
    // Because the list can only be picked from, the chosen ItemIndex always refers to an entry of
    // VerbrauchsIds.
    vbox->setStyle(ComboStyle::DropDownList);
    Preis = make<Edit>(GroupBox3, "Preis");
    Preis->setMaximumWidth(80);
    Button1 = make<Button>(GroupBox3, "Button1", QStringLiteral("&Ausführung!"));
    // Stays disabled until FormCreate finds at least one consumable.
    Button1->setEnabled(false);

    auto *fields = new QGridLayout(GroupBox3);
    addCaptioned(fields, 0, 0, "Label6", QStringLiteral("von"), von);
    addCaptioned(fields, 0, 2, "Label7", QStringLiteral("bis"), bis);
    addCaptioned(fields, 1, 0, "Label8", QStringLiteral("Verbrauch"), vbox);
    addCaptioned(fields, 1, 2, "Label9", QStringLiteral("Preis / L"), Preis);
    fields->addWidget(Button1, 1, 4);
    fields->setColumnStretch(5, 1);
    DBGrid4 = createEntryGrid(TabSheet3, GroupBox3, "DBGrid4");
    return TabSheet3;
}

void TFVerbrauch::wire()
{
    using namespace platform::ui;
    on(aktivbox, &CheckBox::OnClick, this, &TVerbrauchFenster::aktivboxClick);
    on(ToolButton1, &ToolButton::OnClick, this, &TFVerbrauch::ToolButton1Click);
    on(ToolButton2, &ToolButton::OnClick, this, &TFVerbrauch::ToolButton2Click);
    on(ToolButton3, &ToolButton::OnClick, this, &TFVerbrauch::ToolButton3Click);
    // FMain is checked first because the main window pointer can be null.
    on(ToolButton4, &ToolButton::OnClick, this, [] {
        if (FMain)
            FMain->BerichtVerbrauch1Click();
    });
    on(SpeedButton1, &platform::ui::ToolButton::OnClick, this, &TFVerbrauch::SpeedButton1Click);
    on(Button1, &Button::OnClick, this, &TFVerbrauch::Button1Click);
    Verbrauch->OnCalcFields = [this](DataSet &d) { VerbrauchCalcFields(d); };
}

void TFVerbrauch::FormCreate()
{
    Verbrauch->Open();
    Fahrzeug->Open();
    TypSQL->Open();
    // Applies the initial checked state of aktivbox, so the vehicle list starts with active
    // vehicles only.
    aktivboxClick();

    // Consumables with their ids, as many as the pick list holds.
    QStringList names;
    VerbrauchsIds.clear();
    Betriebsstoffe(names, VerbrauchsIds);
    // Betriebsstoffe leaves TypSQL at its end; First moves it back to the first row.
    TypSQL->First();
    vbox->setItems(names);
    // An empty list gets index -1 and a disabled Button1; otherwise the first consumable is
    // preselected.
    vbox->setItemIndex(names.isEmpty() ? -1 : 0);
    Button1->setEnabled(!names.isEmpty());

    // Both pickers start at today, so the price range covers only today until the user changes it.
    bis->setDate(platform::sys::Clock::today());
    von->setDate(platform::sys::Clock::today());
}

void TFVerbrauch::VerbrauchCalcFields(DataSet &dataSet)
{
    CalcVerbrauchstd(dataSet);
    CalcGesamtpreis(dataSet);
}

void TFVerbrauch::ToolButton1Click()
{
    // A record typed without a vehicle would belong to none and never show again.
    if (Fahrzeug->IsEmpty())
        return;
    // The page switches before Insert so that the date edit of the Eingabe page has focus on the
    // new row.
    Control->setActivePage(TabSheet2);
    EditDatum->setFocus();
    Verbrauch->Insert();
    // The preset goes in as text through SetText, so it is converted the way the Preis field
    // converts typed text; an empty preset leaves Preis unset.
    if (!vPreis->Text().isEmpty())
        VerbrauchPreis->SetText(vPreis->Text());
    if (tdatum->Checked())
        VerbrauchDatum->SetAsDateTime(QDateTime(platform::sys::Clock::today(), QTime(0, 0)));
}

void TFVerbrauch::ToolButton2Click()
{
    if (Verbrauch->IsEmpty())
        return;
    // Example: a record dated 03.05.2024 asks "Wollen Sie wirklich den Eintrag vom 03.05.2024
    // löschen?", in the date format of DateToStr.
    const QString question = Format(QStringLiteral("Wollen Sie wirklich den Eintrag vom %s löschen?"),
                                    {platform::sys::DateToStr(VerbrauchDatum->AsDateTime().date())});
    if (platform::ui::Confirm(question))
        Verbrauch->Delete();
}

void TFVerbrauch::ToolButton3Click()
{
    // Posts only while a record is being inserted or edited; otherwise nothing happens.
    if (editing(Verbrauch))
        Verbrauch->Post();
}

void TFVerbrauch::SpeedButton1Click()
{
    // The date goes into a record of the selected vehicle; without one there is none to take it.
    if (Fahrzeug->IsEmpty())
        return;
    Kalenderform = new TKalenderform;
    // The calendar opens at the current record's date; an empty Auswahl means the user chose
    // nothing, and the record is left as it was.
    Kalenderform->StartAt(VerbrauchDatum);
    Kalenderform->ShowModal();
    if (Kalenderform->Auswahl.isEmpty())
        return;
    // The record stays in edit state until the user saves it with ToolButton3, or until
    // Button1Click or FormClose posts it.
    Verbrauch->Edit();
    VerbrauchDatum->SetAsString(Kalenderform->Auswahl);
}

void TFVerbrauch::Button1Click()
{
    // A price is required; a text of blanks counts as empty.
    if (Preis->Text().trimmed().isEmpty()) {
        platform::ui::ShowMessage(QStringLiteral("Bitte den Preis eingeben"));
        return;
    }
    const int entry = vbox->ItemIndex();
    // Guards against a missing selection and against an index past the ids read in FormCreate.
    if (entry < 0 || entry >= VerbrauchsIds.size())
        return;
    if (editing(Verbrauch))
        Verbrauch->Post();
    // Converted as the currency field converts it, before anything changes.
    const platform::sys::Currency price(platform::sys::StrToFloat(Preis->Text()));
    // Example: picker texts 01.03.2024 and 31.03.2024 with consumable id 4 give "Datum >=
    // '01.03.2024' and Datum <= '31.03.2024' and vtyp = 4". The filter applies within the selected
    // vehicle's rows.
    const QString filter = Format(QStringLiteral("Datum >= '%s' and Datum <= '%s' and vtyp = %d"),
                                  {von->Text(), bis->Text(), QString::number(VerbrauchsIds.at(entry))});

    // Every matching record gets the price, or none does; the filter goes off however it ends.
    Verbrauch->DisableControls();
    try {
        Verbrauch->SetFilter(filter);
        Verbrauch->SetFiltered(true);
        platform::db::inWriteTransaction(Verbrauch->Database(), [&] {
            // Because the dataset is filtered, First and Next walk only the matching records.
            for (Verbrauch->First(); !Verbrauch->Eof(); Verbrauch->Next()) {
                Verbrauch->Edit();
                VerbrauchPreis->SetAsCurrency(price);
                Verbrauch->Post();
            }
        });
        // On success the filter is removed here; the catch block removes it when an error is
        // thrown.
        Verbrauch->SetFiltered(false);
    } catch (...) {
        // Cancel drops the edit state that a failed Edit or Post left on the current row.
        Verbrauch->Cancel();
        Verbrauch->SetFiltered(false);
        // The rows as the database holds them after the rollback.
        Verbrauch->Refresh();
        // Controls are enabled again before the error is rethrown to the caller, so the grids are
        // not left frozen.
        Verbrauch->EnableControls();
        throw;
    }
    Verbrauch->EnableControls();
}

void TFVerbrauch::FormClose()
{
    // A pending edit is saved when the window closes, not dropped.
    if (editing(Verbrauch))
        Verbrauch->Post();
}

} // namespace velmora
