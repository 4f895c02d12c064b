// The artist detail readers (ms_artist_readers.h): one item table and one reader table row per
// tab, all read by ReadAnswer.
#include "musicstory/ms_artist_readers.h"

#include <array>

#include "musicstory/ms_answer_reader.h"

namespace Lib_MusicStory {

namespace {

using I = MusicStoryItem;

// Each StoreText instance is a function of its own for one field, so an element needs a row and no
// code. BiographySummary later tries header, linked_header, content and linked_content, so all
// four are kept.
constexpr ItemField kBiographyFields[] = {
    {"id", StoreText<&I::Id>},
    {"header", StoreText<&I::Header>},
    {"linked_header", StoreText<&I::LinkedHeader>},
    {"content", StoreText<&I::Content>},
    {"linked_content", StoreText<&I::LinkedContent>},
    {"author", StoreText<&I::Author>},
    {"lang", StoreText<&I::Lang>},
    {"source", StoreText<&I::Source>},
    {"copyright", StoreText<&I::Copyright>},
    {"licence", StoreText<&I::Licence>},
    {"link", StoreText<&I::Link>},
};

// release_date is kept as the text received, so a partial date such as 1998-00-00 reaches the
// ReleaseDate function of the tab table, which shortens it to 1998.
constexpr ItemField kAlbumFields[] = {
    {"id", StoreText<&I::Id>},
    {"title", StoreText<&I::Title>},
    {"url", StoreText<&I::Url>},
    {"label", StoreText<&I::AlbumLabel>},
    {"distributor", StoreText<&I::Distributor>},
    {"type", StoreText<&I::AlbumType>},
    {"format", StoreText<&I::Format>},
    {"release_date", StoreText<&I::ReleaseDate>},
};

// MSMain empties MsIsrcList once before its page loop, not per page, so a code kept from page 1
// also drops the track that carries it on page 2. role has a store of its own because the grid
// shows four role columns.
constexpr ItemField kTrackFields[] = {
    {"id", StoreText<&I::Id>},
    {"title", StoreText<&I::Title>},
    {"subtitle", StoreText<&I::Subtitle>},
    {"disc_number", StoreText<&I::DiscNumber>},
    {"track_number", StoreText<&I::TrackNumber>},
    {"length", StoreText<&I::Length>},
    {"isrc", StoreText<&I::Isrc>, FieldCheck::RepeatIsrc},
    {"role", StoreRoles},
};

// date, creation_date and update_date stay apart in the item; the news grid takes its year, its
// date column and so its sort order from date.
constexpr ItemField kNewsFields[] = {
    {"id", StoreText<&I::Id>},
    {"title", StoreText<&I::Title>},
    {"subtitle", StoreText<&I::Subtitle>},
    {"content", StoreText<&I::Content>},
    {"linked_content", StoreText<&I::LinkedContent>},
    {"date", StoreText<&I::Date>},
    {"licence", StoreText<&I::Licence>},
    {"copyright", StoreText<&I::Copyright>},
    {"source", StoreText<&I::Source>},
    {"creation_date", StoreText<&I::CreationDate>},
    {"update_date", StoreText<&I::UpdateDate>},
    {"lang", StoreText<&I::Lang>},
    {"location", StoreText<&I::Location>},
    {"country", StoreText<&I::Country>},
    {"url", StoreText<&I::Url>},
    {"writer", StoreText<&I::Writer>},
};

// content is not a grid column, but WithContent tests it: an item without it stays in the record
// and gets no row, so on this tab a row number is not an item index.
constexpr ItemField kInformationFields[] = {
    {"id", StoreText<&I::Id>},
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

constexpr ItemField kVideoFields[] = {
    {"id", StoreText<&I::Id>},
    {"title", StoreText<&I::Title>},
    {"url", StoreText<&I::Url>},
    {"author", StoreText<&I::Author>},
    {"description", StoreText<&I::Description>},
};

// The stored fields do not say which network an item came from; NetworkColumns adds that from the
// outlet of the loop's step.
constexpr ItemField kSocialFields[] = {
    {"id", StoreText<&I::Id>},
    {"name", StoreText<&I::Name>},
    {"url", StoreText<&I::Url>},
};

constexpr ItemField kShopFields[] = {
    {"id", StoreText<&I::Id>},
    {"url", StoreText<&I::Url>},
};

// Each outlet is a separate read into the same record. Of the five networks only the read of
// ordinal 1 empties the slots first, so a run has to start there or items of the artist before can
// remain.
constexpr auto kFirstPage = ItemClearing::FirstPageOnly;

// By tab index.
const std::array<TabReader, kArtistTabCount> kArtistReaders = {{
    {{"Lib_MusicStory:LectureFichierXMLRequete_01_Biographie", "Biographie: ", kBiographyFields},
     &MusicStoryAnswers::MsBiographyAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_02_Albums", "Albums: ", kAlbumFields},
     &MusicStoryAnswers::MsAlbumsAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_03_Titres", "Titres: ", kTrackFields},
     &MusicStoryAnswers::MsTracksAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_04_News", "News: ", kNewsFields},
     &MusicStoryAnswers::MsNewsAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_05_Informations",
      "Informations: ", kInformationFields},
     &MusicStoryAnswers::MsInformationsAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_06_Images", "Images: ", kPictureFields},
     &MusicStoryAnswers::MsPicturesAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_07_Videos", "Videos: ", kVideoFields},
     &MusicStoryAnswers::MsVideosAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_08_ReseauxSociaux",
      "Réseaux sociaux: ", kSocialFields, kFirstPage},
     &MusicStoryAnswers::MsSocialAnswer},
    {{"Lib_MusicStory:LectureFichierXMLRequete_09_ReseauxCommerciaux",
      "Réseaux commerciaux: ", kShopFields, kFirstPage},
     &MusicStoryAnswers::MsCommercialAnswer},
}};

}  // namespace

