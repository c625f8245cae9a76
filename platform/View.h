// Views: the window that shows a document inside its frame, and the form
// view, whose controls come from a dialog template.
#pragma once

#include "Wnd.h"

#include <QWidget>

class QScrollArea;
class CDocument;
class CFrameWnd;
struct CCreateContext;
struct CREATESTRUCT;

// Printing's device context and job state, defined by the printing layer.
class CDC;
class CPrintInfo;

class CView : public QWidget, public CWnd {
public:
    static const CRuntimeClass classCView;
    const CRuntimeClass* GetRuntimeClass() const override;
    const MessageMap* GetMessageMap() const override;

    CView();
    ~CView() override;

    QWidget* GetSafeWidget() const override { return const_cast<CView*>(this); }
    CDocument* GetDocument() const { return m_pDocument; }

    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Builds the view's contents inside its frame.
    virtual bool Create(CFrameWnd* pParentFrame, CCreateContext* pContext);
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, long lHint, CObject* pHint);

    // The print protocol, in the order the framework calls it. The defaults
    // print nothing; the printing layer drives them. OnPrepareDC gives the
    // framework's answer for a printing DC: page 1, then only pages up to
    // the maximum page, so that every job ends.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual bool OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    // The route: the view's own map, then its document's.
    bool OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI = nullptr, bool bQueryOnly = false) override;

    // ID_FILE_PRINT (with the print dialog) and ID_FILE_PRINT_DIRECT
    // (without it): this view's job on the application's printer.
    void OnFilePrint(UINT nID);
    // ID_FILE_PRINT_PREVIEW: the preview window, with the number of pages
    // side by side that the user's settings hold.
    void OnFilePrintPreview();
    // The shell's print (/p, /pt, print requests): without the print dialog
    // on the named printer, or the default one when the name is empty; where
    // there is no such printer, into a PDF file beside the document, and the
    // user is told where. Returns whether the pages were printed; a failure
    // has been reported.
    bool PrintDirectTo(const QString& strPrinterName);

    // Next and previous pane: a view without split windows has none to go to.
    void OnNextPaneCmd() {}

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

class CFormView : public CView {
public:
    static const CRuntimeClass classCFormView;
    const CRuntimeClass* GetRuntimeClass() const override;

    explicit CFormView(UINT nIDTemplate);

    bool Create(CFrameWnd* pParentFrame, CCreateContext* pContext) override;
    // The first exchange from members to controls.
    void OnInitialUpdate() override;
    // Sizes the frame to the form; with bShrinkOnly it only ever gets smaller.
    void ResizeParentToFit(bool bShrinkOnly = true);

    QSize FormSize() const { return m_formSize; }

protected:
    UINT m_nIDTemplate;

private:
    QScrollArea* m_pScroll = nullptr;
    QSize m_formSize;
};
