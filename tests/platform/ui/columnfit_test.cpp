// Grid columns on a narrow grid: text columns give up what their texts do not need, in
// proportion, so that the next columns come into sight; a column the user sized keeps its width.
#include "dbfixture.h"

#include "platform/ui/columnfit.h"
#include "platform/ui/dbgrid.h"

#include "support/layoutcheck.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

using namespace platform::ui;

TEST(ColumnFit, ShrinksTheColumnsWiderThanTheirContentInProportionToTheExcess)
{
    struct Case
    {
        const char *what;
        QList<ColumnRoom> columns;
        int room;
        QList<int> widths;
    };
    const Case cases[] = {
        {"all fit", {{100, 50}, {80, 80}}, 200, {100, 80}},
        {"shares of 40 by 50:10", {{100, 50}, {80, 80}, {60, 50}}, 200, {67, 80, 53}},
        {"not enough: down to the content", {{100, 50}, {80, 80}, {60, 50}}, 100, {50, 80, 50}},
        {"nothing to give", {{100, 100}, {80, 80}}, 50, {100, 80}},
        {"no columns", {}, 50, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitColumns(c.columns, c.room), c.widths);
    }
}

namespace {

class ColumnFitGrid : public uitest::DbFixture
{
protected:
    DBGrid *grid = nullptr;

    void SetUp() override
    {
        DbFixture::SetUp();
        grid = new DBGrid;
        grid->setObjectName("DBGrid1");
        (new QVBoxLayout(m_form.get()))->addWidget(grid);
        // Text columns sized by their fields (40 and 30 characters), a date, a text of a set width.
        grid->addColumn("Fahrzeug");
        grid->addColumn("Hersteller");
        grid->addColumn("Kaufdatum");
        grid->addColumn("Beschreibung", {}, 150);
        grid->setDataSource(m_source);
        m_fahrzeug->Open();
        showForm();
        m_form->resize(300, 200);
        QApplication::processEvents();
    }
    int rightEdge() const { return grid->horizontalHeader()->length(); }
    int texts(int column) const { return static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(column); }
};

} // namespace

TEST_F(ColumnFitGrid, NarrowGridShrinksTextColumnsToTheirTextsAndKeepsTheOthers)
{
    ASSERT_GT(rightEdge(), grid->viewport()->width());
    testsupport::expectColumnsLeaveRoom(grid);
    EXPECT_EQ(grid->columnWidth(3), 150) << "a width given keeps";
    const int date = grid->columnWidth(2);

    // Wider, the columns get their room back; all fit.
    m_form->resize(1200, 200);
    QApplication::processEvents();
    EXPECT_LE(rightEdge(), grid->viewport()->width());
    EXPECT_GT(grid->columnWidth(0), texts(0));
    EXPECT_EQ(grid->columnWidth(2), date);
}

TEST_F(ColumnFitGrid, AColumnTheUserSizedKeepsItsWidth)
{
    QHeaderView *header = grid->horizontalHeader();
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
    const int sized = grid->columnWidth(0);
    ASSERT_GT(sized, texts(0) + 30);
    m_form->resize(250, 200);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), sized);
}
