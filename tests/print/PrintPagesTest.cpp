// The pages of the tank form on a recording device.
#include "PrintTestSupport.h"

#include <QPrinter>

#include <cmath>

namespace {

using PrintPagesTest = PrintFixture;

// Rows are at 0, 500, … 3000, seven in all, so they take four lines of two (the last line holds
// one row).
TEST_F(PrintPagesTest, TableThatFitsPrintsOnePageWithFrameAndEndsAfterIt)
{
    // Seven rows (four lines) on a page of ten lines.
    const PrintForm form = VerticalForm(2000, 3000, 500);
    // A right edge of 2001 makes the centre 1000 under integer division, which shows the heading x
    // is truncated.
    const CRect page = PageForLines(10, 2001);
    RecordingDC dc(page);
    CPrintInfo info;
    const PrintResult result = Print(form, dc, true, &info);

    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.pages, 1);
    EXPECT_EQ(dc.PagesStarted(), 1);
    // Everything fits on page 1, so the maximum page is never set.
    EXPECT_FALSE(info.HasMaxPage());
    const std::vector<RecordedPage> pages = ReadPages(dc.Calls());
    ASSERT_EQ(pages.size(), 1u);
    const RecordedPage& p = pages[0];

    EXPECT_EQ(p.heading, QStringLiteral("试验槽    Φ2000×3000  ρ=1.00千克/升"));
    EXPECT_EQ(p.headingAt, (CPoint{1000, 20})); // right / 2, rounded toward zero
    EXPECT_EQ(p.ruleFrom, (CPoint{0, 60}));
    // The rule spans the full page width at y 60.
    EXPECT_EQ(p.ruleTo, (CPoint{2001, 60}));
    EXPECT_EQ(p.footer, QStringLiteral("---1---"));
    EXPECT_EQ(p.footerAt, (CPoint{1000, page.bottom - 100}));
    EXPECT_TRUE(p.alignmentRestored);
    // "%13s" six times, widths in code page 936 bytes: 高度(毫米) and 质量(千克) are
    // 10 bytes, 体积(升) 8.
    EXPECT_EQ(p.columns, QStringLiteral("   高度(毫米)     体积(升)   质量(千克)   高度(毫米)     体积(升)   质量(千克)"));
    // The table is drawn 50 units right of its own x origin, so headings at table x 50 land at
    // page x 100, and text at table y 0 lands at page y 70.
    EXPECT_EQ(p.columnsAt, (CPoint{100, 70}));
    EXPECT_EQ(p.rows, ExpectedRows(form));
    // Row 1 is a level of 500 mm. A 2000 mm diameter gives π × 1² × 0.5 m³ = 1.5708 m³, which is
    // 1570.80 litres, and at density 1.00 the mass is also 1570.80 kg.
    EXPECT_EQ(p.rows.value(1), QStringLiteral("     500.00       1570.80       1570.80   "));

    // Rows two to a line, lines 25 apart (text height 20 + 5) below the headings.
    const int secondX = p.columnsExtent.cx / 2 + 100;
    ASSERT_GT(p.columnsExtent.cx, 0);
    for (std::size_t i = 0; i < p.rowAt.size(); ++i) {
        const int line = static_cast<int>(i / 2) + 1;
        EXPECT_EQ(p.rowAt[i], (CPoint{50 + (i % 2 ? secondX : 50), 70 + 25 * line})) << "row " << i;
    }
}

struct MultiPageCase {
    const char* name;
    PrintForm form;
    int linesPerPage;
};

