/*
 * Exercises the train window's day start, day delete and special-train actions by clicking their
 * buttons. Each test checks the questions and notices shown, the rows written to Tagesdaten and
 * Stamm_Terminal, and that no transaction is left open afterwards. The helpers change the picked
 * day or group tab as the user would, answer questions from a callback, and fill the special-train
 * dialog when it opens. Tests script their answers before each click and then read the database
 * back with count and scalar queries.
 */
#include "fixture.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Sonderzug.h"
#include "trassel/Zug.h"

#include "platform/ui/messages.h"

#include <QTest>

#include <functional>

using namespace trasseltest;
using platform::ui::MsgResult;
using testsupport::messages;
using testsupport::modals;
using trassel::Data;
using trassel::fzug;

namespace {


// Sets the date picker and then runs the window's change handler itself, as a user's change would,
// so the rows shown are reloaded for the new date before the next click.
void pickDay(const QDate &day)
{
    fzug->setDatum->setDate(day);
    fzug->setDatumChange();
}

// Like pickDay, but for the group: the tab index picks the group, and the same handler reloads
// that group's rows for the picked day.
void pickTab(int tab)
{
    fzug->Control->setTabIndex(tab);
    fzug->setDatumChange();
}

// Answers questions through a callback, so that a test can act while a question is shown.
class CallbackMessages : public platform::ui::MessageService
{
public:
    // The callback is asked only for questions, never for plain Ok notices.
    explicit CallbackMessages(std::function<MsgResult(const QString &)> answer) : m_answer(std::move(answer)) {}
    // Puts the shared recording service back, so a test that installs this object on its stack
    // leaves the usual recorder in place once the object goes out of scope.
    ~CallbackMessages() override { platform::ui::setMessageService(&testsupport::messages()); }
    platform::ui::MsgResult show(const QString &text, platform::ui::MsgIcon icon, platform::ui::MsgButtons buttons,
                                  const QString &caption) override
    {
        // Every text is kept, questions and notices alike, so a test can check the order in which
        // they appeared.
        texts << text;
        // Plain notices go on to the shared recorder, so messages() still sees them. Only
        // questions reach the callback, which may change the database before it answers.
        if (buttons == platform::ui::MsgButtons::Ok)
            return testsupport::messages().show(text, icon, buttons, caption);
        return m_answer(text);
    }
    // Texts in the order shown. In DayStartChecksAgainAfterTheQuestion it holds the question, then
    // the refusal.
    QStringList texts;

private:
    std::function<MsgResult(const QString &)> m_answer;
};

// Fills the special-train dialog and presses a button.
testsupport::ModalDouble::Handler specialTrain(const QString &zug, const QString &terminal, const QString &zeit,
                                               const QString &button = QStringLiteral("OK"))
{
    return testsupport::ModalDouble::press(button, [=](QDialog *d) {
        // If the modal that opens is not a special-train dialog, the cast yields null and the
        // assertion stops the test.
        auto *dialog = qobject_cast<trassel::TFsonderzug *>(d);
        ASSERT_TRUE(dialog);
        dialog->edzug->setText(zug);
        dialog->edTerminal->setText(terminal);
        // An empty time leaves the time field untouched. SpecialTrainGetsMasterRowAndDailyRow
        // expects that field to be stored as midnight.
        if (!zeit.isEmpty())
            dialog->edzeit->setText(zeit);
    });
}

} // namespace

TEST_F(TrasselTest, DayStartAsksWithTheWeekdayAndEntersItsTrains)
{
    start();
    // The expected question shows that the program starts on Monday, 14.05.2007.
    messages().answer(MsgResult::Yes);
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    ASSERT_EQ(messages().count(), 1);
    EXPECT_EQ(messages().last().text, "Sollen Die Züge für Montag, 14.05.2007 eingetragen werden?");
    EXPECT_EQ(messages().last().buttons, platform::ui::MsgButtons::YesNo);
    // Monday: 101 and 102 of group 1, 201 of group 2; every row has the day and the train's time.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten t JOIN Stamm_Terminal s ON s.ID = t.Zugid "
                    "WHERE t.Datum = '2007-05-14 00:00:00' AND t.Sollzeit = s.Zeit AND s.Mo"),
              3);
    // Three rows are written but only two are loaded: the window shows group 1 only, and 201
    // belongs to group 2.
    EXPECT_EQ(Data->Tagesdaten->RecordCount(), 2);
    // The whole step has finished, so no transaction may remain.
    EXPECT_FALSE(Data->Datenbank->InTransaction());

    // Sunday: only 102.
    pickDay(QDate(2007, 5, 13));
    messages().answer(MsgResult::Yes, "Sonntag, 13.05.2007");
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    // Monday's three rows do not make Sunday refused, so the check looks only at the picked date;
    // exactly Sunday's one row is added.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten WHERE Datum = '2007-05-13 00:00:00'"), 1);
    EXPECT_EQ(Data->Tagesdaten->RecordCount(), 1);
}

