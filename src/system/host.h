// This computer on the network: its name, its address, and its shares. A share of this computer
// is a folder of the path mapper's "\\<this computer>\<share>" that points (as a symbolic link)
// to a local folder; a network path into such a share is worked on through the local path.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>

struct ShareEntry {
    QString Name;
    int32_t Type = 0;  // 0: a plain disk share
    QString Remark;
    int32_t Permissions = 0;
    int32_t MaxUses = -1;
    int32_t CurrentUses = 0;
    QString Path;  // the local folder, Windows form
    QString Password;
};

namespace Lib_Systeme {

QString ComputerName();
// The first IPv4 address of this computer that is not a loopback one, or empty.
QString GetHostName();

// Shares of this computer (server empty) as a full list; the count, 0 when none.
int32_t ListePartagesReseau(QList<ShareEntry>& shares, const QString& server);
int32_t ListePartagesReseauNT(QList<ShareEntry>& shares, const QString& server);

// A network path into a share of this computer becomes the share's local path.
QString ChangeUNCFolder2LocalFolder(int16_t index, const QString& path, const QString& computer);

}  // namespace Lib_Systeme
