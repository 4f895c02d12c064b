// Record layouts of the music files 20 to 36: artists, code tables, tracks and the records that
// hang on a track, clock templates, priorities, running orders and histories. They are the byte
// images the suite's other programs share, so every offset and width is part of the file format.
#pragma once

#include "database/record_image.h"

// File 20: one record per artist. Yes/no flags are "O"/"N"; counts, durations and
// separations are zero-padded digits.
namespace ArtistRecord {
// Five characters, the width of the artist references in this header: each element of
// ForbiddenArtists below and of ArtistCodes in file 22 holds one such code. A wider code would
// move every offset after it and no longer fit those elements.
inline constexpr FieldDef Code{"Code", 0, 5, FieldKind::Text};
inline constexpr FieldDef SortLabel{"SortLabel", 5, 10, FieldKind::Text};
inline constexpr FieldDef Label{"Label", 15, 30, FieldKind::Text};
// After RecordImage::Clear a flag such as this one is a blank, neither "O" nor "N", so a new
// record needs its flags written explicitly.
inline constexpr FieldDef HasTracks{"HasTracks", 45, 1, FieldKind::Text};
// Four digits hold at most 9999. SetText keeps the leftmost characters and reports nothing, so
// "12345" would be stored as "1234"; the caller has to check and zero-pad the number first.
inline constexpr FieldDef TrackCount{"TrackCount", 46, 4, FieldKind::Text};
inline constexpr FieldDef TotalDuration{"TotalDuration", 50, 8, FieldKind::Text};
// The flag and the separation behind it are four fields in bytes 58 to 64. A separation of 1 day,
// 6 hours and 30 minutes is written as "01", "06" and "30" in three calls, and the flag in a
// fourth.
inline constexpr FieldDef Protected{"Protected", 58, 1, FieldKind::Text};
inline constexpr FieldDef ProtectDays{"ProtectDays", 59, 2, FieldKind::Text};
inline constexpr FieldDef ProtectHours{"ProtectHours", 61, 2, FieldKind::Text};
inline constexpr FieldDef ProtectMinutes{"ProtectMinutes", 63, 2, FieldKind::Text};
inline constexpr FieldDef WebSite{"WebSite", 65, 80, FieldKind::Text};
// A field named At and a number carries its own offset as its name, so moving it means renaming
// it. It stays in the table so that its bytes are blanked with the other texts.
inline constexpr FieldDef At145{"At145", 145, 1, FieldKind::Text};
inline constexpr FieldDef ExportLabel{"ExportLabel", 146, 30, FieldKind::Text};
// Two digits as text, to be read with Text. Int16 checks the width and not the kind, so it would
// accept this field and turn "12", the bytes 31 32 in hexadecimal, into 12849.
inline constexpr FieldDef MaxPlaysPerDay{"MaxPlaysPerDay", 176, 2, FieldKind::Text};
inline constexpr FieldDef At178{"At178", 178, 12, FieldKind::Text};
inline constexpr FieldDef PlayCountValid{"PlayCountValid", 190, 1, FieldKind::Text};
// A binary count, unlike the digit texts of this record: 300 is stored as the bytes 2C 01 in
// hexadecimal, low byte first. It stands at an even offset, which is why byte 191 before it is
// padding.
inline constexpr FieldDef PlayCount{"PlayCount", 192, 2, FieldKind::Int16};
inline constexpr FieldDef MusicStoryId{"MusicStoryId", 194, 12, FieldKind::Text};
inline constexpr FieldDef At206{"At206", 206, 20, FieldKind::Text};
inline constexpr FieldDef ExcludeFromReport{"ExcludeFromReport", 226, 1, FieldKind::Text};
inline constexpr FieldDef ExclusionCode{"ExclusionCode", 227, 5, FieldKind::Text};
// This flag and the days, hours and minutes after it repeat the shape of the Protected group but
// are fields of their own, so writing one group leaves the other as it was.
inline constexpr FieldDef ForbiddenActive{"ForbiddenActive", 232, 1, FieldKind::Text};
inline constexpr FieldDef ForbiddenDays{"ForbiddenDays", 233, 2, FieldKind::Text};
inline constexpr FieldDef ForbiddenHours{"ForbiddenHours", 235, 2, FieldKind::Text};
inline constexpr FieldDef ForbiddenMinutes{"ForbiddenMinutes", 237, 2, FieldKind::Text};
// Five codes of 5 characters. Element 0 starts at 239 and element 4 at 259; element 5 is refused,
// reported and read as an empty text.
inline constexpr FieldDef ForbiddenArtists{"ForbiddenArtists", 239, 25, FieldKind::Text, 5};
inline constexpr FieldDef Quota{"Quota", 264, 1, FieldKind::Text};
// Five elements of one character each. A call without an element number reads or writes only the
// first, so the whole set takes a loop over 0 to 4.
inline constexpr FieldDef DefaultVoices{"DefaultVoices", 265, 5, FieldKind::Text, 5};
inline constexpr FieldDef DefaultSonorities{"DefaultSonorities", 270, 5, FieldKind::Text, 5};
inline constexpr FieldDef Groups{"Groups", 275, 25, FieldKind::Text, 5};
// The table holds copies of the constants above, in offset order. Clear and ZeroPadding reach only
// what is listed here: a text field left out could still be read through its constant, but Clear
// would leave zero bytes in it instead of blanks. The unnamed entry accounts for byte 191, so the
// 300 bytes have no gap.
inline constexpr FieldDef kFields[] = {Code,
                                       SortLabel,
                                       Label,
                                       HasTracks,
                                       TrackCount,
                                       TotalDuration,
                                       Protected,
                                       ProtectDays,
                                       ProtectHours,
                                       ProtectMinutes,
                                       WebSite,
                                       At145,
                                       ExportLabel,
                                       MaxPlaysPerDay,
                                       At178,
                                       PlayCountValid,
                                       {"", 191, 1, FieldKind::Padding},
                                       PlayCount,
                                       MusicStoryId,
                                       At206,
                                       ExcludeFromReport,
                                       ExclusionCode,
                                       ForbiddenActive,
                                       ForbiddenDays,
                                       ForbiddenHours,
                                       ForbiddenMinutes,
                                       ForbiddenArtists,
                                       Quota,
                                       DefaultVoices,
                                       DefaultSonorities,
                                       Groups};
// The first number is the file, then come the bytes the file stores and the bytes of the image.
// The image length must reach the end of the last field, here Groups at 275 + 25 = 300, because
// RecordImage refuses a field that runs past it.
inline constexpr RecordLayout Layout{"ArtistRecord", 20, 300, 300, kFields};
}  // namespace ArtistRecord

// File 21: one record per code of a code table; key 0 is the table type followed by the code.
namespace CodeRecord {
// "CATEG" fills the five characters exactly. A shorter type has to be blank-filled to five in a
// key text built by hand, or the code after it would begin too early.
inline constexpr FieldDef TableType{"TableType", 0, 5, FieldKind::Text};
inline constexpr FieldDef Code{"Code", 5, 5, FieldKind::Text};
inline constexpr FieldDef Label{"Label", 10, 30, FieldKind::Text};
// One text of 940 characters that the layout does not divide. SetText rewrites the whole field, so
// changing one part means reading all of it, replacing the characters in place and writing all of
// it back; writing the part alone would blank the rest.
inline constexpr FieldDef Data{"Data", 40, 940, FieldKind::Text};
// In the Data of a "CATEG" entry, the category keeps the number of its tracks (4 digits) and
// their total play duration in seconds (8 digits) at these character indexes.
inline constexpr int kTrackCountIndex = 636;
inline constexpr int kTrackCountWidth = 4;
// The duration begins where the count ends, 636 + 4. Windows-1252 has one byte per character, so
// these indexes are also byte distances from the start of Data: in the record image the count lies
// in bytes 676 to 679 and the duration in 680 to 687.
inline constexpr int kTotalDurationIndex = 640;
inline constexpr int kTotalDurationWidth = 8;
inline constexpr FieldDef kFields[] = {TableType, Code, Label, Data};
// Data ends at 40 + 940 = 980, so the file stores the entire image.
inline constexpr RecordLayout Layout{"CodeRecord", 21, 980, 980, kFields};
}  // namespace CodeRecord

