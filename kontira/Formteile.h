#pragma once
// Pieces the address and the job window share: the mode box of the tool bar, the pages
// "Details" and "Übersicht" with the view-only note, and the read-only overview grid.

#include "platform/db/datasource.h"

#include <QString>

#include <initializer_list>

class QLabel;
class QWidget;

namespace platform::ui {
class ComboBox;
class DBGrid;
class PageControl;
class ToolBar;
} // namespace platform::ui

namespace kontira {

// "Modus" on the tool bar: "Ansicht" (chosen) or "Bearbeiten".
platform::ui::ComboBox *addModeBox(platform::ui::ToolBar *bar, const QString &hint);

// "PageControl1" with its tabs on the left: "Eingabe" (caption "Details") above "Uebersicht",
// and on "Eingabe" the note "Hinweis" shown while the window only shows. The page's controls go
// into "body", below the note, which scrolls where the window is too small for them.
struct DetailPages
{
    platform::ui::PageControl *pages;
    QWidget *details;
    QWidget *overview;
    QLabel *note;
    QWidget *body;
};
DetailPages addDetailPages(QWidget *form);

// The details editable under "Bearbeiten"; under "Ansicht" locked (the page still scrolls), with
// the note shown.
void applyMode(const platform::ui::ComboBox *mode, QWidget *details, QLabel *note);

// "DBGrid1" filling the overview page: read-only rows of the source, with these columns
// (a title of nullptr keeps the field's own).
struct GridColumn
{
    const char *field;
    const char *title = nullptr;
};
platform::ui::DBGrid *addOverviewGrid(QWidget *page, std::initializer_list<GridColumn> columns,
                                      platform::db::DataSource *source);

} // namespace kontira
