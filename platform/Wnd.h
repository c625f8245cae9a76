// CWnd: what the program's windows have in common, whatever Qt widget stands
// behind them: controls addressed by id, data exchange with the program's
// members, message boxes, showing and painting.
#pragma once

#include "CmdTarget.h"

#include <QSize>
#include <QString>

#include <map>

class QWidget;
class CFrameWnd;
class CDataExchange;
class CComboBox;
class CListCtrl;
struct DialogTemplate;

class CWnd : public CCmdTarget {
public:
    static const CRuntimeClass classCWnd;
    const CRuntimeClass* GetRuntimeClass() const override;

    // The Qt widget that is this window.
    virtual QWidget* GetSafeWidget() const = 0;

    // Moves the controls' contents into the members (true) or the members
    // into the controls (false). Returns false when a field failed to convert;
    // the user has then been told, and the exchange stopped at that field.
    bool UpdateData(bool bSaveAndValidate = true);
    virtual void DoDataExchange(CDataExchange* pDX);

    // A message box owned by this window; the caption defaults to the
    // application title.
    int MessageBox(const QString& text, const QString& caption = QString(), UINT nType = MB_OK);

    // A control built from this window's dialog template, or null.
    QWidget* GetDlgItem(int nID) const;

    void ShowWindow(int nCmdShow);
    void UpdateWindow();
    void DragAcceptFiles(bool bAccept = true);
    CFrameWnd* GetParentFrame() const;

    // A control reports a notification (BN_CLICKED, CBN_SELCHANGE): routed
    // like a command, with the framework's errors reported.
    void OnControlNotify(int nID, UINT nCode);

protected:
    // Builds the controls of a template on `page`; returns the page's size.
    QSize CreateControls(QWidget* page, const DialogTemplate& dlgTemplate);

    std::map<int, QWidget*> m_controls;
};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, bool bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    QWidget* PrepareCtrl(int nIDC);
    QWidget* PrepareEditCtrl(int nIDC);
    // Returns the focus to the last prepared control and ends the exchange.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    QWidget* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
};

// Attaches a member to the control of that id on the first exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& rControl);
void DDX_Control(CDataExchange* pDX, int nIDC, CListCtrl& rControl);
// The text of an edit field.
void DDX_Text(CDataExchange* pDX, int nIDC, QString& value);
// A number in an edit field: shown with 15 significant digits, read from the
// field's first 31 characters. A text that is not a number is refused with
// "请键入一个数。", the focus goes back to the field and the exchange stops.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// The number a field's text stands for: blanks around it are allowed; only
// decimal notation is a number ("inf", "nan" and hexadecimal are not).
bool AfxParseDouble(const QString& text, double& value);
QString AfxFormatDouble(double value);
