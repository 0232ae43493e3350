/*
 * Drives the container window through the main window and the shared data module, working on
 * Data->Dispo, the table behind that window, which holds the fixture's two jobs "9" and "10".
 * Dialogs and message boxes are answered by queuing an expected modal or message answer before the
 * click that raises them. Results are read back from table dispo by SQL, so saved values can be
 * told apart from pending edits in the dataset. ManyJobsTest inserts 200,000 more jobs before
 * start to check ordering and navigation on a large table.
 */
#include "fixture.h"

#include "kontira/Container.h"
#include "kontira/Daten.h"
#include "kontira/Ortwahl.h"
#include "kontira/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/tabs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace kontiratest;
using kontira::Data;
using kontira::FContainer;
using kontira::Fmain;
using platform::db::dsBrowse;
using platform::db::dsEdit;
using platform::db::dsInsert;
using testsupport::messages;
using testsupport::modals;
using testsupport::MsgResult;

namespace {

// SetUp starts the application, which leaves FContainer open, and keeps Data->Dispo in dispo for
// the tests.
class ContainerTest : public KontiraTest
{
protected:
    void SetUp() override
    {
        KontiraTest::SetUp();
        start();
        dispo = Data->Dispo;
    }

    // "Bearbeiten": the page "Details" and its buttons can be used.
    void editMode()
    {
        // Index 1 is "Bearbeiten"; ModusChange is called directly to apply the mode.
        FContainer->Modus->setItemIndex(1);
        FContainer->ModusChange();
    }

    // Chooses the place with the name (an empty name: the place the list stands on) with "OK".
    void choosePlace(const char *button, const QString &place)
    {
        // Button1 is OK. Before OK the callback moves Data->Ziele to the named place; an empty
        // name leaves the list where it stands.
        modals().expect(testsupport::ModalDouble::press("Button1",
                                                        [place](QDialog *) {
                                                            if (!place.isEmpty())
                                                                ASSERT_TRUE(Data->Ziele->Locate("Ort", place));
                                                        }),
                        "FOrtwahl");
        ASSERT_TRUE(testsupport::click(FContainer, QLatin1String(button)));
    }

    QString stored(const QString &column, const QString &posNr) const
    {
        // Reads the saved value by SQL rather than through the dataset, so an edit that was not
        // posted does not show here.
        return scalar("SELECT " + column + " FROM dispo WHERE PosNr = '" + posNr + "'").toString();
    }

    QStringList mergedMenus() const
    {
        // Only visible entries count, so "&Container" appears only while the container window is
        // open and its menu is merged.
        QStringList titles;
        for (QAction *a : Fmain->menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        return titles;
    }

    platform::db::Table *dispo = nullptr;
};

} // namespace

TEST_F(ContainerTest, OpensInViewModeWithListsAndOverview)
{
    EXPECT_EQ(FContainer->windowTitle(), "Container");
    EXPECT_EQ(FContainer->Modus->Text(), "Ansicht");
    EXPECT_FALSE(FContainer->edDatum->isEnabled());
    EXPECT_TRUE(FContainer->Hinweis->isVisibleTo(FContainer));
    EXPECT_EQ(FContainer->PageControl1->ActivePage(), FContainer->Eingabe);
    EXPECT_TRUE(Data->U_Ruecknahme->Active());
    EXPECT_EQ(FContainer->edFuss1->Items(), QStringList({"20", "40"}));
    EXPECT_EQ(FContainer->edCtrtyp1->Items().size(), 3);
    EXPECT_EQ(FContainer->findChild<QLineEdit *>("edFuss"), FContainer->edFuss1->lineEdit());
    EXPECT_EQ(FContainer->findChild<QLineEdit *>("edcontainer"), FContainer->edCtrtyp1->lineEdit());
    EXPECT_EQ(FContainer->edKundeName->Text(), "Hansa Logistik");

    // The grid: the jobs in text order of their numbers, the column "Rg" stays empty.
    auto *model = FContainer->DBGrid1->dataModel();
    // The two fixture jobs. "10" comes before "9" because position numbers are ordered as text.
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 18);
    EXPECT_EQ(model->headerData(14, Qt::Horizontal, Qt::DisplayRole).toString(), "Rg");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Kunde");
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "10");
    EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), "9");
    EXPECT_EQ(model->data(model->index(0, 14), Qt::DisplayRole).toString(), "");

    // Editing mode enables the page; back to view mode keeps a pending edit.
    FContainer->Modus->setItemIndex(1);
    FContainer->ModusChange();
    EXPECT_TRUE(FContainer->edDatum->isEnabled());
    EXPECT_FALSE(FContainer->Hinweis->isVisibleTo(FContainer));
    // Back to view mode with an edit pending: the state stays dsEdit, so the test cancels the edit
    // itself.
    dispo->Edit();
    FContainer->Modus->setItemIndex(0);
    FContainer->ModusChange();
    EXPECT_EQ(dispo->State(), dsEdit);
    dispo->Cancel();
}

