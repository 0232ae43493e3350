/*
 * Edits customers and contractors. A tool bar holds navigators, new, delete and mode controls; one
 * page shows the address fields with the address's price list, and another an overview grid, all
 * bound to Data's address and price sources. typBox filters the address table to one kind. The
 * price buttons refuse to add rows that would have no visible address. The handlers use Data's
 * tables directly, and FormCreate runs only after buildForm has made every control. Closing asks
 * about an unsaved address and posts an open price row.
 */
#include "kontira/Adresse.h"

#include "kontira/Daten.h"
#include "kontira/Formteile.h"

#include "platform/db/editing.h"
#include "platform/ui/messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kontira {

using namespace platform::db;
using namespace platform::ui;

// As a QPointer, this is null once the window is destroyed.
QPointer<TFAdresse> FAdresse;

TFAdresse::TFAdresse(QWidget *parent) : Form(parent)
{
    named(this, "FAdresse");
    setCaption(QStringLiteral("Adressen"));
    buildForm();
    FormCreate();
}

TFAdresse::~TFAdresse() = default;

void TFAdresse::buildForm()
{
    // Without Data both sources are null, and the controls are built unbound.
    DataSource *addresses = Data ? Data->Adresse1 : nullptr;
    DataSource *prices = Data ? Data->Kundenpreise1 : nullptr;
    resize(760, 480);
    const QIcon newIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon deleteIcon = style()->standardIcon(QStyle::SP_TrashIcon);

    // Tool bar: moving, new, delete, post and cancel, mode, kind of address.
    ToolBar1 = make<ToolBar>(this, "ToolBar1");
    ToolBar1->setShowCaptions(true);
    DBNavigator1 = makeFlatNavigator(ToolBar1, "DBNavigator1", MoveNavButtons, addresses);
    ToolBar1->addControl(DBNavigator1);
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"), QStringLiteral("Neu"),
                                      QStringLiteral("Neuer Datensatz"), newIcon);
    ToolButton4 = ToolBar1->addButton(QStringLiteral("ToolButton4"), QStringLiteral("Löschen"),
                                      QStringLiteral("Datensatz löschen"), deleteIcon);
    DBNavigator2 = makeFlatNavigator(ToolBar1, "DBNavigator2", PostCancelNavButtons, addresses);
    ToolBar1->addControl(DBNavigator2);
    // Modus is the box whose choice ModusChange hands to applyMode together with the Details page
    // and the note.
    Modus = addModeBox(ToolBar1, QStringLiteral("Bearbeiten ermöglichen / Sperren"));
    typBox = make<ComboBox>(ToolBar1, "typBox");
    typBox->setStyle(ComboStyle::DropDownList);
    typBox->setItems({QStringLiteral("Kunden"), QStringLiteral("Unternehmer")});
    // Index 0 starts the list on customers; typBoxChange reads this index.
    typBox->setItemIndex(0);
    setHint(typBox, QStringLiteral("Umschalten zwischen Kunden und Unternehmern"));
    ToolBar1->addControl(typBox);

    const DetailPages pages = addDetailPages(this);
    PageControl1 = pages.pages;
    Eingabe = pages.details;
    Uebersicht = pages.overview;
    Hinweis = pages.note;

    // Page "Details": the note, the address and its price list.

    GroupBox1 = make<QGroupBox>(Eingabe, "GroupBox1", QStringLiteral("Adresse"));
    // Each edit shows one field of the current address and sits in the address group.
    auto dbEdit = [&](const char *name, const char *field) {
        auto *e = make<DBEdit>(GroupBox1, name);
        e->setDataField(QLatin1String(field));
        e->setDataSource(addresses);
        return e;
    };
    edName = dbEdit("edName", "Name");
    edStrasse = dbEdit("edStrasse", "Strasse");
    edPLZ = dbEdit("edPLZ", "PLZ");
    edPLZ->setMaximumWidth(70);
    edOrt = dbEdit("edOrt", "Ort");
    edTelefon = dbEdit("edTelefon", "Telefon");
    edSTDsatz = dbEdit("edSTDsatz", "Stundensatz");
    DBEdit1 = dbEdit("DBEdit1", "HCAufschlag");
    edUnternehmer = make<DBCheckBox>(GroupBox1, "edUnternehmer", QStringLiteral("Unternehmer"));
    edUnternehmer->setCaptionLeft(true);
    edUnternehmer->setDataField(QStringLiteral("Unternehmer"));
    edUnternehmer->setDataSource(addresses);
    edMatchcode = dbEdit("edMatchcode", "Matchcode");
    lbMatchcode = make<QLabel>(GroupBox1, "lbMatchcode", QStringLiteral("Matchcode"));
    // Never shown, never focused.
    edMatchcode->setVisible(false);
    edMatchcode->setFocusPolicy(Qt::NoFocus);
    lbMatchcode->setVisible(false);

    auto *fields = new QGridLayout(GroupBox1);
    int labelNo = 0;
    // Names the labels Label1, Label2 and so on in call order, so Name gets Label1 and
    // HC-Aufschlag gets Label6. Each label's buddy is its edit.
    auto label = [&](const QString &caption, QWidget *buddy) {
        const QByteArray name = "Label" + QByteArray::number(++labelNo);
        auto *l = make<QLabel>(GroupBox1, name.constData(), caption);
        l->setBuddy(buddy);
        return l;
    };
    fields->addWidget(label(QStringLiteral("Name"), edName), 0, 0);
    // Fields span columns 1 and 2, except PLZ and Ort. These share row 2, with PLZ capped at 70
    // pixels and Ort in the stretching column 2.
    fields->addWidget(edName, 0, 1, 1, 2);
    fields->addWidget(label(QStringLiteral("Strasse"), edStrasse), 1, 0);
    fields->addWidget(edStrasse, 1, 1, 1, 2);
    fields->addWidget(label(QStringLiteral("PLZ, Ort"), edPLZ), 2, 0);
    fields->addWidget(edPLZ, 2, 1);
    fields->addWidget(edOrt, 2, 2);
    fields->addWidget(label(QStringLiteral("Telefon"), edTelefon), 3, 0);
    fields->addWidget(edTelefon, 3, 1, 1, 2);
    fields->addWidget(label(QStringLiteral("Stundensatz"), edSTDsatz), 4, 0);
    fields->addWidget(edSTDsatz, 4, 1, 1, 2);
    fields->addWidget(label(QStringLiteral("HC-Aufschlag"), DBEdit1), 5, 0);
    fields->addWidget(DBEdit1, 5, 1, 1, 2);
    fields->addWidget(edUnternehmer, 6, 0, 1, 2, Qt::AlignLeft);
    fields->addWidget(lbMatchcode, 7, 0);
    fields->addWidget(edMatchcode, 7, 1, 1, 2);
    fields->setColumnStretch(2, 1);
    // The empty row 8 takes the spare height, so the fields stay at the top.
    fields->setRowStretch(8, 1);

    GroupBox2 = make<QGroupBox>(Eingabe, "GroupBox2", QStringLiteral("Ziele"));
    ToolBar2 = make<ToolBar>(GroupBox2, "ToolBar2");
    ToolBar2->setShowCaptions(false);
    ToolButton6 = ToolBar2->addButton(QStringLiteral("ToolButton6"), QString(), QStringLiteral("Neuer Datensatz"), newIcon);
    ToolButton8 =
        ToolBar2->addButton(QStringLiteral("ToolButton8"), QString(), QStringLiteral("Datensatz löschen"), deleteIcon);
    // The price list has only post and cancel navigation, bound to the price source.
    DBNavigator3 = makeFlatNavigator(ToolBar2, "DBNavigator3", PostCancelNavButtons, prices);
    ToolBar2->addControl(DBNavigator3);
    DBGrid2 = make<DBGrid>(GroupBox2, "DBGrid2");
    // "Ort" picks a place from the places list and so sets the place's id.
    DBGrid2->addColumn(QStringLiteral("Ort"), {}, 200);
    DBGrid2->addColumn(QStringLiteral("netto"), QStringLiteral("(VB) netto"), 90);
    DBGrid2->columnsChanged();
    DBGrid2->setDataSource(prices);
    auto *priceBox = new QVBoxLayout(GroupBox2);
    priceBox->addWidget(ToolBar2);
    priceBox->addWidget(DBGrid2, 1);

    auto *groups = new QHBoxLayout;
    groups->addWidget(GroupBox1, 1);
    groups->addWidget(GroupBox2, 1);
    auto *details = new QVBoxLayout(pages.body);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(groups, 1);

    // Page "Übersicht".
    DBGrid1 = addOverviewGrid(Uebersicht, {{"Name"}, {"Ort"}, {"Telefon"}, {"Stundensatz"}, {"HCAufschlag"}}, addresses);

    StatusBar1 = make<StatusBar>(this, "StatusBar1");

    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(2);
    form->addWidget(ToolBar1);
    form->addWidget(PageControl1, 1);
    form->addWidget(StatusBar1);

    on(Modus, &ComboBox::OnChange, this, &TFAdresse::ModusChange);
    on(typBox, &ComboBox::OnChange, this, &TFAdresse::typBoxChange);
    on(ToolButton3, &ToolButton::OnClick, this, &TFAdresse::ToolButton3Click);
    on(ToolButton4, &ToolButton::OnClick, this, &TFAdresse::ToolButton4Click);
    on(ToolButton6, &ToolButton::OnClick, this, &TFAdresse::ToolButton6Click);
    on(ToolButton8, &ToolButton::OnClick, this, &TFAdresse::ToolButton8Click);
}

