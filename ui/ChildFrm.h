// A document window: one tank form, always shown maximised when it comes forward.
#pragma once

#include "Afx.h"

class CChildFrame : public CMDIChildWnd {
public:
    static const CRuntimeClass classCChildFrame;
    const CRuntimeClass* GetRuntimeClass() const override;

    CChildFrame();
    ~CChildFrame() override;

    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    const MessageMap* GetMessageMap() const override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
};
