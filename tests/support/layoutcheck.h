#pragma once
// Checks on a window as a user on a small screen sees it: every control reachable with the
// mouse (scroll bars that work included), none drawn over another or cut, grid columns that
// leave room for the others.

#include <QSize>

#include <gtest/gtest.h>

class QWidget;

namespace platform::ui {
class DBGrid;
}

namespace testsupport {

// Something the user works with; parts of another control (a combo's edit, a tab bar's arrows,
// a tool bar's extension button) come with that control.
bool isControl(QWidget *w);

// Whole in its window once the user has scrolled every scroll area around it to it; a scroll
// bar needed for that must be shown and enabled.
::testing::AssertionResult reachable(QWidget *w);

// On the page shown: no control drawn over another, none smaller than its text needs.
void expectNothingOverlaps(QWidget *window);

// On every page of the window's page controls (chosen with a click on its tab): nothing drawn
// over another or cut, and every control reachable; the window no larger than the screen.
void expectAllUsable(QWidget *window, QSize screen = QSize(800, 600));

// Where a grid shown does not hold its columns, no text column sized by its field is wider than
// its title and the texts of the rows in view.
void expectColumnsLeaveRoom(platform::ui::DBGrid *grid);

} // namespace testsupport
