// The album detail readers (ms_album_readers.h): one item table and one reader table row per
// tab, all read by ReadAnswer.
#include "musicstory/ms_album_readers.h"

#include <array>

#include "musicstory/ms_answer_reader.h"

namespace Lib_MusicStory {

namespace {

using I = MusicStoryItem;

// Maps the XML children of an album detail item to members of MusicStoryItem, tab by tab.
// ReadAlbumAnswer picks a row of kAlbumReaders by the tab's number, so the rows must stand in the
// order of AlbumTab; ReadAnswer then looks up each child by element name and skips those without
// an entry. The result lands in the shared MsAnswers record that AlbumAnswer returns, and the next
// read of that tab overwrites it, so a page must be used before another is read.
constexpr ItemField kPictureFields[] = {
    {"id", StoreText<&I::Id>},
    {"id_source", StoreText<&I::IdSource>},
    {"url", StoreText<&I::Url>},
    {"width", StoreText<&I::Width>},
    {"height", StoreText<&I::Height>},
    {"mime_type", StoreText<&I::MimeType>},
    {"copyright", StoreText<&I::Copyright>},
    {"licence", StoreText<&I::Licence>},
};

// The link text is split at its capitals over Link1 to Link4: "MainArtist" fills the first two and
// leaves the others empty. Words past the fourth are dropped.
constexpr ItemField kArtistFields[] = {
    {"id", StoreText<&I::Id>},
    {"name", StoreText<&I::Name>},
    {"type", StoreText<&I::ArtistType>},
    {"url", StoreText<&I::Url>},
    {"firstname", StoreText<&I::FirstName>},
    {"lastname", StoreText<&I::LastName>},
    {"link", StoreLinks},
};

// Hit and focus are kept as received; they become "0" or "1" only when the grid row is built.
constexpr ItemField kRecordingFields[] = {
    {"id", StoreText<&I::Id>},
    {"title", StoreText<&I::Title>},
    {"subtitle", StoreText<&I::Subtitle>},
    {"length", StoreText<&I::Length>},
    {"isrc", StoreText<&I::Isrc>},
    {"hit", StoreText<&I::Hit>},
    {"focus", StoreText<&I::Focus>},
    {"disc_number", StoreText<&I::DiscNumber>},
    {"track_number", StoreText<&I::TrackNumber>},
};

// Label and type go to RecordLabel and ReleaseType, the members ReleaseColumns reads, not to
// AlbumLabel and AlbumType.
constexpr ItemField kReleaseFields[] = {
    {"id", StoreText<&I::Id>},
    {"title", StoreText<&I::Title>},
    {"url", StoreText<&I::Url>},
    {"release_date", StoreText<&I::ReleaseDate>},
    {"publication_date", StoreText<&I::PublicationDate>},
    {"label", StoreText<&I::RecordLabel>},
    {"distributor", StoreText<&I::Distributor>},
    {"support", StoreText<&I::Support>},
    {"type", StoreText<&I::ReleaseType>},
    {"format", StoreText<&I::Format>},
};

// Twelve elements are stored but the grid row shows six; the others, the review's content among
// them, are found only on the item.
constexpr ItemField kReviewFields[] = {
    {"id", StoreText<&I::Id>},
    {"id_source", StoreText<&I::IdSource>},
    {"content", StoreText<&I::Content>},
    {"linked_content", StoreText<&I::LinkedContent>},
    {"source", StoreText<&I::Source>},
    {"lang", StoreText<&I::Lang>},
    {"url", StoreText<&I::Url>},
    {"author", StoreText<&I::Author>},
    {"copyright", StoreText<&I::Copyright>},
    {"licence", StoreText<&I::Licence>},
    {"creation_date", StoreText<&I::CreationDate>},
    {"update_date", StoreText<&I::UpdateDate>},
};

// A recording without an ISRC cannot be told apart from another take on the air.
bool HasIsrc(const MusicStoryItem& item) {
    // Asked once all children of the item are stored, as the isrc element may come anywhere among
    // them. On false the slot is emptied and used again: if the second of three items has no ISRC,
    // the third lands in slot 1 and NbItems ends at 2.
    return !item.Isrc.isEmpty();
}

constexpr auto kEveryRead = ItemClearing::EveryRead;
// Window events run between the children of an item, so handlers can see a half-filled record
// during a read.
constexpr auto kAfterChild = EventPump::AfterItemChild;

// By tab index.
const std::array<TabReader, kAlbumTabCount> kAlbumReaders = {{
    {{"Lib_MusicStory:LectureFichierXMLRequete_02_Albums_00_Images",
      "Album: Pochette: ", kPictureFields},
     &MusicStoryAnswers::MsAlbumPicturesAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_02_Albums_01_Artistes",
      "Album: Artistes: ", kArtistFields},
     &MusicStoryAnswers::MsAlbumArtistsAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_02_Albums_02_Recordings",
      "Album: Titres: ", kRecordingFields, kEveryRead, kAfterChild, false, HasIsrc},
     &MusicStoryAnswers::MsAlbumRecordingsAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_02_Albums_03_Releases",
      "Album: Releases: ", kReleaseFields},
     &MusicStoryAnswers::MsAlbumReleasesAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_02_Albums_04_Reviews",
      "Album: Presse: ", kReviewFields},
     &MusicStoryAnswers::MsAlbumReviewsAnswer},
}};

}  // namespace

// The pointer stays good for the whole run, because the records are reset in place and not made
// anew.
MusicStoryAnswer* AlbumAnswer(AlbumTab tab) {
    return TabRecord(kAlbumReaders, int(tab));
}

// errOut is only ever raised here, so the caller clears it first; left true from before, it would
// also suppress the copy ReadAnswer makes of a file it has read. A tab outside the strip leaves it
// untouched.
void ReadAlbumAnswer(AlbumTab tab, const QString& path, int16_t page, bool& errOut) {
    ReadTab(kAlbumReaders, int(tab), path, page, errOut);
}

void LectureFichierXMLRequete_02_Albums_00_Images(const QString& path, int16_t page, bool& errOut) {
    ReadAlbumAnswer(AlbumTab::Pictures, path, page, errOut);
}
void LectureFichierXMLRequete_02_Albums_01_Artistes(const QString& path, int16_t page,
                                                    bool& errOut) {
    ReadAlbumAnswer(AlbumTab::Artists, path, page, errOut);
}
// NbItems can be lower than the number of items sent, even 0 on a good page, so paging has to go
// by PageCount.
void LectureFichierXMLRequete_02_Albums_02_Recordings(const QString& path, int16_t page,
                                                      bool& errOut) {
    ReadAlbumAnswer(AlbumTab::Recordings, path, page, errOut);
}
void LectureFichierXMLRequete_02_Albums_03_Releases(const QString& path, int16_t page,
                                                    bool& errOut) {
    ReadAlbumAnswer(AlbumTab::Releases, path, page, errOut);
}
void LectureFichierXMLRequete_02_Albums_04_Reviews(const QString& path, int16_t page,
                                                   bool& errOut) {
    ReadAlbumAnswer(AlbumTab::Reviews, path, page, errOut);
}

}  // namespace Lib_MusicStory
