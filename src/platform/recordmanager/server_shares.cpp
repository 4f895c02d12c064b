// The site's server shares (server_shares.h), read again at each open or create so that a site
// may declare a share without restarting anything.
#include "platform/recordmanager/server_shares.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"

namespace RecordManager {

namespace {

// PostgreSQL truncates longer identifiers, which would let two files meet in one table.
constexpr int kMaxTableName = 63;

QString NormalShare(QString share) {
    share.replace('/', '\\');
    while (share.endsWith('\\')) share.chop(1);
    return share;
}

}  // namespace

bool ServerTargetOf(const uint8_t* keyBuffer, uint8_t keyLength, ServerTarget& out) {
    if (keyBuffer == nullptr) return false;
    int length = 0;
    while (length < keyLength && keyBuffer[length] != 0) ++length;
    while (length > 0 && keyBuffer[length - 1] == ' ') --length;
    const QString name =
        Cp1252::Decode(QByteArray(reinterpret_cast<const char*>(keyBuffer), length))
            .replace('/', '\\');
    if (!name.startsWith(QStringLiteral("\\\\"))) return false;

    QFile settings(Paths::Root() + '/' + QString::fromLatin1(kServerSettingsFile));
    if (!settings.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    static const QRegularExpression password(QStringLiteral("\\bpassword\\s*="),
                                             QRegularExpression::CaseInsensitiveOption);
    while (!settings.atEnd()) {
        const QString line = QString::fromUtf8(settings.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const int equals = line.indexOf('=');
        if (equals <= 0) continue;
        const QString share = NormalShare(line.left(equals).trimmed());
        const QString connection = line.mid(equals + 1).trimmed();
        if (share.isEmpty() || connection.isEmpty() || password.match(connection).hasMatch()) {
            continue;
        }
        const QString prefix = share + '\\';
        if (!name.startsWith(prefix, Qt::CaseInsensitive)) continue;
        const QString table = name.mid(prefix.size()).toLower().replace('\\', '/');
        const QByteArray tableBytes = table.toUtf8();
        out.connection = connection.toStdString();
        // A name the server cannot keep stays on the server's side, refused there as an invalid
        // name, rather than landing on this computer's disk unnoticed.
        const bool valid =
            !table.isEmpty() && !table.endsWith('/') && tableBytes.size() <= kMaxTableName;
        out.table = valid ? tableBytes.toStdString() : std::string();
        return true;
    }
    return false;
}

}  // namespace RecordManager