// File 22: one record per track. The file keeps only the first 900 bytes, so At900 is never
// stored. The play duration is six digits split in two: the first two in PlayDurationHigh, the
// last four in PlayDurationLow. The period is held by three flags: permanent ("O" in
// PeriodPermanentFlag), by date ("O" in PeriodDateFlag), by week ("O" in PeriodWeekFlag) or by
// anniversary ("A" in PeriodDateFlag), the other two "N".
namespace TrackRecord {
// Eight characters. The records of files 23, 24, 26, 29, 31 and 32 refer to the track by a code of
// this width, as do the elements of HeaderFooterTrackCodes and ForbiddenTracks below.
inline constexpr FieldDef Code{"Code", 0, 8, FieldKind::Text};
// Two codes of 5 characters, at 8 and 13. Text without an element number gives the first one only.
inline constexpr FieldDef ArtistCodes{"ArtistCodes", 8, 10, FieldKind::Text, 2};
inline constexpr FieldDef AlbumCode{"AlbumCode", 18, 5, FieldKind::Text};
// The full title of 40 characters. File 29 has room for all of it, whereas files 23, 24 and 26
// keep 30, so a title from those is no reliable match for this one.
inline constexpr FieldDef Title{"Title", 23, 40, FieldKind::Text};
inline constexpr FieldDef PackageCode{"PackageCode", 63, 5, FieldKind::Text};
inline constexpr FieldDef CategoryCode{"CategoryCode", 68, 5, FieldKind::Text};
inline constexpr FieldDef At73{"At73", 73, 5, FieldKind::Text};
// All five characters form one element here, while DefaultVoices of the artist has the same width
// cut into five elements. Text returns the set in one call and any element above 0 is refused.
// SonorityCodes differs from DefaultSonorities in the same way.
inline constexpr FieldDef VoiceCodes{"VoiceCodes", 78, 5, FieldKind::Text};
inline constexpr FieldDef SonorityCodes{"SonorityCodes", 83, 5, FieldKind::Text};
inline constexpr FieldDef Coefficient{"Coefficient", 88, 3, FieldKind::Text};
inline constexpr FieldDef Colour{"Colour", 91, 1, FieldKind::Text};
// Three separate values of one character, read as elements 0 to 2. Tempo is divided likewise, but
// BeatsPerMinute, also 3 bytes wide, is a single text.
inline constexpr FieldDef Power{"Power", 92, 3, FieldKind::Text, 3};
inline constexpr FieldDef Style{"Style", 95, 1, FieldKind::Text};
inline constexpr FieldDef TrackType{"TrackType", 96, 1, FieldKind::Text};
inline constexpr FieldDef Tempo{"Tempo", 97, 3, FieldKind::Text, 3};
inline constexpr FieldDef BeatsPerMinute{"BeatsPerMinute", 100, 3, FieldKind::Text};
// The upper digits lie far away at offset 465. A reader joins them in front: "01" there and "2345"
// here give "012345". Writing this field alone leaves the old upper digits in force, so both are
// set together.
inline constexpr FieldDef PlayDurationLow{"PlayDurationLow", 103, 4, FieldKind::Text};
inline constexpr FieldDef Quota{"Quota", 107, 1, FieldKind::Text};
inline constexpr FieldDef ExclusionCode{"ExclusionCode", 108, 5, FieldKind::Text};
// Fifteen codes of 5 characters, element 0 at 113 and element 14 at 183. Each has the width of
// Code in file 21.
inline constexpr FieldDef SubjectCodes{"SubjectCodes", 113, 75, FieldKind::Text, 15};
inline constexpr FieldDef ReleaseYear{"ReleaseYear", 188, 4, FieldKind::Text};
inline constexpr FieldDef IntroDuration{"IntroDuration", 192, 3, FieldKind::Text};
inline constexpr FieldDef StartCode{"StartCode", 195, 5, FieldKind::Text};
inline constexpr FieldDef EndCode{"EndCode", 200, 5, FieldKind::Text};
inline constexpr FieldDef At205{"At205", 205, 1, FieldKind::Text};
inline constexpr FieldDef At206{"At206", 206, 1, FieldKind::Text};
inline constexpr FieldDef At207{"At207", 207, 1, FieldKind::Text};
inline constexpr FieldDef At208{"At208", 208, 10, FieldKind::Text};
inline constexpr FieldDef LabelCode{"LabelCode", 218, 5, FieldKind::Text};
inline constexpr FieldDef DistributorCode{"DistributorCode", 223, 5, FieldKind::Text};
inline constexpr FieldDef At228{"At228", 228, 130, FieldKind::Text};
// One character per week, counted from 0: element 0 is byte 358 and element 52 is byte 410. Text
// without an element number returns the first week's character and not the row.
inline constexpr FieldDef ActiveWeeks{"ActiveWeeks", 358, 53, FieldKind::Text, 53};
inline constexpr FieldDef TheoreticalDurationInUse{"TheoreticalDurationInUse", 411, 1,
                                                   FieldKind::Text};
// A single field of four characters, unlike the play duration with its two parts.
inline constexpr FieldDef TheoreticalDuration{"TheoreticalDuration", 412, 4, FieldKind::Text};
// Two track codes of 8 characters, element 0 at 416 and element 1 at 424.
inline constexpr FieldDef HeaderFooterTrackCodes{"HeaderFooterTrackCodes", 416, 16, FieldKind::Text,
                                                 2};
inline constexpr FieldDef HasInternetInfo{"HasInternetInfo", 432, 1, FieldKind::Text};
// This byte serves two kinds of period, so a test for "O" alone overlooks the anniversaries.
// Changing the kind means writing this flag, PeriodWeekFlag and the distant PeriodPermanentFlag
// together, since an "O" left in one of them would name two kinds at once.
inline constexpr FieldDef PeriodDateFlag{"PeriodDateFlag", 433, 1, FieldKind::Text};
inline constexpr FieldDef PeriodWeekFlag{"PeriodWeekFlag", 434, 1, FieldKind::Text};
inline constexpr FieldDef PitchToTheoretical{"PitchToTheoretical", 435, 1, FieldKind::Text};
inline constexpr FieldDef Protected{"Protected", 436, 1, FieldKind::Text};
inline constexpr FieldDef At437{"At437", 437, 8, FieldKind::Text};
inline constexpr FieldDef At445{"At445", 445, 8, FieldKind::Text};
// Character i (1 to 5) stands for stations i and i + 5: "2" both, "O" station i only, "1"
// station i + 5 only, "N" neither.
inline constexpr FieldDef ActiveStations{"ActiveStations", 453, 5, FieldKind::Text};
inline constexpr FieldDef PodcastActive{"PodcastActive", 458, 1, FieldKind::Text};
inline constexpr FieldDef At459{"At459", 459, 6, FieldKind::Text};
// A duration that fits in four digits still needs "00" here. After Clear the field is two blanks,
// which is not the same text.
inline constexpr FieldDef PlayDurationHigh{"PlayDurationHigh", 465, 2, FieldKind::Text};
inline constexpr FieldDef PlayCounterActive{"PlayCounterActive", 467, 1, FieldKind::Text};
// One character, so the largest number it can show in digits is 9; "12" would be cut to "1"
// without a report. PlaysDone has the same limit.
inline constexpr FieldDef MaxPlays{"MaxPlays", 468, 1, FieldKind::Text};
inline constexpr FieldDef PlaysDone{"PlaysDone", 469, 1, FieldKind::Text};
inline constexpr FieldDef At470{"At470", 470, 8, FieldKind::Text};
// Ten codes of 5 characters, element 9 at 523. AuthorCodes and ComposerCodes have the same shape,
// so one loop over 0 to 9 can serve all three when the field is passed in.
inline constexpr FieldDef PerformerCodes{"PerformerCodes", 478, 50, FieldKind::Text, 10};
inline constexpr FieldDef At528{"At528", 528, 8, FieldKind::Text};
inline constexpr FieldDef At536{"At536", 536, 3, FieldKind::Text};
inline constexpr FieldDef At539{"At539", 539, 8, FieldKind::Text};
// The third of the period flags, more than a hundred bytes after the other two.
inline constexpr FieldDef PeriodPermanentFlag{"PeriodPermanentFlag", 547, 1, FieldKind::Text};
inline constexpr FieldDef PeriodStart{"PeriodStart", 548, 8, FieldKind::Text};
inline constexpr FieldDef PeriodEnd{"PeriodEnd", 556, 8, FieldKind::Text};
inline constexpr FieldDef CreationDate{"CreationDate", 564, 8, FieldKind::Text};
inline constexpr FieldDef At572{"At572", 572, 1, FieldKind::Text};
inline constexpr FieldDef At573{"At573", 573, 1, FieldKind::Text};
inline constexpr FieldDef At574{"At574", 574, 8, FieldKind::Text};
inline constexpr FieldDef At582{"At582", 582, 8, FieldKind::Text};
// Fifteen characters in a single element, as in the two lists that follow. The layout gives no
// division into codes, so a caller that needs one has to cut the text itself.
inline constexpr FieldDef FreeList1Codes{"FreeList1Codes", 590, 15, FieldKind::Text};
inline constexpr FieldDef FreeList2Codes{"FreeList2Codes", 605, 15, FieldKind::Text};
inline constexpr FieldDef FreeList3Codes{"FreeList3Codes", 620, 15, FieldKind::Text};
inline constexpr FieldDef DayParts{"DayParts", 635, 9, FieldKind::Text};
inline constexpr FieldDef LiveRecording{"LiveRecording", 644, 1, FieldKind::Text};
// Five track codes of 8 characters, where the artist's ForbiddenArtists has five of 5. The element
// step comes from width / count, here 40 / 5, so a change of either number moves all elements but
// the first.
inline constexpr FieldDef ForbiddenTracks{"ForbiddenTracks", 645, 40, FieldKind::Text, 5};
// Flag, days, hours and minutes follow each other in the same widths as in the artist record, but
// at other offsets, so the constants of the two namespaces must not be mixed.
inline constexpr FieldDef ForbiddenActive{"ForbiddenActive", 685, 1, FieldKind::Text};
inline constexpr FieldDef ForbiddenDays{"ForbiddenDays", 686, 2, FieldKind::Text};
inline constexpr FieldDef ForbiddenHours{"ForbiddenHours", 688, 2, FieldKind::Text};
inline constexpr FieldDef ForbiddenMinutes{"ForbiddenMinutes", 690, 2, FieldKind::Text};
inline constexpr FieldDef OpenAirRecording{"OpenAirRecording", 692, 1, FieldKind::Text};
inline constexpr FieldDef AuthorCodes{"AuthorCodes", 693, 50, FieldKind::Text, 10};
inline constexpr FieldDef ComposerCodes{"ComposerCodes", 743, 50, FieldKind::Text, 10};
inline constexpr FieldDef AssociationKind{"AssociationKind", 793, 2, FieldKind::Text};
inline constexpr FieldDef AssociationValue{"AssociationValue", 795, 10, FieldKind::Text};
inline constexpr FieldDef Version{"Version", 805, 20, FieldKind::Text};
inline constexpr FieldDef At825{"At825", 825, 1, FieldKind::Text};
inline constexpr FieldDef OutsideId{"OutsideId", 826, 20, FieldKind::Text};
inline constexpr FieldDef FirstBroadcastDate{"FirstBroadcastDate", 846, 8, FieldKind::Text};
// Binary and signed, so 32767 is the highest count it can hold. It is read with Int16; Text would
// decode its two bytes as characters. The fields before it end at the even offset 854, so no
// padding is needed.
inline constexpr FieldDef BroadcastCount{"BroadcastCount", 854, 2, FieldKind::Int16};
inline constexpr FieldDef At856{"At856", 856, 1, FieldKind::Text};
inline constexpr FieldDef At857{"At857", 857, 1, FieldKind::Text};
inline constexpr FieldDef At858{"At858", 858, 2, FieldKind::Int16};
inline constexpr FieldDef At860{"At860", 860, 1, FieldKind::Text};
// Three texts of 10 characters, at 861, 871 and 881.
inline constexpr FieldDef Classifications{"Classifications", 861, 30, FieldKind::Text, 3};
inline constexpr FieldDef ModificationDate{"ModificationDate", 891, 8, FieldKind::Text};
// The last byte that the file stores, at offset 899.
inline constexpr FieldDef SubCategory{"SubCategory", 899, 1, FieldKind::Text};
// It begins exactly at the stored length of 900, so a value set here lasts no longer than the
// image in memory. Text and SetText still accept it because they check against the image length.
inline constexpr FieldDef At900{"At900", 900, 8, FieldKind::Text};
// The fields follow each other from byte 0 to byte 907 without a gap, and the two Int16 fields
// fall on even offsets by themselves. With no padding entry, ZeroPadding changes nothing in this
// record.
inline constexpr FieldDef kFields[] = {Code,
                                       ArtistCodes,
                                       AlbumCode,
                                       Title,
                                       PackageCode,
                                       CategoryCode,
                                       At73,
                                       VoiceCodes,
                                       SonorityCodes,
                                       Coefficient,
                                       Colour,
                                       Power,
                                       Style,
                                       TrackType,
                                       Tempo,
                                       BeatsPerMinute,
                                       PlayDurationLow,
                                       Quota,
                                       ExclusionCode,
                                       SubjectCodes,
                                       ReleaseYear,
                                       IntroDuration,
                                       StartCode,
                                       EndCode,
                                       At205,
                                       At206,
                                       At207,
                                       At208,
                                       LabelCode,
                                       DistributorCode,
                                       At228,
                                       ActiveWeeks,
                                       TheoreticalDurationInUse,
                                       TheoreticalDuration,
                                       HeaderFooterTrackCodes,
                                       HasInternetInfo,
                                       PeriodDateFlag,
                                       PeriodWeekFlag,
                                       PitchToTheoretical,
                                       Protected,
                                       At437,
                                       At445,
                                       ActiveStations,
                                       PodcastActive,
                                       At459,
                                       PlayDurationHigh,
                                       PlayCounterActive,
                                       MaxPlays,
                                       PlaysDone,
                                       At470,
                                       PerformerCodes,
                                       At528,
                                       At536,
                                       At539,
                                       PeriodPermanentFlag,
                                       PeriodStart,
                                       PeriodEnd,
                                       CreationDate,
                                       At572,
                                       At573,
                                       At574,
                                       At582,
                                       FreeList1Codes,
                                       FreeList2Codes,
                                       FreeList3Codes,
                                       DayParts,
                                       LiveRecording,
                                       ForbiddenTracks,
                                       ForbiddenActive,
                                       ForbiddenDays,
                                       ForbiddenHours,
                                       ForbiddenMinutes,
                                       OpenAirRecording,
                                       AuthorCodes,
                                       ComposerCodes,
                                       AssociationKind,
                                       AssociationValue,
                                       Version,
                                       At825,
                                       OutsideId,
                                       FirstBroadcastDate,
                                       BroadcastCount,
                                       At856,
                                       At857,
                                       At858,
                                       At860,
                                       Classifications,
                                       ModificationDate,
                                       SubCategory,
                                       At900};
// The image is 8 bytes longer than the stored record. RecordBufferLength therefore gives 908, and
// a buffer of only 900 bytes would have to be grown before At900 could be reached.
inline constexpr RecordLayout Layout{"TrackRecord", 22, 900, 908, kFields};
}  // namespace TrackRecord