TEST_F(ContainerTest, AnlegenSwitchesToEditingAndInsertsAnEmptyJob)
{
    FContainer->PageControl1->setActivePage(FContainer->Uebersicht);
    // "tbinsert" on the overview page switches to "Bearbeiten", brings the page Eingabe forward
    // and opens an insert with Datum and Kunde null.
    ASSERT_TRUE(testsupport::click(FContainer, "tbinsert"));
    EXPECT_EQ(FContainer->Modus->Text(), "Bearbeiten");
    EXPECT_TRUE(FContainer->edDatum->isEnabled());
    EXPECT_EQ(FContainer->PageControl1->ActivePage(), FContainer->Eingabe);
    EXPECT_EQ(dispo->State(), dsInsert);
    EXPECT_TRUE(dispo->FieldByName("Datum")->IsNull());
    EXPECT_TRUE(dispo->FieldByName("Kunde")->IsNull());
    dispo->Cancel();
}

TEST_F(ContainerTest, PlaceChooserFillsThePricesItFindsAndSaves)
{
    // Customer 1 pays 250 at Hamburg; contractor 2 has no price there.
    editMode();
    // Hamburg CTA has a price of 250 for customer 1 but none for contractor 2, so 80 stays. The
    // job is posted, which leaves the state at dsBrowse.
    ASSERT_TRUE(dispo->Locate("PosNr", "10"));
    choosePlace("Ort1", "Hamburg CTA");
    EXPECT_EQ(modals().shown(), QStringList{"FOrtwahl"});
    EXPECT_EQ(dispo->State(), dsBrowse);
    EXPECT_EQ(stored("Adresse", "10"), "Hamburg CTA");
    EXPECT_EQ(stored("NettoKunde", "10").toDouble(), 250);
    EXPECT_EQ(stored("NettoUnternehmer", "10").toDouble(), 80);

    // Kiel: the contractor's price only.
    choosePlace("Ort1", "Kiel");
    // Kiel has only a contractor price, 180; the customer keeps 250.
    EXPECT_EQ(stored("NettoKunde", "10").toDouble(), 250);
    EXPECT_EQ(stored("NettoUnternehmer", "10").toDouble(), 180);

    // The destination takes the name alone.
    choosePlace("Ort2", "Hamburg CTA");
    // Ort2 writes only Bestimmungsort, and both prices stay as they were.
    EXPECT_EQ(stored("Bestimmungsort", "10"), "Hamburg CTA");
    EXPECT_EQ(stored("NettoUnternehmer", "10").toDouble(), 180);

    // "Abbruch" changes nothing.
    modals().expect(testsupport::ModalDouble::press("Button2"), "FOrtwahl");
    // Button2 cancels the chooser: nothing is edited and Adresse keeps Kiel from before.
    ASSERT_TRUE(testsupport::click(FContainer, "Ort1"));
    EXPECT_EQ(dispo->State(), dsBrowse);
    EXPECT_EQ(stored("Adresse", "10"), "Kiel");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ContainerTest, PlaceForANewJobWithoutCustomerStaysUnsaved)
{
    ASSERT_TRUE(testsupport::click(FContainer, "tbinsert"));
    // A new job without a customer: the place goes into the buffer, but saving is refused with the
    // message shown. The prices stay null and the table still has 2 rows.
    choosePlace("Ort1", "Kiel");
    EXPECT_EQ(messages().texts(),
              QStringList{"Sie müssen einen Kunden eintragen! (Speichern vorher nicht möglich)"});
    EXPECT_EQ(dispo->State(), dsInsert);
    EXPECT_EQ(dispo->FieldByName("Adresse")->AsString(), "Kiel");
    EXPECT_TRUE(dispo->FieldByName("NettoKunde")->IsNull());
    EXPECT_TRUE(dispo->FieldByName("NettoUnternehmer")->IsNull());
    EXPECT_EQ(count("SELECT count(*) FROM dispo"), 2);
    dispo->Cancel();
}

