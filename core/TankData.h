// The tank record and the unit tables.
//
// TankData is the one layout used in memory and as the payload of a tank file:
// 128 bytes, little-endian, copied whole (gap and reserved bytes included).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "TankData is stored little-endian and copied byte for byte");

struct TankData {
    char szName[40];          // tank name, code page 936, zero-terminated inside the field
    std::uint8_t bHorizontal; // 0 vertical cylinder, anything else horizontal with two heads
    std::uint8_t byGap[3];    // alignment gap: carried as received, never set one by one
    std::int32_t nKind;       // step kind (or query kind in a query's working copy): 0 height, 1 volume, 2 mass
    double dLength;           // in g_LengthFactor[nLengthUnit]; cylinder only, heads excluded
    double dDiameter;         // in g_DiameterFactor[nDiameterUnit]
    double dDensity;          // in g_DensityFactor[nDensityUnit]
    double dStep;             // in the unit nValueUnit of kind nKind
    std::int32_t nLengthUnit;
    std::int32_t nDiameterUnit;
    std::int32_t nDensityUnit;
    std::int32_t nValueUnit;  // index into g_HeightFactor, g_VolumeFactor or g_MassFactor by nKind
    std::uint8_t reserved[32];
};

static_assert(sizeof(TankData) == 128);
static_assert(offsetof(TankData, szName) == 0);
static_assert(offsetof(TankData, bHorizontal) == 40);
static_assert(offsetof(TankData, byGap) == 41);
static_assert(offsetof(TankData, nKind) == 44);
static_assert(offsetof(TankData, dLength) == 48);
static_assert(offsetof(TankData, dDiameter) == 56);
static_assert(offsetof(TankData, dDensity) == 64);
static_assert(offsetof(TankData, dStep) == 72);
static_assert(offsetof(TankData, nLengthUnit) == 80);
static_assert(offsetof(TankData, nDiameterUnit) == 84);
static_assert(offsetof(TankData, nDensityUnit) == 88);
static_assert(offsetof(TankData, nValueUnit) == 92);
static_assert(offsetof(TankData, reserved) == 96);

// The process-wide record: all zero at start.
extern TankData theTankData;

// All 128 bytes zero, then bHorizontal = 1.
TankData NewTankData();

// Step and query kinds.
enum StepKind : int { kKindHeight = 0, kKindVolume = 1, kKindMass = 2 };

// Unit tables: value in the base unit = value * factor[index].
// Bases: millimetre, millimetre, millimetre, kilogram per litre, litre, kilogram.
extern const double g_LengthFactor[4];
extern const double g_DiameterFactor[4];
extern const double g_HeightFactor[4];
extern const double g_DensityFactor[4];
extern const double g_VolumeFactor[4]; // entry 3 is 0: offered by no list
extern const double g_MassFactor[4];   // entry 3 is 0: offered by no list

// The list texts (UTF-8) in list order; the index is the unit index.
extern const char* const g_LengthUnitNames[4];  // also diameter and height units
extern const char* const g_DensityUnitNames[4];
extern const char* const g_VolumeUnitNames[3];
extern const char* const g_MassUnitNames[3];
extern const char* const g_ShapeNames[2];       // 0 vertical, 1 horizontal
extern const char* const g_StepKindNames[3];
extern const char* const g_QueryKindNames[3];

// Number of valid entries of the value-unit list of a kind (4, 3, 3), 0 for a kind outside 0..2.
int ValueUnitCount(int nKind);
// The list texts of the value units of a kind, nullptr for a kind outside 0..2.
const char* const* ValueUnitNames(int nKind);
// The factor table of the value unit of a kind, nullptr for a kind outside 0..2.
const double* ValueUnitFactors(int nKind);

inline bool IsValidUnit4(std::int32_t n) { return n >= 0 && n < 4; }
inline bool IsValidValueUnit(int nKind, std::int32_t n) { return n >= 0 && n < ValueUnitCount(nKind); }

// The level unit's factor to millimetres: the diameter's for a horizontal tank,
// the length's for a vertical one. The caller makes sure the index is valid.
double LevelFactor(const TankData& data);
// The full level in the level unit: dDiameter (horizontal) or dLength (vertical).
double FullLevel(const TankData& data);

// The name's bytes up to the first zero, never more than the 40 bytes of the field.
std::string TankName(const TankData& data);
// Stores at most 39 bytes of a code page 936 name, never splitting a double-byte
// character, and fills the rest of the field with zero bytes.
void SetTankName(TankData& data, std::string_view cp936Name);
