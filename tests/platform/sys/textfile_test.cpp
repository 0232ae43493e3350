/*
 * Tests the text-file helpers: conversion between QString and Windows-1252, UTF-8 validation both
 * on a whole buffer and fed in pieces, and reading files decoded as UTF-8 or Windows-1252 and
 * split into lines. Writers are checked for putting CRLF after every line. Failures raise
 * EFOpenError, EFCreateError or EInOutError, each with a German message. A write that fails
 * part-way leaves the old file and its permissions untouched and no other file in the folder.
 */
#include "platform/sys/errors.h"
#include "platform/sys/textfile.h"
#include "support/files.h"
#include "support/seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace platform::sys;
using testsupport::fileBytes;

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromCp1252(all);
    // One QChar per byte: no byte is dropped or turned into two characters.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
}

TEST(Cp1252, SpecialRangeAndUnknownCharacters)
{
    // Bytes 0x80 to 0x9F decode to the typographic characters of the code page, not to C1
    // controls.
    EXPECT_EQ(fromCp1252("\x80\x84\x93\x94\x9F"), QString::fromUtf8("€„“”Ÿ"));
    EXPECT_EQ(fromCp1252("\xE4\xF6\xFC\xDF"), QString::fromUtf8("äöüß"));
    // Bytes the code page leaves undefined decode to the control character of the same value,
    // which lets all 256 bytes round-trip.
    EXPECT_EQ(fromCp1252("\x81\x8D"), QString(QChar(0x81)) + QChar(0x8D));
    EXPECT_EQ(toCp1252(QString::fromUtf8("Verspätung €")), QByteArray("Versp\xE4tung \x80"));
    // Outside the code page: one '?' per character, also for a character beyond the BMP.
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u0416b\U0001F600c")), QByteArray("a?b?c"));
}

TEST(Utf8Detection, ValidAndInvalidSequences)
{
    struct Case
    {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xC3\xA4", true},             // ä
        {"\xE2\x82\xAC", true},         // €
        {"\xF0\x9F\x98\x80", true},     // U+1F600
        {"\xE4", false},                // ä in Windows-1252
        {"M\xFC" "ller", false},        // Müller in Windows-1252
        {"\xC3", false},                // cut short
        {"\xC0\xAF", false},            // overlong '/'
        {"\xE0\x80\xAF", false},        // overlong
        {"\xED\xA0\x80", false},        // surrogate
        {"\xF4\x90\x80\x80", false},    // above U+10FFFF
        {"\x80", false},                // lone continuation
    };
    // The cases have no names, so the hex of the bytes identifies a failing one.
    for (const auto &c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes.constData(), c.bytes.size()), c.valid) << c.bytes.toHex().constData();
}

TEST(TextFiles, DecodesUtf8OrWindows1252AndSplitsLines)
{
    testsupport::ProgramFolder dir;
    // The byte order mark is dropped, CRLF and LF both end a line, and a last line without a line
    // end still counts.
    const QString utf8 = dir.write("u.txt", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\nzwei\n\nvier");
    EXPECT_EQ(readTextLines(utf8), (QStringList{QString::fromUtf8("Grüße"), "zwei", "", "vier"}));

    // Not valid UTF-8, so the whole file is decoded as Windows-1252.
    const QString ansi = dir.write("a.txt", "M\xFCller\r\nStra\xDF" "e\r\n");
    EXPECT_EQ(readTextLines(ansi), (QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("Straße")}));
    // readTextFile decodes but keeps the line ends as they are.
    EXPECT_EQ(readTextFile(ansi), QString::fromUtf8("Müller\r\nStraße\r\n"));

    EXPECT_TRUE(readTextLines(dir.write("empty.txt", "")).isEmpty());
    EXPECT_EQ(readTextLines(dir.write("one.txt", "\r\n")), QStringList{""});
    // Only the CR before the line end goes; a CR inside a line stays.
    EXPECT_EQ(readTextLines(dir.write("cr.txt", "a\rb\r\r\n")), (QStringList{"a\rb\r"}));
}

