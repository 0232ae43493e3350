// The billing window and the billing run.
#include "reports.h"

#include "kontira/Abrechnung.h"
#include "kontira/Bericht.h"
#include "kontira/Container.h"
#include "kontira/Daten.h"
#include "kontira/main.h"

#include "platform/sys/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/updown.h"

#include "platform/sys/textfile.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace kontiratest;
using namespace platform::report;
using kontira::Fabrechnung;
using kontira::Fmain;
using kontira::TFabrechnung;
using platform::ui::MsgResult;
using testsupport::messages;
using testsupport::modals;

namespace {

const char *const FirstQuestion = "Wollen Sie die angezeigten Datensätze jetzt als Abgerechnet kennzeichnen?";
const char *const SecondQuestion = "Sollen jetzt die Berichte für Kunden, Unternehmer und ZEB gedruckt werden?";

// Fixture for the billing tests. It fixes the clock, opens the billing window, and reads back both
// the listed jobs and the stored billed flags. The last test opens the window itself instead of
// calling openWindow().
class AbrechnungTest : public ReportTest
{
protected:
    // Starts on 15.03.2004 and opens the billing window from the tool bar.
    void openWindow()
    {
        // The clock is set before the program starts and before the window opens, so the default
        // period the window derives from today is March 2004. The first test checks this: "März",
        // 01.03.2004 to 31.03.2004.
        platform::sys::Clock::set(QDateTime(QDate(2004, 3, 15), QTime(10, 0)));
        start();
        ASSERT_TRUE(testsupport::click(Fmain, "TBAbrechnung"));
        // Pending deletes are flushed before the check, so Fabrechnung refers to the window just
        // opened. A second opening relies on the same flush to destroy the old window.
        flushDeletes();
        ASSERT_TRUE(Fabrechnung);
    }
    QStringList listed() const
    {
        // Collects PosNr of every row in query order. An inactive query gives an empty list rather
        // than an error; this happens when the query's SQL file is missing.
        QStringList ids;
        auto *q = Fabrechnung->Q_Abrechnung;
        if (!q->Active())
            return ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName("PosNr")->AsString();
        // The cursor is put back on the first row, so field reads after listed() see row one.
        q->First();
        return ids;
    }
    QString billed() const
    {
        // Concatenates the Abgerechnet value of jobs A0 to A4 in that order. For example "01110"
        // reads as A1, A2 and A3 billed, with A0 and A4 not billed.
        QString out;
        for (const char *pos : {"A0", "A1", "A2", "A3", "A4"})
            out += scalar(QString("SELECT Abgerechnet FROM dispo WHERE PosNr = '%1'").arg(pos)).toString();
        return out;
    }
};

} // namespace

