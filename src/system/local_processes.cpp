// The process table of local_processes.h, read from /proc: a process's "exe" link, the UDP
// sockets of /proc/net/udp and udp6 (each with its inode), and a process's open files, whose links
// name a socket as "socket:[inode]".
#include "system/local_processes.h"

#include <dirent.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QtEndian>
#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <set>

namespace Lib_Systeme {
namespace {

// The tables of this computer's UDP sockets.
constexpr std::array kUdpTables{"/proc/net/udp", "/proc/net/udp6"};
// A table line's fields: "sl", local address and port, remote address and port, state, queues,
// timer, retransmits, uid, timeout, inode.
constexpr int kLocalField = 1;
constexpr int kInodeField = 9;

// What a link of /proc points to, or empty.
QByteArray LinkTarget(const QByteArray& link) {
    std::array<char, PATH_MAX> target{};
    const ssize_t size = ::readlink(link.constData(), target.data(), target.size() - 1);
    return size > 0 ? QByteArray(target.data(), size) : QByteArray();
}

QByteArray ProcessFolder(int64_t processId) {
    return QByteArray("/proc/") + QByteArray::number(processId);
}

// 0 and negative ids name process groups to the system: never one process.
bool IsProcessId(int64_t processId) {
    return processId > 0 && processId <= INT_MAX;
}

// /proc/net writes an address as the 32-bit words of its bytes in network order, each word read
// in this computer's own byte order.
std::optional<QHostAddress> TableAddress(const QByteArray& hex) {
    if (hex.size() != 8 && hex.size() != 32) return std::nullopt;
    std::array<quint8, 16> bytes{};
    for (qsizetype word = 0; word < hex.size() / 8; ++word) {
        bool ok = false;
        const quint32 value = hex.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        std::memcpy(bytes.data() + word * 4, &value, sizeof value);
    }
    if (hex.size() == 8) return QHostAddress(qFromBigEndian<quint32>(bytes.data()));
    return QHostAddress(bytes.data());
}

// The inodes of the UDP sockets that send from address:port.
std::set<QByteArray> SocketInodes(const QHostAddress& address, quint16 port) {
    std::set<QByteArray> inodes;
    for (const char* table : kUdpTables) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() <= kInodeField) continue;
            const QList<QByteArray> local = fields[kLocalField].split(':');
            bool ok = false;
            if (local.size() != 2 || local[1].toUInt(&ok, 16) != port || !ok) continue;
            const std::optional<QHostAddress> bound = TableAddress(local[0]);
            if (!bound) continue;
            const bool any = bound->isEqual(QHostAddress(QHostAddress::AnyIPv4),
                                            QHostAddress::ConvertUnspecifiedAddress);
            if (any || bound->isEqual(address, QHostAddress::ConvertV4MappedToIPv4)) {
                inodes.insert(fields[kInodeField]);
            }
        }
    }
    return inodes;
}

}  // namespace

QString ProcessProgramFile(int64_t processId) {
    if (!IsProcessId(processId)) return {};
    QByteArray target = LinkTarget(ProcessFolder(processId) + "/exe");
    const QByteArray replaced = " (deleted)";
    if (target.endsWith(replaced)) target.chop(replaced.size());
    return QFile::decodeName(target);
}

bool UdpSocketOwnedBy(const QHostAddress& address, quint16 port, int64_t processId) {
    if (!IsProcessId(processId) || port == 0) return false;
    const std::set<QByteArray> inodes = SocketInodes(address, port);
    if (inodes.empty()) return false;
    const QByteArray folder = ProcessFolder(processId) + "/fd";
    DIR* files = ::opendir(folder.constData());
    if (files == nullptr) return false;
    bool owned = false;
    while (const dirent* entry = ::readdir(files)) {
        const QByteArray target = LinkTarget(folder + '/' + entry->d_name);
        if (target.startsWith("socket:[") && target.endsWith(']') &&
            inodes.count(target.mid(8, target.size() - 9)) != 0) {
            owned = true;
            break;
        }
    }
    ::closedir(files);
    return owned;
}

bool IsLocalAddress(const QHostAddress& address) {
    if (address.isLoopback()) return true;
    for (const QHostAddress& own : QNetworkInterface::allAddresses()) {
        if (own.isEqual(address, QHostAddress::ConvertV4MappedToIPv4)) return true;
    }
    return false;
}

}  // namespace Lib_Systeme
