// The folder containment check of inside_folder.h. Both paths are resolved the way the system
// will resolve them when the file is opened: component by component, every link followed
// (a dangling one too: a file created through it lands where it points), "." and ".." taken
// where they stand; what does not exist yet is taken as written.
#include "system/inside_folder.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "core/blank_text.h"
#include "platform/paths/path_mapper.h"

namespace Lib_Systeme {
namespace {

// As many links as the system itself follows in one path before it gives up.
constexpr int kMaxLinks = 40;

bool Under(const QString& path, const QString& folder) {
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix) && path.size() > prefix.size();
}

QString Parent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The link's own text, or nothing when path is not a link.
std::optional<QString> LinkText(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
    if (length <= 0) return std::nullopt;
    return QFile::decodeName(target.left(length));
}

// The absolute native path with every link followed; nothing for a loop of links.
std::optional<QString> Resolve(const QString& path) {
    QStringList pending = path.split(u'/', Qt::SkipEmptyParts);
    QString resolved = QStringLiteral("/");
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == u".") continue;
        if (part == u"..") {
            resolved = Parent(resolved);
            continue;
        }
        const QString next = Join(resolved, part);
        const std::optional<QString> link = LinkText(next);
        if (!link) {
            resolved = next;
            continue;
        }
        if (++links > kMaxLinks) return std::nullopt;
        if (link->startsWith(u'/')) resolved = QStringLiteral("/");
        pending = link->split(u'/', Qt::SkipEmptyParts) + pending;
    }
    return resolved;
}

}  // namespace

bool InsideWorkFolder(const QString& target, const QString& folder) {
    if (BlankText::IsBlank(folder) || BlankText::IsBlank(target)) return false;
    const QString nativeFolder = Paths::ToNative(BlankText::Trim(folder));
    const QString nativeTarget = Paths::ToNative(target);
    if (QDir::isRelativePath(nativeFolder) || QDir::isRelativePath(nativeTarget)) return false;
    const std::optional<QString> realFolder = Resolve(nativeFolder);
    const std::optional<QString> realTarget = Resolve(nativeTarget);
    return realFolder && realTarget && Under(*realTarget, *realFolder);
}

}  // namespace Lib_Systeme
