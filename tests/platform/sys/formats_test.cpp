/*
 * Tests the German formatting and parsing of numbers, dates, times, currency and text in
 * platform::sys: decimal comma, dot grouping, dd.mm.yyyy dates and German error messages. Number
 * masks, date masks and general float text are checked against expected strings. Date parsing with
 * two-digit or missing years is checked against a clock fixed through Clock::set. Days-since-1899
 * values, storage text, four-decimal Currency sums and %-placeholders are covered as well.
 */
#include "platform/sys/clock.h"
#include "platform/sys/currency.h"
#include "platform/sys/datetime.h"
#include "platform/sys/errors.h"
#include "platform/sys/formats.h"

#include <gtest/gtest.h>

using namespace platform::sys;

TEST(FormatFloat, MasksOfTheSuite)
{
    // In a mask, '#' is an optional digit and '0' a forced one. The cases show that ';' splits
    // positive, negative and zero sections, that quoted text is copied as it stands, and that
    // halves round away from zero (0.5 gives "1", 2.5 gives "3"). They also show that 1.005 gives
    // "1,01" and 999.995 carries into "1.000,00", and that -0.001 loses its minus sign.
    struct Case
    {
        const char *mask;
        double value;
        const char *expected;
    } cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00 €", 212.5, "212,50 €"},
        {"## L", 12, "12 L"},
        {"## L", 0, " L"},
        {"#.00 h", 12.5, "12,50 h"},
        {"#.00 h", 0.5, ",50 h"},
        {"0", 0.5, "1"},
        {"0.00", 0.125, "0,13"},
        {"#.##", 0, ""},
        {"#.##", 0.5, ",5"},
        {"#,##0.00;(#,##0.00)", -1234, "(1.234,00)"},
        {"#,##0.00;;Null", 0, "Null"},
        {"0.000E+00", 1234, "1,234E+03"},
        {"'Summe: '#,##0.00", 5, "Summe: 5,00"},
        {"0.00", -0.001, "0,00"},
        {"0.00", 1.005, "1,01"},
        {"0", 2.5, "3"},
        {"#,##0.00", 999.995, "1.000,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
}

TEST(FloatToStr, GeneralFormat)
{
    EXPECT_EQ(FloatToStr(12.5), "12,5");
    EXPECT_EQ(FloatToStr(0), "0");
    EXPECT_EQ(FloatToStr(-3), "-3");
    EXPECT_EQ(FloatToStr(0.1), "0,1");
    EXPECT_EQ(FloatToStrPrec(4711, 7), "4711");
    // 12345678 needs 8 digits, more than the 7 allowed, so it switches to exponent form, rounded
    // to "1,234568E7".
    EXPECT_EQ(FloatToStrPrec(12345678, 7), "1,234568E7");
    EXPECT_EQ(FloatToStrPrec(2.5, 7), "2,5");
}

TEST(Dates, ShortDateTextAndLenientParsing)
{
    EXPECT_EQ(DateToStr(QDate(2007, 3, 1)), "01.03.2007");
    EXPECT_EQ(*tryStrToDate("1.3.2007"), QDate(2007, 3, 1));
    EXPECT_EQ(*tryStrToDate("24.12.2009"), QDate(2009, 12, 24));
    // 31 February is refused rather than rolled over into March.
    EXPECT_FALSE(tryStrToDate("31.02.2007"));
    EXPECT_FALSE(tryStrToDate("abc"));
    EXPECT_FALSE(tryStrToDate(""));
    // Fixes "now" in 2026, so "07" gives 2007, "99" gives 1999, and a missing year gives 2026.
    // Reset afterwards so later tests see the real clock.
    Clock::set(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
    EXPECT_EQ(*tryStrToDate("1.3.07"), QDate(2007, 3, 1));
    EXPECT_EQ(*tryStrToDate("1.3.99"), QDate(1999, 3, 1));
    EXPECT_EQ(*tryStrToDate("1.3"), QDate(2026, 3, 1));
    Clock::reset();
    try {
        StrToDate("32.1.2007");
        // Reached only if no EConvertError was thrown.
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("'32.1.2007' ist kein gültiges Datum"));
    }
}

TEST(Dates, DateTimeTextLeavesOutMidnight)
{
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2009, 12, 24), QTime(14, 30))), "24.12.2009 14:30:00");
    // At midnight the time part is left out entirely.
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2009, 12, 24), QTime(0, 0))), "24.12.2009");
    EXPECT_EQ(*tryStrToDateTime("24.12.2009 14:30"), QDateTime(QDate(2009, 12, 24), QTime(14, 30)));
    EXPECT_EQ(*tryStrToTime("9:05"), QTime(9, 5));
    EXPECT_FALSE(tryStrToTime("24:00"));
    EXPECT_FALSE(tryStrToTime("12:60"));
}

