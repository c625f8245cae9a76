/*
 * The application object. InitInstance sets up the profile, the tank document template, the main
 * frame and the shell registration, then acts on the command line. Every open goes through
 * OpenDocumentFile, which reads the file into the process-wide theTankData before the framework
 * builds a document window. New clears that record first. The message map sends About and New
 * here, and Open and Print Setup to the base.
 */
#include "Zelvon.h"

#include "AboutDlg.h"
#include "ChildFrm.h"
#include "MainFrm.h"
#include "Resource.h"
#include "ZelvonDoc.h"
#include "ZelvonView.h"

#include "TankData.h"
#include "TankFile.h"

#include <QFile>

#include <cstring>
#include <filesystem>

CMyApp theApp;

CMyApp::CMyApp() = default;

CMyApp::~CMyApp() = default;

const MessageMap* CMyApp::GetMessageMap() const
{
    // About and New are handled by this class; Open and Print Setup go to the base's handlers.
    static const MessageMapEntry entries[] = {
        msg::Command<&CMyApp::OnAppAbout>(ID_APP_ABOUT),
        msg::Command<&CMyApp::OnFileNew>(ID_FILE_NEW),
        msg::Command<&CWinApp::OnFileOpen>(ID_FILE_OPEN),
        msg::Command<&CWinApp::OnFilePrintSetup>(ID_FILE_PRINT_SETUP),
    };
    static const MessageMap map{CWinApp::GetMessageMap(), entries};
    return &map;
}

bool CMyApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    // Loads the stored settings, with a recent-file list of four entries.
    LoadStdProfileSettings(4);

    // Ties the IDR_MYTYPE resources to the document, child frame and view classes that the
    // framework creates for each tank.
    auto* pDocTemplate = new CMultiDocTemplate(IDR_MYTYPE, RUNTIME_CLASS(CMyDoc), RUNTIME_CLASS(CChildFrame),
                                               RUNTIME_CLASS(CMyView));
    AddDocTemplate(pDocTemplate);

    auto* pMainFrame = new CMainFrame;
    // On failure the frame is deleted here and startup stops.
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME)) {
        delete pMainFrame;
        return false;
    }
    m_pMainWnd = pMainFrame;
    m_pMainWnd->DragAcceptFiles();

    EnableShellOpen();
    RegisterShellFileTypes(true);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return false;

    pMainFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pMainFrame->UpdateWindow();
    return true;
}

CDocument* CMyApp::OpenDocumentFile(const QString& lpszFileName)
{
    // The path is built from the name in the local 8-bit file name encoding.
    const std::filesystem::path path(QFile::encodeName(lpszFileName).toStdString());
    const TankFileResult result = ReadTankFile(path, theTankData);
    // A rejected file gets a message and no window. A file that cannot be opened throws
    // CFileException with the reader's cause. Only an accepted record reaches the framework.
    switch (result.status) {
    case TankFileStatus::Rejected:
        DoMessageBox(QStringLiteral("非贮槽文件或文件损坏！"), MB_OK, 0);
        return nullptr;
    case TankFileStatus::NotOpened:
        throw CFileException(lpszFileName, QString::fromStdString(result.cause), CFileException::Operation::Open);
    case TankFileStatus::Accepted:
        break;
    }
    return CWinApp::OpenDocumentFile(lpszFileName);
}

void CMyApp::OnFileNew()
{
    // Every field becomes zero, then the shape is set to horizontal, all before the framework's
    // New runs.
    std::memset(&theTankData, 0, sizeof theTankData);
    theTankData.bHorizontal = 1;
    CWinApp::OnFileNew();
}

void CMyApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    // Modal: returns only once the box is closed.
    aboutDlg.DoModal();
}
