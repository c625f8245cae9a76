/*
 * Prints the tank form's result table page by page. PreparePrintJob checks the form through the
 * engine, copies it into theTankData and seeds page 1 of g_PageRanges. PrintTankPage then draws
 * each page from that record. When a page fills, it seeds the next entry and raises the maximum
 * page, which EndJobIfPastLastPage checks to stop the job. Problems found while drawing are kept
 * in g_notes and reported once by FinishPrintJob. Texts are assembled as code page 936 bytes so
 * that column widths count those bytes.
 */
#include "ZelvonPrint.h"

#include "TankData.h"

#include "Codepage.h"
#include "MessageBox.h"
#include "WinApp.h"
#include "Wnd.h"

#include <charconv>
#include <cmath>
#include <string>

PageRange g_PageRanges[kPageTableCapacity];

namespace {

// Empty until SetPrintMessageHook stores a hook; after that, ShowPrintMessage sends every message
// to it.
PrintMessageHook g_messageHook;

// How the job in progress ended early, told once by FinishPrintJob.
struct JobNotes {
    // Set when a page fills while it is the last one the page table can describe.
    bool pageTableFull = false;
    // Set when a page fills before a single row has been drawn on it.
    bool pageTooShort = false;
};
// Reset by PreparePrintJob and by FinishPrintJob, so each job starts with no notes.
JobNotes g_notes;

void ShowPrintMessage(const QString& text)
{
    if (g_messageHook) {
        g_messageHook(text);
        return;
    }
    // OK only, no icon, captioned with the application title.
    platform::MessageBoxRequest request;
    const CWinApp* app = AfxGetApp();
    // Without an application or a main window, the box has no owner.
    request.owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeWidget() : nullptr;
    request.text = text;
    request.caption = AfxGetAppName();
    request.nType = MB_OK;
    platform::ShowMessageBox(request);
}

// printf's "%.<decimals>f" without the locale (the application sets the
// user's, whose decimal point may be a comma).
void AppendFixed(std::string& out, double value, int decimals)
{
    char digits[400];
    // 400 bytes hold the largest double in fixed notation (309 digits) with sign, point and the
    // decimals used here. Example: 3.14159 with 2 decimals appends 3.14.
    const auto res = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    out.append(digits, res.ptr);
}

// "%<width>s": right-aligned in at least `width` bytes of code page 936.
void AppendPadded(std::string& out, const std::string& cp936, std::size_t width)
{
    // Longer texts are appended whole, never cut. Example: 高度(毫米) is 10 bytes in code page 936, so
    // width 13 puts 3 spaces before it.
    if (cp936.size() < width)
        out.append(width - cp936.size(), ' ');
    out += cp936;
}

double Scaled(double value, const double* factors, std::int32_t index)
{
    // An unknown unit gives NaN instead of indexing past the factor table, and the heading then
    // shows nan.
    return IsValidUnit4(index) ? value * factors[index] : std::nan("");
}

} // namespace

void SetPrintMessageHook(PrintMessageHook hook)
{
    g_messageHook = std::move(hook);
}

QString PrintHeadingText(const TankData& data)
{
    // "%s    Φ%.0f×%.0f  ρ=%.2f千克/升"
    static const std::string phi = ToCp936(QStringLiteral("Φ"));
    static const std::string times = ToCp936(QStringLiteral("×"));
    static const std::string rho = ToCp936(QStringLiteral("ρ"));
    static const std::string kgPerLitre = ToCp936(QStringLiteral("千克/升"));
    // The name is joined as code page 936 bytes with the converted symbols, and the whole text is
    // decoded once at the end.
    std::string text = TankName(data);
    text += "    ";
    text += phi;
    // Diameter and length print with no decimals after scaling by their unit factors; density
    // prints with two.
    AppendFixed(text, Scaled(data.dDiameter, g_DiameterFactor, data.nDiameterUnit), 0);
    text += times;
    AppendFixed(text, Scaled(data.dLength, g_LengthFactor, data.nLengthUnit), 0);
    text += "  ";
    text += rho;
    text += '=';
    AppendFixed(text, Scaled(data.dDensity, g_DensityFactor, data.nDensityUnit), 2);
    text += kgPerLitre;
    return FromCp936(text);
}

QString PrintFooterText(int page)
{
    // Example: page 3 gives ---3---.
    return QStringLiteral("---%1---").arg(page);
}

