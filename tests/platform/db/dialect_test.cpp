/*
 * Checks that ToSqlite rewrites statements into text the engine accepts, changing only what lies
 * outside literals. #M/D/YYYY# dates become quoted 'YYYY-MM-DD 00:00:00' text, "delete * from"
 * loses its star, a qualified column left of = in SET loses its qualifier, and "" becomes ''. Text
 * in single quotes, comments and malformed dates pass unchanged. Double-quoted runs count as names
 * by default; with DoubleQuotes::Text they become single-quoted text instead.
 */
#include "platform/db/dialect.h"

#include <gtest/gtest.h>

using platform::db::DoubleQuotes;
using platform::db::ToSqlite;

namespace {

// One input statement and the exact text ToSqlite must return for it.
struct Case
{
    const char *in;
    const char *out;
};

// Parameterised, so each Case runs and reports as its own test.
class DialectTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(DialectTest, TranslatesOutsideLiteralsOnly)
{
    EXPECT_EQ(ToSqlite(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

// The month comes first: #3/1/2004# is 1 March, padded to two digits. Month 13 or day 45 is no
// date, so that literal stays as written. Qualifiers are dropped only from SET targets, bracketed
// ones included, and never from WHERE, right-hand sides or subqueries.
INSTANTIATE_TEST_SUITE_P(
    Statements, DialectTest,
    ::testing::Values(
        // date literals
        Case{"select * from t where datum=#05/14/2007#", "select * from t where datum='2007-05-14 00:00:00'"},
        Case{"where d>=#3/1/2004# and d <=#03/31/2004#",
             "where d>='2004-03-01 00:00:00' and d <='2004-03-31 00:00:00'"},
        // malformed literals stay malformed (the engine rejects them)
        Case{"where datum=#.3/1.#", "where datum=#.3/1.#"},
        Case{"where datum=#13/45/2007#", "where datum=#13/45/2007#"},
        Case{"where datum=#05/14/2007", "where datum=#05/14/2007"},
        // inside text literals nothing changes
        Case{"select '#05/14/2007#', 'delete * from x', '\"\"' from t", "select '#05/14/2007#', 'delete * from x', '\"\"' from t"},
        Case{"select 'it''s #01/02/2003#' from t", "select 'it''s #01/02/2003#' from t"},
        // delete * from
        Case{"delete * from tagesdaten where datum=#05/14/2007#",
             "delete from tagesdaten where datum='2007-05-14 00:00:00'"},
        Case{"DELETE  *  FROM x", "DELETE  FROM x"},
        Case{"select count(*) from x", "select count(*) from x"},
        // qualified column on the left of SET
        Case{"UPDATE Tagesdaten SET Tagesdaten.Datum = #05/14/2007#\nWHERE Tagesdaten.Datum Is Null",
             "UPDATE Tagesdaten SET Datum = '2007-05-14 00:00:00'\nWHERE Tagesdaten.Datum Is Null"},
        Case{"update t set t.a = t.b, [t].[c]=2, d = x.y where t.id = 1",
             "update t set a = t.b, [c]=2, d = x.y where t.id = 1"},
        Case{"update t set a = (select max(u.x) from u where u.id = t.id), t.b = 1",
             "update t set a = (select max(u.x) from u where u.id = t.id), b = 1"},
        // "" as an empty text, quoted names kept
        Case{"select verbrauch from Typ\nwhere verbrauch <> \"\"", "select verbrauch from Typ\nwhere verbrauch <> ''"},
        Case{"select \"Rec-Nr\", [Priorität] from t", "select \"Rec-Nr\", [Priorität] from t"},
        // the rest passes as it stands
        Case{"select * from s where Mo=true and aktiv and x Is Null and y = :Param",
             "select * from s where Mo=true and aktiv and x Is Null and y = :Param"},
        Case{"-- #01/01/2000# in a comment\nselect 1", "-- #01/01/2000# in a comment\nselect 1"}));

TEST(DialectQuotes, DoubleQuotedTextIsATextWhereTheProgramSaysSo)
{
    struct QuoteCase
    {
        const char *in;
        const char *names;
        const char *text;
    };
    // In the default mode a double-quoted run stays as written, except the empty "", which becomes
    // ''. In text mode the content is rewrapped in single quotes: an inner single quote is doubled
    // (O''Neil), and a doubled double quote shrinks to one.
    const QuoteCase cases[] = {
        {"select * from t where Ort = \"Name\"", "select * from t where Ort = \"Name\"", "select * from t where Ort = 'Name'"},
        {"update t set \"Rec-Nr\" = 1", "update t set \"Rec-Nr\" = 1", "update t set 'Rec-Nr' = 1"},
        // a quote inside: doubled in either quoting
        {"where a = \"O'Neil\" or b = \"sagt \"\"hallo\"\"\"", "where a = \"O'Neil\" or b = \"sagt \"\"hallo\"\"\"",
         "where a = 'O''Neil' or b = 'sagt \"hallo\"'"},
        // what looks like a date or a quote inside a text stays
        {"where d = \"#05/14/2007#\" and x = '\"y\"'", "where d = \"#05/14/2007#\" and x = '\"y\"'",
         "where d = '#05/14/2007#' and x = '\"y\"'"},
        {"where v <> \"\"", "where v <> ''", "where v <> ''"},
        // unterminated: left for the engine to reject
        {"where a = \"abc", "where a = \"abc", "where a = \"abc"},
    };
    for (const QuoteCase &c : cases) {
        EXPECT_EQ(ToSqlite(QString::fromUtf8(c.in)), QString::fromUtf8(c.names)) << c.in;
        EXPECT_EQ(ToSqlite(QString::fromUtf8(c.in), DoubleQuotes::Text), QString::fromUtf8(c.text)) << c.in;
    }
}

} // namespace
