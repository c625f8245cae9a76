/*
 * Registers and unregisters the program's file type in the user's freedesktop.org folders.
 * RegisterShellFileTypes first asks which other type claims the pattern (OtherGlobOwner) and which
 * other program is the type's default (OtherDefault). It then writes the shared-mime-info package,
 * the desktop entry and the icons, and writes a default line in mimeapps.list only when both
 * answers are empty. Every write goes through WriteIfDifferent, which leaves matching files alone
 * and records each path in the report as written or skipped. UnregisterShellFileTypes removes the
 * same paths and drops the mimeapps.list line only while it names our desktop file; cache tools
 * run only for files that actually changed.
 */
#include "ShellRegistration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Pixel sizes of the hicolor icon folders that are written and removed; each size gets its own NxN
// folder and its own PNG.
constexpr int kIconSizes[] = {16, 32, 48};
const QByteArray kDefaultGroup = "[Default Applications]";

// Splits a colon-separated XDG list, keeps only the absolute entries, cleaned, and falls back when
// none are left: "share::/opt/x/" gives ["/opt/x"], while "share" alone gives the fallback.
QStringList AbsolutePaths(const QString& list, const QStringList& fallback)
{
    QStringList paths;
    for (const QString& p : list.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(p))
            paths << QDir::cleanPath(p);
    return paths.isEmpty() ? fallback : paths;
}

// A relative or empty variable counts as unset, so the default folder is used instead.
QString AbsoluteOr(const QString& value, const QString& fallback)
{
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

enum class Write { Same, Written, Failed };

// Reads the current file first so an unchanged file is not rewritten. Same still lands in
// report.written, because the file already holds what registration wants. Otherwise the folder is
// created and QSaveFile writes a temporary file that replaces the target only on commit, so a
// failed write keeps the old content and the path goes to report.skipped.
Write WriteIfDifferent(const QString& path, const QByteArray& bytes, ShellRegistrationReport& report)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
        report.written << path;
        return Write::Same;
    }
    // The read handle is closed before QSaveFile replaces the same path.
    existing.close();
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        report.skipped << path;
        return Write::Failed;
    }
    report.written << path;
    return Write::Written;
}

// Returns true only when something was actually removed, which the caller uses to decide whether a
// cache refresh is needed.
bool RemoveIfPresent(const QString& path, ShellRegistrationReport& report)
{
    // exists() follows links, so a dangling symlink reports false; the isSymLink test lets such a
    // link still be removed.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return false;
    if (QFile::remove(path)) {
        report.written << path;
        return true;
    }
    report.skipped << path;
    return false;
}

// A missing or unreadable file gives empty bytes, which every caller treats like an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares the two patterns as plain strings, not as globs: "*.CHC" equals "*.chc" only when the
// entry is not marked case-sensitive.
bool GlobMatches(const QString& glob, const QString& pattern, bool caseSensitive)
{
    return glob.compare(pattern, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// The type other than ours that claims the pattern in one shared-mime-info
// folder, from its compiled globs or its source packages.
QString OtherGlobOwner(const QString& mimeDir, const ShellRegistration& reg, bool skipOurPackage)
{
    // globs2: "weight:type:pattern[:flags]"; globs: "type:pattern".
    for (const QString& name : {QStringLiteral("globs2"), QStringLiteral("globs")}) {
        // globs2 lines carry a weight before the type, so the type and pattern sit one field
        // further right.
        const bool weighted = name == QStringLiteral("globs2");
        for (const QByteArray& raw : ReadAll(mimeDir + u'/' + name).split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList f = line.split(u':');
            const int t = weighted ? 1 : 0;
            // Short lines are skipped rather than rejected. For "50:text/x-a:*.chc", f is
            // ["50","text/x-a","*.chc"], t is 1, the type is f[1] and the pattern f[2].
            if (f.size() < t + 2)
                continue;
            // The optional fourth globs2 field is a comma list of flags; only "cs" makes the
            // comparison case-sensitive.
            const bool cs = weighted && f.size() > 3 && f[3].split(u',').contains(QStringLiteral("cs"));
            if (GlobMatches(f[t + 1], reg.pattern, cs) && f[t] != reg.mimeType)
                return f[t];
        }
    }
    // Source packages are read as well, so a package counts even before its compiled globs have
    // been refreshed.
    const QDir packages(mimeDir + QStringLiteral("/packages"));
    for (const QString& file : packages.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        if (skipOurPackage && file == reg.MimePackageName())
            continue;
        QXmlStreamReader xml(ReadAll(packages.filePath(file)));
        QString type;
        // type holds the most recent mime-type element, so each glob is charged to the type that
        // encloses it; a glob that comes before any mime-type is ignored.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("mime-type")) {
                type = xml.attributes().value(QLatin1String("type")).toString();
            } else if (xml.name() == QLatin1String("glob")) {
                const QXmlStreamAttributes a = xml.attributes();
                const bool cs = a.value(QLatin1String("case-sensitive")) == QLatin1String("true");
                if (GlobMatches(a.value(QLatin1String("pattern")).toString(), reg.pattern, cs) && !type.isEmpty() &&
                    type != reg.mimeType)
                    return type;
            }
        }
    }
    return {};
}