QString PrintColumnHeadings()
{
    // "%13s" six times; the widths count code page 936 bytes.
    static const QString headings = [] {
        const std::string level = ToCp936(QStringLiteral("高度(毫米)"));
        const std::string volume = ToCp936(QStringLiteral("体积(升)"));
        const std::string mass = ToCp936(QStringLiteral("质量(千克)"));
        std::string text;
        // Two sets of the three headings, one above each of the two rows on a line. All six are
        // under 13 bytes, so the text is 78 bytes wide.
        for (int half = 0; half < 2; ++half)
            for (const std::string* heading : {&level, &volume, &mass})
                AppendPadded(text, *heading, 13);
        return FromCp936(text);
    }();
    return headings;
}

QString PrintRowText(const TableRow& row)
{
    // "%11.2f   %11.2f   %11.2f   "
    char buf[3 * (400 + 11 + 3)];
    // Sized for three values of up to 400 digits each, plus each one's field width and three
    // spaces.
    char* p = buf;
    for (const double value : {row.dLevel, row.dVolume, row.dMass}) {
        p = AppendFixed2(p, value, 11);
        for (int i = 0; i < 3; ++i)
            *p++ = ' ';
    }
    // Only the bytes written are decoded, so the buffer needs no terminator.
    return QString::fromLatin1(buf, p - buf);
}

QString PageTableFullMessage()
{
    // Both %1 markers take the capacity.
    return QStringLiteral("表格超过 %1 页，只能打印前 %1 页。请增大计算步长后再打印。").arg(kPageTableCapacity);
}

QString PageTooShortMessage()
{
    return QStringLiteral("纸张太小，一页容纳不下一行数据，表格无法打印。请换用较大的纸张。");
}

bool PreparePrintJob(const TankInput& form, double dStep, CPrintInfo*)
{
    // Notes from an earlier job are dropped before this one starts.
    g_notes = {};
    // The engine's tests before anything changes: zero values, units, a walk
    // that never ends or exceeds the row cap.
    const TableJob job(form, dStep);
    // On any engine error nothing is stored: theTankData and the page table stay as they were.
    if (job.Error() != CalcError::None) {
        ShowPrintMessage(QString::fromUtf8(CalcErrorMessage(job.Error())));
        return false;
    }

    // The shared record carries the job: everything but the name.
    theTankData.bHorizontal = form.nShape == 1 ? 1 : 0;
    // Shape index 1 became horizontal above and any other index not. The name is left alone, so
    // the pages carry the name of the opened or new record.
    theTankData.dDiameter = form.dDiameter;
    theTankData.dLength = form.dLength;
    theTankData.dDensity = form.dDensity;
    theTankData.dStep = dStep;
    theTankData.nDiameterUnit = form.nDiameterUnit;
    theTankData.nLengthUnit = form.nLengthUnit;
    theTankData.nDensityUnit = form.nDensityUnit;
    theTankData.nValueUnit = form.nValueUnit;
    theTankData.nKind = form.nKind;

    const TablePlan& plan = job.Plan();
    // Page 1 starts the walk at 0; later entries are written only by PrintTankPage, as pages fill.
    g_PageRanges[0] = {0.0, plan.dLimit, plan.dIncrement};
    return true;
}

void PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo)
{
    const CRect& rect = pInfo->m_rectDraw;
    // Texts are centred on half the right edge: the heading at y 20, the rule at 60, the footer
    // 100 above the bottom. Alignment goes back to left/top at the end because the table rows rely
    // on it.
    pDC->SetTextAlign(TA_CENTER | TA_TOP);
    pDC->TextOut(rect.right / 2, 20, PrintHeadingText(theTankData));
    pDC->MoveTo(rect.left, 60);
    pDC->LineTo(rect.right, 60);
    pDC->TextOut(rect.right / 2, rect.bottom - 100, PrintFooterText(pInfo->m_nCurPage));
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
}

