// The RSS 2.0 feed of a standard emission: one file per emission in the base's data folder
// ("PodCast\XML\<emission id>.xml"), made with the first published article, then updated at each
// publication: the article's own item is rewritten (found by its GUID) or a new one is added.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Podcast {

// What one publication hands the feed writer.
struct RssPublication {
    int16_t base = 0;
    int16_t station = 1;
    int16_t zone = 0;
    // The record images of the emission (file 43) and of the article (file 44).
    QByteArray emission;
    QByteArray article;
    // The command's emission id and label, article id and label.
    QString emissionId;
    QString emissionLabel;
    QString articleId;
    QString articleLabel;
    QString guid;
    // The remote names of the sound, the picture and the feed, before their placeholders.
    QString soundRemoteName;
    QString pictureRemoteName;
    QString feedRemoteName;
    // Written beside the feed (StagedFeedPath of feed_file.h), which it replaces only once the
    // caller commits it, rather than over it.
    bool staged = false;
};

// Whether the local feed (Windows form) may take the publication's item: absent, or a whole feed
// that can be read. Otherwise the reason is reported as an incident that names the file, which
// is kept as it is: the publication must then send nothing.
bool RssFeedUpdatable(const QString& feed);

// Writes the feed of the publication's emission and returns its local path (Windows form), the
// file to upload (the staged file, for a staged publication); the old feed stays in place until
// the new one is complete. Empty when the feed
// holding the article could not be written: the reason is reported, and the old feed, if any,
// is not the one to upload.
QString WriteRssFeed(const RssPublication& publication);

}  // namespace Podcast
