// The tank form: Calculate and Query on the worked examples, the refusals,
// the lists, and the number fields.
#include "UiTestSupport.h"

using namespace uitest;

namespace {

struct TankEntry {
    int shape = 0; // 0 vertical, 1 horizontal
    const char* length = "3000";
    int lengthUnit = 0;
    const char* diameter = "2000";
    int diameterUnit = 0;
    const char* density = "1";
    int stepKind = 0;
    const char* step = "500";
    int stepUnit = 0;
};

// Fills the fields in a fixed order. The step kind is picked before the step unit because changing
// the kind replaces the unit list and selects its first entry, which would undo an earlier unit
// pick.
void Enter(CView* view, const TankEntry& e)
{
    Pick(view, IDC_SHAPE, e.shape);
    Type(view, IDC_LENGTH, U(e.length));
    Pick(view, IDC_LENGTH_UNIT, e.lengthUnit);
    Type(view, IDC_DIAMETER, U(e.diameter));
    Pick(view, IDC_DIAMETER_UNIT, e.diameterUnit);
    Type(view, IDC_DENSITY, U(e.density));
    Pick(view, IDC_STEP_KIND, e.stepKind);
    Pick(view, IDC_STEP_UNIT, e.stepUnit);
    Type(view, IDC_STEP, U(e.step));
}

// Every test in this file starts the application and works on the view of the window that Start
// opens. The ASSERTs in SetUp end the test at once if there is no view.
class FormTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(Start());
        view = View();
        ASSERT_NE(view, nullptr);
    }
    CMyView* view = nullptr;
};

// --- Calculate on the worked examples -----------------------------------------

struct TableCase {
    const char* name;
    TankEntry tank;
    // The expected row count. At 0 the test returns before reading any row, and second is read
    // only above 1, so the short cases leave those fields empty.
    int rows;
    Row second; // the row at index 1, when there is one
    Row last;
};

// googletest prints a parameter through a PrintTo overload, so a failure names the case rather
// than dumping its bytes.
void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.name;
}

class CalculateTest : public FormTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(CalculateTest, FillsTheListWithTheTable)
{
    const TableCase& c = GetParam();
    Enter(view, c.tank);
    Press(view, IDC_CALCULATE);
    // boxes collects the message boxes shown during the test, so an empty list means Calculate
    // accepted every input.
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(RowCount(view), c.rows);
    if (c.rows == 0)
        return;
    // Every table begins at level zero with zero volume and mass. Cells are right-aligned to width
    // 10 with two decimals.
    EXPECT_EQ(RowAt(view, 0), (Row{U("      0.00"), U("      0.00"), U("      0.00")}));
    if (c.rows > 1) {
        EXPECT_EQ(RowAt(view, 1), c.second);
    }
    // The last row shows where the walk stopped. With the length given as 3 at unit index 3 it
    // ends at 2900 after 30 rows; with 3000 at index 0 it reaches 3000 after 31.
    EXPECT_EQ(RowAt(view, c.rows - 1), c.last);
}

