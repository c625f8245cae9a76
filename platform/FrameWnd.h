// Frame windows: what the main window and the document windows share. A frame
// routes commands to its active view first, then handles them itself.
#pragma once

#include "Wnd.h"

class CView;
class CDocument;
class CDocTemplate;

struct CREATESTRUCT {
    DWORD style = 0;
    QString lpszName;
};

// What a new document window is made of.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
public:
    static const CRuntimeClass classCFrameWnd;
    const CRuntimeClass* GetRuntimeClass() const override;

    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    virtual bool LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd = nullptr,
                           CCreateContext* pContext = nullptr) = 0;
    // Called once the window exists; -1 makes LoadFrame fail.
    virtual int OnCreate(CREATESTRUCT* lpCreateStruct);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual CView* GetActiveView() const;
    virtual CDocument* GetActiveDocument() const;
    virtual void OnUpdateFrameTitle(bool bAddToTitle);

    void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible);

    bool OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI = nullptr, bool bQueryOnly = false) override;

    DWORD GetStyle() const { return m_dwStyle; }
    // The resource number the frame was loaded from (its menu, icon and title).
    UINT GetResourceID() const { return m_nIDHelp; }

    int m_nWindow = -1; // the window's number on its document; 0 when it is the only one

protected:
    CView* CreateView(CCreateContext* pContext);

    DWORD m_dwStyle = 0;
    UINT m_nIDHelp = 0;
    QString m_strTitle;
    CView* m_pView = nullptr;
};
