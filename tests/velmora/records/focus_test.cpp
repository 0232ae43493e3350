// The keyboard focus over a click on a button that takes no focus, in every MDI window: it stays on
// the control that had it; and what is typed right after "+" goes where the focus is.
#include "records_fixture.h"

#include "support/events.h"
#include "support/focuscheck.h"

#include "velmora/Einzelteile.h"
#include "velmora/Fahrzeug.h"
#include "velmora/Reparaturen1.h"
#include "velmora/Typen.h"
#include "velmora/Verbrauch1.h"
#include "velmora/Verbrauchgraph.h"
#include "velmora/austausch.h"
#include "velmora/main.h"

#include "platform/db/dataset.h"
#include "platform/report/printer.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/tabs.h"

#include <QApplication>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace velmoratest;
using platform::ui::MsgResult;
using testsupport::FocusClick;
using testsupport::messages;
using testsupport::modals;

namespace {

// Adds three consumption rows, three repairs and three parts for vehicle 1, so every navigator has
// records to move between. It then starts the program and waits until the main window is active,
// because the keyboard focus only lives in an active window.
class VelmoraFocus : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis) VALUES"
            " (1, '2007-05-01 00:00:00', 1, 40, 8, 1.1), (1, '2007-05-02 00:00:00', 1, 30, 6, 1.1),"
            " (1, '2007-05-03 00:00:00', 2, 2, 1, 4);"
            "INSERT INTO Reparaturen (Id, Fid, Datum, Firma, \"Rec-Nr\", Betrag) VALUES"
            " (1, 1, '2007-04-01 00:00:00', 'Meyer', 'R-1', 10), (2, 1, '2007-04-02 00:00:00', 'Schulz', 'R-2', 20),"
            " (3, 1, '2007-04-03 00:00:00', 'Kraus', 'R-3', 30);"
            "INSERT INTO Austausch (Rid, Ersatzteil, Betrag, Typ) VALUES (1, 'Filter', 10, 1), (2, 'Riemen', 20, 2),"
            " (3, 'Bremsbelag', 30, 3);"));
        start();
        velmora::FMain->show();
        QApplication::setActiveWindow(velmora::FMain);
        // Without an active window, the focus checks that follow would have no focus widget to
        // compare.
        ASSERT_TRUE(QTest::qWaitForWindowActive(velmora::FMain));
    }
    // Opens a window through the main window's menu.
    QWidget *open(const char *item)
    {
        // The clicked item brings its window to the front, so the active child is the window it
        // opened.
        EXPECT_TRUE(testsupport::click(velmora::FMain, item));
        QWidget *form = velmora::FMain->ActiveMDIChild();
        EXPECT_TRUE(form);
        return form;
    }
};

// Answers the delete confirmation with No, so the delete buttons leave the records in place.
const auto noDelete = [] { messages().answer(MsgResult::No); };
// Expects the next modal dialog and rejects it, so the dialog buttons change nothing.
const auto cancelDialog = [] { modals().expect([](QDialog *) { return int(QDialog::Rejected); }); };

} // namespace

