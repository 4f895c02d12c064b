// The publication of an article of an iTunes emission: its sound prepared, then the sound, the
// article's picture and the emission's iTunes feed (rebuilt just before) sent to the emission's
// FTP account through an upload slot of the main window.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "podcast/ftp_publication.h"
#include "podcast/publication_stamp.h"

namespace FrmSetupPodcast {

// emission and article: the record images (files 43 and 44) the article publication works on.
// published is cleared when the publication did not wholly succeed; it is never set here.
// publishedAt gets the date and time the feed gives the article, for its record to keep the same.
void UDPArrivalPodcasterITunes(int16_t base, int16_t station, int16_t slot, const QString& title,
                               const QString& soundFile, bool montage, bool conversion,
                               const QString& mainSong, const QString& secondSong,
                               const QString& thirdSong, const QString& fourthSong,
                               const Podcast::NameValues& values, const QByteArray& emission,
                               const QByteArray& article, bool& published,
                               std::optional<Podcast::PublicationStamp>& publishedAt);

}  // namespace FrmSetupPodcast
