/*
 * Tests the address window, which lists customers or contractors and the place prices of the
 * current address. The fixture starts the program, opens the window from the menu, and keeps the
 * address and customer-price tables so tests can locate, edit and read rows directly. AdresseTest
 * drives the form by calling its change handlers and clicking tool buttons. AdresseByHandTest
 * instead sends real mouse clicks and key presses to the focused control. Checks cover the kind
 * filter, the view and edit modes, delete questions, closing with unsaved changes, and price rows
 * tied to an address id and a place id.
 */
#include "fixture.h"

#include "kontira/Adresse.h"
#include "kontira/Container.h"
#include "kontira/Daten.h"
#include "kontira/main.h"

#include "platform/sys/errors.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kontiratest;
using kontira::Data;
using kontira::FAdresse;
using kontira::FContainer;
using kontira::Fmain;
using platform::db::dsBrowse;
using platform::db::dsEdit;
using platform::db::dsInsert;
using testsupport::messages;
using testsupport::MsgIcon;
using testsupport::MsgResult;

namespace {

class AdresseTest : public KontiraTest
{
protected:
    void SetUp() override
    {
        KontiraTest::SetUp();
        start();
        ASSERT_TRUE(testsupport::click(Fmain, "Adressen1"));
        ASSERT_TRUE(FAdresse);
        // Both tables are taken only after the window has opened, so each test works on the same
        // datasets the window's grids and edits show.
        adresse = Data->Adresse;
        prices = Data->KundenPreise;
    }

    // Sets the mode box and calls its handler directly. Index 0 is the view mode the window opens
    // in, and index 1 unlocks the price list and the edits.
    void mode(int index)
    {
        FAdresse->Modus->setItemIndex(index);
        FAdresse->ModusChange();
    }

    // Sets the kind box and calls its handler. Index 0 filters the addresses with "not
    // Unternehmer" (customers), and index 1 with "Unternehmer" (contractors).
    void kind(int index)
    {
        FAdresse->typBox->setItemIndex(index);
        FAdresse->typBoxChange();
    }

    // Reads one grid column through the grid's model using the display role, so values are
    // compared as the grid shows them.
    static QStringList column(platform::ui::DBGrid *grid, int col)
    {
        QStringList values;
        auto *model = grid->dataModel();
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->data(model->index(r, col), Qt::DisplayRole).toString();
        return values;
    }

    // Pending deletes are flushed after Close, so FAdresse becomes null only when the window
    // really closed. A refused close leaves it set.
    void closeWindow()
    {
        FAdresse->Close();
        flushDeletes();
    }

    platform::db::Table *adresse = nullptr;
    platform::db::Table *prices = nullptr;
};

} // namespace

