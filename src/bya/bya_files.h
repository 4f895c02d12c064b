// The Bya work files named after the service's ids: the cover, news, detail and sound files of a
// title. Ids come from the service's answers, so a name keeps only safe characters and a file
// always lands directly in the Bya work folder.
#pragma once

#include <QString>

namespace Lib_Bya {

// What follows the id in each kind of work file's name.
inline constexpr char kCoverSuffix[] = "_Cover.jpg";
inline constexpr char kNewsSuffix[] = "_News.rtf";
inline constexpr char kDetailSuffix[] = "_Detail.xml";
inline constexpr char kSoundSuffix[] = "_Sound";

// The id as it appears in a file name: ":" becomes "_" as the suite has always named these files;
// so does every other character outside A-Z, a-z, 0-9, ".", "_" and "-", which keeps folder
// separators and drive colons out of the name. A secret the program holds, echoed in an id, is
// hidden first (its place becomes a row of "_").
QString ByaFileName(const QString& id);

// workFolder (Windows form, a trailing backslash added when missing) + the id's name + suffix.
QString ByaWorkFile(const QString& workFolder, const QString& id, const QString& suffix);

// The extension of a sound file by the format label of its link: ".mp3" when the label holds
// "mp3", else ".mp2" for "mp2", ".wav" for "wave", else ".mp3" (letter case ignored).
QString SoundExtension(const QString& formatLabel);

// The sound work file of a sound id: workFolder + the id's name + "_Sound" + the extension of its
// format label.
QString ByaSoundWorkFile(const QString& workFolder, const QString& id, const QString& formatLabel);

}  // namespace Lib_Bya
