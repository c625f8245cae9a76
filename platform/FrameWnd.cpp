/*
 * Supplies the default frame behaviour that the MDI frames build on: creation hooks that accept
 * everything, a single view held in m_pView that serves as the active view and yields the active
 * document, and command routing that offers each command to that view before the frame's own map.
 * CreateView makes the view from the context's runtime class, attaches it to the current document
 * and remembers it. InitialUpdateFrame then runs the view's first update, shows the frame,
 * renumbers the document's frames and refreshes the title.
 */
#include "FrameWnd.h"

#include "Document.h"
#include "View.h"
#include "WinApp.h"

const CRuntimeClass CFrameWnd::classCFrameWnd{"CFrameWnd", nullptr, &CWnd::classCWnd};

const CRuntimeClass* CFrameWnd::GetRuntimeClass() const
{
    return &classCFrameWnd;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT&)
{
    return true;
}

int CFrameWnd::OnCreate(CREATESTRUCT*)
{
    return 0;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // A negative show command, such as the default -1, means plain SW_SHOW.
    ShowWindow(nCmdShow < 0 ? SW_SHOW : nCmdShow);
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pView;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle(bool) {}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible)
{
    if (CView* view = GetActiveView())
        view->OnInitialUpdate();
    if (bMakeVisible)
        ActivateFrame(-1);
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(true);
    AfxGetApp()->RequestIdleUpdate();
}

bool CFrameWnd::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly))
        return true;
    return DispatchOwnMap(nID, nCode, pCmdUI, bQueryOnly);
}

CView* CFrameWnd::CreateView(CCreateContext* pContext)
{
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(this, pContext)) {
        delete view;
        return nullptr;
    }
    if (pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(view);
    m_pView = view;
    return view;
}
