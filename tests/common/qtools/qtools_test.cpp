/*
 * Tests the helpers in Qtools. Each test feeds input through a test seam: the argument list, the
 * program file path or the recorded shell calls. It then compares the helper's result with a table
 * of cases or with the seam's record. InitQtools must run before the folder globals are read, and
 * the flag it takes decides whether DatenDir is filled.
 */
#include "common/Qtools.h"
#include "platform/sys/arguments.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "support/seams.h"

#include <gtest/gtest.h>

using namespace common;

// HasSwitch looks for the text as a case-sensitive substring in each argument after the first. So
// "/1024" matches "/10240", and "/editor" matches "x/editor2". An empty switch text and an empty
// argument list both give false.
TEST(HasSwitch, CaseSensitiveSubstringOfParametersOneToLast)
{
    struct Case
    {
        QStringList args;
        const char *switchText;
        bool expected;
    } cases[] = {
        {{"/opt/trassel", "/EDITOR"}, "/editor", false},
        {{"/opt/trassel", "/editor", "/report"}, "/report", true},
        {{"/opt/trassel", "/editor", "/report"}, "/editor", true},
        {{"/opt/trassel", "/10240"}, "/1024", true},
        {{"/opt/trassel", "x/editor2"}, "/editor", true},
        {{"/opt/trassel"}, "/editor", false},
        {{"/opt/editor/trassel"}, "/editor", false}, // the program path is not a parameter
        {{"/opt/trassel", "/editor"}, "", false},
        {{}, "/editor", false},
    };
    for (const auto &c : cases) {
        // Each case replaces the whole argument list, so no case depends on the one before.
        platform::sys::setArguments(c.args);
        EXPECT_EQ(HasSwitch(c.switchText), c.expected) << c.args.join(' ').toStdString() << " ? " << c.switchText;
    }
}

// DateToSqlLiteral copies characters from fixed positions into #MM/DD/YYYY#: two from position 3,
// two from position 0 and four from position 6. For "5.1.2010" these are ".2", "5." and "10",
// which gives "#.2/5./10#". Short input just yields shorter or empty parts.
TEST(DateToSqlLiteral, FixedCharacterPositionsWithoutValidation)
{
    struct Case
    {
        const char *in, *out;
    } cases[] = {
        {"24.12.2009", "#12/24/2009#"},
        {"05.01.2010 14:30", "#01/05/2010#"},
        {"", "#//#"},
        {"5.1.2010", "#.2/5./10#"},
        {"24.12", "#12/24/#"},
        {"24.1", "#1/24/#"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateToSqlLiteral(c.in), c.out) << c.in;
}

TEST(ShellOpen, EmptyDoesNothingAndLongTextsPassWhole)
{
    ShellOpen("");
    EXPECT_TRUE(testsupport::shell().opened.isEmpty());
    // The slash plus 299 characters gives a 300-character path, which must reach the shell whole.
    const QString longPath = "/" + QString(299, u'x');
    ShellOpen(longPath);
    ShellOpen("http://www.zeb.de/update");
    ASSERT_EQ(testsupport::shell().opened.size(), 2);
    EXPECT_EQ(testsupport::shell().opened[0].size(), 300);
    EXPECT_EQ(testsupport::shell().opened[0], longPath);
    EXPECT_EQ(testsupport::shell().opened[1], "http://www.zeb.de/update");
}

TEST(Folders, BesideTheProgramFileWithTrailingSlash)
{
    testsupport::ProgramFolder dir("trassel");
    // With no argument, all four folders are set beside the program file, each ending in a slash.
    InitQtools();
    EXPECT_EQ(SqlDir, dir.path() + "sql/");
    EXPECT_EQ(TxtDir, dir.path() + "txt/");
    EXPECT_EQ(WordDir, dir.path() + "word/");
    EXPECT_EQ(DatenDir, dir.path() + "daten/");

    platform::sys::setProgramFile("/opt/Prog/kontira");
    // Passing false leaves DatenDir empty while the other three folders are still set.
    InitQtools(false);
    EXPECT_EQ(SqlDir, "/opt/Prog/sql/");
    EXPECT_EQ(TxtDir, "/opt/Prog/txt/");
    EXPECT_EQ(WordDir, "/opt/Prog/word/");
    EXPECT_EQ(DatenDir, "");
}

TEST(CurrentUserName, IsTheLoginName)
{
    EXPECT_EQ(CurrentUserName(), platform::sys::userName());
    EXPECT_FALSE(CurrentUserName().isEmpty());
}
