// The CSV export of a day and the mail with the group selection.
#include "fixture.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Stammdaten.h"
#include "trassel/Zug.h"
#include "trassel/exportauswahl.h"

#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/sys/clock.h"
#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "support/files.h"

#include <QDir>
#include <QFile>

using namespace trasseltest;
using testsupport::fileBytes;
using testsupport::messages;
using testsupport::modals;
using testsupport::shell;
using trassel::Data;
using trassel::FMain;
using trassel::FStammdaten;
using trassel::fzug;
using trassel::Tfexportauswahl;

namespace {

// Collects the checked state of every entry in the dialog's list box, in list order.
QList<bool> ticks(const Tfexportauswahl *d)
{
    QList<bool> t;
    for (int i = 0; i < d->box->count(); ++i)
        t << d->box->Checked(i);
    return t;
}

// Group Nord's day on 05.03.2007, with settings for two recipient lists, a mail body, a subject
// and the export folder. The window's date is set before each test.
class ExportTest : public TrasselTest
{
protected:
    // Folder named in the settings as [Pfade] Export; each CSV file is written here.
    QString exportDir;

    // Group Nord on Monday 05.03.2007: a train without actual time, one late with a remark that
    // holds the separator and quotes, one arriving on the following day. Group Ost has one train.
    void SetUp() override
    {
        TrasselTest::SetUp();
        exportDir = m_dir->file("export");
        QDir().mkpath(exportDir);
        // The first list ends its lines with CR LF.
        m_dir->write("mail/liste1.txt", "a@example.org\r\nb@example.org\r\n");
        // The second list has an empty line and a whitespace-only line, both of which must be
        // dropped from the recipients.
        m_dir->write("mail/liste2.txt", "c@example.org\n\n  \nd@example.org\n");
        // The body is stored as Latin-1 bytes with LF line ends; the mail test expects it decoded
        // and sent with CR LF.
        m_dir->write("mail/body.txt", QByteArray("Guten Tag,\nanbei die Z\xfcge.\n"));
        writeIni(m_db, "[Mail]\nEmpfaenger=" + m_dir->file("mail/liste1.txt") + "\nEmpfaenger2=" +
                           m_dir->file("mail/liste2.txt") + "\nBody=" + m_dir->file("mail/body.txt") +
                           "\nBetreff=Zugdaten\n[Pfade]\nExport=" + exportDir + "\n");
        exec("INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, statistik, aktiv) VALUES"
             " (103, 'Lübeck', '1899-12-30 23:50:00', 1, 1, 1)");
        addDaily(102, "2007-03-05 00:00:00", "1899-12-30 07:00:00");
        addDaily(101, "2007-03-05 00:00:00", "1899-12-30 09:00:00", "1899-12-30 09:04:00");
        addDaily(103, "2007-03-05 00:00:00", "1899-12-30 23:50:00", "1899-12-31 00:10:00");
        addDaily(301, "2007-03-05 00:00:00", "1899-12-30 10:00:00");
        // Semicolon and double quotes in the remark test the CSV quoting.
        exec("UPDATE Tagesdaten SET Bemerkung = 'Lok defekt; \"Ersatz\" kommt' WHERE Sollzeit = '1899-12-30 09:00:00'");
        start();
        fzug->setDatum->setDate(QDate(2007, 3, 5));
        fzug->setDatumChange();
    }

