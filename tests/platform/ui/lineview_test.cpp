// The read-only line view: text, caret moves, selection with keys and mouse, copy.
#include "platform/ui/lineview.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using platform::sys::LineStore;
using platform::ui::LineView;

namespace {

// Lines are appended in order; the store is handed out shared, as setSource takes it.
std::shared_ptr<LineStore> store(const QStringList &lines)
{
    auto s = std::make_shared<LineStore>();
    for (const QString &line : lines)
        s->append(line);
    return s;
}

struct ViewTest : ::testing::Test
{
    // A fixed-width font gives every character the advance of 'M'; the mouse test works out its
    // click points from that width.
    ViewTest()
    {
        QFont courier(QStringLiteral("Courier"));
        courier.setStyleHint(QFont::TypeWriter);
        view.setFont(courier);
        // 200 pixels is far less than 100 lines, so PageDown and Ctrl+End have to scroll.
        view.resize(400, 200);
        view.show();
    }
    LineView view;
};

} // namespace

TEST_F(ViewTest, ShowsItsSourceAndEmpties)
{
    view.setSource(store({"eins", "zwei\tdrei", ""}));
    EXPECT_EQ(view.lineCount(), 3);
    // Lines are joined with "\n" and the last, empty line adds nothing after the final "\n"; the
    // tab stays a single character.
    EXPECT_EQ(view.Text(), "eins\nzwei\tdrei\n");
    view.clear();
    EXPECT_EQ(view.lineCount(), 0);
    EXPECT_EQ(view.Text(), "");
}

TEST_F(ViewTest, KeysMoveTheCaretAndShiftSelects)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    view.setSource(store(lines));
    view.setFocus();

    // From the caret at (0, 0), Shift+Right then Shift+Down ends at (1, 1), which selects "Zeile
    // 0\nZ".
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "Zeile 0\nZ");
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedText(), "Zeile 0\nZeile 1");
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Zeile 0\nZeile 1");

    // PageDown without Shift moves the caret down more than one line and drops the selection.
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_GT(view.caret().line, 1);
    EXPECT_EQ(view.selectedText(), "");
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.caret(), (LineView::Pos{99, 8}));
    EXPECT_GT(view.firstVisibleLine(), 80); // the caret is in view
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Home from the end selects the whole text.
    EXPECT_EQ(view.selectedText(), view.Text());
    // Right drops the selection; Ctrl+A then selects everything again.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectedText(), view.Text());
}

TEST_F(ViewTest, MouseSelectsWhereItIsPressedAndDragged)
{
    view.setSource(store({"\tTab davor", "zweite Zeile"}));
    const QFontMetrics fm(view.font());
    // cw is one character's width in the fixed-width font.
    const int cw = fm.horizontalAdvance(u'M');
    // Past the tab (eight columns) and two characters into the first line.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(10 * cw + 1, fm.height() / 2));
    EXPECT_EQ(view.caret(), (LineView::Pos{0, 3}));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(6 * cw + 1, fm.height() + 2));
    EXPECT_EQ(view.selectedText(), "b davor\nzweite");
}
