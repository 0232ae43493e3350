// Shell open, mail and help, the shell recorder, and the program paths.
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/ui/shell.h"
#include "support/seams.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace platform::sys;
using namespace platform::ui;

namespace {

// Catches what the desktop would open, so no program starts.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        // Routes QDesktopServices::openUrl for these schemes to the handle slot by name, which
        // needs the public slot, Q_OBJECT and the moc include at the end of the file.
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
    }
    ~UrlCatcher() override
    {
        // Unregisters each scheme so later opens never call a destroyed catcher.
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;

public slots:
    void handle(const QUrl &url) { urls << url; }
};

// Puts a folder first on PATH for the lifetime of the object.
class PathPrefix
{
public:
    explicit PathPrefix(const QString &folder, bool only = false) : m_old(qgetenv("PATH"))
    {
        // With only set, the folder is the sole PATH entry, so no system program can be found;
        // otherwise it is put first with the ':' separator.
        qputenv("PATH", only ? folder.toLocal8Bit() : folder.toLocal8Bit() + ':' + m_old);
    }
    // Restores the old PATH even when an assertion ends the test early.
    ~PathPrefix() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

// Returns the message of a thrown platform Exception, or the marker "(no error)"; other exception
// types propagate.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(MailArguments, OptionsLeftOutWhenEmptyAndRecipientsLast)
{
    MailMessage m;
    // Empty and blank recipients are dropped, and spaces and '\r' around the others are trimmed,
    // as the expected list shows.
    m.to = {"dispo@zeb.de", "", "  ", " leitung@zeb.de\r"};
    m.subject = "Tagesbericht 05.03.2007";
    m.body = "Hallo,\r\nanbei die Daten.";
    m.attachments = {"/tmp/Nord-20070305.csv", "/tmp/Süd-20070305.csv"};
    // Options come in the order subject, body, one --attach per file, then the recipients last.
    EXPECT_EQ(mailArguments(m), (QStringList{"--subject", "Tagesbericht 05.03.2007", "--body",
                                             "Hallo,\r\nanbei die Daten.", "--attach", "/tmp/Nord-20070305.csv",
                                             "--attach", "/tmp/Süd-20070305.csv", "dispo@zeb.de",
                                             "leitung@zeb.de"}));

    MailMessage bare;
    bare.to = {"a@b.de"};
    EXPECT_EQ(mailArguments(bare), QStringList{"a@b.de"});
    EXPECT_TRUE(mailArguments(MailMessage{}).isEmpty());
}

TEST(MailArguments, RecipientLookingLikeAnOptionIsRefused)
{
    MailMessage m;
    m.to = {"a@b.de", "--utf8"};
    // A recipient starting with '-' makes the whole call throw, so no argument list is built.
    EXPECT_EQ(errorOf([&] { mailArguments(m); }), QString::fromUtf8("Ungültige Empfängeradresse: --utf8"));
    // A subject or attachment starting with "-" is an option's value and harmless.
    MailMessage ok;
    ok.subject = "-wichtig-";
    ok.attachments = {"-x.csv"};
    EXPECT_EQ(mailArguments(ok), (QStringList{"--subject", "-wichtig-", "--attach", "-x.csv"}));
}

TEST(SystemMail, StartsXdgEmailWithTheArgumentListAsIs)
{
    testsupport::ProgramFolder dir;
    const QString out = dir.file("args.out");
    // The fake xdg-email writes one argument per line to a .tmp file and renames it, so the wait
    // below never reads a half-written file.
    const QString script = dir.writeText("bin/xdg-email",
                                         "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out
                                             + ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PathPrefix path(dir.file("bin"));

    MailMessage m;
    m.to = {"dispo@zeb.de"};
    // Shell syntax in the subject must arrive as one literal argument; the missing "pwned" file
    // shows that no shell ran it.
    m.subject = "Bericht; $(touch " + dir.file("pwned") + ") 'x'";
    m.attachments = {dir.file("Nord 1.csv")};
    systemShellServices().mail(m);
    // mail does not wait for the program, so the test waits up to 10 s for the output.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 10000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"--subject", m.subject, "--attach", dir.file("Nord 1.csv"), "dispo@zeb.de"}));
    EXPECT_FALSE(QFile::exists(dir.file("pwned")));

    // A refused recipient starts nothing.
    QFile::remove(out);
    m.to = {"-x"};
    EXPECT_NE(errorOf([&] { systemShellServices().mail(m); }), "(no error)");
    // Gives a program that was started time to write, so a missing file means nothing started.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(out));
}

TEST(SystemMail, MissingXdgEmailIsReportedPlainly)
{
    testsupport::ProgramFolder dir;
    // PATH holds only the empty folder, so both checkMail and mail throw the same plain message.
    PathPrefix path(dir.path(), true);
    MailMessage m;
    m.to = {"a@b.de"};
    EXPECT_EQ(errorOf([&] { systemShellServices().checkMail(); }),
              "Das Mailprogramm xdg-email wurde nicht gefunden");
    EXPECT_EQ(errorOf([&] { systemShellServices().mail(m); }),
              "Das Mailprogramm xdg-email wurde nicht gefunden");
}

TEST(SystemShell, OpensLocalPathsAsFilesAndAddressesAsUrls)
{
    testsupport::ProgramFolder dir;
    UrlCatcher catcher;
    ShellServices &shell = systemShellServices();
    // An empty path opens nothing; the four other calls yield the four URLs.
    shell.open("");
    shell.open(dir.file("verzeichnis.txt"));
    shell.open(dir.file("Nord 20070305#1.csv"));
    shell.open("http://www.zeb.de/update?x=1");
    shell.open("www.zeb.de");
    ASSERT_EQ(catcher.urls.size(), 4);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(dir.file("verzeichnis.txt")));
    // The '#' stays part of the local file name instead of starting a fragment.
    EXPECT_EQ(catcher.urls[1].toLocalFile(), dir.file("Nord 20070305#1.csv"));
    EXPECT_EQ(catcher.urls[2].toString(), "http://www.zeb.de/update?x=1");
    EXPECT_EQ(catcher.urls[3].toString(), "http://www.zeb.de");
}

TEST(SystemShell, HelpOpensAnExistingFileOnly)
{
    testsupport::ProgramFolder dir;
    UrlCatcher catcher;
    // A help file that does not exist opens nothing.
    systemShellServices().help(dir.file("hilfe/report.hlp"), 2000);
    EXPECT_TRUE(catcher.urls.isEmpty());
    const QString help = dir.writeText("hilfe/report.hlp", "x");
    systemShellServices().help(help, 2000);
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(help)});
}

