// The keyboard focus over a click on a button that takes no focus, in every MDI window: it stays
// on the control that had it.
#include "fixture.h"

#include "support/events.h"
#include "support/focuscheck.h"

#include "kontira/main.h"

#include "platform/sys/textfile.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QTest>

using namespace kontiratest;
using testsupport::FocusClick;
using testsupport::messages;
using testsupport::modals;
using testsupport::MsgResult;

namespace {

// Starts the whole program and makes its main window shown and active, since the keyboard focus
// checks need an active window.
class KontiraFocus : public KontiraTest
{
protected:
    void SetUp() override
    {
        KontiraTest::SetUp();
        // Action values for the option boxes of the job window.
        exec(QStringLiteral("INSERT INTO U_Aktion VALUES ('Laden'), ('Löschen'), ('Umfuhr');"));
        // Puts the delivered SQL file into the program folder, where the billing window opened
        // below finds it.
        m_dir->writeText("sql/AbrechnungErstellen.txt",
                         platform::sys::readTextFile(sourceFile("sql/AbrechnungErstellen.txt")));
        start();
        kontira::Fmain->show();
        kontira::Fmain->activateWindow();
        // The ASSERT ends SetUp if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(kontira::Fmain));
    }
    // Opens a window through the main window's menu.
    static QWidget *open(const char *item)
    {
        EXPECT_TRUE(testsupport::click(kontira::Fmain, item));
        // The window the item opened, taken as the active MDI child. A null result fails the
        // expectation but is still returned.
        QWidget *form = kontira::Fmain->ActiveMDIChild();
        EXPECT_TRUE(form);
        return form;
    }
    // Chooses "Bearbeiten" in the window's mode box with the keyboard.
    static void editMode(QWidget *form)
    {
        auto *modus = form->findChild<platform::ui::ComboBox *>("Modus");
        ASSERT_TRUE(modus);
        modus->setFocus();
        // Down moves the mode box from index 0 to index 1, "Bearbeiten". The ASSERT stops the test
        // if the box did not change.
        QTest::keyClick(modus, Qt::Key_Down);
        ASSERT_EQ(modus->currentIndex(), 1);
    }
};

// Answers the next message box with No, so the delete and save questions leave the data as it was.
const auto answerNo = [] { messages().answer(MsgResult::No); };
// Rejects the next modal dialog, as if it were cancelled.
const auto cancelDialog = [] { modals().expect([](QDialog *) { return int(QDialog::Rejected); }); };

} // namespace

