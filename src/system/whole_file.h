// The one way a file the program must not lose is replaced: the new bytes go to a temporary file
// beside it, which is renamed over the old one only once every byte has reached it. A failure at
// any point (a full disk, a quota, a folder that cannot be written) leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace Lib_Systeme {

// Replaces (or makes) the file at the native path nativePath with bytes. On failure returns false
// with the reason in *error and its kind in *kind when given; the old file, if any, is untouched.
bool SaveWholeFile(const QString& nativePath, const QByteArray& bytes, QString* error = nullptr,
                   QFileDevice::FileError* kind = nullptr);

}  // namespace Lib_Systeme
