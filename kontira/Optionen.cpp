/*
 * Edits the option lists one at a time through the window's own table, tabelle. The list box on
 * the left names the lists; choosing one posts any pending row, closes the table, points it at the
 * table "U_" plus the item's text, and reopens it, so the navigator and grid on the right show and
 * edit that list. m_open holds the index of the list that is open, so a failed post can put the
 * selection back on the list whose row is still pending. Construction ends with FormCreate, which
 * opens the first list.
 */
#include "kontira/Optionen.h"

#include "kontira/Daten.h"

#include "platform/db/datasource.h"
#include "platform/db/editing.h"
#include "platform/db/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/tabs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kontira {

using namespace platform::db;
using namespace platform::ui;

QPointer<TFOptionen> FOptionen;

TFOptionen::TFOptionen(QWidget *parent) : Form(parent)
{
    named(this, "FOptionen");
    setCaption(QStringLiteral("Optionen"));
    resize(560, 400);

    tabelle = make<Table>(this, "tabelle");
    // Without the data module the table has no database.
    tabelle->SetDatabase(Data ? Data->DispoDB : nullptr);
    tabelle1 = make<DataSource>(this, "tabelle1");
    tabelle1->SetDataSet(tabelle);

    PageControl1 = make<PageControl>(this, "PageControl1");
    TabSheet1 = make<QWidget>(PageControl1, "TabSheet1");
    TabSheet2 = make<QWidget>(PageControl1, "TabSheet2");
    PageControl1->addTab(TabSheet1, QStringLiteral("DropDown-Listen"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Einstellungen"));
    PageControl1->setActivePage(TabSheet1);

    GroupBox1 = make<QGroupBox>(TabSheet1, "GroupBox1", QStringLiteral("Liste auswählen"));
    Liste = make<ListBox>(GroupBox1, "Liste");
    Liste->setItems({QStringLiteral("Aktion"), QStringLiteral("Aufnahme"), QStringLiteral("Ctrtyp"),
                     QStringLiteral("Fuss"), QStringLiteral("Ruecknahme")});
    QPalette silver = Liste->palette();
    silver.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    Liste->setPalette(silver);
    QFont bold = Liste->font();
    bold.setBold(true);
    Liste->setFont(bold);
    auto *choose = new QVBoxLayout(GroupBox1);
    choose->addWidget(Liste);

    box2 = make<QGroupBox>(TabSheet1, "box2", QStringLiteral("Liste bearbeiten"));
    DBNavigator1 = make<DBNavigator>(box2, "DBNavigator1");
    DBNavigator1->setVisibleButtons(AllNavButtons & ~(navButton(nbEdit) | navButton(nbRefresh)));
    DBNavigator1->setDataSource(tabelle1);
    DBGrid1 = make<DBGrid>(box2, "DBGrid1");
    DBGrid1->setDataSource(tabelle1);
    auto *edit = new QVBoxLayout(box2);
    edit->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    edit->addWidget(DBGrid1, 1);

    auto *lists = new QHBoxLayout(TabSheet1);
    lists->addWidget(GroupBox1, 1);
    lists->addWidget(box2, 2);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(PageControl1);

    on(Liste, &ListBox::OnClick, this, &TFOptionen::ListeClick);

    FormCreate();
}

// Closes the table when the window is destroyed, whether or not FormClose ran before.
TFOptionen::~TFOptionen()
{
    tabelle->Close();
}

void TFOptionen::FormCreate()
{
    // Selects "Aktion" and opens its table, "U_Aktion", so the window never starts with an empty
    // grid.
    Liste->setItemIndex(0);
    platform::ui::guarded([this] { ListeClick(); });
}

void TFOptionen::postPending()
{
    // Posts only while the table is in an editing state; a closed or browsing table is left alone.
    if (editing(tabelle))
        tabelle->Post();
}

void TFOptionen::ListeClick()
{
    const int index = Liste->ItemIndex();
    // Nothing selected: the open list stays as it is.
    if (index < 0)
        return;
    try {
        postPending();
    } catch (...) {
        // The list being edited stays open with its row, and stays chosen.
        Liste->setItemIndex(m_open);
        // The failure goes on to the caller; the table is neither closed nor renamed.
        throw;
    }
    const QString item = Liste->item(index)->text();
    tabelle->Close();
    // Cleared before Open, so if Open fails m_open says that no list is open, matching the closed
    // table.
    m_open = -1;
    // Example: choosing "Fuss" (index 3) opens "U_Fuss", sets m_open to 3 and titles the edit box
    // "Fuss".
    tabelle->SetTableName(QStringLiteral("U_") + item);
    tabelle->Open();
    m_open = index;
    box2->setTitle(item);
}

void TFOptionen::FormClose()
{
    // A pending row is saved before the table closes.
    postPending();
    tabelle->Close();
}

} // namespace kontira