TEST_F(KontiraFocus, AClickOnAButtonThatTakesNoFocusLeavesItWhereItWas)
{
    // The four record navigation buttons, used again for the option lists.
    const QList<FocusClick> navigation{
        {"DBNavigator1/nbLast"}, {"DBNavigator1/nbFirst"}, {"DBNavigator1/nbNext"}, {"DBNavigator1/nbPrior"}};
    {
        // First: opening it closes every other window.
        SCOPED_TRACE("billing run");
        // Jahredit must keep the focus over clicks on the year's up and down arrows.
        testsupport::expectFocusKept(open("TBAbrechnung"), "Jahredit", {{"Jahr/up"}, {"Jahr/down"}});
    }
    {
        SCOPED_TRACE("addresses");
        QWidget *form = open("Adressen1");
        // Edit mode, so the buttons that change data are enabled.
        editMode(form);
        QWidget *name = form->findChild<QWidget *>("edName");
        // Typing into the name makes the record dirty before the following cancel or post.
        const auto typeInName = [name] { QTest::keyClick(name, Qt::Key_X); };
        // A new amount typed into the first price row; then back into the name.
        const auto changeAPrice = [form, name] {
            auto *prices = form->findChild<platform::ui::DBGrid *>("DBGrid2");
            // Column 1 of the first row in the price grid holds the net amount.
            const QModelIndex netto = prices->model()->index(0, 1);
            QTest::mouseClick(prices->viewport(), Qt::LeftButton, {}, prices->visualRect(netto).center());
            // F2 opens the cell editor. Ctrl+A then selects its text, so "260" replaces the old
            // amount.
            QTest::keyClick(prices, Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            testsupport::typeText("260");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The click back into the name gives edName the focus again before the next click is
            // checked.
            QTest::mouseClick(name, Qt::LeftButton);
        };
        // On the customer with a price ("Hansa Logistik", the second by name).
        testsupport::expectFocusKept(form, "edName",
                                     QList<FocusClick>{{"DBNavigator1/nbLast"},
                                                       {"DBNavigator1/nbFirst"},
                                                       {"DBNavigator1/nbNext"},
                                                       {"ToolButton4", answerNo},
                                                             {"ToolButton6"},
                                                             {"DBNavigator3/nbCancel"},
                                                             {"ToolButton6"},
                                                             {"DBNavigator3/nbPost", changeAPrice},
                                                             {"ToolButton8", answerNo},
                                                             {"DBNavigator2/nbCancel", typeInName},
                                                             {"DBNavigator2/nbPost", typeInName},
                                                             {"ToolButton3"},
                                                             {"DBNavigator2/nbCancel"},
                                                             {"DBNavigator1/nbPrior"}});
    }
    {
        SCOPED_TRACE("places");
        // The new place's name typed into the grid and handed in with Enter.
        const auto typeAPlace = [] {
            // Typed into the new row's cell and handed in with Return before the post is clicked.
            testsupport::typeText("Wedel");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        testsupport::expectFocusKept(open("Ortebearbeiten1"), "DBGrid1",
                                     {{"ToolButton6"},
                                      {"DBNavigator1/nbCancel"},
                                      {"ToolButton6"},
                                      {"DBNavigator1/nbPost", typeAPlace},
                                      {"ToolButton8", answerNo}});
    }
    {
        SCOPED_TRACE("option lists");
        testsupport::expectFocusKept(open("Optionen1"), "DBGrid1",
                                     navigation
                                         + QList<FocusClick>{{"DBNavigator1/nbInsert"},
                                                             {"DBNavigator1/nbCancel"},
                                                             {"DBNavigator1/nbInsert"},
                                                             {"DBNavigator1/nbPost"},
                                                             {"DBNavigator1/nbDelete", answerNo}});
    }
    {
        SCOPED_TRACE("container jobs");
        QWidget *form = open("Container1");
        editMode(form);
        QWidget *number = form->findChild<QWidget *>("edCtrNr");
        // Typing a digit makes the job dirty before the cancel or post that follows.
        const auto typeInNumber = [number] { QTest::keyClick(number, Qt::Key_7); };
        // The buttons beside the option boxes put the focus into their box; "Anlegen" into the date.
        testsupport::expectFocusKept(form, "edCtrNr",
                                     {{"DBNavigator2/nbLast"},
                                      {"DBNavigator2/nbFirst"},
                                      {"DBNavigator2/nbNext"},
                                      {"DBNavigator2/nbPrior"},
                                      {"tbdelete", answerNo},
                                      {"Ort1", cancelDialog},
                                      {"Ort2", cancelDialog},
                                      {"SpeedButton1", {}, "edFuss1"},
                                      {"SpeedButton2", {}, "edCtrtyp1"},
                                      {"SpeedButton3", {}, "edAufnahme1"},
                                      {"SpeedButton4", {}, "edAktion1"},
                                      {"SpeedButton5", {}, "edRueckgabe1"},
                                      {"DBNavigator1/nbCancel", typeInNumber},
                                      {"DBNavigator1/nbPost", typeInNumber},
                                      {"tbinsert", {}, "edDatum"}});
    }
    // Only message boxes with a lone Ok button count as errors here. The questions answered above
    // have other buttons.
    for (const testsupport::RecordedMessage &m : messages().messages())
        EXPECT_NE(m.buttons, platform::ui::MsgButtons::Ok) << "no error: " << m.text.toStdString();
}
