// Whether a station-database file can be opened. The start-up's database check tells a missing
// file from one that is there but cannot be opened, and tells why (a full disk, another program's
// lock, a refused access, a damaged file), so that what the user is asked and what the log says
// fit what is wrong.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Site {

struct DatabaseFile {
    // EngineMissing: the file is on a database server, and the server engine's library cannot
    // be loaded; no file or folder is at fault. DiskFull, Locked and AccessDenied: the file may
    // well be sound, the disk that holds it, another program or the rights keep it closed.
    enum Kind { Usable, Missing, Damaged, DiskFull, Locked, AccessDenied, EngineMissing };
    Kind kind = Missing;
    QString reason;  // why it is not usable: "empty file", "status 30"; empty when nothing to add
};

// The kind of a record manager's open status other than success.
DatabaseFile::Kind KindOfOpenStatus(int16_t status);

// Opens the file read-only through the record manager and closes it again. A missing or empty
// file is Missing (an empty one has always counted as none); any other status of the open is
// classed by KindOfOpenStatus, with that status as the reason. A file the record manager keeps
// on a database server has no file on disk and is judged by its open alone.
DatabaseFile ProbeDatabaseFile(const QString& path, const QString& callerLabel);

// Whether a station-database file that is not on disk may be kept on a database server: the
// record manager keeps it there, or cannot ask the server (the file's open then reports why).
bool MaybeOnServer(const QString& path);

}  // namespace Lib_Site
