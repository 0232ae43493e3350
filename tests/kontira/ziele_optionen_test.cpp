/*
 * Tests for the places window and the option window, run on the fixture's database after start().
 * Places are deleted through ToolButton8 after a yes/no question whose answer is queued in advance
 * with messages().answer. A row still being typed is saved when the window closes or another list
 * opens. choose() selects an entry in the option list by index and then calls ListeClick as a
 * click would.
 */
#include "fixture.h"

#include "kontira/Daten.h"
#include "kontira/Optionen.h"
#include "kontira/Ortwahl.h"
#include "kontira/Ziele.h"
#include "kontira/main.h"

#include "platform/db/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"

#include <QGroupBox>

using namespace kontiratest;
using kontira::Data;
using kontira::Fmain;
using kontira::FOptionen;
using kontira::FZiele;
using platform::db::dsBrowse;
using platform::db::dsInsert;
using testsupport::messages;
using testsupport::MsgIcon;
using testsupport::MsgResult;

namespace {

class ListenTest : public KontiraTest
{
protected:
    void SetUp() override
    {
        KontiraTest::SetUp();
        start();
    }

    // indexOf returns -1 for a name that isn't in the list; the ASSERT then stops before any index
    // is set.
    void choose(const QString &list)
    {
        const int index = FOptionen->Liste->Items().indexOf(list);
        ASSERT_GE(index, 0);
        FOptionen->Liste->setItemIndex(index);
        FOptionen->ListeClick();
    }
};

} // namespace

TEST_F(ListenTest, PlacesAreAddedDeletedAndOfferedAtOnceByTheChooser)
{
    ASSERT_TRUE(testsupport::click(Fmain, "Ortebearbeiten1"));
    ASSERT_TRUE(FZiele);
    EXPECT_EQ(FZiele->windowTitle(), "Orte bearbeiten");
    auto *ziele = Data->Ziele;

    // Deleting asks with the place's name; No changes nothing.
    ASSERT_TRUE(ziele->Locate("Ort", "Kiel"));
    // The answer is queued before the click, so the question box gets No without anyone clicking
    // it.
    messages().answer(MsgResult::No);
    ASSERT_TRUE(testsupport::click(FZiele, "ToolButton8"));
    EXPECT_EQ(messages().last().text, "Wollen Sie den Ort Kiel wirklich löschen?");
    EXPECT_EQ(messages().last().icon, MsgIcon::Question);
    // After No, both places are still stored and the cursor stays on Kiel.
    EXPECT_EQ(count("SELECT count(*) FROM Ziele"), 2);
    EXPECT_EQ(ziele->FieldByName("Ort")->AsString(), "Kiel");

    // A place being typed is saved without a question when the window closes.
    ASSERT_TRUE(testsupport::click(FZiele, "ToolButton6"));
    EXPECT_EQ(ziele->State(), dsInsert);
    ziele->FieldByName("Ort")->SetAsString("Rostock Seehafen und Überseehafen Pier");
    // Earlier messages are dropped so that the count below covers only what closing the window
    // shows.
    messages().clear();
    FZiele->Close();
    // The window is deleted later by the event loop; flushing the deferred deletes lets the
    // QPointer FZiele become null.
    flushDeletes();
    EXPECT_FALSE(FZiele);
    EXPECT_EQ(messages().count(), 0);
    // The name is stored cut to its first 30 characters: "Rostock Seehafen und Überseeha" is 7 + 1
    // + 8 + 1 + 3 + 1 + 9 characters.
    EXPECT_EQ(scalar("SELECT Ort FROM Ziele WHERE id = 3").toString(), "Rostock Seehafen und Überseeha");

    // The place chooser lists it at once, in name order.
    kontira::TFOrtwahl chooser(Fmain);
    auto *model = chooser.Liste->dataModel();
    QStringList offered;
    for (int r = 0; r < model->rowCount(); ++r)
        offered << model->data(model->index(r, 0), Qt::DisplayRole).toString();
    EXPECT_EQ(offered, QStringList({"Hamburg CTA", "Kiel", "Rostock Seehafen und Überseeha"}));

    // Yes deletes the place and nothing else.
    ASSERT_TRUE(testsupport::click(Fmain, "Ortebearbeiten1"));
    ASSERT_TRUE(ziele->Locate("Ort", "Kiel"));
    // This time the answer is tied to the expected question text.
    messages().answer(MsgResult::Yes, "Wollen Sie den Ort Kiel wirklich löschen?");
    ASSERT_TRUE(testsupport::click(FZiele, "ToolButton8"));
    EXPECT_EQ(count("SELECT count(*) FROM Ziele WHERE Ort = 'Kiel'"), 0);
    // The price row that points at the deleted place stays.
    EXPECT_EQ(count("SELECT count(*) FROM Kundenpreise WHERE zielid = 2"), 1);
}

