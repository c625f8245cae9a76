/*
 * Implements the application object and the process-level start and end around the Qt event loop.
 * The constructor sets a global pointer, and through it the free functions reach the one
 * application. AfxWinMain builds the QApplication. AfxWinInit fills in arguments and names,
 * AfxWinRun calls InitInstance then Run, and AfxWinTerm closes documents, deletes the main window,
 * runs ExitInstance and frees the templates. Documents are found or opened through the registered
 * templates in order; the first template creates new and not-yet-open files. Per-user settings
 * hold the recent-file list and the preview page count. Shell steps go through a replaceable
 * ShellIntegration.
 */
#include "WinApp.h"

#include "AppShell.h"
#include "DocTemplate.h"
#include "Document.h"
#include "MDIFrameWnd.h"
#include "MessageBox.h"
#include "RecentFileList.h"
#include "Resources.h"
#include "PrintJob.h"
#include "ShellCommandLine.h"
#include "View.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace {

// The most recently constructed application; its destructor clears it only if no later one has
// replaced it. The Afx free functions read it and fall back or do nothing while it is null.
CWinApp* g_pApp = nullptr;

ShellIntegration& Shell()
{
    // A function-local static is built on first use rather than during static initialisation.
    // SetShellIntegration assigns into it, so every later call sees the replacement.
    static ShellIntegration integration = DesktopShellIntegration();
    return integration;
}

const QString kRecentFileSection = QStringLiteral("Recent File List");
const QString kRecentFileEntry = QStringLiteral("File%1");
const QString kPreviewPagesKey = QStringLiteral("Settings/PreviewPages");
constexpr int kMaxMenuPathLength = 30;

} // namespace

// Its base is CCmdTarget's runtime class, so runtime-class queries walk from CWinApp up to
// CCmdTarget.
const CRuntimeClass CWinApp::classCWinApp{"CWinApp", nullptr, &CCmdTarget::classCCmdTarget};

const CRuntimeClass* CWinApp::GetRuntimeClass() const
{
    return &classCWinApp;
}

const MessageMap* CWinApp::GetMessageMap() const
{
    // The table and map are built once, on the first call, and the map is given CCmdTarget's map
    // as its parent. The update handler is registered for ID_FILE_MRU_FILE1 alone, while the open
    // handler covers the whole range through ID_FILE_MRU_FILE16.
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
    // A later-constructed application replaces this one as the global.
    g_pApp = this;
    if (lpszAppName)
        m_pszAppName = QString::fromUtf8(lpszAppName);
}

CWinApp::~CWinApp()
{
    // Clearing only when the pointer is still this one means destroying an older application does
    // not null out a newer one.
    if (g_pApp == this)
        g_pApp = nullptr;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    // Settings are written only when LoadStdProfileSettings created a list and nothing reset it
    // since. The /Unregister path resets it so that nothing is written back.
    if (m_pRecentFileList)
        SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // The loop's own return value is discarded. The status comes from AfxWinTerm, which ends by
    // calling ExitInstance.
    QApplication::exec();
    return AfxWinTerm();
}

