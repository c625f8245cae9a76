// new, show and export: the tank file and the text export as files on disk.
#include "ToolRun.h"

#include "TankFile.h"
#include "TextExport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Returns text repeated times times; zero or a negative count gives an empty string.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The bytes MakeTankFileBlock builds for a record, as a string, so they can be compared directly
// with a file read from disk.
std::string BlockBytes(const TankData& record)
{
    const TankFileBlock block = MakeTankFileBlock(record);
    return std::string(block.begin(), block.end());
}

// Starts from NewTankData, so any field the reader does not set keeps its new-record value. The
// EXPECT records a failed read but still returns the record, so the caller's checks also run.
TankData ReadBack(const std::filesystem::path& path)
{
    TankData record = NewTankData();
    EXPECT_EQ(ReadTankFile(path, record).status, TankFileStatus::Accepted);
    return record;
}

// Zero-fills the name field first, then copies at most sizeof szName bytes. A name that fills the
// whole field therefore keeps no terminating zero, and the Show test relies on this.
void SetName(TankData& record, const std::string& cp936)
{
    std::memset(record.szName, 0, sizeof record.szName);
    std::memcpy(record.szName, cp936.data(), std::min(cp936.size(), sizeof record.szName));
}

// The expected file is 192 bytes: a 64-byte header (12 + 52), a 40-byte name from offset 64, the
// shape byte at offset 104 set to 1, and 87 zero bytes.
TEST(New, WithoutOptionsWritesTheNewRecord)
{
    const TempDir dir;
    const ToolRun run = RunTool({"new", dir / "n.chc"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    // The (pointer, 12) constructor keeps the embedded zero bytes, where a constructor taking only
    // the literal would stop at the first zero.
    std::string expected("FCHC\x40\0\0\0" "1.00", 12);
    expected += std::string(52, '\0'); // rest of the header
    expected += std::string(40, '\0'); // empty name
    expected += '\x01';                // horizontal
    expected += std::string(87, '\0'); // gap, kind, numbers, units, reserved
    EXPECT_EQ(TempDir::Read(dir / "n.chc"), expected);
}

// Each spelling resolves to an index: "米" gives length unit 3, "cm" diameter unit 1, "kg/m3"
// density unit 1, and "t" mass unit 2. --vertical clears bHorizontal. The whole file is then
// compared byte for byte with the block for the same record.
TEST(New, StoresEveryOptionAndShowReadsThemBack)
{
    const TempDir dir;
    const std::string path = dir / "t.chc";
    const ToolRun run = RunTool({"new", path, "--name", "示例贮槽", "--vertical", "--length", "2", "--length-unit", "米",
                                 "--diameter", "100", "--diameter-unit", "cm", "--density", "800", "--density-unit",
                                 "kg/m3", "--kind", "mass", "--step", "1.5", "--step-unit", "t"});
    ASSERT_EQ(run.status, 0) << run.err;

    TankData expected = NewTankData();
    SetName(expected, Cp936("示例贮槽"));
    expected.bHorizontal = 0;
    expected.nKind = kKindMass;
    expected.dLength = 2;
    expected.dDiameter = 100;
    expected.dDensity = 800;
    expected.dStep = 1.5;
    expected.nLengthUnit = 3;
    expected.nDiameterUnit = 1;
    expected.nDensityUnit = 1;
    expected.nValueUnit = 2;
    EXPECT_EQ(TempDir::Read(path), BlockBytes(expected));

    // show names each unit and prints numbers without padding or trailing zeros, for example 2 and
    // 1.5.
    const ToolRun show = RunTool({"show", path});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out, "贮槽名称：示例贮槽\n"
                        "贮槽外观：立式贮槽\n"
                        "贮槽长度：2 米\n"
                        "贮槽直径：100 厘米\n"
                        "液体密度：800 千克/立方米\n"
                        "步长类型：质量步长\n"
                        "计算步长：1.5 吨\n");
}

// field is a pointer to member, so a single test body can check whichever record field a case
// names.
struct UnitCase {
    const char* name;
    std::vector<std::string> options;
    std::int32_t TankData::*field;
    std::int32_t expected;
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class UnitSpelling : public testing::TestWithParam<UnitCase> {};

// Runs new with only the case's options, reads the file back and checks just the one named field.
TEST_P(UnitSpelling, NamesTheListEntry)
{
    const UnitCase& c = GetParam();
    const TempDir dir;
    std::vector<std::string> args{"new", dir / "t.chc"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBack(dir / "t.chc").*c.field, c.expected);
}

// Each unit can be given as a list index, as the Chinese text, or as a short symbol in any letter
// case ("M", "T/M3"). The step unit is looked up in the list of the kind in force: "mL" gives 1
// for volume and "吨" gives 2 for mass. Without --kind, "cm" gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitSpelling,
    testing::Values(UnitCase{"LengthIndex", {"--length-unit", "2"}, &TankData::nLengthUnit, 2},
                    UnitCase{"LengthText", {"--length-unit", "米"}, &TankData::nLengthUnit, 3},
                    UnitCase{"LengthShortUpperCase", {"--length-unit", "M"}, &TankData::nLengthUnit, 3},
                    UnitCase{"DiameterText", {"--diameter-unit", "厘米"}, &TankData::nDiameterUnit, 1},
                    UnitCase{"DiameterShort", {"--diameter-unit", "dm"}, &TankData::nDiameterUnit, 2},
                    UnitCase{"DensityShort", {"--density-unit", "kg/m3"}, &TankData::nDensityUnit, 1},
                    UnitCase{"DensityShortOtherCase", {"--density-unit", "T/M3"}, &TankData::nDensityUnit, 2},
                    UnitCase{"DensityText", {"--density-unit", "克/毫升"}, &TankData::nDensityUnit, 3},
                    UnitCase{"KindIndex", {"--kind", "1"}, &TankData::nKind, 1},
                    UnitCase{"KindText", {"--kind", "质量步长"}, &TankData::nKind, 2},
                    UnitCase{"VolumeStepUnit", {"--kind", "volume", "--step-unit", "mL"}, &TankData::nValueUnit, 1},
                    UnitCase{"MassStepUnitText", {"--kind", "mass", "--step-unit", "吨"}, &TankData::nValueUnit, 2},
                    UnitCase{"HeightStepUnit", {"--step-unit", "cm"}, &TankData::nValueUnit, 1}),
    [](const testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

// stored is the name expected after the code page 936 round trip and after cutting to the field;
// given is what is passed to --name.
struct NameCase {
    const char* name;
    std::string given;  // UTF-8, as typed
    std::string stored; // UTF-8 of the code page 936 bytes stored
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class Name : public testing::TestWithParam<NameCase> {};

// The name field sits at bytes 64 to 103. It holds the code page 936 bytes of the stored name
// followed by zeros, and show's first line turns those bytes back into UTF-8.
TEST_P(Name, StoredAsCodePage936AndShownAsUtf8)
{
    const NameCase& c = GetParam();
    const TempDir dir;
    const std::string path = dir / "t.chc";
    ASSERT_EQ(RunTool({"new", path, "--name", c.given}).status, 0);

    std::string field = Cp936(c.stored);
    // A name written by new takes at most 39 bytes, so at least one zero byte always ends the
    // field.
    ASSERT_LE(field.size(), 39u);
    field.resize(40, '\0');
    EXPECT_EQ(TempDir::Read(path).substr(64, 40), field);
    const std::vector<std::string> lines = Lines(RunTool({"show", path}).out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "贮槽名称：" + c.stored);
}

// Each "贮" takes two bytes in code page 936. "a" plus 19 of them is 39 bytes and fits. Twenty
// characters, 40 bytes, keep only 19, which is 38 bytes. A character with no code page 936 form
// becomes "?", and so does the invalid byte 0xC3; the "(" after that byte is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Name,
    testing::Values(NameCase{"Chinese", "示例贮槽", "示例贮槽"},
                    NameCase{"Empty", "", ""},
                    NameCase{"ThirtyNineBytes", "a" + Repeat("贮", 19), "a" + Repeat("贮", 19)},
                    // 40 bytes: cutting at 39 would split the last character, so it goes whole.
                    NameCase{"CutBeforeCharacter", "ab" + Repeat("贮", 19), "ab" + Repeat("贮", 18)},
                    NameCase{"TwentyCharacters", Repeat("贮", 20), Repeat("贮", 19)},
                    NameCase{"CharacterOutsideCodePage", "A😀B", "A?B"},
                    NameCase{"InvalidUtf8", "A\xC3(B", "A?(B"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// Written through WriteRecord rather than new, the name fills all 40 bytes and the next byte is
// nonzero too. show must stop at the end of the field and not run into the shape byte.
TEST(Show, NameFillingTheWholeFieldStopsAtTheField)
{
    const TempDir dir;
    TankData record = VerticalTank();
    SetName(record, Cp936(Repeat("贮", 20))); // 40 bytes, no zero byte
    record.bHorizontal = 1;                  // the byte behind the field is not zero either
    WriteRecord(dir / "t.chc", record);
    const std::vector<std::string> lines = Lines(RunTool({"show", dir / "t.chc"}).out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "贮槽名称：" + Repeat("贮", 20));
}

// 0xFF is no valid byte and becomes "?". 0xD6 is a lead byte whose second byte is the padding
// zero, so it also becomes "?".
TEST(Show, BytesThatAreNoCharacterBecomeQuestionMarks)
{
    const TempDir dir;
    TankData record = VerticalTank();
    SetName(record, "A\xFF" "B\xD6"); // an invalid byte, then a lead byte cut short by the zero
    WriteRecord(dir / "t.chc", record);
    const ToolRun run = RunTool({"show", dir / "t.chc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Lines(run.out).at(0), "贮槽名称：A?B?");
}

// An index outside its list is printed as its number with an invalid mark, never used to look up a
// name. With the unknown kind 9 there is no list at all, so even unit index 0 is marked invalid.
TEST(Show, IndexesOutsideTheListsAreNamedNotLookedUp)
{
    const TempDir dir;
    TankData record = VerticalTank();
    record.nLengthUnit = 7;
    record.nDiameterUnit = -2;
    record.nDensityUnit = 4;
    record.nKind = kKindVolume;
    record.nValueUnit = 3; // the volume table's fourth entry, offered by no list
    WriteRecord(dir / "a.chc", record);
    record.nKind = 9;
    record.nValueUnit = 0;
    WriteRecord(dir / "b.chc", record);

    const ToolRun a = RunTool({"show", dir / "a.chc"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, "贮槽名称：\n"
                     "贮槽外观：立式贮槽\n"
                     "贮槽长度：3000 单位索引 7（无效）\n"
                     "贮槽直径：2000 单位索引 -2（无效）\n"
                     "液体密度：1 单位索引 4（无效）\n"
                     "步长类型：体积步长\n"
                     "计算步长：500 单位索引 3（无效）\n");
    // show always prints seven lines: index 5 is the kind line and index 6 is the step line.
    const std::vector<std::string> b = Lines(RunTool({"show", dir / "b.chc"}).out);
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(b[5], "步长类型：类型索引 9（无效）");
    EXPECT_EQ(b[6], "计算步长：500 单位索引 0（无效）");
}

// The sample must equal a new record with only these fields set. The table walks by volume in
// steps of 1000 litres, giving rows 0, 1000, …, 17000, which is 18 lines. substr(10) skips the
// level column. The last mass is 17000 × 0.8 = 13600.
TEST(Sample, IsTheHorizontalTankOfTheReadme)
{
    TankData expected = NewTankData();
    SetName(expected, Cp936("示例贮槽"));
    expected.dDiameter = 2000;
    expected.dLength = 5000;
    expected.dDensity = 0.8;
    expected.nKind = kKindVolume;
    expected.dStep = 1000;
    EXPECT_EQ(TempDir::Read(ZELVON_SAMPLES "/horizontal.chc"), BlockBytes(expected));

    const ToolRun table = RunTool({"table", ZELVON_SAMPLES "/horizontal.chc"});
    EXPECT_EQ(table.status, 0);
    const std::vector<std::string> lines = Lines(table.out);
    ASSERT_EQ(lines.size(), 18u); // 0 to 17000 litres of 17802.36
    EXPECT_EQ(lines[17].substr(10), "   17000.00   13600.00");
}

// The worked example of the export: a vertical tank, L = 2 m, D = 1 m,
// density 1 kg/L, stepped by 0.5 m. It replaces a longer file.
TEST(Export, SmallExampleByteForByte)
{
    // A vertical tank of 1 m diameter holds π × 0.25 m² ≈ 0.7854 m² of area. A height of 500 mm
    // therefore gives 392.70 L, and with density 1 the mass is the same number. Five rows go out
    // two to a line, with CRLF line ends and code page 936 text.
    const TempDir dir;
    const std::string tank = dir / "t.chc";
    ASSERT_EQ(RunTool({"new", tank, "--name", "示例贮槽", "--vertical", "--length", "2", "--length-unit", "3",
                       "--diameter", "1", "--diameter-unit", "3", "--density", "1", "--step", "0.5", "--step-unit",
                       "3"})
                  .status,
              0);
    // The target is pre-filled with 4096 bytes, more than the export writes. Any leftover "x"
    // would show that the export failed to truncate the old file.
    const std::string out = dir.Write("out.txt", std::string(4096, 'x'));

    const ToolRun run = RunTool({"export", tank, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    const std::string golden = "贮槽名称：示例贮槽\r\n"
                               "贮槽外观：立式贮槽\r\n"
                               "贮槽长度：   2000.00毫米\r\n"
                               "贮槽直径：   1000.00毫米\r\n"
                               "液体密度：      1.00千克/升\r\n"
                               "  高度(毫米)    体积(升)  质量(千克)  高度(毫米)    体积(升)  质量(千克)"
                               // "%10.2f  %10.2f  %10.2f  " per row, two rows to a line
                               "\r\n" "      0.00        0.00        0.00  " "    500.00      392.70      392.70  "
                               "\r\n" "   1000.00      785.40      785.40  " "   1500.00     1178.10     1178.10  "
                               "\r\n" "   2000.00     1570.80     1570.80  ";
    EXPECT_EQ(TempDir::Read(out), Cp936(golden));
}

// A table of many blocks, stepped by mass in tonnes through the options,
// against the export writer's bytes for the same form.
TEST(Export, WithOptionsEqualsTheWriterBytes)
{
    // Stepping by 0.0002 t, that is 0.2 kg, over a capacity of about 14241.89 kg gives roughly
    // 71,000 rows. At 36 bytes a row ("%10.2f  " three times), the output passes the 70000 × 36
    // bound.
    const TempDir dir;
    const std::string out = dir / "out.txt";
    const ToolRun run =
        RunTool({"export", ZELVON_SAMPLES "/horizontal.chc", out, "--kind", "mass", "--unit", "t", "--step", "0.0002"});
    ASSERT_EQ(run.status, 0) << run.err;

    ExportForm form;
    form.strName = Cp936("示例贮槽");
    form.tank.nShape = 1;
    form.tank.dDiameter = 2000;
    form.tank.dLength = 5000;
    form.tank.dDensity = 0.8;
    form.tank.nKind = kKindMass;
    form.tank.nValueUnit = 2;
    form.dStep = 0.0002;
    std::string expected;
    ASSERT_TRUE(TextExportBytes(form, expected).written);
    ASSERT_GT(expected.size(), 70000u * 36);
    // Compared with == inside EXPECT_TRUE, so a failure does not print two strings of several
    // megabytes.
    EXPECT_TRUE(TempDir::Read(out) == expected) << "export differs from the writer's bytes";
}

// new replaces an existing file even when its contents are not a tank. For a folder it exits 1
// with the system's error text and leaves the folder in place.
TEST(New, ReplacesAFileButNeverAFolder)
{
    const TempDir dir;
    dir.Write("t.chc", "old");
    ASSERT_EQ(RunTool({"new", dir / "t.chc", "--length", "1"}).status, 0);
    EXPECT_EQ(ReadBack(dir / "t.chc").dLength, 1);

    std::filesystem::create_directory(dir / "folder.chc");
    const ToolRun run = RunTool({"new", dir / "folder.chc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "无法写入文件 “" + (dir / "folder.chc").string() + "”：Is a directory\n");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"folder.chc", "t.chc"})); // no temporary file left behind
}

} // namespace