TEST_F(ListenTest, OptionWindowOpensOnAktionAndSwitchesTables)
{
    ASSERT_TRUE(testsupport::click(Fmain, "Optionen1"));
    ASSERT_TRUE(FOptionen);
    EXPECT_EQ(FOptionen->windowTitle(), "Optionen");
    EXPECT_EQ(FOptionen->Liste->Items(), QStringList({"Aktion", "Aufnahme", "Ctrtyp", "Fuss", "Ruecknahme"}));
    EXPECT_EQ(FOptionen->Liste->ItemIndex(), 0);
    EXPECT_EQ(FOptionen->box2->title(), "Aktion");
    EXPECT_EQ(FOptionen->tabelle->TableName(), "U_Aktion");
    // Opening the window also opens the Aktion table, with the first list entry selected.
    EXPECT_TRUE(FOptionen->tabelle->Active());

    // "Ctrtyp" opens the table spelled U_CtrTyp; every field of the table, in its own row order.
    choose("Ctrtyp");
    EXPECT_EQ(FOptionen->box2->title(), "Ctrtyp");
    EXPECT_EQ(FOptionen->tabelle->TableName(), "U_Ctrtyp");
    auto *model = FOptionen->DBGrid1->dataModel();
    ASSERT_EQ(model->columnCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Ctrtyp");
    ASSERT_EQ(model->rowCount(), 3);
    // Only the first 13 characters of the third row are compared.
    EXPECT_EQ(model->data(model->index(2, 0), Qt::DisplayRole).toString().left(13), "Kühlcontainer");

    // A row being typed is saved before another list opens, and when the window closes.
    FOptionen->tabelle->Append();
    FOptionen->tabelle->FieldByName("Ctrtyp")->SetAsString("Flat");
    choose("Fuss");
    EXPECT_EQ(count("SELECT count(*) FROM U_CtrTyp WHERE Ctrtyp = 'Flat'"), 1);
    EXPECT_EQ(FOptionen->tabelle->TableName(), "U_Fuss");
    FOptionen->tabelle->Append();
    // A number list takes numbers only.
    EXPECT_THROW(FOptionen->tabelle->FieldByName("Fuss")->SetAsString("zehn"), std::exception);
    FOptionen->tabelle->FieldByName("Fuss")->SetAsString("45");
    // The QPointer shows that the table is destroyed together with the window.
    QPointer<platform::db::Table> table = FOptionen->tabelle;
    FOptionen->Close();
    flushDeletes();
    EXPECT_FALSE(FOptionen);
    EXPECT_FALSE(table);
    EXPECT_EQ(count("SELECT count(*) FROM U_Fuss WHERE Fuss = 45"), 1);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ListenTest, DeletingOneOfTwoEqualRowsLeavesTheOther)
{
    // Three rows, two of them equal, in this order of writing.
    exec("INSERT INTO U_Aktion VALUES ('Zustellung'), ('Abholung'), ('Zustellung')");
    ASSERT_TRUE(testsupport::click(Fmain, "Optionen1"));
    auto *tabelle = FOptionen->tabelle;
    ASSERT_EQ(tabelle->RecordCount(), 3);
    // Kept in the order the rows were written.
    EXPECT_EQ(tabelle->FieldByName("Aktion")->AsString(), "Zustellung");
    // The cursor goes to the last row, the second "Zustellung".
    tabelle->Last();
    messages().answer(MsgResult::No, "Datensatz löschen?");
    // The first delete is answered No and leaves all three rows.
    FOptionen->DBNavigator1->BtnClick(platform::ui::nbDelete);
    EXPECT_EQ(count("SELECT count(*) FROM U_Aktion"), 3);
    messages().answer(MsgResult::Yes, "Datensatz löschen?");
    FOptionen->DBNavigator1->BtnClick(platform::ui::nbDelete);
    EXPECT_EQ(count("SELECT count(*) FROM U_Aktion WHERE Aktion = 'Zustellung'"), 1);
    // count returns the query's first value, which here is the rowid of the remaining
    // "Zustellung". Since that is 1, only the row the cursor was on was deleted, not the first
    // equal row.
    EXPECT_EQ(count("SELECT rowid FROM U_Aktion WHERE Aktion = 'Zustellung'"), 1);
    EXPECT_EQ(tabelle->RecordCount(), 2);
}
