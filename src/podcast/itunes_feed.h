// The iTunes feed of an emission: an RSS 2.0 file with the iTunes podcast elements, rebuilt whole
// from the station database (the emission, all its articles, their pictures and songs) each time
// one of its articles is published.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "podcast/publication_stamp.h"

namespace Podcast {

// The label of the feed writer's reports and database calls.
inline const QString kITunesFeedLabel =
    QStringLiteral("FrmSetup:UDPArrivalPodcasterITunesGenererXML");

// The article being published (its id as stored) and the date and time of this publication. Its
// record gets them only once the feed is on the server, so its item takes them from here.
struct ItemPublication {
    QString articleId;
    PublicationStamp stamp;
};

// Writes the feed of emissionId (8 characters, as stored) to localFeedPath (Windows form), or,
// staged, beside it (StagedFeedPath of feed_file.h) for the publication to rename over it once
// the server holds it: a feed that could not replace the old one is not written at all then.
// mainSongId is the song of the article being published now; publishing dates its item, the other
// items keep the date of their last publication. Returns the article ids (as stored) whose items
// the new feed holds; none when no new feed replaced the old one (the reason is logged or
// reported), so that a publication never uploads a feed without its article.
QStringList UDPArrivalPodcasterITunesGenererXML(
    int16_t base, int16_t station, const QString& emissionId, const QString& localFeedPath,
    const QString& mainSongId, const ItemPublication& publishing, bool staged = false);

}  // namespace Podcast
