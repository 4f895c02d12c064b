// The record every Music Story answer is read into: the answer's header, the user's selection in
// the grid that shows it, and a fixed array of items whose fields are named after the answer's
// elements. One record per kind of answer lives for the whole run in MsAnswers.
#pragma once

#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

// The page sizes the requests ask for, and so the item slots of a record.
inline constexpr int kMsPageItems = 100;
inline constexpr int kMsAlbumPageItems = 10;

// One item of an answer. Each kind of answer fills its own fields (see its reader's table); the
// others stay empty. An emptied item has every text empty and every number 0.
struct MusicStoryItem {
    // Artist search; "id" and "name" are also those of the other kinds.
    QString Id;
    QString Name;
    QString Ipi;
    QString ArtistType;
    QString Url;
    QString FirstName;
    QString LastName;
    float CoeffActu = 0;
    int16_t Main = 0;
    // Title search; the title fields are also those of the tracks.
    QString TitleId;
    QString Title;
    QString Subtitle;
    QString DiscNumber;
    QString TrackNumber;
    QString Length;
    QString Isrc;
    // Biographies, news and press.
    QString Header;
    QString LinkedHeader;
    QString Content;
    QString LinkedContent;
    QString Author;
    QString Lang;
    QString Source;
    QString Copyright;
    QString Licence;
    QString Link;
    QString Date;
    QString CreationDate;
    QString UpdateDate;
    QString Location;
    QString Country;
    QString Writer;
    // Albums.
    QString AlbumLabel;
    QString Distributor;
    QString AlbumType;
    QString Format;
    QString ReleaseDate;
    // Tracks: the first four words of the track's role ("MainArtist": "Main", "Artist").
    QString Role1;
    QString Role2;
    QString Role3;
    QString Role4;
    // Pictures.
    QString IdSource;
    QString Width;
    QString Height;
    QString MimeType;
    // Videos.
    QString Description;
    // Album artists: the first four words of the artist's part in the album, as for the roles.
    QString Link1;
    QString Link2;
    QString Link3;
    QString Link4;
    // Album recordings: "1" when marked.
    QString Hit;
    QString Focus;
    // Album releases.
    QString PublicationDate;
    QString RecordLabel;
    QString Support;
    QString ReleaseType;
};

struct MusicStoryAnswer {
    MusicStoryAnswer() : MusicStoryAnswer(kMsPageItems) {}
    explicit MusicStoryAnswer(int capacity) : Items(capacity) {}

    int16_t Kind = 0;  // the search only: 0 artist, 1 title, 2 artist and title
    // The selection of the grid that shows the answer; the readers never touch it.
    QString SelId;
    QString SelName;
    float Version = 0;
    int32_t Code = 0;  // 0: the answer carries data; any other value: an error
    QString Type;
    QString Message;
    QString ErrorCode;  // "40402": the number the error text is chosen by
    int16_t Count = 0;
    int16_t PageCount = 0;
    int16_t CurrentPage = 0;
    int16_t NbItems = 0;  // Items 0 to NbItems - 1 are this page's
    int16_t SelIndex = 0;
    // Allocated once with the record's capacity and never resized, so the slots stay put while
    // a read yields to the event loop.
    std::vector<MusicStoryItem> Items;
    // Every item of the detail run that filled the grid, page after page: a row whose item came
    // on an earlier page still finds it. The readers leave it alone; the drivers fill it.
    std::vector<MusicStoryItem> RunItems;

    int Capacity() const { return int(Items.size()); }
    // The items SelIndex counts in: those of the run, or this page's when no run kept any.
    const std::vector<MusicStoryItem>& Selectable() const {
        return RunItems.empty() ? Items : RunItems;
    }
    // The item of SelIndex; null outside the items.
    const MusicStoryItem* SelectedItem() const {
        const std::vector<MusicStoryItem>& items = Selectable();
        return SelIndex >= 0 && SelIndex < int(items.size()) ? &items[size_t(SelIndex)] : nullptr;
    }
};

// The answer records of the search and of the artist's and album's detail tabs.
struct MusicStoryAnswers {
    MusicStoryAnswer MsSearchAnswer;
    MusicStoryAnswer MsBiographyAnswer;
    MusicStoryAnswer MsAlbumsAnswer;
    MusicStoryAnswer MsTracksAnswer;
    MusicStoryAnswer MsNewsAnswer;
    MusicStoryAnswer MsInformationsAnswer;
    MusicStoryAnswer MsPicturesAnswer;
    MusicStoryAnswer MsVideosAnswer;
    MusicStoryAnswer MsSocialAnswer;
    MusicStoryAnswer MsCommercialAnswer;
    // The answer records of the album's detail tabs, one page of kMsAlbumPageItems each.
    MusicStoryAnswer MsAlbumPicturesAnswer{kMsAlbumPageItems};
    MusicStoryAnswer MsAlbumArtistsAnswer{kMsAlbumPageItems};
    MusicStoryAnswer MsAlbumRecordingsAnswer{kMsAlbumPageItems};
    MusicStoryAnswer MsAlbumReleasesAnswer{kMsAlbumPageItems};
    MusicStoryAnswer MsAlbumReviewsAnswer{kMsAlbumPageItems};
    // The ISRCs (upper case) of the tracks kept during the current run of the artist detail
    // driver, which empties it before its first page: a track already shown is not shown again.
    // Whole ISRCs are compared: a search inside one text of them all would drop a track whose
    // ISRC stands within a longer one, or an empty ISRC as soon as any is kept.
    QSet<QString> MsIsrcList;
};
// The records, made at their first use: their item slots take about 2 MB that a start of the
// program would otherwise fill before its window shows. Reset by the fresh run of
// ms_answer_reader.cpp.
MusicStoryAnswers& MsAnswers();
