// The application in the desktop shell: the command-line switches, the file
// type written at every start and removed by /Unregister, and the requests
// that reach a running instance over its socket.
#include "UiTestSupport.h"

#include "PdfPages.h"
#include "PrintJob.h"
#include "ShellRequest.h"
#include "ZelvonPrint.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QPrinterInfo>
#include <QProcess>

#include <atomic>
#include <functional>
#include <thread>

using namespace uitest;

namespace {

// Spins the event loop in 20 ms slices until the condition holds or 30 seconds have passed. It
// returns either way, so each caller checks the outcome itself with the assertion that follows.
void PumpUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer guard(30000);
    while (!condition() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs a blocking client beside the event loop that serves it.
template <class F>
auto RunBeside(F client)
{
    // The result starts default-constructed and is written only by the client thread. The main
    // thread reads it only after join, so the two never touch it at the same time.
    decltype(client()) result{};
    std::atomic<bool> done{false};
    // The client blocks until it gets an answer, and that answer is produced by this thread's
    // event loop. So the client runs on its own thread while this one keeps pumping.
    std::thread thread([&] {
        result = client();
        done = true;
    });
    // Pumping stops once the client is done or 30 seconds pass. join still waits for the client,
    // so a client that never returns holds the test here.
    PumpUntil([&] { return done.load(); });
    thread.join();
    return result;
}

// Notes whether a main window was ever shown.
class ShowWatcher : public QObject {
public:
    // A filter installed on the application object sees events for every object. That lets it
    // catch the main frame being shown, whichever code shows it.
    ShowWatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShowWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool mainShown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a Show event on a CMDIFrameWnd sets the flag. Message boxes and other widgets being
        // shown leave it false.
        if (event->type() == QEvent::Show && dynamic_cast<CMDIFrameWnd*>(watched))
            mainShown = true;
        // Returning false passes every event on unchanged.
        return false;
    }
};

// A tank of many rows: several pages on any paper.
TankData LongTable()
{
    // The short step of 10 against a length of 3000 is what makes the table long enough to fill
    // several pages.
    TankData d = Record(false, 3000, 2000, 1.0, 0, 10);
    // The record holds its name in the encoding ToCp936 produces, so the name goes through it.
    SetTankName(d, ToCp936(U("长表")));
    return d;
}

// The pages of a record printed by the page code alone on a fresh printer
// into a PDF file, as /p prints where there is no printer.
int ReferencePages(const TankData& record, const QString& pdf)
{
    // The print path goes through the global theTankData. Saving it first and restoring it
    // afterwards keeps this reference run from changing what the application started later sees.
    const TankData saved = theTankData;
    QPrinter printer;
    DirectPrintTarget target;
    target.pdfPath = pdf;
    // A fresh printer aimed at the PDF path reproduces the no-printer case. That yields the page
    // count the shell run must match.
    ApplyDirectPrintTarget(printer, target);
    // The view builds its form from the record alone, including the record's own step.
    TankPrintView view([&] { return PrintForm{InputFromRecord(record), record.dStep}; });
    const PrintResult result = FilePrint(view, nullptr, true, &printer);
    theTankData = saved;
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    // The PDF on disk must hold as many pages as FilePrint reported, so the returned count is what
    // a reader of the file would see.
    EXPECT_EQ(PdfPageCount(pdf), result.pages);
    return result.pages;
}

// Each test gets its own temporary data and config homes, so registrations written at start can be
// read back and cannot build up between tests.
class ShellTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_xdg.isValid());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            // The old value is saved before replacing it. The folder is created first so that
            // writes into it can succeed.
            m_saved.emplace_back(name, qgetenv(name));
            QDir().mkpath(m_xdg.filePath(QString::fromLatin1(name)));
            qputenv(name, QFile::encodeName(m_xdg.filePath(QString::fromLatin1(name))));
        }
    }

    void TearDown() override
    {
        // The base teardown, which stops a running application, runs before the variables are
        // restored. So its final writes still go into this test's folders.
        UiTest::TearDown();
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
    }

    // Maps a relative path into the data home set up here. For example,
    // "applications/zelvon.desktop" becomes <temp>/XDG_DATA_HOME/applications/zelvon.desktop.
    QString DataHome(const QString& path) const { return m_xdg.filePath(QStringLiteral("XDG_DATA_HOME/") + path); }

    // With any printer installed, output goes to a printer rather than a PDF, so tests that expect
    // a PDF use this to skip.
    static bool PrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

    // What a user's start with these arguments returns as exit status.
    int Run(const QStringList& args)
    {
        // argv[0] is the program name, as in a real start, so args carries only the switches and
        // files.
        QStringList argv{QStringLiteral("zelvon")};
        argv << args;
        AfxWinInit(argv);
        // Unlike Start, this runs the whole application to its exit status. That lets switches
        // that end without a window be checked.
        const int status = AfxWinRun();
        Idle();
        return status;
    }

    // Counts document child windows only, not the main frame.
    size_t Windows() const { return Frame()->GetChildFrames().size(); }