CDocument* CWinApp::OpenDocumentFile(const QString& strFileName)
{
    if (m_templates.empty())
        return nullptr;
    // Each template is asked, in registration order, whether the path is already open. The first
    // match is activated and returned instead of opening a second copy. Otherwise the first
    // registered template opens the file.
    for (CDocTemplate* docTemplate : m_templates) {
        if (CDocument* doc = docTemplate->FindDocument(strFileName)) {
            // Already open: bring its first window forward.
            POSITION pos = doc->GetFirstViewPosition();
            // A document with no views has no frame to activate but is still returned.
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
    // Example: MB_OKCANCEL with no icon bits gets MB_ICONEXCLAMATION added; MB_YESNO, or
    // MB_OK|MB_ICONASTERISK, is left as it is. The third parameter is ignored.
    const UINT buttons = nType & MB_TYPEMASK;
    if ((nType & MB_ICONMASK) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL))
        nType |= MB_ICONEXCLAMATION;
    platform::MessageBoxRequest request;
    // Without a main window the box has no owner.
    request.owner = m_pMainWnd ? m_pMainWnd->GetSafeWidget() : nullptr;
    request.text = strPrompt;
    request.caption = m_pszAppName;
    request.nType = nType;
    return platform::ShowMessageBox(request);
}

void CWinApp::SetRegistryKey(const QString& strRegistryKey)
{
    m_pszRegistryKey = strRegistryKey;
    // The profile name copies the application name as it is now, so this must run after AfxWinInit
    // has settled m_pszAppName.
    m_pszProfileName = m_pszAppName;
}

QSettings* CWinApp::CreateSettings() const
{
    // The caller owns the returned object; each caller here wraps it in a unique_ptr.
    return new QSettings(m_pszRegistryKey, m_pszProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    std::unique_ptr<QSettings> settings(CreateSettings());
    // nMaxMRU of 0 creates no list, and then ExitInstance writes no settings unless a list already
    // existed.
    if (nMaxMRU != 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(kRecentFileSection, kRecentFileEntry,
                                                              static_cast<int>(nMaxMRU), kMaxMenuPathLength);
        m_pRecentFileList->ReadList(*settings);
    }
    // Read whatever nMaxMRU is; a missing key gives 0.
    m_nNumPreviewPages = settings->value(kPreviewPagesKey, 0).toInt();
}

void CWinApp::SaveStdProfileSettings()
{
    std::unique_ptr<QSettings> settings(CreateSettings());
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(*settings);
    // A count of 0 is not written, so an already stored value stays as it was rather than being
    // reset.
    if (m_nNumPreviewPages != 0)
        settings->setValue(kPreviewPagesKey, m_nNumPreviewPages);
    settings->sync();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // AfxWinTerm deletes every registered template, so the application takes ownership of the
    // pointer.
    m_templates.push_back(pTemplate);
}

void CWinApp::AddToRecentFileList(const QString& strPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(strPathName);
    // Even without a list, the idle update refreshes the recent-file menu state once pending
    // events are done.
    RequestIdleUpdate();
}

void CWinApp::EnableShellOpen()
{
    // Each hook is optional; an empty std::function turns the call into nothing.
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
    // The replacement lasts for the rest of the process, across later AfxWinInit and AfxWinTerm
    // cycles.
    Shell() = std::move(integration);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    ShellCommandLine parsed;
    // Resetting every field first means nothing from a previous parse survives; the command goes
    // back to FileNew and m_bShowSplash to true.
    rCmdInfo = CCommandLineInfo{};
    // On a parse failure the command becomes FileNothing and carries the error text, which
    // ProcessShellCommand shows before stopping.
    if (!ParseShellCommandLine(m_arguments, parsed)) {
        rCmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
        rCmdInfo.m_strError = parsed.m_strError;
        return;
    }
    // A plain cast between the enumerations; the static_asserts below pin FileOpen and
    // AppUnregister to matching values.
    rCmdInfo.m_nShellCommand = static_cast<CCommandLineInfo::ShellCommand>(parsed.m_nShellCommand);
    rCmdInfo.m_strFileName = parsed.m_strFileName;
    rCmdInfo.m_strPrinterName = parsed.m_strPrinterName;
    rCmdInfo.m_strDriverName = parsed.m_strDriverName;
    rCmdInfo.m_strPortName = parsed.m_strPortName;
}

// The two enumerations list the commands in the same order.
static_assert(static_cast<int>(CCommandLineInfo::FileOpen) == static_cast<int>(ShellCommandLine::FileOpen));
static_assert(static_cast<int>(CCommandLineInfo::AppUnregister) == static_cast<int>(ShellCommandLine::AppUnregister));

bool CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    // The error ends start-up before any command runs, and m_nEndStatus stays as it was (1 after
    // AfxWinInit).
    if (!rCmdInfo.m_strError.isEmpty()) {
        AfxMessageBox(rCmdInfo.m_strError, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A handler of ID_FILE_NEW in the message maps takes precedence, and OnFileNew runs only
        // when none handles it. Success also needs a main window to exist afterwards.
        if (!AfxCallReportingErrors([&] {
                if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND))
                    OnFileNew();
            }))
            return false;
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: {
        // When another running instance takes the file, this start ends with status 0 and opens
        // nothing.
        if (Shell().handOffOpen && Shell().handOffOpen(*this, rCmdInfo.m_strFileName)) {
            m_nEndStatus = 0;
            return false;
        }
        CDocument* doc = nullptr;
        if (!AfxCallReportingErrors([&] { doc = OpenDocumentFile(rCmdInfo.m_strFileName); }))
            return false;
        // A refused file (null document) also ends start-up, with status 1.
        return doc != nullptr;
    }
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // FilePrint passes an empty printer name to PrintDirectTo; FilePrintTo passes the named
        // printer. The driver and port names are not used.
        const QString printer =
            rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo ? rCmdInfo.m_strPrinterName : QString();
        // Printing is the whole job: start-up ends either way, with status 0 when it printed and 1
        // otherwise.
        m_nEndStatus = PrintDocumentFile(rCmdInfo.m_strFileName, printer) ? 0 : 1;
        return false;
    }
    case CCommandLineInfo::FileDDE:
        // No document: the requests will bring them.
        return true;
    case CCommandLineInfo::AppUnregister: {
        // The shell's registration, then the per-user settings; nothing of
        // them is written back at exit.
        QString notRemoved = Shell().unregisterShellFileTypes ? Shell().unregisterShellFileTypes(*this) : QString();
        std::unique_ptr<QSettings> settings(CreateSettings());
        // clear then sync removes every key. The status after sync tells whether the storage could
        // be written.
        settings->clear();
        settings->sync();
        if (settings->status() != QSettings::NoError)
            notRemoved += QStringLiteral("无法删除用户设置“%1”。\n").arg(settings->fileName());
        // Dropping the list and zeroing the count keep ExitInstance from writing the settings
        // back.
        m_pRecentFileList.reset();
        m_nNumPreviewPages = 0;
        // The end status becomes 0 only when everything was removed. Otherwise it stays 1, and the
        // collected messages are shown without their trailing newline.
        if (notRemoved.isEmpty()) {
            AfxMessageBox(QStringLiteral("%1 的文件类型注册和用户设置已删除。").arg(m_pszAppName), MB_OK | MB_ICONASTERISK);
            m_nEndStatus = 0;
        } else {
            AfxMessageBox(notRemoved.trimmed(), MB_OK | MB_ICONEXCLAMATION);
        }
        return false;
    }
    case CCommandLineInfo::FileNothing:
        break;
    }
    return true;
}

