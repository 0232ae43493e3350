/*
 * Tests the consumption window FVerbrauch, opened from the main window's Verbrauch1 menu item: its
 * defaults, its per-vehicle record list, the presets for new records, delete confirmation, dating
 * through the calendar, storing on close and the bulk price update. Each test seeds the database
 * through exec before start(), opens the window with openConsumption, then drives controls and
 * checks dataset state, display texts, captured messages and SQL results. Records gives vehicle 1
 * five records from February to April 2006 and vehicle 2 one, so date, consumable and vehicle
 * limits can be checked against exact Ids.
 */
#include "records_fixture.h"

#include "velmora/Daten.h"
#include "velmora/Kalender.h"
#include "velmora/Verbrauch1.h"
#include "velmora/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/tabs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

using namespace velmoratest;
using platform::ui::MsgResult;
using testsupport::messages;
using testsupport::modals;
using testsupport::ModalDouble;
using velmora::FMain;
using velmora::FVerbrauch;

namespace {

// Vehicle 1: records around March 2006 (Diesel 1, Öl 2); vehicle 2: one Diesel record in March.
const char *const Records =
    "INSERT INTO Verbrauch (Id, Fid, Datum, Vtyp, Menge, Std, Preis) VALUES"
    " (1, 1, '2006-02-28 00:00:00', 1, 40, 4, 1.0),"
    " (2, 1, '2006-03-01 00:00:00', 1, 50, 4, 1.1),"
    " (3, 1, '2006-03-15 00:00:00', 2, 2, 0, 5.0),"
    " (4, 1, '2006-03-31 00:00:00', 1, 30, 0, 0),"
    " (5, 1, '2006-04-01 00:00:00', 1, 10, 1, 1.0),"
    " (6, 2, '2006-03-10 00:00:00', 1, 60, 5, 1.0);";

// Clicks the main window's Verbrauch1 item and requires that FVerbrauch is set afterwards. As with
// any gtest ASSERT in a void helper, a failure returns from this helper only, and the calling test
// carries on.
void openConsumption()
{
    ASSERT_TRUE(testsupport::click(FMain, "Verbrauch1"));
    ASSERT_TRUE(FVerbrauch);
}

// Moves the Verbrauch dataset to the record with the given Id and returns that field's display
// text, so the current record changes as a side effect. If Locate fails, the expectation fails and
// the text is read from whatever record is current.
QString display(int id, const char *field)
{
    EXPECT_TRUE(FVerbrauch->Verbrauch->Locate("Id", id));
    return FVerbrauch->Verbrauch->FieldByName(field)->DisplayText();
}

} // namespace

