/*
 * Tests the Registry class: keys open only when they exist unless create is asked, and relative
 * paths open below the current key. Reading a value that was never written, or of the wrong type,
 * raises an ERegistryException with a German message. Key and value names match without regard to
 * case, and what one Registry object writes, a later one reads. The last test checks that no key
 * made by the earlier tests is still there.
 */
#include "platform/sys/errors.h"
#include "platform/sys/registry.h"
#include "support/seams.h"

#include <gtest/gtest.h>

using namespace platform::sys;

namespace {
// Returns the ERegistryException's message, or "(no error)" when f returns normally, so a missing
// throw shows up as a mismatched string; exceptions of other types pass through.
QString readError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ERegistryException &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}
} // namespace

TEST(Registry, ValueNeverWrittenRaisesReadError)
{
    Registry reg;
    // With create set, the key opens even though no value has been written under it yet.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Quessel\\protokan", true));
    EXPECT_FALSE(reg.ValueExists("zeilevorher"));
    EXPECT_EQ(readError([&] { reg.ReadBool("zeilevorher"); }),
              QString::fromUtf8("Fehler beim Holen der Daten für 'zeilevorher'"));
    EXPECT_EQ(readError([&] { reg.ReadInteger("zeilenanzahl"); }),
              QString::fromUtf8("Fehler beim Holen der Daten für 'zeilenanzahl'"));
    EXPECT_EQ(readError([&] { reg.ReadString("Text"); }),
              QString::fromUtf8("Fehler beim Holen der Daten für 'Text'"));
}

TEST(Registry, OpenKeyWithoutCreateOnlyOpensExistingKeys)
{
    Registry reg;
    // Without create, a missing key is not opened and OpenKey returns false.
    EXPECT_FALSE(reg.OpenKey("\\software\\quessel\\report", false));
    // No key open: the read fails as for a value never written.
    EXPECT_EQ(readError([&] { reg.ReadInteger("PrinterIndex"); }),
              QString::fromUtf8("Fehler beim Holen der Daten für 'PrinterIndex'"));

    ASSERT_TRUE(reg.OpenKey("\\software\\quessel\\report", true));
    reg.CloseKey();
    // Created empty: it opens now, and so does its parent.
    EXPECT_TRUE(reg.OpenKey("\\software\\quessel\\report", false));
    // The parent opens because creating report made every key on its path.
    EXPECT_TRUE(reg.OpenKey("\\Software\\Quessel", false));
    EXPECT_FALSE(reg.OpenKey("\\Software\\Quessel\\anders", false));
}

TEST(Registry, KeysAndValueNamesIgnoreCaseAndSurviveANewObject)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Quessel\\protokan", true));
        reg.WriteBool("zeilevorher", false);
        reg.WriteInteger("zeilenanzahl", 3);
        reg.WriteBool("Verzeichnis", true);
        reg.WriteString("Pfad", "C:\\Logs, alt");
    }
    Registry reg;
    // The key path and every value name below differ in case from how they were written.
    ASSERT_TRUE(reg.OpenKey("\\software\\quessel\\PROTOKAN", false));
    EXPECT_FALSE(reg.ReadBool("ZeileVorher"));
    EXPECT_EQ(reg.ReadInteger("ZEILENANZAHL"), 3);
    EXPECT_TRUE(reg.ReadBool("verzeichnis"));
    EXPECT_EQ(reg.ReadString("pfad"), "C:\\Logs, alt");
    EXPECT_TRUE(reg.ValueExists("Zeilenanzahl"));
}

TEST(Registry, WrongTypeRaisesAndRelativeKeysOpenBelowTheCurrent)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Quessel", true));
    // No leading backslash: the key is made below the current key, as \Software\Quessel\report,
    // which the absolute open further down finds again.
    ASSERT_TRUE(reg.OpenKey("report", true));
    reg.WriteString("PrinterIndex", "zwei");
    // The value exists but holds a string, so the read fails with the type error, not the read
    // error.
    EXPECT_EQ(readError([&] { reg.ReadInteger("PrinterIndex"); }),
              QString::fromUtf8("Ungültiger Datentyp für 'PrinterIndex'"));
    // Writing an integer under the same name replaces the string, and its type with it.
    reg.WriteInteger("PrinterIndex", 2);
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("\\software\\quessel\\report", false));
    EXPECT_EQ(reg.ReadInteger("printerindex"), 2);
}

TEST(Registry, EachTestStartsWithAnEmptyRegistry)
{
    // Runs after the tests above in the same program: nothing of theirs is left.
    Registry reg;
    EXPECT_FALSE(reg.OpenKey("\\Software\\Quessel\\protokan", false));
    EXPECT_FALSE(reg.OpenKey("\\Software\\Quessel\\report", false));
}
