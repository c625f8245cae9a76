// Numbers in edit fields: what is read as a number, and how one is shown.
#include "Wnd.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Parsed {
    const char* text;
    double value;
};

void PrintTo(const Parsed& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class NumberTextTest : public ::testing::TestWithParam<Parsed> {};

TEST_P(NumberTextTest, IsReadAsItsValue)
{
    // Preset to a value no case expects, so a parse that reports success without storing is
    // caught.
    double d = -12345;
    ASSERT_TRUE(AfxParseDouble(QString::fromUtf8(GetParam().text), d)) << GetParam().text;
    EXPECT_EQ(d, GetParam().value) << GetParam().text;
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked separately.
    EXPECT_EQ(std::signbit(d), std::signbit(GetParam().value)) << GetParam().text;
}

// Surrounding blanks, a sign, a bare leading or trailing point and exponents are accepted. -1e-400
// underflows to -0.0, and both the smallest subnormal and the largest double are kept.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberTextTest,
                         ::testing::Values(Parsed{"0", 0.0}, Parsed{"3.50", 3.5}, Parsed{"  42\t", 42.0},
                                           Parsed{"+7", 7.0}, Parsed{"-0", -0.0}, Parsed{".5", 0.5},
                                           Parsed{"5.", 5.0}, Parsed{"1e3", 1000.0}, Parsed{"2.5E-2", 0.025},
                                           Parsed{"0.1", 0.1}, Parsed{"-1e-400", -0.0},
                                           Parsed{"1.7976931348623157e308", 1.7976931348623157e308},
                                           Parsed{"4.9e-324", 4.9e-324}));

class NotANumberTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NotANumberTest, IsRefusedAndTheValueLeftAlone)
{
    double d = 12.5;
    EXPECT_FALSE(AfxParseDouble(QString::fromUtf8(GetParam()), d)) << GetParam();
    // A refused text leaves the value as it was.
    EXPECT_EQ(d, 12.5);
}

// Refused: empty or blank text, infinities and NaNs in any spelling, values beyond the double
// range, hex forms, a comma as the decimal point, stray or partial characters, and digits that are
// not ASCII.
INSTANTIATE_TEST_SUITE_P(Texts, NotANumberTest,
                         ::testing::Values("", "   ", "inf", "-inf", "+INF", "Infinity", "nan", "NAN", "nan(0x1)",
                                           "1e999", "-2e400", "0x1p3", "0x10", "1,5", "1.2.3", "e5", ".", "-",
                                           "1e", "1e+", "1 2", "abc", "12abc", "１", "٣"));

struct Shown {
    double value;
    const char* text;
};

void PrintTo(const Shown& c, std::ostream* os)
{
    *os << c.text;
}

class NumberShownTest : public ::testing::TestWithParam<Shown> {};

TEST_P(NumberShownTest, WithFifteenSignificantDigits)
{
    // Shown with at most 15 significant digits and no trailing zeros, so 0.1 + 0.2 reads 0.3 and
    // 1/3 keeps 15 threes. Large or tiny values switch to an exponent of at least two digits, as
    // in 1e-05.
    EXPECT_EQ(AfxFormatDouble(GetParam().value), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Values, NumberShownTest,
                         ::testing::Values(Shown{0.0, "0"}, Shown{3.5, "3.5"}, Shown{0.1 + 0.2, "0.3"},
                                           Shown{1.0 / 3.0, "0.333333333333333"}, Shown{1e20, "1e+20"},
                                           Shown{123456789012345678.0, "1.23456789012346e+17"},
                                           Shown{-2000.0, "-2000"}, Shown{1e-5, "1e-05"}));

} // namespace
