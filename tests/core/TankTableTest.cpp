/*
 * Tests TableJob and RunQuery. TableJob checks the form input and a step, then walks a running sum
 * from 0 up to a limit, making one row of level, volume and mass per value. RunQuery computes one
 * such row for a single value. The tests cover the walk's row counts, agreement between queries
 * and table rows, and each refusal reason with no rows made. They also check that rows computed in
 * blocks with a SearchCache equal literal::Row bit for bit.
 */
#include "LiteralAlgorithm.h"
#include "TankTable.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The form values of the worked examples: a vertical tank of diameter 2000 mm,
// density 1 kg/L, every unit at index 0.
TankInput VerticalInput(double length = 3000, int lengthUnit = 0, int kind = 0, int unit = 0)
{
    TankInput in;
    in.nShape = 0;
    in.dLength = length;
    in.nLengthUnit = lengthUnit;
    in.dDiameter = 2000;
    in.dDensity = 1;
    in.nKind = kind;
    in.nValueUnit = unit;
    return in;
}

TankInput HorizontalInput(int kind, int unit = 0)
{
    TankInput in;
    in.nShape = 1;
    in.dLength = 5000;
    in.dDiameter = 2000;
    in.dDensity = 0.8;
    in.nKind = kind;
    in.nValueUnit = unit;
    return in;
}

// Fails the test without stopping it if the job was refused, and returns every row.
std::vector<TableRow> Rows(const TableJob& job)
{
    EXPECT_EQ(job.Error(), CalcError::None);
    return job.AllRows();
}

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(TableWalk, HeightStepsIncludeTheFullLevel)
{
    // A step of 500 over 3000 mm gives levels 0 to 3000 inclusive, seven rows. At 500 mm the
    // volume is pi·1000²·500/1e6 = 1570.80 L, and at density 1 the mass is the same figure.
    const auto rows = Rows(TableJob(VerticalInput(), 500));
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(CellText(rows[i].dLevel), CellText(500.0 * static_cast<double>(i)));
    EXPECT_EQ(CellText(rows[1].dVolume), "   1570.80");
    EXPECT_EQ(CellText(rows[1].dMass), "   1570.80");
    EXPECT_EQ(CellText(rows[6].dVolume), "   9424.78");
}

TEST(TableWalk, RunningSumThatDriftsAboveTheLimitDropsTheLastRow)
{
    // 0.1 m added thirty times lies just above 3 m.
    const auto metres = Rows(TableJob(VerticalInput(3, 3), 100));
    ASSERT_EQ(metres.size(), 30u);
    EXPECT_EQ(CellText(metres.back().dLevel), "   2900.00");
    EXPECT_EQ(CellText(metres.back().dVolume), "   9110.62");

    const auto millimetres = Rows(TableJob(VerticalInput(3000, 0), 100));
    ASSERT_EQ(millimetres.size(), 31u);
    EXPECT_EQ(CellText(millimetres.back().dLevel), "   3000.00");
}

TEST(TableWalk, VolumeStepsStopBelowTheCapacity)
{
    // Kind 1 steps by volume: 1000 L rows over a 9424.78 L capacity give 0 to 9000 L, ten rows.
    // 1000 L stands 1000e6/(pi·1e6) = 318.31 mm deep.
    const auto rows = Rows(TableJob(VerticalInput(3000, 0, 1), 1000));
    ASSERT_EQ(rows.size(), 10u);
    const char* levels[] = {"      0.00", "    318.31", "    636.62"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CellText(rows[static_cast<std::size_t>(i)].dLevel), levels[i]);
    EXPECT_EQ(CellText(rows[9].dLevel), "   2864.79");
    EXPECT_EQ(CellText(rows[9].dVolume), "   9000.00");
}

TEST(TableWalk, StepLargerThanTheTankGivesOneEmptyRow)
{
    const auto rows = Rows(TableJob(VerticalInput(), 5000));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dLevel, 0);
    EXPECT_EQ(rows[0].dVolume, 0);
    EXPECT_EQ(rows[0].dMass, 0);
}