// The user's folder comes first and skips our own package, which registration itself writes there.
// The system folders are searched whole, in XDG_DATA_DIRS order, and the first other owner found
// wins.
QString OtherGlobOwner(const ShellRegistration& reg, const XdgDirs& dirs)
{
    if (QString owner = OtherGlobOwner(dirs.dataHome + QStringLiteral("/mime"), reg, true); !owner.isEmpty())
        return owner;
    for (const QString& dir : dirs.dataDirs)
        if (QString owner = OtherGlobOwner(dir + QStringLiteral("/mime"), reg, false); !owner.isEmpty())
            return owner;
    return {};
}

// mimeapps.list: the line of `type` in [Default Applications], or -1; and
// where the group ends.
struct DefaultLine {
    int group = -1; // index of the group's header line
    int line = -1;
    int end = 0;    // index after the group's last line
    // The entry's value split on ';' with empty parts dropped; empty while line is -1.
    QStringList apps;
};

DefaultLine FindDefault(const QList<QByteArray>& lines, const QString& type)
{
    DefaultLine found;
    found.end = static_cast<int>(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines[i].trimmed();
        if (t.startsWith('[')) {
            if (found.group >= 0) {
                found.end = i;
                break;
            }
            if (t == kDefaultGroup)
                found.group = i;
            continue;
        }
        if (found.group < 0 || found.line >= 0)
            continue;
        // eq > 0 requires a non-empty key before '=', so a line such as "=x" never matches.
        const qsizetype eq = t.indexOf('=');
        if (eq > 0 && QString::fromUtf8(t.left(eq).trimmed()) == type) {
            found.line = i;
            found.apps = QString::fromUtf8(t.mid(eq + 1).trimmed()).split(u';', Qt::SkipEmptyParts);
        }
    }
    return found;
}

// The program other than ours that a mimeapps.list names as the type's default.
QString OtherDefault(const ShellRegistration& reg, const XdgDirs& dirs)
{
    // Files are checked in order: user config, system config, user data, then system data. The
    // first file with a non-empty entry for the type decides, and an entry whose first program is
    // our desktop file yields empty.
    QStringList files{dirs.configHome + QStringLiteral("/mimeapps.list")};
    for (const QString& d : dirs.configDirs)
        files << d + QStringLiteral("/mimeapps.list");
    files << dirs.dataHome + QStringLiteral("/applications/mimeapps.list");
    for (const QString& d : dirs.dataDirs)
        files << d + QStringLiteral("/applications/mimeapps.list");
    for (const QString& file : files) {
        const DefaultLine d = FindDefault(ReadAll(file).split('\n'), reg.mimeType);
        if (d.line >= 0 && !d.apps.isEmpty())
            return d.apps.first() == reg.DesktopFileName() ? QString() : d.apps.first();
    }
    return {};
}

