// The tank form: the tank's name, shape, sizes and density with their units,
// the step of the table, a query, and the result list and fields.
#pragma once

#include "Afx.h"
#include "Resource.h"

#include "TankTable.h"

class CMyDoc;

class CMyView : public CFormView {
public:
    static const CRuntimeClass classCMyView;
    const CRuntimeClass* GetRuntimeClass() const override;

    enum { IDD = IDD_MY_FORM };

    CMyView();
    ~CMyView() override;

    CMyDoc* GetDocument() const;

    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    const MessageMap* GetMessageMap() const override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Heading, rule and footer of a printed page; called by OnPrint only.
    void PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo);

    void OnSelChangeStepKind();
    void OnSelChangeQueryKind();
    void OnCalculate();
    void OnQuery();
    // ID_FILE_SAVE_TEXT: the table of the form's values into a text file.
    void OnFileSaveText();

    CComboBox m_cbQueryUnit;
    CListCtrl m_list;
    CComboBox m_cbStepUnit;
    CComboBox m_cbDensityUnit;
    CComboBox m_cbLengthUnit;
    CComboBox m_cbDiameterUnit;
    CComboBox m_cbShape;
    CComboBox m_cbStepKind;
    CComboBox m_cbQueryKind;
    QString m_strName;
    double m_dDiameter;
    double m_dLength;
    double m_dDensity;
    double m_dStep;
    QString m_strHeight;
    QString m_strVolume;
    QString m_strMass;
    double m_dQuery;

private:
    // The values an action reads: members and the selections of the lists,
    // with the kind and unit lists of the table (step) or of the query.
    TankInput FormInput(const CComboBox& kindList, const CComboBox& unitList) const;
    void ShowRefusal(CalcError error);
};
