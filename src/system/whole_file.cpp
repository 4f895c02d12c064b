// The whole-file writes of whole_file.h, done by the platform's.
#include "system/whole_file.h"

#include "platform/files/whole_file.h"

namespace Lib_Systeme {

// Both pointers may be null, the header's defaults, and are handed on unchecked.
bool SaveWholeFile(const QString& nativePath, const QByteArray& bytes, QString* error,
                   QFileDevice::FileError* kind) {
    return Files::SaveWhole(nativePath, bytes, error, kind);
}

bool SaveWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath,
                   QString* error, QFileDevice::FileError* kind) {
    // The Files qualifier is needed here and in the two functions below: without it the name would
    // find this same function, which would call itself without end.
    return Files::SaveWholeCopy(nativePath, bytes, originalPath, error, kind);
}

bool IsWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath) {
    return Files::IsWholeCopy(nativePath, bytes, originalPath);
}

// The caller opens file for appending beforehand and must pass error explicitly, as it has no
// default here.
bool AppendWhole(QFileDevice& file, const QByteArray& bytes, QString* error) {
    return Files::AppendWhole(file, bytes, error);
}

}  // namespace Lib_Systeme
