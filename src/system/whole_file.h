// The two ways the program writes a file that must not be left half written, under the names the
// services and the layers above them use: a file it must not lose is replaced whole, a file that
// only grows (the daily log) is appended to, all the bytes or none. The work is the platform's
// (platform/files/whole_file.h), which the layers below the services share.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace Lib_Systeme {

// Replaces (or makes) the file at the native path nativePath with bytes. On failure returns false
// with the reason in *error and its kind in *kind when given; the old file, if any, is untouched.
// A replaced file keeps its mode and owner.
bool SaveWholeFile(const QString& nativePath, const QByteArray& bytes, QString* error = nullptr,
                   QFileDevice::FileError* kind = nullptr);
// The same for a copy of the file at originalPath, which gets that file's mode and owner.
bool SaveWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath,
                   QString* error = nullptr, QFileDevice::FileError* kind = nullptr);
// Whether the file at nativePath already is such a copy of bytes: those bytes, as private as the
// original.
bool IsWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath);

// Appends bytes to file, open for appending, all of them or none: on failure what reached the
// file is taken off again (unless someone else appended since) and *error says why.
bool AppendWhole(QFileDevice& file, const QByteArray& bytes, QString* error);

}  // namespace Lib_Systeme
