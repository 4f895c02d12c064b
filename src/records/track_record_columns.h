// Where each plain field of the track edit record sits in the stored track record of file 22
// (1-based positions as the suite's tools show them) and how it is written: the fields that need
// more than a copy (split duration, period, quota, stations, dates, presets) are written by hand.
#pragma once

#include "records/track_edit_buffer.h"

namespace TrackColumns {

// A text copied as it stands; trimmed ones lose their trailing blanks when loaded.
struct Text {
    int pos;
    int width;
    QString TrackEditData::*field;
    bool trimmed = false;
};
// A number as zero-padded digits of width (1: its first digit only).
struct Number {
    int pos;
    int width;
    int32_t TrackEditData::*field;
};
// A Boolean as "O" or "N".
struct Flag {
    int pos;
    bool TrackEditData::*field;
};
// A character range the edit record has no field for: given its first value when the record is
// created, kept afterwards.
struct Preset {
    int pos;
    int width;
    const char* created;
};
// A range written blank at every save.
struct Blank {
    int pos;
    int width;
};

using T = TrackEditData;

inline const Text kTexts[] = {
    {1, 8, &T::Code},
    {9, 5, &T::MainArtistCode},
    {14, 5, &T::SecondArtistCode},
    {19, 5, &T::AlbumCode},
    {24, 40, &T::Label, true},
    {64, 5, &T::BatchCode},
    {69, 5, &T::CategoryCode},
    {79, 5, &T::Voices},
    {84, 5, &T::Sonorities},
    {109, 5, &T::ExclusionCode},
    {114, 75, &T::Subjects},
    {189, 4, &T::Year},
    {196, 5, &T::StartCode},
    {201, 5, &T::EndCode},
    {219, 5, &T::RecordLabelCode},
    {224, 5, &T::DistributorCode},
    {359, 53, &T::ActiveWeeks},
    {417, 8, &T::HeaderTrackCode},
    {425, 8, &T::FooterTrackCode},
    {438, 8, &T::CarriedText1},
    {479, 50, &T::Performers},
    {540, 8, &T::CarriedText2},
    {574, 1, &T::CarriedFlag3},
    {575, 8, &T::CarriedText3},
    {583, 8, &T::CarriedText4},
    {591, 15, &T::FreeList1},
    {606, 15, &T::FreeList2},
    {621, 15, &T::FreeList3},
    {636, 9, &T::ActiveSlots},
    {646, 40, &T::ForbiddenTracks},
    {694, 50, &T::Authors},
    {744, 50, &T::Composers},
    {796, 10, &T::AssociationCode},
    {806, 20, &T::Version, true},
    {827, 20, &T::ThirdPartyId, true},
    {847, 8, &T::FirstPlayDate},
    {858, 1, &T::CarriedFlag2},
    {861, 1, &T::CarriedFlag1},
};

inline const Number kNumbers[] = {
    {89, 3, &T::Coefficient},
    {92, 1, &T::Colour},
    {93, 1, &T::PowerStart},
    {94, 1, &T::PowerMiddle},
    {95, 1, &T::PowerEnd},
    {96, 1, &T::Style},
    {97, 1, &T::TrackType},
    {98, 1, &T::TempoStart},
    {99, 1, &T::TempoMiddle},
    {100, 1, &T::TempoEnd},
    {101, 3, &T::Bpm},
    {193, 3, &T::IntroDuration},
    {413, 4, &T::TheoreticalDuration},
    {469, 1, &T::MaxPlays},
    {470, 1, &T::PlaysDone},
    {687, 2, &T::ProtectDays},
    {689, 2, &T::ProtectHours},
    {691, 2, &T::ProtectMinutes},
    {794, 2, &T::AssociationKind},
    {900, 1, &T::SubCategory},
};

inline const Flag kFlags[] = {
    {412, &T::TheoreticalDurationActive},
    {436, &T::PitchToTheoretical},
    {437, &T::CutProtected},
    {459, &T::PodcastActive},
    {468, &T::PlayLimitActive},
    {645, &T::Live},
    {686, &T::Protected},
    {693, &T::OpenAir},
};

inline constexpr Preset kPresets[] = {
    {206, 1, "N"}, {207, 1, "0"}, {208, 1, "N"}, {209, 10, "0000000000"},
    {446, 8, ""},  {460, 6, ""},  {529, 8, ""},  {537, 3, "s48"},
    {573, 1, ""},  {826, 1, "0"},
};

inline constexpr Blank kBlanks[] = {{74, 5}, {229, 130}, {471, 8}, {857, 1}, {901, 8}};

// Positions of the fields written by hand.
inline constexpr int kPlayDurationLow = 104;   // last four of six digits
inline constexpr int kPlayDurationHigh = 466;  // first two of six digits
inline constexpr int kQuota = 108;
inline constexpr int kInternetInfo = 433;
inline constexpr int kValidByDate = 434;
inline constexpr int kValidByWeek = 435;
inline constexpr int kStationZones = 454;
inline constexpr int kValidPermanent = 548;
inline constexpr int kValidFrom = 549;
inline constexpr int kValidTo = 557;
inline constexpr int kCreatedOn = 565;
inline constexpr int kClassifications = 862;  // three of ten characters
inline constexpr int kModifiedOn = 892;
inline constexpr int kPlayCount = 855;      // 16-bit, low byte first
inline constexpr int kCarriedNumber = 859;  // 16-bit, low byte first

// The text of the track information record "03": the export label, the Google id and the web
// address end to end.
inline constexpr int kInfoExportLabelWidth = 40;
inline constexpr int kInfoWebTextWidth = 100;

// The stored quota character of each quota kind 1 to 4.
inline constexpr const char* kQuotaCharacters[] = {"O", "N", "-", "1"};

}  // namespace TrackColumns