TEST(Dates, FormatDateTimeMasks)
{
    const QDateTime dt(QDate(2007, 5, 14), QTime(9, 5, 7));
    // After "hh", "mm" means minutes; elsewhere it means the month, and "nn" is always minutes.
    EXPECT_EQ(FormatDateTime("hh:mm", dt), "09:05");
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy", dt), "14.05.2007");
    EXPECT_EQ(FormatDateTime("dddd, d. mmmm yyyy", dt), "Montag, 14. Mai 2007");
    EXPECT_EQ(FormatDateTime("yyyymmdd", dt), "20070514");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", dt), "09:05:07");
}

TEST(Numbers, ConversionErrorsAreGerman)
{
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("'abc' ist kein gültiger Integerwert"));
    }
    // Only a comma is taken as the decimal separator, so "1.5" throws.
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_THROW(StrToFloat(""), EConvertError);
}

TEST(Currency, FourDecimalsExactSums)
{
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency(0.1);
    EXPECT_EQ(sum, Currency(1.0));
    // Stored as an integer in units of 1/10000, so 1.23456 rounds to 12346, and ten additions of
    // 0.1 give exactly 1.
    EXPECT_EQ(Currency(1.23456).raw(), 12346);
    EXPECT_EQ((Currency(100.0) * 1.19).toString(), "119,00 €");
    EXPECT_EQ(Currency(1234.5).toString(), QString::fromUtf8("1.234,50 €"));
}

TEST(DateTimeValues, DaysSinceZeroDay)
{
    // Days since 30.12.1899 with the time as a fraction: noon is 0.5, and 00:10 on the next day is
    // 1 + 10/1440.
    EXPECT_DOUBLE_EQ(toDays(QDateTime(QDate(1899, 12, 30), QTime(12, 0))), 0.5);
    EXPECT_DOUBLE_EQ(toDays(QDateTime(QDate(1899, 12, 31), QTime(0, 10))), 1.0 + 10.0 / 1440);
    EXPECT_EQ(fromDays(1.0 + 10.0 / 1440), QDateTime(QDate(1899, 12, 31), QTime(0, 10)));
    EXPECT_EQ(toStorageText(QDateTime(QDate(2007, 5, 14), QTime(9, 5))), "2007-05-14 09:05:00");
    // Storage text may be a bare date or carry a "T" with milliseconds; the German form is
    // refused.
    EXPECT_EQ(*fromStorageText("2007-05-14"), QDateTime(QDate(2007, 5, 14), QTime(0, 0)));
    EXPECT_EQ(*fromStorageText("2007-05-14T09:05:00.000"), QDateTime(QDate(2007, 5, 14), QTime(9, 5)));
    EXPECT_FALSE(fromStorageText("14.05.2007"));
}

TEST(FormatText, PercentPlaceholders)
{
    // Each %s or %d takes the next given string in order.
    EXPECT_EQ(Format("Sollen Die Züge für %s, %s eingetragen werden?", {"Montag", "14.05.2007"}),
              QString::fromUtf8("Sollen Die Züge für Montag, 14.05.2007 eingetragen werden?"));
    EXPECT_EQ(Format("%d Zeilen gefunden.", {"3"}), "3 Zeilen gefunden.");
}
