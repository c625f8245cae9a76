#include "AppShell.h"

#include "DocTemplate.h"
#include "FrameWnd.h"
#include "Object.h"
#include "Resources.h"
#include "ShellRegistration.h"
#include "ShellRequest.h"
#include "Wnd.h"

#include <QCoreApplication>
#include <QIcon>
#include <QWidget>

namespace {

QImage IconImage(UINT nID)
{
    const QIcon icon = AfxLoadIcon(nID);
    return icon.isNull() ? QImage() : icon.pixmap(32, 32).toImage();
}

// What the shell learns of the program: its file, title and icons, and the
// document type of its first template.
ShellRegistration RegistrationOf(const CWinApp& app)
{
    ShellRegistration reg;
    reg.appName = app.m_pszAppName;
    reg.executable = QCoreApplication::applicationFilePath();
    if (auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd))
        reg.appIcon = IconImage(frame->GetResourceID());
    if (!app.GetDocTemplates().empty()) {
        const CDocTemplate* docTemplate = app.GetDocTemplates().front();
        QString name, ext;
        if (docTemplate->GetDocString(name, CDocTemplate::regFileTypeName) && !name.isEmpty())
            reg.typeComment = name;
        if (docTemplate->GetDocString(ext, CDocTemplate::filterExt) && ext.startsWith(u'.'))
            reg.pattern = QLatin1Char('*') + ext;
        reg.documentIcon = IconImage(docTemplate->GetResourceID());
    }
    return reg;
}

QWidget* MainWidget(const CWinApp& app)
{
    return app.m_pMainWnd ? app.m_pMainWnd->GetSafeWidget() : nullptr;
}

ShellRequestServer* ServerOf(const CWinApp& app)
{
    QWidget* main = MainWidget(app);
    return main ? main->findChild<ShellRequestServer*>() : nullptr;
}

// A request that passed the channel's parser. Its file is only ever opened
// as a document; nothing in it is run.
void CarryOut(CWinApp& app, const ShellRequest& request)
{
    switch (request.kind) {
    case ShellRequest::Open:
        AfxCallReportingErrors([&] { app.OpenDocumentFile(request.file); });
        if (QWidget* main = MainWidget(app)) {
            main->raise();
            main->activateWindow();
        }
        break;
    case ShellRequest::Print:
        app.PrintDocumentFile(request.file, QString());
        break;
    case ShellRequest::PrintTo:
        app.PrintDocumentFile(request.file, request.printer);
        break;
    }
}

void EnableShellOpen(CWinApp& app)
{
    QWidget* main = MainWidget(app);
    if (!main || ServerOf(app))
        return;
    // The server lives as long as the main window. Where another instance
    // already listens, that one serves the requests.
    auto* server = new ShellRequestServer(main);
    if (!server->Listen()) {
        delete server;
        return;
    }
    QObject::connect(server, &ShellRequestServer::requestReceived, main,
                     [&app](const ShellRequest& request) { CarryOut(app, request); });
}

void RegisterFileTypes(CWinApp& app, bool)
{
    // A folder that cannot be written is skipped without a message.
    RegisterShellFileTypes(RegistrationOf(app));
}

bool HandOffOpen(CWinApp& app, const QString& strFileName)
{
    if (const ShellRequestServer* server = ServerOf(app); server && server->IsListening())
        return false; // this is the running instance
    return HandOffOpenRequest(strFileName);
}

QString Unregister(CWinApp& app)
{
    const ShellRegistrationReport report = UnregisterShellFileTypes(RegistrationOf(app));
    if (report.skipped.isEmpty())
        return QString();
    return QStringLiteral("以下文件无法删除：\n%1\n").arg(report.skipped.join(QLatin1Char('\n')));
}

} // namespace

ShellIntegration DesktopShellIntegration()
{
    ShellIntegration integration;
    integration.enableShellOpen = EnableShellOpen;
    integration.registerShellFileTypes = RegisterFileTypes;
    integration.handOffOpen = HandOffOpen;
    integration.unregisterShellFileTypes = Unregister;
    return integration;
}
