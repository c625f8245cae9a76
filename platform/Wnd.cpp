/*
 * Implements the window base's shared services and dialog data exchange, with its number parsing.
 * UpdateData runs a subclass's DoDataExchange with a CDataExchange. Each DDX_ call prepares a
 * control by id from m_controls, which CreateControls fills from a dialog template. A failed
 * conversion calls Fail, which refocuses that control and throws CUserException, and UpdateData
 * turns that into false. Numbers are shown with AfxFormatDouble and read with AfxParseDouble,
 * which checks the decimal grammar itself before std::from_chars and treats underflow as zero and
 * overflow as failure.
 */
#include "Wnd.h"

#include "Controls.h"
#include "DialogTemplate.h"
#include "FrameWnd.h"
#include "MessageBox.h"
#include "WinApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <charconv>
#include <algorithm>
#include <cmath>

const CRuntimeClass CWnd::classCWnd{"CWnd", nullptr, &CCmdTarget::classCCmdTarget};

const CRuntimeClass* CWnd::GetRuntimeClass() const
{
    return &classCWnd;
}

bool CWnd::UpdateData(bool bSaveAndValidate)
{
    // The exchange object lives only for this call; its last prepared control is the one Fail
    // refocuses.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return false;
    }
    return true;
}

void CWnd::DoDataExchange(CDataExchange*) {}

int CWnd::MessageBox(const QString& text, const QString& caption, UINT nType)
{
    platform::MessageBoxRequest request;
    request.owner = GetSafeWidget();
    request.text = text;
    // A null caption means the application title; an empty but non-null caption stays empty.
    request.caption = caption.isNull() ? AfxGetAppName() : caption;
    request.nType = nType;
    return platform::ShowMessageBox(request);
}

QWidget* CWnd::GetDlgItem(int nID) const
{
    const auto it = m_controls.find(nID);
    // Ids not built from the template give null, which DDX_Text treats as nothing to exchange.
    return it == m_controls.end() ? nullptr : it->second;
}

void CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = GetSafeWidget();
    switch (nCmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    // SW_SHOWNORMAL and SW_RESTORE both return the widget to its normal state; unknown codes fall
    // back to show().
    case SW_SHOWNORMAL:
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
    }
}

void CWnd::UpdateWindow()
{
    GetSafeWidget()->repaint();
}

void CWnd::DragAcceptFiles(bool bAccept)
{
    GetSafeWidget()->setAcceptDrops(bAccept);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame never returns itself; the nearest enclosing
    // CFrameWnd wins.
    for (QWidget* w = GetSafeWidget()->parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

void CWnd::OnControlNotify(int nID, UINT nCode)
{
    // Errors from the routed command are reported, not propagated. The idle update runs either
    // way, so menus reflect what the handler changed. AfxGetApp must be non-null here.
    AfxCallReportingErrors([&] { OnCmdMsg(static_cast<UINT>(nID), nCode); });
    AfxGetApp()->RequestIdleUpdate();
}

QSize CWnd::CreateControls(QWidget* page, const DialogTemplate& dlgTemplate)
{
    return platform::BuildDialogControls(page, dlgTemplate, this, m_controls);
}

QWidget* CDataExchange::PrepareCtrl(int nIDC)
{
    m_pLastControl = m_pDlgWnd->GetDlgItem(nIDC);
    // Each prepare resets the edit flag, so Fail selects text only when the last control was
    // prepared as an edit.
    m_bEditLastControl = false;
    return m_pLastControl;
}

QWidget* CDataExchange::PrepareEditCtrl(int nIDC)
{
    QWidget* w = PrepareCtrl(nIDC);
    m_bEditLastControl = true;
    return w;
}

void CDataExchange::Fail()
{
    // Focus and selection are restored only when saving; in both directions the exchange ends by
    // throwing.
    if (m_pLastControl && m_bSaveAndValidate) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(m_pLastControl); edit && m_bEditLastControl)
            edit->selectAll();
    }
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& rControl)
{
    // The control is attached only once, and later exchanges keep it. A control of another type
    // casts to null.
    if (!rControl.GetSafeCombo())
        rControl.Attach(qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC)));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CListCtrl& rControl)
{
    if (!rControl.GetSafeView())
        rControl.Attach(dynamic_cast<platform::ReportView*>(pDX->PrepareCtrl(nIDC)));
}

