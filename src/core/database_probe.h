// Whether a station-database file can be opened. The start-up's database check tells a missing
// file from one that is there but cannot be opened (damaged, or no file of the record manager),
// so that what the user is asked and what the log says fit what is wrong.
#pragma once

#include <QString>

namespace Lib_Site {

struct DatabaseFile {
    // EngineMissing: the file is on a database server, and the server engine's library cannot
    // be loaded; no file or folder is at fault.
    enum Kind { Usable, Missing, Damaged, EngineMissing };
    Kind kind = Missing;
    QString reason;  // why it is not usable: "empty file", "status 30"; empty when nothing to add
};

// Opens the file read-only through the record manager and closes it again. A missing or empty
// file is Missing (an empty one has always counted as none); the status of a server engine whose
// library cannot be loaded makes it EngineMissing; any other open status but "file not found"
// makes it Damaged, with that status as the reason. A file the record manager keeps on a
// database server has no file on disk and is judged by its open alone.
DatabaseFile ProbeDatabaseFile(const QString& path, const QString& callerLabel);

// Whether a station-database file that is not on disk may be kept on a database server: the
// record manager keeps it there, or cannot ask the server (the file's open then reports why).
bool MaybeOnServer(const QString& path);

}  // namespace Lib_Site
