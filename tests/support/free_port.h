// The ports of the test servers that the tests start.
//
// A port of 127.0.0.1 that nothing listens on as the call returns, for a server of the tests that
// cannot pick its own; another program may still take it before that server binds, so its start
// tries a few. 0 when none was found.
#pragma once

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

inline quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Whether the FTP server that process started greets ("220") on that port of 127.0.0.1 within
// boundMs; false as soon as the process has ended.
inline bool GreetsOn(const QProcess& process, quint16 port, int boundMs) {
    constexpr int kTryPauseMs = 50;
    const QDeadlineTimer bound(boundMs);
    for (;;) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(kTryPauseMs) && socket.waitForReadyRead(boundMs) &&
            socket.readAll().startsWith("220")) {
            return true;
        }
        if (process.state() != QProcess::Running || bound.hasExpired()) return false;
        QThread::msleep(kTryPauseMs);
    }
}
