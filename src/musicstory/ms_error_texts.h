// The French texts of the Music Story service's error answers: a fixed text for each known error
// number of the answer codes -1 (quota), -2 (request) and -3 (authentication), and a default
// naming the file and the code for everything else.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_MusicStory {

// The text to show for an error answer of the file path: the known text of errorCode's leading
// number under code, else "Impossible de lire le fichier:", the path and "Code retour erreur: "
// with code. Shows nothing.
QString LibRetourErr(const QString& path, int32_t code, const QString& errorCode);

}  // namespace Lib_MusicStory
