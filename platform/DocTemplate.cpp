/*
 * Creates the document, frame and view that make up a document window from runtime-class records,
 * and tracks the documents it made. CMultiDocTemplate::OpenDocumentFile sets the order. It makes
 * the document, which registers it here, then makes the frame with a create context naming the
 * document and view class. Next it either starts an untitled document or loads the file, and last
 * it runs the frame's initial update. Each document points back through m_pDocTemplate, set by
 * AddDocument and cleared by RemoveDocument.
 */
#include "DocTemplate.h"

#include "Document.h"
#include "FrameWnd.h"
#include "MDIFrameWnd.h"
#include "Resources.h"
#include "View.h"
#include "WinApp.h"

#include <QFileInfo>

QString AfxFullPath(const QString& strPath)
{
    const QFileInfo info(strPath);
    const QString canonical = info.canonicalFilePath();
    // A path to a file that does not exist has no canonical form and falls back to the absolute
    // path.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

const CRuntimeClass CDocTemplate::classCDocTemplate{"CDocTemplate", nullptr, &CCmdTarget::classCCmdTarget};

const CRuntimeClass* CDocTemplate::GetRuntimeClass() const
{
    return &classCDocTemplate;
}

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass),
      m_strDocStrings(AfxLoadString(nIDResource))
{
}

CDocTemplate::~CDocTemplate()
{
    CloseAllDocuments();
}

bool CDocTemplate::GetDocString(QString& rString, DocStringIndex index) const
{
    // A missing or empty field returns false with an empty string.
    rString = AfxExtractSubString(m_strDocStrings, index);
    return !rString.isEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // An object of the wrong class is deleted, and nothing is registered.
    CObject* object = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    // The frame is parented to the main window, if there is one, and gets the create context so it
    // can make the view.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, app ? app->m_pMainWnd : nullptr,
                          &context)) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
            child->DestroyWindow();
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CDocTemplate::FindDocument(const QString& strPathName) const
{
    const QString full = AfxFullPath(strPathName);
    // Full paths are compared, so two spellings of one file match. Untitled documents never match.
    for (CDocument* doc : m_docList)
        if (!doc->GetPathName().isEmpty() && doc->GetPathName() == full)
            return doc;
    return nullptr;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    std::erase(m_docList, pDoc);
    pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments()
{
    // The loop ends only because each close removes the document from m_docList, as ~CDocument
    // does through RemoveDocument.
    while (!m_docList.empty())
        m_docList.back()->OnCloseDocument();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& strPathName, bool bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    const bool bAutoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = false; // a failed frame must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = bAutoDelete;
    if (!frame) {
        // The frame failed, so the document is deleted directly; its destructor removes it from
        // m_docList.
        delete doc;
        return nullptr;
    }
    auto* child = dynamic_cast<CMDIChildWnd*>(frame);
    if (strPathName.isEmpty()) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (child)
                child->DestroyWindow();
            return nullptr;
        }
        // The counter rises only after a successful new document, so a failed attempt uses no
        // number. After two untitled documents, the next title ends in 3.
        ++m_nUntitledCount;
    } else {
        if (!doc->OnOpenDocument(strPathName)) {
            if (child)
                child->DestroyWindow();
            return nullptr;
        }
        // The path is set after loading, which normalises it and retitles the frames.
        doc->SetPathName(strPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    QString name;
    GetDocString(name, docName);
    if (name.isEmpty())
        name = QStringLiteral("无标题");
    pDocument->SetTitle(name + QString::number(m_nUntitledCount + 1));
}
