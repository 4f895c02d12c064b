// The folder containment check of inside_folder.h.
#include "system/inside_folder.h"

#include <QDir>
#include <QFileInfo>

#include "core/blank_text.h"
#include "platform/paths/path_mapper.h"

namespace Lib_Systeme {
namespace {

bool Under(const QString& path, const QString& folder) {
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix) && path.size() > prefix.size();
}

// The nearest folder of path that exists, with its links resolved; empty when none does.
QString ExistingAncestor(QString path) {
    while (!path.isEmpty()) {
        const QFileInfo info(path);
        if (info.exists()) return info.canonicalFilePath();
        const QString parent = info.path();
        if (parent == path) break;
        path = parent;
    }
    return {};
}

}  // namespace

bool InsideWorkFolder(const QString& target, const QString& folder) {
    if (BlankText::IsBlank(folder) || BlankText::IsBlank(target)) return false;
    const QString nativeFolder = QDir::cleanPath(Paths::ToNative(BlankText::Trim(folder)));
    const QString nativeTarget = QDir::cleanPath(Paths::ToNative(target));
    if (QDir::isRelativePath(nativeFolder) || QDir::isRelativePath(nativeTarget)) return false;
    if (!Under(nativeTarget, nativeFolder)) return false;

    // Links: the target's existing part must still lie in the folder once resolved.
    const QString realFolder = QFileInfo(nativeFolder).canonicalFilePath();
    if (realFolder.isEmpty()) return true;
    const QString realParent = ExistingAncestor(QFileInfo(nativeTarget).path());
    return realParent == realFolder || Under(realParent, realFolder);
}

}  // namespace Lib_Systeme
