// Asks a running main program to close, as a second copy started with the kill mode does, so
// that it closes its files and the next start finds them as a user's next start would. Shared by
// the benchmarks that start the real program.
#pragma once

#include <QLocalSocket>
#include <QString>

inline void AskToClose(const QString& runtimeFolder) {
    QLocalSocket socket;
    socket.connectToServer(runtimeFolder + QStringLiteral("/Ondivox 3.4.quit"));
    if (!socket.waitForConnected(2000)) return;
    socket.write("Quit\n");
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
}
