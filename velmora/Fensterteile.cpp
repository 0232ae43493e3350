/*
 * Small builders the windows share, each creating a named component owned by its parent and wiring
 * it to a source or a layout. Tables get the "zeb" alias, navigators and grids get their source
 * and options, and captions become labels with a buddy, placed in the control's own parent.
 */
#include "velmora/Fensterteile.h"

#include "platform/ui/kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace velmora {

platform::db::Table *makeZebTable(QObject *owner, const char *name, const QString &tableName)
{
    auto *table = platform::ui::make<platform::db::Table>(owner, name);
    // Only the alias and table name are set; fields, indexes and opening stay with the caller.
    table->SetDatabaseName(QStringLiteral("zeb"));
    table->SetTableName(tableName);
    return table;
}

void showActiveOnly(platform::db::DataSet &vehicles, bool activeOnly)
{
    if (activeOnly) {
        // The filter text names the aktiv field itself.
        vehicles.SetFilter(QStringLiteral("aktiv"));
        vehicles.SetFiltered(true);
    } else {
        // Only filtering is switched off; the filter text stays in place for the next tick.
        vehicles.SetFiltered(false);
    }
}

void holdAtLeft(QWidget *panel, QWidget *control, int margin)
{
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(control);
    // The stretch takes the spare width, so the control keeps its own size at the left.
    row->addStretch(1);
}

platform::ui::DBNavigator *makeNavigator(QWidget *parent, const char *name, platform::db::DataSource *source,
                                         platform::ui::NavButtons buttons)
{
    auto *navigator = platform::ui::make<platform::ui::DBNavigator>(parent, name);
    navigator->setDataSource(source);
    navigator->setVisibleButtons(buttons);
    return navigator;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = platform::ui::make<QLabel>(parent, name, text);
    label->setBuddy(buddy);
    return label;
}

void addCaptioned(QGridLayout *grid, int row, int column, const char *name, const QString &text, QWidget *control)
{
    // The caption is created in the control's parent widget, so the control must already have one.
    grid->addWidget(caption(control->parentWidget(), name, text, control), row, column);
    grid->addWidget(control, row, column + 1);
}

platform::ui::DBGrid *makeReadOnlyGrid(QWidget *parent, const char *name, platform::db::DataSource *source,
                                       platform::ui::DBGridOptions options)
{
    auto *grid = platform::ui::make<platform::ui::DBGrid>(parent, name);
    grid->setDataSource(source);
    grid->setOptions(options);
    // Read-only is set last, on top of whatever options were passed.
    grid->setReadOnly(true);
    return grid;
}

} // namespace velmora
