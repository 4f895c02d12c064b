// Mapping the callers' file names (file_names.h).
#include "platform/recordmanager/file_names.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <climits>
#include <cstdlib>

#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"

namespace RecordManager {

// Turns the name bytes of a key buffer into a native path, and brings the paths of existing files
// to one form. NativeFileName cuts, decodes and maps the name, and sets native only when it
// returns Ok. OpenedFilePath then requires a regular file there and resolves it through
// CanonicalPath, while FolderOf works on the text alone.
int16_t NativeFileName(const uint8_t* keyBuffer, uint8_t keyLength, std::string& native) {
    if (keyBuffer == nullptr) return Status::InvalidFileName;
    int length = 0;
    while (length < keyLength && keyBuffer[length] != 0) ++length;
    // Windows ignores blanks at the end of a file name; a padded key buffer may carry some.
    while (length > 0 && keyBuffer[length - 1] == ' ') --length;
    if (length == 0) return Status::InvalidFileName;
    const QString name =
        Cp1252::Decode(QByteArray(reinterpret_cast<const char*>(keyBuffer), length));
    const QString path = Paths::ToNative(name);
    if (path.isEmpty()) return Status::InvalidFileName;
    native = QFile::encodeName(path).toStdString();
    return Status::Ok;
}

std::string CanonicalPath(const std::string& native) {
    char resolved[PATH_MAX];
    return ::realpath(native.c_str(), resolved) ? std::string(resolved) : native;
}

std::string OpenedFilePath(const std::string& native) {
    struct stat st;
    // stat follows links, so a link to a regular file passes, while a folder gives the empty
    // result.
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return CanonicalPath(native);
}

std::string FolderOf(const std::string& path) {
    // "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace RecordManager