// Files 23 and 24 share one layout: the stacks of a track by subject (StackCode from the
// "THEME" table) and by category (StackCode from the "CATEG" table).
namespace TrackStackFields {
// This namespace has fields but no layout, so it cannot be used as a record by itself. The two
// namespaces after it take over the names and add the file number.
inline constexpr FieldDef TrackCode{"TrackCode", 0, 8, FieldKind::Text};
// Five characters, the width of Code in file 21. The code alone does not tell which table it comes
// from; that follows from the file being read.
inline constexpr FieldDef StackCode{"StackCode", 8, 5, FieldKind::Text};
inline constexpr FieldDef At13{"At13", 13, 6, FieldKind::Text};
inline constexpr FieldDef At19{"At19", 19, 6, FieldKind::Text};
// Five characters shorter than Label of the artist record. A name of 30 characters loses its last
// five here, so the two texts cannot simply be compared.
inline constexpr FieldDef MainArtistName{"MainArtistName", 25, 25, FieldKind::Text};
// SetText cuts a 40-character track title to its first 30.
inline constexpr FieldDef Title{"Title", 50, 30, FieldKind::Text};
// Split like the duration of the track record and joined the same way, with the upper two digits
// at 94 in this record.
inline constexpr FieldDef PlayDurationLow{"PlayDurationLow", 80, 4, FieldKind::Text};
inline constexpr FieldDef At84{"At84", 84, 8, FieldKind::Text};
inline constexpr FieldDef At92{"At92", 92, 2, FieldKind::Text};
inline constexpr FieldDef PlayDurationHigh{"PlayDurationHigh", 94, 2, FieldKind::Text};
inline constexpr FieldDef At96{"At96", 96, 4, FieldKind::Text};
// One table serves files 23 and 24, as both layouts point to this array. A field moved here moves
// in both files at once.
inline constexpr FieldDef kFields[] = {TrackCode, StackCode,       At13, At19, MainArtistName,
                                       Title,     PlayDurationLow, At84, At92, PlayDurationHigh,
                                       At96};
}  // namespace TrackStackFields