// With withGlob false, the package still declares the type, its comment and its icon name, but
// does not claim the pattern, which stays with the type that already owns it.
QByteArray MimePackage(const ShellRegistration& reg, bool withGlob)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), reg.mimeType);
    xml.writeTextElement(QStringLiteral("comment"), reg.typeComment);
    xml.writeEmptyElement(QStringLiteral("icon"));
    xml.writeAttribute(QStringLiteral("name"), reg.MimeIconName());
    if (withGlob) {
        xml.writeEmptyElement(QStringLiteral("glob"));
        xml.writeAttribute(QStringLiteral("pattern"), reg.pattern);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Opens files through "%f" and offers a print action that runs the program with /p. When the
// executable cannot be turned into an Exec line, empty bytes are returned and the caller skips the
// desktop file.
QByteArray DesktopEntry(const ShellRegistration& reg)
{
    const QString open = DesktopExecLine(reg.executable, {QStringLiteral("%f")});
    const QString print = DesktopExecLine(reg.executable, {QStringLiteral("/p"), QStringLiteral("%f")});
    if (open.isEmpty() || print.isEmpty())
        return {};
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=%1\n").arg(reg.appName);
    text += QStringLiteral("Exec=%1\n").arg(open);
    // Without an application icon, the program uses the document icon's name.
    text += QStringLiteral("Icon=%1\n").arg(reg.appIcon.isNull() ? reg.MimeIconName() : reg.appId);
    text += QStringLiteral("MimeType=%1;\n").arg(reg.mimeType);
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Utility;\n");
    text += QStringLiteral("Actions=print;\n");
    text += QStringLiteral("\n[Desktop Action print]\n");
    text += QStringLiteral("Name=打印\n");
    text += QStringLiteral("Exec=%1\n").arg(print);
    return text.toUtf8();
}

// An image already at the size is saved as is. Others are scaled to fit the square while keeping
// their proportions, so a 64x32 image becomes 16x8 at size 16.
QByteArray Png(const QImage& image, int size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage scaled =
        image.size() == QSize(size, size) ? image : image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.save(&buffer, "PNG");
    return bytes;
}

// For size 32, context "mimetypes" and name application-x-zelvon-tank, this gives
// <dataHome>/icons/hicolor/32x32/mimetypes/application-x-zelvon-tank.png.
QString IconPath(const XdgDirs& dirs, int size, const char* context, const QString& name)
{
    return QStringLiteral("%1/icons/hicolor/%2x%2/%3/%4.png").arg(dirs.dataHome).arg(size).arg(QLatin1String(context), name);
}

// The tool is looked up on PATH and started without waiting; when it is not installed, nothing
// happens.
void RunDetached(const QString& program, const QString& folder)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty())
        QProcess::startDetached(path, {folder});
}

} // namespace

