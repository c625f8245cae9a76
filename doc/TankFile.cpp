/*
 * Stores a TankData as a fixed block of a header followed by the record and reads it back.
 * MakeTankFileBlock fills the header's tag, size and version and copies the record behind it;
 * WriteTankFile writes that block to a stream. ReadTankFile reads up to kTankFileSize bytes from a
 * path and hands them to ParseTankFile, which accepts them only when they are long enough and the
 * tag and version match.
 */
#include "TankFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {
constexpr char kTag[4] = {'F', 'C', 'H', 'C'};
constexpr char kVersion[4] = {'1', '.', '0', '0'};
} // namespace

TankFileBlock MakeTankFileBlock(const TankData& data)
{
    TankFileHeader header;
    // Zeroing first leaves every header byte not set below as zero in the file.
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.chTag, kTag, 4);
    header.nHeaderSize = 64;
    std::memcpy(header.chVersion, kVersion, 4);

    TankFileBlock block;
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, &data, sizeof data);
    return block;
}

bool WriteTankFile(std::ostream& out, const TankData& data)
{
    const TankFileBlock block = MakeTankFileBlock(data);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    out.flush();
    // The stream's state after the flush reports a failed write as false.
    return static_cast<bool>(out);
}

TankFileStatus ParseTankFile(const std::uint8_t* bytes, std::size_t size, TankData& record)
{
    // The length is checked before the comparisons read the bytes; on rejection record is left
    // untouched.
    if (size < kTankFileSize || std::memcmp(bytes, kTag, 4) != 0 || std::memcmp(bytes + 8, kVersion, 4) != 0)
        return TankFileStatus::Rejected;
    std::memcpy(&record, bytes + sizeof(TankFileHeader), sizeof record);
    return TankFileStatus::Accepted;
}

TankFileResult ReadTankFile(const std::filesystem::path& path, TankData& record)
{
    TankFileResult result;
    std::error_code ec;
    // Errors of the status query are held in ec and fall through to the open attempt.
    if (std::filesystem::is_directory(path, ec)) {
        result.cause = std::make_error_code(std::errc::is_a_directory).message();
        return result;
    }
    std::uint8_t bytes[kTankFileSize];
    std::size_t got = 0;
    {
        // Cleared so that a failure to open does not report a stale errno; without one a fixed
        // message is used.
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            const int err = errno;
            result.cause = err ? std::generic_category().message(err) : std::string("cannot open file");
            return result;
        }
        in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
        // A short file gives fewer bytes than kTankFileSize, which ParseTankFile rejects.
        got = static_cast<std::size_t>(in.gcount());
    } // closed here, before the bytes are looked at
    result.status = ParseTankFile(bytes, got, record);
    return result;
}
