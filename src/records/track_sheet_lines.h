// The fixed data of the track sheet's first categories: the lines of "Morceau", "Dates" and
// "Durées" with their rules, the duplication lines, the code-list categories, the choice lists
// and the period lines each period kind shows. Read by track_sheet.cpp only.
#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

#include "core/number_text.h"
#include "platform/propertygrid/property_grid.h"
#include "records/track_edit_buffer.h"

namespace Lib_PropertyGrid::TrackLines {

using PropertyGrid::ItemKind;

// The nature a code's first three characters give; any other start is music.
struct NaturePrefix {
    const char* prefix;
    int32_t nature;
};
constexpr std::array<NaturePrefix, 4> kNaturePrefixes{{
    {"JIN", 1},  // jingle
    {"LIN", 2},  // liner
    {"RUB", 3},  // rubric
    {"INF", 4},  // information
}};

// Choice lists, each counted from 1.
constexpr std::array kNatureChoices{"Musique", "Jingle", "Liner", "Rubrique", "Information"};
constexpr std::array kQuotaChoices{"Français", "Etranger", "Instrumental", "Nouveau Talent/Prod."};
constexpr std::array kPeriodChoices{"Permanente", "Par date", "Par semaine", "Par anniversaire"};
constexpr int kSubCategoryChoices = 9;
// One line per box of the options: the stations' short labels and the time slots' names.
constexpr int kStationLines = 10;
constexpr int kSlotLines = 9;
constexpr int kWeeks = 53;
// The music tab box that shows the "Album" line, and the first free list's box.
constexpr int kAlbumBox = 12;
constexpr int kFirstFreeListBox = 9;

// What a line of a table follows beside its caption, kind and value.
enum LineRule : uint16_t {
    kHidden = 1 << 0,  // a code kept behind its label line
    kMusic = 1 << 1,   // hidden for a track that is not music
    kReadOnly = 1 << 2,
    kReadOnlyWhenCoded = 1 << 3,    // a saved track keeps its nature
    kAlbumTab = 1 << 4,             // shown only while the options show albums
    kTheoretical = 1 << 5,          // shown only while the theoretical duration is active
    kChild = 1 << 6,                // below the line before it
    kOpenForSecondArtist = 1 << 7,  // expanded when the track has a second artist
    kLabelOfCode = 1 << 8,          // no edit box: the value changes through the buttons
    kNoFirstButton = 1 << 9,        // a date line without its built-in button
};
enum class Choices { None, Natures, SubCategories, Quotas };

using ValueOf = QVariant (*)(const TrackEditData&);
using TextOf = QString (*)(const TrackEditData&);

struct LineSpec {
    int16_t id = 0;
    const char* caption = "";
    ItemKind kind = ItemKind::Text;
    ValueOf value = nullptr;
    const char* description = nullptr;
    uint16_t rules = 0;
    const char* clearTip = nullptr;  // button 1 "RAZ"
    const char* pickTip = nullptr;   // button 2 "..."
    Choices choices = Choices::None;
    int16_t lower = 0;  // a number line's range, when upper is not 0
    int16_t upper = 0;
    const char* mask = nullptr;
    const char* prompt = nullptr;
    TextOf hiddenWhenBlank = nullptr;
};

constexpr LineSpec kTrackLines[] = {
    {.id = 1002,
     .caption = "Nature",
     .kind = ItemKind::List,
     .value = [](const TrackEditData& t) { return QVariant(t.Nature + 1); },
     .description = "Nature du morceau",
     .rules = kReadOnlyWhenCoded,
     .choices = Choices::Natures},
    {.id = 1003,
     .caption = "Id",
     .value = [](const TrackEditData& t) { return QVariant(t.Code); },
     .description = "N° d'identification",
     .rules = kReadOnly},
    {.id = 1004,
     .caption = "Id Système Tiers",
     .value = [](const TrackEditData& t) { return QVariant(t.ThirdPartyId); },
     .description = "N° d'identification d'un Système Tiers",
     .rules = kReadOnly,
     .hiddenWhenBlank = [](const TrackEditData& t) { return t.ThirdPartyId; }},
    {.id = 1005,
     .caption = "Libellé",
     .value = [](const TrackEditData& t) { return QVariant(t.Label); }},
    {.id = 1006,
     .caption = "Libellé d'export",
     .value = [](const TrackEditData& t) { return QVariant(t.ExportLabel); }},
    {.id = 1007,
     .caption = "Version",
     .value = [](const TrackEditData& t) { return QVariant(t.Version); }},
    {.id = 1008,
     .caption = "Artiste principal Id",
     .value = [](const TrackEditData& t) { return QVariant(t.MainArtistCode); },
     .rules = kHidden},
    {.id = 1010,
     .caption = "Artiste secondaire Id",
     .value = [](const TrackEditData& t) { return QVariant(t.SecondArtistCode); },
     .rules = kHidden},
    {.id = 1009,
     .caption = "Artiste principal",
     .value = [](const TrackEditData& t) { return QVariant(t.MainArtistLabel); },
     .rules = kLabelOfCode | kOpenForSecondArtist,
     .pickTip = "Sélectionner un artiste"},
    {.id = 1011,
     .caption = "Artiste secondaire",
     .value = [](const TrackEditData& t) { return QVariant(t.SecondArtistLabel); },
     .rules = kLabelOfCode | kChild,
     .clearTip = "Remise à zéro de l'artiste",
     .pickTip = "Sélectionner un artiste"},
    {.id = 1012,
     .caption = "Catégorie Id",
     .value = [](const TrackEditData& t) { return QVariant(t.CategoryCode); },
     .rules = kHidden},
    {.id = 1013,
     .caption = "Catégorie",
     .value = [](const TrackEditData& t) { return QVariant(t.CategoryLabel); },
     .rules = kLabelOfCode,
     .pickTip = "Sélectionner une catégorie"},
    {.id = 1014,
     .caption = "Sous Catégorie",
     .kind = ItemKind::List,
     .value = [](const TrackEditData& t) { return QVariant(t.SubCategory + 1); },
     .description = "Nature de la catégorie",
     .rules = kChild,
     .choices = Choices::SubCategories},
    {.id = 1015,
     .caption = "Album Id",
     .value = [](const TrackEditData& t) { return QVariant(t.AlbumCode); },
     .rules = kHidden},
    {.id = 1016,
     .caption = "Album",
     .value = [](const TrackEditData& t) { return QVariant(t.AlbumLabel); },
     .rules = kLabelOfCode | kAlbumTab | kMusic,
     .clearTip = "Remise à zéro de l'album",
     .pickTip = "Sélectionner un album"},
    {.id = 1017,
     .caption = "Exclusion Id",
     .value = [](const TrackEditData& t) { return QVariant(t.ExclusionCode); },
     .rules = kHidden},
    {.id = 1018,
     .caption = "Exclusion",
     .value = [](const TrackEditData& t) { return QVariant(t.ExclusionLabel); },
     .rules = kLabelOfCode,
     .clearTip = "Remise à zéro de l'exclusion",
     .pickTip = "Sélectionner une exclusion"},
    {.id = 1232,
     .caption = "Quota",
     .kind = ItemKind::List,
     .value = [](const TrackEditData& t) { return QVariant(t.Quota); },
     .description = "Morceau faisant partie des quotas de chanson française",
     .rules = kMusic,
     .choices = Choices::Quotas},
    {.id = 1230,
     .caption = "Live",
     .kind = ItemKind::YesNo,
     .value = [](const TrackEditData& t) { return QVariant(t.Live); },
     .description = "Morceau en Live",
     .rules = kMusic},
    {.id = 1231,
     .caption = "Open Air",
     .kind = ItemKind::YesNo,
     .value = [](const TrackEditData& t) { return QVariant(t.OpenAir); },
     .description = "Morceau ''fort''",
     .rules = kMusic},
    {.id = 1236,
     .caption = "Protégé",
     .kind = ItemKind::YesNo,
     .value = [](const TrackEditData& t) { return QVariant(t.CutProtected); },
     .description =
         "Morceau protégé en diffusion: il ne pourra pas être coupé par une optimisation"},
    {.id = 1234,
     .caption = "Année",
     .value = [](const TrackEditData& t) { return QVariant(t.Year); },
     .description = "Année de sortie du morceau"},
    {.id = 1235,
     .caption = "BPM",
     .kind = ItemKind::Number,
     .value = [](const TrackEditData& t) { return QVariant(t.Bpm); },
     .description = "BPM du morceau",
     .rules = kMusic,
     .lower = 40,
     .upper = 240},
    {.id = 1237,
     .caption = "Coefficient",
     .kind = ItemKind::Number,
     .value = [](const TrackEditData& t) { return QVariant(t.Coefficient); },
     .description = "Coefficient de remise dans la pile lors de la programmation",
     .lower = 10,
     .upper = 100},
    {.id = 1238,
     .caption = "Nombre de diffusion",
     .value = [](const TrackEditData& t) { return QVariant(QString::number(t.PlayCount)); },
     .description = "Nombre de diffusion pour ce morceau",
     .clearTip = "Remise à zéro du nombre de diffusion"},
};

constexpr LineSpec kDateLines[] = {
    {.id = 1241,
     .caption = "Première diffusion",
     .kind = ItemKind::Date,
     .value =
         [](const TrackEditData& t) { return QVariant(Lib_Public::S2D(t.FirstPlayDate).date()); },
     .description = "Date de première diffusion",
     .rules = kReadOnly | kNoFirstButton,
     .hiddenWhenBlank = [](const TrackEditData& t) { return t.FirstPlayDate; }},
    {.id = 1242,
     .caption = "Création",
     .kind = ItemKind::Date,
     .value = [](const TrackEditData& t) { return QVariant(t.CreatedOn); },
     .description = "Date de création de la fiche morceau",
     .rules = kReadOnly | kNoFirstButton},
    {.id = 1243,
     .caption = "Modification",
     .kind = ItemKind::Date,
     .value = [](const TrackEditData& t) { return QVariant(t.ModifiedOn); },
     .description = "Date de dernière modification de la fiche morceau",
     .rules = kReadOnly | kNoFirstButton},
};

// The duration texts keep a typed "." out of the minutes-seconds separator.
inline QVariant ShownDuration(const QString& text) {
    return QString(text).replace(u'.', u':');
}

constexpr LineSpec kDurationLines[] = {
    {.id = 1051,
     .caption = "Durée de jeu",
     .value = [](const TrackEditData& t) { return ShownDuration(t.PlayDurationText); },
     .description = "Durée de jeu du morceau",
     .mask = "000:00",
     .prompt = "___:__"},
    {.id = 1052,
     .value = [](const TrackEditData& t) { return QVariant(QString::number(t.PlayDuration)); },
     .rules = kHidden},
    {.id = 1053,
     .caption = "Durée de l'intro",
     .value = [](const TrackEditData& t) { return ShownDuration(t.IntroDurationText); },
     .description = "Durée de l'intro du morceau",
     .mask = "00:00",
     .prompt = "__:__"},
    {.id = 1054,
     .kind = ItemKind::Number,
     .value = [](const TrackEditData& t) { return QVariant(t.IntroDuration); },
     .rules = kHidden},
    {.id = 1055,
     .caption = "Durée théorique active",
     .kind = ItemKind::YesNo,
     .value = [](const TrackEditData& t) { return QVariant(t.TheoreticalDurationActive); }},
    {.id = 1056,
     .caption = "Durée théorique",
     .value = [](const TrackEditData& t) { return ShownDuration(t.TheoreticalDurationText); },
     .description = "Durée théorique du morceau",
     .rules = kTheoretical,
     .mask = "000:00",
     .prompt = "___:__"},
    {.id = 1058,
     .kind = ItemKind::Number,
     .value = [](const TrackEditData& t) { return QVariant(t.TheoreticalDuration); },
     .rules = kHidden},
    {.id = 1059,
     .caption = "Pitcher",
     .kind = ItemKind::YesNo,
     .value = [](const TrackEditData& t) { return QVariant(t.PitchToTheoretical); },
     .description = "Pitcher la diffusion du son sur la durée théorique",
     .rules = kTheoretical},
};

// The lines of the "Duplication" category: what the first save copies from the source.
struct DuplicationLine {
    int16_t id;
    const char* caption;
    bool TrackEditData::*flag;
    bool firstVariantOnly;
};
constexpr std::array<DuplicationLine, 4> kDuplicationLines{{
    {1900, "Image", &TrackEditData::DuplicateImage, false},
    {1901, "Bloc-Notes", &TrackEditData::DuplicateNote, false},
    {1902, "Fichier Son", &TrackEditData::DuplicateSound, false},
    {1903, "Podcast", &TrackEditData::DuplicatePodcast, true},
}};

// The categories of a packed field of codes: a hidden line of the codes found and a read-only
// line of their labels.
struct CodeListCategory {
    const char* caption;  // null: the free list's name in the options
    int freeList;         // 0..2 for a free list, -1 for the others
    int16_t id;
    int16_t idLine;
    int16_t listLine;
    QString TrackEditData::*codes;
    const char* table;
    int16_t fiveCharacterCodes;  // 0: codes of one character; else the most codes read
    const char* description;
};
constexpr std::array<CodeListCategory, 6> kCodeListCategories{{
    {"Sonorités", -1, 1020, 1021, 1022, &TrackEditData::Sonorities, "SONOR", 0, "Maximum 5"},
    {"Voix", -1, 1023, 1024, 1025, &TrackEditData::Voices, "VOIX ", 0, "Maximum 5"},
    {nullptr, 0, 1026, 1027, 1028, &TrackEditData::FreeList1, "LIB01", 0, "Maximum 15"},
    {nullptr, 1, 1029, 1030, 1031, &TrackEditData::FreeList2, "LIB02", 0, "Maximum 15"},
    {nullptr, 2, 1032, 1033, 1034, &TrackEditData::FreeList3, "LIB03", 0, "Maximum 15"},
    {"Sujets", -1, 1035, 1036, 1037, &TrackEditData::Subjects, "THEME", 15, "Maximum 15"},
}};

// Which period lines a period kind shows; a kind not listed leaves them as built.
struct PeriodLines {
    int32_t kind;
    bool dates;
    bool weeks;
};
constexpr std::array<PeriodLines, 4> kPeriodLines{{
    {0, false, false},  // permanent
    {1, true, false},   // by dates
    {2, false, true},   // by weeks
    {3, true, false},   // by anniversary
}};

}  // namespace Lib_PropertyGrid::TrackLines
