// The file type of tank files in the desktop shell (freedesktop.org), written
// into the user's own data and configuration folders at every start:
//
//   $XDG_DATA_HOME/mime/packages/<appId>-tank.xml   the type, "My Document", and the glob *.chc
//   $XDG_DATA_HOME/applications/<appId>.desktop     the program: open (FILE) and print (/p FILE)
//   $XDG_DATA_HOME/icons/hicolor/NxN/mimetypes/     the file icon (icon 129)
//   $XDG_DATA_HOME/icons/hicolor/NxN/apps/          the program's icon (icon 128), when given
//   $XDG_CONFIG_HOME/mimeapps.list                  the program as the type's default
//
// The extension is ours only while nobody else claims it: when another type
// already has the glob *.chc (in any shared-mime-info folder), the type is
// still registered, without the glob, and no default is written; when the
// user has chosen another program for our type, that choice stays. A file
// whose folder cannot be written is skipped without a message. Files are
// rewritten only when their content differs.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

struct XdgDirs {
    QString dataHome;       // XDG_DATA_HOME, default ~/.local/share
    QString configHome;     // XDG_CONFIG_HOME, default ~/.config
    QStringList dataDirs;   // XDG_DATA_DIRS, default /usr/local/share:/usr/share
    QStringList configDirs; // XDG_CONFIG_DIRS, default /etc/xdg
    static XdgDirs FromEnvironment();
};

struct ShellRegistration {
    QString appId = QStringLiteral("zelvon");
    QString appName = QStringLiteral("Zelvon");
    QString executable;                                          // absolute path of the program
    QString mimeType = QStringLiteral("application/x-zelvon-tank");
    QString typeComment = QStringLiteral("My Document");
    QString pattern = QStringLiteral("*.chc");
    QImage documentIcon; // icon 129, the tank file's icon
    QImage appIcon;      // icon 128; optional

    QString DesktopFileName() const { return appId + QStringLiteral(".desktop"); }
    QString MimePackageName() const { return appId + QStringLiteral("-tank.xml"); }
    QString MimeIconName() const { return QString(mimeType).replace(u'/', u'-'); }
};

struct ShellRegistrationReport {
    QStringList written;       // files now as registration wants them
    QStringList skipped;       // files that could not be written (or removed)
    QString extensionOwner;    // the other type that owns the pattern, empty when it is ours
    QString defaultOwner;      // the other program chosen for our type, empty when none
    bool associationWritten = false; // the pattern and the default are ours
};

enum class ShellCacheRefresh {
    None,     // leave the desktop's caches (update-mime-database) alone
    Detached, // refresh them in the background when something changed
};

// RegisterShellFileTypes.
ShellRegistrationReport RegisterShellFileTypes(const ShellRegistration& registration,
                                               const XdgDirs& dirs = XdgDirs::FromEnvironment(),
                                               ShellCacheRefresh refresh = ShellCacheRefresh::Detached);

// /Unregister: removes what registration wrote; a default that names another
// program is left alone. (The per-user settings are the caller's to clear.)
ShellRegistrationReport UnregisterShellFileTypes(const ShellRegistration& registration,
                                                 const XdgDirs& dirs = XdgDirs::FromEnvironment(),
                                                 ShellCacheRefresh refresh = ShellCacheRefresh::Detached);

// The Exec value of a desktop entry that runs `executable` with `arguments`
// (field codes such as %f are passed through unquoted).
QString DesktopExecLine(const QString& executable, const QStringList& arguments);