TEST(TableWalk, NegativeFullLevelGivesNoRows)
{
    // A negative length makes the limit negative, so the walk's first value, 0, already lies past
    // it. This is not an error.
    const TableJob job(VerticalInput(-3000), 500);
    EXPECT_EQ(job.Error(), CalcError::None);
    EXPECT_EQ(job.RowCount(), 0u);
}

TEST(TableWalk, HeightQueryAgreesWithTheRowOfTheTable)
{
    const auto rows = Rows(TableJob(VerticalInput(), 500));
    TableRow q;
    // Query value 1500 matches row 3 of the 500 step, and the two must be bit-identical.
    ASSERT_EQ(RunQuery(VerticalInput(), 1500, q), CalcError::None);
    EXPECT_EQ(Bits(q.dLevel), Bits(rows[3].dLevel));
    EXPECT_EQ(Bits(q.dVolume), Bits(rows[3].dVolume));
    EXPECT_EQ(Bits(q.dMass), Bits(rows[3].dMass));
}

TEST(Query, HeightInMetresOnATankInMetres)
{
    // Value unit 3 reads the height in metres, so 1 m becomes 1000 mm. A 2 m diameter gives
    // pi·1²·1 m³ = 3141.59 L.
    TankInput in = VerticalInput(3, 3, 0, 3);
    in.dDiameter = 2;
    in.nDiameterUnit = 3;
    TableRow q;
    ASSERT_EQ(RunQuery(in, 1, q), CalcError::None);
    EXPECT_EQ(QueryText(q.dLevel), "1000.00");
    EXPECT_EQ(QueryText(q.dVolume), "3141.59");
    EXPECT_EQ(QueryText(q.dMass), "3141.59");
}

TEST(Query, VolumeAndMassQueriesOnAHorizontalTank)
{
    TableRow q;
    // Value unit 2 means cubic metres for kind 1 and tonnes for kind 2. 8.901179185 m³ is the
    // half-height volume, and times 0.8 kg/L it gives 7120.94 kg.
    ASSERT_EQ(RunQuery(HorizontalInput(1, 2), 8.901179185, q), CalcError::None); // cubic metres
    EXPECT_EQ(QueryText(q.dLevel), "1000.00");
    EXPECT_EQ(QueryText(q.dMass), "7120.94");
    ASSERT_EQ(RunQuery(HorizontalInput(2, 2), 7.120943348, q), CalcError::None); // tonnes
    EXPECT_EQ(QueryText(q.dLevel), "1000.00");
}

struct RefusalCase {
    const char* name;
    TankInput input;
    double step;
    CalcError error;
};

class TableRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(TableRefusals, RefusedBeforeAnyRow)
{
    const RefusalCase& c = GetParam();
    const TableJob job(c.input, c.step);
    EXPECT_EQ(job.Error(), c.error);
    EXPECT_EQ(job.RowCount(), 0u);
    EXPECT_STRNE(CalcErrorMessage(c.error), "");
}

namespace {
// Copies the input, applies the change to the copy and returns it, so a case can alter one field.
TankInput With(TankInput in, void (*change)(TankInput&))
{
    change(in);
    return in;
}
} // namespace

