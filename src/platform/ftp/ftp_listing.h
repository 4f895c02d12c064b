// The reading of an FTP server's folder listing (the lines a LIST command answers: "ls -l" lines
// from Unix-like servers, DOS-style lines from Windows servers) into the entries the upload slots
// show: name, size, date text, owner, group, permission bits and directory flag.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace Net {

// Permission bits of an entry, one hexadecimal digit per class of user, as the upload panel's
// permission column reads them.
namespace FtpPerm {
inline constexpr int32_t Link = 0x1000;
inline constexpr int32_t OwnerRead = 0x400;
inline constexpr int32_t OwnerWrite = 0x200;
inline constexpr int32_t OwnerExec = 0x100;
inline constexpr int32_t GroupRead = 0x40;
inline constexpr int32_t GroupWrite = 0x20;
inline constexpr int32_t GroupExec = 0x10;
inline constexpr int32_t OtherRead = 0x4;
inline constexpr int32_t OtherWrite = 0x2;
inline constexpr int32_t OtherExec = 0x1;
}  // namespace FtpPerm

struct FtpEntry {
    QString Name;
    int32_t Size = 0;
    // "yyyy-MM-ddTHH:mm:ss" when the line's date could be read, else the line's date as sent.
    QString Date;
    QString Owner;
    QString Group;
    int32_t Permissions = 0;
    bool IsDirectory = false;
};

// The entries of a LIST answer, in the server's order; "." and "..", the "total" line and lines
// of neither form are left out. today places the dates that carry no year (ls gives the time
// instead of the year for the last six months). A DOS-style line carries no owner, group or
// permissions: those stay empty and 0.
std::vector<FtpEntry> ParseListing(const QByteArray& answer, const QDate& today);
// The same entries with their dates left as sent, for a look at names and sizes: reading a date
// goes through the C library's time zone, which a worker has no need to touch. unread, when given,
// receives the lines of neither form as sent ("total" and blank lines aside): a name missing from
// the entries may stand on one of them.
std::vector<FtpEntry> ListedEntries(const QByteArray& answer, QStringList* unread = nullptr);
// Whether a LIST answer shows any name that starts with a dot, "." and ".." aside: a server that
// shows none may be hiding them, and one that lists "." and ".." may still hide the others.
bool ShowsDotNames(const QByteArray& answer);

}  // namespace Net
