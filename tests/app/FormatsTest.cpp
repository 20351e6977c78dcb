/*
 * Checks that numbers, dates and times are written and read in one fixed German form whatever the
 * C locale of the process is. The parameterised tests run once under each listed locale, which the
 * fixture sets before the test and takes back afterwards. Parsers return an optional, empty for
 * input they refuse.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "core/app/Formats.h"

namespace {

struct NumberCase {
    double value;
    const char* text;
};

class FormatsUnderLocale : public ::testing::TestWithParam<const char*> {
protected:
    // setlocale returns null when the machine does not have the locale. The fatal check then keeps
    // the test body from running, so it cannot pass under the wrong locale.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam(); }
    // The locale belongs to the whole process; left in place it would reach the tests that follow.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(FormatsUnderLocale, NumbersUseDecimalCommaAndRoundTrip) {
    const NumberCase cases[] = {{1.2, "1,2"},
                                {12, "12"},
                                {-3.45, "-3,45"},
                                {0, "0"},
                                {0.1, "0,1"},
                                {1500, "1500"},
                                {123456789.125, "123456789,125"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Formats::FormatNumber(c.value), QString::fromLatin1(c.text));
        auto parsed = Formats::ParseNumber(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.value);
    }
    // Values without a short decimal form must come back exactly: 0.1 + 0.2 needs 17 digits. The
    // sign of -0.0 is not tested, since -0.0 == 0.
    for (double v : {0.1 + 0.2, 1.0 / 3, 2.5e-7, 1e21, -0.0})
        EXPECT_EQ(*Formats::ParseNumber(Formats::FormatNumber(v)), v);
}

TEST_P(FormatsUnderLocale, RejectsWhatIsNotANumber) {
    // The point is refused even under en_US, where the C library would accept it. Blanks are
    // allowed around a number, as in " 7 " below, but not inside.
    for (const char* text : {"", "1.5", "1,2,3", "abc", "1 2", "nan", "inf", ",", "--1"})
        EXPECT_FALSE(Formats::ParseNumber(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_EQ(*Formats::ParseNumber(QStringLiteral(" 7 ")), 7);
    EXPECT_EQ(*Formats::ParseNumber(QStringLiteral("+2,5")), 2.5);
}

TEST_P(FormatsUnderLocale, DatesAndTimes) {
    EXPECT_EQ(Formats::FormatDate(QDate(2020, 6, 4)), QStringLiteral("04.06.2020"));
    EXPECT_EQ(*Formats::ParseDate(QStringLiteral("04.06.2020")), QDate(2020, 6, 4));
    EXPECT_EQ(*Formats::ParseDate(QStringLiteral("4.6.2020")), QDate(2020, 6, 4));
    // The order, the dots and a four-digit year are required, and the day must exist: 31.02.2020
    // is refused, not carried into March.
    for (const char* bad : {"2020-06-04", "31.02.2020", "04.06.20", "04/06/2020", "", "a.b.cccc"})
        EXPECT_FALSE(Formats::ParseDate(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(Formats::FormatTime(14 * 3600 + 30 * 60 + 5), QStringLiteral("14:30:05"));
    // 14 * 3600 + 30 * 60 + 5 = 52205 seconds since midnight.
    EXPECT_EQ(*Formats::ParseTime(QStringLiteral("14:30:05")), 52205);
    // Seconds may be left out, and the hour may have one digit.
    EXPECT_EQ(*Formats::ParseTime(QStringLiteral("7:05")), 7 * 3600 + 300);
    for (const char* bad : {"24:00:00", "12:60:00", "12", "1:2:3:4", "ab:cd:ef"})
        EXPECT_FALSE(Formats::ParseTime(QString::fromLatin1(bad)).has_value()) << bad;
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatsUnderLocale,
                         ::testing::Values("C", "de_DE.UTF-8", "en_US.UTF-8"));

TEST(Formats, IntegersWithoutThousandsSeparator) {
    EXPECT_EQ(Formats::FormatInteger(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(*Formats::ParseInteger(QStringLiteral("-42")), -42);
    // 3000000000 is above 2147483647 and is refused instead of wrapping to a negative number.
    EXPECT_FALSE(Formats::ParseInt32(std::string_view("3000000000")).has_value());
    EXPECT_FALSE(Formats::ParseInteger(QStringLiteral("1.000")).has_value());
}

}  // namespace
