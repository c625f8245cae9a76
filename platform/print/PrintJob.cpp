/*
 * Runs print jobs and previews for a PrintProtocol view. RunPrintJob calls the view's hooks around
 * RunPrintPages, whose loop asks OnPrepareDC whether to go on and sends each page to the device,
 * or to a DiscardDC before the chosen first page. FilePrint and FilePrintPreview build the
 * CPrintInfo on the given printer or the application's printer, which is made on first use.
 * Dialogs are reached only through the replaceable CurrentPrintDialogs table.
 * ChooseDirectPrintTarget and ApplyDirectPrintTarget pick and set up a printer or PDF file for
 * command-line printing.
 */
#include "PrintJob.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>

void PrintProtocol::OnBeginPrinting(CDC*, CPrintInfo*) {}

void PrintProtocol::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    DefaultPrepareDC(pDC, pInfo);
}

void PrintProtocol::OnEndPrinting(CDC*, CPrintInfo*) {}

void DefaultPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Non-printing DCs and null arguments leave m_bContinuePrinting as it was. Example: with a
    // maximum page of 3, pages 1 to 3 give true and page 4 gives false; with no maximum set, page
    // 2 already gives false.
    if (pDC && pDC->IsPrinting() && pInfo)
        pInfo->m_bContinuePrinting =
            pInfo->m_nCurPage == 1 || (pInfo->HasMaxPage() && pInfo->m_nCurPage <= pInfo->GetMaxPage());
}

bool DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return false;
    // The range is reset before the early return, so previews and direct jobs always run from page
    // 1 to the end, whatever an earlier job left in the CPrintInfo.
    pInfo->m_nFromPage = 1;
    pInfo->m_nToPage = 0;
    if (pInfo->m_bPreview || pInfo->m_bDirect || !pInfo->m_pPrinter)
        return true;
    QPrinter& printer = *pInfo->m_pPrinter;
    if (!CurrentPrintDialogs().print(printer, *pInfo, pInfo->m_pDialogParent))
        return false;
    // Qt reports fromPage 0 when no range was entered, so only a real range is copied. Example:
    // pages 3 to 5 give m_nFromPage 3 and m_nToPage 5; a to-page below the from-page becomes 0,
    // which RunPrintPages reads as no upper bound.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        pInfo->m_nFromPage = printer.fromPage();
        pInfo->m_nToPage = printer.toPage() >= printer.fromPage() ? printer.toPage() : 0;
    }
    return true;
}

int RunPrintPages(PrintProtocol& view, CPrintInfo& info, CDC& dc)
{
    DiscardDC discard(dc);
    int sent = 0;
    // OnPrepareDC runs before the range check, so the view can end the job first. Example: from 3
    // to 4 with a maximum of 6: pages 1 and 2 go to discard, 3 and 4 go to dc, and page 5 breaks
    // on the to-page, returning 2.
    for (info.m_nCurPage = 1; info.m_nCurPage <= kMaxJobPages; ++info.m_nCurPage) {
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (info.m_nToPage > 0 && info.m_nCurPage > info.m_nToPage)
            break;
        const bool send = info.m_nCurPage >= info.m_nFromPage;
        CDC& target = send ? dc : static_cast<CDC&>(discard);
        // A refused StartPage returns -1 at once, without EndPage; the caller still ends the
        // document.
        if (!target.StartPage())
            return -1;
        info.m_rectDraw = target.PageRect();
        view.OnPrint(&target, &info);
        target.EndPage();
        if (send)
            ++sent;
    }
    return sent;
}

