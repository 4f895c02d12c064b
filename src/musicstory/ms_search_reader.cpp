// The search answer reader (ms_search_reader.h): the answer reader with the fields of the
// search's kind.
#include "musicstory/ms_search_reader.h"

#include "musicstory/ms_answer_reader.h"

namespace Lib_MusicStory {

namespace {

using I = MusicStoryItem;

constexpr ItemField kArtistFields[] = {
    {"id", StoreText<&I::Id>},
    {"name", StoreText<&I::Name>},
    {"ipi", StoreText<&I::Ipi>},
    {"type", StoreText<&I::ArtistType>},
    {"URL", StoreText<&I::Url>},
    {"FirstName", StoreText<&I::FirstName>},
    {"LastName", StoreText<&I::LastName>},
    {"Coeff_Actu", StoreCoeffActu},
    {"Main", StoreMain},
};

constexpr ItemField kTitleFields[] = {
    {"id", StoreText<&I::TitleId>},
    {"title", StoreText<&I::Title>},
    {"subtitle", StoreText<&I::Subtitle>},
    {"disc_number", StoreText<&I::DiscNumber>},
    {"track_number", StoreText<&I::TrackNumber>},
    {"length", StoreText<&I::Length>},
    {"isrc", StoreText<&I::Isrc>},
};

AnswerTable SearchTable(int16_t kind) {
    AnswerTable table{"Lib_MusicStory:LectureFichierXMLRequete_00_Main", "", {}};
    table.pump = EventPump::AfterDataChild;
    table.silentWebPage = true;
    // An artist-and-title search counts its items and keeps none of their fields.
    if (kind == kSearchArtist) table.fields = kArtistFields;
    if (kind == kSearchTitle) table.fields = kTitleFields;
    return table;
}

}  // namespace

void LectureFichierXMLRequete_00_Main(int16_t kind, const QString& path, bool& errOut) {
    MsAnswers().MsSearchAnswer.Kind = kind;
    ReadAnswer(SearchTable(kind), path, 1, MsAnswers().MsSearchAnswer, errOut);
}

}  // namespace Lib_MusicStory
