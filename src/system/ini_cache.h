// The parsed INI files that LectureIni keeps between reads: the program reads the same few files
// again and again (a hundred values at start), and each read would otherwise load, decode and split
// the whole file. An entry is used only while the file on disk is the one it was read from.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/paths/path_mapper.h"

namespace Lib_Systeme {

// The parsed form of one file; ini.cpp defines it and the parser.
struct ParsedIni;

namespace IniCache {

using Parser = std::shared_ptr<const ParsedIni> (*)(const QByteArray& bytes);

struct ReadResult {
    std::shared_ptr<const ParsedIni> parsed;  // null when the file could not be opened
    bool exists = false;                      // when it could not: whether it is there at all
    QString error;                            // and why it could not be opened
};

// The parsed form of the file at nativePath: the kept one while a stat of the file (device,
// inode, size, modification and change times to the nanosecond, mode) agrees with the one taken
// when it was read and the file had not been touched in the moments before; otherwise the file
// is read again (its bytes compared with the kept ones to spare a parse when they are the same).
// state is what the path's mapping found of it, with the stamp clock read at takenNs before the
// mapping: a stat it made is not made again.
ReadResult Read(const QString& nativePath, Parser parse, const Paths::MappedState& state,
                qint64 takenNs);

// Drops what is kept of a file this process has just written.
void Forget(const QString& nativePath);

// How long after its last change a file is trusted to its stat (tests shorten it); returns the
// time it replaces.
qint64 SetSettleMs(qint64 ms);

}  // namespace IniCache
}  // namespace Lib_Systeme
