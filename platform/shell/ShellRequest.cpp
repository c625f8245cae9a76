/*
 * Carries requests to open or print a tank file from a second start of the program to one already
 * running, over a local socket. A request is one line: [open("FILE")], [print("FILE")] or
 * [printto("FILE","PRINTER","DRIVER","PORT")], with UTF-8 values. ParseShellRequest is the single
 * gatekeeper: the server uses it on receipt, SendShellRequest before sending, and
 * FormatShellRequest to check its own output. ShellRequestServer accepts only this user's
 * connections, reads one line under a size and time limit, answers OK or NO and then emits the
 * request. On the client side, only an exact OK counts as taken.
 */
#include "ShellRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

struct Form {
    const char* prefix;
    ShellRequest::Kind kind;
    int values;
};

// Each prefix ends in "(", so "[print(" never matches a printto request.
constexpr Form kForms[] = {
    {"[open(", ShellRequest::Open, 1},
    {"[print(", ShellRequest::Print, 1},
    {"[printto(", ShellRequest::PrintTo, 4},
};

// One quoted value's bytes as text: UTF-8 without errors and without control
// characters (C0, DEL, C1, line and paragraph separators).
std::optional<QString> DecodeValue(QByteArrayView bytes)
{
    // Over-long values are refused before any decoding.
    if (bytes.size() > kMaxShellValueBytes)
        return std::nullopt;
    // ConvertInitialBom keeps a leading BOM as U+FEFF instead of dropping it, so the text accounts
    // for every byte and FormatShellRequest's round trip compares equal.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Rejecting these keeps line breaks and other control characters out of file and printer
        // names.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            return std::nullopt;
    }
    return text;
}

bool IsAbsoluteFile(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

#if defined(Q_OS_UNIX)
// The user at the other end of a local socket, or -1.
long long PeerUser(qintptr descriptor)
{
    // A negative descriptor or a failed query gives -1, which never equals a user id, so such a
    // peer is refused.
    if (descriptor < 0)
        return -1;
#if defined(Q_OS_LINUX)
    // Linux reports the peer's credentials through SO_PEERCRED; other Unix systems use getpeereid.
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return cred.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (getpeereid(static_cast<int>(descriptor), &uid, &gid) != 0)
        return -1;
    return uid;
#endif
}
#endif

bool PeerIsThisUser(const QLocalSocket& socket)
{
#if defined(Q_OS_UNIX)
    return PeerUser(socket.socketDescriptor()) == static_cast<long long>(getuid());
#else
    Q_UNUSED(socket);
    return true; // the named pipe's access rights admit only this user
#endif
}

} // namespace

// Accepts exactly one form: the prefix, the listed number of quoted values separated by bare
// commas, then ")]" and nothing more, with no whitespace anywhere. A value ends at its next double
// quote, so it cannot contain one. For the file /tmp/a"b the value ends after "a", and the
// remaining b")] fails the ")]" check.
std::optional<ShellRequest> ParseShellRequest(QByteArrayView text)
{
    if (text.size() > kMaxShellRequestBytes)
        return std::nullopt;
    for (const Form& form : kForms) {
        const QByteArrayView prefix(form.prefix);
        if (!text.startsWith(prefix))
            continue;
        QByteArrayView rest = text.sliced(prefix.size());
        QStringList values;
        for (int i = 0; i < form.values; ++i) {
            if (i > 0) {
                if (!rest.startsWith(','))
                    return std::nullopt;
                rest = rest.sliced(1);
            }
            if (!rest.startsWith('"'))
                return std::nullopt;
            rest = rest.sliced(1);
            const qsizetype close = rest.indexOf('"');
            if (close < 0)
                return std::nullopt;
            const std::optional<QString> value = DecodeValue(rest.first(close));
            if (!value)
                return std::nullopt;
            values << *value;
            rest = rest.sliced(close + 1);
        }
        if (rest != QByteArrayView(")]"))
            return std::nullopt;
        ShellRequest request;
        request.kind = form.kind;
        request.file = values[0];
        // The file must be absolute, since the receiving instance may run in another working
        // folder.
        if (!IsAbsoluteFile(request.file))
            return std::nullopt;
        if (form.kind == ShellRequest::PrintTo) {
            request.printer = values[1];
            request.driver = values[2];
            request.port = values[3];
            // printto needs a printer, but driver and port may be empty, as in
            // [printto("/t/a.chc","P","","")].
            if (request.printer.isEmpty())
                return std::nullopt;
        }
        return request;
    }
    return std::nullopt;
}

// Builds the text without escaping and then parses it back. When that parse fails or differs, for
// example for a file name with a quote, a control character or a relative path, an empty array is
// returned instead.
QByteArray FormatShellRequest(const ShellRequest& request)
{
    QStringList values{request.file};
    const char* prefix = "[open(";
    switch (request.kind) {
    case ShellRequest::Open: break;
    case ShellRequest::Print: prefix = "[print("; break;
    case ShellRequest::PrintTo:
        prefix = "[printto(";
        values << request.printer << request.driver << request.port;
        break;
    }
    QByteArray text(prefix);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ',';
        text += '"';
        text += values[i].toUtf8();
        text += '"';
    }
    text += ")]";
    // Whatever the parser would refuse is not sent.
    if (const auto parsed = ParseShellRequest(text); !parsed || !(*parsed == request))
        return {};
    return text;
}

