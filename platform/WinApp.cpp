#include "WinApp.h"

#include "DocTemplate.h"
#include "Document.h"
#include "MDIFrameWnd.h"
#include "MessageBox.h"
#include "RecentFileList.h"
#include "Resources.h"
#include "View.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace {

CWinApp* g_pApp = nullptr;

ShellIntegration& Shell()
{
    static ShellIntegration integration;
    return integration;
}

const QString kRecentFileSection = QStringLiteral("Recent File List");
const QString kRecentFileEntry = QStringLiteral("File%1");
const QString kPreviewPagesKey = QStringLiteral("Settings/PreviewPages");
constexpr int kMaxMenuPathLength = 30;

} // namespace

void CCommandLineInfo::ParseParam(const QString& strParam, bool bFlag, bool)
{
    if (!bFlag && m_strFileName.isEmpty()) {
        m_strFileName = strParam;
        m_nShellCommand = FileOpen;
    }
}

const CRuntimeClass CWinApp::classCWinApp{"CWinApp", nullptr, &CCmdTarget::classCCmdTarget};

const CRuntimeClass* CWinApp::GetRuntimeClass() const
{
    return &classCWinApp;
}

const MessageMap* CWinApp::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        msg::Command<&CWinApp::OnAppExit>(ID_APP_EXIT),
        msg::UpdateCommandUI<&CWinApp::OnUpdateRecentFileMenu>(ID_FILE_MRU_FILE1),
        msg::CommandRange<&CWinApp::OnOpenRecentFile>(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16),
    };
    static const MessageMap map{CCmdTarget::GetMessageMap(), entries};
    return &map;
}

CWinApp::CWinApp(const char* lpszAppName)
{
    g_pApp = this;
    if (lpszAppName)
        m_pszAppName = QString::fromUtf8(lpszAppName);
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    if (m_pRecentFileList)
        SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    QApplication::exec();
    return AfxWinTerm();
}

CDocument* CWinApp::OpenDocumentFile(const QString& strFileName)
{
    if (m_templates.empty())
        return nullptr;
    for (CDocTemplate* docTemplate : m_templates) {
        if (CDocument* doc = docTemplate->FindDocument(strFileName)) {
            // Already open: bring its first window forward.
            POSITION pos = doc->GetFirstViewPosition();
            if (pos)
                if (CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame())
                    frame->ActivateFrame();
            return doc;
        }
    }
    return m_templates.front()->OpenDocumentFile(strFileName);
}

int CWinApp::DoMessageBox(const QString& strPrompt, UINT nType, UINT)
{
    const UINT buttons = nType & MB_TYPEMASK;
    if ((nType & MB_ICONMASK) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL))
        nType |= MB_ICONEXCLAMATION;
    platform::MessageBoxRequest request;
    request.owner = m_pMainWnd ? m_pMainWnd->GetSafeWidget() : nullptr;
    request.text = strPrompt;
    request.caption = m_pszAppName;
    request.nType = nType;
    return platform::ShowMessageBox(request);
}

void CWinApp::SetRegistryKey(const QString& strRegistryKey)
{
    m_pszRegistryKey = strRegistryKey;
    m_pszProfileName = m_pszAppName;
}

