/*
 * Checks the tank file writer and reader against a 192-byte layout: a 64-byte header with a
 * four-byte tag at offset 0 and a four-byte version at offset 8, followed by the 128 raw bytes of
 * a TankData record. Every reader test starts from the Marker record, so a refused or unopened
 * file can be seen to leave the caller's record untouched. The parameterised reader cases also
 * count open descriptors before and after each read.
 */
#include "TankFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <filesystem>
#endif

namespace {

// Builds 64 zero bytes with the tag at 0..3, the value 64 at byte 4 and the version at 8..11;
// NewRecordBlock shows this is exactly the header the writer emits.
std::string Header(const char* tag = "FCHC", const char* version = "1.00")
{
    std::string h(64, '\0');
    std::memcpy(h.data(), tag, 4);
    h[4] = 64;
    std::memcpy(h.data() + 8, version, 4);
    return h;
}

std::string Payload()
{
    // i * 7 + 3 wraps modulo 256, and because 7 is odd it gives 128 distinct bytes (3, 10, 17,
    // ...), so a payload copied from the wrong offset cannot compare equal.
    std::string p(128, '\0');
    for (int i = 0; i < 128; ++i)
        p[static_cast<std::size_t>(i)] = static_cast<char>(i * 7 + 3);
    return p;
}

TankData Marker()
{
    TankData d = NewTankData();
    // 12345 differs from the new record's length, so a failed read that still wrote into the
    // record is caught.
    d.dLength = 12345;
    return d;
}

// These bytes are compared with 128-byte payloads, so the tests rely on sizeof(TankData) being
// exactly 128.
std::string Bytes(const TankData& d) { return std::string(reinterpret_cast<const char*>(&d), sizeof d); }

int OpenFileCount()
{
#if defined(__linux__)
    // Counts the entries of /proc/self/fd; off Linux the count is always 0, so the leak check
    // passes trivially there.
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
#else
    return 0;
#endif
}

} // namespace

TEST(TankFileWriter, NewRecordBlock)
{
    std::ostringstream out;
    ASSERT_TRUE(WriteTankFile(out, NewTankData()));
    const std::string block = out.str();
    ASSERT_EQ(block.size(), 192u);
    std::string want = Header();
    // 40 zero bytes, a 1 at record offset 40 (block offset 104, the byte WriterOutputReadsBack
    // checks as 0 after clearing bHorizontal), then 87 zeros: 40 + 1 + 87 = 128.
    want += std::string(40, '\0') + '\1' + std::string(87, '\0');
    EXPECT_EQ(block, want);
}

TEST(TankFileWriter, RewritesTheHeaderAndKeepsGapAndReservedBytes)
{
    TempDir dir;
    std::string header = Header();
    header[5] = 'x';  // bytes 4..7 and 12..63 are never looked at
    // Offset 40 lies inside the ignored range 12..63.
    header[40] = 'y';
    const auto path = dir.Write("odd.chc", header + Payload());
    TankData record = Marker();
    ASSERT_EQ(ReadTankFile(path, record).status, TankFileStatus::Accepted);
    EXPECT_EQ(Bytes(record), Payload());

    const TankFileBlock block = MakeTankFileBlock(record);
    const std::string written(reinterpret_cast<const char*>(block.data()), block.size());
    // The writer emits its own header, so the odd header bytes that were read are not carried back
    // out, while the record bytes are.
    EXPECT_EQ(written, Header() + Payload());
}

struct ReadCase {
    const char* name;
    std::string bytes;
    TankFileStatus status;
};

class TankFileReader : public testing::TestWithParam<ReadCase> {};

TEST_P(TankFileReader, AcceptsOnlyTankFiles)
{
    TempDir dir;
    const auto path = dir.Write("t.chc", GetParam().bytes);
    TankData record = Marker();
    // Taken after the temporary file exists, so only the read itself can change the count.
    const int before = OpenFileCount();
    const TankFileResult result = ReadTankFile(path, record);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(OpenFileCount(), before); // nothing left open
    if (result.status == TankFileStatus::Accepted)
        EXPECT_EQ(Bytes(record), GetParam().bytes.substr(64, 128));
    else
        EXPECT_EQ(Bytes(record), Bytes(Marker()));
}

