/*
 * Tests the report expression evaluator against a one-row in-memory dataset. A fixture binds each
 * expression to that dataset, resolving qualified or bare field names without case, refusing
 * unknown ones, and naming the dataset as the one that drives sums. Text is parsed when set, names
 * are bound next, then the expression is evaluated; sums also accumulate record by record until
 * reset. The cases cover arithmetic, text concatenation, quoting, empty values and division by
 * zero.
 */
#include "memorydataset.h"

#include "platform/report/expression.h"
#include "platform/sys/errors.h"

#include <gtest/gtest.h>

using namespace platform::report;
using reporttest::MemoryDataSet;

namespace {

struct Fixture
{
    MemoryDataSet jobs{"Q_BerichtCtr", {"NettoKunde", "Ueberzeit", "Kustunde", "Kunde", "Zug", "Leer"}};

    Fixture()
    {
        jobs.addRow({Value(100.0), Value(2.0), Value(45.5), Value("Meier"), Value(4711.0), Value()});
        jobs.First();
    }

    Expression bound(const QString &text)
    {
        Expression e(text);
        // The first callback resolves a name, with an optional dataset qualifier, to a dataset and
        // field index; the second picks the dataset whose records feed sums, here always jobs.
        e.bind(
            [this](const QString &q, const QString &f) -> Expression::FieldRef {
                if (!q.isEmpty() && q.compare(jobs.Name(), Qt::CaseInsensitive) != 0)
                    throw platform::sys::Exception("unknown dataset");
                const int i = jobs.FieldIndex(f);
                if (i < 0)
                    throw platform::sys::Exception("unknown field");
                return {&jobs, i};
            },
            [this](const std::vector<ReportDataSet *> &) -> ReportDataSet * { return &jobs; });
        return e;
    }
};

} // namespace

TEST(Expression, EvaluatesFieldsLiteralsAndOperators)
{
    Fixture f;
    struct Case
    {
        const char *text;
        Value expected;
    } cases[] = {
        {"Nettokunde+(ueberzeit*KuStunde)", Value(191.0)},
        {"q_berichtctr.NETTOKUNDE - 10 * 2", Value(80.0)},
        {"(nettokunde - ueberzeit) / 4", Value(24.5)},
        {"-ueberzeit + 1", Value(-1.0)},
        {"Kunde + ' (' + zug + ')'", Value("Meier (4711)")},
        {"zug + kunde", Value("4711Meier")},
        {"'it''s'", Value("it's")},
        {"2.5 * 2", Value(5.0)},
        // empty counts as 0; division by zero is empty
        {"leer + 1", Value(1.0)},
        {"leer * nettokunde", Value(0.0)},
        {"nettokunde / leer", Value()},
        {"nettokunde / (ueberzeit - 2)", Value()},
        {"Leer", Value()},
    };
    // With 100, 2 and 45.5 the first case gives 100 + 2 * 45.5 = 191; a number joined with text
    // prints without decimals, as 4711 does.
    for (const auto &c : cases)
        EXPECT_EQ(f.bound(QString::fromUtf8(c.text)).evaluate(), c.expected) << c.text;
}

TEST(Expression, SyntaxErrorsAreRefusedWhenSet)
{
    for (const char *bad : {"1 +", "(a", "'open", "foo(x)", "sum(sum(x))", "a.", "a # b", "1 2"})
        EXPECT_THROW(Expression(QString::fromUtf8(bad)), platform::sys::Exception) << bad;
    Expression e("a + b");
    EXPECT_THROW(e.setText("a +"), platform::sys::Exception);
    EXPECT_EQ(e.text(), "a + b"); // the previous expression stays
    EXPECT_TRUE(Expression("").isEmpty());
}

TEST(Expression, UnknownFieldOrDatasetFailsOnBind)
{
    Fixture f;
    EXPECT_THROW(f.bound("nosuchfield + 1"), platform::sys::Exception);
    EXPECT_THROW(f.bound("Other.Kunde"), platform::sys::Exception);
}

TEST(Expression, SumsAccumulateTheirDriverAndReset)
{
    MemoryDataSet ds("DetailTable", {"Menge", "Std"});
    ds.addRow({Value(60.0), Value(10.0)});
    ds.addRow({Value(40.0), Value(0.0)});
    ds.addRow({Value(), Value(30.0)});
    MemoryDataSet other("Other", {"X"});
    // Each sum accumulates only records of ds: Menge gives 60 + 40 + NULL = 100 and Std gives 10 +
    // 0 + 30 = 40.
    Expression e("sum(menge) / SUM(std)");
    e.bind([&](const QString &, const QString &n) { return Expression::FieldRef{&ds, ds.FieldIndex(n)}; },
           [&](const std::vector<ReportDataSet *> &) -> ReportDataSet * { return &ds; });
    EXPECT_TRUE(e.hasAggregates());
    EXPECT_TRUE(e.evaluate().isNull()); // 0 / 0
    for (ds.First(); !ds.Eof(); ds.Next()) {
        e.accumulate(&ds);
        e.accumulate(&other); // records of another dataset do not count
    }
    EXPECT_EQ(e.evaluate(), Value(2.5)); // 100 litres over 40 hours, nulls count as 0
    e.resetAggregates();
    EXPECT_TRUE(e.evaluate().isNull());
}
