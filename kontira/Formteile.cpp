/*
 * Builds parts shared by detail windows: a view/edit mode box for a toolbar, a page control with a
 * details page and an overview page, and a read-only overview grid. addDetailPages places a note
 * label above a scroll box and returns the inner body widget for the form to fill. applyMode reads
 * the mode box and locks or unlocks that body, finding it through the details page's scroll area.
 */
#include "kontira/Formteile.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/kit.h"
#include "platform/ui/scrollbox.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kontira {

using namespace platform::ui;

ComboBox *addModeBox(ToolBar *bar, const QString &hint)
{
    auto *mode = make<ComboBox>(bar, "Modus");
    mode->setStyle(ComboStyle::DropDownList);
    // The item order matters: applyMode treats only index 1, "Bearbeiten", as edit mode, and the
    // box starts at index 0, the view.
    mode->setItems({QStringLiteral("Ansicht"), QStringLiteral("Bearbeiten")});
    mode->setItemIndex(0);
    setHint(mode, hint);
    bar->addControl(mode);
    return mode;
}

DetailPages addDetailPages(QWidget *form)
{
    DetailPages p{};
    p.pages = make<PageControl>(form, "PageControl1");
    p.pages->setTabPosition(QTabWidget::West);
    p.details = make<QWidget>(p.pages, "Eingabe");
    p.overview = make<QWidget>(p.pages, "Uebersicht");
    p.pages->addTab(p.details, QStringLiteral("Details"));
    p.pages->addTab(p.overview, QStringLiteral("Übersicht"));

    p.note = make<QLabel>(p.details, "Hinweis", QStringLiteral("Nur Ansicht - Keine Bearbeitung möglich"));
    QFont bold = p.note->font();
    bold.setBold(true);
    p.note->setFont(bold);
    p.note->setAlignment(Qt::AlignCenter);

    auto *scroller = make<ScrollBox>(p.details, "EingabeScroll");
    p.body = make<QWidget>(scroller, "EingabeInhalt");
    scroller->setWidget(p.body);
    auto *page = new QVBoxLayout(p.details);
    page->addWidget(p.note);
    page->addWidget(scroller, 1);
    return p;
}

void applyMode(const ComboBox *mode, QWidget *details, QLabel *note)
{
    // Any index other than 1, including −1 when nothing is selected, counts as view mode.
    const bool edit = mode->ItemIndex() == 1;
    // The controls are locked; the page still scrolls, so that every field can be read.
    auto *scroller = details->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    (scroller ? scroller->widget() : details)->setEnabled(edit);
    note->setVisible(!edit);
}

DBGrid *addOverviewGrid(QWidget *page, std::initializer_list<GridColumn> columns, platform::db::DataSource *source)
{
    auto *grid = make<DBGrid>(page, "DBGrid1");
    for (const GridColumn &c : columns)
        grid->addColumn(QLatin1String(c.field), c.title ? QString::fromUtf8(c.title) : QString());
    // Called once, after all columns have been added.
    grid->columnsChanged();
    grid->setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect
                     | dgAlwaysShowSelection | dgConfirmDelete | dgCancelOnExit);
    // The grid is read-only; jobs are edited on the details page.
    grid->setReadOnly(true);
    grid->setDataSource(source);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

} // namespace kontira
