// The request channel on this machine: a running instance's server and the
// client of a second start, over a real local socket.
#include "ShellRequest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs a blocking client beside the event loop that serves it.
template <class F>
auto RunBeside(F client)
{
    using Result = decltype(client());
    Result result{};
    std::atomic<bool> done{false};
    // The client runs on a second thread because it blocks until the server replies, and the
    // server only replies while this thread processes events; calling it here directly would stall
    // until the client's own timeout.
    std::thread thread([&] {
        result = client();
        done = true;
    });
    // Pumping stops after 30 s even if the client has not finished, but join still waits, so the
    // client's own timeouts bound how long a failing test hangs.
    const QDeadlineTimer guard(30000);
    while (!done && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The join is needed even after done is set: result and done live on this stack frame and are
    // captured by reference, so the thread must have ended before they go out of scope.
    thread.join();
    return result;
}

// Signals from the server are delivered only by the event loop, so after a client returns, a test
// pumps here until the expected signal has arrived; on the 30 s cap it returns quietly and the
// following assertions report the failure.
void PumpUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer guard(30000);
    while (!condition() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Sends raw bytes and returns whatever comes back until the server closes.
QByteArray RawExchange(const QString& name, const QByteArray& bytes)
{
    // Bypasses the client's formatting and checks so that bytes the client would refuse can still
    // reach the server.
    QLocalSocket socket;
    socket.connectToServer(name);
    // Returns readable text instead of an empty answer, so a failed connection cannot pass the
    // cases whose expected answer is empty.
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    // Each wait allows kShellReadTimeoutMs plus a 5 s margin, so reading continues until the
    // server closes or goes quiet longer than that.
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(kShellReadTimeoutMs + 5000))
        answer += socket.readAll();
    // The last readAll picks up bytes that arrived together with the close.
    return answer + socket.readAll();
}

// Each test gets its own socket path in a fresh temporary folder, so tests never meet each other's
// server.
class ShellChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        name = m_dir.filePath(QStringLiteral("requests"));
        // Both handlers are connected before Listen, so no request can arrive unobserved; received
        // keeps the order of arrival.
        QObject::connect(&server, &ShellRequestServer::requestReceived,
                         [this](const ShellRequest& r) { received.push_back(r); });
        QObject::connect(&server, &ShellRequestServer::requestIgnored, [this] { ++ignored; });
        ASSERT_TRUE(server.Listen(name));
    }

    // Declared before server, so by C++ destruction order the server is destroyed before the
    // temporary folder is removed.
    QTemporaryDir m_dir;
    QString name;
    ShellRequestServer server;
    std::vector<ShellRequest> received;
    int ignored = 0;
};

