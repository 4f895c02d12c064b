// The single-instance test and the release of the sound output of single_instance.h. The copy
// that runs holds a lock file named after "Ondivox 3.4" in the user's runtime folder for its whole
// life, and listens on a local socket beside it on which another copy may ask it to quit. A lock
// left by a copy that died is taken over.
#include "core/single_instance.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "platform/msgbox/msgbox.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/ticks.h"

namespace {

const QString kTestLabel = QStringLiteral("Lib_Public:TesterPrevInstance");

const QString kStillRunning = QStringLiteral("Application encore chargée en mémoire.");
const QString kQuitFirst = QStringLiteral(
    "Veuillez la quitter avant de relancer une autre instance de cette application.");
// The other copy is named by its process id, where a window handle used to stand.
const QString kKillLog =
    QStringLiteral("Err: PrevInstance found in Windows memory. Prev-Instance try to kill |Hwnd:");

const QString kLockName = QStringLiteral("Ondivox 3.4");
const QByteArray kQuitRequest = "Quit\n";
constexpr int kKillTries = 10;
constexpr int kSocketWaitMs = 1000;

struct InstanceLock {
    std::unique_ptr<QLockFile> file;
    QPointer<QLocalServer> server;
    QString serverName;
};

InstanceLock& Lock() {
    static InstanceLock lock;
    return lock;
}

// The user's runtime folder: per user, so that two sessions of one computer do not see each
// other's copies.
QString LockFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
    QDir().mkpath(folder);
    return folder;
}

void CallQuitter() {
    emit ProgramNews::Instance().QuitAsked(true);
}

void ServeQuitRequests(QLocalServer* server) {
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            auto handle = [socket] {
                if (!socket->readAll().contains(kQuitRequest)) return;
                // The close runs once this request is over, not inside the socket's signal.
                QTimer::singleShot(0, QCoreApplication::instance(), &CallQuitter);
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, handle);
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, handle] {
                handle();
                socket->deleteLater();
            });
            handle();
        }
    });
}

void Listen(InstanceLock& lock) {
    // A copy that died may have left its socket file behind; the lock says it is no longer used.
    QLocalServer::removeServer(lock.serverName);
    auto* server = new QLocalServer(QCoreApplication::instance());
    if (!server->listen(lock.serverName)) {
        Lib_Public::ReportError(kTestLabel, ErrNo::PathAccess,
                                QStringLiteral("Path/File access error: ") + lock.serverName +
                                    QStringLiteral(" (") + server->errorString() + u')');
        delete server;
        return;
    }
    ServeQuitRequests(server);
    lock.server = server;
}

// True when no other copy runs: this process holds the lock (taken now or before), or the lock
// cannot be used at all, which must not keep the program from starting.
bool TakeLock() {
    InstanceLock& lock = Lock();
    if (lock.file && lock.file->isLocked()) return true;
    if (!lock.file) {
        const QString base = LockFolder() + u'/' + kLockName;
        lock.file = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
        // Only a lock whose process is gone is stale, however old it is.
        lock.file->setStaleLockTime(0);
        lock.serverName = base + QStringLiteral(".quit");
    }
    if (lock.file->tryLock(0)) {
        Listen(lock);
        return true;
    }
    if (lock.file->error() == QLockFile::LockFailedError) return false;
    Lib_Public::ReportError(kTestLabel, ErrNo::PathAccess,
                            QStringLiteral("Path/File access error: ") + lock.file->fileName());
    return true;
}

int64_t OtherCopyPid() {
    qint64 pid = 0;
    Lock().file->getLockInfo(&pid, nullptr, nullptr);
    return pid;
}

void AskOtherCopyToQuit() {
    QLocalSocket socket;
    socket.connectToServer(Lock().serverName);
    if (!socket.waitForConnected(kSocketWaitMs)) return;
    socket.write(kQuitRequest);
    socket.waitForBytesWritten(kSocketWaitMs);
    socket.disconnectFromServer();
}

// At most ten requests, one after the other; -1 as soon as the other copy is gone.
int16_t EndOtherCopy() {
    for (int attempt = 0; attempt < kKillTries; ++attempt) {
        Lib_Systeme::PumpPending();
        if (TakeLock()) return -1;
        Lib_Public::TraceLogEncadre(-1, -1, -1, kKillLog + QString::number(OtherCopyPid()),
                                    QStringLiteral("="));
        Lib_Public::TraceLogForce(Settings.ListeLog);
        AskOtherCopyToQuit();
    }
    return 0;
}

}  // namespace

namespace Lib_Public {

int16_t TesterPrevInstance(int16_t killMode, int32_t waitMs) {
    EntryTrace(kTestLabel);
    int16_t result = -1;
    TrapStep(kTestLabel, [&] {
        if (TakeLock()) return;
        if (waitMs >= 1) {
            Lib_Systeme::WaitOnDuration(waitMs);
            if (TakeLock()) return;
        }
        result = 0;
        if (killMode == -1) {
            result = EndOtherCopy();
            return;
        }
        Lib_Public::ShowMessageBox(kStillRunning + QStringLiteral("\r\n\r\n") + kQuitFirst,
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption);
    });
    return result;
}

}  // namespace Lib_Public

namespace SingleInstance {

void ReleaseLock() {
    InstanceLock& lock = Lock();
    delete lock.server.data();
    lock.file.reset();
}

}  // namespace SingleInstance