TEST_F(ContainerTest, PlaceFromAnEmptyListEmptiesThePlace)
{
    // Job 10 gets the saved place "Altona", then Ziele is emptied. OK on the empty list clears
    // Adresse and saves, keeping the prices 100 and 80.
    ASSERT_TRUE(dispo->Locate("PosNr", "10"));
    dispo->Edit();
    dispo->FieldByName("Adresse")->SetAsString("Altona");
    dispo->Post();
    exec("DELETE FROM Ziele");
    Data->Ziele->Refresh();
    editMode();
    choosePlace("Ort1", QString());
    EXPECT_EQ(dispo->State(), dsBrowse);
    EXPECT_EQ(stored("Adresse", "10"), "");
    EXPECT_EQ(stored("NettoKunde", "10").toDouble(), 100);
    EXPECT_EQ(stored("NettoUnternehmer", "10").toDouble(), 80);
}

TEST_F(ContainerTest, SurchargesOfTheJobsOwnCustomerAndContractor)
{
    // Job "9" reached by moving alone: customer 3 (10,00), contractor 4 (15,00), while the
    // drop-down lists stand on their first rows.
    editMode();
    // Job 9 is reached by Locate alone. Its customer 3 adds 10 and its contractor 4 adds 15: 200 →
    // 210 and 150 → 165, then 220 and 180 on the second click, all still unsaved in dsEdit.
    ASSERT_TRUE(dispo->Locate("PosNr", "9"));
    ASSERT_TRUE(testsupport::click(FContainer, "HCAufschlag"));
    EXPECT_EQ(dispo->State(), dsEdit);
    EXPECT_EQ(dispo->FieldByName("NettoKunde")->AsFloat(), 210);
    EXPECT_EQ(dispo->FieldByName("NettoUnternehmer")->AsFloat(), 165);
    ASSERT_TRUE(testsupport::click(FContainer, "HCAufschlag"));
    EXPECT_EQ(dispo->FieldByName("NettoKunde")->AsFloat(), 220);
    EXPECT_EQ(dispo->FieldByName("NettoUnternehmer")->AsFloat(), 180);
    EXPECT_EQ(stored("NettoKunde", "9").toDouble(), 200); // not saved
    dispo->Cancel();

    // No contractor, empty amounts: the customer's surcharge on 0.
    ASSERT_TRUE(dispo->Locate("PosNr", "10"));
    // Job 10 with Unternehmer and NettoKunde cleared: customer 1's surcharge of 40 is added to 0,
    // giving 40. The contractor amount of 80 is untouched.
    dispo->Edit();
    dispo->FieldByName("Unternehmer")->Clear();
    dispo->FieldByName("NettoKunde")->Clear();
    ASSERT_TRUE(testsupport::click(FContainer, "HCAufschlag"));
    EXPECT_EQ(dispo->FieldByName("NettoKunde")->AsFloat(), 40);
    EXPECT_EQ(dispo->FieldByName("NettoUnternehmer")->AsFloat(), 80);
    dispo->Cancel();
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ContainerTest, ClosingAsksAboutAnUnsavedJob)
{
    struct Case
    {
        MsgResult answer;
        bool clearCustomer;
        bool closes;
        const char *stored;
    };
    // Cancel keeps the window open and the edit pending. Yes with the customer cleared is refused
    // with a message, so the window stays. No closes and drops "Papier". Yes with a customer saves
    // "Papier" and closes.
    const Case cases[] = {
        {MsgResult::Cancel, false, false, ""},
        {MsgResult::Yes, true, false, ""}, // refused save
        {MsgResult::No, false, true, ""},
        {MsgResult::Yes, false, true, "Papier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        // A window closed in the previous case is reopened from the main menu.
        if (!FContainer)
            ASSERT_TRUE(testsupport::click(Fmain, "Container1"));
        ASSERT_TRUE(Data->Dispo->Locate("PosNr", "10"));
        dispo->Edit();
        dispo->FieldByName("Produkt")->SetAsString("Papier");
        if (c.clearCustomer)
            dispo->FieldByName("Kunde")->Clear();
        messages().clear();
        messages().answer(c.answer, SaveQuestion);
        FContainer->Close();
        // Pending deletions are processed so that a closed window is gone before FContainer is
        // checked.
        flushDeletes();
        EXPECT_EQ(!FContainer, c.closes);
        EXPECT_EQ(mergedMenus().contains("&Container"), !c.closes);
        EXPECT_EQ(stored("Produkt", "10"), QString::fromUtf8(c.stored));
        if (c.clearCustomer)
            EXPECT_EQ(messages().last().text, "Sie müssen einen Kunden eintragen! (Speichern vorher nicht möglich)");
        if (!c.closes) {
            EXPECT_EQ(dispo->State(), dsEdit);
            dispo->Cancel();
        }
    }
    // Without an edit the window closes without a question.
    ASSERT_TRUE(testsupport::click(Fmain, "Container1"));
    messages().clear();
    FContainer->Close();
    flushDeletes();
    EXPECT_FALSE(FContainer);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ContainerTest, DeleteAsksAndReportsAnEmptyTable)
{
    ASSERT_TRUE(dispo->Locate("PosNr", "9"));
    // "tbdelete" answered No keeps both jobs. The menu item "Loeschen1" answered Yes deletes job
    // 9.
    messages().answer(MsgResult::No, "Wollen Sie diesen Container wirklich löschen?");
    ASSERT_TRUE(testsupport::click(FContainer, "tbdelete"));
    EXPECT_EQ(count("SELECT count(*) FROM dispo"), 2);
    messages().answer(MsgResult::Yes, "Wollen Sie diesen Container wirklich löschen?");
    ASSERT_TRUE(testsupport::click(FContainer, "Loeschen1"));
    EXPECT_EQ(count("SELECT count(*) FROM dispo WHERE PosNr = '9'"), 0);

    // With the table emptied, deleting ends with the message about an empty dataset.
    exec("DELETE FROM dispo");
    dispo->Refresh();
    messages().clear();
    messages().answer(MsgResult::Yes, "Wollen Sie diesen Container wirklich löschen?");
    ASSERT_TRUE(testsupport::click(FContainer, "tbdelete"));
    EXPECT_EQ(messages().last().text, "Operation bei leerer Datenmenge nicht ausführbar");
}

TEST_F(ContainerTest, PickedOptionValueIsCutToTheJobField)
{
    ASSERT_TRUE(dispo->Locate("PosNr", "10"));
    auto *combo = FContainer->edCtrtyp1;
    const int longValue = combo->findText("Kühlcontainer mit Stromanschluss und Überwachung 40ft");
    ASSERT_GE(longValue, 0);
    // Choosing the long option puts the job into edit mode. After saving, only its first 10
    // characters, "Kühlcontai", are stored.
    emit combo->activated(longValue);
    EXPECT_EQ(dispo->State(), dsEdit);
    ASSERT_TRUE(testsupport::click(FContainer, "Speichern1"));
    EXPECT_EQ(stored("CtrTyp", "10"), "Kühlcontai");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ContainerTest, NewOptionValuesAppearAfterRefreshingTheDropDowns)
{
    // A foot size of 45 and a new customer are inserted by SQL. The drop-downs show them only
    // after "DropDownaktualisieren1".
    exec("INSERT INTO U_Fuss VALUES (45); INSERT INTO Adresse (Name, Unternehmer) VALUES ('Abel Kaffee', 0)");
    EXPECT_EQ(FContainer->edFuss1->Items(), QStringList({"20", "40"}));
    ASSERT_TRUE(testsupport::click(FContainer, "DropDownaktualisieren1"));
    EXPECT_EQ(FContainer->edFuss1->Items(), QStringList({"20", "40", "45"}));
    EXPECT_EQ(Data->Q_Kunden->RecordCount(), 3);
    EXPECT_EQ(Data->Q_Kunden->FieldByName("Name")->AsString(), "Abel Kaffee"); // the first by name
}

// 200,000 generated jobs beside the two of the fixture: the window opens on the first job by
// position number and the overview grid shows all of them in text order.
class ManyJobsTest : public KontiraTest
{
protected:
    void SetUp() override
    {
        KontiraTest::SetUp();
        // PosNr is 200001 − i padded to six digits. i = 200000 gives "000001", dated 200000 % 365
        // = 345 days after 1 January, which is 12.12.2007. i = 1 gives "200000", dated 02.01.2007.
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)"
             " INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, NettoKunde, NettoUnternehmer)"
             " SELECT date('2007-01-01', (i % 365) || ' days') || ' 00:00:00', printf('%06d', 200001 - i), 1, 2, i % 100, 50"
             " FROM n");
        start();
    }
};

