// The pictures of the station's artists and tracks are JPEG files named after their code: a
// picture chosen elsewhere is stored under that name, copied when it is a JPEG already and
// encoded when it is not.
#pragma once

#include <QString>

namespace Lib_Records {

// Stores the picture file source as target (both Windows paths): a JPEG byte for byte, any other
// picture encoded as JPEG. The target is replaced whole or not at all. False when it could not be
// read or written, reported under label.
bool StoreAsJpeg(const QString& source, const QString& target, const QString& label);

// Files imageFile, when it names an existing picture other than target, as target; imageFile then
// names target. sizeCheck: an empty file counts as missing. The former file stays where it was.
void FilePicture(const QString& target, QString& imageFile, bool sizeCheck, const QString& label);

// Copies a duplicated record's file (its picture, its note) over the duplicate's; true when the
// target is the copy. A missing source copies nothing and says nothing; a target that cannot be
// replaced, or a copy that fails, is told to the user (notReplaced, then the target) and keeps
// what it held.
bool CopyOver(const QString& source, const QString& target, const QString& notReplaced,
              const QString& label);

}  // namespace Lib_Records
