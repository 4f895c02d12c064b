// The two ways the program writes a file that must not be left half written. A file it must not
// lose is replaced: the new bytes go to a temporary file beside it, which is renamed over the old
// one only once every byte has reached it and the disk has it. A file that only grows (the daily
// log) is appended to: all the bytes or none of them. A failure at any point (a full disk, a
// quota, a folder that cannot be written) leaves the old file as it was, and its reason is the
// system's own. Lower layers call these; above them, Lib_Systeme gives them their usual names.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

namespace Files {

// Replaces (or makes) the file at the native path nativePath with bytes, the rename itself made
// durable (its folder synced). On failure returns false with the reason in *error and its kind in
// *kind when given; the old file, if any, is untouched, but for a failure of the folder's sync,
// after which the new bytes stand under the name without the disk's word for it.
// A file that is a symbolic link has the file it points to replaced. A replaced file keeps its
// mode and, where the system lets this process give it, its owner; a new one gets the mode the
// system's mask allows.
bool SaveWhole(const QString& nativePath, const QByteArray& bytes, QString* error = nullptr,
               QFileDevice::FileError* kind = nullptr);

// The same for a file that is a copy of the one at originalPath (a whole copy, a damaged file
// kept aside): it gets the original's mode and owner, since a copy of a private file must be as
// private as it. Where the original is gone, the file keeps its own as SaveWhole does.
bool SaveWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath,
                   QString* error = nullptr, QFileDevice::FileError* kind = nullptr);

// Whether the file at nativePath already is what SaveWholeCopy would make of bytes: those bytes,
// with the original's mode and owner (where the original is gone, the bytes alone count). A copy
// that holds the bytes less privately than its original is not one: it is to be written again.
bool IsWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath);

// Appends bytes to file, open for appending, all of them or none: on failure what reached the
// file is taken off again (unless someone else appended since) and *error says why.
bool AppendWhole(QFileDevice& file, const QByteArray& bytes, QString* error);

// The system's text for an errno value, in its own English words whatever the locale.
QString ErrorText(int err);

// For tests where no disk can be filled: a write towards a native path for which the fault
// answers a system error (ENOSPC) stops half way with it, as on a disk that fills up; 0 lets it
// through. Called from whichever thread writes. Returns the fault replaced.
using WriteFault = std::function<int(const QString& nativePath)>;
WriteFault SetWriteFault(WriteFault fault);

}  // namespace Files
