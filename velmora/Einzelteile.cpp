/*
 * Shows the replacement parts from Austausch, sorted by Ersatzteil and edited in the left grid,
 * with the invoice each part belongs to in a read-only right grid. Reparaturen is a detail of the
 * parts source: for the current part it holds only the invoice whose Id equals that part's Rid, so
 * moving through the parts changes the right grid. Both tables are opened in FormCreate, once all
 * fields and links are set.
 */
#include "velmora/Einzelteile.h"

#include "velmora/Daten.h"
#include "velmora/Fensterteile.h"

#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::db;

QPointer<TFeinzelteile> Feinzelteile;

TFeinzelteile::TFeinzelteile(QWidget *parent) : platform::ui::Form(parent)
{
    using namespace platform::ui;
    named(this, "Feinzelteile");
    setCaption(QStringLiteral("Einzelteile der Rechnungen"));

    Austausch = makeZebTable(this, "Austausch", QStringLiteral("Austausch.DB"));
    Austausch->SetIndexFieldNames(QStringLiteral("Ersatzteil"));
    Austausch->AddField(QStringLiteral("Id"), ftAutoInc);
    Austausch->AddField(QStringLiteral("Rid"), ftInteger);
    Austausch->AddField(QStringLiteral("Ersatzteil"), ftString, 30);
    Austausch->AddField(QStringLiteral("Betriebsstunden"), ftInteger);
    Austausch->AddField(QStringLiteral("Notiz"), ftMemo);
    DataSource1 = make<DataSource>(this, "DataSource1");
    DataSource1->SetDataSet(Austausch);

    Reparaturen = makeZebTable(this, "Reparaturen", QStringLiteral("Reparaturen.DB"));
    // The detail is indexed on Id, the field that is matched against the master's Rid.
    Reparaturen->SetIndexFieldNames(QStringLiteral("Id"));
    Reparaturen->SetMasterSource(DataSource1);
    Reparaturen->SetMasterFields(QStringLiteral("Rid"));
    Reparaturen->SetDetailFields(QStringLiteral("Id"));
    // Declares the shared invoice fields; the right grid shows four of them.
    AddRechnungsfelder(*Reparaturen);
    DataSource2 = make<DataSource>(this, "DataSource2");
    DataSource2->SetDataSet(Reparaturen);

    Panel1 = make<QWidget>(this, "Panel1");
    // Edit and refresh are hidden from this navigator; rows are edited in the grid itself.
    DBNavigator1 = makeNavigator(Panel1, "DBNavigator1", DataSource1, EditNavButtons);
    holdAtLeft(Panel1, DBNavigator1, 0);

    DBGrid1 = make<DBGrid>(this, "DBGrid1");
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setOptions(RecordListOptions);
    DBGrid1->addColumn(QStringLiteral("Ersatzteil"), {}, 220);
    DBGrid1->addColumn(QStringLiteral("Betriebsstunden"));
    DBGrid1->columnsChanged();
    DBGrid2 = makeReadOnlyGrid(this, "DBGrid2", DataSource2, RecordListOptions);
    DBGrid2->addColumn(QStringLiteral("Datum"));
    DBGrid2->addColumn(QStringLiteral("Firma"));
    DBGrid2->addColumn(QStringLiteral("Rec-Nr"));
    DBGrid2->addColumn(QStringLiteral("Kurztitel"));
    DBGrid2->columnsChanged();

    auto *grids = new QHBoxLayout;
    grids->addWidget(DBGrid1, 1);
    grids->addWidget(DBGrid2, 1);
    auto *form = new QVBoxLayout(this);
    form->addWidget(Panel1);
    form->addLayout(grids, 1);
    resize(860, 520);

    // A table that cannot be opened shows its error; the window opens all the same.
    platform::ui::guarded([this] { FormCreate(); });
}

TFeinzelteile::~TFeinzelteile() = default;

void TFeinzelteile::FormCreate()
{
    // Opening stops at the first table that fails, and the guarded call in the constructor shows
    // that error.
    Austausch->Open();
    Reparaturen->Open();
}

} // namespace velmora