// The enum value is the array index, so the rows of kArtistReaders must keep the order of
// ArtistTab: News is 3 and finds the fourth row, MsNewsAnswer. The pointer leads to the shared
// record, which the tab's next read changes.
MusicStoryAnswer* ArtistAnswer(ArtistTab tab) {
    return TabRecord(kArtistReaders, int(tab));
}

// The caller sets errOut to false before a read: a true left from one page is not cleared here and
// would also keep the next page's file from being copied.
void ReadArtistAnswer(ArtistTab tab, const QString& path, int16_t page, bool& errOut) {
    ReadTab(kArtistReaders, int(tab), path, page, errOut);
}

void LectureFichierXMLRequete_01_Biographie(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::Biography, path, page, errOut);
}
void LectureFichierXMLRequete_02_Albums(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::Albums, path, page, errOut);
}
// A caller other than MSMain has to empty MsIsrcList before page 1, or tracks kept in an earlier
// run are dropped as repeats.
void LectureFichierXMLRequete_03_Titres(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::Tracks, path, page, errOut);
}
void LectureFichierXMLRequete_04_News(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::News, path, page, errOut);
}
void LectureFichierXMLRequete_05_Informations(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::Informations, path, page, errOut);
}
void LectureFichierXMLRequete_06_Images(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::Pictures, path, page, errOut);
}
void LectureFichierXMLRequete_07_Videos(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::Videos, path, page, errOut);
}
void LectureFichierXMLRequete_08_ReseauxSociaux(const QString& path, int16_t page, bool& errOut) {
    ReadArtistAnswer(ArtistTab::Social, path, page, errOut);
}
// page is the ordinal in kShops, from 1 for ITunes to 7 for SevenDigital, so 2 means FNAC and not
// a second page.
void LectureFichierXMLRequete_09_ReseauxCommerciaux(const QString& path, int16_t page,
                                                    bool& errOut) {
    ReadArtistAnswer(ArtistTab::Shops, path, page, errOut);
}

}  // namespace Lib_MusicStory
