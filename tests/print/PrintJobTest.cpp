// The print job loop: the order of the view's operations, the end of a job,
// the dialog and the page range.
#include "PrintTestSupport.h"
#include "View.h"

#include <QPrinter>

namespace {

// A view that logs the protocol's calls and has `pages` pages, made known one
// at a time as a view that finds its length while drawing does.
class LoggingView : public PrintProtocol {
public:
    // pages is the final page count. When prepare is false, OnPreparePrinting refuses and never
    // reaches DoPreparePrinting, so no dialog is shown.
    explicit LoggingView(int pages, bool prepare = true) : m_pages(pages), m_prepare(prepare) {}

    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        log << "prepare";
        // The && short-circuits, so DoPreparePrinting and its dialog run only when m_prepare is
        // true.
        return m_prepare && DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override { log << QStringLiteral("begin %1").arg(pInfo->m_nCurPage); }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        PrintProtocol::OnPrepareDC(pDC, pInfo);
        // The base preparation runs first; EndJobIfPastLastPage then decides whether
        // m_bContinuePrinting stays set, and the log marks " end" when it was cleared.
        EndJobIfPastLastPage(pDC, pInfo);
        log << QStringLiteral("dc %1%2").arg(pInfo->m_nCurPage).arg(pInfo->m_bContinuePrinting ? "" : " end");
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        log << QStringLiteral("print %1").arg(pInfo->m_nCurPage);
        rects.push_back(pInfo->m_rectDraw);
        pDC->TextOut(0, 0, QStringLiteral("page %1").arg(pInfo->m_nCurPage));
        // Pages are made known one at a time. With pages = 3, page 1 sets the maximum to 2 and
        // page 2 sets it to 3, while page 3 leaves it, so the preparation for page 4 ends the job.
        if (pInfo->m_nCurPage < m_pages)
            pInfo->SetMaxPage(pInfo->m_nCurPage + 1);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { log << "end"; }

    QStringList log;
    std::vector<CRect> rects;

private:
    int m_pages;
    bool m_prepare;
};

// Collects the text of every TextOut call in recorded order, ignoring all other drawing calls.
QStringList TextsOn(const RecordingDC& dc)
{
    QStringList texts;
    for (const DcCall& c : dc.Calls())
        if (c.kind == DcCall::TextOut)
            texts << c.text;
    return texts;
}

using PrintJobTest = PrintFixture;

// With three pages the expected log is one begin, a preparation and a print for each page, one
// extra preparation (page 4) that ends the job, then OnEndPrinting. Each page must receive the
// whole device rectangle as m_rectDraw, and EndDoc must be the last device call.
TEST_F(PrintJobTest, OperationsRunInTheFrameworksOrderAndTheJobEndsAfterTheLastPage)
{
    LoggingView view(3);
    const CRect page{0, 0, 4800, 6600};
    RecordingDC dc(page);
    CPrintInfo info;
    info.m_bDirect = true;
    const PrintResult result = RunPrintJob(view, info, dc);
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.pages, 3);
    EXPECT_EQ(view.log, QStringList({"prepare", "begin 1", "dc 1", "print 1", "dc 2", "print 2", "dc 3", "print 3",
                                     "dc 4 end", "end"}));
    EXPECT_EQ(view.rects, std::vector<CRect>(3, page));
    EXPECT_EQ(TextsOn(dc), QStringList({"page 1", "page 2", "page 3"}));
    EXPECT_EQ(dc.Calls().back().kind, DcCall::EndDoc);
}

// A one-page view never calls SetMaxPage, so the job is expected to stop after page 1 with no
// maximum set.
TEST_F(PrintJobTest, WithoutAMaximumPageOnlyPageOneIsPrinted)
{
    LoggingView view(1);
    RecordingDC dc(CRect{0, 0, 100, 100});
    CPrintInfo info;
    info.m_bDirect = true;
    EXPECT_EQ(RunPrintJob(view, info, dc).pages, 1);
    EXPECT_EQ(view.log, QStringList({"prepare", "begin 1", "dc 1", "print 1", "dc 2 end", "end"}));
}

