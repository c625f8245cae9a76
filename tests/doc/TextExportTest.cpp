/*
 * Checks the text export byte for byte. The output is a header of labelled lines in code page 936
 * bytes, each ending with CRLF, then the column headings once for each row on a line. Rows of
 * height, volume and mass follow in 12-byte fields, two rows to a line, each line opened by CRLF
 * and closed by two spaces. SmallForm and SmallHeader give a worked example with known values.
 * HorizontalForm feeds the parallel comparison, the refusals and the full-disk case.
 */
#include "LiteralAlgorithm.h"
#include "TempDir.h"
#include "TextExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace {

const std::string kName = "\xD6\xFC\xB2\xDB\xA3\xBA";                  // 贮槽：
const std::string kNameLine = "\xD6\xFC\xB2\xDB\xC3\xFB\xB3\xC6\xA3\xBA"; // 贮槽名称：
const std::string kVerticalLine = "\xD6\xFC\xB2\xDB\xCD\xE2\xB9\xDB\xA3\xBA"
                                  "\xC1\xA2\xCA\xBD\xD6\xFC\xB2\xDB\r\n"; // 贮槽外观：立式贮槽
const std::string kLength = "\xD6\xFC\xB2\xDB\xB3\xA4\xB6\xC8\xA3\xBA";   // 贮槽长度：
const std::string kDiameter = "\xD6\xFC\xB2\xDB\xD6\xB1\xBE\xB6\xA3\xBA"; // 贮槽直径：
const std::string kDensity = "\xD2\xBA\xCC\xE5\xC3\xDC\xB6\xC8\xA3\xBA";  // 液体密度：
const std::string kMm = "\xBA\xC1\xC3\xD7\r\n";                            // 毫米
const std::string kKgL = "\xC7\xA7\xBF\xCB/\xC9\xFD\r\n";                  // 千克/升
const std::string kHeadings = "  \xB8\xDF\xB6\xC8(\xBA\xC1\xC3\xD7)    \xCC\xE5\xBB\xFD(\xC9\xFD)"
                              "  \xD6\xCA\xC1\xBF(\xC7\xA7\xBF\xCB)";

// A vertical tank of length 2 m and diameter 1 m, density 1 kg/L, height step 0.5 m.
ExportForm SmallForm(const std::string& name = kName)
{
    ExportForm form;
    form.strName = name;
    form.tank.nShape = 0;
    form.tank.dLength = 2;
    // With unit code 3, SmallHeader expects length 2 to be shown as 2000.00 mm and diameter 1 as
    // 1000.00 mm.
    form.tank.nLengthUnit = 3;
    form.tank.dDiameter = 1;
    form.tank.nDiameterUnit = 3;
    form.tank.dDensity = 1;
    form.tank.nKind = 0;
    form.tank.nValueUnit = 3;
    form.dStep = 0.5;
    return form;
}

std::string SmallHeader(const std::string& name = kName)
{
    // Length, diameter and density are shown in 10-character fields with two decimals. kHeadings
    // appears twice because each text line holds two rows.
    return kNameLine + name + "\r\n" + kVerticalLine + kLength + "   2000.00" + kMm + kDiameter + "   1000.00" + kMm +
           kDensity + "      1.00" + kKgL + kHeadings + kHeadings;
}

ExportForm HorizontalForm(double step)
{
    ExportForm form;
    form.strName = "H";
    form.tank.nShape = 1;
    form.tank.dLength = 5000;
    form.tank.dDiameter = 2000;
    form.tank.dDensity = 0.8;
    form.tank.nKind = 1;
    form.dStep = step;
    return form;
}

} // namespace

TEST(TextExport, WorkedExampleByteForByte)
{
    TempDir dir;
    const auto path = dir / "out.txt";
    const ExportResult r = WriteTextExport(path, SmallForm());
    ASSERT_TRUE(r.written) << r.cause;
    // Heights run from 0 to 2000 mm in 500 mm steps, giving five rows. At 500 mm the 1000 mm
    // vertical tank holds π × 0.5² × 0.5 m³ = 0.3927 m³ = 392.70 L, which weighs 392.70 kg at 1
    // kg/L. Five rows make two full lines and a last line with one row, closed by two spaces.
    const std::string want = SmallHeader() +
                             "\r\n      0.00        0.00        0.00      500.00      392.70      392.70  "
                             "\r\n   1000.00      785.40      785.40     1500.00     1178.10     1178.10  "
                             "\r\n   2000.00     1570.80     1570.80  ";
    EXPECT_EQ(TempDir::Read(path), want);
    EXPECT_EQ(kHeadings.size(), 36u); // "%12s" three times, counted in bytes
}