TEST_F(ManyJobsTest, JobWindowShowsTheFirstAndLastJobsAndTheirCount)
{
    // The window opens on the first job in position order, "000001".
    EXPECT_EQ(FContainer->edPosnr->Text(), "000001");
    EXPECT_EQ(FContainer->edDatum->Text(), "12.12.2007");
    auto *model = FContainer->DBGrid1->dataModel();
    ASSERT_EQ(model->rowCount(), 200002);
    const auto cell = [model](int row, int column) { return model->data(model->index(row, column), Qt::DisplayRole).toString(); };
    EXPECT_EQ(cell(0, 1), "000001");
    EXPECT_EQ(cell(0, 2), "Hansa Logistik");
    // Text order puts 000001 to 099999 in rows 0 to 99998, the fixture's "10" in row 99999, 100000
    // to 200000 in rows 100000 to 200000, and "9" last in row 200001.
    EXPECT_EQ(cell(99998, 1), "099999");
    EXPECT_EQ(cell(99999, 1), "10");
    EXPECT_EQ(cell(100000, 1), "100000");
    EXPECT_EQ(cell(200000, 1), "200000");
    EXPECT_EQ(cell(200000, 0), "02.01.2007");
    EXPECT_EQ(cell(200001, 1), "9");
    // The grid shows the customer name cut to 40 characters.
    EXPECT_EQ(cell(200001, 2), "Baltic Papierwerke und Verpackungsmaschi");
    EXPECT_EQ(cell(200001, 3), "Özdemir Containerdienst");

    // The last job through the navigator, on the page "Details" and in the grid.
    QTest::mouseClick(FContainer->DBNavigator2->button(platform::ui::nbLast), Qt::LeftButton);
    // nbLast moves to job "9", record 200002 of 200002, and the page Details follows.
    EXPECT_EQ(FContainer->edPosnr->Text(), "9");
    EXPECT_EQ(Data->Dispo->RecNo(), 200002);
    EXPECT_EQ(Data->Dispo->RecordCount(), 200002);
}
