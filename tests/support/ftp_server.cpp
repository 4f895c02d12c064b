// The local FTP server of ftp_server.h: the launcher script beside this file, run by the system's
// Python.
#include "support/ftp_server.h"

#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

constexpr int kStartTries = 100;
constexpr int kTryPauseMs = 50;

quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

}  // namespace

FtpServer::FtpServer(int64_t readLimit) : readLimit_(readLimit) {}

FtpServer::~FtpServer() {
    Stop();
}

bool FtpServer::Start() {
    port_ = FreePort();
    if (port_ == 0) return false;
    const QString script =
        QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/ftp_server.py");
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(
        QStringLiteral("/usr/bin/python3"),
        {script, QStringLiteral("--port"), QString::number(port_), QStringLiteral("--user"), kUser,
         QStringLiteral("--password"), kPassword, QStringLiteral("--home"), Home(),
         QStringLiteral("--read-limit"), QString::number(readLimit_)});
    if (!process_.waitForStarted()) return false;
    for (int i = 0; i < kStartTries; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        if (socket.waitForConnected(kTryPauseMs)) return true;
        if (process_.state() != QProcess::Running) return false;
        QThread::msleep(kTryPauseMs);
    }
    return false;
}

void FtpServer::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
}