TEST_F(RecordsTest, ConsumptionWindowShowsTheSelectedVehiclesRecords)
{
    // The rows go in before start(), so the window's datasets see them when it first opens; later
    // changes need a Refresh, as in NewRecordTakesThePresets.
    exec(Records);
    start();
    openConsumption();
    EXPECT_TRUE(FVerbrauch->mdiWindow()->isMaximized());
    EXPECT_EQ(FVerbrauch->Control->ActivePage(), FVerbrauch->TabSheet2);
    // Both date bounds start on 14.05.2007, the same day a new record gets as today's date in the
    // next test.
    EXPECT_EQ(FVerbrauch->von->Date(), QDate(2007, 5, 14));
    EXPECT_EQ(FVerbrauch->bis->Date(), QDate(2007, 5, 14));
    // The box lists consumable names alphabetically, and VerbrauchsIds holds the Typ Id for each
    // index: Benzin 4, Diesel 1, Öl 2. Index 1 therefore means Vtyp 1, the Diesel of Records.
    EXPECT_EQ(FVerbrauch->vbox->Items(), (QStringList{"Benzin", "Diesel", "Öl"}));
    EXPECT_EQ(FVerbrauch->VerbrauchsIds, (QList<int>{4, 1, 2}));
    EXPECT_EQ(FVerbrauch->vbox->ItemIndex(), 0);

    // Vehicle 1 is current, and all five of its records show although they span February to April,
    // so the list is not limited by the von/bis dates.
    EXPECT_EQ(FVerbrauch->Verbrauch->RecordCount(), 5);
    EXPECT_EQ(display(2, "Vtypname"), "Diesel");
    // Consumption per hour is Menge / Std with a decimal comma: record 2 gives 50 / 4 = 12,50.
    EXPECT_EQ(display(2, "verbrauchstd"), "12,50");
    // The total is Menge × Preis with two decimals and the euro sign: 50 × 1,1 = 55,00 €.
    EXPECT_EQ(display(2, "Gesamtpreis"), "55,00 €");
    // Std 0 and Preis 0: both empty.
    EXPECT_EQ(display(4, "verbrauchstd"), "");
    EXPECT_EQ(display(4, "Gesamtpreis"), "");
    EXPECT_EQ(FVerbrauch->Verbrauch->FieldByName("verbrauchstd")->DisplayLabel(), "Verbrauch / h");

    // The vehicle list: active ones, all, active again; the records follow the vehicle.
    EXPECT_EQ(FVerbrauch->Fahrzeug->RecordCount(), 2);
    // Unchecking lists all three vehicles; only two pass the active filter.
    FVerbrauch->aktivbox->setChecked(false);
    EXPECT_EQ(FVerbrauch->Fahrzeug->RecordCount(), 3);
    FVerbrauch->aktivbox->setChecked(true);
    EXPECT_EQ(FVerbrauch->Fahrzeug->RecordCount(), 2);
    // Moving to vehicle 2 narrows the records to its single row, Id 6.
    ASSERT_TRUE(FVerbrauch->Fahrzeug->Locate("Id", 2));
    EXPECT_EQ(FVerbrauch->Verbrauch->RecordCount(), 1);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(RecordsTest, NewRecordTakesThePresets)
{
    start();
    openConsumption();
    // Presets are entered on TabSheet1; the new-record button then switches to the list tab for
    // the insert.
    FVerbrauch->Control->setActivePage(FVerbrauch->TabSheet1);
    struct Case
    {
        const char *preis;
        bool heute;
        QVariant expectedPreis;
        QString message;
    };
    // A comma decimal is read as 1.05, an empty text leaves Preis null, and an unparsable text
    // shows a message but still starts the insert with a null price. The today box decides whether
    // Datum becomes 14.05.2007 or stays null.
    for (const Case &c : {Case{"1,05", true, 1.05, {}}, Case{"", false, {}, {}},
                          Case{"abc", false, {}, "'abc' ist kein gültiger Gleitkommawert"}}) {
        SCOPED_TRACE(c.preis);
        messages().clear();
        FVerbrauch->vPreis->setText(c.preis);
        FVerbrauch->tdatum->setChecked(c.heute);
        ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton1"));
        EXPECT_EQ(FVerbrauch->Control->ActivePage(), FVerbrauch->TabSheet2);
        EXPECT_EQ(FVerbrauch->Verbrauch->State(), platform::db::dsInsert);
        // Fid comes from the current vehicle, 1.
        EXPECT_EQ(FVerbrauch->VerbrauchFid->AsInteger(), 1);
        EXPECT_EQ(FVerbrauch->VerbrauchPreis->Value(), c.expectedPreis);
        EXPECT_EQ(FVerbrauch->VerbrauchDatum->AsDateTime().date(), c.heute ? QDate(2007, 5, 14) : QDate());
        // The consumable is never preset, whatever vbox shows.
        EXPECT_TRUE(FVerbrauch->VerbrauchVtyp->IsNull());
        EXPECT_EQ(messages().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Cancelling drops the insert so each case starts its own new record.
        FVerbrauch->Verbrauch->Cancel();
    }

    // Without a vehicle in the list nothing starts.
    exec("UPDATE Fahrzeug SET Aktiv = 0");
    // The UPDATE bypasses the dataset, so it must be refreshed before the window sees an empty
    // vehicle list.
    FVerbrauch->Fahrzeug->Refresh();
    ASSERT_TRUE(FVerbrauch->Fahrzeug->IsEmpty());
    ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton1"));
    // With no vehicle, the dataset stays in browse.
    EXPECT_EQ(FVerbrauch->Verbrauch->State(), platform::db::dsBrowse);
}

TEST_F(RecordsTest, DeleteAsksWithTheRecordsDate)
{
    exec(Records);
    // Vehicle 4 is active but has no consumption records; it serves the empty case at the end.
    exec("INSERT INTO Fahrzeug (Id, Fahrzeug, Aktiv) VALUES (4, 'Leer', 1)");
    start();
    openConsumption();
    ASSERT_TRUE(FVerbrauch->Verbrauch->Locate("Id", 2));
    // No comes first: the question names the record's date as dd.MM.yyyy, and the row stays.
    messages().answer(MsgResult::No);
    ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton2"));
    EXPECT_EQ(messages().last().text, "Wollen Sie wirklich den Eintrag vom 01.03.2006 löschen?");
    EXPECT_EQ(messages().last().buttons, platform::ui::MsgButtons::YesNo);
    EXPECT_EQ(count("SELECT count(*) FROM Verbrauch WHERE Id = 2"), 1);
    // With Yes the row is deleted in the database, and the list drops from five records to four.
    messages().answer(MsgResult::Yes);
    ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton2"));
    EXPECT_EQ(count("SELECT count(*) FROM Verbrauch WHERE Id = 2"), 0);
    EXPECT_EQ(FVerbrauch->Verbrauch->RecordCount(), 4);

    // No record: no question.
    ASSERT_TRUE(FVerbrauch->Fahrzeug->Locate("Id", 4));
    messages().clear();
    ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton2"));
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(RecordsTest, CalendarSetsTheDateOfTheCurrentRecord)
{
    exec(Records);
    start();
    openConsumption();
    ASSERT_TRUE(FVerbrauch->Verbrauch->Locate("Id", 2));
    // Cancelling the calendar dialog leaves the record untouched and in browse.
    modals().expect(ModalDouble::press("BTAbbruch"), "Kalenderform");
    ASSERT_TRUE(testsupport::click(FVerbrauch, "SpeedButton1"));
    EXPECT_EQ(FVerbrauch->Verbrauch->State(), platform::db::dsBrowse);

    // The OK press first sets the calendar to 24.12.2006. That date goes into Datum and puts the
    // record into edit, not yet saved.
    modals().expect(ModalDouble::press("BTOK",
                                       [](QDialog *d) {
                                           qobject_cast<velmora::TKalenderform *>(d)->Kalender->setDate(
                                               QDate(2006, 12, 24));
                                       }),
                    "Kalenderform");
    ASSERT_TRUE(testsupport::click(FVerbrauch, "SpeedButton1"));
    EXPECT_EQ(FVerbrauch->Verbrauch->State(), platform::db::dsEdit);
    EXPECT_EQ(FVerbrauch->VerbrauchDatum->AsDateTime().date(), QDate(2006, 12, 24));
    // ToolButton3 posts the edit, and the date is stored with a midnight time.
    ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton3"));
    EXPECT_EQ(scalar("SELECT Datum FROM Verbrauch WHERE Id = 2").toString(), "2006-12-24 00:00:00");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(RecordsTest, AHalfTypedRecordIsStoredOnClose)
{
    start();
    openConsumption();
    // Starts a new record for vehicle 1 and fills only Menge; no button posts it.
    ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton1"));
    FVerbrauch->VerbrauchMenge->SetAsFloat(12.5);
    // Closing through the main window's menu must store the pending insert and not drop it.
    ASSERT_TRUE(testsupport::click(FMain, "Schlieen1"));
    // The window is freed by deferred deletion; processing those events is what makes FVerbrauch
    // read false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FVerbrauch);
    // No Records were seeded, so the only row is the new one: Fid 1, Menge 12.5.
    EXPECT_EQ(scalar("SELECT Fid || ' ' || Menge FROM Verbrauch").toString(), "1 12.5");
}

TEST_F(RecordsTest, BulkPriceSetsThePriceOfTheMatchingRecordsOnly)
{
    exec(Records);
    start();
    openConsumption();
    // The range is 1 to 31 March 2006, and the consumable is Diesel at index 1.
    FVerbrauch->von->setDate(QDate(2006, 3, 1));
    FVerbrauch->bis->setDate(QDate(2006, 3, 31));
    FVerbrauch->vbox->setItemIndex(1); // Diesel
    // Id=Preis pairs in Id order, compared as one string so that a change to any row shows.
    const QString prices = "SELECT group_concat(Id || '=' || Preis, ' ') FROM (SELECT * FROM Verbrauch ORDER BY Id)";
    const QString before = scalar(prices).toString();

    struct Case
    {
        const char *preis;
        QString message;
    };
    // A text of spaces asks for a price, and an unparsable one gets the float error. In both cases
    // no price changes and the dataset is not left filtered.
    for (const Case &c : {Case{"  ", "Bitte den Preis eingeben"}, Case{"abc", "'abc' ist kein gültiger Gleitkommawert"}}) {
        SCOPED_TRACE(c.preis);
        messages().clear();
        FVerbrauch->Preis->setText(c.preis);
        ASSERT_TRUE(testsupport::click(FVerbrauch, "Button1"));
        EXPECT_EQ(messages().texts(), QStringList{c.message});
        EXPECT_EQ(scalar(prices).toString(), before);
        EXPECT_FALSE(FVerbrauch->Verbrauch->Filtered());
    }

    // "von" after "bis": nothing matches.
    messages().clear();
    FVerbrauch->Preis->setText("1,25");
    // With von on 1 April and bis on 31 March the range is empty: nothing changes, and, as checked
    // at the end, no message appears.
    FVerbrauch->von->setDate(QDate(2006, 4, 1));
    ASSERT_TRUE(testsupport::click(FVerbrauch, "Button1"));
    EXPECT_EQ(scalar(prices).toString(), before);

    // Both bounds included; other consumables, dates and vehicles keep their prices.
    FVerbrauch->von->setDate(QDate(2006, 3, 1));
    ASSERT_TRUE(testsupport::click(FVerbrauch, "Button1"));
    // Only vehicle 1's Diesel rows dated 1 to 31 March change: Id 2 (1 March) and Id 4 (31 March)
    // get 1.25. Id 1 (February), Id 3 (Öl), Id 5 (April) and Id 6 (vehicle 2, though Diesel in
    // March) keep their prices.
    EXPECT_EQ(scalar(prices).toString(), "1=1 2=1.25 3=5 4=1.25 5=1 6=1");
    EXPECT_FALSE(FVerbrauch->Verbrauch->Filtered());
    EXPECT_EQ(FVerbrauch->Verbrauch->RecordCount(), 5);
    // The list is reloaded with the new price. Record 4's total, empty while Preis was 0, is now
    // 30 × 1,25 = 37,50 €.
    EXPECT_EQ(display(4, "Gesamtpreis"), "37,50 €");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(RecordsTest, BulkPriceChangesNothingWhenOneRecordCannotBeWritten)
{
    exec(Records);
    // The trigger aborts any update of row 4 with the text gesperrt, while row 2 matches the same
    // range and consumable.
    exec("CREATE TRIGGER keep BEFORE UPDATE ON Verbrauch WHEN old.Id = 4 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    start();
    openConsumption();
    FVerbrauch->von->setDate(QDate(2006, 3, 1));
    FVerbrauch->bis->setDate(QDate(2006, 3, 31));
    FVerbrauch->vbox->setItemIndex(1);
    FVerbrauch->Preis->setText("1,25");
    ASSERT_TRUE(testsupport::click(FVerbrauch, "Button1"));
    EXPECT_TRUE(messages().last().text.contains("gesperrt")) << messages().last().text.toStdString();
    // Row 2 keeps 1.1, so the update of all matching rows is undone as a whole when one row fails.
    EXPECT_EQ(scalar("SELECT Preis FROM Verbrauch WHERE Id = 2").toString(), "1.1");
    EXPECT_FALSE(FVerbrauch->Verbrauch->Filtered());
    EXPECT_EQ(FVerbrauch->Verbrauch->State(), platform::db::dsBrowse);
    // Afterwards the list is in browse, unfiltered, shows all five records with their old values,
    // and no transaction is left open.
    EXPECT_EQ(FVerbrauch->Verbrauch->RecordCount(), 5);
    EXPECT_EQ(display(2, "Preis"), "1,10 €");
    EXPECT_FALSE(velmora::Data->Datenbank->InTransaction());
}

TEST_F(RecordsTest, BulkPriceReachesTheLastOfManyConsumables)
{
    exec("DELETE FROM Typ");
    QString sql;
    // Typ Ids 101 to 125 are named Stoff 01 to Stoff 25. The zero padding keeps alphabetical order
    // equal to Id order, so index 24 is Id 125.
    for (int i = 1; i <= 25; ++i)
        sql += QStringLiteral("INSERT INTO Typ (Id, Verbrauch) VALUES (%1, 'Stoff %2');").arg(100 + i).arg(i, 2, 10, QChar('0'));
    // Both records are dated 14.05.2007, inside the default von/bis range, and differ only in
    // consumable, 125 and 124.
    exec(sql + "INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Preis) VALUES (1, '2007-05-14 00:00:00', 125, 1, 1),"
               " (1, '2007-05-14 00:00:00', 124, 1, 1);");
    start();
    openConsumption();
    ASSERT_EQ(FVerbrauch->vbox->Items().size(), 25);
    FVerbrauch->vbox->setItemIndex(24);
    FVerbrauch->Preis->setText("2");
    ASSERT_TRUE(testsupport::click(FVerbrauch, "Button1"));
    // Only the last consumable's row gets the price 2; row 124 keeps 1.
    EXPECT_EQ(scalar("SELECT group_concat(Vtyp || '=' || Preis, ' ') FROM Verbrauch").toString(), "125=2 124=1");
}

TEST_F(RecordsTest, BulkPriceIsOffWithoutConsumables)
{
    exec("DELETE FROM Typ");
    start();
    openConsumption();
    EXPECT_TRUE(FVerbrauch->vbox->Items().isEmpty());
    EXPECT_FALSE(FVerbrauch->Button1->isEnabled());
}

TEST_F(RecordsTest, CalendarButtonOverABadDateOpensOnTheLastValidDateAndItsDateReplacesTheText)
{
    exec(Records);
    start();
    openConsumption();
    ASSERT_TRUE(FVerbrauch->Verbrauch->Locate("Id", 2));
    // The main window is shown and activated so that typed keys reach the date editor.
    FMain->show();
    QApplication::setActiveWindow(FMain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(FMain));
    FVerbrauch->EditDatum->setFocus();
    FVerbrauch->EditDatum->selectAll();
    QTest::keyClicks(FVerbrauch->EditDatum, "31.02.2006");

    QDate openedOn;
    // The callback records the date the calendar opened on, then picks 24.12.2006 and presses OK.
    modals().expect(ModalDouble::press("BTOK",
                        [&](QDialog *d) {
                            auto *calendar = qobject_cast<velmora::TKalenderform *>(d)->Kalender;
                            openedOn = calendar->Date();
                            calendar->setDate(QDate(2006, 12, 24));
                        }),
        "Kalenderform");
    QTest::mouseClick(FVerbrauch->SpeedButton1, Qt::LeftButton);
    // Lets pending events run after the click before the results are checked.
    QTest::qWait(10);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
    // The calendar opens on 01.03.2006, the record's stored date, and not on the invalid text
    // 31.02.2006.
    EXPECT_EQ(openedOn, QDate(2006, 3, 1));
    // The chosen date replaces the bad text in the editor, and saving stores it without a message.
    EXPECT_EQ(FVerbrauch->EditDatum->Text(), "24.12.2006");
    ASSERT_TRUE(testsupport::click(FVerbrauch, "ToolButton3"));
    EXPECT_EQ(scalar("SELECT Datum FROM Verbrauch WHERE Id = 2").toString(), "2006-12-24 00:00:00");
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
}
