/*
 * Edits the data module's vehicles: a navigator, a details box and a list all bind to
 * Data->Fahrzeug1, so moving or editing in one shows in the others. Building the window refreshes
 * the vehicles, reopens the type lookup and fills the maker pick list once from herstSQL. The
 * calendar button writes a chosen date into Kaufdatum, putting the row in edit first, and closing
 * the window posts whatever is pending.
 */
#include "velmora/Fahrzeug.h"

#include "velmora/Daten.h"
#include "velmora/Fensterteile.h"
#include "velmora/Kalender.h"

#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/toolbar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;
using platform::db::dsEdit;
using platform::db::dsInsert;

QPointer<TFFahrzeug> FFahrzeug;

TFFahrzeug::TFFahrzeug(QWidget *parent) : Form(parent)
{
    named(this, "FFahrzeug");
    setCaption(QStringLiteral("Fahrzeug-Eingabe"));

    herstSQL = make<platform::db::Query>(this, "herstSQL");
    herstSQL->SetDatabaseName(QStringLiteral("zeb"));
    // Only makers that have a name, in order; the rows are read once in FormCreate, so makers
    // added later appear only after the window is built again.
    herstSQL->SQL().Add(QStringLiteral("select Hersteller from typ where hersteller <> '' order by hersteller"));

    // Without a data module every control is built unbound.
    platform::db::DataSource *source = Data ? Data->Fahrzeug1 : nullptr;

    Panel1 = make<QWidget>(this, "Panel1");
    DBNavigator1 = makeFlatNavigator(Panel1, "DBNavigator1",
                                     MoveNavButtons | navButton(nbInsert) | navButton(nbDelete) | PostCancelNavButtons,
                                     source);
    holdAtLeft(Panel1, DBNavigator1, 2);

    GroupBox1 = make<QGroupBox>(this, "GroupBox1", QStringLiteral("Details"));
    // Right-aligned captions in the details box; each one gets its control as buddy further down.
    auto label = [this](const char *name, const QString &text) {
        QLabel *l = make<QLabel>(GroupBox1, name, text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Fahrzeug"));
    DBEdit1 = makeBound<DBEdit>(GroupBox1, "DBEdit1", source, QStringLiteral("Fahrzeug"));
    Label2 = label("Label2", QStringLiteral("Beschreibung"));
    DBMemo1 = makeBound<DBMemo>(GroupBox1, "DBMemo1", source, QStringLiteral("Beschreibung"));
    Label3 = label("Label3", QStringLiteral("Hersteller"));
    herbox = make<DBComboBox>(GroupBox1, "herbox");
    herbox->setStyle(ComboStyle::DropDown);
    herbox->setDataField(QStringLiteral("Hersteller"));
    herbox->setDataSource(source);
    Label4 = label("Label4", QStringLiteral("Typ"));
    // Bound to the lookup field typname, so a choice in the list sets the vehicle's Typ.
    DBLookupComboBox1 = makeBound<DBLookupComboBox>(GroupBox1, "DBLookupComboBox1", source, QStringLiteral("typname"));
    Label5 = label("Label5", QStringLiteral("Kaufdatum"));
    DBEdit2 = makeBound<DBEdit>(GroupBox1, "DBEdit2", source, QStringLiteral("Kaufdatum"));
    SpeedButton2 = make<ToolButton>(GroupBox1, "SpeedButton2");
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setHint(QStringLiteral("Datum für Bezahlt-Feld auswählen"));
    DBCheckBox1 = make<DBCheckBox>(GroupBox1, "DBCheckBox1", QStringLiteral("Aktiv"));
    DBCheckBox1->setDataField(QStringLiteral("Aktiv"));
    DBCheckBox1->setDataSource(source);
    Label1->setBuddy(DBEdit1);
    Label2->setBuddy(DBMemo1);
    Label3->setBuddy(herbox);
    Label4->setBuddy(DBLookupComboBox1);
    Label5->setBuddy(DBEdit2);

    auto *details = new QGridLayout(GroupBox1);
    details->addWidget(Label1, 0, 0);
    details->addWidget(DBEdit1, 0, 1, 1, 2);
    // The memo's caption stays at the top of its taller row.
    details->addWidget(Label2, 1, 0, Qt::AlignRight | Qt::AlignTop);
    details->addWidget(DBMemo1, 1, 1, 1, 2);
    details->addWidget(Label3, 2, 0);
    details->addWidget(herbox, 2, 1, 1, 2);
    details->addWidget(Label4, 3, 0);
    details->addWidget(DBLookupComboBox1, 3, 1, 1, 2);
    details->addWidget(Label5, 4, 0);
    // Kaufdatum shares its row with the calendar button, so it takes one column where the other
    // controls span two.
    details->addWidget(DBEdit2, 4, 1);
    details->addWidget(SpeedButton2, 4, 2);
    details->addWidget(DBCheckBox1, 5, 1, 1, 2);
    // The empty row below takes the spare height, which keeps the fields at the top.
    details->setRowStretch(6, 1);
    details->setColumnMinimumWidth(1, 200);

    DBGrid1 = make<DBGrid>(this, "DBGrid1");
    DBGrid1->addColumn(QStringLiteral("Fahrzeug"), {}, 180);
    DBGrid1->addColumn(QStringLiteral("Hersteller"), {}, 120);
    DBGrid1->addColumn(QStringLiteral("Kaufdatum"), {}, 80);
    DBGrid1->addColumn(QStringLiteral("Aktiv"), {}, 40);
    DBGrid1->setDataSource(source);

    auto *lower = new QHBoxLayout;
    lower->addWidget(GroupBox1);
    lower->addWidget(DBGrid1, 1);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Panel1);
    box->addLayout(lower, 1);
    resize(860, 420);

    on(SpeedButton2, &ToolButton::OnClick, this, &TFFahrzeug::SpeedButton2Click);
    platform::ui::guarded([this] { FormCreate(); });
}

TFFahrzeug::~TFFahrzeug() = default;

void TFFahrzeug::FormCreate()
{
    // Posts a changed row left in edit, drops an untouched one, and reads the vehicles again.
    Data->Fahrzeug->Refresh();
    // Vehicle types added meanwhile are offered.
    Data->TypSQL->Close();
    Data->TypSQL->Open();

    herstSQL->Open();
    QStringList makers;
    // The loop from First until Eof reads every row once; an empty result gives an empty pick
    // list.
    for (herstSQL->First(); !herstSQL->Eof(); herstSQL->Next())
        makers << herstSQL->FieldByName(QStringLiteral("Hersteller"))->AsString();
    herbox->setItems(makers);
    // Closed once the names are copied; the combo box keeps only the list of strings.
    herstSQL->Close();
}

void TFFahrzeug::SpeedButton2Click()
{
    Kalenderform = new TKalenderform;
    // The calendar starts at the vehicle's current Kaufdatum.
    Kalenderform->StartAt(Data->FahrzeugKaufdatum);
    Kalenderform->ShowModal();
    // An empty Auswahl means nothing was picked, and the record is left as it is.
    if (!Kalenderform->Auswahl.isEmpty()) {
        // Edit is called only when the table is in neither edit nor insert, so a new row being
        // entered stays an insert.
        if (Data->Fahrzeug->State() != dsEdit && Data->Fahrzeug->State() != dsInsert)
            Data->Fahrzeug->Edit();
        // A text the date field cannot take raises its conversion error; the row stays in edit.
        Data->FahrzeugKaufdatum->SetAsString(Kalenderform->Auswahl);
    }
}

void TFFahrzeug::FormClose()
{
    // Skipped without a data module or when the table is closed; otherwise CheckBrowseMode posts
    // the pending change.
    if (Data && Data->Fahrzeug->Active())
        Data->Fahrzeug->CheckBrowseMode();
}

} // namespace velmora