TEST_F(TrasselTest, DayStartRefusesADayThatHasAnyRow)
{
    start();
    messages().answer(MsgResult::Yes);
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    EXPECT_EQ(messages().last().text, "Tagesbeginn wurde schon durchgeführt!");
    EXPECT_EQ(messages().last().buttons, platform::ui::MsgButtons::Ok);
    // Still three rows, so the refusal wrote nothing.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 3);

    // One row of another group is enough.
    addDaily(301, "2007-05-19 00:00:00", "1899-12-30 10:00:00");
    pickDay(QDate(2007, 5, 19));
    messages().clear();
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    // Only the refusal appears, so the question is not asked at all once the date has a row.
    EXPECT_EQ(messages().texts(), QStringList{"Tagesbeginn wurde schon durchgeführt!"});
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten WHERE Datum = '2007-05-19 00:00:00'"), 1);
}

TEST_F(TrasselTest, DayStartWithoutTrainsAsksAgainNextTime)
{
    start();
    pickDay(QDate(2007, 5, 16));
    messages().answer(MsgResult::Yes, "Mittwoch, 16.05.2007");
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    // Yes on this Wednesday writes no row, so the date has no trains to enter.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 0);
    messages().answer(MsgResult::No, "Mittwoch, 16.05.2007");
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    // Nothing was written, so the second click asks again instead of refusing: two questions in
    // all.
    EXPECT_EQ(messages().count(), 2);

    // No on a Monday writes nothing.
    pickDay(QDate(2007, 5, 14));
    // No on a day with trains leaves the table empty.
    messages().answer(MsgResult::No, "Montag");
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 0);
}

TEST_F(TrasselTest, DayStartChecksAgainAfterTheQuestion)
{
    start();
    // While the question is shown no lock is held, and another copy starts the same day.
    bool inTransaction = true;
    // While the question is open, the callback records whether a transaction is held. It then adds
    // a Monday row, as a second running copy would.
    CallbackMessages service([&](const QString &) {
        inTransaction = Data->Datenbank->InTransaction();
        addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
        return MsgResult::Yes;
    });
    platform::ui::setMessageService(&service);
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    // The question ran outside any transaction, so the program must check again after Yes. It
    // finds the callback's row, refuses, and keeps only that one row.
    EXPECT_FALSE(inTransaction);
    ASSERT_EQ(service.texts.size(), 2);
    EXPECT_EQ(service.texts.last(), "Tagesbeginn wurde schon durchgeführt!");
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 1);
    EXPECT_FALSE(Data->Datenbank->InTransaction());
}

TEST_F(TrasselTest, FailedDayStartLeavesNoRowWithoutDate)
{
    start();
    // The date update fails after the insert: the inserted rows go again with the whole step.
    exec("CREATE TRIGGER datum_gesperrt BEFORE UPDATE OF Datum ON Tagesdaten "
         "BEGIN SELECT RAISE(ABORT, 'Datum gesperrt'); END");
    messages().answer(MsgResult::Yes);
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    // The database's own error text is what the user sees.
    EXPECT_EQ(messages().last().text, "Datum gesperrt");
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 0);
    EXPECT_FALSE(Data->Datenbank->InTransaction());
    exec("DROP TRIGGER datum_gesperrt");

    // Without the step's SQL file the step fails: the message names the file and no row is
    // written.
    QFile::remove(m_dir->file("sql/tagesstart.sql"));
    messages().answer(MsgResult::Yes);
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    EXPECT_TRUE(messages().last().text.contains("tagesstart.sql"));
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 0);
    EXPECT_FALSE(Data->Datenbank->InTransaction());
}

TEST_F(TrasselTest, DayDeleteRemovesTheDayOfEveryGroup)
{
    // A row on 15.05 that the delete must leave alone.
    addDaily(101, "2007-05-15 00:00:00", "1899-12-30 09:00:00");
    start();
    messages().answer(MsgResult::Yes);
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    // Group 2's tab shows its one row of Monday's three.
    pickTab(1);
    ASSERT_EQ(Data->Tagesdaten->RecordCount(), 1);

    messages().answer(MsgResult::No, "Wollen Sie die Daten vom 14.05.2007 wirklich löschen");
    ASSERT_TRUE(testsupport::click(fzug, "tagloeschen"));
    // No keeps all four rows: Monday's three and the one of 15.05.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 4);
    EXPECT_EQ(messages().last().text, "Wollen Sie die Daten vom 14.05.2007 wirklich löschen");

    messages().answer(MsgResult::Yes);
    ASSERT_TRUE(testsupport::click(fzug, "tagloeschen"));
    // Yes removes Monday's rows of every group, not only those of the tab shown. The 15.05 row and
    // the master rows stay.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten WHERE Datum = '2007-05-14 00:00:00'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Stamm_Terminal"), 4);
    // The shown rows are reloaded and are now empty.
    EXPECT_EQ(Data->Tagesdaten->RecordCount(), 0);

    // The day can be started anew.
    messages().answer(MsgResult::Yes);
    // With the day's rows gone, the start is no longer refused and enters Monday's three trains
    // again.
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten WHERE Datum = '2007-05-14 00:00:00'"), 3);
}