bool CWinApp::PrintDocumentFile(const QString& strFileName, const QString& strPrinterName)
{
    // Whether the file was already open decides whether it is closed afterwards. The || stops
    // asking templates after the first one that has the file.
    bool bWasOpen = false;
    for (CDocTemplate* docTemplate : m_templates)
        bWasOpen = bWasOpen || docTemplate->FindDocument(strFileName) != nullptr;
    CDocument* doc = nullptr;
    // A reported failure and a refused file both return here as not printed, with nothing to
    // close.
    if (!AfxCallReportingErrors([&] { doc = OpenDocumentFile(strFileName); }) || !doc)
        return false;
    POSITION pos = doc->GetFirstViewPosition();
    // Only the document's first view prints. A document without views counts as not printed but is
    // still closed if it was opened here.
    CView* view = pos ? doc->GetNextView(pos) : nullptr;
    const bool printed = view && view->PrintDirectTo(strPrinterName);
    if (!bWasOpen)
        doc->OnCloseDocument();
    return printed;
}

void CWinApp::OnFileNew()
{
    // An empty name asks the first template for a new, unnamed document; with no templates nothing
    // happens.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    platform::FileDialogRequest request;
    request.bOpen = true;
    request.title = QStringLiteral("打开");
    request.owner = m_pMainWnd ? m_pMainWnd->GetSafeWidget() : nullptr;
    // Each template adds its filter name. The first template with a filter extension sets the
    // default suffix minus its first character, so .xyz gives xyz.
    for (CDocTemplate* docTemplate : m_templates) {
        QString filterName;
        if (docTemplate->GetDocString(filterName, CDocTemplate::filterName))
            request.filters << filterName;
        QString ext;
        if (request.defaultSuffix.isEmpty() && docTemplate->GetDocString(ext, CDocTemplate::filterExt))
            request.defaultSuffix = ext.mid(1);
    }
    // The catch-all filter always comes last.
    request.filters << QStringLiteral("所有文件 (*)");
    const std::optional<QString> path = platform::GetFileName(request);
    // A cancelled dialog yields no value, and nothing is opened.
    if (path)
        OpenDocumentFile(*path);
}