namespace SubjectStackRecord {
using namespace TrackStackFields;
// The table is found through the using-directive. SubjectStackRecord::Title and
// CategoryStackRecord::Title are the same constant and work on either record; what tells the files
// apart is the layout given to RecordImage.
inline constexpr RecordLayout Layout{"SubjectStackRecord", 23, 100, 100, kFields};
}  // namespace SubjectStackRecord

namespace CategoryStackRecord {
using namespace TrackStackFields;
// Apart from its name, this layout differs from the one of file 23 only in the file number, which
// is what LayoutOfFile goes by.
inline constexpr RecordLayout Layout{"CategoryStackRecord", 24, 100, 100, kFields};
}  // namespace CategoryStackRecord

// File 25, carried through unchanged.
namespace PriorityRecord {
inline constexpr FieldDef At0{"At0", 0, 4, FieldKind::Text};
inline constexpr FieldDef At4{"At4", 4, 5, FieldKind::Text};
inline constexpr FieldDef At9{"At9", 9, 1, FieldKind::Text};
// Seventy-five elements of 2 characters. Element i lies at 10 + 2 * i, so element 74, the last, is
// at 158 and ends where At160 begins.
inline constexpr FieldDef At10{"At10", 10, 150, FieldKind::Text, 75};
inline constexpr FieldDef At160{"At160", 160, 90, FieldKind::Text};
// The five entries cover all 250 bytes, although their contents are not interpreted, so Clear
// leaves a record of blanks without a zero byte.
inline constexpr FieldDef kFields[] = {At0, At4, At9, At10, At160};
inline constexpr RecordLayout Layout{"PriorityRecord", 25, 250, 250, kFields};
}  // namespace PriorityRecord

// File 26: one record per artist of a track. Keys 1 to 3 each run from a sound kind letter
// through the artist, the category or the title to a copy of the track code. The image is 152
// bytes (aligned for Duration), of which the record stores 150.
namespace RecorderTrackRecord {
// The track code is held four times: here and at the end of each of the three keys. A change has
// to go to ArtistKeyCode, CategoryKeyCode and TitleKeyCode as well, or a key would end in another
// code than the record's.
inline constexpr FieldDef Code{"Code", 0, 8, FieldKind::Text};
// Key 1 starts here and takes bytes 8 to 26: the letter, 10 characters of artist and 8 of track
// code, 19 in all. Its parts have to stay adjacent and in this order.
inline constexpr FieldDef ArtistKeyLetter{"ArtistKeyLetter", 8, 1, FieldKind::Text};
// Ten characters, twice the width of Code in file 20. SetText fills a 5-character code with five
// blanks, and a hand-built key text needs the same blanks to put the track code in its place.
inline constexpr FieldDef ArtistCode{"ArtistCode", 9, 10, FieldKind::Text};
inline constexpr FieldDef ArtistKeyCode{"ArtistKeyCode", 19, 8, FieldKind::Text};
// Key 2 takes bytes 27 to 40: 1 letter, 5 characters of category and 8 of track code.
inline constexpr FieldDef CategoryKeyLetter{"CategoryKeyLetter", 27, 1, FieldKind::Text};
inline constexpr FieldDef CategoryCode{"CategoryCode", 28, 5, FieldKind::Text};
inline constexpr FieldDef CategoryKeyCode{"CategoryKeyCode", 33, 8, FieldKind::Text};
// Key 3 takes bytes 41 to 79. The title in it is cut to 30 characters, so two titles that differ
// only after that are told apart by the track code behind them.
inline constexpr FieldDef TitleKeyLetter{"TitleKeyLetter", 41, 1, FieldKind::Text};
inline constexpr FieldDef Title{"Title", 42, 30, FieldKind::Text};
inline constexpr FieldDef TitleKeyCode{"TitleKeyCode", 72, 8, FieldKind::Text};
inline constexpr FieldDef ArtistName{"ArtistName", 80, 30, FieldKind::Text};
inline constexpr FieldDef Spare1{"Spare1", 110, 1, FieldKind::Text};
inline constexpr FieldDef FolderIndex{"FolderIndex", 111, 1, FieldKind::Text};
// "N" when the duration is under 1001 ms, else "E".
inline constexpr FieldDef SoundState{"SoundState", 112, 1, FieldKind::Text};
// Stored low byte first, so 1001 is E9 03 00 00 in hexadecimal. Its offset 116 is a multiple of 4,
// which explains the three padding bytes before it. SoundState depends on this value: 1000 gives
// "N" and 1001 gives "E", so the two are written together.
inline constexpr FieldDef Duration{"Duration", 116, 4, FieldKind::Int32};
inline constexpr FieldDef SoundType{"SoundType", 120, 1, FieldKind::Text};
inline constexpr FieldDef SoundFormat{"SoundFormat", 121, 3, FieldKind::Text};
inline constexpr FieldDef TitleEnd{"TitleEnd", 124, 10, FieldKind::Text};
inline constexpr FieldDef Reserved{"Reserved", 134, 15, FieldKind::Text};
// Byte 149, the last one the file stores.
inline constexpr FieldDef State{"State", 149, 1, FieldKind::Text};
// The first padding entry covers bytes 113 to 115 before Duration. The second, bytes 150 and 151,
// rounds the image up to a multiple of 4 and lies wholly beyond the stored record.
inline constexpr FieldDef kFields[] = {Code,
                                       ArtistKeyLetter,
                                       ArtistCode,
                                       ArtistKeyCode,
                                       CategoryKeyLetter,
                                       CategoryCode,
                                       CategoryKeyCode,
                                       TitleKeyLetter,
                                       Title,
                                       TitleKeyCode,
                                       ArtistName,
                                       Spare1,
                                       FolderIndex,
                                       SoundState,
                                       {"", 113, 3, FieldKind::Padding},
                                       Duration,
                                       SoundType,
                                       SoundFormat,
                                       TitleEnd,
                                       Reserved,
                                       State,
                                       {"", 150, 2, FieldKind::Padding}};
// The buffer takes the longer length, 152. Nothing but padding is lost when 150 bytes are stored.
inline constexpr RecordLayout Layout{"RecorderTrackRecord", 26, 150, 152, kFields};
}  // namespace RecorderTrackRecord

