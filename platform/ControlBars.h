// The main window's tool bar and status bar.
#pragma once

#include "AfxDefs.h"

#include <QMargins>
#include <QString>

#include <vector>

class QToolBar;
class QStatusBar;
class QLabel;
class CWnd;

class CToolBar {
public:
    // A flat tool bar with a gripper, tool tips and status-bar prompts
    // (TBSTYLE_FLAT, CBRS_GRIPPER, CBRS_TOOLTIPS, CBRS_FLYBY).
    bool CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, QMargins rcBorders = {}, UINT nID = AFX_IDW_TOOLBAR);
    // Buttons from tool bar resource nIDResource, their images from bitmap nIDResource.
    bool LoadToolBar(UINT nIDResource);
    void EnableDocking(DWORD dwDockStyle);
    QToolBar* GetSafeBar() const { return m_pBar; }

private:
    QToolBar* m_pBar = nullptr;
    DWORD m_dwStyle = 0;
};

class CStatusBar {
public:
    bool Create(CWnd* pParentWnd, DWORD dwStyle = 0, UINT nID = AFX_IDW_STATUS_BAR);
    // Pane 0 (ID_SEPARATOR) is the message pane; the others show their
    // indicator's string while it is on.
    bool SetIndicators(const UINT* lpIDArray, int nIDCount);
    QString GetPaneText(int nIndex) const;
    QStatusBar* GetSafeBar() const { return m_pBar; }

private:
    QStatusBar* m_pBar = nullptr;
    std::vector<QLabel*> m_panes;
    std::vector<UINT> m_ids;
};