TEST_F(ShellChannelTest, OpenRequestOfASecondStartReachesTheRunningInstance)
{
    // A space and non-ASCII characters in the path must arrive unchanged; printer, driver and port
    // stay empty for Open.
    const QString file = QStringLiteral("/home/a/一号 贮槽.chc");
    EXPECT_TRUE(RunBeside([&] { return HandOffOpenRequest(file, name); }));
    PumpUntil([&] { return !received.empty(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (ShellRequest{ShellRequest::Open, file, {}, {}, {}}));
    EXPECT_EQ(ignored, 0);
}

TEST_F(ShellChannelTest, RelativeFileIsHandedOverAsAnAbsolutePath)
{
    // The client makes the path absolute against its own current folder, so the server receives a
    // path that does not depend on its working directory.
    EXPECT_TRUE(RunBeside([&] { return HandOffOpenRequest(QStringLiteral("sub/tank.chc"), name); }));
    PumpUntil([&] { return !received.empty(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].file, QDir::current().absoluteFilePath(QStringLiteral("sub/tank.chc")));
}

TEST_F(ShellChannelTest, PrintRequestsArriveWithTheirValues)
{
    const ShellRequest print{ShellRequest::Print, QStringLiteral("/t/a.chc"), {}, {}, {}};
    const ShellRequest printTo{ShellRequest::PrintTo, QStringLiteral("/t/b.chc"), QStringLiteral("lab"),
                               QStringLiteral("drv"), QStringLiteral("port")};
    // Each RunBeside waits for the server's answer before the next send, so received[0] and
    // received[1] follow the order sent.
    for (const ShellRequest& r : {print, printTo})
        EXPECT_EQ(RunBeside([&] { return SendShellRequest(FormatShellRequest(r), name); }), HandOffResult::Taken);
    PumpUntil([&] { return received.size() == 2; });
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], print);
    EXPECT_EQ(received[1], printTo);
}

TEST_F(ShellChannelTest, GarbageIsAnsweredNoOrDroppedAndNeverHandled)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray answer;
    };
    // The first four are complete lines the parser rejects and are answered "NO\n"; the last two
    // exceed kMaxShellRequestBytes, one with no line end and one well formed but with an overlong
    // path, and get no answer at all.
    const Case cases[] = {
        {"unknown command", "[run(\"/bin/sh\")]\n", "NO\n"},
        {"two commands", "[open(\"/a.chc\")][open(\"/b.chc\")]\n", "NO\n"},
        {"relative path", "[open(\"a.chc\")]\n", "NO\n"},
        {"text after the line", "[open(\"/a.chc\")]\n[open(\"/b.chc\")]\n", "NO\n"},
        {"oversize without a line end", QByteArray(kMaxShellRequestBytes + 100, 'x'), ""},
        {"oversize request line", "[open(\"/" + QByteArray(kMaxShellRequestBytes, 'a') + "\")]\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunBeside([&] { return RawExchange(name, c.bytes); }), c.answer) << c.name;
    // Every case must raise requestIgnored exactly once and never requestReceived.
    PumpUntil([&] { return ignored == static_cast<int>(std::size(cases)); });
    EXPECT_EQ(ignored, static_cast<int>(std::size(cases)));

    // The server still serves a good request afterwards.
    EXPECT_TRUE(RunBeside([&] { return HandOffOpenRequest(QStringLiteral("/a.chc"), name); }));
    PumpUntil([&] { return !received.empty(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].file, QStringLiteral("/a.chc"));
}

TEST_F(ShellChannelTest, ClientRefusesToSendWhatTheParserWouldIgnore)
{
    // No pumping is needed: both calls are refused on the client side before anything is sent, so
    // no server reply is awaited.
    EXPECT_EQ(SendShellRequest("[run(\"/bin/sh\")]", name), HandOffResult::Refused);
    // A double quote inside the path makes a request the parser would ignore, so the hand-off
    // reports failure.
    EXPECT_FALSE(HandOffOpenRequest(QStringLiteral("/a\"b.chc"), name));
    // A condition that is already true still runs the event loop once, letting any stray signal be
    // delivered before the checks.
    PumpUntil([] { return true; });
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(ignored, 0); // nothing reached the server
}

TEST_F(ShellChannelTest, WithoutARunningInstanceNothingIsTaken)
{
    const QString nobody = m_dir.filePath(QStringLiteral("nobody"));
    // Nothing listens on the "nobody" path; the 1000 ms timeout keeps the wait short.
    EXPECT_EQ(SendShellRequest(FormatShellRequest({ShellRequest::Open, "/a.chc", {}, {}, {}}), nobody, 1000),
              HandOffResult::NoInstance);
    EXPECT_FALSE(HandOffOpenRequest(QStringLiteral("/a.chc"), nobody, 1000));
}

TEST_F(ShellChannelTest, SecondServerDoesNotTakeOverALiveInstance)
{
    ShellRequestServer second;
    // Listening on a name held by a live server fails, and the first server keeps receiving
    // requests afterwards.
    EXPECT_FALSE(second.Listen(name));
    EXPECT_TRUE(RunBeside([&] { return HandOffOpenRequest(QStringLiteral("/a.chc"), name); }));
    PumpUntil([&] { return !received.empty(); });
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(ShellChannelTest, SocketIsReachableOnlyByItsUser)
{
    const QFileInfo info(server.FullServerName());
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.ownerId(), getuid());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    // The socket file must carry no read or write bit for group or others.
    EXPECT_FALSE(info.permissions() & others);
}

TEST(ShellServerTest, SocketLeftByAnInstanceThatIsGoneIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = dir.filePath(QStringLiteral("stale")).toLocal8Bit();
    // A socket file with nobody behind it, as a crash leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    // bind creates the socket file; closing without unlinking leaves it on disk with nothing
    // listening.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(path)));

    ShellRequestServer server;
    std::vector<ShellRequest> received;
    QObject::connect(&server, &ShellRequestServer::requestReceived,
                     [&](const ShellRequest& r) { received.push_back(r); });
    // Listen succeeds over the leftover socket file and the new server is then reachable under the
    // same path.
    ASSERT_TRUE(server.Listen(QString::fromLocal8Bit(path)));
    EXPECT_TRUE(RunBeside([&] { return HandOffOpenRequest(QStringLiteral("/a.chc"), QString::fromLocal8Bit(path)); }));
    PumpUntil([&] { return !received.empty(); });
    EXPECT_EQ(received.size(), 1u);
}

TEST(ShellServerTest, FileOfTheSameNameThatIsNoSocketIsLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("taken"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("user data");
    file.close();
    ShellRequestServer server;
    // A regular file at the name makes Listen fail, and its content is left untouched.
    EXPECT_FALSE(server.Listen(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("user data"));
}

TEST(ShellServerNameTest, PrivateRuntimeFolderHoldsTheSocketOtherwiseTheUserIdNamesIt)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    const QByteArray runtimeBytes = runtime.toLocal8Bit();

    // With an owner-only runtime folder, the server name is a path directly inside it.
    ASSERT_EQ(::chmod(runtimeBytes.constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", runtimeBytes);
    EXPECT_EQ(QFileInfo(DefaultShellServerName()).absolutePath(), runtime);

    // The fallback is a bare name built from the user id, with no folder part.
    const QString fallback = QStringLiteral("zelvon-shell-%1").arg(getuid());
    ASSERT_EQ(::chmod(runtimeBytes.constData(), 0777), 0); // anybody could plant a socket there
    EXPECT_EQ(DefaultShellServerName(), fallback);
    qputenv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(DefaultShellServerName(), fallback);

    // isNull tells an unset variable from an empty one, so the environment is restored exactly as
    // found.
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