void PrintTankPage(CDC* pDC, CPrintInfo* pInfo)
{
    PrintHeaderFooter(pDC, pInfo);
    // With the window origin at (-50, -70), table point (0, 0) lands at page point (50, 70), below
    // the rule at 60.
    pDC->SetWindowOrg(-50, -70); // table coordinates from here on

    const int page = pInfo->m_nCurPage;
    const TankData data = theTankData;
    const CTankCalc calc(data);
    // Rows only for a page that the table describes and a record that a job
    // prepared; anything else draws the frame and the column headings alone.
    const bool known = page >= 1 && page <= kPageTableCapacity;
    // A page outside the table gets an empty range, with its limit below its start.
    const PageRange range = known ? g_PageRanges[page - 1] : PageRange{0.0, -1.0, 0.0};
    // A positive, finite increment and a finite limit are what let the walk advance to its end.
    const bool rows = known && CheckInput(InputFromRecord(data)) == CalcError::None && range.dIncrement > 0 &&
                      std::isfinite(range.dIncrement) && std::isfinite(range.dLimit);

    const QString headings = PrintColumnHeadings();
    pDC->TextOut(50, 0, headings);
    const CSize headingSize = pDC->GetTabbedTextExtent(headings);
    if (!rows)
        return;
    // The second set of headings begins at 50 + cx/2; the second row of each line starts 50 to the
    // right of that.
    const int secondX = headingSize.cx / 2 + 100;
    const double f = LevelFactor(data);
    // The last line may start at table y bottom - 200, which is bottom - 130 on the page because
    // of the 70 offset, above the footer at bottom - 100.
    const int lastLineY = pInfo->m_rectDraw.bottom - 200;

    int lastHeight = headingSize.cy;
    int x = 50;
    int y = 0;
    bool lineStart = true;
    int rowsDrawn = 0;
    // Each value is the previous one plus the increment. A new page resumes from the exact double
    // where the last page stopped, so the rows match one unbroken walk from 0.
    for (double v = range.dStart; v <= range.dLimit; v = v + range.dIncrement) {
        if (lineStart) {
            x = 50;
            // Each line moves down by the last row's height plus 5; the first line uses the
            // headings' height, e.g. 20 puts it at y 25.
            y = y + lastHeight + 5;
            if (y > lastLineY) {
                // The page is full; the row of v begins the next page.
                if (rowsDrawn == 0) {
                    // Not even one line fits: every page would begin with this row.
                    g_notes.pageTooShort = true;
                } else if (page >= kPageTableCapacity) {
                    g_notes.pageTableFull = true;
                } else {
                    // Page p + 1 resumes at v, the row that did not fit here. In the two cases
                    // above, the maximum page stays the same, so the job ends after this page.
                    g_PageRanges[page] = {v, range.dLimit, range.dIncrement};
                    pInfo->SetMaxPage(page + 1);
                }
                return;
            }
        }
        const QString text = PrintRowText(ComputeRow(calc, v, f));
        pDC->TextOut(x, y, text);
        lastHeight = pDC->GetTabbedTextExtent(text).cy;
        ++rowsDrawn;
        // After a row, the next one goes in the second column; lineStart flips, so every other row
        // opens a new line.
        x = secondX;
        lineStart = !lineStart;
    }
}

void EndJobIfPastLastPage(CDC*, CPrintInfo* pInfo)
{
    // The maximum grows only as pages fill. Example: a three-page table raises it to 2 on page 1
    // and to 3 on page 2. Page 3 finishes the walk, so the job stops when page 4 is prepared.
    if (pInfo->m_nCurPage > pInfo->GetMaxPage())
        pInfo->m_bContinuePrinting = false;
}

void FinishPrintJob(CDC*, CPrintInfo*)
{
    // Notes are cleared before any box shows. Only one message appears: the too-short one if both
    // notes are set.
    const JobNotes notes = g_notes;
    g_notes = {};
    if (notes.pageTooShort)
        ShowPrintMessage(PageTooShortMessage());
    else if (notes.pageTableFull)
        ShowPrintMessage(PageTableFullMessage());
}

bool TankPrintView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The form is read once per job, here, before anything is stored.
    const PrintForm form = m_readForm();
    if (!PreparePrintJob(form.input, form.dStep, pInfo))
        return false;
    // The framework's print preparation runs only for a job that passed the checks.
    return DoPreparePrinting(pInfo);
}

void TankPrintView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // The base preparation runs first, then the check that may end the job before the page is
    // drawn.
    PrintProtocol::OnPrepareDC(pDC, pInfo);
    EndJobIfPastLastPage(pDC, pInfo);
}

void TankPrintView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    PrintTankPage(pDC, pInfo);
}

void TankPrintView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    FinishPrintJob(pDC, pInfo);
}