private:
    QTemporaryDir m_xdg;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

// --- /p and /pt ---------------------------------------------------------------

struct DirectCase {
    const char* name;
    // True selects /pt with a named printer; false selects /p.
    bool printTo;
};

// Lets gtest show each case by its name in its output.
void PrintTo(const DirectCase& c, std::ostream* os)
{
    *os << c.name;
}

class DirectPrintTest : public ShellTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectPrintTest, PrintsThePagesIntoAPdfBesideTheFileWithoutShowingTheWindow)
{
    // /pt names a printer the test expects not to exist, so that case runs on any machine. /p
    // reaches a PDF only where no printer exists.
    if (!GetParam().printTo && PrinterInstalled())
        GTEST_SKIP() << "a printer is installed: /p prints on it";
    const TankData record = LongTable();
    const QString tank = WriteTank(U("长表.chc"), record);
    const QString pdf = FileName(U("长表.pdf"));
    const int expected = ReferencePages(record, FileName(QStringLiteral("reference.pdf")));
    // More than one page is required, so a run that printed only the first page would not match.
    ASSERT_GT(expected, 1);

    ShowWatcher watcher;
    // /pt takes four values after the switch: the file, the printer, the driver and the port.
    const QStringList args = GetParam().printTo
                                 ? QStringList{QStringLiteral("/pt"), tank, U("无此打印机"), QStringLiteral("drv"),
                                               QStringLiteral("port")}
                                 : QStringList{QStringLiteral("/p"), tank};
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(PdfPageCount(pdf), expected);
    // Printing from the command line must finish without ever showing the main window.
    EXPECT_FALSE(watcher.mainShown);
    // The user is told where the pages went.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(pdf)) << boxes[0].text.toStdString();
    if (GetParam().printTo) {
        // For /pt, the message also names the printer that was asked for.
        EXPECT_TRUE(boxes[0].text.contains(U("无此打印机")));
    }
}

// The third argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Switches, DirectPrintTest,
                         ::testing::Values(DirectCase{"DefaultPrinter", false}, DirectCase{"NamedPrinter", true}),
                         [](const ::testing::TestParamInfo<DirectCase>& info) { return std::string(info.param.name); });

struct RefusedPrintCase {
    const char* name;
    QByteArray bytes; // the file /p is given
    // The exact text the single message box must show.
    const char* message;
};

void PrintTo(const RefusedPrintCase& c, std::ostream* os)
{
    *os << c.name;
}

// Produces the same bytes WriteTank writes, but as a value. That lets a case be built during
// instantiation, before any test folder exists.
QByteArray TankBytes(const TankData& d)
{
    const TankFileBlock block = MakeTankFileBlock(d);
    return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
}

