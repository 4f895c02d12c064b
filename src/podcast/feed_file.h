// A feed file written whole: its lines in UTF-8, the encoding every feed declares, each ended by
// CR LF, through a temporary file that replaces the old feed only once it is complete; and the
// folder of a base where the feeds are kept, with the staged feeds an earlier run left there.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Podcast {

// The feeds' folder of base ("PodCast\XML\" in its data folder, Windows form), made when missing;
// empty, reported under label, when the base has no data folder: a feed must never land in
// whatever folder the program happens to run in.
QString FeedFolder(int16_t base, const QString& label);

// The local feed of an emission in base's feeds' folder: its id as stored (blanks included, the
// feeds already published are named so) and ".xml". Empty when the id does not make one file name
// (logged) or the base has no data folder (reported).
QString LocalFeedPath(int16_t base, const QString& emissionId, const QString& label);

// False, with error set, when the feed at the native path could not be written; the old feed is
// then untouched. An XML declaration in the first line says "UTF-8", whatever an older writer of
// the feed had it name: readers take the bytes for what it says.
bool SaveFeedLines(const QString& nativePath, const QStringList& lines, QString& error);

// A publication writes its feed beside the local one (the feed's name and ".new"; Windows form),
// sends that file, and renames it over the local feed only once the server has taken it: a
// publication that fails leaves the local feed as it was, and the next one adds its item once.
QString StagedFeedPath(const QString& feed);
// The staged feed of feed takes its place once the server holds it (placed), or goes; a rename
// that fails is reported under label with the system's reason.
void KeepStagedFeed(const QString& feed, bool placed, const QString& label);

// Removes the staged feeds that a run ended on its way (a kill, a power cut) left in the feeds'
// folders of the site's bases, each removal logged; one that fails is reported under label. For
// the start of the program, before any publication can stage one.
void RemoveLeftStagedFeeds(const QString& label);

}  // namespace Podcast
