// Open and print requests from the desktop shell, and from a second start of
// the program, to the running instance.
//
// The channel is a per-user local socket. A client sends one request text,
// then a line feed, and reads "OK\n" when the request was taken or "NO\n"
// when it was not. The request texts are exactly
//     [open("FILE")]   [print("FILE")]   [printto("FILE","PRINTER","DRIVER","PORT")]
// in UTF-8, FILE an absolute path. Everything else is ignored: other
// commands, several commands, spaces, missing or nested quotes, control
// characters, invalid UTF-8, relative paths, over-long texts. Nothing in a
// request is ever run; FILE is only ever opened as a tank file.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

struct ShellRequest {
    enum Kind { Open, Print, PrintTo };
    Kind kind = Open;
    QString file;
    QString printer, driver, port; // PrintTo only
    friend bool operator==(const ShellRequest&, const ShellRequest&) = default;
};

inline constexpr qsizetype kMaxShellRequestBytes = 16 * 1024; // the request text, without the line feed
inline constexpr qsizetype kMaxShellValueBytes = 4096;        // one quoted value
inline constexpr int kShellReadTimeoutMs = 5000;              // a client that sends nothing more is dropped
inline constexpr int kMaxShellConnections = 8;                // connections served at once

// The request, or nothing when the text is not exactly one of the forms.
std::optional<ShellRequest> ParseShellRequest(QByteArrayView text);

// The text of a request; empty when a value cannot be carried (a quote, a
// control character, a relative path, too long), so that ParseShellRequest
// accepts every text this makes.
QByteArray FormatShellRequest(const ShellRequest& request);

// The socket of this user: in XDG_RUNTIME_DIR when it is a private folder of
// the user, otherwise a name with the user id in the system's temporary folder.
QString DefaultShellServerName();

// EnableShellOpen: the running instance's end of the channel.
class ShellRequestServer : public QObject {
    Q_OBJECT
public:
    explicit ShellRequestServer(QObject* parent = nullptr);
    ~ShellRequestServer() override;

    // Listens on `name`, reachable only by this user. A socket left behind by
    // an instance that is gone is replaced; false when another instance
    // answers there or the name cannot be used.
    bool Listen(const QString& name = DefaultShellServerName());
    void Close();
    bool IsListening() const;
    QString FullServerName() const;

signals:
    // A request that passed the parser; emitted from the event loop after the
    // client has its answer.
    void requestReceived(const ShellRequest& request);
    // A connection that carried no acceptable request (for diagnostics and tests).
    void requestIgnored();

private:
    void OnNewConnection();

    class QLocalServer* m_server = nullptr;
    int m_connections = 0;
};

enum class HandOffResult {
    Taken,      // the running instance accepted the request
    Refused,    // it answered no, did not answer, or the request could not be sent
    NoInstance, // nobody of this user listens there
};

// Sends one request text and waits (at most timeoutMs) for the answer.
// Blocking: for a second start, before its event loop runs.
HandOffResult SendShellRequest(const QByteArray& request, const QString& serverName = DefaultShellServerName(),
                               int timeoutMs = 3000);

// A second start with a file name: hands the file over as an open request.
// True when a running instance took it (the second start then ends).
bool HandOffOpenRequest(const QString& filePath, const QString& serverName = DefaultShellServerName(),
                        int timeoutMs = 3000);