void DDX_Text(CDataExchange* pDX, int nIDC, QString& value)
{
    // A missing control, or one that is not a QLineEdit, is skipped in both directions.
    auto* edit = qobject_cast<QLineEdit*>(pDX->PrepareEditCtrl(nIDC));
    if (!edit)
        return;
    if (pDX->m_bSaveAndValidate)
        value = edit->text();
    else
        edit->setText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    auto* edit = qobject_cast<QLineEdit*>(pDX->PrepareEditCtrl(nIDC));
    if (!edit)
        return;
    if (!pDX->m_bSaveAndValidate) {
        edit->setText(AfxFormatDouble(value));
        return;
    }
    double d = 0;
    // Only the first 31 characters are parsed, so a longer text is judged by its prefix: 31 digits
    // followed by an x are accepted as the 31-digit number.
    if (!AfxParseDouble(edit->text().left(31), d)) {
        AfxMessageBox(QStringLiteral("请键入一个数。"), MB_OK | MB_ICONEXCLAMATION);
        // Fail throws, so value is left unchanged on refusal.
        pDX->Fail();
    }
    value = d;
}

QString AfxFormatDouble(double value)
{
    // %.15g drops trailing zeros: 0.1 shows as 0.1 and 1e20 as 1e+20.
    return QString::asprintf("%.*g", 15, value);
}

namespace {

// Roughly where the first significant digit of a decimal text stands: positive
// for numbers of magnitude 1 and above. Only its sign is used.
long DecimalMagnitude(const char* p, const char* end)
{
    // Examples: "0.005" counts two leading fraction zeros and gives -2; "123e-5" gives 3 - 5 = -2;
    // "1e400" gives 1 + 400 = 401.
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    long position = 0; // digits before the point, once the first significant one is seen
    long leadingFractionZeros = 0;
    bool significant = false, afterPoint = false;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (!significant && *p == '0') {
            if (afterPoint)
                ++leadingFractionZeros;
        } else {
            significant = true;
            if (!afterPoint)
                ++position;
        }
    }
    long exponent = 0;
    if (p < end) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        for (; p < end; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 100000L);
        if (negative)
            exponent = -exponent;
    }
    return (position > 0 ? position : -leadingFractionZeros) + exponent;
}

} // namespace

bool AfxParseDouble(const QString& text, double& value)
{
    const QByteArray latin = text.toLatin1(); // characters outside Latin-1 become '?', never a digit
    const char* p = latin.constData();
    const char* end = p + latin.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Only spaces and tabs are trimmed; any other whitespace makes the text invalid.
    while (p < end && blank(*p))
        ++p;
    while (end > p && blank(end[-1]))
        --end;
    // sign? digits [. digits] [e sign? digits], with at least one digit in the mantissa
    const char* q = p;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    int mantissaDigits = 0;
    while (q < end && *q >= '0' && *q <= '9')
        ++q, ++mantissaDigits;
    if (q < end && *q == '.') {
        ++q;
        while (q < end && *q >= '0' && *q <= '9')
            ++q, ++mantissaDigits;
    }
    // A lone sign, a lone point or an empty text has no mantissa digit and is refused; "5." and
    // ".5" pass.
    if (mantissaDigits == 0)
        return false;
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        int expDigits = 0;
        while (q < end && *q >= '0' && *q <= '9')
            ++q, ++expDigits;
        // An e with no exponent digits, as in "3e", is refused.
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as "1,5" or "inf", fails here.
    if (q != end)
        return false;
    // std::from_chars does not accept a leading plus, so it is skipped; a minus is kept.
    const char* first = (*p == '+') ? p + 1 : p;
    double d = 0;
    const auto res = std::from_chars(first, end, d, std::chars_format::general);
    // from_chars reports out of range for both overflow and underflow, so the magnitude of the
    // text decides: "-1e-400" becomes -0.0 and "1e400" is refused.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small for a double is zero; too large is not a number the form can hold.
        if (DecimalMagnitude(first, end) > 0)
            return false;
        d = (*first == '-') ? -0.0 : 0.0;
    } else if (res.ec != std::errc() || res.ptr != end) {
        return false;
    }
    value = d;
    return true;
}
