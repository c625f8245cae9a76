/*
 * Tests the TankData helpers: the 128-byte image of a new record, byte-for-byte copying, and which
 * size sets the level unit and full level. It also covers the unit factor tables, the value unit
 * lists per kind, and reading and writing the 40-byte name field with cuts that keep double-byte
 * characters whole.
 */
#include "TankData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(TankData, NewRecordIsZeroButTheShapeByte)
{
    TankData data = NewTankData();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&data);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(bytes[i], i == 40 ? 1 : 0) << "byte " << i;
}

TEST(TankData, CopyCarriesGapAndReservedBytes)
{
    TankData a = NewTankData();
    a.byGap[1] = 0x5A;
    a.reserved[31] = 0xA5;
    const TankData b = a;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(TankData, LevelUnitFollowsTheShape)
{
    TankData d = NewTankData();
    d.dLength = 5;
    d.nLengthUnit = 3;   // metres
    d.dDiameter = 200;
    d.nDiameterUnit = 1; // centimetres
    // Any nonzero shape byte counts as horizontal: the level unit and full level come from the
    // diameter (cm gives factor 10). Shape 0 takes both from the length (m gives 1000).
    for (const std::uint8_t shape : {1, 2, 255}) {
        d.bHorizontal = shape;
        EXPECT_EQ(LevelFactor(d), 10);
        EXPECT_EQ(FullLevel(d), 200);
    }
    d.bHorizontal = 0;
    EXPECT_EQ(LevelFactor(d), 1000);
    EXPECT_EQ(FullLevel(d), 5);
}

struct UnitCase {
    const double* table;
    int index;
    double value;
    double base;
};

class UnitTables : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitTables, ConvertToTheBaseUnitByMultiplication)
{
    const UnitCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.value * c.table[c.index], c.base);
}

// Each factor converts to the base unit by multiplying. For example, 250 in length unit 1 is 2500,
// 800 in density unit 1 is 0.8, and 3 in volume unit 2 is 3000.
INSTANTIATE_TEST_SUITE_P(Examples, UnitTables,
                         testing::Values(UnitCase{g_LengthFactor, 1, 250, 2500},
                                         UnitCase{g_DensityFactor, 1, 800, 0.8},
                                         UnitCase{g_DensityFactor, 2, 1, 1},
                                         UnitCase{g_DensityFactor, 3, 1, 1},
                                         UnitCase{g_VolumeFactor, 2, 3, 3000},
                                         UnitCase{g_VolumeFactor, 1, 500, 0.5},
                                         UnitCase{g_MassFactor, 2, 2, 2000},
                                         UnitCase{g_HeightFactor, 3, 0.5, 500}));

TEST(TankData, ValueUnitListsFollowTheKind)
{
    // Kind 0 offers four value units and kinds 1 and 2 offer three. Any other kind offers none, so
    // its name list is null.
    EXPECT_EQ(ValueUnitCount(0), 4);
    EXPECT_EQ(ValueUnitCount(1), 3);
    EXPECT_EQ(ValueUnitCount(2), 3);
    EXPECT_EQ(ValueUnitCount(3), 0);
    EXPECT_EQ(ValueUnitCount(-1), 0);
    EXPECT_FALSE(IsValidValueUnit(1, 3)); // the volume table's fourth entry is no unit
    EXPECT_TRUE(IsValidValueUnit(0, 3));
    EXPECT_EQ(ValueUnitNames(3), nullptr);
    EXPECT_STREQ(ValueUnitNames(2)[2], "吨");
    EXPECT_EQ(ValueUnitFactors(1)[2], 1000);
}

TEST(TankName, StopsAtTheFirstZeroByte)
{
    TankData d = NewTankData();
    std::memcpy(d.szName, "abc\0def", 7);
    EXPECT_EQ(TankName(d), "abc");
}

TEST(TankName, FieldWithoutZeroIsReadAsFortyBytesAndNoMore)
{
    TankData d = NewTankData();
    std::memset(d.szName, 'x', 40);
    d.bHorizontal = 'y'; // the byte right after the field
    EXPECT_EQ(TankName(d), std::string(40, 'x'));
}

struct NameCase {
    std::string input;
    std::string stored;
};

class SetTankNameCut : public testing::TestWithParam<NameCase> {};

TEST_P(SetTankNameCut, KeepsWholeCharactersWithinThirtyNineBytes)
{
    TankData d = NewTankData();
    // Filling the field with 0x7F first shows that every byte after the kept text is overwritten
    // with zero.
    std::memset(d.szName, 0x7F, sizeof d.szName);
    SetTankName(d, GetParam().input);
    EXPECT_EQ(TankName(d), GetParam().stored);
    for (std::size_t i = GetParam().stored.size(); i < 40; ++i)
        EXPECT_EQ(d.szName[i], 0) << "byte " << i;
}

namespace {
const std::string kZhong = "\xD6\xD0"; // a double-byte character
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
} // namespace

// At most 39 bytes are kept, and a double-byte character that would cross that limit is dropped
// whole. "ab" plus 19 pairs is 40 bytes; the last pair starts at byte 38, so 38 bytes remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetTankNameCut,
    testing::Values(NameCase{"", ""}, NameCase{std::string(39, 'a'), std::string(39, 'a')},
                    NameCase{std::string(45, 'a'), std::string(39, 'a')},
                    NameCase{"a" + Repeat(kZhong, 19), "a" + Repeat(kZhong, 19)},  // 39 bytes fit
                    NameCase{Repeat(kZhong, 20), Repeat(kZhong, 19)},              // 40 bytes: 38 kept
                    NameCase{"ab" + Repeat(kZhong, 19), "ab" + Repeat(kZhong, 18)}, // cut before a lead byte
                    NameCase{std::string(38, 'a') + kZhong, std::string(38, 'a')}));
