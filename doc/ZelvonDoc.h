// The tank document. It holds no data: the record travels through
// theTankData, filled by the file reader before the window is built and from
// the document's first form just before a save.
#pragma once

#include "Afx.h"

class CMyDoc : public CDocument {
public:
    static const CRuntimeClass classCMyDoc;
    const CRuntimeClass* GetRuntimeClass() const override;

    CMyDoc();
    ~CMyDoc() override;

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    const MessageMap* GetMessageMap() const override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& lpszPathName) override;
    bool OnSaveDocument(const QString& lpszPathName) override;
};
