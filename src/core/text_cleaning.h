// Text, name and path cleaning: folder paths with their trailing backslash, the split of a path
// into folder, name and extension, usable folder and file names, texts safe for a log line, and
// the display title of a track. Paths here are in Windows form; only "\" separates folders.
#pragma once

#include <QString>

namespace Lib_Public {

QString CheckRep(const QString& folder);
void EclateRepFicExt(const QString& path);
QString NettoieNomDeDossier(const QString& name);
bool NomFichierCorrect(const QString& name);
// Blanks out control characters and a few others, in place; also returns the text.
QString ClearChaine(QString& text);
QString TitreDuMorceau(const QString& title, const QString& version, bool withVersion,
                       bool titleOnly);

}  // namespace Lib_Public
