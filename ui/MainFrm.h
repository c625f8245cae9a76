// The main window: tool bar and status bar around the document windows.
#pragma once

#include "Afx.h"

class CMainFrame : public CMDIFrameWnd {
public:
    static const CRuntimeClass classCMainFrame;
    const CRuntimeClass* GetRuntimeClass() const override;

    CMainFrame();
    ~CMainFrame() override;

    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    const MessageMap* GetMessageMap() const override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;

    int OnCreate(CREATESTRUCT* lpCreateStruct) override;

protected:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};