// With the defaults the tank is 2000 mm across, so each millimetre of level holds π × 1000² / 10⁶
// = 3.14159 litres. That gives 1570.80 at 500 mm and 9424.78 at 3000 mm, over seven rows from 0 to
// 3000, and density 1 makes mass equal volume. With volume steps of 1000 the second row's level is
// 1000 / 3.14159 = 318.31 mm, and 9000 is the tenth and last step under 9424.78. A step of 5000
// passes the full level at once, leaving only the zero row.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CalculateTest,
    ::testing::Values(
        TableCase{"HeightSteps500mm", {}, 7,
                  {U("    500.00"), U("   1570.80"), U("   1570.80")},
                  {U("   3000.00"), U("   9424.78"), U("   9424.78")}},
        TableCase{"LengthInMetresStepsShortOfTheTop",
                  {.length = "3", .lengthUnit = 3, .step = "100"}, 30,
                  {U("    100.00"), U("    314.16"), U("    314.16")},
                  {U("   2900.00"), U("   9110.62"), U("   9110.62")}},
        TableCase{"LengthInMillimetresReachesTheTop", {.step = "100"}, 31,
                  {U("    100.00"), U("    314.16"), U("    314.16")},
                  {U("   3000.00"), U("   9424.78"), U("   9424.78")}},
        TableCase{"VolumeSteps1000Litres", {.stepKind = 1, .step = "1000"}, 10,
                  {U("    318.31"), U("   1000.00"), U("   1000.00")},
                  {U("   2864.79"), U("   9000.00"), U("   9000.00")}},
        TableCase{"StepAboveTheFullLevelGivesOneRow", {.step = "5000"}, 1, {},
                  {U("      0.00"), U("      0.00"), U("      0.00")}},
        TableCase{"NegativeFullLevelGivesNoRows", {.length = "-3000"}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The value 1 at query unit index 3 comes back as a 1000.00 level. At 2 m across that level holds
// π m³ = 3141.59 litres, and the mass is the same at density 1.
TEST_F(FormTest, HeightQueryInMetresGivesLevelVolumeAndMass)
{
    Enter(view, {.length = "3", .lengthUnit = 3, .diameter = "2", .diameterUnit = 3});
    Type(view, IDC_QUERY_VALUE, U("1"));
    Pick(view, IDC_QUERY_UNIT, 3);
    Press(view, IDC_QUERY);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Text(view, IDC_RESULT_HEIGHT), U("1000.00"));
    EXPECT_EQ(Text(view, IDC_RESULT_VOLUME), U("3141.59"));
    EXPECT_EQ(Text(view, IDC_RESULT_MASS), U("3141.59"));
}

// A horizontal tank at density 0.8 is used here; row 3 lies at 3 × 250 = 750. The list pads its
// cells and the result fields do not, so each cell is trimmed before it is typed or compared.
TEST_F(FormTest, HeightQueryAgreesWithTheRowOfTheHeightTable)
{
    Enter(view, {.shape = 1, .length = "5000", .diameter = "2000", .density = "0.8", .step = "250"});
    Press(view, IDC_CALCULATE);
    ASSERT_GT(RowCount(view), 3);
    const Row row = RowAt(view, 3);
    Type(view, IDC_QUERY_VALUE, row[0].trimmed());
    Press(view, IDC_QUERY);
    EXPECT_EQ(Text(view, IDC_RESULT_HEIGHT), row[0].trimmed());
    EXPECT_EQ(Text(view, IDC_RESULT_VOLUME), row[1].trimmed());
    EXPECT_EQ(Text(view, IDC_RESULT_MASS), row[2].trimmed());
}

// --- the zero test ---------------------------------------------------------

TEST_F(FormTest, CalculateWithZeroStepShowsTheMessageAndKeepsTheRows)
{
    // A good table is built first so the refusal can be seen to leave it in place.
    Enter(view, {});
    Press(view, IDC_CALCULATE);
    ASSERT_EQ(RowCount(view), 7);
    Type(view, IDC_STEP, U("0"));
    // The text "3000.0" shows whether fields were written back, because an accepted Calculate
    // rewrites it as "3000".
    Type(view, IDC_LENGTH, U("3000.0"));
    Press(view, IDC_CALCULATE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("请输入非零数据!"));
    EXPECT_EQ(boxes[0].caption, U("Zelvon"));
    // This box carries no icon flag, unlike the refusal of a non-number, which carries
    // MB_ICONEXCLAMATION.
    EXPECT_EQ(boxes[0].nType, MB_OK); // no icon
    EXPECT_EQ(boxes[0].owner, view);
    EXPECT_EQ(RowCount(view), 7);
    EXPECT_EQ(Text(view, IDC_LENGTH), U("3000.0")); // nothing written back
}

TEST_F(FormTest, QueryDoesNotTestTheStepAndCalculateDoesNotTestTheQueryValue)
{
    // Each action checks only its own input for zero. Query runs with a zero step and gives 500 mm
    // → 1570.80 litres. Calculate then runs with a zero query value and gives the usual seven
    // rows.
    Enter(view, {.step = "0"});
    Type(view, IDC_QUERY_VALUE, U("500"));
    Press(view, IDC_QUERY);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Text(view, IDC_RESULT_VOLUME), U("1570.80"));

    Type(view, IDC_STEP, U("500"));
    Type(view, IDC_QUERY_VALUE, U("0"));
    Press(view, IDC_CALCULATE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(RowCount(view), 7);
}

TEST_F(FormTest, QueryWithZeroValueShowsTheMessageAndKeepsTheResults)
{
    Enter(view, {});
    Type(view, IDC_QUERY_VALUE, U("500"));
    Press(view, IDC_QUERY);
    // The second query is refused, so the results of the first, at 500, stay on screen.
    Type(view, IDC_QUERY_VALUE, U("0"));
    Press(view, IDC_QUERY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("请输入非零数据!"));
    EXPECT_EQ(Text(view, IDC_RESULT_HEIGHT), U("500.00"));
}

// --- lists ----------------------------------------------------------------------

TEST_F(FormTest, ChangingTheStepKindReplacesTheStepUnitsAndKeepsTheStep)
{
    // Unit index 2 is picked under the first kind so that the kind change can be seen to reset the
    // selection to 0 while the typed step survives.
    Type(view, IDC_STEP, U("25"));
    Pick(view, IDC_STEP_UNIT, 2);
    Pick(view, IDC_STEP_KIND, 1);
    EXPECT_EQ(Entries(view, IDC_STEP_UNIT), (QStringList{U("升"), U("毫升"), U("立方米")}));
    EXPECT_EQ(Selection(view, IDC_STEP_UNIT), 0);
    EXPECT_EQ(Text(view, IDC_STEP), U("25"));
    Pick(view, IDC_STEP_KIND, 2);
    EXPECT_EQ(Entries(view, IDC_STEP_UNIT), (QStringList{U("千克"), U("克"), U("吨")}));
    // The query lists follow the same rule as the step lists.
    Pick(view, IDC_QUERY_KIND, 1);
    EXPECT_EQ(Entries(view, IDC_QUERY_UNIT), (QStringList{U("升"), U("毫升"), U("立方米")}));
    EXPECT_EQ(Selection(view, IDC_QUERY_UNIT), 0);
}

// --- number fields ----------------------------------------------------------

TEST_F(FormTest, NumbersComeBackWithFifteenSignificantDigits)
{
    // Calculate writes every field back, including the query value, with at most 15 significant
    // digits, so trailing zeros disappear.
    Enter(view, {.length = "3000.000", .density = "1.0", .step = "500.00"});
    Type(view, IDC_DIAMETER, U("2000"));
    Type(view, IDC_QUERY_VALUE, U("3.50"));
    Press(view, IDC_CALCULATE);
    EXPECT_EQ(Text(view, IDC_LENGTH), U("3000"));
    EXPECT_EQ(Text(view, IDC_DENSITY), U("1"));
    EXPECT_EQ(Text(view, IDC_STEP), U("500"));
    EXPECT_EQ(Text(view, IDC_QUERY_VALUE), U("3.5"));
    // This is the exact decimal value of the double nearest 0.1. At 15 significant digits it
    // prints as 0.1, and Query writes it back just as Calculate does.
    Type(view, IDC_STEP, U("0.1000000000000000055511"));
    Press(view, IDC_QUERY);
    EXPECT_EQ(Text(view, IDC_STEP), U("0.1"));
}

class BadNumberTest : public FormTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadNumberTest, IsRefusedWithFocusBackAndTheExchangeStopped)
{
    Enter(view, {});
    Press(view, IDC_CALCULATE); // the members now hold the tank
    ASSERT_TRUE(boxes.empty());
    // Of the fields typed next, the exchange reads the diameter before the length and the density
    // after it. The bad length therefore stops it between the two.
    Type(view, IDC_LENGTH, U(GetParam()));
    Type(view, IDC_DENSITY, U("7"));   // after the bad field: not taken
    Type(view, IDC_DIAMETER, U("1000")); // before it: taken
    Press(view, IDC_CALCULATE);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, U("请键入一个数。"));
    // Only the icon bits are compared, so other flags in nType do not matter.
    EXPECT_EQ(boxes[0].nType & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(IDC_LENGTH));
    // Calculate went on with the members as left: the diameter updated, the
    // length and density as before; the final exchange wrote them back.
    EXPECT_DOUBLE_EQ(view->m_dDiameter, 1000);
    // The length and density keep the values from the first Calculate. The closing write-back then
    // replaces the bad text with "3000".
    EXPECT_DOUBLE_EQ(view->m_dLength, 3000);
    EXPECT_DOUBLE_EQ(view->m_dDensity, 1);
    EXPECT_EQ(Text(view, IDC_LENGTH), U("3000"));
    EXPECT_EQ(Text(view, IDC_DENSITY), U("1"));
}