// File 27, carried through unchanged.
namespace AdRunningOrderRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 2, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 2, FieldKind::Text};
inline constexpr FieldDef At12{"At12", 12, 2, FieldKind::Text};
inline constexpr FieldDef At14{"At14", 14, 8, FieldKind::Text};
inline constexpr FieldDef At22{"At22", 22, 6, FieldKind::Text};
inline constexpr FieldDef At28{"At28", 28, 4, FieldKind::Text};
inline constexpr FieldDef At32{"At32", 32, 1, FieldKind::Text};
inline constexpr FieldDef At33{"At33", 33, 8, FieldKind::Text};
inline constexpr FieldDef At41{"At41", 41, 1, FieldKind::Text};
inline constexpr FieldDef At42{"At42", 42, 4, FieldKind::Text};
inline constexpr FieldDef At46{"At46", 46, 4, FieldKind::Text};
// All entries are texts, so no offset needs aligning and there is no padding. At33 may start on an
// odd byte for that reason.
inline constexpr FieldDef kFields[] = {At0,  At8,  At10, At12, At14, At22,
                                       At28, At32, At33, At41, At42, At46};
// The last field ends at 46 + 4 = 50, equal to both lengths.
inline constexpr RecordLayout Layout{"AdRunningOrderRecord", 27, 50, 50, kFields};
}  // namespace AdRunningOrderRecord

// File 28, carried through unchanged.
namespace PlayedEventRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 2, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 2, FieldKind::Text};
inline constexpr FieldDef At12{"At12", 12, 2, FieldKind::Text};
inline constexpr FieldDef At14{"At14", 14, 2, FieldKind::Text};
// The widest field of the record, bytes 16 to 95; everything after it depends on this width.
inline constexpr FieldDef At16{"At16", 16, 80, FieldKind::Text};
inline constexpr FieldDef At96{"At96", 96, 8, FieldKind::Text};
inline constexpr FieldDef At104{"At104", 104, 1, FieldKind::Text};
inline constexpr FieldDef At105{"At105", 105, 1, FieldKind::Text};
inline constexpr FieldDef At106{"At106", 106, 2, FieldKind::Text};
inline constexpr FieldDef At108{"At108", 108, 8, FieldKind::Text};
inline constexpr FieldDef At116{"At116", 116, 2, FieldKind::Text};
inline constexpr FieldDef At118{"At118", 118, 2, FieldKind::Text};
inline constexpr FieldDef At120{"At120", 120, 2, FieldKind::Text};
inline constexpr FieldDef At122{"At122", 122, 4, FieldKind::Text};
inline constexpr FieldDef At126{"At126", 126, 15, FieldKind::Text};
inline constexpr FieldDef At141{"At141", 141, 9, FieldKind::Text};
// Texts only, without a gap from byte 0 to byte 149. A new field would have to be cut out of an
// existing one, since the record has no spare bytes outside its fields.
inline constexpr FieldDef kFields[] = {At0,   At8,   At10,  At12,  At14,  At16,
                                       At96,  At104, At105, At106, At108, At116,
                                       At118, At120, At122, At126, At141};
inline constexpr RecordLayout Layout{"PlayedEventRecord", 28, 150, 150, kFields};
}  // namespace PlayedEventRecord

// File 29: one record per criterion of a track; key 0 is Criterion, CriterionValue and
// TrackCode.
namespace TrackKeyRecord {
// Key 0 is the first 18 bytes, 5 + 5 + 8. In its order the tracks that share a criterion and a
// value stand next to each other, so a reader can start at the first and stop when the leading 10
// characters change.
inline constexpr FieldDef Criterion{"Criterion", 0, 5, FieldKind::Text};
inline constexpr FieldDef CriterionValue{"CriterionValue", 5, 5, FieldKind::Text};
inline constexpr FieldDef TrackCode{"TrackCode", 10, 8, FieldKind::Text};
// As wide as the title of file 22, so nothing of it is cut.
inline constexpr FieldDef Title{"Title", 18, 40, FieldKind::Text};
inline constexpr FieldDef At58{"At58", 58, 42, FieldKind::Text};
inline constexpr FieldDef kFields[] = {Criterion, CriterionValue, TrackCode, Title, At58};
// At58 fills the record up to 58 + 42 = 100.
inline constexpr RecordLayout Layout{"TrackKeyRecord", 29, 100, 100, kFields};
}  // namespace TrackKeyRecord

