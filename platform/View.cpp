/*
 * Implements the base view and the form view. CView sends a command to its own map first and then
 * to its document. The print commands wrap the view in a ViewPrintProtocol, hand it to the
 * printing layer and report any failure to the user. CFormView builds its controls from a dialog
 * template inside a scroll area and can resize its MDI child frame to fit them.
 */
#include "View.h"

#include "Document.h"
#include "FrameWnd.h"
#include "MDIFrameWnd.h"
#include "MessageBox.h"
#include "PrintJob.h"
#include "Resources.h"
#include "WinApp.h"

#include <QPrinter>

#include <QScrollArea>
#include <QVBoxLayout>

const CRuntimeClass CView::classCView{"CView", nullptr, &CWnd::classCWnd};

const CRuntimeClass* CView::GetRuntimeClass() const
{
    return &classCView;
}

const MessageMap* CView::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        msg::Command<&CView::OnNextPaneCmd>(ID_NEXT_PANE),
        msg::Command<&CView::OnNextPaneCmd>(ID_PREV_PANE),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

CView::CView() = default;

CView::~CView()
{
    // Detaching here keeps the document from holding a pointer to a destroyed view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

bool CView::PreCreateWindow(CREATESTRUCT&)
{
    return true;
}

bool CView::Create(CFrameWnd*, CCreateContext*)
{
    return true;
}

void CView::OnInitialUpdate()
{
    // The first update carries no sender and no hint, which by default repaints the whole view.
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, CObject*)
{
    update();
}

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    DefaultPrepareDC(pDC, pInfo);
}
bool CView::OnPreparePrinting(CPrintInfo*)
{
    return false;
}
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

namespace {

// What the user must know of a job that ended: its failure.
bool ReportPrintResult(const PrintResult& result)
{
    // Only a Failed outcome is shown to the user; success is returned only for Printed, so any
    // other outcome gives false without a message.
    if (result.outcome == PrintOutcome::Failed)
        AfxMessageBox(result.error, MB_OK | MB_ICONEXCLAMATION);
    return result.outcome == PrintOutcome::Printed;
}

} // namespace

void CView::OnFilePrint(UINT nID)
{
    ViewPrintProtocol<CView> protocol(*this);
    // ID_FILE_PRINT_DIRECT skips the print dialog; every other id shows it.
    ReportPrintResult(FilePrint(protocol, this, nID == ID_FILE_PRINT_DIRECT));
}

void CView::OnFilePrintPreview()
{
    const CWinApp* app = AfxGetApp();
    // Uses the application's page count when it is positive, and 1 otherwise, including when there
    // is no application.
    const int pages = app && app->m_nNumPreviewPages > 0 ? app->m_nNumPreviewPages : 1;
    ViewPrintProtocol<CView> protocol(*this);
    ReportPrintResult(FilePrintPreview(protocol, this, pages));
}

bool CView::PrintDirectTo(const QString& strPrinterName)
{
    const DirectPrintTarget target =
        ChooseDirectPrintTarget(strPrinterName, m_pDocument ? m_pDocument->GetPathName() : QString());
    QPrinter printer;
    ApplyDirectPrintTarget(printer, target);
    ViewPrintProtocol<CView> protocol(*this);
    // Passes no parent and the prepared printer, so no dialog appears; the notice of where the
    // output went is shown only after the pages were printed.
    const bool printed = ReportPrintResult(FilePrint(protocol, nullptr, true, &printer));
    if (printed && !target.notice.isEmpty())
        AfxMessageBox(target.notice, MB_OK | MB_ICONASTERISK);
    return printed;
}

bool CView::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    if (DispatchOwnMap(nID, nCode, pCmdUI, bQueryOnly))
        return true;
    // When the view has no document, a command its own map does not handle stays unhandled.
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly);
}

const CRuntimeClass CFormView::classCFormView{"CFormView", nullptr, &CView::classCView};

const CRuntimeClass* CFormView::GetRuntimeClass() const
{
    return &classCFormView;
}

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

bool CFormView::Create(CFrameWnd*, CCreateContext*)
{
    // Without the template, creation fails and nothing is built. The page is fixed at the form's
    // size and the scroll area does not resize it, so a frame smaller than the form scrolls rather
    // than squeezing the controls.
    const DialogTemplate* dlgTemplate = AfxFindDialog(m_nIDTemplate);
    if (!dlgTemplate)
        return false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setWidgetResizable(false);
    layout->addWidget(m_pScroll);
    auto* page = new QWidget;
    m_formSize = CreateControls(page, *dlgTemplate);
    page->setFixedSize(m_formSize);
    m_pScroll->setWidget(page);
    // Focusing the view passes the focus on to the page of controls.
    setFocusProxy(page);
    return true;
}

void CFormView::OnInitialUpdate()
{
    // Fills the controls from the members before the base class repaints.
    UpdateData(false);
    CView::OnInitialUpdate();
}

void CFormView::ResizeParentToFit(bool bShrinkOnly)
{
    auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
    // Only a normal-state MDI child frame is resized; a maximized or minimized one is left alone.
    if (!frame || frame->isMaximized() || frame->isMinimized())
        return;
    // Frame 400x300 around a 380x260 view gives chrome 20x40; with a 300x350 form the frame wants
    // 320x390, which bShrinkOnly bounds to 320x300.
    const QSize chrome = frame->size() - size();
    QSize wanted = m_formSize + chrome;
    if (bShrinkOnly)
        wanted = wanted.boundedTo(frame->size());
    frame->resize(wanted);
}
