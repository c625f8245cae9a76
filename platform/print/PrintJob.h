// The print protocol: what a view does inside a print job, and the job loop,
// print dialog, preview and printer set-up that drive it.
//
// Order of calls, as for a print:
//   OnPreparePrinting(info)          -- the view calls DoPreparePrinting (dialog)
//   OnBeginPrinting(dc, info)
//   for page 1, 2, ...:  OnPrepareDC(dc, info); stop unless info.m_bContinuePrinting;
//                        StartPage; info.m_rectDraw = page; OnPrint(dc, info); EndPage
//   OnEndPrinting(dc, info)
// The loop advances m_nCurPage itself; OnPrint leaves it alone. A preview
// calls OnPreparePrinting and OnBeginPrinting once, then runs the pages from
// page 1 each time the preview window asks for them, then OnEndPrinting when
// the window closes.
#pragma once

#include "CDC.h"
#include "PrintInfo.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

class PrintProtocol {
public:
    virtual ~PrintProtocol() = default;

    // Returns false to cancel the job or the preview.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo) = 0;
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The default is the framework's answer, DefaultPrepareDC.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
};

// The framework's answer of OnPrepareDC for a printing DC: page 1 always;
// a later page only while a maximum page is set and the page does not pass
// it. So a job whose view never raises the maximum page prints one page, and
// every job ends with its maximum page.
void DefaultPrepareDC(CDC* pDC, CPrintInfo* pInfo);

// The protocol of any view class that has the five operations under their
// names (the framework's CView, whose own OnPrepareDC gives the framework's
// answer, DefaultPrepareDC):
//     ViewPrintProtocol<CView> protocol(*this);
//     FilePrint(protocol, this, direct);
template <class View>
class ViewPrintProtocol : public PrintProtocol {
public:
    explicit ViewPrintProtocol(View& view) : m_view(view) {}
    bool OnPreparePrinting(CPrintInfo* pInfo) override { return m_view.OnPreparePrinting(pInfo); }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnBeginPrinting(pDC, pInfo); }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnPrepareDC(pDC, pInfo); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnPrint(pDC, pInfo); }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnEndPrinting(pDC, pInfo); }

private:
    View& m_view;
};

// Finishes the preparation of a job: the print dialog, unless the job is a
// preview or prints directly. The dialog configures pInfo->m_pPrinter and the
// page range. Returns false when the user cancels.
bool DoPreparePrinting(CPrintInfo* pInfo);

// A safety bound of the loop, against a view that never ends its job.
inline constexpr int kMaxJobPages = 1'000'000;

// The pages of a prepared job, from page 1, on dc. Pages before
// pInfo->m_nFromPage are laid out on a DiscardDC (so that later pages know
// where they begin) and pages after m_nToPage are not drawn. Returns the
// number of pages sent to dc, or -1 when the device refused a page.
int RunPrintPages(PrintProtocol& view, CPrintInfo& info, CDC& dc);

enum class PrintOutcome {
    Printed,   // the pages went to the device
    Cancelled, // OnPreparePrinting returned false (dialog cancelled, input refused)
    Failed,    // the device could not print; error says why
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Cancelled;
    int pages = 0;  // pages sent to the device
    QString error;  // for Failed, in the program's Chinese
};

// The whole job on a device: OnPreparePrinting, OnBeginPrinting, the pages,
// OnEndPrinting and the end of the document.
PrintResult RunPrintJob(PrintProtocol& view, CPrintInfo& info, CDC& dc);

// ID_FILE_PRINT and ID_FILE_PRINT_DIRECT: the job on `printer` (the
// application's printer unless given).
PrintResult FilePrint(PrintProtocol& view, QWidget* parent, bool direct, QPrinter* printer = nullptr);

// ID_FILE_PRINT_PREVIEW: the preview window on the application's printer
// (unless given). previewPages: pages shown side by side (1 or 2).
PrintResult FilePrintPreview(PrintProtocol& view, QWidget* parent, int previewPages = 1, QPrinter* printer = nullptr);

// ID_FILE_PRINT_SETUP: the printer set-up dialog on the application's
// printer. Returns false when cancelled.
bool FilePrintSetup(QWidget* parent);

// The application's printer: the one Print Setup configures and jobs use.
// Made on first use (needs the QApplication), deleted when it ends.
QPrinter& AppPrinter();

// Pages are laid out in printer dots at this resolution. The page layout's
// fixed distances (heading at 20, rule at 60, table at 70, footer 100 above
// the bottom) suit a dot of 1/180 inch with the 10-point device font; a finer
// dot would shrink them under the text height and make the heading run into
// the rule. The output stays vector (PDF, or PDF sent to CUPS), so the dot
// size does not lower the print quality.
inline constexpr int kPrinterDotsPerInch = 180;
void UsePrinterDots(QPrinter& printer);

// The dialogs, behind functions that tests replace. Each returns false when
// the user cancels.
struct PrintDialogs {
    // The print dialog (QPrintDialog, which also offers printing to PDF).
    std::function<bool(QPrinter& printer, CPrintInfo& info, QWidget* parent)> print;
    // The printer set-up dialog.
    std::function<bool(QPrinter& printer, QWidget* parent)> setup;
    // The preview window (QPrintPreviewDialog): calls renderPages with a DC on
    // the preview's printer each time it needs the pages; returns when closed.
    std::function<void(QPrinter& printer, QWidget* parent, int previewPages,
                       const std::function<void(CDC& dc)>& renderPages)>
        preview;
};
PrintDialogs& CurrentPrintDialogs();
PrintDialogs QtPrintDialogs(); // the real ones

// Where /p and /pt print. With no printer on the system (or the named one
// missing) the pages go to a PDF file beside the document, and notice says
// where, so that the command never ends without output.
struct DirectPrintTarget {
    QString printerName; // empty: the PDF file
    QString pdfPath;
    QString notice;      // for the user, in the program's Chinese; empty when printing to a printer
};
DirectPrintTarget ChooseDirectPrintTarget(const QString& requestedPrinter, const QString& documentPath,
                                          const QStringList& availablePrinters, const QString& defaultPrinter);
// The same with the system's printers.
DirectPrintTarget ChooseDirectPrintTarget(const QString& requestedPrinter, const QString& documentPath);
void ApplyDirectPrintTarget(QPrinter& printer, const DirectPrintTarget& target);
