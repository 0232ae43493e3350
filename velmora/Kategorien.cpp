/*
 * Edits the part categories table in a tool window: a navigator with edit buttons above a grid of
 * each category's name and its Reihe number. The constructor binds the table through DataSource1
 * to both controls and then opens it via FormCreate. done() posts a pending edit before the dialog
 * closes, and if posting throws, the dialog stays open.
 */
#include "velmora/Kategorien.h"

#include "velmora/Fensterteile.h"

#include "platform/db/editing.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"

#include <QVBoxLayout>

namespace velmora {

using namespace platform::db;

TFkategorie::TFkategorie(QWidget *parent) : platform::ui::Dialog(parent)
{
    using namespace platform::ui;
    named(this, "Fkategorie");
    setWindowTitle(QStringLiteral("Einzelteil-Kategorien bearbeiten"));
    setWindowFlag(Qt::Tool);

    Table1 = makeZebTable(this, "Table1", QStringLiteral("Tkategorie.db"));
    Table1->AddField(QStringLiteral("Typname"), ftString, 20);
    // Reihe is the category's place in the sequence; the repair window gives a new part the
    // category whose Reihe is 1.
    Table1->AddField(QStringLiteral("Reihe"), ftInteger);
    DataSource1 = make<DataSource>(this, "DataSource1");
    DataSource1->SetDataSet(Table1);

    Panel1 = make<QWidget>(this, "Panel1");
    DBNavigator1 = makeNavigator(Panel1, "DBNavigator1", DataSource1, EditNavButtons);
    holdAtLeft(Panel1, DBNavigator1, 0);
    DBGrid1 = make<DBGrid>(this, "DBGrid1");
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->addColumn(QStringLiteral("Typname"), QStringLiteral("Kategorie"), 180);
    // An empty title leaves Reihe with its field name as column header.
    DBGrid1->addColumn(QStringLiteral("Reihe"), {}, 60);
    DBGrid1->columnsChanged();

    auto *form = new QVBoxLayout(this);
    form->addWidget(Panel1);
    form->addWidget(DBGrid1, 1);
    resize(340, 320);

    // A table that cannot be opened shows its error; the window opens all the same.
    platform::ui::guarded([this] { FormCreate(); });
}

TFkategorie::~TFkategorie() = default;

void TFkategorie::FormCreate()
{
    Table1->Open();
}

void TFkategorie::FormClose()
{
    // Only a record in insert or edit state is posted; in browse state there is nothing to write.
    if (editing(Table1))
        Table1->Post();
}

void TFkategorie::done(int result)
{
    // guarded returns false when FormClose threw; returning before Dialog::done keeps the window
    // open so the unsaved row can still be corrected.
    if (!platform::ui::guarded([this] { FormClose(); }))
        return;
    platform::ui::Dialog::done(result);
}

} // namespace velmora
