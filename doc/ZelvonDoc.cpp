/*
 * CMyDoc keeps no data of its own; the shared theTankData record stands in for it. A new document
 * resets that record to defaults. Before a save, OnSaveDocument copies the first view's form
 * fields into the record. Serialize then writes the record as one tank file block. Loading reads
 * nothing through the archive, because the record is expected to be filled already.
 */
#include "ZelvonDoc.h"

#include "ZelvonView.h"

#include "TankData.h"
#include "TankFile.h"

// The factory and the link to CDocument's class let the framework create this document from its
// runtime class.
const CRuntimeClass CMyDoc::classCMyDoc{"CMyDoc", &CreateObjectOf<CMyDoc>, &CDocument::classCDocument};

const CRuntimeClass* CMyDoc::GetRuntimeClass() const
{
    return &classCMyDoc;
}

CMyDoc::CMyDoc() = default;

CMyDoc::~CMyDoc() = default;

void CMyDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The archive receives the whole 192-byte block, header and payload, in a single write,
        // then a flush.
        const TankFileBlock block = MakeTankFileBlock(theTankData);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar.Flush();
    }
    // Loading reads nothing: the reader has already placed the record.
}

void CMyDoc::AssertValid() const
{
    CDocument::AssertValid();
}

void CMyDoc::Dump(CDumpContext& dc) const
{
    CDocument::Dump(dc);
}

const MessageMap* CMyDoc::GetMessageMap() const
{
    // With no entries of its own, every command lookup passes on to CDocument's map.
    static const MessageMap map{CDocument::GetMessageMap(), {}};
    return &map;
}

bool CMyDoc::OnNewDocument()
{
    // Setting the first byte to zero is enough to make the name empty.
    theTankData.szName[0] = '\0';
    theTankData.bHorizontal = 1;
    theTankData.dDiameter = 0.0;
    theTankData.dLength = 0.0;
    theTankData.dDensity = 0.0;
    theTankData.dStep = 0.0;
    theTankData.nDiameterUnit = 0;
    theTankData.nLengthUnit = 0;
    theTankData.nDensityUnit = 0;
    theTankData.nValueUnit = 0;
    theTankData.nKind = 0;
    return CDocument::OnNewDocument();
}

bool CMyDoc::OnOpenDocument(const QString& lpszPathName)
{
    return CDocument::OnOpenDocument(lpszPathName);
}

bool CMyDoc::OnSaveDocument(const QString& lpszPathName)
{
    // Only the first view is read. If it is not a CMyView, the save goes ahead with the record as
    // it already stands.
    POSITION pos = GetFirstViewPosition();
    auto* pView = dynamic_cast<CMyView*>(pos ? GetNextView(pos) : nullptr);
    if (pView) {
        // A field that does not convert has been reported; the save goes on
        // with the members as the exchange left them.
        pView->UpdateData(true);

        SetTankName(theTankData, ToCp936(pView->m_strName));
        theTankData.dDiameter = pView->m_dDiameter;
        theTankData.dLength = pView->m_dLength;
        theTankData.dDensity = pView->m_dDensity;
        theTankData.nDiameterUnit = pView->m_cbDiameterUnit.GetCurSel();
        theTankData.nLengthUnit = pView->m_cbLengthUnit.GetCurSel();
        theTankData.nDensityUnit = pView->m_cbDensityUnit.GetCurSel();
        theTankData.nValueUnit = pView->m_cbStepUnit.GetCurSel();
        theTankData.nKind = pView->m_cbStepKind.GetCurSel();
        theTankData.dStep = pView->m_dStep;
        // Selection 0 stores 0. Every other result, including CB_ERR (−1) when nothing is
        // selected, stores 1.
        theTankData.bHorizontal = pView->m_cbShape.GetCurSel() != 0 ? 1 : 0;
    }
    return CDocument::OnSaveDocument(lpszPathName);
}