TEST(TextExport, EvenRowCountEndsWithAFullLineAndNoLineEnd)
{
    ExportForm form = SmallForm();
    // 1.5 m gives heights 0, 500, 1000 and 1500, which fill exactly two lines, so the file ends
    // with the second line's two spaces and no CRLF.
    form.tank.dLength = 1.5; // four rows
    std::string bytes;
    ASSERT_TRUE(TextExportBytes(form, bytes).written);
    const std::string tail = "\r\n   1000.00      785.40      785.40     1500.00     1178.10     1178.10  ";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(TextExport, NoRowsEndsWithTheColumnHeadings)
{
    ExportForm form = SmallForm("");
    // A negative length leaves no heights to walk, so the output stops right after the headings.
    // The empty name leaves nothing between the name label and its CRLF.
    form.tank.dLength = -2;
    std::string bytes;
    ASSERT_TRUE(TextExportBytes(form, bytes).written);
    const std::string want = kNameLine + "\r\n" + kVerticalLine + kLength + "  -2000.00" + kMm + kDiameter +
                             "   1000.00" + kMm + kDensity + "      1.00" + kKgL + kHeadings + kHeadings;
    EXPECT_EQ(bytes, want);
}

TEST(TextExport, LongNameIsWrittenWhole)
{
    const std::string name(300, 'n');
    std::string bytes;
    ASSERT_TRUE(TextExportBytes(SmallForm(name), bytes).written);
    // 302 is the 300 name bytes plus CRLF, so the name is not cut to a fixed field.
    EXPECT_EQ(bytes.substr(0, kNameLine.size() + 302), kNameLine + name + "\r\n");
}

TEST(TextExport, ReplacesAnExistingFile)
{
    TempDir dir;
    const auto path = dir.Write("old.txt", std::string(5000, 'o'));
    ASSERT_TRUE(WriteTextExport(path, SmallForm()).written);
    EXPECT_EQ(TempDir::Read(path).substr(0, SmallHeader().size()), SmallHeader());
    // None of the 5000 old 'o' bytes remain, so the file is truncated rather than overwritten in
    // place.
    EXPECT_EQ(TempDir::Read(path).find('o'), std::string::npos);
}

// Blocks computed side by side must give the bytes of the one-row-at-a-time writer.
TEST(TextExport, ParallelWriterMatchesTheLiteralWriter)
{
    TempDir dir;
    const ExportForm form = HorizontalForm(0.35); // about 50,000 rows
    const auto fast = dir / "fast.txt";
    // Passing 2 as the third argument. The slow file below is built from the same header and table
    // plan by literal::WriteRows, so any difference where computed blocks meet shows up in the
    // comparison.
    ASSERT_TRUE(WriteTextExport(fast, form, 2).written);

    const auto slow = dir / "slow.txt";
    std::FILE* fp = std::fopen(slow.string().c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    const std::string header = TextExportHeader(form);
    std::fwrite(header.data(), 1, header.size(), fp);
    const CTankCalc calc(MakeWorkingCopy(form.tank));
    literal::WriteRows(fp, calc, MakeTablePlan(calc, form.dStep));
    std::fclose(fp);

    EXPECT_EQ(TempDir::Read(fast), TempDir::Read(slow));
}

struct RefusedCase {
    const char* name;
    double step;
    CalcError error;
};

class TextExportRefusals : public testing::TestWithParam<RefusedCase> {};

TEST_P(TextExportRefusals, WriteNoFile)
{
    TempDir dir;
    const auto path = dir / "never.txt";
    const ExportResult r = WriteTextExport(path, HorizontalForm(GetParam().step));
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A zero step, a step so small that the rows exceed the cap, and a negative step are each refused
// with their own error, before the file is created.
INSTANTIATE_TEST_SUITE_P(Cases, TextExportRefusals,
                         testing::Values(RefusedCase{"zero_step", 0, CalcError::ZeroValue},
                                         RefusedCase{"row_cap", 1e-4, CalcError::TooManyRows},
                                         RefusedCase{"negative_step", -1, CalcError::EndlessWalk}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextExport, FileThatCannotBeOpenedIsReported)
{
    TempDir dir;
    // A path under a missing folder and a directory path both fail to open, and each must report
    // why.
    for (const auto& path : {dir / "no-such-folder" / "out.txt", dir.path()}) {
        const ExportResult r = WriteTextExport(path, SmallForm());
        EXPECT_FALSE(r.written) << path;
        EXPECT_FALSE(r.cause.empty()) << path;
    }
}

#if defined(__linux__)
TEST(TextExport, FullDiskIsReportedNotPassedOffAsSuccess)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // /dev/full opens but every write fails for lack of space. The calculation succeeds (error
    // None), while written is false and cause is set.
    const ExportResult r = WriteTextExport("/dev/full", HorizontalForm(1.0));
    EXPECT_EQ(r.error, CalcError::None);
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.cause.empty());
    EXPECT_TRUE(std::filesystem::exists("/dev/full")); // a device is never removed
}

TEST(TextExport, ReadOnlyFileIsReported)
{
    // Root ignores permission bits, so the refusal would never happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    TempDir dir;
    const auto path = dir.Write("ro.txt", "keep");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const ExportResult r = WriteTextExport(path, SmallForm());
    EXPECT_FALSE(r.written);
    // The refused write leaves the old contents in place.
    EXPECT_EQ(TempDir::Read(path), "keep");
}
#endif
