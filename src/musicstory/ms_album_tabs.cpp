// The table of the album detail tabs (ms_album_tabs.h) and the texts its columns are made of.
#include "musicstory/ms_album_tabs.h"

#include <iterator>

#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_text_filters.h"

namespace Lib_MusicStory {

namespace {

// Turns an album tab into what the driver needs to load it: a cache file name, a query path and
// the cell texts of each item. AlbumTabOf gives the row, whose parts the other functions combine
// with the album id and page. The order of the cell texts is a contract with the driver, which
// addresses grid columns by number.
const QString kOne = QStringLiteral("1");

// The check-box cells take "1" for exactly "1" and "0" for anything else.
QString Checked(const QString& text) {
    // An empty text, "true" and "01" all give "0".
    return text == kOne ? kOne : QStringLiteral("0");
}

// The picture pass reads the id back from column 1 and the url from column 3.
QStringList PictureColumns(const MusicStoryItem& i) {
    // Column 9 takes the picture itself, put in after the run.
    return {i.Id, i.IdSource, i.Url, i.Width, i.Height, i.MimeType, i.Copyright, i.Licence};
}
QStringList ArtistColumns(const MusicStoryItem& i) {
    return {i.Id,       i.Name,  i.ArtistType, i.Url,   i.FirstName,
            i.LastName, i.Link1, i.Link2,      i.Link3, i.Link4};
}
// The driver sorts on columns 8 and 9, reads the marks from 6 and 7 and colours column 2, so
// moving an entry means changing its constants too.
QStringList RecordingColumns(const MusicStoryItem& i) {
    return {i.Id,         i.Title,        i.Subtitle,       AffichageDuree(i.Length),
            i.Isrc,       Checked(i.Hit), Checked(i.Focus), i.DiscNumber,
            i.TrackNumber};
}
QStringList ReleaseColumns(const MusicStoryItem& i) {
    return {i.Id,          i.Title,       i.Url,     i.ReleaseDate, i.PublicationDate,
            i.RecordLabel, i.Distributor, i.Support, i.ReleaseType, i.Format};
}
QStringList ReviewColumns(const MusicStoryItem& i) {
    return {i.Id, i.Source, i.Url, i.Author, i.Copyright, i.Licence};
}

using enum AlbumTab;

// clang-format off
const AlbumTabSpec kTabs[] = {
    // tab, list path, cache kind, columns
    {Pictures, "/pictures", "_Img", PictureColumns},
    {Artists, "/artists", "_Art", ArtistColumns},
    {Recordings, "/recordings", "_Rec", RecordingColumns},
    {Releases, "/releases", "_Rel", ReleaseColumns},
    {Reviews, "/reviews", "_Rev", ReviewColumns},
};
// clang-format on

}  // namespace

const AlbumTabSpec* AlbumTabOf(int tab) {
    // A tab widget without pages reports index -1, which ends here as null.
    if (tab < 0 || tab >= int(std::size(kTabs))) return nullptr;
    return &kTabs[tab];
}

QString AlbumCacheName(const AlbumTabSpec& spec, const QString& albumId, int page) {
    // The id is used as given, so the caller must have passed it through SafeSelId.
    return DetailCacheName(
        QStringLiteral("MS_02_Alb_") + albumId + QString::fromLatin1(spec.cacheKind), page,
        kMsAlbumPageItems);
}

std::optional<QString> AlbumQueryPath(const AlbumTabSpec& spec, const QString& albumId, int page) {
    if (!SafeSelId(albumId)) return std::nullopt;
    return QStringLiteral("album/") + albumId + QString::fromLatin1(spec.listPath) +
           QStringLiteral("?a=a&page=") + QString::number(page) + QStringLiteral("&pageCount=") +
           QString::number(kMsAlbumPageItems);
}

QColor RecordingMarkColour(const QString& hit, const QString& focus) {
    // With both cells "1" the hit colour is returned before focus is looked at. With neither, the
    // invalid colour makes the driver leave the cell alone.
    if (hit == kOne) return QColor(205, 92, 92);
    if (focus == kOne) return QColor(220, 141, 141);
    return {};
}

}  // namespace Lib_MusicStory
