#pragma once
// A new row added to a data grid as a user working in the grid adds it: a click into the grid,
// a click on the window's "+" (a navigator's insert or the window's own new-record button), a
// value typed into the new row's first editable cell, then the row left by a click on the window's
// post button (✓) or on another row. For the table-driven tests over every grid in which the
// programs add rows.

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

class QAbstractButton;

namespace platform::ui {
class DBGrid;
}

namespace testsupport {

enum class LeaveRow { ByPost, ByOtherRow };
inline void PrintTo(LeaveRow leave, std::ostream *os)
{
    *os << (leave == LeaveRow::ByPost ? "by post" : "by another row");
}

struct GridEntry
{
    platform::ui::DBGrid *grid = nullptr;
    QAbstractButton *insert = nullptr;
    QAbstractButton *post = nullptr;
    // The user clicks into the new row's cell before typing (else the typing follows the "+").
    bool clickIntoCell = false;
    // What the user does between the "+" and the typing (the grid on another page: shown).
    std::function<void()> afterInsert = {};
};

// Adds the row with the value typed as described; fails the test where a step cannot be done.
// The "+" may also store the new row at once and leave it in edit (a window's own new-record
// button).
void addRowByHand(const GridEntry &entry, const QString &text, LeaveRow leave);

// A grid in which a program adds rows: one row of that program's table.
struct NewRowGrid
{
    // For the test's name.
    const char *name;
    // Opens the window as the user does and runs the steps on the grid while it is open.
    std::function<void(const std::function<void(const GridEntry &)> &)> open;
    QString typed;
    // Counts the rows stored with the typed value.
    QString stored;
};

// Adds a row to the grid by hand and checks that it is stored with the typed value, and that no
// message came; count runs a counting statement on the program's database.
void expectNewRowStored(const NewRowGrid &grid, LeaveRow leave, const std::function<int(const QString &)> &count);

// The parameters of a table's test: every grid, each row left both ways; and their names.
using NewRowParam = std::tuple<int, LeaveRow>;
template<std::size_t N> auto newRowParams(const NewRowGrid (&)[N])
{
    std::vector<NewRowParam> params;
    for (int i = 0; i < int(N); ++i)
        for (LeaveRow leave : {LeaveRow::ByPost, LeaveRow::ByOtherRow})
            params.emplace_back(i, leave);
    return ::testing::ValuesIn(params);
}
struct NewRowName
{
    const NewRowGrid *grids;
    std::string operator()(const ::testing::TestParamInfo<NewRowParam> &info) const
    {
        return grids[std::get<0>(info.param)].name
            + std::string(std::get<1>(info.param) == LeaveRow::ByPost ? "_Post" : "_OtherRow");
    }
};

} // namespace testsupport
