/*
 * Main frame window. OnCreate adds a flat, dockable tool bar loaded from IDR_MAINFRAME and a
 * status bar with the panes below. A failure of either returns -1, which stops the frame from
 * being created.
 */
#include "MainFrm.h"

#include "Resource.h"

namespace {

// Status bar panes from left to right: the message pane, then the Caps Lock, Num Lock and Scroll
// Lock indicators.
const UINT indicators[] = {
    ID_SEPARATOR, // the message pane
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

} // namespace

// No factory here: InitInstance creates the main frame with new, not from its runtime class.
const CRuntimeClass CMainFrame::classCMainFrame{"CMainFrame", nullptr, &CMDIFrameWnd::classCMDIFrameWnd};

const CRuntimeClass* CMainFrame::GetRuntimeClass() const
{
    return &classCMainFrame;
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

void CMainFrame::AssertValid() const
{
    CMDIFrameWnd::AssertValid();
}

void CMainFrame::Dump(CDumpContext& dc) const
{
    CMDIFrameWnd::Dump(dc);
}

const MessageMap* CMainFrame::GetMessageMap() const
{
    static const MessageMap map{CMDIFrameWnd::GetMessageMap(), {}};
    return &map;
}

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIFrameWnd::PreCreateWindow(cs))
        return false;
    // Assigned rather than combined, so the frame opens maximised whatever the base chose.
    cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE;
    return true;
}

int CMainFrame::OnCreate(CREATESTRUCT* lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               QMargins(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) {
        AfxTrace("Failed to create toolbar\n");
        return -1;
    }

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators)))) {
        AfxTrace("Failed to create status bar\n");
        return -1;
    }

    // Docking needs both the bar and the frame enabled before DockControlBar places the bar, at
    // first at the top as CBRS_TOP sets.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}