    // Only files, sorted by name, so comparisons do not depend on the order of the folder listing.
    QStringList exported() const { return QDir(exportDir).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// The expected CSV is Latin-1 with CR LF. The header ends in a semicolon; rows have seven fields.
// A missing actual time is written as 00:00:00 with lateness 0. The remark is quoted with its
// quotes doubled. Train 301 of group Ost is left out.
TEST_F(ExportTest, ExportWritesTheDayAndOpensIt)
{
    ASSERT_TRUE(testsupport::click(fzug, "Exportieren"));
    const QString path = exportDir + "/Nord-20070305.csv";
    EXPECT_EQ(shell().opened, QStringList{path});
    EXPECT_EQ(fileBytes(path), QByteArray("Datum;Zug;Terminal;Sollzeit;Istzeit;Versp\xe4tung;Bemerkung;\r\n"
                                          "05.03.2007;102;Kiel;07:00:00;00:00:00;0;\r\n"
                                          "05.03.2007;101;Hamburg;09:00:00;09:04:00;4;\"Lok defekt; \"\"Ersatz\"\" kommt\"\r\n"
                                          "05.03.2007;103;L\xfc" "beck;23:50:00;00:10:00;20;\r\n"));
    // After the export, the grid's cursor is on the first record.
    EXPECT_EQ(Data->Tagesdaten->RecNo(), 1);

    // A second export of the same group and day replaces the file.
    exec("UPDATE Tagesdaten SET Bemerkung = 'ok'");
    // The day is loaded again so the dataset shows the remark changed directly in the database.
    fzug->LoadDay();
    ASSERT_TRUE(testsupport::click(fzug, "Exportieren"));
    EXPECT_TRUE(fileBytes(path).endsWith("20;ok\r\n"));
    EXPECT_FALSE(fileBytes(path).contains("Lok defekt"));
    EXPECT_EQ(exported(), QStringList{"Nord-20070305.csv"});

    // A missing folder: the file layer's message, nothing opened.
    shell().clear();
    // Pointing the export path at a folder that does not exist shows the file layer's message, and
    // no file is opened.
    FMain->ExportPath = m_dir->file("fehlt");
    ASSERT_TRUE(testsupport::click(fzug, "Exportieren"));
    EXPECT_EQ(messages().texts(), QStringList{"Ungültiger Dateiname"});
    EXPECT_TRUE(shell().opened.isEmpty());
}

TEST_F(ExportTest, FileNameKeepsTheGroupInsideTheFolder)
{
    EXPECT_EQ(trassel::DayCsvPath("/exp", "Nord", "05.03.2007"), "/exp/Nord-20070305.csv");
    EXPECT_EQ(trassel::DayCsvPath("/exp", "../Süd\\Ost", "24.12.2009"), "/exp/.._Süd_Ost-20091224.csv");
    EXPECT_EQ(trassel::DayCsvPath("/exp/", "Nord", "05.03.2007"), "/exp//Nord-20070305.csv");
}

// Each recipient tab has its own ticks: tab 1 starts with Nord and Süd, tab 2 with the groups
// after them. TabControlChange switches the shown ticks. The dialog is then closed with Button2:
// nothing is exported or mailed, and the window stays on tab 0.
TEST_F(ExportTest, DialogPresetsAndAbbruch)
{
    exec("INSERT INTO Stamm_Gruppen (Gruppe) VALUES ('West'), ('Mitte')");
    modals().expect(testsupport::ModalDouble::press("Button2",
                                       [](QDialog *d) {
                                           auto *dialog = qobject_cast<Tfexportauswahl *>(d);
                                           ASSERT_TRUE(dialog);
                                           EXPECT_EQ(dialog->windowTitle(), "Gruppen-Auswahl");
                                           EXPECT_EQ(dialog->TabControl->Tabs(),
                                                     (QStringList{"Empfänger 1", "Empfänger 2"}));
                                           EXPECT_EQ(dialog->box->Items(),
                                                     (QStringList{"Nord", "Süd", "Ost", "West", "Mitte"}));
                                           EXPECT_EQ(ticks(dialog), (QList<bool>{true, true, false, false, false}));
                                           dialog->box->setChecked(4, true);
                                           dialog->box->setChecked(0, false);
                                           dialog->TabControl->setTabIndex(1);
                                           dialog->TabControlChange();
                                           EXPECT_EQ(ticks(dialog), (QList<bool>{false, false, true, true, true}));
                                           dialog->TabControl->setTabIndex(0);
                                           dialog->TabControlChange();
                                           EXPECT_EQ(ticks(dialog), (QList<bool>{true, true, false, false, true}));
                                       }),
                    "fexportauswahl");
    ASSERT_TRUE(testsupport::click(fzug, "Mail"));
    EXPECT_TRUE(exported().isEmpty());
    EXPECT_TRUE(shell().mails.isEmpty());
    EXPECT_EQ(fzug->Control->TabIndex(), 0);
}

// The second list with the third and a group added after the window was made: the subject read
// anew, the recipients without blank lines, the body with CR LF, one file per ticked group.
TEST_F(ExportTest, MailSendsTheTickedGroups)
{
    // Group Mitte is added after the window was made and gets train 501 in group 4, so the
    // dialog's list must be read again when the dialog opens.
    exec("INSERT INTO Stamm_Gruppen (Gruppe) VALUES ('Mitte');"
         "INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, statistik, aktiv) VALUES"
         " (501, 'Kassel', '1899-12-30 12:00:00', 4, 1, 1);");
    addDaily(501, "2007-03-05 00:00:00", "1899-12-30 12:00:00", "1899-12-30 12:30:00");
    // The subject is changed in the settings file only after start, so the mail reads it anew.
    platform::sys::IniFile(platform::sys::settingsFile()).WriteString("Mail", "Betreff", "Züge vom Tag");
    modals().expect(testsupport::ModalDouble::press("Button1",
                                       [](QDialog *d) {
                                           auto *dialog = static_cast<Tfexportauswahl *>(d);
                                           dialog->TabControl->setTabIndex(1);
                                           dialog->TabControlChange();
                                       }),
                    "fexportauswahl");
    ASSERT_TRUE(testsupport::click(fzug, "Mail"));
    ASSERT_TRUE(messages().texts().isEmpty()) << messages().texts().join("|").toStdString();
    ASSERT_EQ(shell().mails.size(), 1);
    const platform::ui::MailMessage &mail = shell().mails[0];
    EXPECT_EQ(mail.subject, "Züge vom Tag");
    // Addresses come from the second list because tab 2 was chosen. Its empty and whitespace-only
    // lines are dropped.
    EXPECT_EQ(mail.to, (QStringList{"c@example.org", "d@example.org"}));
    EXPECT_EQ(mail.body, "Guten Tag,\r\nanbei die Züge.\r\n");
    // One attachment for each ticked group of the chosen tab, each written with the same day CSV
    // as a single export.
    EXPECT_EQ(mail.attachments, (QStringList{exportDir + "/Ost-20070305.csv", exportDir + "/Mitte-20070305.csv"}));
    // Subject and body are passed as named options, each attachment gets its own --attach, and the
    // addresses come last.
    EXPECT_EQ(shell().mailArgs[0],
              (QStringList{"--subject", "Züge vom Tag", "--body", "Guten Tag,\r\nanbei die Züge.\r\n", "--attach",
                           exportDir + "/Ost-20070305.csv", "--attach", exportDir + "/Mitte-20070305.csv",
                           "c@example.org", "d@example.org"}));
    EXPECT_TRUE(fileBytes(exportDir + "/Ost-20070305.csv").endsWith("05.03.2007;301;Leipzig;10:00:00;00:00:00;0;\r\n"));
    EXPECT_TRUE(fileBytes(exportDir + "/Mitte-20070305.csv").endsWith("05.03.2007;501;Kassel;12:00:00;12:30:00;30;\r\n"));
    // The last ticked group that has a tab is shown, with its rows.
    EXPECT_EQ(fzug->Control->TabIndex(), 2);
    EXPECT_EQ(Data->Tagesdaten->RecordCount(), 1);
    EXPECT_EQ(Data->Tagesdaten->FieldByName("Zug")->AsInteger(), 301);
}

// Each recipient list is checked before anything is written. An address beginning with '-' and
// text that is not an address are refused with a message, and a failed mail call is reported as
// given. In every case no CSV file remains in the folder and no mail is recorded.
TEST_F(ExportTest, RefusedMailWritesNothing)
{
    struct Case
    {
        const char *name;
        QByteArray list;
        QString mailError;
        QString message;
    };
    const Case cases[] = {
        {"option", "a@example.org\n-x@example.org\n", {}, "Ungültige Empfängeradresse: -x@example.org"},
        {"no address", "a@example.org\nHerr Meier\n", {}, "Ungültige Empfängeradresse: Herr Meier"},
        {"no xdg-email", "a@example.org\n", "xdg-email nicht gefunden", "xdg-email nicht gefunden"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        m_dir->write("mail/liste1.txt", c.list);
        // An empty mailError lets the mail call succeed, so only the address checks can refuse it.
        shell().mailError = c.mailError;
        modals().expect(testsupport::ModalDouble::press("Button1"), "fexportauswahl");
        ASSERT_TRUE(testsupport::click(fzug, "Mail"));
        EXPECT_EQ(messages().texts(), QStringList{c.message});
        EXPECT_TRUE(exported().isEmpty());
        EXPECT_TRUE(shell().mails.isEmpty());
    }
}

TEST_F(ExportTest, EmpfaengerOpensTheMailTabOfTheMasterData)
{
    modals().expect(testsupport::ModalDouble::press("Button2",
                                       [](QDialog *d) {
                                           // The btempfaenger button inside the dialog opens the
                                           // master data on its mail tab. The recipients field
                                           // shows the first list's addresses, each on a line
                                           // ending in LF, with no line end after the last.
                                           ASSERT_TRUE(testsupport::click(d, "btempfaenger"));
                                           ASSERT_TRUE(FStammdaten);
                                           EXPECT_EQ(FStammdaten->PageControl->ActivePage(), FStammdaten->TabEmail);
                                           EXPECT_EQ(FStammdaten->editempfaenger->Text(),
                                                     "a@example.org\nb@example.org");
                                       }),
                    "fexportauswahl");
    ASSERT_TRUE(testsupport::click(fzug, "Mail"));
    EXPECT_TRUE(FStammdaten);
}

// The delivered demo data: a day before today previews, exports and mails.
TEST_F(TrasselTest, DemoDayPreviewsExportsAndMails)
{
    // A database built from the delivered demo script, with the clock at noon today and the window
    // set to yesterday, so the demo rows fall on the day shown.
    const QString demo = makeDatabase("demo.db", {"data/demo.sql"});
    const QString exportDir = m_dir->file("export");
    QDir().mkpath(exportDir);
    writeIni(demo, "[Pfade]\nExport=" + exportDir + "\n");
    platform::sys::Clock::set(QDateTime(QDate::currentDate(), QTime(12, 0)));
    start();
    fzug->setDatum->setDate(QDate::currentDate().addDays(-1));
    fzug->setDatumChange();
    ASSERT_GT(Data->Tagesdaten->RecordCount(), 0);

    platform::report::CallbackPreviewHost host;
    platform::report::setPreviewHost(&host);
    int pages = 0;
    host.onPreview = [&](platform::report::ReportPrinter &printer) { pages = printer.PageCount(); };
    ASSERT_TRUE(testsupport::click(fzug, "Vorschau1"));
    EXPECT_EQ(pages, 1);

    ASSERT_TRUE(testsupport::click(fzug, "Exportieren"));
    ASSERT_EQ(shell().opened.size(), 1);
    EXPECT_TRUE(QFile::exists(shell().opened[0]));

    modals().expect(testsupport::ModalDouble::press("Button1"), "fexportauswahl");
    ASSERT_TRUE(testsupport::click(fzug, "Mail"));
    ASSERT_EQ(shell().mails.size(), 1);
    // The demo's day mails two group files with the preset ticks of the first tab.
    EXPECT_EQ(shell().mails[0].attachments.size(), 2);
    // The preview leaves a message about the printer setting, which is cleared so it is not
    // counted as an error of this test.
    messages().clear(); // the preview's printer setting, never chosen
}
