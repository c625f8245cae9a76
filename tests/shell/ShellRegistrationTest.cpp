// The file type in the desktop shell, written into temporary XDG folders.
#include "ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Returns empty bytes when the file is missing or unreadable, so an empty result also stands for
// absence.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, so a test can place a file deep in a tree that does not
    // exist yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The glob patterns a mime package gives a type.
QStringList GlobsOf(const QByteArray& package, const QString& type)
{
    // Remembers the type of the latest mime-type element and collects glob patterns only while it
    // equals type; for example a package with one glob "*.chc" under our type yields {"*.chc"},
    // and globs of other types are skipped.
    QStringList globs;
    QXmlStreamReader xml(package);
    QString current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            current = xml.attributes().value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob") && current == type)
            globs << xml.attributes().value(QLatin1String("pattern")).toString();
    }
    return globs;
}

QString CommentOf(const QByteArray& package)
{
    // Returns the text of the first comment element anywhere in the package, or an empty string if
    // there is none.
    QXmlStreamReader xml(package);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("comment"))
            return xml.readElementText();
    return {};
}

// The value of key in group of a desktop entry or mimeapps.list, as written.
QString Value(const QByteArray& ini, const QString& group, const QString& key)
{
    // A "[Group]" line sets the current group by dropping its first and last characters; the first
    // line starting with key followed by "=" wins, so "application/x-zelvon-tank" does not match
    // "application/x-zelvon-tankish=". A missing key gives an empty string.
    QString current;
    for (const QByteArray& raw : ini.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            current = line.mid(1, line.size() - 2);
        else if (current == group && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// The Exec value as a launcher reads it: the string escapes first, then the
// quoting of arguments. Returns the argument vector.
QStringList ExecArguments(const QString& value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            unescaped += value[i];
        }
    }
    // Second pass: splits on spaces outside double quotes, where a backslash takes the next
    // character literally.
    QStringList args;
    QString arg;
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar ch = unescaped[i];
        if (inQuotes) {
            if (ch == u'\\' && i + 1 < unescaped.size())
                arg += unescaped[++i];
            else if (ch == u'"')
                inQuotes = false;
            else
                arg += ch;
        } else if (ch == u'"') {
            // Setting any on an opening quote makes "" yield an empty argument instead of nothing.
            inQuotes = any = true;
        } else if (ch == u' ') {
            if (any)
                args << arg;
            arg.clear();
            any = false;
        } else {
            arg += ch;
            any = true;
        }
    }
    if (any)
        args << arg;
    // A lone %f stays a field code; elsewhere %% becomes %, so "/opt/100%%f/zelvon" turns back
    // into "/opt/100%f/zelvon".
    for (QString& a : args)
        if (a != QStringLiteral("%f"))
            a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// A solid 32 by 32 image; the document and application icons get different colours so a sampled
// pixel shows which one was written.
QImage Icon(QRgb colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class ShellRegistrationTest : public ::testing::Test {
protected:
    // All four XDG variables point into a temporary root, so registration writes only there; the
    // earlier values are saved for TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            m_saved.emplace_back(name, qgetenv(name));
        data = m_root.filePath(QStringLiteral("data"));
        config = m_root.filePath(QStringLiteral("config"));
        system = m_root.filePath(QStringLiteral("system"));
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_DATA_DIRS", system.toLocal8Bit());
        // This etc folder is never created, so no system configuration is found.
        qputenv("XDG_CONFIG_DIRS", m_root.filePath(QStringLiteral("etc")).toLocal8Bit());
        // The space in the path forces every written Exec line to quote the program.
        reg.executable = QStringLiteral("/opt/Zelvon 1.0/bin/zelvon");
        reg.documentIcon = Icon(qRgb(200, 30, 30));
        reg.appIcon = Icon(qRgb(30, 30, 200));
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    ShellRegistrationReport Register() { return RegisterShellFileTypes(reg, XdgDirs::FromEnvironment(), ShellCacheRefresh::None); }
    ShellRegistrationReport Unregister()
    {
        return UnregisterShellFileTypes(reg, XdgDirs::FromEnvironment(), ShellCacheRefresh::None);
    }

    // The files registration is expected to write under the data and config homes.
    QString Package() const { return data + QStringLiteral("/mime/packages/zelvon-tank.xml"); }
    QString Desktop() const { return data + QStringLiteral("/applications/zelvon.desktop"); }
    QString MimeApps() const { return config + QStringLiteral("/mimeapps.list"); }
    QString FileIcon(int size) const
    {
        // The size fills both %2 places, giving folders such as 16x16 and 32x32.
        return QStringLiteral("%1/icons/hicolor/%2x%2/mimetypes/application-x-zelvon-tank.png").arg(data).arg(size);
    }

    QString Root(const QString& relative) const { return m_root.filePath(relative); }
    QString RootFile() const { return m_root.filePath(QStringLiteral("plain-file")); }

    ShellRegistration reg;
    QString data, config, system;

private:
    QTemporaryDir m_root;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(ShellRegistrationTest, FirstStartWritesTypeProgramIconAndAssociation)
{
    const ShellRegistrationReport report = Register();
    EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.join(u' ').toStdString();
    EXPECT_TRUE(report.associationWritten);
    // An empty extensionOwner means no other type claimed *.chc.
    EXPECT_TRUE(report.extensionOwner.isEmpty());

    const QByteArray package = Read(Package());
    EXPECT_EQ(GlobsOf(package, reg.mimeType), QStringList{QStringLiteral("*.chc")});
    EXPECT_EQ(CommentOf(package), QStringLiteral("My Document"));

    const QByteArray desktop = Read(Desktop());
    EXPECT_EQ(Value(desktop, "Desktop Entry", "Type"), QStringLiteral("Application"));
    EXPECT_EQ(Value(desktop, "Desktop Entry", "MimeType"), QStringLiteral("application/x-zelvon-tank;"));
    // Despite the space in the program path, the Exec line parses back to exactly the program and
    // %f.
    EXPECT_EQ(ExecArguments(Value(desktop, "Desktop Entry", "Exec")), QStringList({reg.executable, "%f"}));
    EXPECT_TRUE(Value(desktop, "Desktop Entry", "Actions").split(u';').contains(QStringLiteral("print")));
    // The print action passes the /p switch before the file, as the command line parser expects.
    EXPECT_EQ(ExecArguments(Value(desktop, "Desktop Action print", "Exec")), QStringList({reg.executable, "/p", "%f"}));

    for (const int size : {16, 32}) {
        const QImage icon(FileIcon(size));
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        // The centre pixel matches the document icon's colour at both sizes, so the document icon,
        // not the application icon, was scaled and written.
        EXPECT_EQ(icon.pixel(size / 2, size / 2), qRgb(200, 30, 30));
    }
    EXPECT_EQ(Value(Read(MimeApps()), "Default Applications", reg.mimeType), QStringLiteral("zelvon.desktop;"));
}

TEST_F(ShellRegistrationTest, MimePackageCompilesWithTheDesktopsOwnTool)
{
    // The test needs the external tool and is skipped where it is missing.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    Register();
    QProcess process;
    process.start(tool, {data + QStringLiteral("/mime")});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The compiled database maps the pattern to our type, and knows its comment and icon.
    EXPECT_TRUE(Read(data + QStringLiteral("/mime/globs2")).contains("application/x-zelvon-tank:*.chc"));
    EXPECT_EQ(CommentOf(Read(data + QStringLiteral("/mime/application/x-zelvon-tank.xml"))), QStringLiteral("My Document"));
    EXPECT_TRUE(Read(data + QStringLiteral("/mime/icons")).contains("application/x-zelvon-tank:application-x-zelvon-tank"));
}

TEST_F(ShellRegistrationTest, EveryStartLeavesTheSameFiles)
{
    Register();
    const QStringList files{Package(), Desktop(), MimeApps(), FileIcon(32)};
    std::vector<QByteArray> first;
    for (const QString& f : files)
        first.push_back(Read(f));
    const ShellRegistrationReport again = Register();
    // The association is written again because the existing default already names our own desktop
    // file.
    EXPECT_TRUE(again.associationWritten);
    // Every file must be byte for byte the same after the second start.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(Read(files[static_cast<int>(i)]), first[i]) << files[static_cast<int>(i)].toStdString();
    // Our own glob from an earlier start does not count as somebody else's.
    EXPECT_TRUE(again.extensionOwner.isEmpty());
}

TEST_F(ShellRegistrationTest, OtherSettingsInMimeappsListSurvive)
{
    // The key application/x-zelvon-tankish shares our type as a prefix; it must neither be
    // replaced nor taken for ours.
    const QByteArray before = "[Added Associations]\n"
                              "text/plain=gedit.desktop;\n"
                              "\n"
                              "[Default Applications]\n"
                              "image/png=viewer.desktop;\n"
                              "application/x-zelvon-tankish=other.desktop;\n"
                              "\n"
                              "[Removed Associations]\n"
                              "text/html=old.desktop;\n";
    Write(MimeApps(), before);
    ASSERT_TRUE(Register().associationWritten);
    const QByteArray after = Read(MimeApps());
    EXPECT_EQ(Value(after, "Default Applications", reg.mimeType), QStringLiteral("zelvon.desktop;"));
    EXPECT_EQ(Value(after, "Default Applications", "image/png"), QStringLiteral("viewer.desktop;"));
    EXPECT_EQ(Value(after, "Default Applications", "application/x-zelvon-tankish"), QStringLiteral("other.desktop;"));
    EXPECT_EQ(Value(after, "Added Associations", "text/plain"), QStringLiteral("gedit.desktop;"));
    EXPECT_EQ(Value(after, "Removed Associations", "text/html"), QStringLiteral("old.desktop;"));

    // Unregistering takes our line out again and nothing else.
    Unregister();
    // The file returns byte for byte to its earlier state, blank lines and group order included.
    EXPECT_EQ(Read(MimeApps()), before);
}

struct OwnerCase {
    const char* name;
    const char* file;  // relative to the temporary root
    QByteArray content;
};

void PrintTo(const OwnerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShellExtensionOwnedTest : public ShellRegistrationTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(ShellExtensionOwnedTest, ExtensionOfAnotherTypeIsLeftAloneButOurTypeIsWritten)
{
    const OwnerCase& c = GetParam();
    Write(Root(QString::fromLatin1(c.file)), c.content);
    // A default for a different type only; registration must leave this file exactly as it is.
    const QByteArray mimeAppsBefore = "[Default Applications]\napplication/x-chemdraw=chem.desktop;\n";
    Write(MimeApps(), mimeAppsBefore);

    const ShellRegistrationReport report = Register();
    // When another type claims *.chc, the report names it, the package is written without the glob
    // and no default is set.
    EXPECT_EQ(report.extensionOwner, QStringLiteral("application/x-chemdraw"));
    EXPECT_FALSE(report.associationWritten);
    // Our type is registered, without the extension.
    const QByteArray package = Read(Package());
    EXPECT_EQ(CommentOf(package), QStringLiteral("My Document"));
    EXPECT_TRUE(GlobsOf(package, reg.mimeType).isEmpty());
    EXPECT_FALSE(Read(Desktop()).isEmpty());
    EXPECT_EQ(Read(MimeApps()), mimeAppsBefore);
}

// Claims come from a compiled system globs2 with a comment line, from an upper-case pattern, which
// counts as the same extension, and from a user package not yet compiled.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellExtensionOwnedTest,
    ::testing::Values(
        OwnerCase{"SystemGlobs2", "system/mime/globs2", "# comment\n50:application/x-chemdraw:*.chc\n"},
        OwnerCase{"SystemGlobs2UpperCase", "system/mime/globs2", "50:application/x-chemdraw:*.CHC\n"},
        OwnerCase{"UserPackageNotYetCompiled", "data/mime/packages/chemdraw.xml",
                  "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                  "<mime-type type=\"application/x-chemdraw\"><glob pattern=\"*.chc\"/></mime-type></mime-info>\n"}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.name); });

TEST_F(ShellRegistrationTest, CaseSensitiveGlobOfAnotherCaseDoesNotClaimTheExtension)
{
    // The trailing :cs makes the pattern case sensitive, so *.CHC does not claim *.chc and our
    // glob and default are still written.
    Write(system + QStringLiteral("/mime/globs2"), "50:application/x-other:*.CHC:cs\n");
    const ShellRegistrationReport report = Register();
    EXPECT_TRUE(report.extensionOwner.isEmpty());
    EXPECT_TRUE(report.associationWritten);
}

TEST_F(ShellRegistrationTest, ProgramTheUserChoseForOurTypeStaysTheDefault)
{
    const QByteArray before = "[Default Applications]\napplication/x-zelvon-tank=myeditor.desktop;\n";
    Write(MimeApps(), before);
    const ShellRegistrationReport report = Register();
    // An existing default for our type is reported in defaultOwner and left alone by both
    // registration and unregistration, while the package still gets the glob.
    EXPECT_EQ(report.defaultOwner, QStringLiteral("myeditor.desktop"));
    EXPECT_FALSE(report.associationWritten);
    EXPECT_EQ(GlobsOf(Read(Package()), reg.mimeType), QStringList{QStringLiteral("*.chc")});
    EXPECT_EQ(Read(MimeApps()), before);
    Unregister();
    EXPECT_EQ(Read(MimeApps()), before);
}

TEST_F(ShellRegistrationTest, FolderThatCannotBeWrittenIsSkipped)
{
    // The mime folder is a file: nothing can be made inside it, whoever runs the test.
    Write(data + QStringLiteral("/mime"), "not a folder");
    const ShellRegistrationReport report = Register();
    // Only the package is skipped; the desktop entry, the icons and the association are still
    // written.
    EXPECT_EQ(report.skipped, QStringList{Package()});
    EXPECT_FALSE(QFileInfo::exists(Package()));
    EXPECT_FALSE(Read(Desktop()).isEmpty());
    EXPECT_FALSE(QImage(FileIcon(32)).isNull());
    EXPECT_TRUE(report.associationWritten);
}

TEST_F(ShellRegistrationTest, UnwritableDataAndConfigFoldersWriteNothing)
{
    Write(RootFile(), "file");
    // Both homes lie under a regular file, so no folder can be created: nothing is written and no
    // association is set.
    qputenv("XDG_DATA_HOME", (RootFile() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (RootFile() + QStringLiteral("/config")).toLocal8Bit());
    const ShellRegistrationReport report = Register();
    EXPECT_FALSE(report.skipped.isEmpty());
    EXPECT_TRUE(report.written.isEmpty());
    EXPECT_FALSE(report.associationWritten);
}

TEST_F(ShellRegistrationTest, UnregisterRemovesWhatRegistrationWrote)
{
    Register();
    ASSERT_TRUE(QFileInfo::exists(Desktop()));
    const ShellRegistrationReport report = Unregister();
    EXPECT_TRUE(report.skipped.isEmpty());
    // Registration's files are all removed, and the default line for our type goes with them.
    for (const QString& f : {Package(), Desktop(), FileIcon(16), FileIcon(32)})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(Value(Read(MimeApps()), "Default Applications", reg.mimeType).isEmpty());
    // A second run finds nothing to do.
    const ShellRegistrationReport again = Unregister();
    // A second unregistration writes and skips nothing.
    EXPECT_TRUE(again.written.isEmpty());
    EXPECT_TRUE(again.skipped.isEmpty());
}

struct ExecCase {
    const char* name;
    QString executable;
};

void PrintTo(const ExecCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesktopExecTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExecTest, LauncherGetsTheExactProgramPathBack)
{
    // Builds an Exec line for the program with /p and %f, which must parse back to the same three
    // arguments.
    const QString exec = DesktopExecLine(GetParam().executable, {QStringLiteral("/p"), QStringLiteral("%f")});
    ASSERT_FALSE(exec.isEmpty());
    EXPECT_EQ(ExecArguments(exec), QStringList({GetParam().executable, "/p", "%f"}));
}

// The paths carry characters with a meaning in Exec lines: spaces, non-ASCII, quote, dollar,
// backtick, backslash and a %f inside a path that must not become a field code.
INSTANTIATE_TEST_SUITE_P(Cases, DesktopExecTest,
                         ::testing::Values(ExecCase{"Plain", "/usr/bin/zelvon"},
                                           ExecCase{"Spaces", "/opt/My Apps/zelvon"},
                                           ExecCase{"Chinese", "/opt/贮槽/zelvon"},
                                           ExecCase{"QuoteDollarBacktick", "/opt/a\"b$c`d/zelvon"},
                                           ExecCase{"Backslash", "/opt/a\\b/zelvon"},
                                           ExecCase{"Percent", "/opt/100%f/zelvon"}),
                         [](const ::testing::TestParamInfo<ExecCase>& info) { return std::string(info.param.name); });

TEST(DesktopExecLineTest, PathsALauncherCannotRunAreRefused)
{
    // A relative program, a path with a newline and an empty path all produce an empty Exec line.
    EXPECT_TRUE(DesktopExecLine(QStringLiteral("zelvon"), {QStringLiteral("%f")}).isEmpty());
    EXPECT_TRUE(DesktopExecLine(QStringLiteral("/opt/a\nb/zelvon"), {QStringLiteral("%f")}).isEmpty());
    EXPECT_TRUE(DesktopExecLine(QString(), {QStringLiteral("%f")}).isEmpty());
}

} // namespace