// Bytes past 192 are ignored. A file one byte short, a tag in another case, a header shifted by
// one byte, or any version other than the exact text 1.00 is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, TankFileReader,
    testing::Values(ReadCase{"exact", Header() + Payload(), TankFileStatus::Accepted},
                    ReadCase{"longer", Header() + Payload() + std::string(308, 'z'), TankFileStatus::Accepted},
                    ReadCase{"junk_in_unread_header", [] {
                                 std::string h = Header();
                                 // Overwriting byte 4 as well shows that the value 64 there is not
                                 // checked on reading.
                                 std::memset(h.data() + 4, 0xEE, 4);
                                 std::memset(h.data() + 12, 0xEE, 52);
                                 return h + Payload();
                             }(),
                             TankFileStatus::Accepted},
                    ReadCase{"one_short", (Header() + Payload()).substr(0, 191), TankFileStatus::Rejected},
                    ReadCase{"empty", "", TankFileStatus::Rejected},
                    ReadCase{"lower_case_tag", Header("fchc") + Payload(), TankFileStatus::Rejected},
                    ReadCase{"tag_elsewhere", "x" + Header() + Payload(), TankFileStatus::Rejected},
                    ReadCase{"version_1_01", Header("FCHC", "1.01") + Payload(), TankFileStatus::Rejected},
                    ReadCase{"version_2_00", Header("FCHC", "2.00") + Payload(), TankFileStatus::Rejected},
                    ReadCase{"version_1x00", Header("FCHC", "1,00") + Payload(), TankFileStatus::Rejected},
                    ReadCase{"text_file", std::string(300, 'a'), TankFileStatus::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TankFileReader, MissingFileIsNotOpenedWithTheSystemsCause)
{
    TempDir dir;
    TankData record = Marker();
    // A file that does not exist yields NotOpened with the system's reason in cause, and the
    // record stays as it was.
    const TankFileResult result = ReadTankFile(dir / "missing.chc", record);
    EXPECT_EQ(result.status, TankFileStatus::NotOpened);
    EXPECT_FALSE(result.cause.empty());
    EXPECT_EQ(Bytes(record), Bytes(Marker()));
}

TEST(TankFileReader, FolderIsNotOpened)
{
    TempDir dir;
    TankData record = Marker();
    const TankFileResult result = ReadTankFile(dir.path(), record);
    EXPECT_EQ(result.status, TankFileStatus::NotOpened);
    EXPECT_FALSE(result.cause.empty());
}

TEST(TankFileReader, WriterOutputReadsBack)
{
    TempDir dir;
    TankData d = NewTankData();
    SetTankName(d, "\xD6\xFC\xB2\xDB 7");
    d.bHorizontal = 0;
    d.nKind = 2;
    d.dLength = 3.25;
    d.dDiameter = 1.5;
    d.dDensity = 870;
    d.dStep = 0.5;
    d.nLengthUnit = 3;
    d.nDiameterUnit = 3;
    d.nDensityUnit = 1;
    d.nValueUnit = 2;
    const TankFileBlock block = MakeTankFileBlock(d);
    const auto path = dir.Write("w.chc", std::string(reinterpret_cast<const char*>(block.data()), block.size()));
    TankData back = NewTankData();
    ASSERT_EQ(ReadTankFile(path, back).status, TankFileStatus::Accepted);
    EXPECT_EQ(Bytes(back), Bytes(d));
    // Little-endian doubles and integers at their offsets.
    double length;
    // The record starts at block offset 64, so the length double sits at record offset 48 and is
    // read back bit for bit.
    std::memcpy(&length, block.data() + 112, 8);
    EXPECT_EQ(length, 3.25);
    EXPECT_EQ(block[156], 2);
    EXPECT_EQ(block[104], 0);
}
