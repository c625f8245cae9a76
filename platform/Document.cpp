/*
 * Provides the document side of document/view. CArchive reads and writes a QIODevice and turns
 * short writes, read errors and failed flushes into a CFileException. CDocument keeps its views,
 * title and path, loads and saves itself through Serialize, and closes when its last view goes if
 * auto-delete is set. Saving writes through QSaveFile, so the target file is replaced only when
 * serialisation and the commit both succeed. File commands reach the document through its message
 * map and then its template.
 */
#include "Document.h"

#include "DocTemplate.h"
#include "MDIFrameWnd.h"
#include "MessageBox.h"
#include "View.h"
#include "WinApp.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

CArchive::CArchive(QIODevice* pDevice, Mode nMode, QString strFileName)
    : m_pDevice(pDevice), m_nMode(nMode), m_strFileName(std::move(strFileName))
{
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    const qint64 n = m_pDevice->write(static_cast<const char*>(lpBuf), nMax);
    // Any write shorter than requested throws, including a partial one.
    if (n != static_cast<qint64>(nMax))
        throw CFileException(m_strFileName, m_pDevice->errorString(), CFileException::Operation::Write);
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    const qint64 n = m_pDevice->read(static_cast<char*>(lpBuf), nMax);
    // A short or zero-byte read means the end of the data. Only a negative result is an error.
    if (n < 0)
        throw CFileException(m_strFileName, m_pDevice->errorString(), CFileException::Operation::Read);
    return static_cast<UINT>(n);
}

void CArchive::Flush()
{
    // Only file devices are flushed; other devices pass.
    if (auto* file = qobject_cast<QFileDevice*>(m_pDevice); file && !file->flush())
        throw CFileException(m_strFileName, file->errorString(), CFileException::Operation::Write);
}

const CRuntimeClass CDocument::classCDocument{"CDocument", nullptr, &CCmdTarget::classCCmdTarget};

const CRuntimeClass* CDocument::GetRuntimeClass() const
{
    return &classCDocument;
}

const MessageMap* CDocument::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        msg::Command<&CDocument::OnFileClose>(ID_FILE_CLOSE),
        msg::Command<&CDocument::OnFileSave>(ID_FILE_SAVE),
        msg::Command<&CDocument::OnFileSaveAs>(ID_FILE_SAVE_AS),
    };
    static const MessageMap map{CCmdTarget::GetMessageMap(), entries};
    return &map;
}

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Each view's back pointer is cleared so no view points at a deleted document.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const QString& strTitle)
{
    m_strTitle = strTitle;
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(true);
    if (CWinApp* app = AfxGetApp())
        app->RequestIdleUpdate();
}

void CDocument::SetPathName(const QString& strPathName, bool bAddToMRU)
{
    // The normalised path is stored, and the title becomes its file name alone, such as
    // report.dat.
    m_strPathName = AfxFullPath(strPathName);
    SetTitle(QFileInfo(m_strPathName).fileName());
    if (bAddToMRU)
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

POSITION CDocument::GetFirstViewPosition() const
{
    // Positions are 1-based, and 0 means the end. With two views: 1 gives view 0 and moves to 2; 2
    // gives view 1 and moves to 0.
    return m_views.empty() ? 0 : 1;
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    CView* view = m_views[rPosition - 1];
    rPosition = rPosition < m_views.size() ? rPosition + 1 : 0;
    return view;
}

void CDocument::AddView(CView* pView)
{
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    std::erase(m_views, pView);
    pView->m_pDocument = nullptr;
    // m_bClosing stops this from calling back into OnCloseDocument while that method removes the
    // views.
    if (m_views.empty() && m_bAutoDelete && !m_bClosing) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame(); frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    const int n = static_cast<int>(frames.size());
    for (int i = 0; i < n; ++i) {
        // A single frame gets 0, meaning no number in its title. Three frames get 1, 2 and 3.
        frames[static_cast<std::size_t>(i)]->m_nWindow = n == 1 ? 0 : i + 1;
        frames[static_cast<std::size_t>(i)]->OnUpdateFrameTitle(true);
    }
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& strPathName)
{
    QFile file(strPathName);
    if (!file.open(QIODevice::ReadOnly)) {
        CFileException(strPathName, file.errorString(), CFileException::Operation::Open).ReportError();
        return false;
    }
    // Contents are cleared only after the file opens, so a file that fails to open leaves the
    // document as it was. A failed load clears them again and leaves the document empty.
    DeleteContents();
    try {
        CArchive ar(&file, CArchive::load, strPathName);
        Serialize(ar);
    } catch (const CException& e) {
        e.ReportError();
        DeleteContents();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& strPathName)
{
    QSaveFile file(strPathName);
    if (!file.open(QIODevice::WriteOnly)) {
        CFileException(strPathName, file.errorString(), CFileException::Operation::Write).ReportError();
        return false;
    }
    try {
        CArchive ar(&file, CArchive::store, strPathName);
        Serialize(ar);
    } catch (const CException& e) {
        // Cancelling leaves the existing file on disk unchanged.
        file.cancelWriting();
        e.ReportError();
        return false;
    }
    if (!file.commit()) {
        CFileException(strPathName, file.errorString(), CFileException::Operation::Write).ReportError();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    m_bClosing = true;
    // Each frame takes its views with it.
    while (!m_views.empty()) {
        CView* view = m_views.front();
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
            frame->DestroyWindow();
        else
            RemoveView(view);
    }
    DeleteContents();
    // After delete this, nothing may touch the object. Callers must not use the document
    // afterwards.
    if (m_bAutoDelete)
        delete this;
    else
        m_bClosing = false;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

bool CDocument::SaveModified()
{
    return true; // nothing to ask: unsaved edits are not tracked
}

bool CDocument::DoSave(const QString& strPathName, bool bReplace)
{
    QString path = strPathName;
    if (path.isEmpty()) {
        platform::FileDialogRequest request;
        request.bOpen = false;
        request.title = QStringLiteral("另存为");
        QString name = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
        QString filterName, filterExt;
        if (m_pDocTemplate) {
            m_pDocTemplate->GetDocString(filterName, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(filterExt, CDocTemplate::filterExt);
        }
        if (!filterExt.isEmpty()) {
            // The first character of the extension field is dropped: ".txt" gives the suffix txt,
            // and an untitled document's title gets ".txt" appended as the suggested name.
            request.defaultSuffix = filterExt.mid(1);
            if (m_strPathName.isEmpty() && !name.isEmpty() && QFileInfo(name).suffix().isEmpty())
                name += filterExt;
        }
        if (!filterName.isEmpty())
            request.filters << filterName;
        request.filters << QStringLiteral("所有文件 (*)");
        request.fileName = name;
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
            request.owner = app->m_pMainWnd->GetSafeWidget();
        const std::optional<QString> chosen = platform::GetFileName(request);
        if (!chosen)
            return false;
        path = *chosen;
        // A chosen name without a suffix gets the default one. A name ending in "." is kept as
        // written.
        if (!request.defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
            path += QLatin1Char('.') + request.defaultSuffix;
    }
    if (!OnSaveDocument(path))
        return false;
    // With bReplace false the document saves a copy and keeps its own path and title.
    if (bReplace)
        SetPathName(path);
    return true;
}

bool CDocument::DoFileSave()
{
    if (m_strPathName.isEmpty())
        return DoSave(QString());
    return DoSave(m_strPathName);
}

bool CDocument::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    // The document's own map is tried first, then the template's.
    if (DispatchOwnMap(nID, nCode, pCmdUI, bQueryOnly))
        return true;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(QString());
}
