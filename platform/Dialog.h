// Modal dialogs built from a dialog template.
#pragma once

#include "Wnd.h"

#include <QDialog>

class CDialog : public QDialog, public CWnd {
public:
    static const CRuntimeClass classCDialog;
    const CRuntimeClass* GetRuntimeClass() const override;
    const MessageMap* GetMessageMap() const override;

    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    QWidget* GetSafeWidget() const override { return const_cast<CDialog*>(this); }

    // Builds the dialog, runs it and returns IDOK or IDCANCEL.
    virtual int DoModal();
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    void reject() override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    bool m_bBuilt = false;
};