TEST_F(TrasselTest, SpecialTrainGetsMasterRowAndDailyRow)
{
    start();
    // Tab index 2 is group 3, which the special train takes as its group.
    pickTab(2);
    modals().expect(specialTrain("4711", "Nord", QString()), "Fsonderzug");
    ASSERT_TRUE(testsupport::click(fzug, "Sonderzug"));
    EXPECT_EQ(messages().count(), 0);
    // With an empty time the master row stores 1899-12-30 00:00:00. The group comes from the tab,
    // statistik is 1, and aktiv, Mo and So joined together give 000.
    EXPECT_EQ(scalar("SELECT Zug || '|' || Terminal || '|' || Zeit || '|' || Gruppe || '|' || statistik || '|' || "
                     "aktiv || Mo || So FROM Stamm_Terminal WHERE Zug = 4711")
                  .toString(),
              "4711.0|Nord|1899-12-30 00:00:00|3|1|000");
    // The daily row gets the picked day, with the master row's time as its Sollzeit.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten t JOIN Stamm_Terminal s ON s.ID = t.Zugid "
                    "WHERE s.Zug = 4711 AND t.Datum = '2007-05-14 00:00:00' AND t.Sollzeit = '1899-12-30 00:00:00'"),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 1);
    // The tab stays on the group that was shown before.
    EXPECT_EQ(fzug->Control->TabIndex(), 2);
    EXPECT_EQ(Data->Tagesdaten->RecordCount(), 1);
    EXPECT_EQ(Data->Tagesdaten->FieldByName("Zug")->DisplayText(), "4711");
    // The dialog is deleted after use, not just hidden.
    EXPECT_TRUE(fzug->findChildren<trassel::TFsonderzug *>().isEmpty());
    EXPECT_FALSE(Data->Datenbank->InTransaction());

    // With a time and leading zeros; the day start then refuses the day.
    modals().expect(specialTrain("0815", "", "9:05"));
    ASSERT_TRUE(testsupport::click(fzug, "Sonderzug"));
    EXPECT_EQ(scalar("SELECT Zeit FROM Stamm_Terminal WHERE Zug = 815").toString(), "1899-12-30 09:05:00");
    EXPECT_EQ(Data->Tagesdaten->RecordCount(), 2);
    // The day now has rows from the special trains, so the start is refused.
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    EXPECT_EQ(messages().texts(), QStringList{"Tagesbeginn wurde schon durchgeführt!"});
}