void TFAdresse::FormCreate()
{
    // The mode is applied first and outside guarded, so the edit controls' state is set before the
    // filter is tried.
    ModusChange();
    // A closed address table cannot be filtered; the window still opens.
    platform::ui::guarded([this] { typBoxChange(); });
}

void TFAdresse::typBoxChange()
{
    Table *adresse = Data->Adresse;
    // Index 1 shows only contractors (Unternehmer true); any other index shows the rest.
    adresse->SetFilter(typBox->ItemIndex() == 1 ? QStringLiteral("Unternehmer") : QStringLiteral("not Unternehmer"));
    adresse->SetFiltered(true);
}

void TFAdresse::ModusChange()
{
    applyMode(Modus, Eingabe, Hinweis);
}

void TFAdresse::ToolButton3Click()
{
    // Switches Modus to entry 1 and applies it before appending, then shows the Details page with
    // focus on the name.
    Modus->setItemIndex(1);
    ModusChange();
    Data->Adresse->Append();
    PageControl1->setActivePage(Eingabe);
    edName->setFocus();
}

void TFAdresse::ToolButton4Click()
{
    Table *adresse = Data->Adresse;
    const QString name = adresse->FieldByName(QStringLiteral("Name"))->AsString();
    // The name is read before asking, so the question names the address about to be deleted; only
    // Yes deletes.
    if (MessageDlg(QStringLiteral("Wollen Sie \"%1\" wirklich löschen").arg(name), MsgIcon::Warning, MsgButtons::YesNo)
        == MsgResult::Yes)
        adresse->Delete();
}

