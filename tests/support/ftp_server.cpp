// The local FTP server of ftp_server.h: the script beside this file (its path comes from the
// build, which knows where the sources are), run by the system's Python.
#include "support/ftp_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

namespace {

// The server says its port, then listens, or ends: the start waits for that, not for a guessed
// time. Python's start on a machine loaded many times over its cores can take seconds; this bound
// only ends a start that hangs.
constexpr int kStartBoundMs = 120000;
constexpr int kTryPauseMs = 50;
// A server ends an upload as soon as the client's connection has, plus the bytes it still has to
// read: far less than this on any machine.
constexpr int kJournalWaitMs = 60000;

}  // namespace

FtpServer::FtpServer(int64_t readLimit, const QStringList& hostile)
    : readLimit_(readLimit), hostile_(hostile) {}

FtpServer::~FtpServer() {
    Stop();
}

// The server picks its own free port and says which, so that no other test can take the port
// between a choice made here and the server's bind; a restart takes the same port again.
bool FtpServer::Start() {
    // The server writes to the test program's own error output, and ends with the test program
    // however that ends (support/test_main.cpp).
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral(KX7_FTP_SERVER_SCRIPT), QStringLiteral("--port"),
                    QString::number(port_), QStringLiteral("--user"), kUser,
                    QStringLiteral("--password"), kPassword, QStringLiteral("--home"), Home(),
                    QStringLiteral("--read-limit"), QString::number(readLimit_),
                    QStringLiteral("--journal"), work_.filePath(QStringLiteral("journal"))} +
            hostile_);
    const QDeadlineTimer bound(kStartBoundMs);
    if (!process_.waitForStarted(kStartBoundMs)) return false;
    while (!process_.canReadLine()) {
        if (process_.state() != QProcess::Running || bound.hasExpired()) return false;
        process_.waitForReadyRead(kTryPauseMs);
    }
    bool ok = false;
    port_ = quint16(process_.readLine().trimmed().toUInt(&ok));
    if (!ok || port_ == 0) return false;
    for (;;) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        if (socket.waitForConnected(kTryPauseMs)) return true;
        if (process_.state() != QProcess::Running || bound.hasExpired()) return false;
        QThread::msleep(kTryPauseMs);
    }
}

void FtpServer::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
}

bool FtpServer::Restart(int64_t readLimit, const QStringList& hostile) {
    Stop();
    readLimit_ = readLimit;
    hostile_ = hostile;
    return Start();
}

qint64 FtpServer::Received(const QString& name) const {
    qint64 received = -1;
    // Each line: the file's name and the bytes received.
    const auto ended = [&] {
        QFile file(work_.filePath(QStringLiteral("journal")));
        if (!file.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype blank = line.lastIndexOf(' ');
            if (blank > 0 && QString::fromUtf8(line.left(blank)) == name) {
                received = line.mid(blank + 1).toLongLong();
            }
        }
        return received >= 0;
    };
    return QTest::qWaitFor(ended, kJournalWaitMs) ? received : -1;
}
