// The two ways the program writes a file that must not be left half written. A file it must not
// lose is replaced: the new bytes go to a temporary file beside it, which is renamed over the old
// one only once every byte has reached it. A file that only grows (the daily log) is appended to:
// all the bytes or none of them. A failure at any point (a full disk, a quota, a folder that
// cannot be written) leaves the old file as it was, and its reason is the system's own.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace Lib_Systeme {

// Replaces (or makes) the file at the native path nativePath with bytes. On failure returns false
// with the reason in *error and its kind in *kind when given; the old file, if any, is untouched.
bool SaveWholeFile(const QString& nativePath, const QByteArray& bytes, QString* error = nullptr,
                   QFileDevice::FileError* kind = nullptr);

// Appends bytes to file, open for appending, all of them or none: on failure what reached the
// file is taken off again (unless someone else appended since) and *error says why.
bool AppendWhole(QFileDevice& file, const QByteArray& bytes, QString* error);

}  // namespace Lib_Systeme
