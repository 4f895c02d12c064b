// The table of the artist detail tabs (ms_artist_tabs.h) and the texts its columns are made of.
#include "musicstory/ms_artist_tabs.h"

#include <QDate>
#include <QRegularExpression>

#include "core/blank_text.h"
#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_text_filters.h"

namespace Lib_MusicStory {

namespace {

// The row order is tied to the cache: the ordinal becomes a letter in the file name, A for
// Facebook to E for Spotify. A row moved or put in between would make existing cache files be read
// as another network's.
constexpr ArtistOutlet kNetworks[] = {
    {"/facebook", "Facebook"},
    {"/twitter", "Twitter"},
    {"/youtubechannel", "YouTube Channel"},
    {"/musicbrainz", "MusicBrainz"},
    {"/spotify", "Spotify"},
};

// A new shop goes at the end, so that A to G keep their cache files; the page loop takes its
// length from this table.
constexpr ArtistOutlet kShops[] = {
    {"/itunes", "ITunes"},
    {"/fnac", "FNAC"},
    {"/virginmega", "ViginMega"},
    {"/deezer", "Deezer"},
    {"/amazon", "Amazon"},
    {"/amazonmp3", "AmazonMp3"},
    {"/sevendigital", "SevenDigital"},
};

// Only spaces are blanks: a text of tabs or line breaks is not empty once trimmed.
bool Blank(const QString& text) {
    return BlankText::IsBlank(text);
}

bool EveryItem(const MusicStoryItem&) {
    return true;
}
bool WithContent(const MusicStoryItem& item) {
    return !Blank(item.Content);
}
bool WithUrl(const MusicStoryItem& item) {
    return !Blank(item.Url);
}

// 2008-03-00 becomes 2008-03, while a date with neither part at zero passes unchanged.
QString WithoutEmptyParts(QString date) {
    return date.remove(QStringLiteral("-00"));
}

// "2008-03-17" stays; "1998-00-00" gives "1998".
QString ReleaseDate(const QString& text) {
    // A zero month or day makes the date invalid, which sends it to the shortening below. An
    // impossible date without a zero part, such as 1998-02-31, comes out as received.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (date.isValid()) return date.toString(QStringLiteral("yyyy-MM-dd"));
    return WithoutEmptyParts(text);
}

// Without a selected search result the name is empty, and a biography with no text of its own then
// gets a blank summary.
QString SearchedName() {
    const MusicStoryItem* artist = MsAnswers().MsSearchAnswer.SelectedItem();
    return artist != nullptr ? artist->Name : QString();
}

QStringList BiographyColumns(const MusicStoryItem& i, const ArtistOutlet*) {
    return {i.Id, BiographySummary(i, SearchedName()), i.Lang, i.Author, i.Source};
}
QStringList AlbumColumns(const MusicStoryItem& i, const ArtistOutlet*) {
    return {i.Id,          i.Title,     i.Url,    i.AlbumLabel,
            i.Distributor, i.AlbumType, i.Format, ReleaseDate(i.ReleaseDate)};
}
QStringList TrackColumns(const MusicStoryItem& i, const ArtistOutlet*) {
    return {i.Id,   i.Title, i.Subtitle, i.DiscNumber, i.TrackNumber, AffichageDuree(i.Length),
            i.Isrc, i.Role1, i.Role2,    i.Role3,      i.Role4};
}
// NewsEndPass sorts on column 2 and the row in kTabs gives column 5 as the id, so moving a column
// means changing those too.
QStringList NewsColumns(const MusicStoryItem& i, const ArtistOutlet*) {
    return {i.Date.left(4), WithoutEmptyParts(i.Date), i.Title, CleanedNewsContent(i.Content),
            i.Id};
}
QStringList PressColumns(const MusicStoryItem& i, const ArtistOutlet*) {
    return {i.Id, i.Url, i.Author, i.Copyright, i.Licence};
}
// Column 9 takes the picture itself, put in after the run.
QStringList PictureColumns(const MusicStoryItem& i, const ArtistOutlet*) {
    // PicturesPass reads the id back from column 1 and the url from column 3, so these two must
    // keep their places.
    return {i.Id, i.IdSource, i.Url, i.Width, i.Height, i.MimeType, i.Copyright, i.Licence};
}
QStringList VideoColumns(const MusicStoryItem& i, const ArtistOutlet*) {
    return {i.Id, i.Title, i.Url, i.Author, i.Description};
}
QStringList NetworkColumns(const MusicStoryItem& i, const ArtistOutlet* outlet) {
    return {QString::fromUtf8(outlet != nullptr ? outlet->origin : ""), i.Id, i.Name, i.Url};
}
QStringList ShopColumns(const MusicStoryItem& i, const ArtistOutlet* outlet) {
    return {QString::fromUtf8(outlet != nullptr ? outlet->origin : ""), i.Id, i.Url};
}

using enum ArtistTab;
constexpr ArtistPane NoPane = ArtistPane::None;
constexpr ArtistPane BioPane = ArtistPane::Biography;
constexpr ArtistPane NewsPane = ArtistPane::News;
constexpr ArtistPane PressPane = ArtistPane::Informations;

// clang-format off
const ArtistTabSpec kTabs[] = {
    // tab, list path, cache prefix, outlets, pane, row rule, columns, click, selection id, name
    {Biography, "/biographies", "MS_01_Bio_", {}, BioPane, EveryItem, BiographyColumns, 1, 1, 2},
    {Albums, "/albums", "MS_02_Alb_", {}, NoPane, EveryItem, AlbumColumns, 1, 1, 2},
    {Tracks, "/tracks", "MS_03_Tit_", {}, NoPane, EveryItem, TrackColumns, 1, 1, 2},
    {News, "/news", "MS_04_Nws_", {}, NewsPane, EveryItem, NewsColumns, 1, 5, 3},
    {Informations, "/reviews", "MS_05_Inf_", {}, PressPane, WithContent, PressColumns, 1, 1, 2},
    {Pictures, "/pictures", "MS_06_Img_", {}, NoPane, EveryItem, PictureColumns, 1, 1, 3},
    {Videos, "/youtube", "MS_07_You_", {}, NoPane, EveryItem, VideoColumns, -1, 1, 3},
    {Social, nullptr, "MS_08_RS", kNetworks, NoPane, WithUrl, NetworkColumns, -1, 2, 4},
    {Shops, nullptr, "MS_09_RC", kShops, NoPane, WithUrl, ShopColumns, -1, 2, 3},
};
// clang-format on

}  // namespace

// QTabWidget gives -1 as its current index when it has no tab, which ends here as null. The
// position alone picks the row, so kTabs has to stay in ArtistTab order.
const ArtistTabSpec* ArtistTabOf(int tab) {
    if (tab < 0 || tab >= int(std::size(kTabs))) return nullptr;
    return &kTabs[tab];
}

QString ArtistCacheName(const ArtistTabSpec& spec, const QString& artistId, int page, int outlet) {
    QString prefix = QString::fromLatin1(spec.cachePrefix);
    // Twitter, ordinal 2, gives MS_08_RSB_ before the artist id. The letter tells the outlets
    // apart, as the page is 1 for each of them; outlet must count from 1 here.
    if (!spec.outlets.empty()) {
        prefix += QChar(u'A' + (outlet - 1)) + QStringLiteral("_");
        page = 1;
    }
    return DetailCacheName(prefix + artistId, page, kMsPageItems);
}

// Outlet tabs have a null listPath, so the outlets are tested first. An ordinal outside the table,
// such as 0 or 6 for the networks, gives an empty path.
QString ArtistListPath(const ArtistTabSpec& spec, int outlet) {
    if (spec.outlets.empty()) return QString::fromLatin1(spec.listPath);
    if (outlet < 1 || outlet > int(spec.outlets.size())) return {};
    return QString::fromLatin1(spec.outlets[size_t(outlet - 1)].listPath);
}

QString CleanedNewsContent(const QString& content) {
    QString text = FiltreTexteHTML2ASCII(content);
    // Only these exact spellings go, in either letter case; a tag with attributes stays.
    for (const char* tag : {"<br>", "</br>", "<i>", "</i>"})
        text.remove(QString::fromLatin1(tag), Qt::CaseInsensitive);
    text.replace(QStringLiteral("\\]"), QStringLiteral("]"));
    text.remove(QStringLiteral("\r\n"));
    text.remove(u'\r');
    text.remove(u'\n');
    // Searching without the closing bracket also finds a paragraph tag with attributes. Text ahead
    // of the first paragraph is dropped along with the tag; with no paragraph, or a tag that never
    // closes, the text returns whole.
    const qsizetype open = text.indexOf(QStringLiteral("<p"), 0, Qt::CaseInsensitive);
    if (open < 0) return text;
    const qsizetype close = text.indexOf(u'>', open + 1);
    if (close < 0) return text;
    text = text.mid(close + 1);
    text.remove(QStringLiteral("</p>"), Qt::CaseInsensitive);
    return text;
}

QString BiographySummary(const MusicStoryItem& item, const QString& artistName) {
    QString summary;
    for (const QString* text :
         {&item.Header, &item.LinkedHeader, &item.Content, &item.LinkedContent}) {
        // The blank test is made on the filtered text, so a field that filters down to blanks lets
        // the next one be tried.
        summary = FiltreTexteHTML2ASCII(*text);
        if (!Blank(summary)) break;
    }
    // The artist's name goes through RemoveBrackets too; with no name either, the summary stays
    // blank.
    if (Blank(summary)) summary = artistName;
    if (!Blank(summary)) summary = RemoveBrackets(summary);
    return summary;
}

}  // namespace Lib_MusicStory