TEST_F(AbrechnungTest, ListFollowsThePeriod)
{
    openWindow();
    EXPECT_EQ(Fabrechnung->windowTitle(), "Abrechnung");
    EXPECT_EQ(Fabrechnung->Monatbox->Text(), "März");
    EXPECT_EQ(Fabrechnung->von->Text(), "01.03.2004");
    EXPECT_EQ(Fabrechnung->bis->Text(), "31.03.2004");
    const QStringList &sql = Fabrechnung->Q_Abrechnung->SQL().Lines();
    ASSERT_GE(sql.size(), 2);
    // The period is half-open: from the first of the month up to, but not including, the first of
    // the next month. A job at any time on the 31st is therefore still inside. Dates are written
    // month/day/year between hashes, so #03/01/2004# is 1 March.
    EXPECT_EQ(sql[sql.size() - 2], "where Datum >= #03/01/2004# and Datum < #04/01/2004#");
    EXPECT_EQ(sql.last(), "order by Posnr");
    // The job on the last day is listed.
    EXPECT_EQ(listed(), (QStringList{"A1", "A2", "A3"}));
    // The query shows names, not the numeric address ids stored in dispo (the insert further down
    // writes Kunde 1, Unternehmer 2).
    EXPECT_EQ(Fabrechnung->Q_Abrechnung->FieldByName("Kunde")->AsString(), "Hansa Logistik");
    EXPECT_EQ(Fabrechnung->Q_Abrechnung->FieldByName("Unternehmer")->AsString(), "Becker Transporte");

    // February of a year divisible by 4.
    Fabrechnung->Monatbox->setItemIndex(1);
    emit Fabrechnung->Monatbox->OnChange();
    EXPECT_EQ(Fabrechnung->bis->Text(), "29.02.2004");
    EXPECT_EQ(listed(), QStringList{"A0"});
    // An arrow: the whole next year.
    Fabrechnung->Jahr->Click(platform::ui::UDBtnType::btNext);
    EXPECT_EQ(Fabrechnung->von->Text(), "01.01.2005");
    EXPECT_EQ(Fabrechnung->bis->Text(), "31.12.2005");
    // Only the year changed to 2005, and no job of the test data falls in it.
    EXPECT_TRUE(listed().isEmpty());
    // Changing "von" and "bis" by hand re-reads the list; "von" after "bis" lists nothing.
    Fabrechnung->von->setDate({2004, 3, 2});
    emit Fabrechnung->von->OnChange();
    Fabrechnung->bis->setDate({2004, 4, 1});
    emit Fabrechnung->bis->OnChange();
    EXPECT_EQ(listed(), (QStringList{"A2", "A3", "A4"}));
    Fabrechnung->von->setDate({2004, 4, 2});
    emit Fabrechnung->von->OnChange();
    EXPECT_TRUE(listed().isEmpty());
    // The list is read-only.
    EXPECT_TRUE(Fabrechnung->DBGrid1->ReadOnly());
    // Every period change above, including the inverted one, ran without a single message box.
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(AbrechnungTest, RunMarksAfterTheQuestionAndPrintsTheReports)
{
    openWindow();
    // No: nothing changes.
    messages().answer(MsgResult::No, FirstQuestion);
    // Button1 starts the billing run, which first asks FirstQuestion.
    ASSERT_TRUE(testsupport::click(Fabrechnung, "Button1"));
    EXPECT_EQ(billed(), "00000");

    // Yes, then No: all listed jobs marked, no report.
    messages().answer(MsgResult::Yes, FirstQuestion);
    messages().answer(MsgResult::No, SecondQuestion);
    ASSERT_TRUE(testsupport::click(Fabrechnung, "Button1"));
    // Only the March rows A1 to A3 are flagged. A0 (February) and A4 (April) keep 0.
    EXPECT_EQ(billed(), "01110");
    // After the run the query is back on its first row and the grid's controls are enabled again.
    EXPECT_EQ(Fabrechnung->Q_Abrechnung->FieldByName("PosNr")->AsString(), "A1");
    EXPECT_FALSE(Fabrechnung->Q_Abrechnung->ControlsDisabled());
    // The run writes only the flag; no AbrID is filled in.
    EXPECT_EQ(count("SELECT COUNT(*) FROM dispo WHERE AbrID IS NOT NULL"), 0);
    EXPECT_TRUE(printers.jobs().isEmpty());

    // Yes, Yes: three set-ups answered OK, Cancel, OK print the customer statement and the
    // profit report of the period, with the remarks, without a report dialog. Each set-up
    // proposes a file of its own for printing into a file.
    exec("UPDATE dispo SET Abgerechnet = 0");
    emit Fabrechnung->Monatbox->OnChange();
    messages().answer(MsgResult::Yes, FirstQuestion);
    messages().answer(MsgResult::Yes, SecondQuestion);
    QStringList files;
    // Three print set-ups are expected in this order. Each one records the file name proposed in
    // the dialog's "filename" edit, then returns its scripted result. Accept, reject, accept means
    // only the first and third reports print, giving the two jobs checked below.
    for (int answer : {int(QDialog::Accepted), int(QDialog::Rejected), int(QDialog::Accepted)})
        modals().expect(
            [answer, &files](QDialog *d) {
                files << d->findChild<QLineEdit *>("filename")->text();
                return answer;
            },
            "PrintDialog");
    ASSERT_TRUE(testsupport::click(Fabrechnung, "Button1"));
    EXPECT_EQ(billed(), "01110");
    EXPECT_EQ(files,
        (QStringList{QDir::home().filePath("Abrechnung-Kunden.pdf"),
            QDir::home().filePath("Abrechnung-Unternehmer.pdf"), QDir::home().filePath("Gewinn FERK.pdf")}));
    ASSERT_EQ(printers.jobs().size(), 2);
    EXPECT_EQ(printers.jobs()[0].title, "Abrechnung-Kunden");
    EXPECT_EQ(printers.jobs()[1].title, "Gewinn FERK");
    // The reports go straight to the printer; no preview is created.
    EXPECT_TRUE(previews.isEmpty());
    // The printed PDF's text must contain the report title, the March period, one name of each
    // kind and the three amounts.
    const QString text = pdfText(printers.pdfPath());
    for (const char *expected : {"Gewinn FERK", "01.03.2004 - 31.03.2004", "Hansa Logistik", "Özdemir Containerdienst",
                                 "440,00 €", "300,00 €", "140,00 €"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The PDF text must end in a minus sign followed by 1, with optional whitespace between and
    // after.
    EXPECT_TRUE(text.contains(QRegularExpression("-\\s?1\\s*$"))) << text.toStdString();
    // The questions only: no error.
    EXPECT_EQ(messages().count(), 5);
}

TEST_F(AbrechnungTest, RowFailingMidwayKeepsTheRowsBefore)
{
    openWindow();
    // The trigger aborts any update of A2. Because A1 comes before it in PosNr order, A1 is
    // flagged and A3 is never reached, giving "01000".
    exec("CREATE TRIGGER gesperrt BEFORE UPDATE ON dispo WHEN NEW.PosNr = 'A2'"
         " BEGIN SELECT RAISE(ABORT, 'Datensatz A2 ist gesperrt'); END");
    messages().answer(MsgResult::Yes, FirstQuestion);
    ASSERT_TRUE(testsupport::click(Fabrechnung, "Button1"));
    EXPECT_EQ(billed(), "01000");
    // Two messages: the question and the database error naming the lock.
    ASSERT_EQ(messages().count(), 2);
    EXPECT_TRUE(messages().last().text.contains("gesperrt")) << messages().last().text.toStdString();
    EXPECT_FALSE(Fabrechnung->Q_Abrechnung->ControlsDisabled());
    // The failure leaves no open transaction on the job database, and A1's flag is not rolled
    // back.
    EXPECT_FALSE(kontira::Data->DispoDB->InTransaction());
}

TEST_F(AbrechnungTest, JobOfADeletedAddressIsListedAndBilled)
{
    // Address 3 is removed before the window opens. The list still shows the same three jobs, so
    // the listing does not drop jobs whose address is gone.
    exec("DELETE FROM Adresse WHERE id = 3");
    openWindow();
    EXPECT_EQ(listed(), (QStringList{"A1", "A2", "A3"}));
    messages().answer(MsgResult::Yes, FirstQuestion);
    messages().answer(MsgResult::No, SecondQuestion);
    ASSERT_TRUE(testsupport::click(Fabrechnung, "Button1"));
    EXPECT_EQ(billed(), "01110");
    // Only the billed flag was written, never a name into the job's address ids.
    EXPECT_EQ(count("SELECT COUNT(*) FROM dispo WHERE Kunde IS NULL OR Unternehmer IS NULL"), 0);
}

TEST_F(AbrechnungTest, MissingSqlFileLeavesAnEmptyListAndTriesAgain)
{
    // The query's SQL file is removed before opening. The window reports it once by name and
    // leaves the list empty.
    QFile::remove(m_dir->file("sql/AbrechnungErstellen.txt"));
    openWindow();
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("AbrechnungErstellen.txt")) << messages().last().text.toStdString();
    EXPECT_TRUE(listed().isEmpty());
    m_dir->writeText("sql/AbrechnungErstellen.txt", platform::sys::readTextFile(sourceFile("sql/AbrechnungErstellen.txt")));
    // With the file restored, the next period change reads it again and fills the list, and no new
    // message appears.
    emit Fabrechnung->Monatbox->OnChange();
    EXPECT_EQ(listed(), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(messages().count(), 1);
}

TEST_F(AbrechnungTest, OpeningClosesTheDataWindowsFirst)
{
    openWindow();
    QPointer<TFabrechnung> first = Fabrechnung.data();
    // Opening the billing window has closed the job window.
    EXPECT_FALSE(kontira::FContainer);
    // Again: the old billing window closes, a new one opens.
    ASSERT_TRUE(testsupport::click(Fmain, "TBAbrechnung"));
    flushDeletes();
    EXPECT_FALSE(first);
    ASSERT_TRUE(Fabrechnung);
    // A second click replaces the billing window, so exactly one MDI child remains.
    EXPECT_EQ(Fmain->MDIChildCount(), 1);
}

namespace {

// Gathers the texts of every report item named PosNr over all pages of a preview, in page order.
QStringList posNrs(const PageList &pages)
{
    QStringList out;
    for (const Page &page : pages.pages)
        out += page.textsOfItem("PosNr");
    return out;
}

} // namespace

// A job typed with a time of day on a month's last day belongs to that month alone: listed,
// billed and reported in June 2010, in no statement or profit report of July.
TEST_F(AbrechnungTest, AJobWithATimeOnTheLastDayIsBilledInItsMonth)
{
    // J1 is at 14:30 on 30 June, and J2 is exactly midnight on 1 July. With the half-open bounds,
    // J1 is June's (before 01.07) and J2 is July's (at or after 01.07).
    exec(
        "INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, NettoKunde, NettoUnternehmer, Ueberzeit, ueberzeitUN)"
        " VALUES ('2010-06-30 14:30:00', 'J1', 1, 2, 300, 200, 0, 0), ('2010-07-01 00:00:00', 'J2', 1, 2, 1, 1, 0, 0)");
    platform::sys::Clock::set(QDateTime(QDate(2010, 6, 15), QTime(10, 0)));
    start();
    ASSERT_TRUE(testsupport::click(Fmain, "TBAbrechnung"));
    flushDeletes();
    ASSERT_TRUE(Fabrechnung);
    EXPECT_EQ(Fabrechnung->von->Text(), "01.06.2010");
    EXPECT_EQ(Fabrechnung->bis->Text(), "30.06.2010");
    EXPECT_EQ(listed(), QStringList{"J1"});
    auto *month = Fabrechnung->Monatbox;
    month->setFocus();
    // Down moves the month from June to July. Two Ups then reach May, which has no job, and one
    // Down returns to June.
    QTest::keyClick(month, Qt::Key_Down);
    EXPECT_EQ(Fabrechnung->bis->Text(), "31.07.2010");
    EXPECT_EQ(listed(), QStringList{"J2"});
    QTest::keyClick(month, Qt::Key_Up);
    QTest::keyClick(month, Qt::Key_Up);
    EXPECT_EQ(listed(), QStringList{});
    QTest::keyClick(month, Qt::Key_Down);
    EXPECT_EQ(listed(), QStringList{"J1"});

    messages().answer(MsgResult::Yes, FirstQuestion);
    messages().answer(MsgResult::No, SecondQuestion);
    ASSERT_TRUE(testsupport::click(Fabrechnung, "Button1"));
    // Only the June job is flagged; the July job keeps 0.
    EXPECT_EQ(scalar("SELECT Abgerechnet FROM dispo WHERE PosNr = 'J1'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT Abgerechnet FROM dispo WHERE PosNr = 'J2'").toInt(), 0);

    // Each report of each month through the report dialog: month by keys, type by a key on its button.
    const QStringList types{"Kunde", "Unternehmer", "ZEB"};
    // There are three report types and two months, so six previews. Each dialog script focuses the
    // month box, presses Down for July, presses Space on the radio button whose text matches the
    // type, and then presses OKBtn.
    for (const QString &type : types) {
        for (bool july : {false, true}) {
            SCOPED_TRACE((type + (july ? " Juli" : " Juni")).toStdString());
            modals().expect(testsupport::ModalDouble::press("OKBtn",
                                [&](QDialog *d) {
                                    auto *dialog = static_cast<kontira::TFBericht *>(d);
                                    dialog->Monatbox->setFocus();
                                    if (july)
                                        QTest::keyClick(dialog->Monatbox, Qt::Key_Down);
                                    for (auto *b : dialog->Typ->findChildren<QRadioButton *>())
                                        if (b->text() == type)
                                            QTest::keyClick(b, Qt::Key_Space);
                                }),
                "FBericht");
            const qsizetype before = previews.size();
            // The same menu item opens the report dialog for every type, and each run must add
            // exactly one preview.
            ASSERT_TRUE(testsupport::click(Fmain, "Kundenabrechung1"));
            ASSERT_EQ(previews.size(), before + 1);
            EXPECT_EQ(posNrs(previews.last()), july ? QStringList{"J2"} : QStringList{"J1"});
            const QString period = july ? "01.07.2010 - 31.07.2010" : "01.06.2010 - 30.06.2010";
            // The first page's Zeitraum item shows the chosen month, so the June report never
            // contains J2 and the July report never contains J1.
            EXPECT_EQ(previews.last().pages.value(0).textsOfItem("Zeitraum"), QStringList{period});
        }
    }
    // Only the two questions of the billing run; the six reports raise none.
    EXPECT_EQ(messages().count(), 2);
}
