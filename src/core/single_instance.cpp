// The single-instance test and the release of the sound output of single_instance.h. The copy
// that runs holds the kernel lock (flock) of a file named after "Ondivox 3.4" in the user's
// runtime folder for its whole life, and listens on a local socket beside it on which another copy
// may ask it to quit. The kernel gives the lock back however a copy ends, so the file of a copy
// that died is simply locked again.
#include "core/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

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
// An older copy deletes its lock file when it lets go; a lock taken on the file it deleted is
// taken again on the new one, a few times at most.
constexpr int kLockTries = 5;
// How often a copy that waits for the lock tries it again.
constexpr int kLockPollMs = 100;

struct InstanceLock {
    int fd = -1;  // open while this process holds the lock
    QString fileName;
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

// What QLockFile writes in its lock file, so that an older copy, which still locks through it,
// reads who holds the lock and sees that copy alive.
QByteArray LockFileContents() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

bool SameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

enum class LockOutcome { Taken, HeldByAnother, Unusable };

// Takes the lock of the file without waiting. The lock lives as long as the process, not the
// file's data, so nothing is synced to disk. The file itself stays when the lock is given back:
// deleting a file that others may have open races with their lock.
LockOutcome LockTheFile(InstanceLock& lock) {
    const QByteArray path = QFile::encodeName(lock.fileName);
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return LockOutcome::Unusable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? LockOutcome::HeldByAnother : LockOutcome::Unusable;
        }
        if (!SameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        // A failed write leaves the lock held: only an older copy's view of the holder suffers.
        const QByteArray contents = LockFileContents();
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written =
                ::pwrite(fd, contents.constData(), size_t(contents.size()), 0);
        }
        lock.fd = fd;
        return LockOutcome::Taken;
    }
    return LockOutcome::HeldByAnother;
}

// True when no other copy runs: this process holds the lock (taken now or before), or the lock
// cannot be used at all, which must not keep the program from starting.
bool TakeLock() {
    InstanceLock& lock = Lock();
    if (lock.fd >= 0) return true;
    if (lock.fileName.isEmpty()) {
        const QString base = LockFolder() + u'/' + kLockName;
        lock.fileName = base + QStringLiteral(".lock");
        lock.serverName = base + QStringLiteral(".quit");
    }
    switch (LockTheFile(lock)) {
        case LockOutcome::Taken: Listen(lock); return true;
        case LockOutcome::HeldByAnother: return false;
        case LockOutcome::Unusable: break;
    }
    Lib_Public::ReportError(kTestLabel, ErrNo::PathAccess,
                            QStringLiteral("Path/File access error: ") + lock.fileName);
    return true;
}

// The holder's process id, from the first line of the lock file; 0 when it cannot be read.
int64_t OtherCopyPid() {
    QFile file(Lock().fileName);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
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

bool WaitForLock(int32_t boundMs) {
    return Lib_Systeme::PumpUntil(&TakeLock, qMax(boundMs, 0), kLockPollMs);
}

int64_t HolderPid() {
    return OtherCopyPid();
}

void ReleaseLock() {
    InstanceLock& lock = Lock();
    delete lock.server.data();
    if (lock.fd >= 0) ::close(lock.fd);
    lock = InstanceLock{};
}

}  // namespace SingleInstance