TEST_F(PrintJobTest, DialogIsShownOnlyForThePrintCommand)
{
    QPrinter printer;
    struct Case {
        bool direct, preview;
        int dialogs;
    };
    // The cases are the print command (not direct, not preview), a direct print and a preview;
    // only the first is expected to show the print dialog. The counter is reset for each case so
    // that each count stands alone.
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        printDialogs = 0;
        LoggingView view(1);
        CPrintInfo info;
        info.m_pPrinter = &printer;
        info.m_bDirect = c.direct;
        info.m_bPreview = c.preview;
        EXPECT_TRUE(view.OnPreparePrinting(&info));
        EXPECT_EQ(printDialogs, c.dialogs) << "direct " << c.direct << " preview " << c.preview;
    }
}

TEST_F(PrintJobTest, CancelledPreparationRunsNothingElse)
{
    // The print dialog answers no, so preparation fails. The job must then call neither
    // OnBeginPrinting nor OnEndPrinting and must draw nothing on the device.
    printDialogAnswer = false;
    QPrinter printer;
    LoggingView view(3);
    RecordingDC dc(CRect{0, 0, 100, 100});
    CPrintInfo info;
    info.m_pPrinter = &printer;
    EXPECT_EQ(RunPrintJob(view, info, dc).outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(view.log, QStringList{"prepare"});
    EXPECT_TRUE(dc.Calls().empty());
}

// 36 rows at two rows per line and five lines per page is 10 rows per page, so there are four
// pages (10, 10, 10, 6). The printed pages are compared with pages 2 and 3 of the whole run.
TEST_F(PrintJobTest, PageRangeChosenInTheDialogPrintsThoseTankPagesOnly)
{
    // Four pages of five lines; the dialog asks for pages 2 to 3. Page 1 is
    // still laid out (page 2 begins where it ends), but not printed.
    const PrintForm form = VerticalForm(2000, 3500, 100); // 36 rows
    RecordingDC whole(PageForLines(5));
    ASSERT_EQ(Print(form, whole).pages, 4);
    const std::vector<RecordedPage> all = ReadPages(whole.Calls());

    QPrinter printer;
    // A replacement dialog that selects pages 2 to 3 and accepts, so the range comes from the
    // QPrinter the job is given.
    CurrentPrintDialogs().print = [this](QPrinter& p, CPrintInfo&, QWidget*) {
        ++printDialogs;
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
        return true;
    };
    RecordingDC dc(PageForLines(5));
    TankPrintView view([form] { return form; });
    CPrintInfo info;
    info.m_pPrinter = &printer;
    const PrintResult result = RunPrintJob(view, info, dc);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_EQ(result.pages, 2);
    const std::vector<RecordedPage> printed = ReadPages(dc.Calls());
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].calls, all[1].calls);
    EXPECT_EQ(printed[1].calls, all[2].calls);
}

TEST_F(PrintJobTest, DeviceThatCannotStartReportsFailure)
{
    LoggingView view(2);
    RecordingDC dc(CRect{0, 0, 100, 100});
    // The recording device refuses to start the document.
    dc.failStart = true;
    CPrintInfo info;
    info.m_bDirect = true;
    const PrintResult result = RunPrintJob(view, info, dc);
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    // Even when the device fails to start, OnEndPrinting is expected to run as the last step.
    EXPECT_EQ(view.log.back(), "end");
}

TEST_F(PrintJobTest, PrintSetupUsesTheApplicationsPrinter)
{
    QPrinter* seen = nullptr;
    // The replacement setup dialog records which printer it is handed and declines, so
    // FilePrintSetup returns false.
    CurrentPrintDialogs().setup = [&](QPrinter& p, QWidget*) {
        seen = &p;
        return false;
    };
    EXPECT_FALSE(FilePrintSetup(nullptr));
    EXPECT_EQ(seen, &AppPrinter());
}

