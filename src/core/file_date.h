// The date a file was last written (or read) and its size: what the MP3 conversion asks of a
// converted file, and whoever needs a file's own date in local time.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace Lib_Public {

// The local date and time, to the second, at which fileName (Windows form) was last written, or
// last read when useAccessTime is -1. A blank name gives the current date and time and leaves
// LastFileSize alone; a file that cannot be read gives the current date and time and
// LastFileSize 0. zone is the zone of the caller; the file is never copied here, so it plays no
// part.
QDateTime DateModificationFichier(int16_t zone, const QString& fileName, int16_t useAccessTime);

}  // namespace Lib_Public