TEST_F(VelmoraFocus, AClickOnAButtonThatTakesNoFocusLeavesItWhereItWas)
{
    QTemporaryDir out;
    // The printer service writes to a PDF in a temporary directory and is in place before the
    // chart window prints.
    platform::report::PdfPrinterService printers(out.filePath("grafik.pdf"), {"Drucker A"});
    platform::report::setPrinterService(&printers);
    const QList<FocusClick> navigation{
        {"DBNavigator1/nbLast"}, {"DBNavigator1/nbFirst"}, {"DBNavigator1/nbNext"}, {"DBNavigator1/nbPrior"}};
    // The second insert is posted rather than cancelled, so both the cancel and the post paths are
    // checked.
    const QList<FocusClick> editing{{"DBNavigator1/nbInsert"}, {"DBNavigator1/nbCancel"},
                                    {"DBNavigator1/nbInsert"}, {"DBNavigator1/nbPost"},
                                    {"DBNavigator1/nbDelete", noDelete}};
    {
        SCOPED_TRACE("pick lists");
        testsupport::expectFocusKept(open("HerstellerVerbrauchsstoffe1"), "DBGrid1", navigation + editing);
    }
    {
        SCOPED_TRACE("vehicles");
        testsupport::expectFocusKept(open("Fahrzeuge1"), "DBEdit1",
                                     navigation + QList<FocusClick>{{"SpeedButton2", cancelDialog}} + editing);
    }
    {
        SCOPED_TRACE("consumption");
        testsupport::expectFocusKept(open("Verbrauch1"), "EditMenge",
                                     navigation
                                         + QList<FocusClick>{{"SpeedButton1", cancelDialog},
                                                             {"ToolButton2", noDelete},
                                                             {"ToolButton4", cancelDialog},
                                                             // "Datensatz hinzufügen" puts the focus into the date.
                                                             {"ToolButton1", {}, "EditDatum"},
                                                             {"ToolButton3"}});
    }
    {
        SCOPED_TRACE("repairs");
        QWidget *form = open("Reparaturen1");
        const QList<FocusClick> invoices{
            {"DBNavigator3/nbLast"},  {"DBNavigator3/nbFirst"}, {"DBNavigator3/nbNext"},
            {"DBNavigator3/nbPrior"}, {"ToolButton2"},          {"SpeedButton3", noDelete},
            {"SpeedButton2", cancelDialog}, {"ToolButton1", cancelDialog},
            {"DBNavigator3/nbInsert"}, {"DBNavigator3/nbCancel"}, {"DBNavigator3/nbInsert"},
            {"DBNavigator3/nbPost"},  {"DBNavigator3/nbDelete", noDelete},
            {"DBNavigator2/nbNext"},  {"DBNavigator2/nbPrior"}};
        // "Fahrzeug wählen" turns to the page of the vehicles.
        testsupport::expectFocusKept(form, "DBEdit2", invoices, {"SpeedButton1"});
        // The tab is clicked with the mouse at the centre of its rect, as a user would.
        auto *pages = form->findChild<platform::ui::PageControl *>("Control");
        QTabBar *tabs = pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pages->indexOf(velmora::Freparatur->TabSheet2)).center());
        ASSERT_EQ(pages->ActivePage(), velmora::Freparatur->TabSheet2);
        testsupport::expectFocusKept(
            form, "DBGrid2",
            {{"DBNavigator1/nbLast"}, {"DBNavigator1/nbFirst"}, {"DBNavigator1/nbNext"}, {"DBNavigator1/nbPrior"}},
            {"SpeedButton1", "DBNavigator2/nbPrior", "DBNavigator2/nbNext"});
    }
    {
        SCOPED_TRACE("parts");
        testsupport::expectFocusKept(open("Einzelteile1"), "DBGrid1", navigation + editing);
    }
    {
        SCOPED_TRACE("consumption chart");
        testsupport::expectFocusKept(open("GrafikVerbrauch1"), "DBGrid1",
                                     navigation + QList<FocusClick>{{"ToolButton1"}, {"ToolButton2"}});
    }
    // A message with only an Ok button counts as an error. The confirmations answered with No
    // carry other buttons.
    for (const testsupport::RecordedMessage &m : messages().messages())
        EXPECT_NE(m.buttons, platform::ui::MsgButtons::Ok) << "no error: " << m.text.toStdString();
}

