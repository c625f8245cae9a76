/*
 * Holds the process-wide tank record, the unit factor and list-text tables, and small helpers over
 * TankData. The factor tables convert a value in a listed unit to its base unit, and
 * ValueUnitCount, ValueUnitNames and ValueUnitFactors pick the table for a step or query kind.
 * LevelFactor and FullLevel choose between the diameter and the length by shape. TankName and
 * SetTankName read and write the fixed 40-byte name field without running past it.
 */
#include "TankData.h"

#include <cstring>

// Static storage and empty braces leave every byte zero, so this record starts vertical
// (bHorizontal 0), unlike one made by NewTankData.
TankData theTankData{};

TankData NewTankData()
{
    TankData data;
    // Clears every byte, byGap and reserved included, because the record is later copied whole
    // into a tank file.
    std::memset(&data, 0, sizeof data);
    data.bHorizontal = 1;
    return data;
}

// The index is the unit's list index; for example nLengthUnit 3 turns a length of 2.5 into 2500
// mm.
const double g_LengthFactor[4] = {1, 10, 100, 1000};
const double g_DiameterFactor[4] = {1, 10, 100, 1000};
const double g_HeightFactor[4] = {1, 10, 100, 1000};
const double g_DensityFactor[4] = {1, 0.001, 1, 1};
const double g_VolumeFactor[4] = {1, 0.001, 1000, 0};
const double g_MassFactor[4] = {1, 0.001, 1000, 0};

const char* const g_LengthUnitNames[4] = {"毫米", "厘米", "分米", "米"};
const char* const g_DensityUnitNames[4] = {"千克/升", "千克/立方米", "吨/立方米", "克/毫升"};
const char* const g_VolumeUnitNames[3] = {"升", "毫升", "立方米"};
const char* const g_MassUnitNames[3] = {"千克", "克", "吨"};
const char* const g_ShapeNames[2] = {"立式贮槽", "卧式贮槽"};
const char* const g_StepKindNames[3] = {"高度步长", "体积步长", "质量步长"};
const char* const g_QueryKindNames[3] = {"根据高度查询", "根据体积查询", "根据质量查询"};

// The counts match the name lists, so IsValidValueUnit never admits entry 3 of the volume or mass
// factors.
int ValueUnitCount(int nKind)
{
    switch (nKind) {
    case kKindHeight: return 4;
    case kKindVolume:
    case kKindMass: return 3;
    default: return 0;
    }
}

const char* const* ValueUnitNames(int nKind)
{
    switch (nKind) {
    case kKindHeight: return g_LengthUnitNames;
    case kKindVolume: return g_VolumeUnitNames;
    case kKindMass: return g_MassUnitNames;
    default: return nullptr;
    }
}

const double* ValueUnitFactors(int nKind)
{
    switch (nKind) {
    case kKindHeight: return g_HeightFactor;
    case kKindVolume: return g_VolumeFactor;
    case kKindMass: return g_MassFactor;
    default: return nullptr;
    }
}

double LevelFactor(const TankData& data)
{
    return data.bHorizontal ? g_DiameterFactor[data.nDiameterUnit] : g_LengthFactor[data.nLengthUnit];
}

double FullLevel(const TankData& data)
{
    return data.bHorizontal ? data.dDiameter : data.dLength;
}

std::string TankName(const TankData& data)
{
    // A record read from a file may fill all 40 bytes without a zero; the search stays inside the
    // field and then takes all of it.
    const void* end = std::memchr(data.szName, 0, sizeof data.szName);
    const std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - data.szName)
                              : sizeof data.szName;
    return std::string(data.szName, n);
}

void SetTankName(TankData& data, std::string_view cp936Name)
{
    // 39 keeps at least one zero byte at the end of the field.
    constexpr std::size_t kMax = sizeof data.szName - 1;
    // Walk whole characters: a lead byte 0x81..0xFE takes the byte after it.
    std::size_t cut = 0;
    while (cut < cp936Name.size()) {
        const auto lead = static_cast<unsigned char>(cp936Name[cut]);
        // A lead byte that is the last byte of the input counts as one byte. Example: with kMax 39
        // and a double-byte character at bytes 38 and 39, cut is 38, 38 + 2 > 39, and the whole
        // character is dropped.
        const std::size_t width = (lead >= 0x81 && lead <= 0xFE && cut + 1 < cp936Name.size()) ? 2 : 1;
        if (cut + width > kMax)
            break;
        cut += width;
    }
    // Clearing first leaves no bytes of an earlier, longer name behind the new one.
    std::memset(data.szName, 0, sizeof data.szName);
    std::memcpy(data.szName, cp936Name.data(), cut);
}