// -0.0 counts as a zero density, and kinds 3 and -1 are refused as no kind. Unit indexes past a
// table's end or below zero are bad units. Infinities, NaNs and a 1e300 diameter whose capacity
// overflows are not finite. A negative step with a positive limit never ends. Rows are refused
// when the step is tiny, when 1e200 vanishes when added to 1e300, or when 10,000,000 at step 1
// needs one row past the cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRefusals,
    testing::Values(
        RefusalCase{"zero_step", VerticalInput(), 0, CalcError::ZeroValue},
        RefusalCase{"zero_length", VerticalInput(0), 500, CalcError::ZeroValue},
        RefusalCase{"zero_diameter", With(VerticalInput(), [](TankInput& i) { i.dDiameter = 0; }), 500,
                    CalcError::ZeroValue},
        RefusalCase{"zero_density", With(VerticalInput(), [](TankInput& i) { i.dDensity = -0.0; }), 500,
                    CalcError::ZeroValue},
        RefusalCase{"kind_3", VerticalInput(3000, 0, 3), 500, CalcError::NoKind},
        RefusalCase{"kind_minus_1", VerticalInput(3000, 0, -1), 500, CalcError::NoKind},
        RefusalCase{"volume_unit_3", VerticalInput(3000, 0, 1, 3), 500, CalcError::BadUnit},
        RefusalCase{"mass_unit_3", VerticalInput(3000, 0, 2, 3), 500, CalcError::BadUnit},
        RefusalCase{"step_unit_none", VerticalInput(3000, 0, 0, -1), 500, CalcError::BadUnit},
        RefusalCase{"length_unit_4", VerticalInput(3000, 4), 500, CalcError::BadUnit},
        RefusalCase{"diameter_unit_big", With(VerticalInput(), [](TankInput& i) { i.nDiameterUnit = 1 << 30; }),
                    500, CalcError::BadUnit},
        RefusalCase{"density_unit_none", With(VerticalInput(), [](TankInput& i) { i.nDensityUnit = -1; }), 500,
                    CalcError::BadUnit},
        RefusalCase{"infinite_length", VerticalInput(kInf), 500, CalcError::NotFinite},
        RefusalCase{"nan_diameter", With(VerticalInput(), [](TankInput& i) { i.dDiameter = kNaN; }), 500,
                    CalcError::NotFinite},
        RefusalCase{"nan_step", VerticalInput(), kNaN, CalcError::NotFinite},
        RefusalCase{"infinite_step", VerticalInput(), kInf, CalcError::NotFinite},
        RefusalCase{"overflowing_capacity", With(VerticalInput(3000, 0, 1), [](TankInput& i) { i.dDiameter = 1e300; }),
                    500, CalcError::NotFinite},
        RefusalCase{"negative_step", VerticalInput(), -500, CalcError::EndlessWalk},
        RefusalCase{"tiny_step", VerticalInput(), 1e-300, CalcError::TooManyRows},
        RefusalCase{"step_lost_in_the_sum", VerticalInput(1e300), 1e200, CalcError::TooManyRows},
        RefusalCase{"row_cap_plus_one", VerticalInput(10'000'000), 1, CalcError::TooManyRows}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableRefusals, ExactlyTheRowCapIsAllowed)
{
    // The walk 0 to 9,999,999 in steps of 1 gives exactly kMaxTableRows rows, the last one at the
    // limit.
    const TableJob job(VerticalInput(9'999'999), 1);
    EXPECT_EQ(job.Error(), CalcError::None);
    EXPECT_EQ(job.RowCount(), kMaxTableRows);
    EXPECT_EQ(job.SteppedValue(kMaxTableRows - 1), 9'999'999.0);
}

TEST(TableRefusals, NegativeStepWithNegativeLimitEndsWithoutRows)
{
    // Here a negative step heads toward a negative limit. 0 already lies beyond -3000, so there
    // are no rows and no endless-walk error.
    const TableJob job(VerticalInput(-3000), -500);
    EXPECT_EQ(job.Error(), CalcError::None);
    EXPECT_EQ(job.RowCount(), 0u);
}

struct QueryRefusalCase {
    const char* name;
    TankInput input;
    double value;
    CalcError error;
};

class QueryRefusals : public testing::TestWithParam<QueryRefusalCase> {};

TEST_P(QueryRefusals, NothingIsComputed)
{
    const QueryRefusalCase& c = GetParam();
    // The row is pre-filled, so an unchanged dLevel shows that a refused query writes nothing.
    TableRow row{1, 2, 3};
    EXPECT_EQ(RunQuery(c.input, c.value, row), c.error);
    EXPECT_EQ(row.dLevel, 1);
}