XdgDirs XdgDirs::FromEnvironment()
{
    const QString home = QDir::homePath();
    XdgDirs dirs;
    // When a variable is unset, empty or relative, these fall back to the XDG base-directory
    // defaults.
    dirs.dataHome = AbsoluteOr(qEnvironmentVariable("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    dirs.configHome = AbsoluteOr(qEnvironmentVariable("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    dirs.dataDirs = AbsolutePaths(qEnvironmentVariable("XDG_DATA_DIRS"),
                                  {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    dirs.configDirs = AbsolutePaths(qEnvironmentVariable("XDG_CONFIG_DIRS"), {QStringLiteral("/etc/xdg")});
    return dirs;
}

// Returns empty when the executable is relative or contains a control character, so such a path
// never reaches a desktop file.
QString DesktopExecLine(const QString& executable, const QStringList& arguments)
{
    if (!QDir::isAbsolutePath(executable))
        return {};
    for (const QChar ch : executable)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return {};
    // Quoting of the Exec key: inside double quotes, " ` $ and \ take a
    // backslash; a literal percent sign is written %%.
    const auto quote = [](const QString& arg) {
        // An argument a$b%c becomes "a\$b%%c" here, and the final replace then doubles that one
        // backslash.
        QString q = QStringLiteral("\"");
        for (const QChar ch : arg) {
            if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\')
                q += u'\\';
            q += ch;
            if (ch == u'%')
                q += u'%';
        }
        return q + u'"';
    };
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._-]+$"));
    QString line = quote(executable);
    for (const QString& arg : arguments) {
        // Two-character arguments that start with '%' are field codes such as %f; they stay bare
        // so the desktop can expand them.
        const bool fieldCode = arg.size() == 2 && arg[0] == u'%';
        line += u' ';
        // Arguments made only of letters, digits and / . _ - stay bare, and anything else is
        // quoted. Executable /opt/My App/zelvon with {"/p","%f"} gives the path in double quotes,
        // followed by /p %f.
        line += fieldCode || plain.match(arg).hasMatch() ? arg : quote(arg);
    }
    // The value is a desktop-entry string too: its backslashes are escaped.
    return line.replace(u'\\', QStringLiteral("\\\\"));
}

ShellRegistrationReport RegisterShellFileTypes(const ShellRegistration& reg, const XdgDirs& dirs,
                                               ShellCacheRefresh refresh)
{
    ShellRegistrationReport report;
    // Both owners are looked up before anything is written. Our own package in the user folder is
    // skipped, so it never counts as another owner.
    report.extensionOwner = OtherGlobOwner(reg, dirs);
    report.defaultOwner = OtherDefault(reg, dirs);
    // The pattern counts as ours only when no other type claims it.
    const bool ownsExtension = report.extensionOwner.isEmpty();

    const QString mimeDir = dirs.dataHome + QStringLiteral("/mime");
    const Write package =
        WriteIfDifferent(mimeDir + QStringLiteral("/packages/") + reg.MimePackageName(), MimePackage(reg, ownsExtension), report);

    Write desktop = Write::Failed;
    const QString desktopPath = dirs.dataHome + QStringLiteral("/applications/") + reg.DesktopFileName();
    if (const QByteArray entry = DesktopEntry(reg); entry.isEmpty())
        report.skipped << desktopPath;
    else
        desktop = WriteIfDifferent(desktopPath, entry, report);

    if (!reg.documentIcon.isNull())
        for (const int size : kIconSizes)
            WriteIfDifferent(IconPath(dirs, size, "mimetypes", reg.MimeIconName()), Png(reg.documentIcon, size), report);
    if (!reg.appIcon.isNull())
        for (const int size : kIconSizes)
            WriteIfDifferent(IconPath(dirs, size, "apps", reg.appId), Png(reg.appIcon, size), report);

    // The default is written only when the pattern is ours, no other program is the chosen
    // default, and the desktop entry is in place, so mimeapps.list never points at a missing
    // entry.
    if (ownsExtension && report.defaultOwner.isEmpty() && desktop != Write::Failed) {
        const QString listPath = dirs.configHome + QStringLiteral("/mimeapps.list");
        QList<QByteArray> lines = ReadAll(listPath).split('\n');
        // Splitting empty bytes gives one empty line; clearing it lets a new file begin with the
        // group header.
        if (lines.size() == 1 && lines[0].isEmpty())
            lines.clear();
        const QByteArray entry = (reg.mimeType + u'=' + reg.DesktopFileName() + u';').toUtf8();
        const DefaultLine d = FindDefault(lines, reg.mimeType);
        // An existing line for the type is replaced whole, which also drops any programs listed
        // after ours.
        if (d.line >= 0) {
            lines[d.line] = entry;
        } else if (d.group >= 0) {
            // Backs up over blank lines at the group's end so the entry follows the group's last
            // entry. With the header at 0, "a=b;" at 1, a blank at 2 and end 3, the entry goes in
            // at 2.
            int at = d.end;
            while (at > d.group + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        } else {
            // A blank line separates the new group from earlier content that does not already end
            // in one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QByteArray();
            lines << kDefaultGroup << entry;
        }
        // The file always ends with a line feed.
        QByteArray bytes = lines.join('\n');
        if (!bytes.endsWith('\n'))
            bytes += '\n';
        report.associationWritten = WriteIfDifferent(listPath, bytes, report) != Write::Failed;
    }

    // Only files whose content changed start a refresh; Same and Failed do not.
    if (refresh == ShellCacheRefresh::Detached) {
        if (package == Write::Written)
            RunDetached(QStringLiteral("update-mime-database"), mimeDir);
        if (desktop == Write::Written)
            RunDetached(QStringLiteral("update-desktop-database"), dirs.dataHome + QStringLiteral("/applications"));
    }
    return report;
}

ShellRegistrationReport UnregisterShellFileTypes(const ShellRegistration& reg, const XdgDirs& dirs,
                                                 ShellCacheRefresh refresh)
{
    ShellRegistrationReport report;
    const QString mimeDir = dirs.dataHome + QStringLiteral("/mime");
    const bool package = RemoveIfPresent(mimeDir + QStringLiteral("/packages/") + reg.MimePackageName(), report);
    const bool desktop =
        RemoveIfPresent(dirs.dataHome + QStringLiteral("/applications/") + reg.DesktopFileName(), report);
    for (const int size : kIconSizes) {
        RemoveIfPresent(IconPath(dirs, size, "mimetypes", reg.MimeIconName()), report);
        RemoveIfPresent(IconPath(dirs, size, "apps", reg.appId), report);
    }

    const QString listPath = dirs.configHome + QStringLiteral("/mimeapps.list");
    // A missing file gives one empty line, in which FindDefault finds nothing, so nothing is
    // written.
    QList<QByteArray> lines = ReadAll(listPath).split('\n');
    const DefaultLine d = FindDefault(lines, reg.mimeType);
    // The default line is removed only when its first program is ours. A line that names another
    // program stays, and that program is reported in defaultOwner.
    if (d.line >= 0 && d.apps.value(0) == reg.DesktopFileName()) {
        lines.removeAt(d.line);
        // Writing back through WriteIfDifferent puts a failed write into report.skipped.
        WriteIfDifferent(listPath, lines.join('\n'), report);
    } else if (d.line >= 0) {
        report.defaultOwner = d.apps.value(0);
    }

    // Caches are refreshed only when the package or the desktop file was actually removed.
    if (refresh == ShellCacheRefresh::Detached) {
        if (package)
            RunDetached(QStringLiteral("update-mime-database"), mimeDir);
        if (desktop)
            RunDetached(QStringLiteral("update-desktop-database"), dirs.dataHome + QStringLiteral("/applications"));
    }
    return report;
}
