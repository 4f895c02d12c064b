// The itunes:category lines of an emission's category field. The field holds groups typed in
// French: a main name and any sub names, each name between "<" and ">", the whole group between
// one more "<" and ">" ("<<Arts><Design>>", "<<Musique>>"); text outside groups is ignored.
#pragma once

#include <QString>
#include <QStringList>

namespace Podcast {

// The lines for the field: one "None" category for a blank field, none for a field without a
// group; names in English where the directory's table knows them, escaped for XML.
QStringList ItunesCategoryLines(const QString& categoryField);

}  // namespace Podcast