TEST_F(VelmoraFocus, WhatIsTypedRightAfterPlusGoesWhereTheFocusIs)
{
    // The repair window: "+" with the focus in the date, then the date and (after Tab) the firm.
    open("Reparaturen1");
    auto *repair = velmora::Freparatur.data();
    // The date field gets the focus first, so the insert can be checked to leave it there.
    QTest::mouseClick(repair->DBEdit1, Qt::LeftButton);
    // Records the focus changes from here on; an empty list means the focus never moved.
    testsupport::FocusMoves moves;
    QTest::mouseClick(repair->DBNavigator3->button(platform::ui::nbInsert), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), repair->DBEdit1);
    EXPECT_EQ(moves.moves(), QStringList()) << "the date keeps the focus all along";
    testsupport::typeText("12.12.2026");
    // Tab must lead from the date to the firm field, as the stored Firma below shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    testsupport::typeText("Meyer");
    QTest::mouseClick(repair->DBNavigator3->button(platform::ui::nbPost), Qt::LeftButton);
    // The typed date must be stored as that day at midnight.
    EXPECT_EQ(count("SELECT count(*) FROM Reparaturen WHERE Fid = 1 AND Datum = '2026-12-12 00:00:00'"
                    " AND Firma = 'Meyer'"),
              1);

    // The consumption window: "Datensatz hinzufügen" puts the focus into the date.
    open("Verbrauch1");
    auto *consumption = velmora::FVerbrauch.data();
    // The focus is put into the quantity first, so the move to the date comes from ToolButton1.
    QTest::mouseClick(consumption->EditMenge, Qt::LeftButton);
    QTest::mouseClick(consumption->ToolButton1, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), consumption->EditDatum);
    testsupport::typeText("11.05.2007");
    QTest::mouseClick(consumption->ToolButton3, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM Verbrauch WHERE Fid = 1 AND Datum = '2007-05-11 00:00:00'"), 1);

    // The parts window: the keyboard stays in the grid, on the new row (its grid edits nothing).
    open("Einzelteile1");
    auto *parts = velmora::Feinzelteile.data();
    // Clicks the centre of row 1 in the viewport, so the grid has the focus before the insert.
    QTest::mouseClick(parts->DBGrid1->viewport(), Qt::LeftButton, {},
                      parts->DBGrid1->visualRect(parts->DBGrid1->model()->index(1, 0)).center());
    // Moves from the earlier windows are dropped, so only the insert here counts.
    moves.clear();
    QTest::mouseClick(parts->DBNavigator1->button(platform::ui::nbInsert), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), parts->DBGrid1);
    EXPECT_EQ(moves.moves(), QStringList());
    EXPECT_EQ(parts->Austausch->State(), platform::db::dsInsert);
    EXPECT_EQ(messages().texts(), QStringList());
}

TEST_F(VelmoraFocus, AbbruchOfThePartsDialogPressedAndReleasedElsewhereKeepsTheTypedText)
{
    open("Reparaturen1");
    modals().expect(
        [](QDialog *d) {
            // The dialog is made the active window and awaited, so its focus behaves as it would
            // for a user.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            auto *dialog = qobject_cast<velmora::Tfaustausch *>(d);
            QTest::mouseClick(dialog->DBEdit1, Qt::LeftButton);
            testsupport::typeText("Zündkerze");
            // The press on Button2 is released elsewhere, which is no click, so the dialog must
            // stay open and keep the text.
            testsupport::pressAndReleaseElsewhere(dialog->Button2);
            EXPECT_EQ(QApplication::focusWidget(), dialog->DBEdit1) << "the focus comes back";
            EXPECT_EQ(dialog->DBEdit1->Text(), "Zündkerze");
            EXPECT_TRUE(d->isVisible());
            // Button1 closes the dialog, and its result goes back to the code that opened it.
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
            return d->result();
        },
        "faustausch");
    // SpeedButton2 opens the parts dialog for the current repair, Id 1, so the stored part gets
    // Rid 1.
    QTest::mouseClick(velmora::Freparatur->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(count("SELECT count(*) FROM Austausch WHERE Ersatzteil = 'Zündkerze' AND Rid = 1"), 1);
    EXPECT_EQ(messages().texts(), QStringList());
}