struct TargetCase {
    const char* name;
    QString requested;
    QStringList available;
    QString defaultPrinter;
    // An empty printer name means the job must go to a PDF file next to the tank file.
    QString printer; // expected; empty: the PDF file
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectPrintTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(DirectPrintTargetTest, ChoosesAPrinterOrAPdfBesideTheTankFile)
{
    const TargetCase& c = GetParam();
    // The tank file name has a second dot: only the last suffix is expected to change, giving
    // "一号.v2.pdf".
    const DirectPrintTarget target =
        ChooseDirectPrintTarget(c.requested, QStringLiteral("/data/tanks/一号.v2.chc"), c.available, c.defaultPrinter);
    EXPECT_EQ(target.printerName, c.printer);
    if (c.printer.isEmpty()) {
        EXPECT_EQ(target.pdfPath, QStringLiteral("/data/tanks/一号.v2.pdf"));
        EXPECT_TRUE(target.notice.contains(target.pdfPath));
        // When a named printer was asked for and is missing, the notice must name both that
        // printer and the PDF path.
        if (!c.requested.isEmpty()) {
            EXPECT_TRUE(target.notice.contains(c.requested));
        }
    } else {
        EXPECT_TRUE(target.pdfPath.isEmpty());
        EXPECT_TRUE(target.notice.isEmpty());
    }
}

// A missing named printer falls back to the PDF file, not to the default printer. With no request,
// the default printer is used; with no default, the one available printer is used; with no
// printers at all, the PDF file is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectPrintTargetTest,
    ::testing::Values(TargetCase{"NamedPrinterPresent", "lab", {"office", "lab"}, "office", "lab"},
                      TargetCase{"NamedPrinterMissing", "lab", {"office"}, "office", ""},
                      TargetCase{"DefaultPrinter", "", {"office", "lab"}, "lab", "lab"},
                      TargetCase{"NoDefaultButPrinters", "", {"office"}, "", "office"},
                      TargetCase{"NoPrinters", "", {}, "", ""}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A view of the framework that leaves the end of its job to the framework's
// own preparation (CView::OnPrepareDC).
class PagedView : public CView {
public:
    // 0 leaves the maximum page unset at preparation.
    int maxPageAtStart = 0; // set by OnPreparePrinting when not 0
    int raiseUntil = 1;     // each page up to this one makes the next one known
    QStringList log;

    // Returns true without DoPreparePrinting, so no dialog runs and only the maximum page (if any)
    // is prepared.
    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        if (maxPageAtStart > 0)
            pInfo->SetMaxPage(maxPageAtStart);
        return true;
    }
    void OnPrint(CDC*, CPrintInfo* pInfo) override
    {
        log << QStringLiteral("print %1").arg(pInfo->m_nCurPage);
        // Raises the maximum one page past the current one while below raiseUntil; with raiseUntil
        // = 3, pages 1 and 2 each make the next page known.
        if (pInfo->m_nCurPage < raiseUntil)
            pInfo->SetMaxPage(pInfo->m_nCurPage + 1);
    }
};

struct PagedCase {
    const char* name;
    int maxPageAtStart;
    int raiseUntil;
    int pages;
};

void PrintTo(const PagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameworkPreparationTest : public ::testing::TestWithParam<PagedCase> {};

TEST_P(FrameworkPreparationTest, EndsTheJobAtItsMaximumPage)
{
    PagedView view;
    view.maxPageAtStart = GetParam().maxPageAtStart;
    view.raiseUntil = GetParam().raiseUntil;
    // Wraps the CView so that RunPrintJob drives it and the framework's own OnPrepareDC decides
    // where the job ends.
    ViewPrintProtocol<CView> protocol(view);
    RecordingDC dc(CRect{0, 0, 100, 100});
    CPrintInfo info;
    info.m_bDirect = true;
    // Without a maximum only page 1 prints. Raising the maximum page by page gives 3 pages, and a
    // maximum of 4 set at the start gives 4.
    EXPECT_EQ(RunPrintJob(protocol, info, dc).pages, GetParam().pages);
    QStringList expected;
    for (int p = 1; p <= GetParam().pages; ++p)
        expected << QStringLiteral("print %1").arg(p);
    EXPECT_EQ(view.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameworkPreparationTest,
                         ::testing::Values(PagedCase{"NoMaximumPagePrintsOnePage", 0, 1, 1},
                                           PagedCase{"RaisedPageByPage", 0, 3, 3},
                                           PagedCase{"KnownFromTheStart", 4, 1, 4}),
                         [](const ::testing::TestParamInfo<PagedCase>& info) { return std::string(info.param.name); });

} // namespace
