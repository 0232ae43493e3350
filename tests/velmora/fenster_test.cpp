/*
 * Drives the program's windows as a user would, by clicks, key presses and answered modal dialogs.
 * It covers the calendar dialog and its use in the vehicle window, the maker and type lists of
 * that window, the tabbed pick lists over the Typ table, and the vehicle chooser with its active
 * box. Modal dialogs are answered through modals().expect, registered before the click that opens
 * them; the answer returns a result or presses a named button. The column helper reads a dataset
 * without moving its cursor, so checks can sit between user actions.
 */
#include "fixture.h"

#include "velmora/Daten.h"
#include "velmora/Fahrzeug.h"
#include "velmora/Fahrzeugwahl.h"
#include "velmora/Kalender.h"
#include "velmora/Typen.h"
#include "velmora/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QKeyEvent>
#include <QTest>

using namespace velmoratest;
using testsupport::click;
using testsupport::messages;
using testsupport::modals;
using velmora::Data;
using velmora::FFahrzeug;
using velmora::FMain;
using velmora::FTypen;
using velmora::TKalenderform;

namespace {

// Collects one field of every record from the first to Eof, then returns to the bookmarked record,
// so the window's current row is unchanged afterwards.
QStringList column(platform::db::DataSet *ds, const QString &field)
{
    QStringList out;
    const auto mark = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
        out << ds->FieldByName(field)->AsString();
    ds->GotoBookmark(mark);
    return out;
}

// Chooses a tab as the user does.
void chooseTab(platform::ui::TabControl *control, int index)
{
    // Clicks the centre of the tab's rectangle in the tab bar, rather than setting TabIndex in
    // code.
    QTest::mouseClick(control->tabBar(), Qt::LeftButton, {}, control->tabBar()->tabRect(index).center());
}

} // namespace

// --- calendar ---------------------------------------------------------------------------------

