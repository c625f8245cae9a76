/*
 * Frame of each tank document window, which the document template in Zelvon.cpp creates through
 * this class's runtime class; that names CreateObjectOf<CChildFrame> as the factory and
 * CMDIChildWnd as the base. It changes the base in only two ways: a fixed window style and
 * maximising on every activation.
 */
#include "ChildFrm.h"

const CRuntimeClass CChildFrame::classCChildFrame{"CChildFrame", &CreateObjectOf<CChildFrame>,
                                                  &CMDIChildWnd::classCMDIChildWnd};

const CRuntimeClass* CChildFrame::GetRuntimeClass() const
{
    return &classCChildFrame;
}

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

void CChildFrame::AssertValid() const
{
    CMDIChildWnd::AssertValid();
}

void CChildFrame::Dump(CDumpContext& dc) const
{
    CMDIChildWnd::Dump(dc);
}

const MessageMap* CChildFrame::GetMessageMap() const
{
    static const MessageMap map{CMDIChildWnd::GetMessageMap(), {}};
    return &map;
}

bool CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return false;
    // The style is assigned, not combined, so any style bits the base chose are dropped.
    cs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    return true;
}

void CChildFrame::ActivateFrame(int)
{
    // The requested show state is ignored, so every activation maximises.
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}