void PrintTo(const MultiPageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintMultiPageTest : public PrintFixture, public ::testing::WithParamInterface<MultiPageCase> {};

TEST_P(PrintMultiPageTest, PagesCarryTheWalksRowsOnceEachInOrder)
{
    const MultiPageCase& c = GetParam();
    const QStringList expected = ExpectedRows(c.form);
    // Two rows per line.
    const int perPage = 2 * c.linesPerPage;
    // Ceiling division. For "LastLineHoldsOneRow", 25 rows (0 to 2400 by 100) at 10 per page give
    // (25 + 9) / 10 = 3 pages, and the last page has 5 rows, so its last line has one row.
    const int pagesNeeded = static_cast<int>((expected.size() + perPage - 1) / perPage);
    ASSERT_GE(pagesNeeded, 3) << "the case must span at least three pages";

    const CRect page = PageForLines(c.linesPerPage);
    RecordingDC dc(page);
    CPrintInfo info;
    const PrintResult result = Print(c.form, dc, true, &info);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    const std::vector<RecordedPage> pages = ReadPages(dc.Calls());
    ASSERT_EQ(static_cast<int>(pages.size()), pagesNeeded);
    EXPECT_EQ(result.pages, pagesNeeded);
    // The maximum page must be raised exactly to the last page, no further.
    EXPECT_EQ(info.GetMaxPage(), pagesNeeded);

    // No row lost, none repeated, none invented.
    EXPECT_EQ(AllRows(pages), expected);

    for (const RecordedPage& p : pages) {
        SCOPED_TRACE(p.number);
        EXPECT_EQ(p.footer, QStringLiteral("---%1---").arg(p.number));
        EXPECT_EQ(p.heading, pages[0].heading);
        EXPECT_EQ(p.columns, pages[0].columns);
        EXPECT_EQ(p.ruleTo, (CPoint{page.right, 60}));
        ASSERT_FALSE(p.rows.isEmpty());
        EXPECT_EQ(p.rowAt.front(), (CPoint{100, 95})); // each page begins its first line at table x = 50
        const bool last = p.number == pagesNeeded;
        if (!last) {
            // A full page ends with a whole line of two rows.
            EXPECT_EQ(p.rows.size(), perPage);
            // A full page's last row must be in the second column; a page never ends halfway
            // through a line.
            EXPECT_EQ(p.rowAt.back().x, 50 + p.columnsExtent.cx / 2 + 100);
        }
        for (const CPoint& at : p.rowAt)
            EXPECT_LE(at.y - 70, page.bottom - 200);
    }
}

PrintForm MetreTank()
{
    // Length 3 m stepped by 100 mm: the running sum passes 3 after thirty
    // additions, so the walk has 30 rows, not 31, and fills three pages of
    // ten rows exactly; no fourth, empty page follows.
    PrintForm form = VerticalForm(2000, 3, 100);
    // Length unit 3 is the metres setting, so a length of 3 is 3 m, and 30 rows at ten per page
    // give exactly three pages.
    form.input.nLengthUnit = 3;
    return form;
}

// nShape 1 with the volume step kind: rows step by 1000 litres over a tank of diameter 2000 and
// length 5000 at density 0.8.
PrintForm HorizontalByVolume()
{
    PrintForm form;
    form.input.nShape = 1;
    form.input.dDiameter = 2000;
    form.input.dLength = 5000;
    form.input.dDensity = 0.8;
    form.input.nKind = kKindVolume;
    form.dStep = 1000; // litres
    return form;
}

PrintForm VerticalByMass()
{
    // Diameter and length are given in metres (unit 3) and density in unit 0, with the rows
    // stepping by mass.
    PrintForm form = VerticalForm(1.2, 2.5, 250); // metres, kilograms
    form.input.nDiameterUnit = 3;
    form.input.nLengthUnit = 3;
    form.input.nDensityUnit = 0;
    form.input.nKind = kKindMass;
    return form;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintMultiPageTest,
    ::testing::Values(MultiPageCase{"LastLineHoldsOneRow", VerticalForm(2000, 2400, 100), 5},
                      MultiPageCase{"LastPageExactlyFull", MetreTank(), 5},
                      MultiPageCase{"HorizontalVolumeSteps", HorizontalByVolume(), 3},
                      MultiPageCase{"MassSteps", VerticalByMass(), 1}),
    [](const ::testing::TestParamInfo<MultiPageCase>& info) { return std::string(info.param.name); });

TEST_F(PrintPagesTest, SecondJobPreviewRepaintsAndPagesRedrawnOutOfOrderAreTheSame)
{
    // 25 rows at ten per page.
    const PrintForm form = VerticalForm(2000, 2400, 100); // three pages of five lines
    const CRect page = PageForLines(5);

    RecordingDC first(page);
    ASSERT_EQ(Print(form, first).pages, 3);
    const std::vector<DcCall> firstCalls = first.Calls();

    // A second print.
    RecordingDC second(page);
    ASSERT_EQ(Print(form, second).pages, 3);
    // Printing the same form twice must record identical calls; nothing carries over between jobs.
    EXPECT_EQ(second.Calls(), firstCalls);

    // The preview runs the pages from page 1 at every repaint.
    RecordingDC preview(page);
    // The preview draws on this recording device and repaints three times, so the pages recorded
    // are 1, 2, 3, 1, 2, 3, 1, 2, 3.
    previewDevice = &preview;
    previewRepaints = 3;
    TankPrintView view([form] { return form; });
    const PrintResult shown = FilePrintPreview(view, nullptr);
    EXPECT_EQ(previewWindows, 1);
    EXPECT_EQ(printDialogs, 0);
    EXPECT_EQ(shown.pages, 3);
    const std::vector<RecordedPage> previewPages = ReadPages(preview.Calls());
    ASSERT_EQ(previewPages.size(), 9u);
    const std::vector<RecordedPage> printed = ReadPages(firstCalls);
    for (std::size_t i = 0; i < previewPages.size(); ++i)
        EXPECT_EQ(previewPages[i].calls, printed[i % 3].calls) << "preview page " << i;

    // Once the pages are known, any page drawn again, in any order, is the same.
    for (const int number : {3, 1, 2, 2, 3}) {
        RecordingDC again(page);
        CPrintInfo info;
        info.m_nCurPage = number;
        // A single page drawn outside any job, with the device page rectangle as m_rectDraw, as
        // the job would supply it.
        ASSERT_TRUE(again.StartPage());
        info.m_rectDraw = again.PageRect();
        view.OnPrint(&again, &info);
        again.EndPage();
        // OnPrint must leave m_nCurPage unchanged.
        EXPECT_EQ(info.m_nCurPage, number);
        EXPECT_EQ(ReadPages(again.Calls()).at(0).calls, printed[number - 1].calls) << "page " << number;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrintPagesTest, NameOnThePagesIsTheRecordsAndTheRecordKeepsTheFormsValues)
{
    // The record holds a name that the form does not carry (an edited, unsaved
    // name never reaches printing).
    SetTankName(theTankData, Cp936(QStringLiteral("一号原料罐")));
    // A marker byte outside the fields that printing writes, used to check that it survives.
    theTankData.reserved[5] = 0x5A;
    PrintForm form = VerticalForm(3, 4500, 0.5);
    form.input.nShape = 0;
    form.input.nDiameterUnit = 3;       // metres
    form.input.dDensity = 850;
    form.input.nDensityUnit = 1;        // kilograms per cubic metre
    form.input.nValueUnit = 3;          // step in metres
    RecordingDC dc(PageForLines(40));
    ASSERT_EQ(Print(form, dc).outcome, PrintOutcome::Printed);

    const std::vector<RecordedPage> pages = ReadPages(dc.Calls());
    ASSERT_FALSE(pages.empty());
    // The heading uses the record's name, shows the 3 m diameter as 3000, and shows 850 kg/m³ as
    // 0.85 kg/L.
    EXPECT_EQ(pages[0].heading, QStringLiteral("一号原料罐    Φ3000×4500  ρ=0.85千克/升"));
    EXPECT_EQ(AllRows(pages), ExpectedRows(form));

    EXPECT_EQ(TankName(theTankData), Cp936(QStringLiteral("一号原料罐")));
    EXPECT_EQ(theTankData.bHorizontal, 0);
    EXPECT_EQ(theTankData.dDiameter, 3);
    EXPECT_EQ(theTankData.dLength, 4500);
    EXPECT_EQ(theTankData.dDensity, 850);
    EXPECT_EQ(theTankData.dStep, 0.5);
    EXPECT_EQ(theTankData.nDiameterUnit, 3);
    // The length unit stays at the form's default 0, since only the diameter unit was changed.
    EXPECT_EQ(theTankData.nLengthUnit, 0);
    EXPECT_EQ(theTankData.nDensityUnit, 1);
    EXPECT_EQ(theTankData.nKind, kKindHeight);
    EXPECT_EQ(theTankData.nValueUnit, 3);
    EXPECT_EQ(theTankData.reserved[5], 0x5A);
}

TEST_F(PrintPagesTest, NameFillingTheWholeFieldIsPrintedToItsFortyBytes)
{
    // Twenty double-byte characters: 40 bytes, no terminating zero in the field.
    const QString name = QStringLiteral("贮槽贮槽贮槽贮槽贮槽贮槽贮槽贮槽贮槽贮槽");
    const std::string bytes = Cp936(name);
    ASSERT_EQ(bytes.size(), 40u);
    // Twenty two-byte characters fill all 40 bytes, so the field has no terminating zero; the
    // heading must still stop at the field's end with all twenty characters.
    std::memcpy(theTankData.szName, bytes.data(), 40);
    RecordingDC dc(PageForLines(10));
    ASSERT_EQ(Print(VerticalForm(2000, 3000, 500), dc).outcome, PrintOutcome::Printed);
    EXPECT_TRUE(ReadPages(dc.Calls()).at(0).heading.startsWith(name + QStringLiteral("    Φ2000×")));
}

struct RefusalCase {
    const char* name;
    PrintForm form;
    CalcError error;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintRefusalTest : public PrintFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PrintRefusalTest, RefusedBeforeAnyDialogWithTheRecordUnchanged)
{
    const RefusalCase& c = GetParam();
    // Byte copies of the record and of page-range entry 0, compared with memcmp after both
    // refusals.
    const TankData before = theTankData;
    const PageRange entryBefore = g_PageRanges[0];
    QPrinter printer;

    // The print command with its dialog.
    RecordingDC dc(PageForLines(10));
    TankPrintView view([&c] { return c.form; });
    CPrintInfo info;
    info.m_pPrinter = &printer;
    // The print command, with its dialog enabled, is expected to be refused before the dialog
    // appears.
    const PrintResult result = RunPrintJob(view, info, dc);
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_TRUE(dc.Calls().empty());
    // The preview.
    previewDevice = &dc;
    EXPECT_EQ(FilePrintPreview(view, nullptr).outcome, PrintOutcome::Cancelled);

    EXPECT_EQ(printDialogs, 0);
    EXPECT_EQ(previewWindows, 0);
    EXPECT_TRUE(dc.Calls().empty());
    const QString message = QString::fromUtf8(CalcErrorMessage(c.error));
    // One message for the print command and one for the preview.
    EXPECT_EQ(messages, QStringList({message, message}));
    EXPECT_EQ(std::memcmp(&theTankData, &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&g_PageRanges[0], &entryBefore, sizeof entryBefore), 0);
}

// Returns a changed copy, so a case can differ from VerticalForm in one field; captureless lambdas
// convert to the function pointer.
PrintForm With(PrintForm form, void (*change)(PrintForm&))
{
    change(form);
    return form;
}

// 3000 / 0.0001 is about thirty million rows, which the cases expect to exceed the row cap. A
// length unit of 4 is refused, while unit 3 is accepted elsewhere in this file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintRefusalTest,
    ::testing::Values(
        RefusalCase{"ZeroLength", VerticalForm(2000, 0, 100), CalcError::ZeroValue},
        RefusalCase{"ZeroDiameter", VerticalForm(0, 3000, 100), CalcError::ZeroValue},
        RefusalCase{"ZeroDensity", With(VerticalForm(2000, 3000, 100), [](PrintForm& f) { f.input.dDensity = 0; }),
                    CalcError::ZeroValue},
        RefusalCase{"ZeroStep", VerticalForm(2000, 3000, 0), CalcError::ZeroValue},
        RefusalCase{"NegativeStep", VerticalForm(2000, 3000, -100), CalcError::EndlessWalk},
        RefusalCase{"StepTooSmallForTheRowCap", VerticalForm(2000, 3000, 0.0001), CalcError::TooManyRows},
        RefusalCase{"UnitOutOfRange", With(VerticalForm(2000, 3000, 100), [](PrintForm& f) { f.input.nLengthUnit = 4; }),
                    CalcError::BadUnit},
        RefusalCase{"NoStepKind", With(VerticalForm(2000, 3000, 100), [](PrintForm& f) { f.input.nKind = -1; }),
                    CalcError::NoKind},
        RefusalCase{"InfiniteLength", VerticalForm(2000, HUGE_VAL, 100), CalcError::NotFinite}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(PrintPagesTest, CancelledPrintDialogPrintsNothingButTheRecordHoldsTheForm)
{
    // The print dialog answers no.
    printDialogAnswer = false;
    QPrinter printer;
    RecordingDC dc(PageForLines(10));
    TankPrintView view([] { return VerticalForm(1500, 2500, 250); });
    CPrintInfo info;
    info.m_pPrinter = &printer;
    EXPECT_EQ(RunPrintJob(view, info, dc).outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(dc.Calls().empty());
    // The record already holds the form's diameter and length even though the job was cancelled,
    // while the name stays as it was.
    EXPECT_EQ(theTankData.dDiameter, 1500);
    EXPECT_EQ(theTankData.dLength, 2500);
    EXPECT_EQ(TankName(theTankData), Cp936(QStringLiteral("试验槽")));
}

// A full level below zero gives no rows, but the page with frame and headings is still printed,
// without any message.
TEST_F(PrintPagesTest, TableWithoutRowsPrintsOnePageOfHeadings)
{
    // A negative full level: the walk ends before its first row.
    const PrintForm form = VerticalForm(2000, -3000, 100);
    RecordingDC dc(PageForLines(10));
    const PrintResult result = Print(form, dc);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    const std::vector<RecordedPage> pages = ReadPages(dc.Calls());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].footer, QStringLiteral("---1---"));
    EXPECT_FALSE(pages[0].columns.isEmpty());
    EXPECT_TRUE(pages[0].rows.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

struct ShortPageCase {
    const char* name;
    int bottom; // first line at table y 25: it fits while 25 <= bottom - 200
    bool fits;
};

void PrintTo(const ShortPageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintShortPageTest : public PrintFixture, public ::testing::WithParamInterface<ShortPageCase> {};

TEST_P(PrintShortPageTest, PageTooShortForOneLineEndsTheJobAfterPageOne)
{
    const ShortPageCase& c = GetParam();
    const PrintForm form = VerticalForm(2000, 3000, 500);
    // The page is 2000 wide, and its height alone decides whether a line fits.
    RecordingDC dc(CRect{0, 0, 2000, c.bottom});
    CPrintInfo info;
    const PrintResult result = Print(form, dc, true, &info);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    const std::vector<RecordedPage> pages = ReadPages(dc.Calls());
    // A bottom of 225 allows exactly one line (25 ≤ 225 − 200), so seven rows need four pages. A
    // bottom of 224 allows none, so page 1 is printed alone with the too-short message and no
    // maximum page.
    if (c.fits) {
        // One line a page: seven rows on four pages.
        EXPECT_EQ(pages.size(), 4u);
        EXPECT_EQ(AllRows(pages), ExpectedRows(form));
        EXPECT_TRUE(messages.isEmpty());
    } else {
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].footer, QStringLiteral("---1---"));
        EXPECT_TRUE(pages[0].rows.isEmpty());
        EXPECT_FALSE(info.HasMaxPage());
        EXPECT_EQ(messages, QStringList{PageTooShortMessage()});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintShortPageTest,
                         ::testing::Values(ShortPageCase{"OneLineJustFits", 225, true},
                                           ShortPageCase{"OneUnitShort", 224, false},
                                           ShortPageCase{"BottomAboveTheTable", 100, false}),
                         [](const ::testing::TestParamInfo<ShortPageCase>& info) { return std::string(info.param.name); });

TEST_F(PrintPagesTest, JobNeedingMorePagesThanTheTableHoldsEndsAtItsCapacity)
{
    // One line (two rows) a page; 300,001 rows would need 150,001 pages.
    const PrintForm form = VerticalForm(2000, 300000, 1);
    const TableJob job(form.input, form.dStep);
    ASSERT_EQ(job.Error(), CalcError::None);
    ASSERT_GT(job.RowCount(), 2u * kPageTableCapacity);

    RecordingDC dc(PageForLines(1));
    int pagesSeen = 0;
    bool framesRight = true;
    QStringList lastPageRows;
    QString lastFooter;
    // Each page is checked as it ends, and only the last page's rows and footer are kept for the
    // assertions after the job.
    dc.onPageEnd = [&](int number, const std::vector<DcCall>& calls) {
        const RecordedPage page = ReadPage(number, calls);
        ++pagesSeen;
        framesRight = framesRight && page.rows.size() == 2 && page.footer == QStringLiteral("---%1---").arg(number);
        lastPageRows = page.rows;
        lastFooter = page.footer;
    };
    CPrintInfo info;
    const PrintResult result = Print(form, dc, true, &info);

    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.pages, kPageTableCapacity);
    EXPECT_EQ(pagesSeen, kPageTableCapacity);
    EXPECT_TRUE(framesRight);
    EXPECT_EQ(info.GetMaxPage(), kPageTableCapacity);
    // The job must stop at the capacity, not at the 150,001 pages the rows would need.
    EXPECT_EQ(lastFooter, QStringLiteral("---%1---").arg(kPageTableCapacity));
    // The last page printed carries rows 2 * capacity - 2 and - 1 of the walk.
    TableRow rows[2];
    SearchCache cache;
    // Page n holds rows 2n − 2 and 2n − 1, so the last page (n = capacity) begins at row 2 ×
    // capacity − 2.
    job.ComputeRows(2 * kPageTableCapacity - 2, 2, rows, cache);
    EXPECT_EQ(lastPageRows, QStringList({PrintRowText(rows[0]), PrintRowText(rows[1])}));
    // Reaching the capacity is reported once.
    EXPECT_EQ(messages, QStringList{PageTableFullMessage()});
}

TEST_F(PrintPagesTest, PageDrawnWithoutAPreparedJobDrawsNoRows)
{
    // A page number the table cannot describe: the frame and headings alone.
    RecordingDC dc(PageForLines(10));
    CPrintInfo info;
    // One past the last page the table can describe.
    info.m_nCurPage = kPageTableCapacity + 1;
    ASSERT_TRUE(dc.StartPage());
    info.m_rectDraw = dc.PageRect();
    PrintTankPage(&dc, &info);
    dc.EndPage();
    const RecordedPage page = ReadPages(dc.Calls()).at(0);
    EXPECT_EQ(page.footer, QStringLiteral("---%1---").arg(kPageTableCapacity + 1));
    EXPECT_TRUE(page.rows.isEmpty());
    // Drawing such a page must not set a maximum page.
    EXPECT_FALSE(info.HasMaxPage());
}

} // namespace
