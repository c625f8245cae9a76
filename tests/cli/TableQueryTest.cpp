// table and query: the worked examples of the engine, as the tool prints them.
#include "ToolRun.h"

#include "TankFile.h"
#include "TankTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Writes DIR/t.chc with `new` and the given options; fails the test when `new` does.
std::string NewTank(const TempDir& dir, const std::vector<std::string>& options)
{
    // EXPECT rather than ASSERT, so the path is still returned when new fails and the later
    // command reports its own error.
    const std::string path = dir / "t.chc";
    std::vector<std::string> args{"new", path};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return path;
}

ToolRun RunCommand(const std::string& command, const std::string& path, const std::vector<std::string>& options)
{
    std::vector<std::string> args{command, path};
    args.insert(args.end(), options.begin(), options.end());
    return RunTool(args);
}

// A vertical tank 2000 across and 3000 long, density 1, in the default units; its cross-section is
// π m², so 1 mm of height holds π litres.
const std::vector<std::string> kVertical = {"--vertical", "--diameter", "2000", "--length", "3000", "--density", "1"};

std::vector<std::string> Vertical(const std::vector<std::string>& more)
{
    std::vector<std::string> options = kVertical;
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// rows is the expected number of output lines. lines pairs a row index with the exact full text of
// that row.
struct TableCase {
    const char* name;
    std::vector<std::string> newOptions;
    std::vector<std::string> tableOptions;
    std::size_t rows;
    std::vector<std::pair<std::size_t, std::string>> lines; // row index, whole line
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class Table : public testing::TestWithParam<TableCase> {};

TEST_P(Table, PrintsTheRowsOfTheWalk)
{
    const TableCase& c = GetParam();
    const TempDir dir;
    // The tank is built with newOptions; tableOptions then override its stored step, unit or kind
    // for this run only.
    const ToolRun run = RunCommand("table", NewTank(dir, c.newOptions), c.tableOptions);

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_EQ(Lines(run.out + "unended").size(), lines.size()) << "last line without a line end";
    ASSERT_EQ(lines.size(), c.rows);
    for (const auto& [row, line] : c.lines)
        EXPECT_EQ(lines[row], line) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Table,
    testing::Values(
        TableCase{"VerticalByHeight", Vertical({"--step", "500"}), {}, 7,
                  {{0, "      0.00       0.00       0.00"},
                   {1, "    500.00    1570.80    1570.80"},
                   {6, "   3000.00    9424.78    9424.78"}}},
        // 0.1 m added thirty times lies just above 3 m: the last row falls short.
        TableCase{"RunningSumInMetres", {"--vertical", "--diameter", "2000", "--length", "3", "--length-unit", "m",
                                         "--density", "1", "--step", "100"},
                  {}, 30, {{29, "   2900.00    9110.62    9110.62"}}},
        TableCase{"RunningSumInMillimetres", Vertical({"--step", "100"}), {}, 31,
                  {{30, "   3000.00    9424.78    9424.78"}}},
        TableCase{"VerticalByVolume", Vertical({"--kind", "volume", "--step", "1000"}), {}, 10,
                  {{1, "    318.31    1000.00    1000.00"}, {9, "   2864.79    9000.00    9000.00"}}},
        TableCase{"VerticalByMassInTonnes", Vertical({"--kind", "mass", "--step", "1", "--step-unit", "t"}), {}, 10,
                  {{1, "    318.31    1000.00    1000.00"}, {9, "   2864.79    9000.00    9000.00"}}},
        TableCase{"HorizontalByHeight",
                  {"--diameter", "2000", "--length", "5000", "--density", "0.8", "--step", "500"}, {}, 5,
                  {{1, "    500.00    3398.17    2718.54"},
                   {2, "   1000.00    8901.18    7120.94"},
                   {4, "   2000.00   17802.36   14241.89"}}},
        TableCase{"StepAboveFullLevel", Vertical({"--step", "5000"}), {}, 1, {{0, "      0.00       0.00       0.00"}}},
        TableCase{"NegativeFullLevel", {"--vertical", "--diameter", "2000", "--length", "-3000", "--density", "1",
                                        "--step", "500"},
                  {}, 0, {}},
        TableCase{"StepGiven", Vertical({"--step", "7"}), {"--step", "500"}, 7,
                  {{1, "    500.00    1570.80    1570.80"}}},
        TableCase{"UnitGiven", Vertical({"--step", "500"}), {"--unit", "分米", "--step", "5"}, 7,
                  {{1, "    500.00    1570.80    1570.80"}}},
        // The stored unit (metres, index 3) is no volume unit: a new kind starts at litres.
        TableCase{"KindGivenStartsAtFirstUnit", Vertical({"--step", "0.5", "--step-unit", "m"}),
                  {"--kind", "volume", "--step", "1000"}, 10, {{9, "   2864.79    9000.00    9000.00"}}},
        TableCase{"SameKindKeepsStoredUnit", Vertical({"--step", "0.5", "--step-unit", "m"}), {"--kind", "height"}, 7,
                  {{1, "    500.00    1570.80    1570.80"}}}),
    [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// The CSV form adds one header line before the seven rows and prints numbers without padding.
TEST(TableCsv, HeaderThenCommaSeparatedRows)
{
    const TempDir dir;
    const ToolRun run = RunCommand("table", NewTank(dir, Vertical({"--step", "500"})), {"--csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "level_mm,volume_L,mass_kg");
    EXPECT_EQ(lines[1], "0.00,0.00,0.00");
    EXPECT_EQ(lines[2], "500.00,1570.80,1570.80");
    EXPECT_EQ(lines[7], "3000.00,9424.78,9424.78");
}

// With a negative length there are no rows, yet the header still prints and the exit status stays
// 0.
TEST(TableCsv, NoRowsLeavesTheHeader)
{
    const TempDir dir;
    const ToolRun run = RunCommand("table", NewTank(dir, {"--vertical", "--diameter", "2", "--length", "-3", "--density", "1",
                                                   "--step", "1"}),
                            {"--csv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "level_mm,volume_L,mass_kg\n");
}

// Tens of thousands of searched rows go through several rounds of blocks on
// several threads: they must come out complete and in order, in both formats.
TEST(LargeTable, EveryRowInOrder)
{
    // The expected text is built straight from the engine (TableJob, CellText, QueryText) and then
    // compared with the tool's output. The sample walks by volume, so a step of 0.25 L over
    // 17802.36 L gives more than 70,000 rows.
    TankData record;
    ASSERT_EQ(ReadTankFile(ZELVON_SAMPLES "/horizontal.chc", record).status, TankFileStatus::Accepted);
    const double step = 0.25;
    const TableJob job(InputFromRecord(record), step);
    ASSERT_EQ(job.Error(), CalcError::None);
    const std::vector<TableRow> rows = job.AllRows();
    ASSERT_GT(rows.size(), 70000u);
    std::string plain, csv = "level_mm,volume_L,mass_kg\n";
    for (const TableRow& r : rows) {
        plain += CellText(r.dLevel) + " " + CellText(r.dVolume) + " " + CellText(r.dMass) + "\n";
        csv += QueryText(r.dLevel) + "," + QueryText(r.dVolume) + "," + QueryText(r.dMass) + "\n";
    }

    const ToolRun run = RunCommand("table", ZELVON_SAMPLES "/horizontal.chc", {"--step", "0.25"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == plain) << "plain table differs";
    // "--step=0.25" also exercises the equals spelling of an option.
    const ToolRun runCsv = RunCommand("table", ZELVON_SAMPLES "/horizontal.chc", {"--csv", "--step=0.25"});
    EXPECT_EQ(runCsv.status, 0);
    EXPECT_TRUE(runCsv.out == csv) << "CSV table differs";
}

struct QueryCase {
    const char* name;
    std::vector<std::string> newOptions; // no step given: a query does not need one
    std::vector<std::string> queryOptions;
    std::string out;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class Query : public testing::TestWithParam<QueryCase> {};

// A query prints exactly one line: level, volume and mass, separated by spaces.
TEST_P(Query, PrintsLevelVolumeAndMass)
{
    const QueryCase& c = GetParam();
    const TempDir dir;
    const ToolRun run = RunCommand("query", NewTank(dir, c.newOptions), c.queryOptions);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.out + "\n");
}

const std::vector<std::string> kHorizontal = {"--diameter", "2000", "--length", "5000", "--density", "0.8"};
// Index 3 stands for metres in both the diameter and length lists, as the LengthText unit case
// shows for "米".
const std::vector<std::string> kVerticalMetres = {"--vertical", "--diameter", "2", "--diameter-unit", "3", "--length",
                                                  "3", "--length-unit", "3", "--density", "1"};

// For the horizontal tank, 1000 mm holds 8901.179185 L, which is 8.901179185 m³, and × 0.8 gives
// 7.120943348 t (mass unit index 2). A volume above capacity is held at the full 2000 mm, and a
// negative volume gives zeros. A vertical level above the full level is not held: 4000 mm × π
// gives 12566.37 L. A mass of 2513.274 kg at density 0.8 is 3141.59 L, which is 1000 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, Query,
    testing::Values(
        QueryCase{"HorizontalHeight", kHorizontal, {"--height", "1000"}, "1000.00 8901.18 7120.94"},
        QueryCase{"HorizontalHeightInMetres", kHorizontal, {"--height", "1", "--unit", "m"}, "1000.00 8901.18 7120.94"},
        QueryCase{"HorizontalVolume", kHorizontal, {"--volume", "8901.179185"}, "1000.00 8901.18 7120.94"},
        QueryCase{"HorizontalCubicMetres", kHorizontal, {"--volume", "8.901179185", "--unit", "立方米"},
                  "1000.00 8901.18 7120.94"},
        QueryCase{"HorizontalTonnes", kHorizontal, {"--mass", "7.120943348", "--unit", "2"}, "1000.00 8901.18 7120.94"},
        QueryCase{"HorizontalAboveCapacity", kHorizontal, {"--volume", "+20000"}, "2000.00 17802.36 14241.89"},
        QueryCase{"HorizontalNegativeVolume", kHorizontal, {"--volume", "-5"}, "0.00 0.00 0.00"},
        QueryCase{"VerticalMetresByIndex", kVerticalMetres, {"--height", "1", "--unit", "3"}, "1000.00 3141.59 3141.59"},
        QueryCase{"VerticalMetresByText", kVerticalMetres, {"--height", "1", "--unit", "米"}, "1000.00 3141.59 3141.59"},
        QueryCase{"VerticalAboveFullLevel", kVertical, {"--height", "4e3"}, "4000.00 12566.37 12566.37"},
        QueryCase{"VerticalMass",
                  {"--vertical", "--diameter", "2000", "--length", "5000", "--density", "0.8"},
                  {"--mass", "2513.274122872"},
                  "1000.00 3141.59 2513.27"}),
    [](const testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

// A height query for a level of a height table gives that row again.
TEST(QueryAgreesWithTable, HeightOfEveryRow)
{
    // A horizontal tank 200 cm across, stepped by 25 cm, gives levels 0 to 2000 mm in nine rows;
    // with the CSV header that makes ten lines.
    const TempDir dir;
    const std::string path = NewTank(dir, {"--diameter", "200", "--diameter-unit", "cm", "--length", "5", "--length-unit",
                                           "m", "--density", "0.8", "--step", "25", "--step-unit", "cm"});
    const ToolRun table = RunCommand("table", path, {"--csv"});
    ASSERT_EQ(table.status, 0);
    const std::vector<std::string> lines = Lines(table.out);
    ASSERT_EQ(lines.size(), 10u);
    // Index 0 is the header and index 1 is the zero level, so the loop starts at 2.
    for (std::size_t i = 2; i < lines.size(); ++i) { // the empty tank cannot be queried
        // The level is taken from the CSV row as printed, with two decimals, and fed back as
        // --height. The expected answer is the same row with its commas turned into spaces.
        const std::string level = lines[i].substr(0, lines[i].find(','));
        const ToolRun query = RunCommand("query", path, {"--height", level});
        std::string expected = lines[i];
        std::replace(expected.begin(), expected.end(), ',', ' ');
        EXPECT_EQ(query.out, expected + "\n");
    }
}

} // namespace
