// Refusals (exit status 1, one message line) and usage errors (exit status 2).
#include "ToolRun.h"

#include "TankTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// "DIR" in a text stands for the test's folder.
std::string InDir(std::string text, const std::filesystem::path& dir)
{
    // Each pass finds the first remaining "DIR" and splices the folder path in its place. The loop
    // stops once find returns npos, so a text without "DIR" comes back unchanged.
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, dir.string());
    return text;
}

// Applies the text substitution to each argument in turn, so the vector keeps its length and every
// argument keeps its position.
std::vector<std::string> InDir(const std::vector<std::string>& args, const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    for (const std::string& arg : args)
        out.push_back(InDir(arg, dir));
    return out;
}

// Collects every path below dir, at any depth, into a sorted set. Comparing the set before and
// after a run catches any file created or removed. It cannot see changed contents, which is why
// the tests read old.txt separately.
std::set<std::filesystem::path> Listing(const std::filesystem::path& dir)
{
    std::set<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        names.insert(entry.path());
    return names;
}

// A folder with DIR/tank.chc (VerticalTank, changed by the case), DIR/fake.chc
// (192 bytes, tag "fchc") and DIR/old.txt.
class ToolFolder {
public:
    // A null tweak leaves VerticalTank as it is. fake.chc is a byte copy of the tank file just
    // written, with only its first four bytes replaced. It therefore has a tank file's length and
    // layout and differs only in the tag.
    explicit ToolFolder(void (*tweak)(TankData&))
    {
        TankData record = VerticalTank();
        if (tweak)
            tweak(record);
        WriteRecord(m_dir / "tank.chc", record);
        std::string fake = TempDir::Read(m_dir / "tank.chc");
        fake.replace(0, 4, "fchc");
        m_dir.Write("fake.chc", fake);
        m_dir.Write("old.txt", "old content");
    }
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

// tweak changes the stored record before the run, and null means no change. message is the whole
// expected standard error without its final line feed; any DIR in it stands for the folder.
struct RefusalCase {
    const char* name;
    void (*tweak)(TankData&);
    std::vector<std::string> args;
    std::string message;
};

// Lets gtest print a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, ExitsWithOneMessageLineAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    const ToolFolder dir(c.tweak);
    // The listing is taken after ToolFolder has written its three files, so only files the run
    // itself creates or removes show up as a difference.
    const auto before = Listing(dir.path());

    const ToolRun run = RunTool(InDir(c.args, dir.path()));

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, InDir(c.message, dir.path()) + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Listing(dir.path()), before);
    EXPECT_EQ(TempDir::Read(dir.path() / "old.txt"), "old content");
}

