// This computer's name and address, its shares, and the change of a network path into one of
// its shares to the share's local path, of host.h. A share is a symbolic link in the path
// mapper's folder of this computer; its target is the shared local folder.
#include "system/host.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/folders.h"

namespace Lib_Systeme {

namespace {

const QString kNameLabel = QStringLiteral("Lib_Systeme:ComputerName");
const QString kHostLabel = QStringLiteral("Lib_Systeme:GetHostName");
const QString kChangeLabel = QStringLiteral("Lib_Systeme:ChangeUNCFolder2LocalFolder");

constexpr int32_t kPlatformNt = 2;
constexpr int32_t kDiskShare = 0;

// The mapper's folder of a computer's shares, found without case ("" when there is none).
QString HostFolder(const QString& host) {
    const QDir unc(Paths::Root() + QStringLiteral("/unc"));
    const QStringList hosts =
        unc.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : hosts) {
        if (name.compare(host, Qt::CaseInsensitive) == 0) return unc.filePath(name);
    }
    return {};
}

// The shared folder in Windows form, by its drive ("D:\Station", a drive root "D:\"). A folder
// that no drive folder holds is reached through Z: when Z: is the system's root; otherwise the
// share has no local form.
QString LocalForm(const QString& target) {
    const QString windows = Paths::ToWindows(target);
    if (windows.size() >= 2 && windows[1] == u':') return windows;
    if (QFileInfo::exists(Paths::Root() + QStringLiteral("/z"))) return {};
    QString path = QDir::cleanPath(target);
    return QStringLiteral("Z:") + path.replace(u'/', u'\\');
}

}  // namespace

QString ComputerName() {
    QString name;
    Lib_Public::TrapStep(kNameLabel,
                         [&] { name = QSysInfo::machineHostName().section(u'.', 0, 0); });
    return name;
}

QString GetHostName() {
    QString address;
    Lib_Public::TrapStep(kHostLabel, [&] {
        // Not the lookup of the computer's own name: Debian's hosts file names it 127.0.1.1, an
        // address no other computer of the station can reach.
        for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
            const auto flags = face.flags();
            if (!flags.testFlag(QNetworkInterface::IsUp) ||
                flags.testFlag(QNetworkInterface::IsLoopBack)) {
                continue;
            }
            for (const QNetworkAddressEntry& entry : face.addressEntries()) {
                const QHostAddress ip = entry.ip();
                if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback()) {
                    address = ip.toString();
                    return;
                }
            }
        }
    });
    return address;
}

int32_t ListePartagesReseau(QList<ShareEntry>& shares, const QString& server) {
    int32_t count = 0;
    // A list that cannot be read is an empty one; nothing is reported.
    try {
        QString host = server;
        while (host.startsWith(u'\\')) host.remove(0, 1);
        if (host.isEmpty()) host = ComputerName();
        const QString folder = HostFolder(host);
        if (folder.isEmpty()) return 0;

        // QDir::System lists the links whose folder is missing: such a share still exists.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDir::Name | QDir::IgnoreCase);
        QList<ShareEntry> found;
        for (const QFileInfo& entry : entries) {
            if (!entry.isSymLink()) continue;
            ShareEntry share;
            share.Name = entry.fileName();
            share.Type = kDiskShare;
            share.Path = LocalForm(entry.symLinkTarget());
            if (share.Path.isEmpty()) continue;
            found.append(share);
        }
        if (found.isEmpty()) return 0;
        shares = found;
        count = int32_t(found.size());
    } catch (...) {
        count = 0;
    }
    return count;
}

int32_t ListePartagesReseauNT(QList<ShareEntry>& shares, const QString& server) {
    if (Program.OsVersionInfo.PlatformId != kPlatformNt) return 0;
    return ListePartagesReseau(shares, server);
}

QString ChangeUNCFolder2LocalFolder(int16_t /*index*/, const QString& path,
                                    const QString& computer) {
    QString result = path;
    Lib_Public::TrapStep(kChangeLabel, [&] {
        QList<ShareEntry> shares;
        if (ListePartagesReseauNT(shares, QString()) <= 0) return;
        Lib_Public::TraceLogEncadre(
            -1, -1, -1, QStringLiteral("Shared Paths List |UNC Path to Change: ") + path,
            QStringLiteral("="), false);
        for (qsizetype i = 0; i < shares.size(); ++i) {
            const ShareEntry& share = shares[i];
            if (share.Type != kDiskShare) continue;
            const QString prefix = QStringLiteral("\\\\") + computer + u'\\' + share.Name;
            if (!path.startsWith(prefix + u'\\', Qt::CaseInsensitive)) continue;

            QString local = path;
            local.replace(prefix, share.Path, Qt::CaseInsensitive);
            // A drive root's path ends with its backslash, which the rest of the path repeats.
            local.replace(QStringLiteral(":\\\\"), QStringLiteral(":\\"));
            const QString number = Lib_Public::N2S(double(i), 2, 0, QStringLiteral("0"));
            Lib_Public::TraceLog(number + QStringLiteral(": UNC: Local Path found: ") + local);
            if (FolderFound(local)) {
                Lib_Public::TraceLog(number + QStringLiteral(": UNC: Path change from: ") + path +
                                     QStringLiteral(" to: ") + local);
                result = local;
            }
            return;
        }
    });
    return result;
}

}  // namespace Lib_Systeme
