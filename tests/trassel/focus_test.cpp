// The keyboard focus over a click on a button that takes no focus, in every MDI window: it stays
// on the control that had it.
#include "fixture.h"

#include "support/events.h"
#include "support/focuscheck.h"

#include "trassel/Main.h"
#include "trassel/Stammdaten.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/tabs.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTest>

using namespace trasseltest;
using testsupport::FocusClick;
using testsupport::messages;
using testsupport::modals;
using testsupport::MsgResult;

namespace {

// Runs the program in editor mode with the mail and export settings filled in and two daily rows
// for the clock's day. This gives the buttons data to act on and lets their dialogs open.
class TrasselFocus : public TrasselTest
{
protected:
    void SetUp() override
    {
        TrasselTest::SetUp();
        // The export folder is created so that the path written to the settings exists.
        const QString exportDir = m_dir->file("export");
        QDir().mkpath(exportDir);
        m_dir->write("mail/liste1.txt", "a@example.org\n");
        m_dir->write("mail/liste2.txt", "b@example.org\n");
        m_dir->write("mail/body.txt", "Guten Tag\n");
        // Replaces the base settings, keeping the database path and adding the three mail files,
        // the subject and the export path.
        writeIni(m_db, "[Mail]\nEmpfaenger=" + m_dir->file("mail/liste1.txt") + "\nEmpfaenger2="
                           + m_dir->file("mail/liste2.txt") + "\nBody=" + m_dir->file("mail/body.txt")
                           + "\nBetreff=Zugdaten\n[Pfade]\nExport=" + exportDir + "\n");
        addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
        addDaily(102, "2007-05-14 00:00:00", "1899-12-30 07:00:00");
        start();
        trassel::FMain->show();
        trassel::FMain->activateWindow();
        // Focus checks need an active window, because keyboard focus goes only to the active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(trassel::FMain));
    }
    // Opens a window through the main window's menu.
    static QWidget *open(const char *item)
    {
        // EXPECT rather than ASSERT: gtest's ASSERT cannot be used in a function that returns a
        // value, so a failed click still returns whatever child is active.
        EXPECT_TRUE(testsupport::click(trassel::FMain, item));
        QWidget *form = trassel::FMain->ActiveMDIChild();
        EXPECT_TRUE(form);
        return form;
    }
};

const auto answerNo = [] { messages().answer(MsgResult::No); };
// Rejects the next modal dialog, so a button that asks for input returns without doing its work.
const auto cancelDialog = [] { modals().expect([](QDialog *) { return int(QDialog::Rejected); }); };
// A train number typed into the current row of the grid that has the focus, handed in with Enter.
const auto typeATrain = [] {
    // The text goes to whatever widget has the focus, so the grid must already hold it.
    testsupport::typeText("777");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
};

void showPage(platform::ui::PageControl *pages, QWidget *page)
{
    QTabBar *tabs = pages->tabBar();
    // The tab is clicked at its centre rather than set in code, so the page changes the way a
    // user's click changes it. The assertion stops the test if the click missed.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pages->indexOf(page)).center());
    ASSERT_EQ(pages->ActivePage(), page);
}

} // namespace

TEST_F(TrasselFocus, AClickOnAButtonThatTakesNoFocusLeavesItWhereItWas)
{
    {
        SCOPED_TRACE("timetable");
        QWidget *form = open("Zeitplan1");
        auto *grid = form->findChild<platform::ui::DBGrid *>("Gitter");
        // A remark typed into the first row, handed in with Enter.
        const auto typeARemark = [grid] {
            // Clicking the cell puts the grid into that row, so the typed text starts an edit for
            // Cancel and Post to act on.
            const QModelIndex remark = grid->model()->index(0, 7);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(remark).center());
            testsupport::typeText("Lok");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        // Each button can have a step run before it: a pending edit for Cancel and Post, or an
        // answer or rejection for the buttons that ask.
        testsupport::expectFocusKept(form, "Gitter",
                                     {{"DBNavigator1/nbLast"},
                                      {"DBNavigator1/nbFirst"},
                                      {"DBNavigator1/nbNext"},
                                      {"DBNavigator1/nbPrior"},
                                      {"DBNavigator1/nbCancel", typeARemark},
                                      {"DBNavigator1/nbPost", typeARemark},
                                      {"Tagesbeginn"},
                                      {"tagloeschen", answerNo},
                                      {"btbericht", cancelDialog},
                                      {"Exportieren"},
                                      {"Mail", cancelDialog},
                                      {"ankunft"},
                                      {"Folgetag"},
                                      {"Sonderzug", cancelDialog}});
    }
    {
        SCOPED_TRACE("master data");
        QWidget *form = open("Stammdaten1");
        // The page control and its tabs are members of the concrete form, so the cast must succeed
        // before the other pages can be shown.
        auto *stammdaten = qobject_cast<trassel::TFStammdaten *>(form);
        ASSERT_TRUE(stammdaten);
        // Post gets a number typed first so it has something to hand in. Delete is answered No so
        // the row stays.
        const QList<FocusClick> trains{{"ToolButton1"},
                                       {"DBNavigator2/nbLast"},
                                       {"DBNavigator2/nbFirst"},
                                       {"DBNavigator2/nbNext"},
                                       {"DBNavigator2/nbPrior"},
                                       {"DBNavigator2/nbInsert"},
                                       {"DBNavigator2/nbCancel"},
                                       {"DBNavigator2/nbPost", typeATrain},
                                       {"DBNavigator2/nbDelete", answerNo},
                                       {"ToolButton3"}};
        testsupport::expectFocusKept(form, "DBGrid2", trains);
        // The groups grid is on another page and cannot take the focus until that page is shown.
        showPage(stammdaten->PageControl, stammdaten->TabGruppen);
        testsupport::expectFocusKept(form, "DBGrid1",
                                     {{"DBNavigator1/nbLast"},
                                      {"DBNavigator1/nbFirst"},
                                      {"DBNavigator1/nbNext"},
                                      {"DBNavigator1/nbPrior"},
                                      {"DBNavigator1/nbInsert"},
                                      {"DBNavigator1/nbCancel"},
                                      {"DBNavigator1/nbPost", typeATrain},
                                      {"DBNavigator1/nbDelete", answerNo}});
        showPage(stammdaten->PageControl, stammdaten->TabEmail);
        testsupport::expectFocusKept(
            form, "editBetreff", {{"SpeedButton1"}, {"SpeedButton2"}, {"SpeedButton3"}, {"SpeedButton4"}});
    }
    {
        SCOPED_TRACE("weekly evaluation");
        testsupport::expectFocusKept(open("Wochenauswertung1"), "box", {{"SpeedButton1"}, {"SpeedButton2"}});
    }
    // A button may leave the focus alone and still fail its work, so every message with an error
    // icon fails the test and shows its text.
    for (const testsupport::RecordedMessage &m : messages().messages())
        EXPECT_NE(m.icon, testsupport::MsgIcon::Error) << m.text.toStdString();
}
