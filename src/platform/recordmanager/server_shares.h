// Which station-database files live on a database server: the site declares its server shares
// in <KX7_ROOT>/database_servers.conf, one line each, "\\SERVER\Data = <libpq connection string>"
// ('#' starts a comment). A file whose name lies below such a share is kept on that server, in the
// table named by the file's path below the share; every other file stays on the embedded engine.
// Passwords never go in this file: libpq takes them from its own password file.
#pragma once

#include <cstdint>
#include <string>

namespace RecordManager {

struct ServerTarget {
    std::string connection;  // the connection string as the site declares it
    std::string table;       // the file's path below the share, lower case, '/' separated
};

// The settings file's name under the root of the mapped drives and shares.
inline constexpr const char* kServerSettingsFile = "database_servers.conf";

// True when the name in the key buffer lies on a declared server share; out then names where
// (an empty table for a name the server cannot keep: too long, or a folder). A declared line that
// carries a password is ignored.
bool ServerTargetOf(const uint8_t* keyBuffer, uint8_t keyLength, ServerTarget& out);

}  // namespace RecordManager
