// A real FTP server on 127.0.0.1 for the upload tests (pyftpdlib), on a free port, with one user
// whose home is a temporary folder; it may be slowed, or made hostile with the options of
// ftp_server.py, and started again on the same port and home as another server. It keeps a journal
// of the uploads it received. It is stopped (killed) by Stop or at the end of the test.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

class FtpServer {
public:
    static inline const QString kUser = QStringLiteral("podcaster");
    static inline const QString kPassword = QStringLiteral("s3cret-Pw");

    // readLimit: bytes per second the server reads of an upload (0: no limit). hostile: options
    // of ftp_server.py, such as {"--drop-at-stor", name} or {"--silent-quit"}.
    explicit FtpServer(int64_t readLimit = 0, const QStringList& hostile = {});
    ~FtpServer();

    // Starts the server and waits (bounded) until its port answers.
    bool Start();
    // Ends the server at once, as a crash would.
    void Stop();
    // Stops the server and starts it again on the same port and home, with new options: the same
    // server to the client, after its operator changed it.
    bool Restart(int64_t readLimit = 0, const QStringList& hostile = {});
    // The bytes the server received of the last upload to the file named name, once that upload
    // has ended on the server's side (waited for, within a bound; -1 when it did not end).
    qint64 Received(const QString& name) const;

    quint16 Port() const { return port_; }
    // Points an FTP client at this server, logged in as its user, in passive mode.
    template <class Client>
    void Point(Client& client) const {
        client.ServerName = QStringLiteral("127.0.0.1");
        client.Port = port_;
        client.UserName = kUser;
        client.Password = kPassword;
        client.Passive = true;
    }
    // The native home folder of the user.
    QString Home() const { return home_.path(); }

private:
    QTemporaryDir home_;
    QTemporaryDir work_;
    QProcess process_;
    quint16 port_ = 0;
    int64_t readLimit_;
    QStringList hostile_;
};