// Every entry is rejected as a number: infinities, NaN, an overflowing exponent, hex, empty text,
// a comma decimal, malformed forms and full-width digits.
INSTANTIATE_TEST_SUITE_P(NotNumbers, BadNumberTest,
                         ::testing::Values("inf", "nan", "-inf", "INF", "infinity", "NaN(1)", "1e999", "0x10", "abc",
                                           "", "1,5", "1.2.3", "1e", "--1", "3 4", "１２"));

TEST_F(FormTest, OnlyTheFirst31CharactersOfANumberAreRead)
{
    Enter(view, {});
    // 31 characters that make a number, then text that would not.
    Type(view, IDC_STEP, U("500.0000000000000000000000000000xyz"));
    // Only the first 31 characters are parsed, so "xyz" is never seen. The step reads as 500 and
    // gives the default's seven rows.
    Press(view, IDC_CALCULATE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(RowCount(view), 7);
}

// --- refusals of records and tables --------------------------------------------

TEST_F(FormTest, UnitIndexOutsideItsListLeavesNoSelectionAndActionsRefuse)
{
    TankData d = Record(false, 3000, 2000, 1, 0, 500);
    // Unit index 7 lies past the end of the length-unit list, and the record is written to disk
    // and opened as a document.
    d.nLengthUnit = 7;
    const QString path = WriteTank(QStringLiteral("badunit.chc"), d);
    ASSERT_NE(theApp.OpenDocumentFile(path), nullptr);
    Idle();
    CMyView* v = View();
    // The list cannot show index 7, so it is left with no selection.
    EXPECT_EQ(Selection(v, IDC_LENGTH_UNIT), -1);
    Type(v, IDC_QUERY_VALUE, U("100"));
    // Both actions refuse with the same BadUnit text, giving two boxes, no rows and an empty
    // height result.
    Press(v, IDC_CALCULATE);
    Press(v, IDC_QUERY);
    ASSERT_EQ(boxes.size(), 2u);
    const QString message = QString::fromUtf8(CalcErrorMessage(CalcError::BadUnit));
    EXPECT_EQ(boxes[0].text, message);
    EXPECT_EQ(boxes[1].text, message);
    EXPECT_EQ(RowCount(v), 0);
    EXPECT_EQ(Text(v, IDC_RESULT_HEIGHT), QString());
}

TEST_F(FormTest, StepKindOutsideItsListOpensWithoutKindAndCalculateEmptiesTheList)
{
    // Step kind 5 is outside its list, so no kind gets selected and the unit list is never filled.
    TankData d = Record(false, 3000, 2000, 1, 5, 500);
    const QString path = WriteTank(QStringLiteral("badkind.chc"), d);
    ASSERT_NE(theApp.OpenDocumentFile(path), nullptr);
    Idle();
    CMyView* v = View();
    EXPECT_EQ(Selection(v, IDC_STEP_KIND), -1);
    EXPECT_TRUE(Entries(v, IDC_STEP_UNIT).isEmpty());
    Press(v, IDC_CALCULATE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(CalcErrorMessage(CalcError::NoKind)));
    EXPECT_EQ(RowCount(v), 0);
}

TEST_F(FormTest, RecordSelectionsAreMadeWithoutRunningTheSelectionHandlers)
{
    // Had the step-kind handler run, it would have selected the first unit.
    TankData d = Record(true, 5000, 2000, 1, 1, 2);
    // Index 2 is the last of the three volume units.
    d.nValueUnit = 2;
    const QString path = WriteTank(QStringLiteral("volume.chc"), d);
    ASSERT_NE(theApp.OpenDocumentFile(path), nullptr);
    Idle();
    EXPECT_EQ(Entries(View(), IDC_STEP_UNIT), (QStringList{U("升"), U("毫升"), U("立方米")}));
    // Selection 2 shows that the stored index was set directly. The kind handler would have reset
    // it to 0, as the list test shows.
    EXPECT_EQ(Selection(View(), IDC_STEP_UNIT), 2);
}

struct RefusalCase {
    const char* name;
    TankEntry tank;
    CalcError error;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusalTest : public FormTest, public ::testing::WithParamInterface<RefusalCase> {};

// A good seven-row table comes first. After the refused entry, row 1 still at 500 shows the old
// table stayed, not a new one of the same length.
TEST_P(RefusalTest, IsAMessageBoxAndTheShownTableStays)
{
    Enter(view, {});
    Press(view, IDC_CALCULATE);
    ASSERT_EQ(RowCount(view), 7);
    Enter(view, GetParam().tank);
    Press(view, IDC_CALCULATE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(CalcErrorMessage(GetParam().error)));
    EXPECT_EQ(RowCount(view), 7);
    EXPECT_EQ(RowAt(view, 1)[0], U("    500.00"));
}

// A step of 0.0001 over 3000 would need 30,000,001 rows, which is above the cap; the 1,000,133-row
// table below fits under it. A step of -1 walks away from the full level and never ends. Going
// from 0 to 1e300 in steps of 1e-300 ends in TooManyRows rather than running on.
INSTANTIATE_TEST_SUITE_P(
    Tables, RefusalTest,
    ::testing::Values(RefusalCase{"MoreRowsThanTheCap", {.step = "0.0001"}, CalcError::TooManyRows},
                      RefusalCase{"NegativeStepNeverEnds", {.step = "-1"}, CalcError::EndlessWalk},
                      RefusalCase{"StepLostInTheRunningSum", {.length = "1e300", .step = "1e-300"},
                                  CalcError::TooManyRows}),
    [](const auto& info) { return std::string(info.param.name); });

// Volume steps of 0.0178 litres put row i at i × 0.0178. So 500000 × 0.0178 = 8900.00 and 1000132
// × 0.0178 = 17802.35, and the 1000133 rows are indices 0 through 1000132, every one of them
// listed.
TEST_F(FormTest, MillionRowTableListsEveryRow)
{
    Enter(view, {.shape = 1, .length = "5000", .diameter = "2000", .density = "0.8", .stepKind = 1, .step = "0.0178"});
    Press(view, IDC_CALCULATE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(RowCount(view), 1000133);
    EXPECT_EQ(RowAt(view, 500000)[1], U("   8900.00"));
    EXPECT_EQ(RowAt(view, 1000132)[1], U("  17802.35"));
}

} // namespace
