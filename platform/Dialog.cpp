/*
 * Runs modal dialogs whose widgets are built from a dialog template looked up by id. DoModal
 * builds the widgets once per object, calls OnInitDialog before every run, and then either hands
 * the dialog to a modal handler registered with the platform or runs Qt's event loop. IDOK and
 * IDCANCEL clicks reach OnOK and OnCancel through the message map. Qt's reject, which Escape and
 * the close button trigger, goes to OnCancel too.
 */
#include "Dialog.h"

#include "DialogTemplate.h"
#include "MessageBox.h"
#include "Resources.h"
#include "WinApp.h"

const CRuntimeClass CDialog::classCDialog{"CDialog", nullptr, &CWnd::classCWnd};

const CRuntimeClass* CDialog::GetRuntimeClass() const
{
    return &classCDialog;
}

const MessageMap* CDialog::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        msg::Clicked<&CDialog::OnOK>(IDOK),
        msg::Clicked<&CDialog::OnCancel>(IDCANCEL),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : QDialog(pParentWnd ? pParentWnd->GetSafeWidget() : nullptr), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

int CDialog::DoModal()
{
    if (!m_bBuilt) {
        const DialogTemplate* dlgTemplate = AfxFindDialog(m_nIDTemplate);
        // Returns -1 when no template has this id, and nothing is built.
        if (!dlgTemplate)
            return -1;
        // A dialog without a parent is placed over the main window, if there is one.
        if (!parentWidget() && AfxGetApp() && AfxGetApp()->m_pMainWnd)
            setParent(AfxGetApp()->m_pMainWnd->GetSafeWidget(), windowFlags());
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setWindowTitle(dlgTemplate->caption);
        setWindowIcon(AfxLoadIcon(128));
        setFixedSize(CreateControls(this, *dlgTemplate));
        m_bBuilt = true;
    }
    OnInitDialog();
    if (const auto& handler = platform::CurrentModalDialogHandler())
        return handler(*this);
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // If UpdateData(true) fails, the dialog stays open.
    if (!UpdateData(true))
        return;
    done(QDialog::Accepted);
}

void CDialog::OnCancel()
{
    done(QDialog::Rejected);
}

void CDialog::reject()
{
    OnCancel();
}
