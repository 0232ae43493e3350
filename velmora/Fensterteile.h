#pragma once
// Pieces the record windows and dialogs share: their tables, panels, captions and grids.

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace velmora {

// A table of the program's database (alias "zeb") that a window or dialog owns.
platform::db::Table *makeZebTable(QObject *owner, const char *name, const QString &tableName);

// The vehicles the check box "aktive Fahrzeuge" lets a list show: only the active ones, or all.
void showActiveOnly(platform::db::DataSet &vehicles, bool activeOnly);

// Lays out a panel with its one control at the left edge and the rest of the row empty.
void holdAtLeft(QWidget *panel, QWidget *control, int margin);

// A data-aware control of type C showing a field of a source.
template<class C>
C *makeBound(QWidget *parent, const char *name, platform::db::DataSource *source, const QString &field)
{
    auto *control = platform::ui::make<C>(parent, name);
    control->setDataSource(source);
    control->setDataField(field);
    return control;
}

// Every navigator button but edit and refresh: the navigators of tables edited in place.
inline constexpr platform::ui::NavButtons EditNavButtons =
    platform::ui::AllNavButtons & ~platform::ui::navButton(platform::ui::nbEdit)
    & ~platform::ui::navButton(platform::ui::nbRefresh);

// A navigator with the given buttons over a source.
platform::ui::DBNavigator *makeNavigator(QWidget *parent, const char *name, platform::db::DataSource *source,
                                         platform::ui::NavButtons buttons);

// A label whose short cut focuses its buddy.
QLabel *caption(QWidget *parent, const char *name, const QString &text, QWidget *buddy);

// A control of a field grid: its caption (a label beside the control, named name) in column
// and the control in column + 1.
void addCaptioned(QGridLayout *grid, int row, int column, const char *name, const QString &text, QWidget *control);

// Titles, indicator, whole rows selected: the record lists' grid options.
inline constexpr platform::ui::DBGridOptions RecordListOptions = platform::ui::dgTitles | platform::ui::dgIndicator
    | platform::ui::dgColumnResize | platform::ui::dgColLines | platform::ui::dgRowLines | platform::ui::dgTabs
    | platform::ui::dgRowSelect | platform::ui::dgConfirmDelete | platform::ui::dgCancelOnExit;

// A grid that shows the rows of a source and never edits them.
platform::ui::DBGrid *makeReadOnlyGrid(QWidget *parent, const char *name, platform::db::DataSource *source,
                                       platform::ui::DBGridOptions options);

} // namespace velmora