const std::string kZero = "请输入非零数据!";
const std::string kNotTankFile = "非贮槽文件或文件损坏！";
// NaN and infinity reach the tool only through stored fields set by a tweak. On the command line,
// "inf" and "nan" are usage errors (see the UsageError cases).
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The name lambda turns each case's name into the test name, so names must be unique and valid
// identifiers. ZeroQueryValue shows that "-0" counts as zero. The two step cases separate a tiny
// positive step, refused for the row cap, from a negative step, refused as a walk that would not
// end. The write failures carry the system's error text after the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(
        RefusalCase{"ZeroStepGiven", nullptr, {"table", "DIR/tank.chc", "--step", "0"}, kZero},
        RefusalCase{"ZeroStepStored", [](TankData& d) { d.dStep = 0; }, {"table", "DIR/tank.chc"}, kZero},
        RefusalCase{"ZeroDiameter", [](TankData& d) { d.dDiameter = 0; }, {"table", "DIR/tank.chc", "--csv"}, kZero},
        RefusalCase{"ZeroDensityQuery", [](TankData& d) { d.dDensity = 0; },
                    {"query", "DIR/tank.chc", "--height", "1"}, kZero},
        RefusalCase{"ZeroQueryValue", nullptr, {"query", "DIR/tank.chc", "--volume", "-0"}, kZero},
        RefusalCase{"ZeroStepExport", nullptr, {"export", "DIR/tank.chc", "DIR/old.txt", "--step", "0"}, kZero},
        RefusalCase{"NotTankFileTable", nullptr, {"table", "DIR/fake.chc"}, kNotTankFile},
        RefusalCase{"NotTankFileShow", nullptr, {"show", "DIR/fake.chc"}, kNotTankFile},
        RefusalCase{"TextFileQuery", nullptr, {"query", "DIR/old.txt", "--height", "1"}, kNotTankFile},
        RefusalCase{"MissingFile", nullptr, {"show", "DIR/missing.chc"},
                    "无法打开文件 “DIR/missing.chc”：No such file or directory"},
        RefusalCase{"FolderAsFile", nullptr, {"table", "DIR"}, "无法打开文件 “DIR”：Is a directory"},
        RefusalCase{"LengthUnitOutsideList", [](TankData& d) { d.nLengthUnit = 7; }, {"table", "DIR/tank.chc"},
                    CalcErrorMessage(CalcError::BadUnit)},
        RefusalCase{"VolumeUnitThree", [](TankData& d) { d.nKind = kKindVolume, d.nValueUnit = 3; },
                    {"export", "DIR/tank.chc", "DIR/out.txt"}, CalcErrorMessage(CalcError::BadUnit)},
        RefusalCase{"NegativeDensityUnitQuery", [](TankData& d) { d.nDensityUnit = -1; },
                    {"query", "DIR/tank.chc", "--mass", "5"}, CalcErrorMessage(CalcError::BadUnit)},
        RefusalCase{"KindOutsideList", [](TankData& d) { d.nKind = 5; }, {"table", "DIR/tank.chc"},
                    CalcErrorMessage(CalcError::NoKind)},
        RefusalCase{"UnitForKindOutsideList", [](TankData& d) { d.nKind = 5; },
                    {"table", "DIR/tank.chc", "--unit", "0"}, CalcErrorMessage(CalcError::NoKind)},
        RefusalCase{"NaNDiameter", [](TankData& d) { d.dDiameter = kNaN; }, {"table", "DIR/tank.chc"},
                    CalcErrorMessage(CalcError::NotFinite)},
        RefusalCase{"InfiniteLengthQuery", [](TankData& d) { d.dLength = kInf; },
                    {"query", "DIR/tank.chc", "--height", "1"}, CalcErrorMessage(CalcError::NotFinite)},
        RefusalCase{"NaNStepStored", [](TankData& d) { d.dStep = kNaN; }, {"table", "DIR/tank.chc"},
                    CalcErrorMessage(CalcError::NotFinite)},
        RefusalCase{"TinyStepOverRowCap", nullptr, {"table", "DIR/tank.chc", "--step", "1e-9"},
                    CalcErrorMessage(CalcError::TooManyRows)},
        RefusalCase{"NegativeStep", nullptr, {"table", "DIR/tank.chc", "--step", "-500"},
                    CalcErrorMessage(CalcError::EndlessWalk)},
        RefusalCase{"ExportIntoMissingFolder", nullptr, {"export", "DIR/tank.chc", "DIR/no/out.txt"},
                    "无法写入文件 “DIR/no/out.txt”：No such file or directory"},
        RefusalCase{"NewIntoMissingFolder", nullptr, {"new", "DIR/no/t.chc"},
                    "无法写入文件 “DIR/no/t.chc”：No such file or directory"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// The text of culprit, after DIR is substituted, must appear somewhere in the first line of
// standard error.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string culprit; // what the first line must name
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageError : public testing::TestWithParam<UsageCase> {};

// A usage error must exit with status 2 and keep standard output empty. Its first error line must
// carry the program prefix and name the culprit, the usage text must follow on a later line, and
// the folder must stay unchanged.
TEST_P(UsageError, ExitsWithTwoAndTheUsageAndWritesNothing)
{
    const UsageCase& c = GetParam();
    const ToolFolder dir(nullptr);
    const auto before = Listing(dir.path());

    const ToolRun run = RunTool(InDir(c.args, dir.path()));

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // When standard error holds no line feed, find returns npos and substr takes the whole text.
    const std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_TRUE(firstLine.starts_with("zelvon-calc: ")) << run.err;
    EXPECT_NE(firstLine.find(InDir(c.culprit, dir.path())), std::string::npos) << run.err;
    // The usage text is searched for with a leading line feed, so it must start on a line after
    // the first one.
    EXPECT_NE(run.err.find("\nusage: zelvon-calc"), std::string::npos) << run.err;
    EXPECT_EQ(Listing(dir.path()), before);
}

// Numbers must be complete, finite and in double range. "5mm", "1,5" and an empty "--step=" are
// refused as text rather than parsed in part. Units are checked against the kind in force: the
// stored kind for table, the query's kind for query, and --kind for new.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageError,
    testing::Values(
        UsageCase{"NoCommand", {}, "command"},
        UsageCase{"UnknownCommand", {"print", "DIR/tank.chc"}, "'print'"},
        UsageCase{"UnknownOption", {"table", "DIR/tank.chc", "--rows"}, "'--rows'"},
        UsageCase{"OptionOfAnotherCommand", {"show", "DIR/tank.chc", "--csv"}, "'--csv'"},
        UsageCase{"MissingTank", {"table"}, "TANK.chc"},
        UsageCase{"MissingExportFile", {"export", "DIR/tank.chc"}, "OUT.txt"},
        UsageCase{"ExtraOperand", {"show", "DIR/tank.chc", "more"}, "'more'"},
        UsageCase{"WordAsNumber", {"table", "DIR/tank.chc", "--step", "abc"}, "'abc'"},
        UsageCase{"Infinity", {"table", "DIR/tank.chc", "--step", "inf"}, "'inf'"},
        UsageCase{"NotANumber", {"query", "DIR/tank.chc", "--height", "nan"}, "'nan'"},
        UsageCase{"OutOfDoubleRange", {"query", "DIR/tank.chc", "--height", "1e999"}, "'1e999'"},
        UsageCase{"TrailingUnit", {"table", "DIR/tank.chc", "--step", "5mm"}, "'5mm'"},
        UsageCase{"DecimalComma", {"new", "DIR/n.chc", "--length", "1,5"}, "'1,5'"},
        UsageCase{"EmptyNumber", {"table", "DIR/tank.chc", "--step="}, "''"},
        UsageCase{"MissingValue", {"table", "DIR/tank.chc", "--step"}, "'--step'"},
        UsageCase{"FlagWithValue", {"table", "DIR/tank.chc", "--csv=yes"}, "'--csv'"},
        UsageCase{"OptionTwice", {"table", "DIR/tank.chc", "--step", "1", "--step", "2"}, "'--step'"},
        UsageCase{"QueryWithoutKind", {"query", "DIR/tank.chc"}, "--height"},
        UsageCase{"QueryTwoKinds", {"query", "DIR/tank.chc", "--height", "1", "--mass", "1"}, "only one"},
        UsageCase{"QueryUnitOutsideList", {"query", "DIR/tank.chc", "--volume", "1", "--unit", "3"}, "'3'"},
        UsageCase{"QueryUnitOfOtherKind", {"query", "DIR/tank.chc", "--mass", "1", "--unit", "L"}, "'L'"},
        UsageCase{"UnknownKind", {"export", "DIR/tank.chc", "DIR/out.txt", "--kind", "depth"}, "'depth'"},
        UsageCase{"StepUnitOfStoredKind", {"table", "DIR/tank.chc", "--unit", "kg"}, "'kg'"},
        UsageCase{"NewBothShapes", {"new", "DIR/n.chc", "--vertical", "--horizontal"}, "--vertical"},
        UsageCase{"NewDensityInLengthUnit", {"new", "DIR/n.chc", "--density-unit", "mm"}, "'mm'"},
        UsageCase{"NewNegativeUnitIndex", {"new", "DIR/n.chc", "--length-unit", "-1"}, "'-1'"},
        UsageCase{"NewStepUnitOfOtherKind", {"new", "DIR/n.chc", "--kind", "mass", "--step-unit", "m3"}, "'m3'"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// Both the top-level --help and a subcommand's --help must exit 0 and print the same full
// description on standard output. The loop checks every listed subcommand, option and unit
// spelling in each.
TEST(Help, DescribesEverySubcommandAndOption)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"new", "x.chc", "--help"}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        for (const char* text :
             {"show TANK.chc", "table TANK.chc", "export TANK.chc OUT.txt", "query TANK.chc", "new TANK.chc", "--csv",
              "--kind", "--unit", "--step", "--height", "--volume", "--mass", "--name", "--vertical", "--horizontal",
              "--length", "--diameter", "--density", "--length-unit", "--diameter-unit", "--density-unit",
              "--step-unit", "千克/立方米 kg/m3", "立方米 m3", "吨 t"})
            EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
    // x.chc is relative, so it is looked for in the test's working directory. The check shows that
    // "new x.chc --help" only prints the help and writes no file.
    EXPECT_FALSE(std::filesystem::exists("x.chc"));
}

} // namespace
