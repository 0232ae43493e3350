/*
 * Tests IniFile, which reads and writes sectioned name=value files through a temporary folder from
 * testsupport. Section and key names match regardless of case; values come back trimmed but
 * otherwise raw, and missing entries give the caller's default. Writes change the file in place:
 * every other line, its line endings and its encoding stay. The last tests count the bytes read to
 * show that one parse serves many keys and objects until the file changes on disk.
 */
#include "platform/sys/inifile.h"
#include "support/files.h"
#include "support/seams.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform::sys;
using testsupport::fileBytes;

TEST(IniFile, ReadsNamesWithoutRegardToCaseAndValuesRaw)
{
    testsupport::ProgramFolder dir;
    const QString path = dir.write("trassel.ini",
                                   "; Einstellungen\r\n"
                                   "[DB]\r\n"
                                   "Main = C:\\Daten\\Zug.MDB \r\n"
                                   "liste=a,b,\"c\"\r\n"
                                   "zahl=42\r\n"
                                   "hex=$1F\r\n"
                                   "kaputt=12x\r\n"
                                   "[Mail]\r\n"
                                   "Betreff=Tagesbericht\r\n");
    IniFile ini(path);
    // The trailing space after the path is trimmed; the quotes in "liste" are kept.
    EXPECT_EQ(ini.ReadString("db", "MAIN", "x"), "C:\\Daten\\Zug.MDB");
    EXPECT_EQ(ini.ReadString("Db", "Liste", "x"), "a,b,\"c\"");
    EXPECT_EQ(ini.ReadString("mail", "betreff", ""), "Tagesbericht");
    EXPECT_EQ(ini.ReadString("mail", "fehlt", "vorgabe"), "vorgabe");
    EXPECT_EQ(ini.ReadString("keine", "main", "vorgabe"), "vorgabe");
    EXPECT_EQ(ini.ReadInteger("db", "zahl", 0), 42);
    // "$1F" is read as hex, giving 31. "12x" and a path are not integers, so the default comes
    // back.
    EXPECT_EQ(ini.ReadInteger("db", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("db", "kaputt", 7), 7);
    EXPECT_EQ(ini.ReadInteger("db", "main", -1), -1);
    // 42 reads as true, so a non-zero number counts as true.
    EXPECT_TRUE(ini.ReadBool("db", "zahl", false));
    EXPECT_TRUE(ini.ReadBool("db", "fehlt", true));
    EXPECT_TRUE(ini.SectionExists("MAIL"));
    EXPECT_FALSE(ini.SectionExists("Pfade"));
    EXPECT_TRUE(ini.ValueExists("MAIL", "BETREFF"));
    EXPECT_FALSE(ini.ValueExists("db", "Betreff"));
}

TEST(IniFile, MissingFileReadsAsEmptyAndWriteCreatesIt)
{
    testsupport::ProgramFolder dir;
    const QString path = dir.file("neu.ini");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("db", "main", "def"), "def");
    EXPECT_FALSE(ini.SectionExists("db"));
    // Reading alone never creates the file; the first write does.
    EXPECT_FALSE(QFile::exists(path));

    ini.WriteString("Bericht", "Titel0", "Abrechnung, Januar");
    ini.WriteInteger("Bericht", "Art", 2);
    ini.WriteBool("Optionen", "Aktiv", true);
    // A new file gets LF line ends, and a blank line before each section after the first. True is
    // written as 1.
    EXPECT_EQ(fileBytes(path), QByteArray("[Bericht]\nTitel0=Abrechnung, Januar\nArt=2\n\n[Optionen]\nAktiv=1\n"));
    EXPECT_EQ(IniFile(path).ReadString("bericht", "titel0", ""), "Abrechnung, Januar");
}

