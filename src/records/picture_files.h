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

}  // namespace Lib_Records
