// A port of 127.0.0.1 that nothing listens on as the call returns, for a server of the tests that
// cannot pick its own; another program may still take it before that server binds, so its start
// tries a few. 0 when none was found.
#pragma once

#include <QHostAddress>
#include <QTcpServer>

inline quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}
