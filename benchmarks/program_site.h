// What the benchmarks that start the real main program share: the environment of a program run
// on a temporary root (offscreen, its own runtime folder for the single-instance lock), and the
// close request a second copy started with the kill mode sends, so that the program closes its
// files and the next start finds them as a user's next start would.
#pragma once

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QString>

// The environment of a run under root; makes root's runtime folder, private as the lock wants it.
inline QProcessEnvironment ProgramEnvironment(const QString& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString runtime = root + QStringLiteral("/run");
    environment.insert(QStringLiteral("KX7_ROOT"), root);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return environment;
}

inline void AskToClose(const QString& runtimeFolder) {
    QLocalSocket socket;
    socket.connectToServer(runtimeFolder + QStringLiteral("/Ondivox 3.4.quit"));
    if (!socket.waitForConnected(2000)) return;
    socket.write("Quit\n");
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
}