namespace {

QString DeviceError(const CPrintInfo& info)
{
    if (info.m_pPrinter && info.m_pPrinter->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("无法打印：文件“%1”无法写入。").arg(info.m_pPrinter->outputFileName());
    return QStringLiteral("无法打印：打印机没有就绪或无法使用。");
}

} // namespace

PrintResult RunPrintJob(PrintProtocol& view, CPrintInfo& info, CDC& dc)
{
    PrintResult result;
    // A false answer returns the default result, Cancelled with no pages, before any hook gets the
    // DC.
    if (!view.OnPreparePrinting(&info))
        return result;
    view.OnBeginPrinting(&dc, &info);
    result.pages = RunPrintPages(view, info, dc);
    // EndDoc and OnEndPrinting run even after a refused page, so a begun job is always closed; the
    // page count is clamped so -1 never reaches the caller.
    const bool ended = dc.EndDoc();
    view.OnEndPrinting(&dc, &info);
    if (result.pages < 0 || !ended) {
        result.outcome = PrintOutcome::Failed;
        result.pages = std::max(result.pages, 0);
        result.error = DeviceError(info);
        return result;
    }
    result.outcome = PrintOutcome::Printed;
    return result;
}

PrintResult FilePrint(PrintProtocol& view, QWidget* parent, bool direct, QPrinter* printer)
{
    QPrinter& target = printer ? *printer : AppPrinter();
    CPrintInfo info;
    info.m_bDirect = direct;
    info.m_pPrinter = &target;
    info.m_pDialogParent = parent;
    QtPrinterDC dc(target);
    return RunPrintJob(view, info, dc);
}

PrintResult FilePrintPreview(PrintProtocol& view, QWidget* parent, int previewPages, QPrinter* printer)
{
    QPrinter& target = printer ? *printer : AppPrinter();
    PrintResult result;
    CPrintInfo info;
    info.m_bPreview = true;
    info.m_pPrinter = &target;
    info.m_pDialogParent = parent;
    if (!view.OnPreparePrinting(&info))
        return result;
    QtPrinterDC measure(target); // for the calls outside pages; draws nothing
    view.OnBeginPrinting(&measure, &info);
    // Every showing starts again from the prepared job, so that a change of
    // paper in the preview window lays the pages out anew.
    const CPrintInfo prepared = info;
    CPrintInfo shown = info;
    // The lambda may run many times while the window is open; result.pages keeps the count of the
    // latest showing, and a refused page there gives 0 rather than a failure.
    CurrentPrintDialogs().preview(target, parent, previewPages, [&](CDC& dc) {
        shown = prepared;
        result.pages = std::max(RunPrintPages(view, shown, dc), 0);
    });
    // OnEndPrinting sees the state of the latest showing, and the outcome is Printed whenever the
    // window was opened.
    view.OnEndPrinting(&measure, &shown);
    result.outcome = PrintOutcome::Printed;
    return result;
}

bool FilePrintSetup(QWidget* parent)
{
    return CurrentPrintDialogs().setup(AppPrinter(), parent);
}

namespace {

QPrinter* g_appPrinter = nullptr;

void DeleteAppPrinter()
{
    delete g_appPrinter;
    g_appPrinter = nullptr;
}

} // namespace

QPrinter& AppPrinter()
{
    // Made on first call and deleted by a Qt post routine when the application object is
    // destroyed; it is switched to printer dots before it is first handed out.
    if (!g_appPrinter) {
        g_appPrinter = new QPrinter;
        UsePrinterDots(*g_appPrinter);
        qAddPostRoutine(DeleteAppPrinter);
    }
    return *g_appPrinter;
}

void UsePrinterDots(QPrinter& printer)
{
    if (printer.resolution() != kPrinterDotsPerInch)
        printer.setResolution(kPrinterDotsPerInch);
}

PrintDialogs QtPrintDialogs()
{
    PrintDialogs dialogs;
    dialogs.print = [](QPrinter& printer, CPrintInfo& info, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        // With no maximum page yet, the dialog allows pages up to the loop's own bound.
        dialog.setMinMax(1, info.HasMaxPage() ? info.GetMaxPage() : kMaxJobPages);
        dialog.setWindowTitle(QStringLiteral("打印"));
        const bool accepted = dialog.exec() == QDialog::Accepted;
        UsePrinterDots(printer); // whatever printer was chosen
        return accepted;
    };
    dialogs.setup = [](QPrinter& printer, QWidget* parent) {
        // The printer, its paper and orientation; the choice stays with the
        // application's printer for the jobs that follow.
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setWindowTitle(QStringLiteral("打印设置"));
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("确定"));
        const bool accepted = dialog.exec() == QDialog::Accepted;
        UsePrinterDots(printer);
        return accepted;
    };
    dialogs.preview = [](QPrinter& printer, QWidget* parent, int previewPages,
                         const std::function<void(CDC&)>& renderPages) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印预览"));
        if (previewPages >= 2)
            if (auto* widget = dialog.findChild<QPrintPreviewWidget*>())
                widget->setViewMode(QPrintPreviewWidget::FacingPagesView);
        // Qt emits paintRequested each time the preview needs its pages; each request gets a new
        // DC on the printer Qt passes, and EndDoc finishes that painting.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
            QtPrinterDC dc(*target);
            renderPages(dc);
            dc.EndDoc();
        });
        dialog.exec();
    };
    return dialogs;
}

PrintDialogs& CurrentPrintDialogs()
{
    // Built once on first use; tests may assign other functions into the returned table, and every
    // later call uses them.
    static PrintDialogs dialogs = QtPrintDialogs();
    return dialogs;
}

DirectPrintTarget ChooseDirectPrintTarget(const QString& requestedPrinter, const QString& documentPath,
                                          const QStringList& availablePrinters, const QString& defaultPrinter)
{
    DirectPrintTarget target;
    // Choice order: the requested printer if it is available; otherwise, when none was requested,
    // the default printer if available, then the first available. Example: no request, default
    // empty, printers A and B gives A. A missing requested printer falls back only to the PDF
    // file.
    if (!requestedPrinter.isEmpty()) {
        if (availablePrinters.contains(requestedPrinter)) {
            target.printerName = requestedPrinter;
            return target;
        }
    } else if (!defaultPrinter.isEmpty() && availablePrinters.contains(defaultPrinter)) {
        target.printerName = defaultPrinter;
        return target;
    } else if (!availablePrinters.isEmpty()) {
        target.printerName = availablePrinters.first();
        return target;
    }
    // The PDF goes beside the document under its complete base name with a .pdf suffix, so
    // /data/tank.chc gives /data/tank.pdf. Without a document path, a fixed name resolved against
    // the current directory is used.
    const QFileInfo doc(documentPath.isEmpty() ? QStringLiteral("贮槽.chc") : documentPath);
    target.pdfPath = doc.absoluteDir().filePath(doc.completeBaseName() + QStringLiteral(".pdf"));
    if (!requestedPrinter.isEmpty())
        target.notice = QStringLiteral("找不到打印机“%1”，打印内容已写入 PDF 文件：\n%2").arg(requestedPrinter, target.pdfPath);
    else
        target.notice = QStringLiteral("系统中没有打印机，打印内容已写入 PDF 文件：\n%1").arg(target.pdfPath);
    return target;
}

DirectPrintTarget ChooseDirectPrintTarget(const QString& requestedPrinter, const QString& documentPath)
{
    return ChooseDirectPrintTarget(requestedPrinter, documentPath, QPrinterInfo::availablePrinterNames(),
                                   QPrinterInfo::defaultPrinterName());
}

void ApplyDirectPrintTarget(QPrinter& printer, const DirectPrintTarget& target)
{
    UsePrinterDots(printer);
    // An empty printer name means PDF output, matching what ChooseDirectPrintTarget returns.
    if (target.printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.pdfPath);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(target.printerName);
    }
}
