/*
 * Checks that CellText formats a double exactly as printf "%10.2f" does, and QueryText exactly as
 * "%.2f", over chosen edge values and a repeatable random sweep.
 */
#include "TankTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {
std::string Printf(const char* format, double v)
{
    // 512 bytes fit the widest result: the largest double has 309 integer digits, plus a sign and
    // two decimals.
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
} // namespace

TEST(CellText, SameTextAsPrintfForEdgeValues)
{
    // The values include signed zeros and decimals such as 2.675 that binary cannot hold exactly,
    // so rounding follows the stored value. They also include huge magnitudes, the smallest
    // denormal, and infinities and NaNs of both signs.
    const double values[] = {0.0,
                             -0.0,
                             0.005,
                             0.015,
                             0.125,
                             -0.125,
                             2.675,
                             1570.796326795,
                             -314.159,
                             999999.995,
                             1e15,
                             -1e14,
                             1e20,
                             1.7976931348623157e308,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (const double v : values) {
        EXPECT_EQ(CellText(v), Printf("%10.2f", v)) << v;
        EXPECT_EQ(QueryText(v), Printf("%.2f", v)) << v;
    }
}

TEST(CellText, SameTextAsPrintfForRandomValues)
{
    // The fixed seed keeps the sweep the same on every run.
    std::mt19937_64 rng(936);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-4, 18);
    for (int i = 0; i < 200000; ++i) {
        // The magnitude of v stays below 1e19. ASSERT stops at the first mismatch instead of
        // reporting thousands.
        const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        ASSERT_EQ(CellText(v), Printf("%10.2f", v)) << v;
    }
}