class RefusedDirectPrintTest : public ShellTest, public ::testing::WithParamInterface<RefusedPrintCase> {};

TEST_P(RefusedDirectPrintTest, EndsWithItsMessageAndNoPdf)
{
    const QString tank = WriteFile(QStringLiteral("t.chc"), GetParam().bytes);
    ShowWatcher watcher;
    EXPECT_NE(Run({QStringLiteral("/p"), tank}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U(GetParam().message));
    // t.pdf is where /p would put the pages for t.chc, so its absence shows that nothing was
    // printed.
    EXPECT_FALSE(QFile::exists(FileName(QStringLiteral("t.pdf"))));
    EXPECT_FALSE(watcher.mainShown);
}

// One file fails the tank-file check. The other is a well-formed tank whose step is 0, which is
// refused by the input check instead.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedDirectPrintTest,
    ::testing::Values(RefusedPrintCase{"NotATankFile", "plain text, not a tank\r\n", "非贮槽文件或文件损坏！"},
                      RefusedPrintCase{"ZeroStep", TankBytes(Record(false, 3000, 2000, 1.0, 0, 0)), "请输入非零数据!"}),
    [](const ::testing::TestParamInfo<RefusedPrintCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, UnusableCommandLineIsReportedAndTheStartFails)
{
    ShowWatcher watcher;
    // Two file names where only one is allowed. The message must name the extra one and show the
    // usage text.
    EXPECT_NE(Run({QStringLiteral("a.chc"), QStringLiteral("b.chc")}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("b.chc")));
    EXPECT_TRUE(boxes[0].text.contains(U("用法")));
    EXPECT_FALSE(watcher.mainShown);
}

TEST_F(ShellTest, DdeStartsWithoutADocumentAndWaits)
{
    // /dde shows the main frame with no document window, under the main frame's menu rather than
    // the document menu.
    ASSERT_TRUE(Start({QStringLiteral("/dde")}));
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Windows(), 0u);
    EXPECT_EQ(Frame()->GetMenuID(), IDR_MAINFRAME);
}

// --- the file type ------------------------------------------------------------

TEST_F(ShellTest, EveryStartRegistersTheFileTypeWithTheDocumentIcon)
{
    ASSERT_TRUE(Start());
    const QByteArray desktop = ReadFile(DataHome(QStringLiteral("applications/zelvon.desktop")));
    // The desktop entry must name this executable's own path.
    EXPECT_TRUE(desktop.contains(QFile::encodeName(QCoreApplication::applicationFilePath()))) << desktop.toStdString();
    const QByteArray mime = ReadFile(DataHome(QStringLiteral("mime/packages/zelvon-tank.xml")));
    EXPECT_TRUE(mime.contains("*.chc")) << mime.toStdString();
    EXPECT_TRUE(mime.contains("My Document"));
    const QImage icon(DataHome(QStringLiteral("icons/hicolor/32x32/mimetypes/application-x-zelvon-tank.png")));
    ASSERT_FALSE(icon.isNull());
    // The written icon must match the IDR_MYTYPE resource at 32×32. The resource image is
    // converted to the file's pixel format so that only the pixels are compared.
    EXPECT_EQ(icon, AfxLoadIcon(IDR_MYTYPE).pixmap(32, 32).toImage().convertToFormat(icon.format()));
}

TEST_F(ShellTest, DataFolderThatCannotBeWrittenIsSkippedSilently)
{
    // A plain file standing where the data home should be makes every write under it fail.
    const QString notAFolder = WriteFile(QStringLiteral("data-home"), "a file where the folder should be");
    qputenv("XDG_DATA_HOME", QFile::encodeName(notAFolder));
    ASSERT_TRUE(Start());
    // The start still succeeds with its one new window and shows no message.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Windows(), 1u);
}

class UnregisterTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnregisterTest, RemovesTheRegistrationAndTheSettingsAndSaysSo)
{
    const QString tank = WriteTank(QStringLiteral("kept.chc"), Record(true, 3000, 2000, 1.0));
    // Starting with a file and then stopping leaves both a registration and a recent-file entry in
    // place for the removal to clear.
    ASSERT_TRUE(Start({tank}));
    Stop();
    const QString desktop = DataHome(QStringLiteral("applications/zelvon.desktop"));
    const QString mime = DataHome(QStringLiteral("mime/packages/zelvon-tank.xml"));
    ASSERT_TRUE(QFile::exists(desktop));
    ASSERT_TRUE(QFile::exists(mime));
    {
        // The organisation and application names must match the ones the program writes under, or
        // this reads a different store.
        QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Zelvon"));
        ASSERT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), AfxFullPath(tank));
    }

    ShowWatcher watcher;
    EXPECT_EQ(Run({QString::fromLatin1(GetParam())}), 0);
    EXPECT_FALSE(QFile::exists(desktop));
    EXPECT_FALSE(QFile::exists(mime));
    EXPECT_FALSE(QFile::exists(DataHome(QStringLiteral("icons/hicolor/32x32/mimetypes/application-x-zelvon-tank.png"))));
    QSettings settings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Zelvon"));
    // Every key must be gone, not just the recent-file list.
    EXPECT_TRUE(settings.allKeys().isEmpty()) << settings.allKeys().join(u',').toStdString();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("Zelvon 的文件类型注册和用户设置已删除。"));
    EXPECT_FALSE(watcher.mainShown);
}

// Both spellings of the switch must behave the same.
INSTANTIATE_TEST_SUITE_P(Switches, UnregisterTest, ::testing::Values("/Unregister", "-unregserver"));

// --- requests to the running instance -----------------------------------------