TEST_F(AdresseTest, OpensOnCustomersInViewModeAndTheTypeBoxFilters)
{
    EXPECT_EQ(FAdresse->windowTitle(), "Adressen");
    EXPECT_EQ(FAdresse->Modus->Text(), "Ansicht");
    EXPECT_FALSE(FAdresse->edName->isEnabled());
    EXPECT_TRUE(FAdresse->Hinweis->isVisibleTo(FAdresse));
    EXPECT_FALSE(FAdresse->edMatchcode->isVisibleTo(FAdresse));
    EXPECT_EQ(FAdresse->DBGrid1->dataModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Stundensatz");
    EXPECT_EQ(FAdresse->DBGrid2->dataModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              "(VB) netto");

    EXPECT_EQ(column(FAdresse->DBGrid1, 0),
              QStringList({"Baltic Papierwerke und Verpackungsmaschinen Vertriebsgesellsc", "Hansa Logistik"}));
    ASSERT_TRUE(adresse->Locate("Name", "Hansa Logistik"));
    EXPECT_EQ(column(FAdresse->DBGrid2, 0), QStringList({"Hamburg CTA"}));
    // The hourly rate is shown formatted as a euro amount with a decimal comma.
    EXPECT_EQ(FAdresse->edSTDsatz->text(), "45,00 €");

    kind(1);
    EXPECT_EQ(adresse->Filter(), "Unternehmer");
    EXPECT_EQ(column(FAdresse->DBGrid1, 0), QStringList({"Becker Transporte", "Özdemir Containerdienst"}));
    EXPECT_EQ(FAdresse->edName->text(), "Becker Transporte");
    EXPECT_TRUE(FAdresse->edUnternehmer->Checked());
    // The price grid follows the current address after the filter switch.
    EXPECT_EQ(column(FAdresse->DBGrid2, 0), QStringList({"Kiel"}));

    // A kind without addresses: empty grids, a blank page, and "Löschen" has nothing to delete.
    exec("DELETE FROM Adresse WHERE Unternehmer = 1");
    adresse->Refresh();
    EXPECT_EQ(FAdresse->DBGrid1->dataModel()->rowCount(), 0);
    EXPECT_EQ(FAdresse->DBGrid2->dataModel()->rowCount(), 0);
    EXPECT_EQ(FAdresse->edName->text(), "");
    EXPECT_EQ(FAdresse->edSTDsatz->text(), "");
    // The scripted Yes is ready in case the delete question comes. Instead the empty dataset makes
    // the delete fail with the error checked next, and both customers remain.
    messages().answer(MsgResult::Yes, "Wollen Sie \"\" wirklich löschen");
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton4"));
    EXPECT_EQ(messages().last().text, "Operation bei leerer Datenmenge nicht ausführbar");
    EXPECT_EQ(count("SELECT count(*) FROM Adresse"), 2);

    kind(0);
    // Switching back restores the customer filter and both rows.
    EXPECT_EQ(adresse->Filter(), "not Unternehmer");
    EXPECT_EQ(FAdresse->DBGrid1->dataModel()->rowCount(), 2);
}

TEST_F(AdresseTest, NeuFromTheOverviewInViewModeEditsANewAddress)
{
    FAdresse->PageControl1->setActivePage(FAdresse->Uebersicht);
    // ToolButton3 (new) on the overview page in view mode switches to edit mode, moves to the
    // entry page, opens an insert and focuses the name edit.
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton3"));
    EXPECT_EQ(FAdresse->Modus->Text(), "Bearbeiten");
    EXPECT_TRUE(FAdresse->edName->isEnabled());
    EXPECT_FALSE(FAdresse->Hinweis->isVisibleTo(FAdresse));
    EXPECT_EQ(FAdresse->PageControl1->ActivePage(), FAdresse->Eingabe);
    EXPECT_EQ(adresse->State(), dsInsert);
    EXPECT_EQ(FAdresse->edName->text(), "");
    EXPECT_EQ(FAdresse->focusWidget(), FAdresse->edName);

    // Texts longer than their fields are cut; a bad amount is refused with the row kept.
    adresse->FieldByName("Name")->SetAsString("Abel Kaffee");
    // PLZ keeps eight of the nine characters typed, so "123456789" is stored as "12345678".
    adresse->FieldByName("PLZ")->SetAsString("123456789");
    // A non-numeric rate throws, but the insert stays open and can still be posted.
    EXPECT_THROW(adresse->FieldByName("Stundensatz")->SetAsString("zehn"), std::exception);
    EXPECT_EQ(adresse->State(), dsInsert);
    adresse->Post();
    EXPECT_EQ(scalar("SELECT PLZ FROM Adresse WHERE Name = 'Abel Kaffee'").toString(), "12345678");
    // An address created while customers are shown is stored with Unternehmer 0.
    EXPECT_EQ(scalar("SELECT Unternehmer FROM Adresse WHERE Name = 'Abel Kaffee'").toString(), "0");
}

TEST_F(AdresseTest, LoeschenAsksWithTheNameInBothModes)
{
    for (int m : {0, 1}) {
        SCOPED_TRACE(m);
        mode(m);
        ASSERT_TRUE(adresse->Locate("Name", "Hansa Logistik"));
        // Messages are cleared so last() below is this iteration's question, which comes with a
        // warning icon.
        messages().clear();
        messages().answer(MsgResult::No);
        ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton4"));
        EXPECT_EQ(messages().last().text, "Wollen Sie \"Hansa Logistik\" wirklich löschen");
        EXPECT_EQ(messages().last().icon, MsgIcon::Warning);
        EXPECT_EQ(count("SELECT count(*) FROM Adresse WHERE Name = 'Hansa Logistik'"), 1);
        messages().answer(MsgResult::Yes, "Wollen Sie \"Hansa Logistik\" wirklich löschen");
        ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton4"));
        // With the row deleted, its one price row with Kundenid 1 is still there.
        EXPECT_EQ(count("SELECT count(*) FROM Adresse WHERE Name = 'Hansa Logistik'"), 0);
        // Only the address goes; its prices stay.
        EXPECT_EQ(count("SELECT count(*) FROM Kundenpreise WHERE Kundenid = 1"), 1);
        // The address is put back under id 1 and the table refreshed, so the next mode finds it
        // and its price row again.
        exec("INSERT INTO Adresse (id, Name) VALUES (1, 'Hansa Logistik')");
        adresse->Refresh();
    }
}

TEST_F(AdresseTest, ClosingAsksAboutAnUnsavedAddress)
{
    struct Case
    {
        MsgResult answer;
        bool closes;
        const char *stored;
    };
    // Per close answer: whether the window closes and the rate then stored. Cancel keeps the
    // window and the edit with 45 stored. No closes and drops the edit. Yes saves 47,50, which the
    // database returns as "47.5".
    const Case cases[] = {
        {MsgResult::Cancel, false, "45"},
        {MsgResult::No, true, "45"},
        {MsgResult::Yes, true, "47.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        // A previous case closed the window, so it is reopened through the tool bar before
        // editing.
        if (!FAdresse) {
            ASSERT_TRUE(testsupport::click(Fmain, "TBAdressen"));
        }
        ASSERT_TRUE(adresse->Locate("Name", "Hansa Logistik"));
        adresse->Edit();
        adresse->FieldByName("Stundensatz")->SetAsString("47,50");
        messages().clear();
        messages().answer(c.answer, SaveQuestion);
        closeWindow();
        EXPECT_EQ(!FAdresse, c.closes);
        EXPECT_EQ(scalar("SELECT Stundensatz FROM Adresse WHERE id = 1").toString(), c.stored);
        if (!c.closes) {
            // After Cancel, the edit is still pending with 47.5, and it is cancelled so the next
            // case starts clean.
            EXPECT_EQ(adresse->State(), dsEdit);
            EXPECT_EQ(adresse->FieldByName("Stundensatz")->AsFloat(), 47.5);
            adresse->Cancel();
        }
    }
    // A save refused by the database keeps the window open with the edit.
    ASSERT_TRUE(testsupport::click(Fmain, "Adressen1"));
    adresse->Edit();
    adresse->FieldByName("Name")->SetAsString("Gesperrt");
    // The hook throws on every post, standing for a database that refuses the save.
    adresse->BeforePost = [](platform::db::DataSet &) {
        throw platform::sys::EDatabaseError(QStringLiteral("Datensatz gesperrt"));
    };
    messages().clear();
    messages().answer(MsgResult::Yes, SaveQuestion);
    closeWindow();
    EXPECT_TRUE(FAdresse);
    EXPECT_EQ(messages().last().text, "Datensatz gesperrt");
    EXPECT_EQ(adresse->State(), dsEdit);
    // The hook is removed before Cancel and the final close, so they run without the error.
    adresse->BeforePost = nullptr;
    adresse->Cancel();
    // Without an edit: no question.
    messages().clear();
    closeWindow();
    EXPECT_FALSE(FAdresse);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(AdresseTest, PriceRowsAskNamingThePlaceAndArePostedOnClose)
{
    mode(1);
    ASSERT_TRUE(adresse->Locate("Name", "Hansa Logistik"));
    // The place delete is refused with No. Its question names the place with a question icon, and
    // both price rows remain.
    messages().answer(MsgResult::No);
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton8"));
    EXPECT_EQ(messages().last().text, "Wollen Sie den Ort Hamburg CTA wirklich löschen?");
    EXPECT_EQ(messages().last().icon, MsgIcon::Question);
    EXPECT_EQ(count("SELECT count(*) FROM Kundenpreise"), 2);

    // A new price row, its place picked by name, is saved silently when the window closes.
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton6"));
    EXPECT_EQ(prices->State(), dsInsert);
    // The place is set by its name. The stored row below has zielid 2, so the name is turned into
    // the place id.
    prices->FieldByName("Ort")->SetAsString("Kiel");
    prices->FieldByName("netto")->SetAsString("199,90");
    messages().clear();
    closeWindow();
    EXPECT_FALSE(FAdresse);
    EXPECT_EQ(messages().count(), 0);
    // "199,90" is stored as 199.9. Closing posted the row without asking.
    EXPECT_EQ(scalar("SELECT netto FROM Kundenpreise WHERE Kundenid = 1 AND zielid = 2").toString(), "199.9");

    ASSERT_TRUE(testsupport::click(Fmain, "Adressen1"));
    mode(1);
    ASSERT_TRUE(adresse->Locate("Name", "Hansa Logistik"));
    // zielid 1 is the place named in the delete question, and Yes removes that price row.
    ASSERT_TRUE(prices->Locate("zielid", 1));
    messages().answer(MsgResult::Yes, "Wollen Sie den Ort Hamburg CTA wirklich löschen?");
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton8"));
    EXPECT_EQ(count("SELECT count(*) FROM Kundenpreise WHERE Kundenid = 1"), 1);
}

TEST_F(AdresseTest, APriceRowForANewAddressCarriesItsId)
{
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton3"));
    adresse->FieldByName("Name")->SetAsString("Abel Kaffee");
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton6"));
    // ToolButton6 (new price row) on an unsaved address first posts the address. The price row
    // then carries the id the database just assigned.
    EXPECT_EQ(adresse->State(), dsBrowse);
    const int id = scalar("SELECT id FROM Adresse WHERE Name = 'Abel Kaffee'").toInt();
    // The new address's id must be greater than 4.
    ASSERT_GT(id, 4);
    EXPECT_EQ(prices->State(), dsInsert);
    EXPECT_EQ(prices->FieldByName("Kundenid")->AsInteger(), id);
    prices->FieldByName("Ort")->SetAsString("Hamburg CTA");
    prices->FieldByName("netto")->SetAsFloat(120);
    prices->Post();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Kundenpreise WHERE Kundenid = %1 AND zielid = 1").arg(id)),
              1);

    // A save that fails shows its error and adds no price row.
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton3"));
    adresse->FieldByName("Name")->SetAsString("Gesperrt");
    adresse->BeforePost = [](platform::db::DataSet &) {
        throw platform::sys::EDatabaseError(QStringLiteral("Datensatz gesperrt"));
    };
    messages().clear();
    // If posting the address fails, the error is shown, the address stays in insert, and no price
    // row is opened.
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton6"));
    EXPECT_EQ(messages().last().text, "Datensatz gesperrt");
    EXPECT_EQ(adresse->State(), dsInsert);
    EXPECT_EQ(prices->State(), dsBrowse);
    adresse->BeforePost = nullptr;

    // A new contractor saved from the customers leaves the list: no price row for anyone else.
    adresse->FieldByName("Name")->SetAsString("Neu Trucking");
    adresse->FieldByName("Unternehmer")->SetAsBoolean(true);
    // The new address is saved as a contractor while customers are shown, so it leaves the
    // filtered list and no price row is opened for whichever address becomes current.
    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton6"));
    EXPECT_EQ(prices->State(), dsBrowse);
    EXPECT_EQ(count("SELECT count(*) FROM Adresse WHERE Name = 'Neu Trucking' AND Unternehmer = 1"), 1);
    // Three price rows: the two from the test data and the one added above.
    EXPECT_EQ(count("SELECT count(*) FROM Kundenpreise"), 3);
}

TEST_F(AdresseTest, ThePriceListIsLockedInViewMode)
{
    ASSERT_TRUE(adresse->Locate("Name", "Hansa Logistik"));
    EXPECT_EQ(FAdresse->DBGrid2->dataModel()->rowCount(), 1);
    // View mode disables the price grid, its new and delete buttons, and the name edit.
    EXPECT_FALSE(FAdresse->DBGrid2->isEnabled());
    EXPECT_FALSE(FAdresse->ToolButton6->isEnabled());
    EXPECT_FALSE(FAdresse->ToolButton8->isEnabled());
    EXPECT_FALSE(FAdresse->edName->isEnabled());
    // The tool bar works in both modes.
    EXPECT_TRUE(FAdresse->ToolButton3->isEnabled());
    EXPECT_TRUE(FAdresse->ToolButton4->isEnabled());
    mode(1);
    EXPECT_TRUE(FAdresse->DBGrid2->isEnabled());
    EXPECT_TRUE(FAdresse->ToolButton6->isEnabled());
}

namespace {

// The address window driven with mouse and keys.
class AdresseByHandTest : public AdresseTest
{
protected:
    void SetUp() override
    {
        AdresseTest::SetUp();
        // Keys go to the focused control of the active window.
        Fmain->show();
        Fmain->activateWindow();
        // Waits until the main window is active; key clicks sent before then would not reach the
        // focused control.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Fmain));
    }
    // Picks an item of a drop-down list with the arrow keys.
    static void choose(platform::ui::ComboBox *box, int index)
    {
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static void key(Qt::Key k) { QTest::keyClick(focused(), k); }
    static void type(const QString &text) { QTest::keyClicks(focused(), text); }
    // Opens the editor of a cell of the price list's current row with the mouse: a click makes
    // the cell current, a click on the current cell (past the double-click time) opens it.
    void editPriceCell(int column)
    {
        auto *grid = FAdresse->DBGrid2;
        // RecNo is 1-based and model rows are 0-based, so record 2 is model row 1.
        const QModelIndex cell = grid->model()->index(prices->RecNo() - 1, column);
        const QPoint at = grid->visualRect(cell).center();
        if (grid->currentIndex() != cell) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            ASSERT_EQ(grid->currentIndex(), cell);
            QTest::qWait(QApplication::doubleClickInterval() + 100);
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        // The editor must be a focused child of the grid, not the grid itself, or the typed keys
        // would go to the grid.
        ASSERT_TRUE(focused() && focused() != grid && grid->isAncestorOf(focused()));
    }
    // Puts the window in edit mode with the keys, makes the address current and opens a new price
    // row. The test fails unless the price table is inserting.
    void newPriceRowFor(const QString &name)
    {
        choose(FAdresse->Modus, 1);
        ASSERT_TRUE(adresse->Locate("Name", name));
        ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton6"));
        ASSERT_EQ(prices->State(), dsInsert);
    }
    // Posts the price row through the price navigator's post button.
    void postPrice() { ASSERT_TRUE(testsupport::click(FAdresse->DBNavigator3, "nbPost")); }
};

} // namespace

// The place comes from the drop-down of the places and sets the price row's place id; the job
// window then finds the price for that customer and place.
TEST_F(AdresseByHandTest, APriceRowTakesItsPlaceFromTheDropDown)
{
    newPriceRowFor("Hansa Logistik");
    editPriceCell(0);
    auto *place = qobject_cast<platform::ui::ComboBox *>(focused());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Items(), QStringList({"Hamburg CTA", "Kiel"}));
    // The place list is not editable and offers only the known places. Typing "K" selects Kiel.
    EXPECT_FALSE(place->isEditable());
    type("K");
    EXPECT_EQ(place->currentText(), "Kiel");
    // Leaving the cell writes Kiel's place id, 2, into zielid, and focus moves on to the amount
    // cell.
    key(Qt::Key_Tab);
    EXPECT_EQ(prices->FieldByName("zielid")->AsInteger(), 2);
    type("199,90");
    key(Qt::Key_Return);
    postPrice();
    EXPECT_EQ(prices->State(), dsBrowse);
    EXPECT_EQ(column(FAdresse->DBGrid2, 0), QStringList({"Hamburg CTA", "Kiel"}));
    EXPECT_EQ(scalar("SELECT netto FROM Kundenpreise WHERE Kundenid = 1 AND zielid = 2").toDouble(), 199.9);
    EXPECT_EQ(messages().count(), 0);

    // Job "10" is Hansa's: choosing Kiel there finds the new price.
    ASSERT_TRUE(FContainer);
    FContainer->Modus->setFocus();
    // Moves the job window's mode box one step down before the job's place is chosen.
    QTest::keyClick(FContainer->Modus, Qt::Key_Down);
    ASSERT_TRUE(Data->Dispo->Locate("PosNr", "10"));
    // The place dialog script makes Kiel current and presses Button1. The job's customer net price
    // is then taken from the new price row, 199.9.
    testsupport::modals().expect(
        testsupport::ModalDouble::press("Button1", [](QDialog *) { ASSERT_TRUE(Data->Ziele->Locate("Ort", "Kiel")); }),
        "FOrtwahl");
    ASSERT_TRUE(testsupport::click(FContainer, "Ort1"));
    EXPECT_EQ(scalar("SELECT NettoKunde FROM dispo WHERE PosNr = '10'").toDouble(), 199.9);
    EXPECT_EQ(messages().count(), 0);
}

// Without a place the row is refused naming the column and stays in edit; a place typed that is
// not in the list is not taken; nothing is written.
TEST_F(AdresseByHandTest, APriceRowWithoutAPlaceIsRefused)
{
    newPriceRowFor("Hansa Logistik");
    // The amount is entered first, so the row has a value but no place.
    editPriceCell(1);
    type("75");
    key(Qt::Key_Return);
    editPriceCell(0);
    auto *place = qobject_cast<platform::ui::ComboBox *>(focused());
    ASSERT_TRUE(place);
    type("Berlin");
    // A name not in the list selects nothing, and zielid stays null.
    EXPECT_EQ(place->currentText(), "");
    key(Qt::Key_Return);
    EXPECT_TRUE(prices->FieldByName("zielid")->IsNull());

    postPrice();
    // The post is refused with a message naming the column. The row stays in insert with its
    // amount of 75.
    EXPECT_EQ(messages().last().text, "Feld 'Ort' muss einen Wert haben");
    EXPECT_EQ(prices->State(), dsInsert);
    EXPECT_EQ(prices->FieldByName("netto")->AsFloat(), 75);
    // Closing posts the row: refused the same way, the window stays.
    messages().clear();
    closeWindow();
    ASSERT_TRUE(FAdresse);
    EXPECT_EQ(messages().last().text, "Feld 'Ort' muss einen Wert haben");
    EXPECT_EQ(prices->State(), dsInsert);
    EXPECT_EQ(count("SELECT count(*) FROM Kundenpreise"), 2);
    // Escape on the price grid cancels the insert; the table still has only its two rows.
    QTest::keyClick(FAdresse->DBGrid2, Qt::Key_Escape);
    EXPECT_EQ(prices->State(), dsBrowse);
    EXPECT_EQ(count("SELECT count(*) FROM Kundenpreise"), 2);
}

// A new address saved without the tick leaves the contractors' list (it is a customer); one
// saved with the tick stays.
TEST_F(AdresseByHandTest, ANewAddressLeavesTheContractorsUnlessTicked)
{
    choose(FAdresse->typBox, 1);
    const QStringList contractors{"Becker Transporte", "Özdemir Containerdienst"};
    // The tests start from the contractors shown by keys.
    ASSERT_EQ(column(FAdresse->DBGrid1, 0), contractors);

    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton3"));
    ASSERT_EQ(focused(), FAdresse->edName);
    type("Abel Kaffee");
    ASSERT_TRUE(testsupport::click(FAdresse->DBNavigator2, "nbPost"));
    // The new address saved without the tick is stored as a customer.
    EXPECT_EQ(count("SELECT count(*) FROM Adresse WHERE Name = 'Abel Kaffee' AND Unternehmer = 0"), 1);
    EXPECT_EQ(column(FAdresse->DBGrid1, 0), contractors);
    // It is no longer in the contractors' list, which keeps two rows, and the current row moves to
    // one of the contractors.
    EXPECT_EQ(adresse->RecordCount(), 2);
    EXPECT_TRUE(FAdresse->edUnternehmer->Checked());
    EXPECT_TRUE(contractors.contains(FAdresse->edName->text()));

    ASSERT_TRUE(testsupport::click(FAdresse, "ToolButton3"));
    type("Zander Kran");
    // Space ticks the contractor box, so this address stays in the list as its third row and
    // remains current.
    QTest::keyClick(FAdresse->edUnternehmer, Qt::Key_Space);
    ASSERT_TRUE(testsupport::click(FAdresse->DBNavigator2, "nbPost"));
    EXPECT_EQ(adresse->RecordCount(), 3);
    EXPECT_TRUE(column(FAdresse->DBGrid1, 0).contains("Zander Kran"));
    EXPECT_EQ(FAdresse->edName->text(), "Zander Kran");
    EXPECT_EQ(messages().count(), 0);
}