TEST(IniFile, WritingKeepsEveryOtherLine)
{
    testsupport::ProgramFolder dir;
    const QByteArray original = "; Kommentar\r\n"
                                "[Mail]\r\n"
                                "Empfaenger=C:\\liste.txt\r\n"
                                "dies ist keine Zeile\r\n"
                                "Betreff=alt\r\n"
                                "\r\n"
                                "[Pfade]\r\n"
                                "Export=C:\\Export\\\r\n";
    const QString path = dir.write("t.ini", original);
    IniFile ini(path);
    // Replaced in place, keeping the file's spelling "Betreff". The new key "Body" goes after the
    // section's last key, before the blank line. CRLF endings and the line without "=" stay.
    ini.WriteString("MAIL", "betreff", "Neuer Betreff");
    ini.WriteString("mail", "Body", "C:\\body.txt");
    ini.WriteString("pfade", "Export", "D:\\Ablage");
    EXPECT_EQ(fileBytes(path), QByteArray("; Kommentar\r\n"
                                         "[Mail]\r\n"
                                         "Empfaenger=C:\\liste.txt\r\n"
                                         "dies ist keine Zeile\r\n"
                                         "Betreff=Neuer Betreff\r\n"
                                         "Body=C:\\body.txt\r\n"
                                         "\r\n"
                                         "[Pfade]\r\n"
                                         "Export=D:\\Ablage\r\n"));
}

TEST(IniFile, EncodingOfTheFileIsReadAndKept)
{
    testsupport::ProgramFolder dir;
    const QString ansi = dir.write("ansi.ini", "[Mail]\nBetreff=Versp\xE4tungen\n");
    IniFile a(ansi);
    EXPECT_EQ(a.ReadString("Mail", "Betreff", ""), QString::fromUtf8("Verspätungen"));
    a.WriteString("Mail", "Gruss", QString::fromUtf8("Grüße"));
    // A file in a single-byte encoding is written back in it; the UTF-8 file below stays UTF-8.
    EXPECT_EQ(fileBytes(ansi), QByteArray("[Mail]\nBetreff=Versp\xE4tungen\nGruss=Gr\xFC\xDF" "e\n"));

    const QString utf8 = dir.write("utf8.ini", "[Mail]\nBetreff=Versp\xC3\xA4tungen\n");
    IniFile u(utf8);
    EXPECT_EQ(u.ReadString("Mail", "Betreff", ""), QString::fromUtf8("Verspätungen"));
    u.WriteString("Mail", "Gruss", QString::fromUtf8("Grüße"));
    EXPECT_EQ(fileBytes(utf8), QByteArray("[Mail]\nBetreff=Versp\xC3\xA4tungen\nGruss=Gr\xC3\xBC\xC3\x9F" "e\n"));
}

TEST(IniFile, EachCallSeesTheFileAsItIsNow)
{
    testsupport::ProgramFolder dir;
    const QString path = dir.file("geteilt.ini");
    IniFile reader(path);
    IniFile writer(path);
    writer.WriteString("Mail", "Betreff", "eins");
    // Nothing is held over between calls: each object sees the other's latest write.
    EXPECT_EQ(reader.ReadString("Mail", "Betreff", ""), "eins");
    reader.WriteString("Mail", "Body", "b");
    writer.WriteString("Mail", "Betreff", "zwei");
    EXPECT_EQ(IniFile(path).ReadString("Mail", "Body", ""), "b");
    EXPECT_EQ(IniFile(path).ReadString("Mail", "Betreff", ""), "zwei");
}

TEST(IniFile, LineBreakInValueCannotAddKeys)
{
    testsupport::ProgramFolder dir;
    const QString path = dir.file("x.ini");
    IniFile ini(path);
    ini.WriteString("Mail", "Betreff", "a\r\n[db]\nmain=evil");
    EXPECT_FALSE(ini.SectionExists("db"));
    // Line breaks in a value become spaces ("\r\n" as one space), so the value cannot start a
    // section or key.
    EXPECT_EQ(ini.ReadString("Mail", "Betreff", ""), "a [db] main=evil");
}