TEST_F(ShellTest, OpenRequestOpensTheTankInTheRunningInstance)
{
    ASSERT_TRUE(Start());
    TankData d = Record(false, 3000, 2000, 1.0);
    SetTankName(d, ToCp936(U("请求槽")));
    const QString tank = WriteTank(QStringLiteral("requested.chc"), d);
    // SendShellRequest blocks until the running instance answers, so it runs beside the event
    // loop.
    const HandOffResult answer = RunBeside([&] {
        return SendShellRequest(FormatShellRequest({ShellRequest::Open, tank, {}, {}, {}}));
    });
    // Taken only says the request was accepted. The window opens later, so the test waits for a
    // second window.
    EXPECT_EQ(answer, HandOffResult::Taken);
    PumpUntil([&] { return Windows() == 2; });
    ASSERT_EQ(Windows(), 2u);
    EXPECT_EQ(View()->GetDocument()->GetPathName(), AfxFullPath(tank));
    EXPECT_EQ(Text(View(), IDC_NAME), U("请求槽"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShellTest, OpenRequestForAFileThatIsNoTankIsRefusedAsSuch)
{
    ASSERT_TRUE(Start());
    const QString script = WriteFile(QStringLiteral("run-me.sh"), "#!/bin/sh\ntouch pwned\n");
    // The request itself is well formed, so it is taken. The file is then refused by the tank-file
    // check.
    EXPECT_EQ(RunBeside([&] { return SendShellRequest(FormatShellRequest({ShellRequest::Open, script, {}, {}, {}})); }),
              HandOffResult::Taken);
    PumpUntil([&] { return !boxes.empty(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, U("非贮槽文件或文件损坏！"));
    EXPECT_EQ(Windows(), 1u);
    // The marker file the script would create is absent, showing the file was only read as a tank
    // and never run.
    EXPECT_FALSE(QFile::exists(FileName(QStringLiteral("pwned"))));
}

TEST_F(ShellTest, PrintRequestPrintsAndClosesWhatItOpened)
{
    if (PrinterInstalled())
        GTEST_SKIP() << "a printer is installed: the request prints on it";
    ASSERT_TRUE(Start());
    const TankData record = LongTable();
    const QString tank = WriteTank(QStringLiteral("printed.chc"), record);
    const int expected = ReferencePages(record, FileName(QStringLiteral("reference.pdf")));
    EXPECT_EQ(RunBeside([&] { return SendShellRequest(FormatShellRequest({ShellRequest::Print, tank, {}, {}, {}})); }),
              HandOffResult::Taken);
    const QString pdf = FileName(QStringLiteral("printed.pdf"));
    // The message comes once printing ends, so waiting for it also waits for the PDF.
    PumpUntil([&] { return !boxes.empty(); });
    EXPECT_EQ(PdfPageCount(pdf), expected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(pdf));
    // Back to one window: the document opened for printing was closed again.
    EXPECT_EQ(Windows(), 1u);
}

class HostileRequestTest : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileRequestTest, IsAnsweredNoAndChangesNothing)
{
    ASSERT_TRUE(Start());
    const QString tank = WriteTank(QStringLiteral("t.chc"), Record(true, 3000, 2000, 1.0));
    // %1 is the path of a good tank file: only the form of the text is wrong.
    const QByteArray text = QString::fromLatin1(GetParam()).arg(tank).toUtf8();
    // A raw socket is used instead of FormatShellRequest, so text of any form can be sent.
    const QByteArray answer = RunBeside([&] {
        QLocalSocket socket;
        socket.connectToServer(DefaultShellServerName());
        if (!socket.waitForConnected(5000))
            return QByteArray("no connection");
        socket.write(text);
        socket.waitForBytesWritten(5000);
        QByteArray reply;
        // Reading goes on until the server closes or stays silent past its own read timeout plus 5
        // seconds. This gives the server time to give up on an unended request and answer or
        // close.
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(kShellReadTimeoutMs + 5000))
            reply += socket.readAll();
        return reply + socket.readAll();
    });
    // Any answer but the acceptance reply passes, including an empty one.
    EXPECT_NE(answer, "OK\n");
    EXPECT_NE(answer, "no connection");
    // Lets any queued work run, so a request that had been wrongly acted on would show up as a
    // window or a message.
    Idle();
    EXPECT_EQ(Windows(), 1u);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileRequestTest,
                         ::testing::Values("[open(\"t.chc\")]\n",                       // relative path
                                           "[open(\"%1\")][open(\"%1\")]\n",            // two commands
                                           "[open(\"%1\")] \n",                         // trailing blank
                                           "[OPEN(\"%1\")]\n",                          // not the command's name
                                           "[run(\"/bin/sh\",\"-c\",\"touch x\")]\n",   // no such command
                                           "[open(\"%1\");print(\"%1\")]\n",            // chained
                                           "[open(\"%1\")]\n[open(\"%1\")]\n",          // a second request
                                           "[printto(\"%1\",\"a\",\"b\")]\n",           // a value missing
                                           "[open(\"%1\x01\")]\n",                      // control character
                                           "[open(\"%1\")]"));                          // never ended

TEST_F(ShellTest, SecondStartWithAFileHandsItToTheRunningInstanceAndEnds)
{
    ASSERT_TRUE(Start());
    const QString tank = WriteTank(QStringLiteral("second.chc"), Record(false, 1000, 500, 1.0));
    QProcess second;
    second.start(QStringLiteral(ZELVON_EXE), {tank});
    ASSERT_TRUE(second.waitForStarted(10000));
    // waitForFinished is not used because the second process needs this instance's event loop to
    // answer its hand-off.
    PumpUntil([&] { return second.state() == QProcess::NotRunning; });
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // A clean exit with status 0 means the second start handed the file over and ended rather than
    // opening its own window.
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    PumpUntil([&] { return Windows() == 2; });
    ASSERT_EQ(Windows(), 2u);
    EXPECT_EQ(View()->GetDocument()->GetPathName(), AfxFullPath(tank));
}

} // namespace
