// Debian's Pure-FTPd on 127.0.0.1, on a free port, as a second real server that no one here wrote,
// with a virtual user of its own (a password database in a temporary folder) chrooted in a
// temporary home. It runs its default way or with its rule against names starting with a dot
// (-X). What it answers, tried by hand on Debian's 1.0.50:
// - its default way: a plain LIST leaves dot names out, LIST -a and NLST show them, SIZE answers
//   "213 <size>" and MLST (offered by FEAT) the facts line for them; both answer "550 Can't check
//   for file existence" for a missing name. Dot names are stored, renamed and removed like others;
//   a rename onto a file replaces it.
// - with -X: STOR, RNFR, RNTO and DELE of a dot name answer "553 Prohibited file name: <name>", so
//   do RETR and CWD, but SIZE, MLST and LIST -a still answer for one (-x answers the same, but lets
//   RETR and CWD through).
// - either way, a refused RNTO or RNFR leaves an earlier accepted RNFR waiting: the next RNTO
//   renames that file.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

class PureFtpdServer {
public:
    enum class DotNames { Allowed, Prohibited };

    static inline const QString kUser = QStringLiteral("kx7");
    static inline const QString kPassword = QStringLiteral("kx7-tests");

    explicit PureFtpdServer(DotNames dotNames) : dotNames_(dotNames) {}
    ~PureFtpdServer();
    PureFtpdServer(const PureFtpdServer&) = delete;
    PureFtpdServer& operator=(const PureFtpdServer&) = delete;

    // Starts the server and waits (bounded) until its port answers; false, with Why() set, when
    // it cannot start here.
    bool Start();
    QString Why() const { return why_; }
    quint16 Port() const { return port_; }
    // The native folder the user writes in, "/podcast" on the server.
    QString Folder() const;

private:
    bool StartOn(const QString& program, quint16 port);
    void Stop();

    DotNames dotNames_;
    QTemporaryDir work_;
    QProcess process_;
    quint16 port_ = 0;
    QString why_;
};
