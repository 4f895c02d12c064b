// The Pure-FTPd server of pureftpd_server.h. Debian's package cannot be installed beside vsftpd's,
// so scripts/setup unpacks it into a folder of the tree; an installed one serves as well. The
// server logs a user in only when it runs as root ("421 Sorry, but I can't trust you" otherwise),
// and the session takes the identity of "nobody", who owns the home.
#include "support/pureftpd_server.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>

#include "support/free_port.h"

namespace {

// The server and its password tool, unpacked or installed.
struct Programs {
    QString server;
    QString passwords;
};
const Programs kPlaces[] = {
    {QStringLiteral(KX7_PUREFTPD_FOLDER "/usr/sbin/pure-ftpd"),
     QStringLiteral(KX7_PUREFTPD_FOLDER "/usr/bin/pure-pw")},
    {QStringLiteral("/usr/sbin/pure-ftpd"), QStringLiteral("/usr/bin/pure-pw")},
};

// The password as SHA-512 crypt: pure-pw's own hash (argon2) costs the server seconds at each
// login, and a publication logs in more than once.
constexpr const char* kPasswordHash =
    "$6$kx7tests$hmDECvcZKvuTzm1INYfjUu3IuOCLwDlVZH0XcmbwhjXg.BLi08l4En2IIqLs4ZGigf2x7xPMT8Am"
    "iVzMTOoCA1";

// A start on a machine loaded many times over its cores may take seconds; this only ends one
// that hangs.
constexpr int kStartBoundMs = 60000;
// Another program may take the free port between its choice and the server's bind: a few ports
// are tried.
constexpr int kPortTries = 5;

}  // namespace

PureFtpdServer::~PureFtpdServer() {
    Stop();
}

QString PureFtpdServer::Folder() const {
    return work_.filePath(QStringLiteral("home/podcast"));
}

bool PureFtpdServer::Start() {
    const auto found = std::find_if(std::begin(kPlaces), std::end(kPlaces), [](const Programs& p) {
        return QFileInfo(p.server).isExecutable() && QFileInfo(p.passwords).isExecutable();
    });
    if (found == std::end(kPlaces)) {
        why_ = QStringLiteral(
            "Pure-FTPd is not here: scripts/setup unpacks Debian's package "
            "into " KX7_PUREFTPD_FOLDER);
        return false;
    }
    if (::geteuid() != 0) {
        why_ = QStringLiteral("Pure-FTPd logs a user in only when it runs as root");
        return false;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        why_ = QStringLiteral("no \"nobody\" user for the sessions");
        return false;
    }
    const QString home = work_.filePath(QStringLiteral("home"));
    if (!work_.isValid() || !QDir(work_.path()).mkpath(QStringLiteral("home/podcast")) ||
        ::chown(QFile::encodeName(home).constData(), nobody->pw_uid, nobody->pw_gid) != 0 ||
        ::chown(QFile::encodeName(Folder()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        why_ = QStringLiteral("its folders could not be made");
        return false;
    }
    // The user's line as pure-pw writes it; "/./" ends the home: the session is chrooted there.
    const QString passwords = work_.filePath(QStringLiteral("pureftpd.passwd"));
    QFile file(passwords);
    const QByteArray line =
        kUser.toUtf8() + ':' + kPasswordHash + ':' + QByteArray::number(nobody->pw_uid) + ':' +
        QByteArray::number(nobody->pw_gid) + "::" + QFile::encodeName(home) + "/./::::::::::::\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(line) != line.size() ||
        !file.flush()) {
        why_ = QStringLiteral("its password file could not be written");
        return false;
    }
    file.close();
    QProcess make;
    make.start(found->passwords,
               {QStringLiteral("mkdb"), work_.filePath(QStringLiteral("pureftpd.pdb")),
                QStringLiteral("-f"), passwords});
    if (!make.waitForFinished(kStartBoundMs) || make.exitStatus() != QProcess::NormalExit ||
        make.exitCode() != 0) {
        why_ = QStringLiteral("pure-pw mkdb failed: ") +
               QString::fromLocal8Bit(make.readAllStandardError()).trimmed();
        return false;
    }
    for (int i = 0; i < kPortTries; ++i) {
        const quint16 port = FreePort();
        if (port != 0 && StartOn(found->server, port)) return true;
    }
    why_ = QStringLiteral("Pure-FTPd did not start: ") +
           QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    return false;
}

bool PureFtpdServer::StartOn(const QString& program, quint16 port) {
    // No anonymous login, no name lookups, no syslog, its process id in the temporary folder.
    QStringList arguments{
        QStringLiteral("-S"),
        QStringLiteral("127.0.0.1,") + QString::number(port),
        QStringLiteral("-l"),
        QStringLiteral("puredb:") + work_.filePath(QStringLiteral("pureftpd.pdb")),
        QStringLiteral("-E"),
        QStringLiteral("-H"),
        QStringLiteral("-f"),
        QStringLiteral("none"),
        QStringLiteral("-g"),
        work_.filePath(QStringLiteral("pure-ftpd.pid"))};
    if (dotNames_ == DotNames::Prohibited) arguments << QStringLiteral("-X");
    // Each session is a process of its own that outlives the server's: a group of their own lets
    // the stop end them all.
    process_.setChildProcessModifier([] { ::setsid(); });
    process_.start(program, arguments);
    if (!process_.waitForStarted(kStartBoundMs)) return false;
    if (GreetsOn(process_, port, kStartBoundMs)) {
        port_ = port;
        return true;
    }
    Stop();
    return false;
}

void PureFtpdServer::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(-pid_t(process_.processId()), SIGKILL);
    process_.waitForFinished(5000);
}