TEST_F(TrasselTest, SpecialTrainWithBadInputWritesNothing)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start();
    struct Case
    {
        QString zug, zeit, message;
    };
    // Each bad number or time shows its conversion message and writes nothing: an empty number, an
    // hour past 23, a minute past 59.
    const Case cases[] = {
        {"", "", "'' ist kein gültiger Integerwert"},
        {"4711", "25:00", "'25:00' ist keine gültige Zeit"},
        {"4711", "12:60", "'12:60' ist keine gültige Zeit"},
    };
    for (const Case &c : cases) {
        messages().clear();
        // The day's rows are closed first, so Active() below proves the failed input still reloads
        // them.
        Data->Tagesdaten->Close();
        modals().expect(specialTrain(c.zug, "Süd", c.zeit));
        ASSERT_TRUE(testsupport::click(fzug, "Sonderzug"));
        EXPECT_EQ(messages().texts(), QStringList{c.message});
        EXPECT_EQ(count("SELECT count(*) FROM Stamm_Terminal"), 4);
        EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 1);
        // The dialog is gone and the day reloaded.
        EXPECT_TRUE(fzug->findChildren<trassel::TFsonderzug *>().isEmpty());
        EXPECT_TRUE(Data->Tagesdaten->Active());
    }

    // "Abbrechen" writes nothing either.
    messages().clear();
    // Abbrechen with valid input shows nothing and adds no master row.
    modals().expect(specialTrain("4711", "Süd", "10:00", "Abbrechen"));
    ASSERT_TRUE(testsupport::click(fzug, "Sonderzug"));
    EXPECT_EQ(messages().count(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Stamm_Terminal"), 4);
}

TEST_F(TrasselTest, SpecialTrainFailingAfterItsMasterRowLeavesNoMasterRow)
{
    start();
    // Without the day-start SQL file the daily row cannot be made. The master row inserted before
    // it is rolled back too, so four master rows remain.
    QFile::remove(m_dir->file("sql/tagesstart.sql"));
    modals().expect(specialTrain("4711", "Nord", "8:00"));
    ASSERT_TRUE(testsupport::click(fzug, "Sonderzug"));
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("tagesstart.sql"));
    EXPECT_EQ(count("SELECT count(*) FROM Stamm_Terminal"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 0);
    EXPECT_FALSE(Data->Datenbank->InTransaction());
}

TEST_F(TrasselTest, SpecialTrainKeepsThePendingEditOfTheDay)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start();
    auto *t = Data->Tagesdaten;
    auto remark = [&] {
        return scalar("SELECT Bemerkung FROM Tagesdaten t JOIN Stamm_Terminal s ON s.ID = t.Zugid WHERE s.Zug = 101");
    };
    // The remark typed into the day's row is stored before the day is reloaded, whichever button.
    for (const QString button : {"OK", "Abbrechen"}) {
        ASSERT_TRUE(t->Locate("Zug", 101));
        t->Edit();
        t->FieldByName("Bemerkung")->SetAsString("Lok defekt, " + button);
        modals().expect(specialTrain("4711", "Nord", "8:00", button));
        ASSERT_TRUE(testsupport::click(fzug, "Sonderzug"));
        EXPECT_EQ(remark().toString(), "Lok defekt, " + button);
    }
    // Only the OK round added the special train.
    EXPECT_EQ(count("SELECT count(*) FROM Stamm_Terminal WHERE Zug = 4711"), 1);
    EXPECT_EQ(messages().count(), 0);

    // A remark that cannot be stored keeps its row in edit: no dialog, nothing written.
    ASSERT_TRUE(t->Locate("Zug", 101));
    t->Edit();
    t->FieldByName("Bemerkung")->SetAsString("Lokwechsel");
    // While the lock is held, posting the remark fails.
    auto lock = holdWriteLock();
    ASSERT_TRUE(testsupport::click(fzug, "Sonderzug"));
    EXPECT_EQ(messages().count(), 1);
    // The row stays in edit mode, and since no modal was expected, the dialog was never opened.
    EXPECT_EQ(t->State(), platform::db::dsEdit);
    lock.reset();
    EXPECT_EQ(count("SELECT count(*) FROM Stamm_Terminal WHERE Zug = 4711"), 1);
    // After the lock is released the stored remark is still the earlier one, so the failed edit
    // was not posted later on its own.
    EXPECT_EQ(remark().toString(), QStringLiteral("Lok defekt, Abbrechen"));
}

TEST(Sonderzug, DialogTakesOnlyDigitsForTheTrainNumber)
{
    trassel::TFsonderzug dialog;
    EXPECT_EQ(dialog.windowTitle(), "Sonderzug eingeben");
    dialog.show();
    dialog.edzug->setFocus();
    // Letters are dropped as they are typed.
    QTest::keyClicks(dialog.edzug, "4a7b11");
    EXPECT_EQ(dialog.edzug->text(), "4711");
    QTest::keyClick(dialog.edzug, Qt::Key_Backspace);
    EXPECT_EQ(dialog.edzug->text(), "4711");
    // The field keeps at most six digits: 4711 plus 2345 gives 471123.
    QTest::keyClicks(dialog.edzug, "2345");
    EXPECT_EQ(dialog.edzug->text(), "471123");
    // Enter and Escape in a field do not close the dialog.
    QTest::keyClick(dialog.edTerminal, Qt::Key_Return);
    QTest::keyClick(dialog.edTerminal, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // The time field is a mask with two blanks on each side of the colon. Its value text stays
    // empty until digits are typed.
    EXPECT_EQ(dialog.edzeit->Text(), "  :  ");
    EXPECT_EQ(dialog.edzeit->ValueText(), "");
    // Tab order: number, terminal, OK, Abbrechen, time.
    auto next = [](QWidget *w) {
        // Steps along the focus chain and skips widgets that Tab cannot reach.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    EXPECT_EQ(next(dialog.edzug), dialog.edTerminal);
    EXPECT_EQ(next(dialog.edTerminal), dialog.OK);
    EXPECT_EQ(next(dialog.OK), dialog.Abbrechen);
    // The time field comes last, after both buttons.
    EXPECT_EQ(next(dialog.Abbrechen), dialog.edzeit);
}
