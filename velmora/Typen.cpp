/*
 * Shows one column of table Typ per tab in an editable grid over a live query. Switching tabs
 * rebuilds the statement for that column and reopens the query. The constructor builds the query,
 * navigator and tab control, then runs FormCreate, which loads the first tab. The grid and the
 * navigator share the one data source, so every tab edits through the same result set.
 */
#include "velmora/Typen.h"

#include "velmora/Fensterteile.h"

#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/tabs.h"

#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;

QPointer<TFTypen> FTypen;

namespace {

// The two lines of each tab's statement; "" is the empty text.
const char *const TabColumns[] = {"verbrauch", "hersteller", "Ftyp"};
// Both arrays are indexed by tab number 0 to 2, in the order of the tab captions set in the
// constructor.
const char *const TabConditions[] = {"verbrauch", "hersteller", "ftyp"};

} // namespace

TFTypen::TFTypen(QWidget *parent) : Form(parent)
{
    named(this, "FTypen");
    setCaption(QStringLiteral("Verbrauch / Hersteller eingeben"));

    SQL = make<platform::db::Query>(this, "SQL");
    SQL->SetDatabaseName(QStringLiteral("zeb"));
    SQL->SetRequestLive(true);
    Quelle = make<platform::db::DataSource>(this, "Quelle");
    Quelle->SetDataSet(SQL);

    Panel1 = make<QWidget>(this, "Panel1");
    DBNavigator1 = makeFlatNavigator(Panel1, "DBNavigator1",
                                     MoveNavButtons | navButton(nbInsert) | navButton(nbDelete) | PostCancelNavButtons,
                                     Quelle);
    holdAtLeft(Panel1, DBNavigator1, 2);

    Control = make<TabControl>(this, "Control");
    Control->setTabs({QStringLiteral("Verbrauchsarten"), QStringLiteral("Hersteller"), QStringLiteral("Fahrzeugtypen")});
    Control->setTabIndex(0);
    DBGrid1 = make<DBGrid>(Control->body(), "DBGrid1");
    DBGrid1->setOptions(dgEditing | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgConfirmDelete
                        | dgCancelOnExit);
    DBGrid1->setDataSource(Quelle);
    Control->setBodyWidget(DBGrid1);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Panel1);
    box->addWidget(Control, 1);
    resize(360, 400);

    on(Control, &TabControl::OnChange, this, &TFTypen::ControlChange);
    platform::ui::guarded([this] { FormCreate(); });
}

TFTypen::~TFTypen() = default;

void TFTypen::FormCreate()
{
    ControlChange();
}

void TFTypen::ControlChange()
{
    // Closing drops a row not yet posted.
    SQL->Close();
    SQL->SQL().Clear();
    // An index outside 0..2 still reads inside the arrays; for example, -1 becomes 0.
    const int tab = qBound(0, Control->TabIndex(), 2);
    SQL->SQL().Add(QStringLiteral("select %1 from Typ").arg(QLatin1String(TabColumns[tab])));
    // Tab 1 gives "select hersteller from Typ" and "where hersteller <> """, so rows that hold
    // another list's entry stay hidden.
    SQL->SQL().Add(QStringLiteral("where %1 <> \"\"").arg(QLatin1String(TabConditions[tab])));
    SQL->Open();
}

void TFTypen::FormClose()
{
    // A pending edit is dropped with the window.
    SQL->Close();
}

} // namespace velmora
