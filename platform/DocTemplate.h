// The document template: which document, frame and view classes make up a
// document window, its resources (menu, icon, document string), and the
// documents it has open.
#pragma once

#include "CmdTarget.h"

#include <QString>

#include <vector>

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    // The fields of the document string, separated by "\n".
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    static const CRuntimeClass classCDocTemplate;
    const CRuntimeClass* GetRuntimeClass() const override;

    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    bool GetDocString(QString& rString, DocStringIndex index) const;
    UINT GetResourceID() const { return m_nIDResource; }

    // An empty path makes a new, untitled document.
    virtual CDocument* OpenDocumentFile(const QString& strPathName, bool bMakeVisible = true) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);

    // The open document with this path, if any.
    CDocument* FindDocument(const QString& strPathName) const;
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);
    void CloseAllDocuments();

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    QString m_strDocStrings;
    std::vector<CDocument*> m_docList;
};

class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;

    CDocument* OpenDocumentFile(const QString& strPathName, bool bMakeVisible = true) override;
    // The document name and a number counting up over the whole run: My1, My2, ...
    void SetDefaultTitle(CDocument* pDocument) override;

private:
    int m_nUntitledCount = 0;
};

// The same file, however the path was written.
QString AfxFullPath(const QString& strPath);