void CWinApp::OnFilePrintSetup()
{
    FilePrintSetup(m_pMainWnd ? m_pMainWnd->GetSafeWidget() : nullptr);
}

void CWinApp::OnAppExit()
{
    // Closing the main widget lets its close handling run first, rather than quitting the event
    // loop directly.
    if (m_pMainWnd)
        m_pMainWnd->GetSafeWidget()->close();
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return;
    // Example: ID_FILE_MRU_FILE1 + 2 gives index 2, the third entry. An id at or past the list's
    // current count is ignored.
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetCount())
        return;
    // The path is copied, because Remove below changes what sits at this index.
    const QString path = (*m_pRecentFileList)[nIndex];
    // A file that could not be read raises its error past this point and
    // stays in the list; one that was refused is taken out.
    if (OpenDocumentFile(path) == nullptr)
        m_pRecentFileList->Remove(nIndex);
    RequestIdleUpdate();
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    // Only the first MRU id is mapped for updates; it is enabled only while the list has entries.
    pCmdUI->Enable(m_pRecentFileList && m_pRecentFileList->GetCount() > 0);
}

void CWinApp::CloseAllDocuments(bool)
{
    // The flag is ignored; nothing is saved or asked.
    for (CDocTemplate* docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

bool CWinApp::SaveAllModified()
{
    return true;
}

CMDIFrameWnd* CWinApp::GetMainFrame() const
{
    // Null when there is no main window or it is not an MDI frame; OnIdle then skips the update.
    return dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
}

void CWinApp::RequestIdleUpdate()
{
    // While one update is queued, further requests are dropped. Without a QCoreApplication nothing
    // is scheduled.
    if (m_bIdlePending || !QCoreApplication::instance())
        return;
    m_bIdlePending = true;
    // A zero-delay timer runs after the events now pending. The flag is cleared before OnIdle, so
    // OnIdle can itself queue another update.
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
    // Without an application the name is an empty string.
    return g_pApp ? g_pApp->m_pszAppName : QString();
}

int AfxMessageBox(const QString& strText, UINT nType, UINT nIDHelp)
{
    // Without an application the box has no owner, no caption and no default icon.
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
    // mid(1) drops the program path, and an empty list gives empty arguments.
    app->m_arguments = arguments.mid(1);
    // The status starts as failure; only commands that finish the job set 0.
    app->m_nEndStatus = 1;
    // completeBaseName keeps everything before the last dot, so /opt/x/my.app.bin gives my.app.
    app->m_pszExeName = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).completeBaseName();
    // The title falls back from the constructor's name to the AFX_IDS_APP_TITLE string, then to
    // the executable's base name.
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
    // The order matters. Documents close while frames still exist, then the main window goes, then
    // ExitInstance saves settings while the list still exists, and only then are templates and
    // list freed.
    app->CloseAllDocuments(true);
    if (app->m_pMainWnd) {
        QWidget* main = app->m_pMainWnd->GetSafeWidget();
        // The pointer is cleared before delete, so code run while the widget is destroyed sees no
        // main window.
        app->m_pMainWnd = nullptr;
        delete main;
    }
    const int code = app->ExitInstance();
    // Clearing the vector after deleting lets a later start in the same process begin with no
    // templates.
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
    // A failed InitInstance still goes through AfxWinTerm. The status is m_nEndStatus, for
    // instance 0 after a successful command-line print.
    if (!app->InitInstance()) {
        AfxWinTerm();
        return app->m_nEndStatus;
    }
    return app->Run();
}

int AfxWinMain(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    AfxWinInit(QApplication::arguments());
    return AfxWinRun();
}
