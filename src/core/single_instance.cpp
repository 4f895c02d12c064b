// The single-instance test and the release of the sound output of single_instance.h. The copy
// that runs holds the kernel lock (flock) of a file named after "Ondivox 3.4" in the user's
// runtime folder for its whole life, and listens on a local socket beside it on which another copy
// may ask it to quit. The kernel gives the lock back however a copy ends, so the file of a copy
// that died is simply locked again. A copy that begins to close adds a line saying so to the file.
#include "core/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
    qint64 contentsSize = 0;  // what this process wrote in the file when it took the lock
    bool closingMarked = false;
};

// The user's runtime folder: per user, so that two sessions of one computer do not see each
// other's copies.
QString LockFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
    QDir().mkpath(folder);
    return folder;
}

// The lock's names are computed at the first use, from the runtime folder of that moment.
InstanceLock& Lock() {
    static InstanceLock lock;
    if (lock.fileName.isEmpty()) {
        const QString base = LockFolder() + u'/' + kLockName;
        lock.fileName = base + QStringLiteral(".lock");
        lock.serverName = base + QStringLiteral(".quit");
    }
    return lock;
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
        // The contents are written over the last holder's and the file is cut after them. Cut to
        // nothing first, as before, a file with data in it had the file system free its block
        // and flush the file again at once: milliseconds of the start on a busy disk. A cut
        // after the new contents frees nothing, and a file already of their length is not cut.
        const QByteArray contents = LockFileContents();
        const ssize_t written = ::pwrite(fd, contents.constData(), size_t(contents.size()), 0);
        struct stat st {};
        const off_t kept = written > 0 ? off_t(written) : 0;
        if (::fstat(fd, &st) != 0 || st.st_size != kept) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, kept);
        }
        lock.fd = fd;
        lock.contentsSize = contents.size();
        return LockOutcome::Taken;
    }
    return LockOutcome::HeldByAnother;
}

// True when no other copy runs: this process holds the lock (taken now or before), or the lock
// cannot be used at all, which must not keep the program from starting.
bool TakeLock() {
    InstanceLock& lock = Lock();
    if (lock.fd >= 0) return true;
    switch (LockTheFile(lock)) {
        case LockOutcome::Taken: Listen(lock); return true;
        case LockOutcome::HeldByAnother: return false;
        case LockOutcome::Unusable: break;
    }
    Lib_Public::ReportError(kTestLabel, ErrNo::PathAccess,
                            QStringLiteral("Path/File access error: ") + lock.fileName);
    return true;
}

// The line a closing copy adds after what it wrote when it took the lock. It names the process, so
// that it is never read as another holder's.
QByteArray ClosingLine(int64_t pid) {
    return "Closing (process " + QByteArray::number(pid) + ")\n";
}

struct Holder {
    int64_t pid = 0;  // 0 when it cannot be read
    bool closing = false;
};

// The holder as the lock file tells it: its process id on the first line, then its closing line.
Holder ReadHolder() {
    Holder holder;
    QFile file(Lock().fileName);
    if (!file.open(QIODevice::ReadOnly)) return holder;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return holder;
    holder.pid = pid;
    holder.closing = lines.contains(ClosingLine(pid).chopped(1));
    return holder;
}

int64_t OtherCopyPid() {
    return ReadHolder().pid;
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

void MarkClosing() {
    InstanceLock& lock = Lock();
    if (lock.fd < 0 || lock.closingMarked) return;
    lock.closingMarked = true;
    const QByteArray line = ClosingLine(QCoreApplication::applicationPid());
    // One write at the end of the file. A reader that meets it half written, or a failed write,
    // leaves this copy taken for one that runs, as before the write.
    [[maybe_unused]] const ssize_t written =
        ::pwrite(lock.fd, line.constData(), size_t(line.size()), off_t(lock.contentsSize));
}

bool HolderClosing() {
    return ReadHolder().closing;
}

bool SignalClosingHolder(int64_t pid, int signalNumber) {
    if (pid <= 0 || pid == QCoreApplication::applicationPid()) return false;
    // Through a handle on the process itself: once the holder is gone, the signal cannot reach
    // another process that has taken its number. The system calls are made directly: this C
    // library's header declares their wrappers without C linkage.
    const int process = int(::syscall(SYS_pidfd_open, pid_t(pid), 0U));
    if (process < 0) return false;
    bool sent = false;
    const Holder holder = ReadHolder();
    if (holder.pid == pid && holder.closing && !TakeLock()) {
        sent = ::syscall(SYS_pidfd_send_signal, process, signalNumber, nullptr, 0U) == 0;
    }
    ::close(process);
    return sent;
}

void ReleaseLock() {
    InstanceLock& lock = Lock();
    delete lock.server.data();
    if (lock.fd >= 0) ::close(lock.fd);
    lock = InstanceLock{};
}

}  // namespace SingleInstance