// File 30: the lines of the clock templates.
namespace ClockTemplateRecord {
inline constexpr FieldDef ClockCode{"ClockCode", 0, 5, FieldKind::Text};
inline constexpr FieldDef At5{"At5", 5, 3, FieldKind::Text};
// Five elements of 2 characters, at 8, 10, 12, 14 and 16.
inline constexpr FieldDef At8{"At8", 8, 10, FieldKind::Text, 5};
inline constexpr FieldDef At18{"At18", 18, 6, FieldKind::Text};
// Three characters, the same width as ElementFamily in file 35. The offsets differ, 24 here and 31
// there, so each constant is valid for its own record only.
inline constexpr FieldDef ElementFamily{"ElementFamily", 24, 3, FieldKind::Text};
inline constexpr FieldDef ElementSubKind{"ElementSubKind", 27, 3, FieldKind::Text};
inline constexpr FieldDef SelectionKind{"SelectionKind", 30, 8, FieldKind::Text};
// Ten characters, wide enough for a 5-character code or an 8-character track code. The unused rest
// is blank, which matters when the text is compared with a shorter code.
inline constexpr FieldDef SelectionValue{"SelectionValue", 38, 10, FieldKind::Text};
inline constexpr FieldDef At48{"At48", 48, 13, FieldKind::Text};
inline constexpr FieldDef At61{"At61", 61, 2, FieldKind::Text};
inline constexpr FieldDef At63{"At63", 63, 2, FieldKind::Text};
inline constexpr FieldDef At65{"At65", 65, 6, FieldKind::Text};
inline constexpr FieldDef At71{"At71", 71, 1, FieldKind::Text};
inline constexpr FieldDef At72{"At72", 72, 50, FieldKind::Text};
inline constexpr FieldDef At122{"At122", 122, 5, FieldKind::Text};
inline constexpr FieldDef At127{"At127", 127, 5, FieldKind::Text};
inline constexpr FieldDef At132{"At132", 132, 5, FieldKind::Text};
inline constexpr FieldDef At137{"At137", 137, 10, FieldKind::Text};
inline constexpr FieldDef At147{"At147", 147, 10, FieldKind::Text};
inline constexpr FieldDef At157{"At157", 157, 10, FieldKind::Text};
inline constexpr FieldDef At167{"At167", 167, 10, FieldKind::Text};
inline constexpr FieldDef At177{"At177", 177, 10, FieldKind::Text};
inline constexpr FieldDef At187{"At187", 187, 3, FieldKind::Text};
inline constexpr FieldDef At190{"At190", 190, 5, FieldKind::Text};
inline constexpr FieldDef At195{"At195", 195, 1, FieldKind::Text};
inline constexpr FieldDef At196{"At196", 196, 5, FieldKind::Text};
inline constexpr FieldDef At201{"At201", 201, 5, FieldKind::Text};
inline constexpr FieldDef At206{"At206", 206, 5, FieldKind::Text};
inline constexpr FieldDef At211{"At211", 211, 1, FieldKind::Text};
inline constexpr FieldDef At212{"At212", 212, 1, FieldKind::Text};
// Five elements of 5 characters, element 4 at 233 and ending where At238 begins.
inline constexpr FieldDef At213{"At213", 213, 25, FieldKind::Text, 5};
inline constexpr FieldDef At238{"At238", 238, 1, FieldKind::Text};
inline constexpr FieldDef At239{"At239", 239, 1, FieldKind::Text};
inline constexpr FieldDef At240{"At240", 240, 1, FieldKind::Text};
inline constexpr FieldDef At241{"At241", 241, 1, FieldKind::Text};
inline constexpr FieldDef At242{"At242", 242, 1, FieldKind::Text};
inline constexpr FieldDef At243{"At243", 243, 1, FieldKind::Text};
inline constexpr FieldDef At244{"At244", 244, 1, FieldKind::Text};
inline constexpr FieldDef At245{"At245", 245, 1, FieldKind::Text};
// This field and At248 are the only binary numbers of the record and take its last four bytes.
// Clear sets them to zero while it blanks all fields before them.
inline constexpr FieldDef At246{"At246", 246, 2, FieldKind::Int16};
inline constexpr FieldDef At248{"At248", 248, 2, FieldKind::Int16};
// Eight single characters from 238 to 245 bring the next free offset to the even 246, so the two
// numbers need no padding and the table covers all 250 bytes.
inline constexpr FieldDef kFields[] = {
    ClockCode,      At5,   At8,   At18,  ElementFamily, ElementSubKind, SelectionKind,
    SelectionValue, At48,  At61,  At63,  At65,          At71,           At72,
    At122,          At127, At132, At137, At147,         At157,          At167,
    At177,          At187, At190, At195, At196,         At201,          At206,
    At211,          At212, At213, At238, At239,         At240,          At241,
    At242,          At243, At244, At245, At246,         At248};
inline constexpr RecordLayout Layout{"ClockTemplateRecord", 30, 250, 250, kFields};
}  // namespace ClockTemplateRecord

// File 31: cue pointers of a track; key 0 is the track code, the pointer kind and number.
namespace CuePointRecord {
// Key 0 is the first 11 bytes, 8 + 1 + 2. ReadFirstPointer builds its key text by plain joining,
// so the code given to it has to fill these 8 characters or the kind would fall into the wrong
// place.
inline constexpr FieldDef TrackCode{"TrackCode", 0, 8, FieldKind::Text};
// One digit, which limits the kinds to 0 to 9. ChargerPointeurVolume looks for kind 8.
inline constexpr FieldDef PointerKind{"PointerKind", 8, 1, FieldKind::Text};
// Two digits, 00 to 99. For track "00001234" and kind 3 the search starts at "00001234300", and a
// record counts as found up to "00001234399"; the lowest number present wins.
inline constexpr FieldDef PointerNumber{"PointerNumber", 9, 2, FieldKind::Text};
// A number written as text. ChargerPointeur rounds it to a whole number, halves to even, so "2.5"
// gives 2. For a pointer of kind 8 it is the volume in hundredths: "250" is read as 2.5.
inline constexpr FieldDef FirstValue{"FirstValue", 11, 10, FieldKind::Text};
inline constexpr FieldDef SecondValue{"SecondValue", 21, 10, FieldKind::Text};
// On a volume pointer exactly "--" makes the value negative, so "250" with "--" gives -2.5. A
// single "-" with a blank does not match and leaves it positive. ChargerPointeur ignores this
// field.
inline constexpr FieldDef At31{"At31", 31, 2, FieldKind::Text};
inline constexpr FieldDef At33{"At33", 33, 1, FieldKind::Text};
inline constexpr FieldDef At34{"At34", 34, 10, FieldKind::Text};
inline constexpr FieldDef At44{"At44", 44, 6, FieldKind::Text};
inline constexpr FieldDef kFields[] = {
    TrackCode, PointerKind, PointerNumber, FirstValue, SecondValue, At31, At33, At34, At44};
// RecordImage needs this layout together with the record buffer of file 31; the fields end at 44 +
// 6 = 50.
inline constexpr RecordLayout Layout{"CuePointRecord", 31, 50, 50, kFields};
}  // namespace CuePointRecord

// File 32: complementary information of a track, one record per kind.
namespace TrackInfoRecord {
inline constexpr FieldDef TrackCode{"TrackCode", 0, 8, FieldKind::Text};
// Two characters that tell apart the records of one track. A one-character kind is stored with a
// blank behind it.
inline constexpr FieldDef InfoKind{"InfoKind", 8, 2, FieldKind::Text};
// One text of 240 characters. SetText drops anything longer without a report, so a caller that
// must not lose text has to check the length beforehand.
inline constexpr FieldDef InfoText{"InfoText", 10, 240, FieldKind::Text};
inline constexpr FieldDef kFields[] = {TrackCode, InfoKind, InfoText};
inline constexpr RecordLayout Layout{"TrackInfoRecord", 32, 250, 250, kFields};
}  // namespace TrackInfoRecord

// File 33, carried through unchanged.
namespace ArtistHistoryRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 6, FieldKind::Text};
inline constexpr FieldDef At14{"At14", 14, 1, FieldKind::Text};
inline constexpr FieldDef At15{"At15", 15, 1, FieldKind::Text};
inline constexpr FieldDef At16{"At16", 16, 5, FieldKind::Text};
inline constexpr FieldDef At21{"At21", 21, 8, FieldKind::Text};
inline constexpr FieldDef At29{"At29", 29, 6, FieldKind::Text};
inline constexpr FieldDef At35{"At35", 35, 5, FieldKind::Text};
inline constexpr FieldDef At40{"At40", 40, 8, FieldKind::Text};
inline constexpr FieldDef At48{"At48", 48, 6, FieldKind::Text};
inline constexpr FieldDef At54{"At54", 54, 8, FieldKind::Text};
// The remaining 38 bytes of the record as one text, so that they are copied and blanked like the
// other fields.
inline constexpr FieldDef At62{"At62", 62, 38, FieldKind::Text};
// Every byte from 0 to 99 belongs to one of these texts. The record has neither numbers nor
// padding, and ZeroPadding leaves it untouched.
inline constexpr FieldDef kFields[] = {At0,  At8,  At14, At15, At16, At21,
                                       At29, At35, At40, At48, At54, At62};
inline constexpr RecordLayout Layout{"ArtistHistoryRecord", 33, 100, 100, kFields};
}  // namespace ArtistHistoryRecord