TEST(ShellRecorder, IsInForceAndRecordsWithoutStartingAnything)
{
    // The recorder is what shellServices() uses in tests, so nothing is started here.
    auto &rec = testsupport::shell();
    shellServices().open("/tmp/a.csv");
    shellServices().help("report.hlp", 2000);
    MailMessage m;
    m.to = {"a@b.de"};
    m.subject = "Betreff";
    shellServices().mail(m);
    EXPECT_EQ(rec.opened, QStringList{"/tmp/a.csv"});
    ASSERT_EQ(rec.helps.size(), 1);
    EXPECT_EQ(rec.helps[0].second, 2000);
    ASSERT_EQ(rec.mailArgs.size(), 1);
    EXPECT_EQ(rec.mailArgs[0], (QStringList{"--subject", "Betreff", "a@b.de"}));

    // The recorder still refuses a recipient starting with '-'.
    m.to = {"-bad"};
    EXPECT_NE(errorOf([&] { shellServices().mail(m); }), "(no error)");
    EXPECT_EQ(errorOf([&] { shellServices().checkMail(); }), "(no error)");
    // Once mailError is set, checkMail and mail both throw it; mails stays at one entry, so the
    // failed mail is not recorded.
    rec.mailError = "Das Mailprogramm xdg-email wurde nicht gefunden";
    EXPECT_EQ(errorOf([&] { shellServices().checkMail(); }), rec.mailError);
    m.to = {"a@b.de"};
    EXPECT_EQ(errorOf([&] { shellServices().mail(m); }), rec.mailError);
    EXPECT_EQ(rec.mails.size(), 1);
}

TEST(Paths, SettingsFileAndFolderFollowTheProgramFile)
{
    struct Case
    {
        const char *program, *folder, *settings;
    } cases[] = {
        {"/opt/zeb/trassel", "/opt/zeb/", "/opt/zeb/trassel.ini"},
        {"/opt/zeb/Kontira.exe", "/opt/zeb/", "/opt/zeb/Kontira.ini"},
        {"/opt/zeb.v2/protokan", "/opt/zeb.v2/", "/opt/zeb.v2/protokan.ini"},
        {"/opt/zeb/a.b.exe", "/opt/zeb/", "/opt/zeb/a.b.ini"},
    };
    for (const auto &c : cases) {
        setProgramFile(c.program);
        EXPECT_EQ(programFile(), c.program);
        EXPECT_EQ(programFolder(), c.folder);
        EXPECT_EQ(settingsFile(), c.settings);
    }
    // An empty program file falls back to the application's own path.
    setProgramFile(QString());
    EXPECT_EQ(programFile(), QCoreApplication::applicationFilePath());
}

TEST(Paths, UserNameIsKnownAndShort)
{
    const QString name = userName();
    EXPECT_FALSE(name.isEmpty());
    // At most 127 characters.
    EXPECT_LE(name.size(), 127);
}

#include "shell_test.moc"