TEST(TextFiles, MissingOrUnreadableFileRaisesOpenError)
{
    testsupport::ProgramFolder dir;
    // A missing file and a folder both fail to open; the message names the path.
    for (const QString &path : {dir.file("nichtda.txt"), dir.path()}) {
        try {
            readTextLines(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EFOpenError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("Datei %1 kann nicht geöffnet werden").arg(path));
        }
    }
}

TEST(TextFiles, WritesWindows1252WithCrLfAfterEveryLine)
{
    testsupport::ProgramFolder dir;
    const QString path = dir.file("out.csv");
    const QStringList lines{QString::fromUtf8("Datum;Zug;Verspätung;"), "05.03.2007;4711;12"};
    writeTextLinesCp1252(path, lines);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Datum;Zug;Versp\xE4tung;\r\n05.03.2007;4711;12\r\n"));
    f.close();
    // Reading back gives the same lines, since a file that is not valid UTF-8 reads as
    // Windows-1252.
    EXPECT_EQ(readTextLines(path), lines);

    // writeTextLines writes UTF-8 with no byte order mark, still with CRLF.
    writeTextLines(path, {QString::fromUtf8("ä")});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xC3\xA4\r\n"));
}

TEST(TextFiles, WritingIntoMissingFolderRaisesInOutError)
{
    testsupport::ProgramFolder dir;
    try {
        writeTextLinesCp1252(dir.file("fehlt/out.csv"), {"x"});
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        // Same text as inOutErrorText gives for ENOENT when the folder is missing.
        EXPECT_EQ(e.message(), QString::fromUtf8("Ungültiger Dateiname"));
    }
}

TEST(TextFiles, SavesATextAsAMemoSavesItsLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empfaenger.txt");
    struct Case
    {
        const char *text;
        TextEncoding encoding;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a@zeb.de\nb@zeb.de", TextEncoding::Cp1252, "a@zeb.de\r\nb@zeb.de\r\n"},
        {"Grüße\r\n\r\nZEB\n", TextEncoding::Cp1252, "Gr\xFC\xDF" "e\r\n\r\nZEB\r\n"},
        {"Grüße", TextEncoding::Utf8, "Gr\xC3\xBC\xC3\x9F" "e\r\n"},
        {"", TextEncoding::Cp1252, ""},
    };
    for (const Case &c : cases) {
        // The text is split at LF or CRLF and every line is written with CRLF; a final line end
        // adds no empty line ("ZEB\n" gives "ZEB\r\n"), and an empty text writes zero bytes.
        saveTextFile(path, QString::fromUtf8(c.text), c.encoding);
        EXPECT_EQ(fileBytes(path), c.bytes) << c.text;
    }
    // An empty last line in a list is written, unlike an empty text.
    saveTextLines(path, {"x", ""}, TextEncoding::Utf8);
    EXPECT_EQ(fileBytes(path), QByteArray("x\r\n\r\n"));
    // nothing but the file itself is left in the folder
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"empfaenger.txt"});
}

TEST(TextFiles, AFileThatCannotBeCreatedIsNamedAndTheOldOneStays)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("ordner");
    // An empty path, a missing folder and a folder in place of a file all raise EFCreateError
    // naming the path.
    const QString paths[] = {QString(), dir.filePath("fehlt/body.txt"), dir.filePath("ordner")};
    for (const QString &path : paths) {
        try {
            saveTextFile(path, "x");
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EFCreateError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("Datei %1 kann nicht erstellt werden").arg(path));
        }
    }
    // Saving does not create a missing folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("fehlt")));
    // the rewriting writer: the class library's input/output errors, an empty path named as above
    try {
        writeTextLinesCp1252(dir.filePath("ordner"), {"x"});
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Dateizugriff verweigert"));
    }
    try {
        // The empty name leaves two spaces in the message.
        writeTextLines(QString(), {"x"});
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Datei  kann nicht erstellt werden"));
    }
}

