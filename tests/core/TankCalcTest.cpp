/*
 * Tests CTankCalc: volume and mass from a fill level for horizontal and vertical tanks, unit
 * conversion of the sizes, clamping of horizontal levels, and the search that turns a volume or
 * mass back into a level. Expected values follow the cylinder formula with pi rounded to
 * 3.14159265359. The level search is checked for its evaluation count, for bit-for-bit agreement
 * with literal::CalcLevel, and for ending on very large tanks.
 */
#include "LiteralAlgorithm.h"
#include "TankCalc.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

// Builds a record from NewTankData with the given sizes and unit indexes. By default it uses
// density 0.8 in unit 0, kind 0 and value unit 0.
TankData Tank(bool horizontal, double D, int dUnit, double L, int lUnit, double rho = 0.8, int rhoUnit = 0,
              int kind = 0, int valueUnit = 0)
{
    TankData d = NewTankData();
    d.bHorizontal = horizontal ? 1 : 0;
    d.dDiameter = D;
    d.nDiameterUnit = dUnit;
    d.dLength = L;
    d.nLengthUnit = lUnit;
    d.dDensity = rho;
    d.nDensityUnit = rhoUnit;
    d.nKind = kind;
    d.nValueUnit = valueUnit;
    return d;
}

// Both shapes use D = 2000 mm and L = 5000 mm.
TankData Horizontal(int kind = 0, int valueUnit = 0) { return Tank(true, 2000, 0, 5000, 0, 0.8, 0, kind, valueUnit); }
TankData Vertical(int kind = 0, int valueUnit = 0) { return Tank(false, 2000, 0, 5000, 0, 0.8, 0, kind, valueUnit); }

// Comparing bit patterns makes +0.0 and -0.0 count as different.
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

} // namespace

struct VolumeCase {
    const char* name;
    TankData tank;
    double level;
    double litres;
    double tolerance;
};

class CalcVolumeExamples : public testing::TestWithParam<VolumeCase> {};

TEST_P(CalcVolumeExamples, Litres)
{
    const VolumeCase& c = GetParam();
    EXPECT_NEAR(CTankCalc(c.tank).CalcVolume(c.level), c.litres, c.tolerance);
}

