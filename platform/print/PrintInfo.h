// The state of one print job or preview, as the job loop and the view share it.
#pragma once

#include "CDC.h"

#include <climits>

class QPrinter;
class QWidget;

class CPrintInfo {
public:
    // A job whose length is not known yet has no maximum page; GetMaxPage
    // then answers kNoMaxPage.
    static constexpr int kNoMaxPage = INT_MAX;

    int m_nCurPage = 1;               // the page being prepared or drawn; the loop advances it
    CRect m_rectDraw;                 // the drawing area of the current page, device units
    bool m_bContinuePrinting = true;  // cleared by OnPrepareDC to end the job
    bool m_bPreview = false;          // the job draws a print preview
    bool m_bDirect = false;           // print without the print dialog
    QPrinter* m_pPrinter = nullptr;   // the printer of the job (may be null for a device-only job)
    QWidget* m_pDialogParent = nullptr; // parent of the print dialog

    // Pages the user chose in the print dialog; m_nToPage 0: to the end.
    int m_nFromPage = 1;
    int m_nToPage = 0;

    void SetMaxPage(int nMaxPage) { m_nMaxPage = nMaxPage; }
    int GetMaxPage() const { return m_nMaxPage; }
    bool HasMaxPage() const { return m_nMaxPage != kNoMaxPage; }

private:
    int m_nMaxPage = kNoMaxPage;
};
