// Printing of the tank form: the pages of the result table, with heading,
// rule, column headings, rows two to a line and the page number.
//
// A job stores the form's values (all but the name) into theTankData and
// prints from there; the name on the pages is the one theTankData holds. The
// rows are those of the table walk: the plan of the engine, a running sum
// from 0, ComputeRow for each stepped value. The number of pages is found
// while the pages are drawn: each page that fills up writes where the next
// one begins into g_PageRanges and raises the maximum page.
//
// CMyView's print operations are these functions, in this order:
//   OnPreparePrinting: UpdateData(TRUE); PreparePrintJob(...) && DoPreparePrinting(pInfo)
//   OnBeginPrinting:   nothing
//   OnPrepareDC:       the base preparation, then EndJobIfPastLastPage
//   OnPrint:           PrintTankPage (which calls PrintHeaderFooter)
//   OnEndPrinting:     FinishPrintJob
// TankPrintView puts them together for a form given by a function.
#pragma once

#include "CDC.h"
#include "PrintInfo.h"
#include "PrintJob.h"
#include "TankTable.h"

#include <QString>

#include <functional>

// Where the rows of one page begin in the walk.
struct PageRange {
    double dStart;     // stepped value of the first row on the page
    double dLimit;     // the walk's limit (the same in every entry of a job)
    double dIncrement; // the walk's increment (the same in every entry of a job)
};

// The page table: entry p - 1 describes page p. Process-wide, zero at start,
// not cleared between jobs; an entry is always written before it is read.
// A job that would need more pages ends with the last page the table can
// describe, and says so when it ends.
inline constexpr int kPageTableCapacity = 100000;
extern PageRange g_PageRanges[kPageTableCapacity];

// Message boxes of printing: OK only, captioned with the application title.
// An empty hook (the default) shows the layer's message box.
using PrintMessageHook = std::function<void(const QString& text)>;
void SetPrintMessageHook(PrintMessageHook hook);

// The first part of OnPreparePrinting, after the form's controls have been
// read. Refuses a zero diameter, length, density or step ("请输入非零数据!")
// and whatever the engine refuses (units, endless walk, row cap), each with
// its message and theTankData unchanged; otherwise stores the form's values
// into theTankData and the plan into the entry of page 1.
bool PreparePrintJob(const TankInput& form, double dStep, CPrintInfo* pInfo);

// Heading, rule and footer of the page pInfo->m_nCurPage, in page coordinates.
void PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo);

// OnPrint: the whole page pInfo->m_nCurPage.
void PrintTankPage(CDC* pDC, CPrintInfo* pInfo);

// OnPrepareDC, after the base preparation: ends the job past the last page.
void EndJobIfPastLastPage(CDC* pDC, CPrintInfo* pInfo);

// OnEndPrinting: tells the user when the job ended early (page table full,
// or a page too short for a single line).
void FinishPrintJob(CDC* pDC, CPrintInfo* pInfo);

// The texts of a page, as drawn.
QString PrintHeadingText(const TankData& data);
QString PrintFooterText(int page);
QString PrintColumnHeadings();
QString PrintRowText(const TableRow& row);

// The messages of a job that ended early.
QString PageTableFullMessage();
QString PageTooShortMessage();

// The values of a form that printing reads.
struct PrintForm {
    TankInput input; // nKind and nValueUnit: step kind and step unit
    double dStep = 0;
};

// The five print operations of a tank form. readForm transfers the form's
// controls (UpdateData(TRUE)) and returns its values; it is called once per
// job, by OnPreparePrinting.
class TankPrintView : public PrintProtocol {
public:
    using ReadForm = std::function<PrintForm()>;
    explicit TankPrintView(ReadForm readForm) : m_readForm(std::move(readForm)) {}

    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

private:
    ReadForm m_readForm;
};