namespace {

void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    // Opened read-write, so the file must exist. The asserts end only this helper, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// A settings file with a long line is read once for every key and every object on it, and again
// when it changes: on disk, by another object, or within the tick of the file's clock.
TEST(IniFile, ReadOnceForManyKeysAndAgainWhenTheFileChanges)
{
    testsupport::ProgramFolder dir;
    // A 4 MiB line makes any second read of the file show clearly in the count of bytes read.
    const QByteArray noise = "Rauschen=" + QByteArray(4 << 20, 'x') + "\n";
    const QString path = dir.write("trassel.ini", "[db]\nmain=/daten/zug.db\n" + noise + "[Mail]\nBetreff=alt\n");
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_NO_FATAL_FAILURE(setModified(path, longAgo));
    const qint64 before = testsupport::bytesReadSoFar();
    // A negative count means the platform offers no count, so the test is skipped rather than
    // failed.
    if (before < 0)
        GTEST_SKIP() << "no count of the bytes read";
    IniFile settings(path);
    IniFile data(path);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(settings.ReadString("Mail", "Betreff", ""), "alt");
        EXPECT_EQ(settings.ReadString("Mail", "Body", "-"), "-");
        EXPECT_EQ(data.ReadString("db", "main", ""), "/daten/zug.db");
        EXPECT_TRUE(data.ValueExists("DB", "rauschen"));
    }
    const qint64 read = testsupport::bytesReadSoFar() - before;
    EXPECT_GE(read, QFileInfo(path).size());
    // 80 lookups on two objects must read the file less than twice in total, so one parse is
    // shared by both.
    EXPECT_LT(read, 2 * QFileInfo(path).size()) << "the file was read more than once";

    // Changed on disk, with the same size: at another time, and within the same tick.
    dir.write("trassel.ini", "[db]\nmain=/daten/neu.db\n" + noise + "[Mail]\nBetreff=neu\n");
    ASSERT_NO_FATAL_FAILURE(setModified(path, longAgo.addSecs(60)));
    EXPECT_EQ(data.ReadString("db", "main", ""), "/daten/neu.db");
    EXPECT_EQ(settings.ReadString("Mail", "Betreff", ""), "neu");
    // Written again within the current tick of the file's clock, so the time alone may not change.
    // The new value must still be seen.
    dir.write("trassel.ini", "[db]\nmain=/daten/eis.db\n" + noise + "[Mail]\nBetreff=eis\n");
    EXPECT_EQ(data.ReadString("db", "main", ""), "/daten/eis.db");
    dir.write("trassel.ini", "[db]\nmain=/daten/zwo.db\n" + noise + "[Mail]\nBetreff=zwo\n");
    EXPECT_EQ(data.ReadString("db", "main", ""), "/daten/zwo.db");

    // Written by one object: the other sees it, and every other line stays.
    settings.WriteString("mail", "BETREFF", "eigen");
    EXPECT_EQ(data.ReadString("Mail", "Betreff", ""), "eigen");
    EXPECT_EQ(data.ReadString("db", "main", ""), "/daten/zwo.db");
    EXPECT_EQ(data.ReadString("db", "Rauschen", "").size(), 4 << 20);
    // Setting the time back to the old value must not bring back the earlier cached text.
    ASSERT_NO_FATAL_FAILURE(setModified(path, longAgo));
    EXPECT_EQ(settings.ReadString("Mail", "Betreff", ""), "eigen");

    // Gone: the defaults.
    ASSERT_TRUE(QFile::remove(path));
    // Once the file is gone, reads give the default again rather than the last cached value.
    EXPECT_EQ(data.ReadString("Mail", "Betreff", "weg"), "weg");
}

// The first section of a name and the first key of a name in it count, as the profile API reads them.
TEST(IniFile, FirstSectionAndFirstKeyOfANameCount)
{
    testsupport::ProgramFolder dir;
    // The key before any section belongs to none. The second "main" in [db] and the whole [DB]
    // section are shadowed, so "nur" is not found in "db".
    const QString path = dir.write("k.ini", "main=ohne Abschnitt\n[db]\nMain=eins\nmain=zwei\n[DB]\nmain=drei\nnur=hier\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("db", "main", ""), "eins");
    EXPECT_EQ(ini.ReadString("db", "nur", "-"), "-");
    ini.WriteString("Db", "MAIN", "neu");
    // Only the first "Main" is rewritten, keeping its spelling.
    EXPECT_EQ(fileBytes(path), QByteArray("main=ohne Abschnitt\n[db]\nMain=neu\nmain=zwei\n[DB]\nmain=drei\nnur=hier\n"));
    ini.WriteString("db", "nur", "x");
    // The new key lands at the end of the first [db] section, before [DB].
    EXPECT_EQ(fileBytes(path),
              QByteArray("main=ohne Abschnitt\n[db]\nMain=neu\nmain=zwei\nnur=x\n[DB]\nmain=drei\nnur=hier\n"));
}