// Vertical volume is pi·D²/4·h/1e6 litres, so h = 1000 gives 3141.59265359. The cm/m cases restate
// D = 2000 mm and L = 5000 mm in other units and expect the same litres. A vertical level of 1 is
// read in the length unit, metres here. A negative vertical level is not clamped: -100 mm gives
// -314.159.
INSTANTIATE_TEST_SUITE_P(
    Tanks, CalcVolumeExamples,
    testing::Values(VolumeCase{"horizontal_500", Horizontal(), 500, 3398.173, 5e-4},
                    VolumeCase{"horizontal_half", Horizontal(), 1000, 8901.179, 5e-4},
                    VolumeCase{"horizontal_full", Horizontal(), 2000, 17802.358, 5e-4},
                    VolumeCase{"horizontal_cm_m", Tank(true, 200, 1, 5, 3), 100, 8901.179, 5e-4},
                    VolumeCase{"vertical_1000", Vertical(), 1000, 3141.59265359, 1e-8},
                    VolumeCase{"vertical_full", Vertical(), 5000, 15707.96326795, 1e-8},
                    VolumeCase{"vertical_length_in_m", Tank(false, 2000, 0, 5, 3), 1, 3141.59265359, 1e-8},
                    VolumeCase{"vertical_negative", Vertical(), -100, -314.159, 5e-4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CTankCalc, EmptyHorizontalTankHoldsExactlyNothing)
{
    // An empty horizontal tank must give +0.0 exactly, not -0.0 or a tiny residue.
    EXPECT_EQ(Bits(CTankCalc(Horizontal()).CalcVolume(0)), Bits(0.0));
}

TEST(CTankCalc, FullHorizontalTankIsCylinderPlusHeads)
{
    const CTankCalc calc(Horizontal());
    const double cylinder = 3.14159265359 * 2000.0 * 2000 / 4 * 5000 / 1e6;
    // pi·2000³/12/1e6 = 2094.395 litres, added to the cylinder's 15707.963, gives the full volume.
    const double heads = 3.14159265359 * 2000.0 * 2000 * 2000 / 12 / 1e6;
    EXPECT_NEAR(cylinder, 15707.963, 5e-4);
    EXPECT_NEAR(heads, 2094.395, 5e-4);
    EXPECT_NEAR(calc.CalcVolume(2000), cylinder + heads, 1e-6);
}

TEST(CTankCalc, HorizontalLevelsOutsideTheTankAreClampedToEmptyAndFull)
{
    const CTankCalc calc(Horizontal());
    EXPECT_EQ(calc.CalcVolume(-5), 0.0);
    EXPECT_EQ(calc.CalcVolume(2100), calc.CalcVolume(2000));
    EXPECT_EQ(calc.CalcMass(2100), calc.CalcMass(2000));
}

TEST(CTankCalc, MassIsVolumeTimesDensityInEitherUnit)
{
    // 8901.179 L at half height times 0.8 kg/L is 7120.943 kg. Density 800 in unit 1 scales by
    // 0.001 to the same 0.8. The vertical 3141.593 L gives 2513.274 kg.
    EXPECT_NEAR(CTankCalc(Horizontal()).CalcMass(1000), 7120.943, 5e-4);
    EXPECT_NEAR(CTankCalc(Tank(true, 2000, 0, 5000, 0, 800, 1)).CalcMass(1000), 7120.943, 5e-4);
    EXPECT_NEAR(CTankCalc(Vertical()).CalcMass(1000), 2513.274, 5e-4);
}

struct LevelCase {
    const char* name;
    TankData tank;
    double value;
    double mm;
    double tolerance;
};

class CalcLevelExamples : public testing::TestWithParam<LevelCase> {};

TEST_P(CalcLevelExamples, Millimetres)
{
    const LevelCase& c = GetParam();
    EXPECT_NEAR(CTankCalc(c.tank).CalcLevel(c.value), c.mm, c.tolerance);
}

// Kind 1 searches by volume and kind 2 by mass; kind 0 converts a height, so 100 cm gives exactly
// 1000 mm. The horizontal search ends just inside the tank: 1999.99994 mm when full or over-full,
// and 0.0000596 mm when empty or negative. Vertical levels follow the volume beyond both ends,
// giving 10000 mm or -100 mm. Value unit 2 reads volume in cubic metres.
INSTANTIATE_TEST_SUITE_P(
    Tanks, CalcLevelExamples,
    testing::Values(LevelCase{"horizontal_half_volume", Horizontal(1), 8901.179185, 1000, 1e-7},
                    LevelCase{"horizontal_full_volume", Horizontal(1), 17802.3584, 1999.99994, 1e-5},
                    LevelCase{"horizontal_over_full", Horizontal(1), 1e9, 1999.99994, 1e-5},
                    LevelCase{"horizontal_empty", Horizontal(1), 0, 0.0000596, 1e-7},
                    LevelCase{"horizontal_negative", Horizontal(1), -50, 0.0000596, 1e-7},
                    LevelCase{"horizontal_height_cm", Tank(true, 200, 1, 5, 3, 0.8, 0, 0), 100, 1000, 0},
                    LevelCase{"vertical_volume_l", Vertical(1), 3141.59265359, 1000, 1e-9},
                    LevelCase{"vertical_volume_m3", Vertical(1, 2), 3.14159265359, 1000, 1e-9},
                    LevelCase{"vertical_mass_kg", Vertical(2), 2513.274122872, 1000, 1e-9},
                    LevelCase{"vertical_over_full", Vertical(1), 31415.9265359, 10000, 1e-8},
                    LevelCase{"vertical_negative", Vertical(1), -314.159265359, -100, 1e-9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CTankCalc, LevelSearchHalvesAsOftenAsTheToleranceNeeds)
{
    const CTankCalc calc(Horizontal(1));
    // f counts every evaluation and ignores its last three arguments. The empty and full values
    // are computed outside it and passed in, so they are not counted.
    const auto halvings = [&](double target) {
        int n = 0;
        const auto f = [&](double h, double, double, int) {
            ++n;
            return calc.CalcVolume(h);
        };
        BisectLevel(2000, target, calc.CalcVolume(0), calc.CalcVolume(2000), f);
        return n;
    };
    EXPECT_EQ(halvings(0), 24);
    EXPECT_EQ(halvings(calc.CalcVolume(2000)), 24);
    EXPECT_EQ(halvings(8901.179), 35);
}

// The search evaluates F once per halving; its results must stay those of the
// search that evaluates F(mid), F(lo) and F(hi) on every halving.
TEST(CTankCalc, LevelSearchMatchesTheThreeEvaluationSearchBitForBit)
{
    // Random horizontal tanks use any of the first four units per size, density 0.4 to 1.7, kind 1
    // or 2, and value units 0 to 2.
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> size(0.1, 40000);
    std::uniform_real_distribution<double> unit(-0.1, 1.2);
    std::uniform_int_distribution<int> idx(0, 3), idx3(0, 2), kind(1, 2);
    for (int i = 0; i < 300; ++i) {
        TankData d = Tank(true, size(rng), idx(rng), size(rng), idx(rng), 0.5 + unit(rng), idx(rng), kind(rng),
                          idx3(rng));
        const CTankCalc calc(d);
        // This is the capacity in the tank's value unit: the base-unit volume or mass at the full
        // level, divided by that unit's factor.
        const double full = d.nKind == 1 ? calc.CalcVolume(d.dDiameter) / g_VolumeFactor[d.nValueUnit]
                                         : calc.CalcMass(d.dDiameter) / g_MassFactor[d.nValueUnit];
        if (full * (d.nKind == 1 ? g_VolumeFactor[d.nValueUnit] : g_MassFactor[d.nValueUnit]) > 1e9)
            continue; // the three-evaluation search never ends for the largest tanks
        // Targets run from -0.1 to 1.2 of capacity, so empty and over-full searches are included.
        const double target = full * unit(rng);
        EXPECT_EQ(Bits(calc.CalcLevel(target)), Bits(literal::CalcLevel(calc, target))) << "case " << i;
    }
}

TEST(CTankCalc, LevelSearchEndsWhereTheIntervalStopsShrinking)
{
    // About 3e12 litres: the tolerance is finer than the spacing of the values.
    for (const int kind : {1, 2}) {
        // D = 200000 mm and L = 1e8 mm. At the ends the result only has to stay within 0 to 200000
        // mm; inside, it must reproduce the share to 1e-9.
        const CTankCalc calc(Tank(true, 200000, 0, 1e8, 0, 1, 0, kind));
        const double full = calc.CalcVolume(200000);
        ASSERT_GT(full, 2e9);
        for (const double share : {0.0, 0.3, 0.5, 1.0, 2.0}) {
            const double mm = calc.CalcLevel(full * share);
            EXPECT_GE(mm, 0);
            EXPECT_LE(mm, 200000);
            if (share > 0 && share < 1) {
                EXPECT_NEAR(calc.CalcVolume(mm) / full, share, 1e-9);
            }
        }
    }
}