// File 34, carried through unchanged.
namespace TrackHistoryRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 8, FieldKind::Text};
inline constexpr FieldDef At16{"At16", 16, 6, FieldKind::Text};
// Forty characters, bytes 22 to 61, by far the widest field before the closing At135.
inline constexpr FieldDef At22{"At22", 22, 40, FieldKind::Text};
inline constexpr FieldDef At62{"At62", 62, 8, FieldKind::Text};
inline constexpr FieldDef At70{"At70", 70, 6, FieldKind::Text};
inline constexpr FieldDef At76{"At76", 76, 5, FieldKind::Text};
inline constexpr FieldDef At81{"At81", 81, 8, FieldKind::Text};
inline constexpr FieldDef At89{"At89", 89, 6, FieldKind::Text};
inline constexpr FieldDef At95{"At95", 95, 5, FieldKind::Text};
inline constexpr FieldDef At100{"At100", 100, 8, FieldKind::Text};
inline constexpr FieldDef At108{"At108", 108, 6, FieldKind::Text};
inline constexpr FieldDef At114{"At114", 114, 8, FieldKind::Text};
inline constexpr FieldDef At122{"At122", 122, 6, FieldKind::Text};
inline constexpr FieldDef At128{"At128", 128, 6, FieldKind::Text};
inline constexpr FieldDef At134{"At134", 134, 1, FieldKind::Text};
// The remaining 65 bytes, up to 135 + 65 = 200.
inline constexpr FieldDef At135{"At135", 135, 65, FieldKind::Text};
inline constexpr FieldDef kFields[] = {At0,  At8,   At16,  At22,  At62,  At70,  At76,  At81, At89,
                                       At95, At100, At108, At114, At122, At128, At134, At135};
// The stored record and the image have the same length, so an image can be written back without
// losing a byte.
inline constexpr RecordLayout Layout{"TrackHistoryRecord", 34, 200, 200, kFields};
}  // namespace TrackHistoryRecord

// File 35: running-order events; key 0 begins with the event date. The image is 408 bytes,
// of which the record stores 400.
namespace EventHistoryRecord {
inline constexpr FieldDef At0{"At0", 0, 8, FieldKind::Text};
inline constexpr FieldDef At8{"At8", 8, 2, FieldKind::Text};
inline constexpr FieldDef At10{"At10", 10, 3, FieldKind::Text};
inline constexpr FieldDef At13{"At13", 13, 2, FieldKind::Text};
inline constexpr FieldDef At15{"At15", 15, 2, FieldKind::Text};
inline constexpr FieldDef At17{"At17", 17, 2, FieldKind::Text};
inline constexpr FieldDef At19{"At19", 19, 5, FieldKind::Text};
inline constexpr FieldDef At24{"At24", 24, 1, FieldKind::Text};
inline constexpr FieldDef At25{"At25", 25, 6, FieldKind::Text};
// Three characters, as in the clock template lines, but at offset 31.
inline constexpr FieldDef ElementFamily{"ElementFamily", 31, 3, FieldKind::Text};
inline constexpr FieldDef At34{"At34", 34, 3, FieldKind::Text};
inline constexpr FieldDef At37{"At37", 37, 8, FieldKind::Text};
inline constexpr FieldDef At45{"At45", 45, 10, FieldKind::Text};
// Thirteen characters, five more than a track code. An 8-character code stored here is followed by
// blanks, which have to be removed before it serves as a key.
inline constexpr FieldDef SoundReference{"SoundReference", 55, 13, FieldKind::Text};
inline constexpr FieldDef At68{"At68", 68, 2, FieldKind::Text};
inline constexpr FieldDef At70{"At70", 70, 2, FieldKind::Text};
inline constexpr FieldDef At72{"At72", 72, 6, FieldKind::Text};
inline constexpr FieldDef At78{"At78", 78, 1, FieldKind::Text};
inline constexpr FieldDef At79{"At79", 79, 40, FieldKind::Text};
inline constexpr FieldDef At119{"At119", 119, 60, FieldKind::Text};
inline constexpr FieldDef At179{"At179", 179, 3, FieldKind::Text};
inline constexpr FieldDef At182{"At182", 182, 5, FieldKind::Text};
inline constexpr FieldDef At187{"At187", 187, 5, FieldKind::Text};
inline constexpr FieldDef At192{"At192", 192, 5, FieldKind::Text};
inline constexpr FieldDef At197{"At197", 197, 10, FieldKind::Text};
inline constexpr FieldDef At207{"At207", 207, 10, FieldKind::Text};
inline constexpr FieldDef At217{"At217", 217, 10, FieldKind::Text};
inline constexpr FieldDef At227{"At227", 227, 10, FieldKind::Text};
inline constexpr FieldDef At237{"At237", 237, 10, FieldKind::Text};
inline constexpr FieldDef At247{"At247", 247, 5, FieldKind::Text};
inline constexpr FieldDef At252{"At252", 252, 6, FieldKind::Text};
inline constexpr FieldDef At258{"At258", 258, 6, FieldKind::Text};
inline constexpr FieldDef At264{"At264", 264, 1, FieldKind::Text};
inline constexpr FieldDef At265{"At265", 265, 1, FieldKind::Text};
// A signed 16-bit number at an even offset, directly behind two single characters, so it needs no
// padding.
inline constexpr FieldDef At266{"At266", 266, 2, FieldKind::Int16};
inline constexpr FieldDef At268{"At268", 268, 1, FieldKind::Text};
inline constexpr FieldDef At269{"At269", 269, 1, FieldKind::Text};
inline constexpr FieldDef At270{"At270", 270, 1, FieldKind::Text};
// The three single characters before it end at 270. Byte 271 is padding so that this number starts
// on an even offset.
inline constexpr FieldDef At272{"At272", 272, 2, FieldKind::Int16};
inline constexpr FieldDef At274{"At274", 274, 2, FieldKind::Int16};
inline constexpr FieldDef At276{"At276", 276, 1, FieldKind::Text};
inline constexpr FieldDef At277{"At277", 277, 1, FieldKind::Text};
inline constexpr FieldDef At278{"At278", 278, 1, FieldKind::Text};
inline constexpr FieldDef At279{"At279", 279, 1, FieldKind::Text};
inline constexpr FieldDef At280{"At280", 280, 1, FieldKind::Text};
inline constexpr FieldDef At281{"At281", 281, 8, FieldKind::Text};
inline constexpr FieldDef At289{"At289", 289, 5, FieldKind::Text};
inline constexpr FieldDef At294{"At294", 294, 5, FieldKind::Text};
inline constexpr FieldDef At299{"At299", 299, 1, FieldKind::Text};
inline constexpr FieldDef At300{"At300", 300, 1, FieldKind::Text};
inline constexpr FieldDef At301{"At301", 301, 1, FieldKind::Text};
inline constexpr FieldDef At302{"At302", 302, 1, FieldKind::Text};
inline constexpr FieldDef At303{"At303", 303, 1, FieldKind::Text};
inline constexpr FieldDef At304{"At304", 304, 1, FieldKind::Text};
inline constexpr FieldDef At305{"At305", 305, 1, FieldKind::Text};
inline constexpr FieldDef At306{"At306", 306, 1, FieldKind::Text};
inline constexpr FieldDef At307{"At307", 307, 8, FieldKind::Text};
inline constexpr FieldDef At315{"At315", 315, 8, FieldKind::Text};
inline constexpr FieldDef At323{"At323", 323, 1, FieldKind::Text};
inline constexpr FieldDef At324{"At324", 324, 1, FieldKind::Text};
inline constexpr FieldDef At325{"At325", 325, 1, FieldKind::Text};
inline constexpr FieldDef At326{"At326", 326, 2, FieldKind::Text};
inline constexpr FieldDef At328{"At328", 328, 1, FieldKind::Text};
inline constexpr FieldDef At329{"At329", 329, 1, FieldKind::Text};
// The four bytes are carried as they are and read or written with Raw and SetRaw, which convert
// nothing. Text would pass them through Windows-1252 and SetText would fill a short value with
// blanks. Bytes 330 and 331 before it are padding, to start at a multiple of 4.
inline constexpr FieldDef At332{"At332", 332, 4, FieldKind::Number4};
inline constexpr FieldDef At336{"At336", 336, 4, FieldKind::Number4};
inline constexpr FieldDef At340{"At340", 340, 4, FieldKind::Number4};
// A single character between two groups of 4-byte numbers, which is why three padding bytes follow
// it.
inline constexpr FieldDef At344{"At344", 344, 1, FieldKind::Text};
// The first of four adjacent 4-byte numbers, at 348, 352, 356 and 360.
inline constexpr FieldDef At348{"At348", 348, 4, FieldKind::Number4};
inline constexpr FieldDef At352{"At352", 352, 4, FieldKind::Number4};
inline constexpr FieldDef At356{"At356", 356, 4, FieldKind::Number4};
inline constexpr FieldDef At360{"At360", 360, 4, FieldKind::Number4};
inline constexpr FieldDef At364{"At364", 364, 5, FieldKind::Text};
inline constexpr FieldDef At369{"At369", 369, 5, FieldKind::Text};
inline constexpr FieldDef At374{"At374", 374, 5, FieldKind::Text};
inline constexpr FieldDef At379{"At379", 379, 1, FieldKind::Text};
inline constexpr FieldDef At380{"At380", 380, 1, FieldKind::Text};
// This field crosses the end of the stored record. Its first 19 characters, bytes 381 to 399, are
// within the 400 stored bytes, and the last 6 exist only in the image.
inline constexpr FieldDef At381{"At381", 381, 25, FieldKind::Text};
// The unnamed entries cover bytes 271, 330 to 331, 345 to 347 and 406 to 407. They keep the binary
// numbers aligned and round the image up to 408. ZeroPadding clears exactly these 8 bytes, so
// left-over memory contents do not end up in a record.
inline constexpr FieldDef kFields[] = {At0,
                                       At8,
                                       At10,
                                       At13,
                                       At15,
                                       At17,
                                       At19,
                                       At24,
                                       At25,
                                       ElementFamily,
                                       At34,
                                       At37,
                                       At45,
                                       SoundReference,
                                       At68,
                                       At70,
                                       At72,
                                       At78,
                                       At79,
                                       At119,
                                       At179,
                                       At182,
                                       At187,
                                       At192,
                                       At197,
                                       At207,
                                       At217,
                                       At227,
                                       At237,
                                       At247,
                                       At252,
                                       At258,
                                       At264,
                                       At265,
                                       At266,
                                       At268,
                                       At269,
                                       At270,
                                       {"", 271, 1, FieldKind::Padding},
                                       At272,
                                       At274,
                                       At276,
                                       At277,
                                       At278,
                                       At279,
                                       At280,
                                       At281,
                                       At289,
                                       At294,
                                       At299,
                                       At300,
                                       At301,
                                       At302,
                                       At303,
                                       At304,
                                       At305,
                                       At306,
                                       At307,
                                       At315,
                                       At323,
                                       At324,
                                       At325,
                                       At326,
                                       At328,
                                       At329,
                                       {"", 330, 2, FieldKind::Padding},
                                       At332,
                                       At336,
                                       At340,
                                       At344,
                                       {"", 345, 3, FieldKind::Padding},
                                       At348,
                                       At352,
                                       At356,
                                       At360,
                                       At364,
                                       At369,
                                       At374,
                                       At379,
                                       At380,
                                       At381,
                                       {"", 406, 2, FieldKind::Padding}};
// Of the 8 bytes beyond the stored record, 6 belong to At381 and 2 are padding. RecordBufferLength
// gives 408, room for the whole image.
inline constexpr RecordLayout Layout{"EventHistoryRecord", 35, 400, 408, kFields};
}  // namespace EventHistoryRecord

