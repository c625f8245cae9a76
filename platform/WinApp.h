// The application object: start-up, the command line, the document templates,
// the per-user settings with the recent-file list, and the commands the
// application serves (New, Open, recent files, Exit).
#pragma once

#include "CmdTarget.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CDocument;
class CDocTemplate;
class CMDIFrameWnd;
class CRecentFileList;
class CWnd;
class QSettings;

// What the command line asks for (see ParseShellCommandLine for its forms).
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    bool m_bShowSplash = true;
    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    QString m_strError; // a command line that cannot be carried out: what is wrong, with the usage
};

int AfxWinTerm();

class CWinApp : public CCmdTarget {
public:
    static const CRuntimeClass classCWinApp;
    const CRuntimeClass* GetRuntimeClass() const override;
    const MessageMap* GetMessageMap() const override;

    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual bool InitInstance();
    virtual int ExitInstance();
    // The event loop; returns ExitInstance's code.
    virtual int Run();
    virtual CDocument* OpenDocumentFile(const QString& strFileName);
    // Shows a message box captioned with the application title; a box with
    // an OK button and no icon of its own gets the exclamation icon.
    virtual int DoMessageBox(const QString& strPrompt, UINT nType, UINT nIDPrompt);

    void SetRegistryKey(const QString& strRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    void Enable3dControlsStatic() {}
    void AddDocTemplate(CDocTemplate* pTemplate);
    void AddToRecentFileList(const QString& strPathName);
    // The shell's file-type registration and open requests; done by the
    // shell integration when it is installed (SetShellIntegration).
    void EnableShellOpen();
    void RegisterShellFileTypes(bool bCompat = false);

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the command line. False ends the start: because it failed
    // (the user has been told), or because the command was all there was to
    // do (print, unregister, a file handed to the running instance), which
    // m_nEndStatus then tells.
    bool ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // The shell's print: opens the file, prints it without the print dialog
    // (CView::PrintDirectTo) and closes it again unless it was open before.
    // Returns whether it printed; failures have been reported.
    bool PrintDocumentFile(const QString& strFileName, const QString& strPrinterName);

    void OnFileNew();
    void OnFileOpen();
    // ID_FILE_PRINT_SETUP: the printer set-up dialog for the jobs that follow.
    void OnFilePrintSetup();
    void OnAppExit();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    // Closes every document, without asking: documents are never modified.
    void CloseAllDocuments(bool bEndSession);
    bool SaveAllModified();

    QSettings* CreateSettings() const;
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    CMDIFrameWnd* GetMainFrame() const;
    // Schedules a state update of menus, tool bar and title for when events are done.
    void RequestIdleUpdate();
    // Runs it now.
    void OnIdle();

    bool OnCmdMsg(UINT nID, UINT nCode, CCmdUI* pCmdUI = nullptr, bool bQueryOnly = false) override;

    QString m_pszAppName;
    QString m_pszRegistryKey;
    QString m_pszProfileName;
    QString m_pszExeName;
    QStringList m_arguments; // the command line, program name excluded
    CWnd* m_pMainWnd = nullptr;
    int m_nNumPreviewPages = 0;
    // The exit status when the start ends without the event loop: 1 when it
    // failed, 0 when the command line's work was done.
    int m_nEndStatus = 1;

private:
    friend int AfxWinTerm();
    std::vector<CDocTemplate*> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    bool m_bIdlePending = false;
};

// The shell integration's part of start-up. The desktop's (AppShell.h) is
// installed from the start; tests may put another in its place.
struct ShellIntegration {
    std::function<void(CWinApp&)> enableShellOpen;
    std::function<void(CWinApp&, bool bCompat)> registerShellFileTypes;
    // A start with a file name while another instance runs: true when that
    // instance took the file (this start then ends).
    std::function<bool(CWinApp&, const QString& strFileName)> handOffOpen;
    // /Unregister: removes the file type's registration; returns what the
    // user is told besides the removal of the settings (what could not be
    // removed), empty when all went.
    std::function<QString(CWinApp&)> unregisterShellFileTypes;
};
void SetShellIntegration(ShellIntegration integration);

CWinApp* AfxGetApp();
QString AfxGetAppName();
// A message box of the application (see CWinApp::DoMessageBox).
int AfxMessageBox(const QString& strText, UINT nType = MB_OK, UINT nIDHelp = 0);

// Start-up and end of the application around its event loop. AfxWinMain
// needs a QApplication; AfxWinInit and AfxWinTerm let tests run the
// application's start and end, several times in one process.
int AfxWinMain(int argc, char* argv[]);
void AfxWinInit(const QStringList& arguments);
// Start-up, the event loop and the end: the process's exit status, not 0
// when the start failed.
int AfxWinRun();
// Closes the main window and every document, then runs ExitInstance.
int AfxWinTerm();

// Forms here host only the layer's own controls; nothing to prepare.
inline void AfxEnableControlContainer() {}
