// The tank file (.chc): a 64-byte header ("FCHC", 64, "1.00", zeros) and the
// 128-byte TankData payload, 192 bytes in all.
#pragma once

#include "TankData.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

struct TankFileHeader {
    char chTag[4];            // "FCHC", no terminating zero
    std::int32_t nHeaderSize; // 64
    char chVersion[4];        // "1.00", no terminating zero
    std::uint8_t byReserved[52];
};
static_assert(sizeof(TankFileHeader) == 64);

inline constexpr std::size_t kTankFileSize = 192;
using TankFileBlock = std::array<std::uint8_t, kTankFileSize>;

// The block a writer stores: the header, then the record copied whole.
TankFileBlock MakeTankFileBlock(const TankData& data);

// Writes the block in one write and flushes; returns whether the stream is still good.
bool WriteTankFile(std::ostream& out, const TankData& data);

enum class TankFileStatus {
    Accepted,  // the payload has been copied into the record
    Rejected,  // shorter than 192 bytes, or wrong tag or version: not a tank file
    NotOpened, // the file system refused; cause says why
};

struct TankFileResult {
    TankFileStatus status = TankFileStatus::NotOpened;
    std::string cause; // for NotOpened: the system's words
};

// Tests the named file and, when it is a tank file, copies its 128-byte
// payload into `record` unchanged. The record is untouched otherwise. The file
// is closed again before this returns.
TankFileResult ReadTankFile(const std::filesystem::path& path, TankData& record);

// The same test on bytes already in memory.
TankFileStatus ParseTankFile(const std::uint8_t* bytes, std::size_t size, TankData& record);
