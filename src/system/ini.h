// The INI layer: every INI file of the system is read and written here, with the semantics of
// the suite's Windows programs: sections and keys without case, the first of a section or key
// given twice, values read back as at most 254 characters, Windows-1252 bytes on disk (a file an
// editor saved in UTF-8 or UTF-16 is read in that encoding: ini_coding.h), other lines and
// comments kept. A write creates the
// missing folders and clears a read-only flag when it has to, and replaces the file atomically.
// A file that is there but cannot be read gives its defaults like a missing one; a damaged one
// (bytes that are not text, no section at all, nothing at all) is read for what it still holds.
// Either is told once, and a damaged file is kept aside before it is written; the program's own
// settings files, which every write ends with a line end, are also found cut, and take from
// their last whole copy what they lost (ini_damage.h).
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Systeme {

QString LectureIni(const QString& fileName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
// True when the value was written; otherwise *error (when given) says why, in the system's own
// words where the system refused ("No space left on device").
bool EcritureIni(const QString& fileName, const QString& section, const QString& key,
                 const QString& value, QString* error = nullptr);

// Whether a file holds a section, for a reader that gets only defaults from LectureIni and must
// say why: no such file, a file that cannot be read (error says why), or one without the section.
enum class IniSection { Present, Missing, NoFile, Unreadable };
IniSection SectionIni(const QString& fileName, const QString& section, QString* error = nullptr);

// Clears the given attribute flags of a file (1 = read-only: the file becomes writable).
void File_RemoveFlag(const QString& path, int32_t flags);

}  // namespace Lib_Systeme
