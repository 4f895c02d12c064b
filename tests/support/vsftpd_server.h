// Debian's vsftpd on 127.0.0.1, on a free port, as a real server that no one here wrote: its
// listings are its own (names starting with a dot left out of a plain LIST, shown by LIST -a), it
// answers SIZE and not MLST, and it renames onto a file. It needs nothing of this machine but the
// program and the "ftp" user its package makes: the test's anonymous login writes in a folder of
// a temporary tree the server is chrooted in, with a configuration file of its own; everything
// goes with the object.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

class VsftpdServer {
public:
    static inline const QString kUser = QStringLiteral("anonymous");
    static inline const QString kPassword = QStringLiteral("kx7-tests");

    VsftpdServer() = default;
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    // Starts the server and waits (bounded) until its port answers; false, with Why() set, when
    // it cannot start here.
    bool Start();
    QString Why() const { return why_; }
    quint16 Port() const { return port_; }
    // The native folder the login writes in, "/podcast" on the server.
    QString Folder() const;

private:
    bool StartOn(quint16 port);

    QTemporaryDir work_;
    QProcess process_;
    quint16 port_ = 0;
    QString why_;
};
