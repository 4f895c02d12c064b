// The vsftpd server of vsftpd_server.h. vsftpd chroots each session and takes the identity of its
// "ftp" user for the anonymous login, so it starts only as root; the tree it serves is owned by
// root and only its folder "podcast" by that user, as vsftpd wants of a chroot. The listings keep
// vsftpd's defaults.
#include "support/vsftpd_server.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/free_port.h"

namespace {

const QString kProgram = QStringLiteral("/usr/sbin/vsftpd");
// A start on a machine loaded many times over its cores may take seconds; this only ends one
// that hangs.
constexpr int kStartBoundMs = 60000;
// Another program may take the free port between its choice and vsftpd's bind: a few ports are
// tried.
constexpr int kPortTries = 5;

}  // namespace

VsftpdServer::~VsftpdServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
}

QString VsftpdServer::Folder() const {
    return work_.filePath(QStringLiteral("root/podcast"));
}

bool VsftpdServer::Start() {
    if (!QFileInfo(kProgram).isExecutable()) {
        why_ = kProgram + QStringLiteral(" is not installed (scripts/setup installs it)");
        return false;
    }
    if (::geteuid() != 0) {
        why_ = QStringLiteral("vsftpd chroots its sessions and starts only as root");
        return false;
    }
    const passwd* ftp = ::getpwnam("ftp");
    if (ftp == nullptr) {
        why_ = QStringLiteral("no \"ftp\" user, which the vsftpd package makes");
        return false;
    }
    QDir work(work_.path());
    if (!work_.isValid() || !work.mkpath(QStringLiteral("root/podcast")) ||
        !work.mkpath(QStringLiteral("empty")) ||
        ::chown(QFile::encodeName(Folder()).constData(), ftp->pw_uid, ftp->pw_gid) != 0) {
        why_ = QStringLiteral("its folders could not be made");
        return false;
    }
    // The chroot and the folders above it are root's and not writable by others.
    for (const QString& folder : {work_.path(), work_.filePath(QStringLiteral("root")),
                                  work_.filePath(QStringLiteral("empty"))}) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    }
    for (int i = 0; i < kPortTries; ++i) {
        const quint16 port = FreePort();
        if (port != 0 && StartOn(port)) return true;
    }
    why_ = QStringLiteral("vsftpd did not start: ") +
           QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    return false;
}

bool VsftpdServer::StartOn(quint16 port) {
    const QString conf = work_.filePath(QStringLiteral("vsftpd.conf"));
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QString text =
        QStringLiteral(
            "listen=YES\n"
            "listen_ipv6=NO\n"
            "listen_address=127.0.0.1\n"
            "listen_port=%1\n"
            "background=NO\n"
            "anonymous_enable=YES\n"
            "local_enable=NO\n"
            "write_enable=YES\n"
            "anon_upload_enable=YES\n"
            "anon_mkdir_write_enable=YES\n"
            "anon_other_write_enable=YES\n"
            "anon_umask=022\n"
            "no_anon_password=YES\n"
            "ftp_username=ftp\n"
            "anon_root=%2\n"
            "secure_chroot_dir=%3\n"
            "pasv_enable=YES\n"
            "pasv_address=127.0.0.1\n"
            "xferlog_enable=NO\n"
            "vsftpd_log_file=%4\n")
            .arg(port)
            .arg(work_.filePath(QStringLiteral("root")), work_.filePath(QStringLiteral("empty")),
                 work_.filePath(QStringLiteral("vsftpd.log")));
    file.write(text.toUtf8());
    file.close();
    process_.start(kProgram, {conf});
    if (!process_.waitForStarted(kStartBoundMs)) return false;
    if (GreetsOn(process_, port, kStartBoundMs)) {
        port_ = port;
        return true;
    }
    process_.kill();
    process_.waitForFinished(5000);
    return false;
}