TEST_F(VelmoraTest, CalendarReturnsTheChosenDayOrNothing)
{
    using Step = std::function<int(TKalenderform *)>;
    struct Case
    {
        const char *how;
        Step step;
        QString auswahl;
    };
    // The calendar is expected to open on 15.06.2007. A chosen day comes back in Auswahl as
    // dd.MM.yyyy, and each way of leaving without OK or a double click leaves Auswahl empty.
    const Case cases[] = {
        {"OK on today", [](TKalenderform *k) { click(k, "BTOK"); return k->result(); }, "15.06.2007"},
        {"OK", [](TKalenderform *k) {
             k->Kalender->setDate(QDate(2007, 2, 28));
             click(k, "BTOK");
             return k->result();
         }, "28.02.2007"},
        {"double click", [](TKalenderform *k) {
             k->Kalender->setDate(QDate(2006, 12, 3));
             // Emitting activated is taken as a double click on the day and is expected to accept
             // the dialog.
             emit k->Kalender->activated(QDate(2006, 12, 3));
             return k->result();
         }, "03.12.2006"},
        {"Abbruch", [](TKalenderform *k) {
             k->Kalender->setDate(QDate(2007, 2, 28));
             click(k, "BTAbbruch");
             return k->result();
         }, ""},
        {"Escape", [](TKalenderform *k) {
             QTest::keyClick(k, Qt::Key_Escape);
             return k->result();
         }, ""},
        {"close box", [](TKalenderform *k) {
             k->close();
             return k->result();
         }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // The answer checks the dialog's starting state and then runs the case's step, whose
        // return value becomes the modal result.
        modals().expect([&](QDialog *d) {
            auto *k = qobject_cast<TKalenderform *>(d);
            EXPECT_EQ(k->windowTitle(), "Kalender");
            EXPECT_TRUE(k->Auswahl.isEmpty());
            EXPECT_EQ(k->Kalender->Date(), QDate(2007, 6, 15));
            EXPECT_TRUE(k->Kalender->WeekNumbers());
            return c.step(k);
        }, "Kalenderform");
        // The QPointer tells whether the dialog was deleted. It has to survive ShowModal so the
        // caller can read Auswahl, and is expected to be gone after flushDeletes.
        QPointer<TKalenderform> k = new TKalenderform;
        const int result = k->ShowModal();
        // Still there for the caller to read.
        ASSERT_TRUE(k);
        EXPECT_EQ(k->Auswahl, c.auswahl);
        // The result is Accepted exactly when a date was chosen.
        EXPECT_EQ(result, c.auswahl.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
        flushDeletes();
        EXPECT_FALSE(k);
    }
}

TEST_F(VelmoraTest, CalendarHelpOnTheOkButton)
{
    auto *k = new TKalenderform;
    k->show();
    // F1 is sent while BTOK has focus. Help is expected to open once, for Kalender.hlp in the test
    // directory with the number 1005.
    k->BTOK->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(k, &f1);
    ASSERT_EQ(testsupport::shell().helps.size(), 1);
    EXPECT_EQ(testsupport::shell().helps[0].first, m_dir->file("Kalender.hlp"));
    EXPECT_EQ(testsupport::shell().helps[0].second, 1005);
    delete k;
}

TEST_F(VelmoraTest, VehicleWindowTakesThePurchaseDateFromTheCalendar)
{
    start();
    click(FMain, "Fahrzeuge1");
    ASSERT_TRUE(FFahrzeug);
    EXPECT_EQ(FFahrzeug->SpeedButton2->Hint(), "Datum für Bezahlt-Feld auswählen");
    // Vehicle 2 has no purchase date, as the count query further down confirms.
    Data->Fahrzeug->Locate("Id", 2);

    // Cancelled: nothing changes. Without a purchase date the calendar opens on today.
    QDate openedOn;
    // Records the day the calendar opened on, for the cancelled cases.
    const auto opened = [&](QDialog *d) { openedOn = static_cast<TKalenderform *>(d)->Kalender->Date(); };
    modals().expect(testsupport::ModalDouble::press("BTAbbruch", opened), "Kalenderform");
    click(FFahrzeug, "SpeedButton2");
    EXPECT_EQ(Data->Fahrzeug->State(), platform::db::dsBrowse);
    EXPECT_EQ(openedOn, QDate(2007, 6, 15));

    // Chosen: the row is put into edit with the date, and stays unposted.
    modals().expect(testsupport::ModalDouble::press("BTOK", [](QDialog *d) {
                        static_cast<TKalenderform *>(d)->Kalender->setDate(QDate(2007, 5, 2));
                    }),
                    "Kalenderform");
    click(FFahrzeug, "SpeedButton2");
    // Choosing a day puts the row into edit with the new date but posts nothing: the table still
    // holds null for vehicle 2.
    EXPECT_EQ(Data->Fahrzeug->State(), platform::db::dsEdit);
    EXPECT_EQ(Data->FahrzeugKaufdatum->AsDateTime().date(), QDate(2007, 5, 2));
    EXPECT_EQ(count("select count(*) from Fahrzeug where Id = 2 and Kaufdatum is null"), 1);

    // With one it opens on that date.
    modals().expect(testsupport::ModalDouble::press("BTAbbruch", opened), "Kalenderform");
    click(FFahrzeug, "SpeedButton2");
    EXPECT_EQ(openedOn, QDate(2007, 5, 2));

    // A text the field cannot convert: its error, the row stays in edit with the previous date.
    modals().expect([](QDialog *d) {
        // Auswahl is set directly to a text in a format other than the calendar's. The field
        // cannot convert it, so an error message follows and the pending date 2007-05-02 is kept.
        static_cast<TKalenderform *>(d)->Auswahl = QStringLiteral("2007-05-03");
        return int(QDialog::Accepted);
    }, "Kalenderform");
    click(FFahrzeug, "SpeedButton2");
    ASSERT_EQ(messages().count(), 1);
    EXPECT_EQ(messages().last().icon, testsupport::MsgIcon::Error);
    EXPECT_EQ(Data->Fahrzeug->State(), platform::db::dsEdit);
    EXPECT_EQ(Data->FahrzeugKaufdatum->AsDateTime().date(), QDate(2007, 5, 2));
    // Posting then writes the date kept from the earlier choice.
    Data->Fahrzeug->Post();
    EXPECT_EQ(scalar("select Kaufdatum from Fahrzeug where Id = 2"), "2007-05-02 00:00:00");
}

// --- vehicle window ---------------------------------------------------------------------------

TEST_F(VelmoraTest, VehicleWindowOffersMakersAndTypesReadWhenItOpens)
{
    start();
    click(FMain, "Fahrzeuge1");
    ASSERT_TRUE(FFahrzeug);
    // The makers come sorted, and herstSQL is closed again once they are read.
    EXPECT_EQ(FFahrzeug->herbox->Items(), QStringList({"Atlas", "Liebherr", "Volvo"}));
    EXPECT_FALSE(FFahrzeug->herstSQL->Active());
    QStringList types;
    for (int i = 0; i < FFahrzeug->DBLookupComboBox1->count(); ++i)
        types << FFahrzeug->DBLookupComboBox1->itemText(i);
    EXPECT_TRUE(types.contains("Bagger"));
    EXPECT_TRUE(types.contains("Radlader"));
    EXPECT_EQ(FFahrzeug->DBGrid1->Columns().size(), 4);

    // Added meanwhile: offered only after the window is opened again.
    exec("INSERT INTO Typ (Hersteller) VALUES ('Bobcat'); INSERT INTO Typ (FTyp) VALUES ('Walze')");
    // A second click while the window is open keeps its old list. Only closing it with Schlieen1
    // and opening it anew reads Bobcat.
    click(FMain, "Fahrzeuge1");
    EXPECT_FALSE(FFahrzeug->herbox->Items().contains("Bobcat"));
    click(FMain, "Schlieen1");
    flushDeletes();
    click(FMain, "Fahrzeuge1");
    EXPECT_EQ(FFahrzeug->herbox->Items(), QStringList({"Atlas", "Bobcat", "Liebherr", "Volvo"}));
    // After the reopening, the data module's type query holds Walze.
    EXPECT_TRUE(Data->TypSQL->Locate("Ftyp", QStringLiteral("Walze")));

    // A new vehicle with a maker not in the list (cut to 30), a type, and no active flag.
    FFahrzeug->DBNavigator1->BtnClick(platform::ui::nbInsert);
    Data->FahrzeugFahrzeug->SetAsString("Walze W 1");
    Data->FahrzeugHersteller->SetAsString(QString(40, u'H'));
    Data->Fahrzeugtypname->SetAsString("Walze");
    FFahrzeug->DBNavigator1->BtnClick(platform::ui::nbPost);
    EXPECT_EQ(scalar("select Hersteller from Fahrzeug where Fahrzeug = 'Walze W 1'"), QString(30, u'H'));
    EXPECT_EQ(scalar("select Typ from Fahrzeug where Fahrzeug = 'Walze W 1'"),
              scalar("select Id from Typ where FTyp = 'Walze'"));
    EXPECT_EQ(count("select count(*) from Fahrzeug where Fahrzeug = 'Walze W 1' and Aktiv is null"), 1);
    // A maker typed in the vehicle window is not added to the Typ table.
    EXPECT_EQ(count("select count(*) from Typ where Hersteller like 'HHH%'"), 0);
    EXPECT_EQ(messages().count(), 0);
}

// --- pick lists -------------------------------------------------------------------------------

TEST_F(VelmoraTest, PickListTabsShowTheirColumnAndNewEntriesFillOnlyIt)
{
    start();
    click(FMain, "HerstellerVerbrauchsstoffe1");
    ASSERT_TRUE(FTypen);
    EXPECT_EQ(FTypen->Control->Tabs(), QStringList({"Verbrauchsarten", "Hersteller", "Fahrzeugtypen"}));
    // The window opens on the first tab, the consumables.
    EXPECT_EQ(FTypen->Control->TabIndex(), 0);
    struct Case
    {
        int tab;
        const char *column;
        QStringList rows; // in the table's order; row 4 is in two lists
        const char *entry;
    };
    const Case cases[] = {
        {0, "verbrauch", {"Diesel", "Öl"}, "Benzin"},
        {1, "hersteller", {"Volvo", "Liebherr", "Atlas"}, "Kramer"},
        {2, "Ftyp", {"Radlader", "Bagger"}, "Walze"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        if (c.tab)
            chooseTab(FTypen->Control, c.tab);
        // Each tab rewrites the query to select its own column and leave out rows where that
        // column is empty. The where clause uses the lower-case name, so Ftyp becomes ftyp there.
        EXPECT_EQ(FTypen->SQL->SQL().Lines(),
                  QStringList({QStringLiteral("select %1 from Typ").arg(c.column),
                               QStringLiteral("where %1 <> \"\"").arg(QString::fromLatin1(c.column).toLower())}));
        EXPECT_EQ(column(FTypen->SQL, c.column), c.rows);
        FTypen->DBNavigator1->BtnClick(platform::ui::nbInsert);
        FTypen->SQL->FieldByName(c.column)->SetAsString(c.entry);
        FTypen->DBNavigator1->BtnClick(platform::ui::nbPost);
        // Concatenating the three columns, with nulls as '', equals the entry only when the other
        // two are null or empty. Exactly one matching row therefore shows the entry filled only
        // its own column.
        const QString where = QStringLiteral(" from Typ where coalesce(Verbrauch, '') || coalesce(Hersteller, '') "
                                             "|| coalesce(FTyp, '') = '%1'").arg(c.entry);
        EXPECT_EQ(count("select count(*)" + where), 1);
        EXPECT_EQ(scalar("select " + QString::fromLatin1(c.column) + where), c.entry);
    }
    // Each new entry shows only on its own tab.
    const QStringList expected[] = {{"Diesel", "Öl", "Benzin"}, {"Volvo", "Liebherr", "Atlas", "Kramer"},
                                    {"Radlader", "Bagger", "Walze"}};
    const char *columns[] = {"verbrauch", "hersteller", "Ftyp"};
    // Revisiting each tab re-reads its list: each is one entry longer, and none shows the other
    // tabs' entries.
    for (int tab = 0; tab < 3; ++tab) {
        chooseTab(FTypen->Control, tab);
        EXPECT_EQ(column(FTypen->SQL, columns[tab]), expected[tab]);
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(VelmoraTest, PickListDropsAnUnpostedRowOnTabChangeAndClose)
{
    start();
    click(FMain, "HerstellerVerbrauchsstoffe1");
    FTypen->DBNavigator1->BtnClick(platform::ui::nbInsert);
    FTypen->SQL->FieldByName("verbrauch")->SetAsString("Petroleum");
    // Changing the tab while the insert is unposted drops the row instead of posting it.
    chooseTab(FTypen->Control, 1);
    EXPECT_EQ(FTypen->Control->TabIndex(), 1);
    EXPECT_EQ(count("select count(*) from Typ where Verbrauch = 'Petroleum'"), 0);

    FTypen->DBNavigator1->BtnClick(platform::ui::nbInsert);
    FTypen->SQL->FieldByName("hersteller")->SetAsString("Kramer");
    // Closing the window with an unposted insert drops it as well, and FTypen is null after the
    // deferred deletes.
    click(FMain, "Schlieen1");
    flushDeletes();
    EXPECT_FALSE(FTypen);
    EXPECT_EQ(count("select count(*) from Typ where Hersteller = 'Kramer'"), 0);
    // The next opening starts on the consumables again.
    click(FMain, "HerstellerVerbrauchsstoffe1");
    // The chosen tab is not kept between openings.
    EXPECT_EQ(FTypen->Control->TabIndex(), 0);
    EXPECT_EQ(messages().count(), 0);
}

// --- vehicle chooser --------------------------------------------------------------------------

TEST_F(VelmoraTest, ChooserTakesOnlyAClickedRow)
{
    start();
    using velmora::TFFahrzeugWahl;
    // Clicks the centre of a cell in the given grid row. The row is zero-based, while RecNo counts
    // from 1.
    auto clickRow = [](TFFahrzeugWahl *w, int row) {
        const QRect cell = w->DBGrid1->visualRect(w->DBGrid1->model()->index(row, 0));
        QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    };
    struct Case
    {
        const char *how;
        std::function<void(TFFahrzeugWahl *)> act;
        const char *button;
        int id;
        QString name;
    };
    // Only a mouse click sets FahrzeugAuswahlId and FahrzeugName; OK without one returns Accepted
    // with Id 0 and an empty name. In the fixture's database, Bagger 320 has Id 2 and Bagger 210
    // has Id 4.
    const Case cases[] = {
        {"OK without a click", [](TFFahrzeugWahl *) {}, "BitBtn1", 0, ""},
        // By name: Anhänger, Bagger 210, Bagger 320, Radlader L 120.
        {"click", [&](TFFahrzeugWahl *w) { clickRow(w, 2); }, "BitBtn1", 2, "Bagger 320"},
        {"click, then arrow keys", [&](TFFahrzeugWahl *w) {
             // Clicking Bagger 210 and moving two rows down leaves the cursor on record 4. The
             // choice stays the clicked Bagger 210, whose Id happens to be 4 as well.
             clickRow(w, 1);
             QTest::keyClick(w->DBGrid1, Qt::Key_Down);
             QTest::keyClick(w->DBGrid1, Qt::Key_Down);
             EXPECT_EQ(w->QFahrzeug->RecNo(), 4);
         }, "BitBtn1", 4, "Bagger 210"},
        {"click, then Abbruch", [&](TFFahrzeugWahl *w) { clickRow(w, 3); }, "BitBtn2", -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TFFahrzeugWahl wahl;
        // The chooser is answered by pressing the case's button, after checking that it starts
        // with no choice.
        modals().expect(testsupport::ModalDouble::press(c.button, [&](QDialog *) {
                            EXPECT_EQ(wahl.windowTitle(), "Fahrzeug auswählen");
                            EXPECT_EQ(wahl.FahrzeugAuswahlId, 0);
                            c.act(&wahl);
                        }),
                        "FFahrzeugWahl");
        const int result = wahl.ShowModal();
        // For the cancelled case only the Rejected result is checked.
        if (c.id < 0) {
            EXPECT_EQ(result, int(QDialog::Rejected));
            continue;
        }
        EXPECT_EQ(result, int(QDialog::Accepted));
        EXPECT_EQ(wahl.FahrzeugAuswahlId, c.id);
        EXPECT_EQ(wahl.FahrzeugName, c.name);
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(VelmoraTest, ChooserStartsWithAllVehiclesAndTheActiveBoxFilters)
{
    // Names in German order: Ö with O, a after A.
    exec("INSERT INTO Fahrzeug (Fahrzeug, Aktiv) VALUES ('Öltank', 0), ('anhänger 2', 1)");
    start();
    velmora::TFFahrzeugWahl wahl;
    // The box opens ticked while the list still shows all six vehicles, and unticking it keeps all
    // six.
    EXPECT_TRUE(wahl.aktivbox->Checked());
    const QStringList all = {"Anhänger", "anhänger 2", "Bagger 210", "Bagger 320", "Öltank", "Radlader L 120"};
    EXPECT_EQ(column(wahl.QFahrzeug, "Fahrzeug"), all);
    wahl.aktivbox->setChecked(false);
    EXPECT_EQ(column(wahl.QFahrzeug, "Fahrzeug"), all);
    // Inactive and unflagged vehicles are left out.
    wahl.aktivbox->setChecked(true);
    // Ticking again filters to the vehicles whose Aktiv is set, and the grid follows with three
    // rows.
    EXPECT_EQ(column(wahl.QFahrzeug, "Fahrzeug"), QStringList({"anhänger 2", "Bagger 210", "Radlader L 120"}));
    EXPECT_EQ(wahl.DBGrid1->model()->rowCount(), 3);
    wahl.aktivbox->setChecked(false);
    EXPECT_EQ(wahl.DBGrid1->model()->rowCount(), 6);
}