// A write that fails half-way (here: the file size limit) leaves the good file as it was.
TEST(TextFiles, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    saveTextFile(path, "gut");
    // Owner read and write only, so the end can check that a replacing save keeps exactly these
    // bits.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4096 bytes is below the 10000 characters written, so both writes fail part-way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString saveError, writeError;
    try {
        saveTextFile(path, QString(10000, u'x'));
    } catch (const EInOutError &e) {
        saveError = e.message();
    }
    try {
        writeTextLinesCp1252(path, {QString(10000, u'x')});
    } catch (const EInOutError &e) {
        writeError = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Restored before the checks, so the later save of "neu" runs without the limit.
    std::signal(SIGXFSZ, oldHandler);

    // Going past the file size limit gives the same text as ENOSPC below.
    EXPECT_EQ(saveError, "Disk voll");
    EXPECT_EQ(writeError, "Disk voll");
    // The old contents are kept, and the hidden-file listing shows no partial file was left
    // behind.
    EXPECT_EQ(fileBytes(path), QByteArray("gut\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.csv"});
    // a replacing write keeps the file's permissions
    saveTextFile(path, "neu");
    EXPECT_EQ(fileBytes(path), QByteArray("neu\r\n"));
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                      | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masked to the nine permission bits: group and other stay without any access after the file
    // is replaced.
    EXPECT_EQ(QFile::permissions(path) & mode, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(InOutErrors, OneTableOfTexts)
{
    QTemporaryDir dir;
    EXPECT_EQ(inOutErrorText(ENOENT), "Datei nicht gefunden");
    // With a path, ENOENT is told apart: a missing file in an existing folder versus a missing
    // folder, which gives the invalid-file-name text.
    EXPECT_EQ(inOutErrorText(ENOENT, dir.filePath("fehlt.txt")), "Datei nicht gefunden");
    EXPECT_EQ(inOutErrorText(ENOENT, dir.filePath("fehlt/x.txt")), QString::fromUtf8("Ungültiger Dateiname"));
    EXPECT_EQ(inOutErrorText(ENOTDIR), QString::fromUtf8("Ungültiger Dateiname"));
    EXPECT_EQ(inOutErrorText(EACCES), "Dateizugriff verweigert");
    EXPECT_EQ(inOutErrorText(ENOSPC), "Disk voll");
    EXPECT_EQ(inOutErrorText(EMFILE), QString::fromUtf8("Zu viele geöffnete Dateien"));
    // A code without a text of its own gives "E/A-Fehler" and its number.
    EXPECT_EQ(inOutErrorText(EIO), "E/A-Fehler 5");
}

TEST(Utf8ValidatorTest, ValidatesAcrossChunks)
{
    struct Case
    {
        QByteArray bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain ascii text, long enough for the fast path", true},
        {"gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"\xc3", false},                  // cut short
        {"\xc0\xaf", false},              // overlong
        {"\xe0\x80\xaf", false},          // overlong
        {"\xed\xa0\x80", false},          // surrogate
        {"\xf4\x90\x80\x80", false},      // past U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"abc\x80", false},               // stray continuation byte
        {"Gr\xf6\xdf" "e", false},        // Windows-1252
        {"\xef\xbb\xbf" "bom", true},
    };
    for (const Case &c : cases) {
        // Every split point, from 0 to the full size, must give the verdict of the whole buffer,
        // so a sequence cut between two feeds still validates and finish rejects one left open at
        // the end.
        for (qsizetype split = 0; split <= c.bytes.size(); ++split) {
            Utf8Validator v;
            v.feed(c.bytes.constData(), split);
            v.feed(c.bytes.constData() + split, c.bytes.size() - split);
            EXPECT_EQ(v.finish(), c.valid) << c.bytes.toHex().constData() << " split " << split;
        }
    }
}
