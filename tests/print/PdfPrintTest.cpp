// Real pages: the tank form printed through QPrinter into PDF files.
#include "PdfPages.h"
#include "PrintTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class PdfPrintTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString PdfPath(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static void ToPdf(QPrinter& printer, const QString& path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        UsePrinterDots(printer);
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(PdfPrintTest, PagesOfTheJobArePagesOfThePdf)
{
    const PrintForm form = VerticalForm(2000, 3000, 10); // 301 rows
    QPrinter printer;
    ToPdf(printer, PdfPath("table.pdf"));

    // The job drawn on the printer and recorded on the way.
    QtPrinterDC device(printer);
    RecordingDC dc(device);
    TankPrintView view([form] { return form; });
    CPrintInfo info;
    info.m_bDirect = true;
    info.m_pPrinter = &printer;
    const PrintResult result = RunPrintJob(view, info, dc);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed) << result.error.toStdString();
    ASSERT_GT(result.pages, 1);
    EXPECT_EQ(device.PagesStarted(), result.pages);
    EXPECT_EQ(PdfPageCount(PdfPath("table.pdf")), result.pages);

    const std::vector<RecordedPage> pages = ReadPages(dc.Calls());
    ASSERT_EQ(static_cast<int>(pages.size()), result.pages);
    EXPECT_EQ(AllRows(pages), ExpectedRows(form));
    const CRect rect = device.PageRect();
    for (const RecordedPage& p : pages) {
        EXPECT_EQ(p.footerAt, (CPoint{rect.right / 2, rect.bottom - 100}));
        for (const CPoint& at : p.rowAt)
            EXPECT_LE(at.y - 70, rect.bottom - 200);
    }

    // The print command itself, on the same paper, gives the same number of pages.
    QPrinter again;
    ToPdf(again, PdfPath("again.pdf"));
    const PrintResult second = FilePrint(view, nullptr, true, &again);
    ASSERT_EQ(second.outcome, PrintOutcome::Printed);
    EXPECT_EQ(second.pages, result.pages);
    EXPECT_EQ(PdfPageCount(PdfPath("again.pdf")), result.pages);
}

TEST_F(PdfPrintTest, OnePageTableMakesAOnePagePdf)
{
    QPrinter printer;
    ToPdf(printer, PdfPath("one.pdf"));
    TankPrintView view([] { return VerticalForm(2000, 3000, 500); });
    const PrintResult result = FilePrint(view, nullptr, true, &printer);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_EQ(result.pages, 1);
    EXPECT_EQ(PdfPageCount(PdfPath("one.pdf")), 1);
}

TEST_F(PdfPrintTest, PrinterFontHasTheChineseGlyphsAndPrinterDotMetrics)
{
    QPrinter printer;
    ToPdf(printer, PdfPath("font.pdf"));
    printer.setResolution(600);
    QtPrinterDC dc(printer);
    const QFontMetrics metrics(dc.Font(), &printer);
    for (const QChar ch : PrintColumnHeadings() + QStringLiteral("Φ×ρ千克/升"))
        EXPECT_TRUE(metrics.inFont(ch)) << "no glyph for U+" << std::hex << static_cast<unsigned>(ch.unicode());
    // 10 points at the printer's resolution, not at the screen's.
    const CSize extent = dc.GetTabbedTextExtent(QStringLiteral("高度"));
    EXPECT_GE(extent.cy, 600 * 10 / 72);
    EXPECT_LT(extent.cy, 600 * 20 / 72);
}

TEST_F(PdfPrintTest, AtTheApplicationsDotSizeTheFrameDoesNotRunIntoTheText)
{
    // The heading (top at 20) ends above the rule at 60, which lies above the
    // column headings at page y 70; the footer (top at bottom - 100) lies
    // below the last line, which begins no lower than bottom - 200 + 70.
    QPrinter& printer = AppPrinter();
    QtPrinterDC dc(printer);
    const int height = dc.GetTabbedTextExtent(PrintColumnHeadings()).cy;
    EXPECT_LE(20 + height, 60);
    EXPECT_LE((dc.PageRect().bottom - 200 + 70) + height, dc.PageRect().bottom - 100);
    // Both halves of a line fit across the page.
    const int secondX = dc.GetTabbedTextExtent(PrintColumnHeadings()).cx / 2 + 100;
    const int rowWidth = dc.GetTabbedTextExtent(PrintRowText({99999.99, 9999999.99, 9999999.99})).cx;
    EXPECT_LE(50 + secondX + rowWidth, dc.PageRect().right);
}

TEST_F(PdfPrintTest, UnwritableOutputIsReportedAsFailure)
{
    QPrinter printer;
    ToPdf(printer, PdfPath("no-such-folder/table.pdf"));
    TankPrintView view([] { return VerticalForm(2000, 3000, 500); });
    const PrintResult result = FilePrint(view, nullptr, true, &printer);
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_TRUE(result.error.contains(QStringLiteral("table.pdf")));
}

TEST_F(PdfPrintTest, PreviewWindowDrawsTheJobsPages)
{
    // The real preview window: it asks for the pages when shown; the test
    // closes it once it has them.
    CurrentPrintDialogs().preview = QtPrintDialogs().preview;
    const PrintForm form = VerticalForm(2000, 3000, 10);
    QPrinter pdfPrinter;
    ToPdf(pdfPrinter, PdfPath("reference.pdf"));
    TankPrintView view([form] { return form; });
    const PrintResult printed = FilePrint(view, nullptr, true, &pdfPrinter);
    ASSERT_GT(printed.pages, 1);

    QPrinter previewPrinter;
    ToPdf(previewPrinter, PdfPath("unused.pdf"));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(50);
    const PrintResult shown = FilePrintPreview(view, nullptr, 1, &previewPrinter);
    EXPECT_EQ(shown.outcome, PrintOutcome::Printed);
    EXPECT_EQ(shown.pages, printed.pages);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
