// The whole-file save of whole_file.h, on QSaveFile. Its commit() alone is not enough: when the
// bytes it still holds in its buffer fail to reach the disk, it renames the short file over the
// old one all the same, so the write and the flush are checked here first.
#include "system/whole_file.h"

#include <QSaveFile>

namespace Lib_Systeme {

bool SaveWholeFile(const QString& nativePath, const QByteArray& bytes, QString* error,
                   QFileDevice::FileError* kind) {
    QSaveFile file(nativePath);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved && (file.write(bytes) != bytes.size() || !file.flush())) {
        saved = false;
        file.cancelWriting();
    }
    if (saved) saved = file.commit();
    if (!saved && error != nullptr) *error = file.errorString();
    if (!saved && kind != nullptr) *kind = file.error();
    return saved;
}

}  // namespace Lib_Systeme
