// The multiple-document main window and its document windows, on QMdiArea.
//
// The main window owns one QAction per command id, shared by its menus and
// its tool bar; before a menu shows and whenever the program is idle, each
// action asks the command route for its state, and a command that nobody on
// the route handles is disabled. It shows the document template's menu while
// a document window is open and its own menu otherwise, translates its
// accelerator table before a focused control sees the key, opens dropped
// files, and lists the open windows in its Window menu.
#pragma once

#include "FrameWnd.h"

#include <QMainWindow>
#include <QMdiSubWindow>

#include <map>
#include <vector>

class QMdiArea;
class QMenu;
class CMDIChildWnd;
struct AcceleratorEntry;

class CMDIFrameWnd : public QMainWindow, public CFrameWnd {
public:
    static const CRuntimeClass classCMDIFrameWnd;
    const CRuntimeClass* GetRuntimeClass() const override;
    const MessageMap* GetMessageMap() const override;

    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    QWidget* GetSafeWidget() const override { return const_cast<CMDIFrameWnd*>(this); }

    bool LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    bool OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI = nullptr, bool bQueryOnly = false) override;
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() const override;
    void OnUpdateFrameTitle(bool bAddToTitle) override;

    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(class CToolBar* pBar);

    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetChildFrames() const;
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }

    // The action of a command, created on first use.
    QAction* GetCommandAction(UINT nID);
    // Runs a command as a menu item would: only when the route enables it.
    bool SendCommand(UINT nID);
    bool IsCommandEnabled(UINT nID);
    // Brings every action, the menus, the recent files and the title up to date.
    void OnIdleUpdateCmdUI();
    // The menu resource shown: the main window's, or the document template's.
    UINT GetMenuID() const { return m_nShownMenu; }
    // The popups of the menu bar as shown.
    QList<QMenu*> GetMenuPopups() const;

    // Window menu commands.
    void OnWindowNew();
    void OnMDIWindowCascade();
    void OnMDIWindowTile();
    void OnMDIWindowArrange();
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    // Tool bar and status bar: shown or hidden, with a check mark.
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    void RegisterControlBar(UINT nID, QWidget* pBar);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowMenu(UINT nMenuID);
    const std::vector<QMenu*>& BuildMenu(UINT nMenuID);
    void FillPopup(QMenu* menu, const struct MenuItemResource& popup);
    void UpdateMenuActions(QMenu* menu);
    void UpdateRecentFileItems();
    void UpdateWindowList(QMenu* menu);
    bool TranslateAccelerator(QKeyEvent* event);

    QMdiArea* m_pMdiArea = nullptr;
    std::map<UINT, QAction*> m_actions;
    std::map<UINT, std::vector<QMenu*>> m_menus;
    std::map<UINT, QWidget*> m_controlBars;
    std::vector<QAction*> m_windowListActions;
    const std::vector<AcceleratorEntry>* m_pAccelerators = nullptr;
    UINT m_nShownMenu = 0;
    QString m_strShownTitle;
};

class CMDIChildWnd : public QMdiSubWindow, public CFrameWnd {
public:
    static const CRuntimeClass classCMDIChildWnd;
    const CRuntimeClass* GetRuntimeClass() const override;

    CMDIChildWnd();
    ~CMDIChildWnd() override;

    QWidget* GetSafeWidget() const override { return const_cast<CMDIChildWnd*>(this); }

    bool LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd = nullptr,
                   CCreateContext* pContext = nullptr) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() const override;
    void OnUpdateFrameTitle(bool bAddToTitle) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    // Closes the window now, and with its last window the document.
    void DestroyWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_bDestroying = false;
};