QSettings* CWinApp::CreateSettings() const
{
    return new QSettings(m_pszRegistryKey, m_pszProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    std::unique_ptr<QSettings> settings(CreateSettings());
    if (nMaxMRU != 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(kRecentFileSection, kRecentFileEntry,
                                                              static_cast<int>(nMaxMRU), kMaxMenuPathLength);
        m_pRecentFileList->ReadList(*settings);
    }
    m_nNumPreviewPages = settings->value(kPreviewPagesKey, 0).toInt();
}

void CWinApp::SaveStdProfileSettings()
{
    std::unique_ptr<QSettings> settings(CreateSettings());
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(*settings);
    if (m_nNumPreviewPages != 0)
        settings->setValue(kPreviewPagesKey, m_nNumPreviewPages);
    settings->sync();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.push_back(pTemplate);
}

void CWinApp::AddToRecentFileList(const QString& strPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(strPathName);
    RequestIdleUpdate();
}

void CWinApp::EnableShellOpen()
{
    if (Shell().enableShellOpen)
        Shell().enableShellOpen(*this);
}

void CWinApp::RegisterShellFileTypes(bool bCompat)
{
    if (Shell().registerShellFileTypes)
        Shell().registerShellFileTypes(*this, bCompat);
}

void SetShellIntegration(ShellIntegration integration)
{
    Shell() = std::move(integration);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        QString param = m_arguments[i];
        // Switches begin with "-" or "/". An absolute path also begins with
        // "/": an argument is a "/" switch only when it is one word that
        // names no existing file.
        const bool bSlashSwitch = param.startsWith(QLatin1Char('/')) && !param.mid(1).contains(QLatin1Char('/')) &&
                                  !QFileInfo::exists(param);
        const bool bFlag = param.size() > 1 && (param.startsWith(QLatin1Char('-')) || bSlashSwitch);
        if (bFlag)
            param.remove(0, 1);
        rCmdInfo.ParseParam(param, bFlag, i + 1 == m_arguments.size());
    }
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!AfxCallReportingErrors([&] {
                if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND))
                    OnFileNew();
            }))
            return false;
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: {
        CDocument* doc = nullptr;
        if (!AfxCallReportingErrors([&] { doc = OpenDocumentFile(rCmdInfo.m_strFileName); }))
            return false;
        return doc != nullptr;
    }
    default:
        return true;
    }
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    platform::FileDialogRequest request;
    request.bOpen = true;
    request.title = QStringLiteral("打开");
    request.owner = m_pMainWnd ? m_pMainWnd->GetSafeWidget() : nullptr;
    for (CDocTemplate* docTemplate : m_templates) {
        QString filterName;
        if (docTemplate->GetDocString(filterName, CDocTemplate::filterName))
            request.filters << filterName;
        QString ext;
        if (request.defaultSuffix.isEmpty() && docTemplate->GetDocString(ext, CDocTemplate::filterExt))
            request.defaultSuffix = ext.mid(1);
    }
    request.filters << QStringLiteral("所有文件 (*)");
    const std::optional<QString> path = platform::GetFileName(request);
    if (path)
        OpenDocumentFile(*path);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->GetSafeWidget()->close();
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return;
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetCount())
        return;
    const QString path = (*m_pRecentFileList)[nIndex];
    // A file that could not be read raises its error past this point and
    // stays in the list; one that was refused is taken out.
    if (OpenDocumentFile(path) == nullptr)
        m_pRecentFileList->Remove(nIndex);
    RequestIdleUpdate();
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pRecentFileList && m_pRecentFileList->GetCount() > 0);
}

void CWinApp::CloseAllDocuments(bool)
{
    for (CDocTemplate* docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

bool CWinApp::SaveAllModified()
{
    return true;
}

CMDIFrameWnd* CWinApp::GetMainFrame() const
{
    return dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
}

void CWinApp::RequestIdleUpdate()
{
    if (m_bIdlePending || !QCoreApplication::instance())
        return;
    m_bIdlePending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        m_bIdlePending = false;
        OnIdle();
    });
}

void CWinApp::OnIdle()
{
    if (CMDIFrameWnd* frame = GetMainFrame())
        frame->OnIdleUpdateCmdUI();
}

bool CWinApp::OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    return DispatchOwnMap(nID, nCode, pCmdUI, bQueryOnly);
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

QString AfxGetAppName()
{
    return g_pApp ? g_pApp->m_pszAppName : QString();
}

int AfxMessageBox(const QString& strText, UINT nType, UINT nIDHelp)
{
    if (g_pApp)
        return g_pApp->DoMessageBox(strText, nType, nIDHelp);
    platform::MessageBoxRequest request;
    request.text = strText;
    request.nType = nType;
    return platform::ShowMessageBox(request);
}

void AfxWinInit(const QStringList& arguments)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    app->m_arguments = arguments.mid(1);
    app->m_pszExeName = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).completeBaseName();
    if (app->m_pszAppName.isEmpty()) {
        app->m_pszAppName = AfxLoadString(AFX_IDS_APP_TITLE);
        if (app->m_pszAppName.isEmpty())
            app->m_pszAppName = app->m_pszExeName;
    }
}

int AfxWinTerm()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 0;
    app->CloseAllDocuments(true);
    if (app->m_pMainWnd) {
        QWidget* main = app->m_pMainWnd->GetSafeWidget();
        app->m_pMainWnd = nullptr;
        delete main;
    }
    const int code = app->ExitInstance();
    for (CDocTemplate* docTemplate : app->m_templates)
        delete docTemplate;
    app->m_templates.clear();
    app->m_pRecentFileList.reset();
    return code;
}

int AfxWinRun()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    if (!app->InitInstance()) {
        AfxWinTerm();
        return 1;
    }
    return app->Run();
}

int AfxWinMain(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    AfxWinInit(QApplication::arguments());
    return AfxWinRun();
}
