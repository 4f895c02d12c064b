// The small text functions that prepare Music Story texts for the grids: a length without its
// empty hour, a text with its common HTML character references replaced, a text without its
// tags, and the cutting of a run-together role ("MainArtist") into its words.
#pragma once

#include <QString>
#include <QStringList>

namespace Lib_MusicStory {

// The length without one leading "00:" ("00:03:25" gives "03:25").
QString AffichageDuree(const QString& text);

// The text with the listed character references (accented letters, "&nbsp;", "&amp;", quotes)
// replaced, letter case ignored, then each pair of blanks made one.
QString FiltreTexteHTML2ASCII(const QString& text);

// The text without any part from a "<" to the next ">"; brackets are not paired.
QString RemoveBrackets(const QString& text);

// The words of a role written as one word: cut before each character, from the second to the
// last but one, that equals its own upper-case form (a capital, a digit, a blank or a mark). The
// last word runs to the end; a text shorter than two characters has no word. "Main Artist"
// gives "Main", " ", "Artist".
QStringList SplitCapitalWords(const QString& text);

}  // namespace Lib_MusicStory
