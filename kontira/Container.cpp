/*
 * Shows and edits the jobs of Data->Dispo through the data source Dispo1, with a tool bar, a
 * merged menu, a details page of data-aware fields and an overview grid. buildForm creates and
 * lays out the controls and connects the handlers. FormCreate then refreshes Dispo, reopens the
 * lookup lists and copies the option lists into the editable drop-downs. The place buttons, the HC
 * surcharge button and the close query write into the current Dispo record. takePrice and
 * surchargeOf read prices and surcharges for them.
 */
#include "kontira/Container.h"

#include "kontira/Daten.h"
#include "kontira/Formteile.h"
#include "kontira/Ortwahl.h"

#include "platform/db/editing.h"
#include "platform/sys/errors.h"
#include "platform/ui/messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace kontira {

using namespace platform::db;
using namespace platform::ui;
using platform::sys::Currency;

// Guarded pointer to the window; it becomes null once the window is destroyed.
QPointer<TFContainer> FContainer;

namespace {

// The surcharge of the address in the list (0 when there is none or it is not in the list).
Currency surchargeOf(DataSet *list, const QString &surchargeField, const Field *address)
{
    // An inactive list, a null address or id 0 gives zero without a lookup. Otherwise the row
    // whose id equals the address supplies its surcharge field, and no matching row, a null
    // result, also gives zero. With address 7 and a row id 7 holding 25, the result is 25.
    if (!list->Active() || address->IsNull() || address->AsInteger() == 0)
        return Currency();
    const QVariant v = list->Lookup(QStringLiteral("id"), {address->AsInteger()}, surchargeField);
    return v.isNull() ? Currency() : Currency(v.toDouble());
}

// Sets the amount to the place's price of the address when it has one; leaves it otherwise.
void takePrice(int zielId, const Field *address, Field *amount)
{
    // Q_Divers is a shared scratch query. Its statement is replaced here and it is closed again at
    // the end, so whatever it held before is gone.
    Query *q = Data->Q_Divers;
    q->Close();
    q->SQL().Clear();
    // Both ids are integers, and a null address becomes 0. For place 3 and customer 12, the
    // statement selects netto where zielid=3 and kundenid=12.
    q->SQL().Add(QStringLiteral("select netto from kundenpreise where zielid=%1 and kundenid=%2")
                     .arg(zielId)
                     .arg(address->IsNull() ? 0 : address->AsInteger()));
    q->Open();
    // The netto of the row the query stands on after opening is taken. With no row, the amount
    // keeps its value.
    if (!q->IsEmpty())
        amount->SetValue(q->FieldByName(QStringLiteral("netto"))->Value());
    q->Close();
}

// A drop-down as wide as its column gives it, not as its longest entry: a long name does not
// widen the page.
void fitToColumn(QComboBox *combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Twelve characters is the width the drop-down asks for, whatever its entries.
    combo->setMinimumContentsLength(12);
}

} // namespace

TFContainer::TFContainer(QWidget *parent) : Form(parent)
{
    named(this, "FContainer");
    setCaption(QStringLiteral("Container"));
    // buildForm must run first, because FormCreate uses the mode box and the drop-downs it
    // creates.
    buildForm();
    FormCreate();
}

TFContainer::~TFContainer() = default;

QLineEdit *TFContainer::optionEdit(DBComboBox *field)
{
    // The editable part of an option drop-down, which the dots buttons focus.
    return field->lineEdit();
}