// A query value of 0 is refused as zero. Height unit 3 multiplies 1e306 by 1000, which overflows
// to infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryRefusals,
    testing::Values(QueryRefusalCase{"zero_value", VerticalInput(), 0, CalcError::ZeroValue},
                    QueryRefusalCase{"zero_length", VerticalInput(0), 5, CalcError::ZeroValue},
                    QueryRefusalCase{"no_kind", VerticalInput(3000, 0, 5), 5, CalcError::NoKind},
                    QueryRefusalCase{"mass_unit_3", VerticalInput(3000, 0, 2, 3), 5, CalcError::BadUnit},
                    QueryRefusalCase{"infinite_value", VerticalInput(), kInf, CalcError::NotFinite},
                    QueryRefusalCase{"overflowing_level", VerticalInput(3000, 0, 0, 3), 1e306, CalcError::NotFinite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Query, ZeroStepDoesNotStopAQuery)
{
    TableRow q;
    EXPECT_EQ(RunQuery(VerticalInput(), 1000, q), CalcError::None); // the step is not part of a query
}

// The table computed in blocks on several threads with the path-reusing search
// must be the literal algorithm's, row for row and bit for bit.
struct FastCase {
    TankInput input;
    double step;
};

class FastRows : public testing::TestWithParam<FastCase> {};

TEST_P(FastRows, MatchTheLiteralAlgorithmBitForBit)
{
    const TankInput in = GetParam().input;
    const double step = GetParam().step;
    const TableJob job(in, step);
    ASSERT_EQ(job.Error(), CalcError::None);
    ASSERT_GT(job.RowCount(), 1000u);

    std::vector<TableRow> blocked(job.RowCount());
    // Each handed range of rows is written into its place in blocked, using the SearchCache given
    // for it. The final callback always answers true.
    job.RunInBlocks(
        3, 777,
        [&](unsigned, std::size_t first, std::size_t count, SearchCache& cache) {
            job.ComputeRows(first, count, blocked.data() + first, cache);
        },
        [](unsigned) { return true; });

    const CTankCalc calc(MakeWorkingCopy(in));
    const TablePlan plan = MakeTablePlan(calc, step);
    std::size_t i = 0;
    // The reference repeats the walk, adding dIncrement to the running sum up to dLimit inclusive.
    // Each row must match literal::Row, and ComputeRow without a cache must give the same level.
    for (double v = 0.0; v <= plan.dLimit; v = v + plan.dIncrement, ++i) {
        ASSERT_LT(i, blocked.size());
        const TableRow want = literal::Row(calc, v, plan.dLevelFactor);
        ASSERT_EQ(Bits(blocked[i].dLevel), Bits(want.dLevel)) << "row " << i;
        ASSERT_EQ(Bits(blocked[i].dVolume), Bits(want.dVolume)) << "row " << i;
        ASSERT_EQ(Bits(blocked[i].dMass), Bits(want.dMass)) << "row " << i;
        const TableRow plain = ComputeRow(calc, v, plan.dLevelFactor);
        ASSERT_EQ(Bits(plain.dLevel), Bits(want.dLevel)) << "row " << i;
    }
    // Equal counts show the job made no extra or missing rows.
    EXPECT_EQ(i, blocked.size());
}

// Each case must give over 1000 rows. The fourth uses a 3.3 m diameter and density 870 in unit 1,
// that is 0.87, with a step of 0.0071 in value unit 2.
INSTANTIATE_TEST_SUITE_P(Shapes, FastRows,
                         testing::Values(FastCase{HorizontalInput(1), 1.7}, FastCase{HorizontalInput(2), 1.3},
                                         FastCase{HorizontalInput(1, 1), 2500},
                                         FastCase{With(HorizontalInput(2, 2),
                                                       [](TankInput& i) {
                                                           i.dDiameter = 3.3;
                                                           i.nDiameterUnit = 3;
                                                           i.nDensityUnit = 1;
                                                           i.dDensity = 870;
                                                       }),
                                                  0.0071},
                                         FastCase{HorizontalInput(0), 0.37}, FastCase{VerticalInput(3000, 0, 1), 3.1}));