// File 36, carried through unchanged. The 800-byte record ends with 5 bytes after the
// 795-byte image, which belong to no field.
namespace TitleReferenceRecord {
inline constexpr FieldDef At0{"At0", 0, 40, FieldKind::Text};
inline constexpr FieldDef At40{"At40", 40, 10, FieldKind::Text};
inline constexpr FieldDef At50{"At50", 50, 30, FieldKind::Text};
inline constexpr FieldDef At80{"At80", 80, 30, FieldKind::Text};
inline constexpr FieldDef At110{"At110", 110, 2, FieldKind::Text};
inline constexpr FieldDef At112{"At112", 112, 30, FieldKind::Text};
inline constexpr FieldDef At142{"At142", 142, 30, FieldKind::Text};
inline constexpr FieldDef At172{"At172", 172, 10, FieldKind::Text};
inline constexpr FieldDef At182{"At182", 182, 10, FieldKind::Text};
inline constexpr FieldDef At192{"At192", 192, 10, FieldKind::Text};
inline constexpr FieldDef At202{"At202", 202, 10, FieldKind::Text};
inline constexpr FieldDef At212{"At212", 212, 8, FieldKind::Text};
inline constexpr FieldDef At220{"At220", 220, 30, FieldKind::Text};
inline constexpr FieldDef At250{"At250", 250, 30, FieldKind::Text};
inline constexpr FieldDef At280{"At280", 280, 3, FieldKind::Text};
inline constexpr FieldDef At283{"At283", 283, 3, FieldKind::Text};
inline constexpr FieldDef At286{"At286", 286, 4, FieldKind::Text};
inline constexpr FieldDef At290{"At290", 290, 4, FieldKind::Text};
inline constexpr FieldDef At294{"At294", 294, 3, FieldKind::Text};
inline constexpr FieldDef At297{"At297", 297, 5, FieldKind::Text};
inline constexpr FieldDef At302{"At302", 302, 5, FieldKind::Text};
inline constexpr FieldDef At307{"At307", 307, 20, FieldKind::Text};
inline constexpr FieldDef At327{"At327", 327, 5, FieldKind::Text};
inline constexpr FieldDef At332{"At332", 332, 1, FieldKind::Text};
inline constexpr FieldDef At333{"At333", 333, 5, FieldKind::Text};
inline constexpr FieldDef At338{"At338", 338, 30, FieldKind::Text};
inline constexpr FieldDef At368{"At368", 368, 5, FieldKind::Text};
inline constexpr FieldDef At373{"At373", 373, 30, FieldKind::Text};
inline constexpr FieldDef At403{"At403", 403, 5, FieldKind::Text};
// The closing text of 387 characters ends at 408 + 387 = 795, the end of the image.
inline constexpr FieldDef At408{"At408", 408, 387, FieldKind::Text};
// Thirty texts without a gap or padding, so every byte of the image is blanked by Clear.
inline constexpr FieldDef kFields[] = {At0,   At40,  At50,  At80,  At110, At112, At142, At172,
                                       At182, At192, At202, At212, At220, At250, At280, At283,
                                       At286, At290, At294, At297, At302, At307, At327, At332,
                                       At333, At338, At368, At373, At403, At408};
// Here the stored record is the longer one. Constructing a RecordImage grows the array only to 795
// bytes, while Clear works on the longer length and zeroes the last 5 bytes too. A buffer for the
// file has to be sized with RecordBufferLength, which gives 800, and not by the image length.
inline constexpr RecordLayout Layout{"TitleReferenceRecord", 36, 800, 795, kFields};
}  // namespace TitleReferenceRecord