void TFContainer::buildForm()
{
    // Without Data, every data control and navigator gets a null source and stays unbound.
    DataSource *source = Data ? Data->Dispo1 : nullptr;
    resize(900, 600);

    // Tool bar: moving, new, delete, post and cancel, mode.
    ToolBar1 = make<ToolBar>(this, "ToolBar1");
    ToolBar1->setShowCaptions(true);
    // Two navigators share one data source: one moves the record, the other posts and cancels,
    // with the insert and delete buttons between them.
    DBNavigator2 = makeFlatNavigator(ToolBar1, "DBNavigator2", MoveNavButtons, source);
    ToolBar1->addControl(DBNavigator2);
    tbinsert = ToolBar1->addButton(QStringLiteral("tbinsert"), QStringLiteral("Anlegen"), QStringLiteral("Anlegen"),
                                   style()->standardIcon(QStyle::SP_FileIcon));
    tbdelete = ToolBar1->addButton(QStringLiteral("tbdelete"), QStringLiteral("Löschen"), QStringLiteral("Löschen"),
                                   style()->standardIcon(QStyle::SP_TrashIcon));
    DBNavigator1 = makeFlatNavigator(ToolBar1, "DBNavigator1", PostCancelNavButtons, source);
    ToolBar1->addControl(DBNavigator1);
    Modus = addModeBox(ToolBar1, QStringLiteral("Bearbeiten ermöglichen"));

    // The window's menu, merged into the main window's menu bar while the window is active.
    Container2 = addMenu(Menu(), "Container2", QStringLiteral("&Container"));
    setGroupIndex(Container2, 1);
    Anlegen1 = addItem(Container2, "Anlegen1", QStringLiteral("&Anlegen"));
    Speichern1 = addItem(Container2, "Speichern1", QStringLiteral("&Speichern"));
    Loeschen1 = addItem(Container2, "Loeschen1", QStringLiteral("&Löschen"));
    addSeparator(Container2, "N1");
    DropDownaktualisieren1 = addItem(Container2, "DropDownaktualisieren1", QStringLiteral("DropDown aktualisieren"));

    // addDetailPages supplies the page control, its details, overview and note pages, and the body
    // widget the details layout goes into.
    const DetailPages pages = addDetailPages(this);
    PageControl1 = pages.pages;
    Eingabe = pages.details;
    Uebersicht = pages.overview;
    Hinweis = pages.note;

    // Page "Details".

    auto dbEdit = [&](const char *name, const char *field) {
        auto *e = make<DBEdit>(Eingabe, name);
        e->setDataField(QLatin1String(field));
        e->setDataSource(source);
        return e;
    };
    auto dbMemo = [&](const char *name, const char *field) {
        auto *m = make<DBMemo>(Eingabe, name);
        m->setDataField(QLatin1String(field));
        m->setDataSource(source);
        m->setMaximumHeight(60);
        return m;
    };
    auto lookup = [&](const char *name, const char *field) {
        auto *c = make<DBLookupComboBox>(Eingabe, name);
        c->setDataField(QLatin1String(field));
        c->setDataSource(source);
        c->setDropDownCount(15);
        fitToColumn(c);
        return c;
    };
    // Option fields are editable drop-downs: the list offers known values, and text can also be
    // typed. The line edit gets its own object name, apart from the combo's.
    auto option = [&](const char *name, const char *editName, const char *field) {
        auto *c = make<DBComboBox>(Eingabe, name);
        c->setStyle(ComboStyle::DropDown);
        named(c->lineEdit(), editName);
        c->setDataField(QLatin1String(field));
        c->setDataSource(source);
        fitToColumn(c);
        return c;
    };
    // The dots buttons take no focus on a click; their handlers move focus straight into the
    // drop-down's edit.
    auto dots = [&](const char *name) {
        auto *b = make<ToolButton>(Eingabe, name);
        b->setCaption(QStringLiteral("..."));
        b->setHint(QStringLiteral("Feld bearbeiten"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto placeButton = [&](const char *name) {
        auto *b = make<Button>(Eingabe, name);
        b->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
        setHint(b, QStringLiteral("Ort auswählen"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    edDatum = dbEdit("edDatum", "Datum");
    edPosnr = dbEdit("edPosnr", "PosNr");
    edKundeName = lookup("edKundeName", "KundeName");
    edUNname = lookup("edUNname", "UnternehmerName");
    edFuss1 = option("edFuss1", "edFuss", "Fuss");
    SpeedButton1 = dots("SpeedButton1");
    edCtrtyp1 = option("edCtrtyp1", "edcontainer", "CtrTyp");
    SpeedButton2 = dots("SpeedButton2");
    edCtrNr = dbEdit("edCtrNr", "CtrNr");
    edAufnahme1 = option("edAufnahme1", "edaufnahme", "Aufnahme");
    SpeedButton3 = dots("SpeedButton3");
    edAktion1 = option("edAktion1", "edaktion", "Aktion");
    SpeedButton4 = dots("SpeedButton4");
    edAdresse = dbMemo("edAdresse", "Adresse");
    Ort1 = placeButton("Ort1");
    edRueckgabe1 = option("edRueckgabe1", "edRueckgabe", "Rueckgabe");
    SpeedButton5 = dots("SpeedButton5");
    edGewicht = dbEdit("edGewicht", "Gewicht");
    edProdukt = dbEdit("edProdukt", "Produkt");
    edBestimmungsort = dbMemo("edBestimmungsort", "Bestimmungsort");
    Ort2 = placeButton("Ort2");
    edNettoKunde = dbEdit("edNettoKunde", "NettoKunde");
    edNettoUN = dbEdit("edNettoUN", "NettoUnternehmer");
    // A plain button with no data field; its handler adds the surcharges to both net amounts.
    HCAufschlag = make<Button>(Eingabe, "HCAufschlag", QStringLiteral("HC-Aufschlag"));
    setHint(HCAufschlag, QStringLiteral("HC Aufschlag hinzufügen"));
    edUeberzeit = dbEdit("edUeberzeit", "Ueberzeit");
    edUeberzeitUN = dbEdit("edUeberzeitUN", "ueberzeitUN");
    sGesamtKunde = make<DBText>(Eingabe, "sGesamtKunde");
    sGesamtKunde->setDataField(QStringLiteral("GesamtKunde"));
    sGesamtKunde->setDataSource(source);
    sGesamtUN = make<DBText>(Eingabe, "sGesamtUN");
    sGesamtUN->setDataField(QStringLiteral("GesamtUnternehmer"));
    sGesamtUN->setDataSource(source);
    edBesKunde = dbMemo("edBesKunde", "BesonderheitenKunde");
    edBesUN = dbMemo("edBesUN", "BesonderheitenUN");
    // Display only: the flag is both read-only and disabled, so nothing on this page changes it.
    DBCheckBox1 = make<DBCheckBox>(Eingabe, "DBCheckBox1");
    DBCheckBox1->setDataField(QStringLiteral("Abgerechnet"));
    DBCheckBox1->setDataSource(source);
    DBCheckBox1->setReadOnly(true);
    DBCheckBox1->setEnabled(false);

    auto *columns = new QGridLayout;
    int labelNo = 0;
    // Each side of the page takes three grid columns: label, control and an optional button.
    // row(1, 5, ...) thus puts its label in column 3, the field in 4 and nothing in 5. Labels are
    // numbered Label1 upwards in call order, and a row without a caption takes no number.
    auto row = [&](int column, int r, const QString &caption, QWidget *control, QWidget *extra = nullptr) {
        QLabel *label = nullptr;
        // Label and button beside the field: level with a one-line field, at the top of a memo.
        const Qt::Alignment level = qobject_cast<DBMemo *>(control) ? Qt::AlignTop : Qt::AlignVCenter;
        if (!caption.isEmpty()) {
            const QByteArray name = "Label" + QByteArray::number(++labelNo);
            label = make<QLabel>(Eingabe, name.constData(), caption);
            label->setBuddy(control);
            columns->addWidget(label, r, column * 3, Qt::AlignLeft | level);
        }
        columns->addWidget(control, r, column * 3 + 1);
        if (extra)
            columns->addWidget(extra, r, column * 3 + 2, Qt::AlignLeft | level);
    };
    row(0, 0, QStringLiteral("Datum"), edDatum);
    row(0, 1, QStringLiteral("Pos.-Nr"), edPosnr);
    row(0, 2, QStringLiteral("Kunde"), edKundeName);
    row(0, 3, QStringLiteral("Unternehmer"), edUNname);
    row(0, 4, QStringLiteral("Fuss"), edFuss1, SpeedButton1);
    row(0, 5, QStringLiteral("Container"), edCtrtyp1, SpeedButton2);
    row(0, 6, QStringLiteral("Container-Nr"), edCtrNr);
    row(0, 7, QStringLiteral("Aufnahme"), edAufnahme1, SpeedButton3);
    row(0, 8, QStringLiteral("Aktion"), edAktion1, SpeedButton4);
    row(0, 9, QStringLiteral("Gest.-Adresse"), edAdresse, Ort1);
    row(0, 10, QStringLiteral("Rückgabe"), edRueckgabe1, SpeedButton5);
    row(0, 11, QStringLiteral("Gewicht (to)"), edGewicht);
    row(1, 0, QStringLiteral("Produkt"), edProdukt);
    row(1, 1, QStringLiteral("Bestimmungsort"), edBestimmungsort, Ort2);
    row(1, 2, QStringLiteral("VB Kunde"), edNettoKunde);
    row(1, 3, QStringLiteral("VB Unternehmer"), edNettoUN);
    row(1, 4, QString(), HCAufschlag);
    row(1, 5, QStringLiteral("Überzeit Kunde"), edUeberzeit);
    row(1, 6, QStringLiteral("Überzeit UN"), edUeberzeitUN);
    row(1, 7, QStringLiteral("Gesamt Kunde"), sGesamtKunde);
    row(1, 8, QStringLiteral("Gesamt UN"), sGesamtUN);
    row(1, 9, QStringLiteral("Besonderheiten Kunde"), edBesKunde);
    row(1, 10, QStringLiteral("Besonderheiten Unternehmer"), edBesUN);
    row(1, 11, QStringLiteral("Abgerechnet"), DBCheckBox1);
    // Only the control columns 1 and 4 stretch. Column 2 keeps at least 28 pixels for the left
    // side's buttons, and the empty row 12 takes spare height so the rows stay at the top.
    columns->setColumnStretch(1, 1);
    columns->setColumnStretch(4, 1);
    columns->setColumnMinimumWidth(2, 28);
    columns->setHorizontalSpacing(8);
    columns->setRowStretch(12, 1);
    auto *details = new QVBoxLayout(pages.body);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(columns, 1);

    // Page "Übersicht".
    DBGrid1 = addOverviewGrid(Uebersicht,
                              {
                                  {"Datum"}, {"PosNr"}, {"KundeName", "Kunde"}, {"UnternehmerName", "Unternehmer"},
                                  {"Fuss"}, {"CtrTyp"}, {"CtrNr"}, {"Aufnahme"}, {"Aktion"}, {"Rueckgabe"},
                                  {"Gewicht"}, {"Produkt"}, {"Ueberzeit"}, {"NettoKunde", "VB Kunde"},
                                  // The jobs have no such field: the column stays empty.
                                  {"Rg", "Rg"},
                                  {"NettoUnternehmer", "VB UN"}, {"Abgerechnet"}, {"AbrID"},
                              },
                              source);

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(2);
    form->addWidget(ToolBar1);
    form->addWidget(PageControl1, 1);

    on(Modus, &ComboBox::OnChange, this, &TFContainer::ModusChange);
    on(tbinsert, &ToolButton::OnClick, this, &TFContainer::tbinsertClick);
    on(tbdelete, &ToolButton::OnClick, this, &TFContainer::tbdeleteClick);
    // The menu's Anlegen and Löschen share the tool bar handlers, so both ways behave the same.
    on(Anlegen1, &QAction::triggered, this, &TFContainer::tbinsertClick);
    on(Speichern1, &QAction::triggered, this, &TFContainer::Speichern1Click);
    on(Loeschen1, &QAction::triggered, this, &TFContainer::tbdeleteClick);
    on(DropDownaktualisieren1, &QAction::triggered, this, &TFContainer::DropDownaktualisieren1Click);
    on(SpeedButton1, &ToolButton::OnClick, this, &TFContainer::SpeedButton1Click);
    on(SpeedButton2, &ToolButton::OnClick, this, &TFContainer::SpeedButton2Click);
    on(SpeedButton3, &ToolButton::OnClick, this, &TFContainer::SpeedButton3Click);
    on(SpeedButton4, &ToolButton::OnClick, this, &TFContainer::SpeedButton4Click);
    on(SpeedButton5, &ToolButton::OnClick, this, &TFContainer::SpeedButton5Click);
    on(Ort1, &Button::OnClick, this, &TFContainer::Ort1Click);
    on(Ort2, &Button::OnClick, this, &TFContainer::Ort2Click);
    on(HCAufschlag, &Button::OnClick, this, &TFContainer::HCAufschlagClick);
}

void TFContainer::FormCreate()
{
    // Shows what others wrote since the start (a billing run's marks), keeping the position.
    platform::ui::guarded([] {
        if (Data && Data->Dispo->Active())
            Data->Dispo->Refresh();
    });
    // A list that cannot be opened is shown; the window opens with what could be read.
    platform::ui::guarded([this] { RefreshDropDowns(); });
    // Mode 0 is set and then applied explicitly, since the index change alone does not run
    // ModusChange.
    Modus->setItemIndex(0);
    ModusChange();
}

void TFContainer::fillOptionLists()
{
    if (!Data)
        return;
    struct OptionList
    {
        DBComboBox *combo;
        DataSet *list;
    };
    const OptionList lists[] = {
        {edFuss1, Data->U_Fuss},          {edCtrtyp1, Data->U_Ctrtyp},       {edAufnahme1, Data->U_Aufnahme},
        {edAktion1, Data->U_Aktion},      {edRueckgabe1, Data->U_Ruecknahme},
    };
    for (const OptionList &o : lists) {
        QStringList items;
        // A closed or field-less list leaves its drop-down empty rather than keeping old entries.
        if (o.list->Active() && o.list->FieldCount() > 0) {
            // Only the first field of each list becomes the entry text.
            Field *value = o.list->Fields().first();
            // For record numbers 1 to RecordCount, a RecordView is made and the first field's text
            // is read while it exists.
            for (int recNo = 1; recNo <= o.list->RecordCount(); ++recNo) {
                const RecordView row(*o.list, recNo);
                items << value->AsString();
            }
        }
        o.combo->setItems(items);
    }
}

void TFContainer::RefreshDropDowns()
{
    if (!Data)
        return;
    try {
        // Each list is closed and reopened so its query runs again. The customer and contractor
        // lists also feed the lookups and the surcharges.
        for (DataSet *list : std::initializer_list<DataSet *>{Data->U_Ctrtyp, Data->U_Fuss, Data->U_Aktion,
                                                              Data->U_Ruecknahme, Data->U_Aufnahme, Data->Q_Kunden,
                                                              Data->Q_Unternehmer}) {
            list->Close();
            list->Open();
        }
    } catch (...) {
        fillOptionLists();
        throw;
    }
    fillOptionLists();
}

void TFContainer::ModusChange()
{
    applyMode(Modus, Eingabe, Hinweis);
}

void TFContainer::tbinsertClick()
{
    // Mode 1 is applied before inserting, then the details page and Datum get focus. Insert comes
    // last and starts the new record in that mode.
    Modus->setItemIndex(1);
    ModusChange();
    PageControl1->setActivePage(Eingabe);
    edDatum->setFocus();
    Data->Dispo->Insert();
}

void TFContainer::tbdeleteClick()
{
    // The record is deleted only after Yes; No leaves it.
    if (platform::ui::MessageDlg(QStringLiteral("Wollen Sie diesen Container wirklich löschen?"),
                                  platform::ui::MsgIcon::Question, platform::ui::MsgButtons::YesNo)
        == platform::ui::MsgResult::Yes)
        Data->Dispo->Delete();
}

void TFContainer::Speichern1Click()
{
    // Posts only while editing(Dispo) reports an edit in progress; otherwise saving does nothing.
    if (editing(Data->Dispo))
        Data->Dispo->Post();
}

void TFContainer::DropDownaktualisieren1Click()
{
    RefreshDropDowns();
}

void TFContainer::SpeedButton1Click()
{
    // Each dots button moves focus into the editable part of its drop-down, so a value can be
    // typed.
    optionEdit(edFuss1)->setFocus();
}

void TFContainer::SpeedButton2Click()
{
    optionEdit(edCtrtyp1)->setFocus();
}

void TFContainer::SpeedButton3Click()
{
    optionEdit(edAufnahme1)->setFocus();
}

void TFContainer::SpeedButton4Click()
{
    optionEdit(edAktion1)->setFocus();
}

void TFContainer::SpeedButton5Click()
{
    optionEdit(edRueckgabe1)->setFocus();
}

void TFContainer::Ort1Click()
{
    // A cancelled choice leaves the record untouched.
    TFOrtwahl chooser(this);
    if (chooser.ShowModal() != mrOk)
        return;
    Table *dispo = Data->Dispo;
    // The address and both prices are written in one edit and posted at once. Each price changes
    // only when kundenpreise has a row for this place and that party, and the contractor's id is
    // also matched against kundenid.
    dispo->Edit();
    dispo->FieldByName(QStringLiteral("Adresse"))->SetAsString(chooser.OrtName);
    takePrice(chooser.OrtId, dispo->FieldByName(QStringLiteral("Kunde")), dispo->FieldByName(QStringLiteral("NettoKunde")));
    takePrice(chooser.OrtId, dispo->FieldByName(QStringLiteral("Unternehmer")),
              dispo->FieldByName(QStringLiteral("NettoUnternehmer")));
    dispo->Post();
}

void TFContainer::Ort2Click()
{
    TFOrtwahl chooser(this);
    if (chooser.ShowModal() != mrOk)
        return;
    Table *dispo = Data->Dispo;
    dispo->Edit();
    // The destination takes only the place's name; no price is looked up.
    dispo->FieldByName(QStringLiteral("Bestimmungsort"))->SetAsString(chooser.OrtName);
    dispo->Post();
}

void TFContainer::HCAufschlagClick()
{
    // The surcharges of the job's own customer and contractor.
    Table *dispo = Data->Dispo;
    // The record is put into edit and not posted, so the user saves or cancels it. With NettoKunde
    // 100 and a customer surcharge of 25, the net becomes 125; a party without a surcharge adds 0.
    dispo->Edit();
    Field *nettoKunde = dispo->FieldByName(QStringLiteral("NettoKunde"));
    nettoKunde->SetAsCurrency(nettoKunde->AsCurrency()
                              + surchargeOf(Data->Q_Kunden, QStringLiteral("HCaufschlag"),
                                            dispo->FieldByName(QStringLiteral("Kunde"))));
    Field *nettoUN = dispo->FieldByName(QStringLiteral("NettoUnternehmer"));
    nettoUN->SetAsCurrency(nettoUN->AsCurrency()
                           + surchargeOf(Data->Q_Unternehmer, QStringLiteral("hcaufschlag"),
                                         dispo->FieldByName(QStringLiteral("Unternehmer"))));
}

void TFContainer::FormCloseQuery(bool &canClose)
{
    // There is nothing to ask when Data is missing or no edit is in progress, and canClose stays
    // as given.
    if (!Data || !editing(Data->Dispo))
        return;
    switch (platform::ui::MessageDlg(QStringLiteral("Wollen Sie den Datensatz jetzt speichern?"),
                                      platform::ui::MsgIcon::Question, platform::ui::MsgButtons::YesNoCancel)) {
    case platform::ui::MsgResult::Yes:
        // A refused save keeps the window open.
        Data->Dispo->Post();
        break;
    case platform::ui::MsgResult::No:
        // No discards the pending changes and lets the window close.
        Data->Dispo->Cancel();
        break;
    // Any other answer, Cancel included, keeps the window open.
    default:
        canClose = false;
        break;
    }
}

} // namespace kontira
