#include "platform/sys/errors.h"
#include "platform/sys/textfile.h"
#include "support/seams.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform::sys;

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
}

TEST(Cp1252, SpecialRangeAndUnknownCharacters)
{
    EXPECT_EQ(fromCp1252("\x80\x84\x93\x94\x9F"), QString::fromUtf8("€„“”Ÿ"));
    EXPECT_EQ(fromCp1252("\xE4\xF6\xFC\xDF"), QString::fromUtf8("äöüß"));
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
    for (const auto &c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes.constData(), c.bytes.size()), c.valid) << c.bytes.toHex().constData();
}

TEST(TextFiles, DecodesUtf8OrWindows1252AndSplitsLines)
{
    testsupport::ProgramFolder dir;
    const QString utf8 = dir.write("u.txt", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\r\nzwei\n\nvier");
    EXPECT_EQ(readTextLines(utf8), (QStringList{QString::fromUtf8("Grüße"), "zwei", "", "vier"}));

    const QString ansi = dir.write("a.txt", "M\xFCller\r\nStra\xDF" "e\r\n");
    EXPECT_EQ(readTextLines(ansi), (QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("Straße")}));
    EXPECT_EQ(readTextFile(ansi), QString::fromUtf8("Müller\r\nStraße\r\n"));

    EXPECT_TRUE(readTextLines(dir.write("empty.txt", "")).isEmpty());
    EXPECT_EQ(readTextLines(dir.write("one.txt", "\r\n")), QStringList{""});
    // Only the CR before the line end goes; a CR inside a line stays.
    EXPECT_EQ(readTextLines(dir.write("cr.txt", "a\rb\r\r\n")), (QStringList{"a\rb\r"}));
}

TEST(TextFiles, MissingOrUnreadableFileRaisesOpenError)
{
    testsupport::ProgramFolder dir;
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
    EXPECT_EQ(readTextLines(path), lines);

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
        EXPECT_EQ(e.message(), QString::fromUtf8("Ungültiger Dateiname"));
    }
}
