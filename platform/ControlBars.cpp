/*
 * Builds the main window's tool bar and status bar as Qt widgets and registers each with its MDI
 * frame under its id. CToolBar::CreateEx must run before LoadToolBar and EnableDocking, because
 * both work on the QToolBar it makes. LoadToolBar also reads the style bits that CreateEx stored.
 * CStatusBar::Create must come before SetIndicators, which adds one label per id and keeps labels
 * and ids in two parallel vectors that GetPaneText reads by index.
 */
#include "ControlBars.h"

#include "MDIFrameWnd.h"
#include "Resources.h"

#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

bool CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, QMargins rcBorders, UINT nID)
{
    // Only an MDI frame can host the bar. A second call on the same object fails instead of making
    // another bar.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (!frame || m_pBar)
        return false;
    m_dwStyle = dwStyle;
    m_pBar = new QToolBar(frame);
    // The id goes into the object name, so each bar created with a different id gets a distinct
    // name.
    m_pBar->setObjectName(QStringLiteral("toolBar%1").arg(nID));
    m_pBar->setContentsMargins(rcBorders);
    // The gripper style makes the bar movable, and dynamic sizing makes it floatable.
    m_pBar->setMovable(dwStyle & CBRS_GRIPPER);
    m_pBar->setFloatable(dwStyle & CBRS_SIZE_DYNAMIC);
    m_pBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Flat buttons are the tool bar's own look (TBSTYLE_FLAT).
    Q_UNUSED(dwCtrlStyle);
    if (!(dwStyle & WS_VISIBLE))
        m_pBar->hide();
    frame->RegisterControlBar(nID, m_pBar);
    return true;
}

bool CToolBar::LoadToolBar(UINT nIDResource)
{
    // Fails when CreateEx has not run or when the resource table has no tool bar with this id.
    const auto& bars = AfxGetResources().toolBars;
    const auto it = bars.find(nIDResource);
    if (!m_pBar || it == bars.end())
        return false;
    const ToolBarResource& res = it->second;
    // The bitmap holds the button images side by side. Button image k is cut at x = k * cxButton;
    // with cxButton 16, image 2 spans x 32 to 47.
    const QImage strip = AfxLoadBitmap(nIDResource);
    auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pBar->parentWidget());
    m_pBar->setIconSize(QSize(res.cxButton, res.cyButton));
    int image = 0;
    for (UINT nID : res.items) {
        if (nID == ID_SEPARATOR) {
            m_pBar->addSeparator();
            continue;
        }
        // Each button uses the frame's action for its command id. Separators use no image.
        QAction* action = frame->GetCommandAction(nID);
        if (!strip.isNull())
            action->setIcon(QIcon(QPixmap::fromImage(strip.copy(image * res.cxButton, 0, res.cxButton, res.cyButton))));
        // The image counter advances even when the bitmap is missing, so images stay matched to
        // buttons.
        ++image;
        m_pBar->addAction(action);
        // Tips are kept only when CreateEx was given the matching style bit.
        if (!(m_dwStyle & CBRS_TOOLTIPS))
            action->setToolTip(QString());
        if (!(m_dwStyle & CBRS_FLYBY))
            action->setStatusTip(QString());
    }
    return true;
}

void CToolBar::EnableDocking(DWORD dwDockStyle)
{
    // If none of the four alignment bits is set, the set stays empty. m_pBar must already exist.
    Qt::ToolBarAreas areas;
    if (dwDockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    m_pBar->setAllowedAreas(areas);
}

bool CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (!frame || m_pBar)
        return false;
    m_pBar = new QStatusBar(frame);
    m_pBar->setSizeGripEnabled(true);
    frame->setStatusBar(m_pBar);
    if (!(dwStyle & WS_VISIBLE))
        m_pBar->hide();
    frame->RegisterControlBar(nID, m_pBar);
    return true;
}

bool CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (!m_pBar)
        return false;
    // lpIDArray must hold nIDCount ids. A count of zero or less adds no pane.
    for (int i = 0; i < nIDCount; ++i) {
        const UINT nID = lpIDArray[i];
        auto* pane = new QLabel(m_pBar);
        if (nID == ID_SEPARATOR) {
            // The message pane: the idle message; prompts are shown over it.
            pane->setText(AfxLoadString(AFX_IDS_IDLEMESSAGE));
            m_pBar->addWidget(pane, 1);
        } else {
            // An indicator pane, as wide as its text. Qt cannot tell whether
            // Caps Lock, Num Lock or Scroll Lock is on, so the text is not shown.
            const QString text = AfxLoadString(nID);
            // The pane is its text's width plus 8 pixels; text 30 pixels wide gives a minimum of
            // 38.
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 8);
            pane->setAlignment(Qt::AlignCenter);
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pane->setToolTip(text);
            m_pBar->addPermanentWidget(pane);
        }
        // Both vectors grow together, so index i names the same pane in each.
        m_panes.push_back(pane);
        m_ids.push_back(nID);
    }
    return true;
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    // Pane 0 reports a temporary message while one is showing, and otherwise its label text.
    // Create must have run. An index outside the panes gives an empty string.
    if (nIndex == 0 && !m_pBar->currentMessage().isEmpty())
        return m_pBar->currentMessage();
    return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size()) ? m_panes[static_cast<std::size_t>(nIndex)]->text()
                                                                     : QString();
}