void TFAdresse::ToolButton6Click()
{
    // A new or changed address is saved first, so that the price row gets its id.
    Table *adresse = Data->Adresse;
    bool leavesView = false;
    if (editing(adresse)) {
        // An address of the other kind leaves the filtered list when saved: its price list with it.
        leavesView = adresse->Filtered()
            && adresse->FieldByName(QStringLiteral("Unternehmer"))->AsBoolean() != (typBox->ItemIndex() == 1);
        adresse->Post();
    }
    // Without an address a price row would belong to no one.
    if (leavesView || adresse->IsEmpty())
        return;
    Data->KundenPreise->Append();
}

void TFAdresse::ToolButton8Click()
{
    Table *prices = Data->KundenPreise;
    const QString place = prices->FieldByName(QStringLiteral("Ort"))->AsString();
    // Only Yes deletes the current price row; the place named is that row's Ort.
    if (MessageDlg(QStringLiteral("Wollen Sie den Ort %1 wirklich löschen?").arg(place), MsgIcon::Question,
                   MsgButtons::YesNo)
        == MsgResult::Yes)
        prices->Delete();
}

void TFAdresse::FormCloseQuery(bool &canClose)
{
    // With no Data or no pending address edit, the window closes without a question.
    if (!Data || !editing(Data->Adresse))
        return;
    switch (MessageDlg(QStringLiteral("Wollen Sie den Datensatz jetzt speichern?"), MsgIcon::Question,
                       MsgButtons::YesNoCancel)) {
    case MsgResult::Yes:
        // A refused save keeps the window open.
        Data->Adresse->Post();
        break;
    // No discards the address changes and lets the window close.
    case MsgResult::No:
        Data->Adresse->Cancel();
        break;
    // Cancel, or any other answer, keeps the window open with the edit still pending.
    default:
        canClose = false;
        break;
    }
}

void TFAdresse::FormClose()
{
    // An open price row is saved without asking.
    if (Data && editing(Data->KundenPreise))
        Data->KundenPreise->Post();
}

} // namespace kontira