QString DefaultShellServerName()
{
#if defined(Q_OS_UNIX)
    // The runtime folder is used only when it is a directory owned by this user with no group or
    // other access. Otherwise a bare name carrying the user id is used, which Listen resolves in
    // the temporary folder.
    const uid_t uid = getuid();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) {
        const QFileInfo info(runtime);
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        if (info.isDir() && info.ownerId() == uid && !(info.permissions() & others))
            return QDir(runtime).filePath(QStringLiteral("zelvon-shell"));
    }
    return QStringLiteral("zelvon-shell-%1").arg(uid);
#else
    // On other systems the name carries the user name instead.
    return QStringLiteral("zelvon-shell-%1").arg(qEnvironmentVariable("USERNAME"));
#endif
}

// ---- server ---------------------------------------------------------------

ShellRequestServer::ShellRequestServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // UserAccessOption limits the socket to this user, and OnNewConnection also checks each peer's
    // user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(kMaxShellConnections);
    connect(m_server, &QLocalServer::newConnection, this, &ShellRequestServer::OnNewConnection);
}

ShellRequestServer::~ShellRequestServer() = default;

bool ShellRequestServer::Listen(const QString& name)
{
    if (m_server->isListening())
        m_server->close();
    // An instance that answers there keeps its socket. (Listening with access
    // options moves a fresh socket over the name, which would silently cut
    // that instance off.)
    QLocalSocket probe;
    // If anything answers within 500 ms, listening fails, so the caller can hand its request to
    // that instance instead.
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    // Nobody answers: a socket left there belongs to an instance that is gone.
    // Anything else of that name is not ours to remove, and listening fails.
#if defined(Q_OS_UNIX)
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return false;
        QLocalServer::removeServer(name);
    }
#else
    QLocalServer::removeServer(name);
#endif
    return m_server->listen(name);
}

void ShellRequestServer::Close()
{
    m_server->close();
}

bool ShellRequestServer::IsListening() const
{
    return m_server->isListening();
}

QString ShellRequestServer::FullServerName() const
{
    return m_server->fullServerName();
}

void ShellRequestServer::OnNewConnection()
{
    // Takes every pending connection each time the signal fires.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Every socket deletes itself on disconnect, and the counter drops when it is destroyed,
        // so m_connections counts live sockets.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Connections beyond kMaxShellConnections, or from another user, are closed at once and
        // reported as ignored.
        if (m_connections >= kMaxShellConnections || !PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            emit requestIgnored();
            continue;
        }
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });

        // The timer is the socket's child and dies with it; when it fires, the unanswered
        // connection is dropped.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [this, socket] {
            socket->abort();
            socket->deleteLater();
            emit requestIgnored();
        });
        timer->start(kShellReadTimeoutMs);

        // Shared by the lambda's copies, so partial reads accumulate across readyRead signals.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, timer] {
            // Data that arrives after the answer is read and discarded.
            if (!timer->isActive()) { // answered already
                socket->readAll();
                return;
            }
            // Never hold more than the longest request, its line feed and one byte more.
            buffer->append(socket->read(kMaxShellRequestBytes + 2 - buffer->size()));
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) {
                // Once more than the maximum has arrived without a line feed, no valid request can
                // follow, so the connection is dropped without an answer.
                if (buffer->size() > kMaxShellRequestBytes) {
                    timer->stop();
                    socket->abort();
                    socket->deleteLater();
                    emit requestIgnored();
                }
                return;
            }
            timer->stop();
            // Anything after the line feed, whether buffered or still waiting on the socket, turns
            // the answer into NO.
            const bool trailing = buffer->size() > end + 1 || socket->bytesAvailable() > 0;
            const std::optional<ShellRequest> request =
                trailing ? std::nullopt : ParseShellRequest(QByteArrayView(*buffer).first(end));
            // The answer is sent and the connection closed before the request is handled, so the
            // client does not wait on the work.
            socket->write(request ? "OK\n" : "NO\n");
            socket->flush();
            socket->disconnectFromServer();
            if (!request) {
                emit requestIgnored();
                return;
            }
            // Emitting through the event loop lets this slot return before receivers run; the
            // request is captured by value.
            QMetaObject::invokeMethod(this, [this, r = *request] { emit requestReceived(r); }, Qt::QueuedConnection);
        });
    }
}

// ---- client ---------------------------------------------------------------

HandOffResult SendShellRequest(const QByteArray& request, const QString& serverName, int timeoutMs)
{
    // Text the server would refuse is never sent.
    if (!ParseShellRequest(request))
        return HandOffResult::Refused;
    // One deadline covers connecting, writing and reading, so the whole exchange waits at most
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return HandOffResult::NoInstance;
    // A server run by another user under this name is treated as no instance.
    if (!PeerIsThisUser(socket)) {
        socket.abort();
        return HandOffResult::NoInstance;
    }
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return HandOffResult::Refused;
    QByteArray answer;
    // Reads until a line feed or three bytes, the length of either answer; anything but exactly
    // "OK\n", a timeout included, counts as refused.
    while (!answer.contains('\n') && answer.size() < 3) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += socket.read(3 - answer.size());
    }
    socket.abort();
    return answer == "OK\n" ? HandOffResult::Taken : HandOffResult::Refused;
}

bool HandOffOpenRequest(const QString& filePath, const QString& serverName, int timeoutMs)
{
    ShellRequest request;
    request.kind = ShellRequest::Open;
    // A relative path is made absolute against this process's working folder, since the parser
    // accepts only absolute files.
    request.file = QFileInfo(filePath).absoluteFilePath();
    const QByteArray text = FormatShellRequest(request);
    if (text.isEmpty())
        return false;
    return SendShellRequest(text, serverName, timeoutMs) == HandOffResult::Taken;
}
