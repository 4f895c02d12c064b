// Text, name and path cleaning: folder paths with their trailing backslash, the split of a path
// into folder, name and extension, usable folder and file names, texts safe for a log line
// (outside text among them), and the display title of a track. Paths here are in Windows form;
// only "\" separates folders.
#pragma once

#include <QString>

namespace Lib_Public {

QString CheckRep(const QString& folder);
void EclateRepFicExt(const QString& path);
QString NettoieNomDeDossier(const QString& name);
bool NomFichierCorrect(const QString& name);
// Blanks out control characters and a few others, in place; also returns the text.
QString ClearChaine(QString& text);
// Text from outside the program (a datagram, a value of a file someone else wrote) made fit for
// one log line: every character that does not print is escaped ("\r", "\n", "\t", "\x00" up to
// U+00FF, "\u202E" beyond), so the text can neither break the line nor forge one of the
// program's own; past maxChars characters of that escaped form it is cut and its full length
// noted ("… (65000 characters)"). Backslashes stay as they are: Windows paths must read as paths.
QString OutsideText(const QString& text, qsizetype maxChars);
// Any text made fit for one log line the same way, whole: the log writers pass every line through
// it, whatever its source. A text that prints already (an escaped one among them) is unchanged.
QString LogLineText(const QString& text);
QString TitreDuMorceau(const QString& title, const QString& version, bool withVersion,
                       bool titleOnly);

}  // namespace Lib_Public

// Outside text in the lines about it (a datagram, a command, a name it gives): the first line
// shows it whole up to kLoggedChars, and the later lines about the same text name it by its first
// kNamedChars, escaped either way (OutsideText).
namespace OutsideLine {

inline constexpr qsizetype kLoggedChars = 1000;
inline constexpr qsizetype kNamedChars = 80;
QString Logged(const QString& text);
QString Named(const QString& text);

}  // namespace OutsideLine
