// The track being edited on the Music Story tab, and its codecs with the stored track record of
// file 22: the fill made by the save, the load of a stored track and the clear of a fresh one.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

// Booleans are bool; every number is held as int32_t so that the record's column table can name
// them all alike (the stored widths bound them).
struct TrackEditData {
    int32_t Nature = 0;  // 0 music, 1 jingle, 2 liner, 3 rubric, 4 information
    QString Code;        // 8 characters; blank for a track never saved
    QString Label;
    QString Version;
    QString PlayDurationText;
    QString IntroDurationText;
    QString TheoreticalDurationText;
    QString MainArtistCode;
    QString SecondArtistCode;
    QString MainArtistLabel;
    QString SecondArtistLabel;
    QString CategoryCode;
    int32_t SubCategory = 0;
    QString CategoryLabel;
    QString AlbumCode;
    QString AlbumLabel;
    QString ExclusionCode;
    QString ExclusionLabel;
    QString Sonorities;
    QString Voices;
    QString FreeList1;
    QString FreeList2;
    QString FreeList3;
    QString ImageFile;
    QString NoteFile;
    int32_t PlayDuration = 0;
    int32_t IntroDuration = 0;
    bool TheoreticalDurationActive = false;
    int32_t TheoreticalDuration = 0;
    bool PitchToTheoretical = false;
    QString ActiveStations;  // "O"/"N" per station 1..10
    QString ActiveSlots;     // "O"/"N" per time slot 1..9
    int32_t PeriodKind = 0;  // 0 permanent, 1 by dates, 2 by weeks, 3 by anniversary
    QDate ValidFrom;
    QDate ValidTo;
    QString ActiveWeeks;  // "O"/"N" per week 1..53
    QString BatchCode;
    QString BatchLabel;
    QString StartCode;
    QString StartLabel;
    QString EndCode;
    QString EndLabel;
    QString Authors;
    QString Composers;
    QString Performers;
    QString RecordLabelCode;
    QString RecordLabelName;
    QString DistributorCode;
    QString DistributorName;
    QString ThirdPartyId;
    int32_t Colour = 0;
    int32_t PowerStart = 0;
    int32_t PowerMiddle = 0;
    int32_t PowerEnd = 0;
    int32_t Style = 0;
    int32_t TrackType = 0;
    int32_t TempoStart = 0;
    int32_t TempoMiddle = 0;
    int32_t TempoEnd = 0;
    bool Protected = false;
    int32_t ProtectDays = 0;
    int32_t ProtectHours = 0;
    int32_t ProtectMinutes = 0;
    QString ForbiddenTracks;  // five 8-character codes
    bool Live = false;
    bool OpenAir = false;
    int32_t Quota = 0;  // 1 French, 2 foreign, 3 instrumental, 4 new talent; 0 none
    QString Year;
    int32_t Bpm = 0;
    bool CutProtected = false;
    QString CarriedFlag1;
    int32_t CarriedNumber = 0;
    QString CarriedFlag2;
    QString CarriedText1;
    QString CarriedText2;
    QString CarriedFlag3;
    QString CarriedText3;
    QString CarriedText4;
    int32_t Coefficient = 0;
    int32_t PlayCount = 0;
    QString FirstPlayDate;
    QDate CreatedOn;
    QDate ModifiedOn;
    QString HeaderTrackCode;
    QString FooterTrackCode;
    QString Subjects;  // fifteen 5-character codes
    std::array<QString, 3> Classifications;
    int32_t AssociationKind = 0;
    QString AssociationCode;
    QString AssociationLabel;
    QString ExportLabel;
    QString GoogleId;
    QString WebAddress;
    bool PodcastActive = false;
    int32_t PodcastProgram = 0;
    int32_t PodcastArticle = 0;
    int32_t FoundPodcastProgram = 0;
    int32_t FoundPodcastArticle = 0;
    bool PlayLimitActive = false;
    int32_t MaxPlays = 0;
    int32_t PlaysDone = 0;
    // What the station's counters and stack records reflect for this track (the last save).
    QString SavedMainArtistCode;
    QString SavedSecondArtistCode;
    QString SavedCategoryCode;
    QString SavedSubjects;
    int32_t SavedPlayDuration = 0;
    QString SoundFile;
    QString ImportedFile;
    bool DuplicateMode = false;
    bool DuplicateImage = false;
    bool DuplicateNote = false;
    bool DuplicateSound = false;
    bool DuplicatePodcast = false;
    QString DuplicateSource;
    bool Changed = false;
};

// Reset by the fresh run of track_edit_buffer.cpp.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern TrackEditData TrackEditBuffer;

namespace Lib_Records {

// The ten station flags packed into five characters: place i stands for stations i and i + 5.
QString StationZones(const QString& activeStations);
// The ten station flags of a packed field (blank places for characters that are no pair).
QString ActiveStationsOfZones(const QString& zones);

// Writes edit into a track record image (908 bytes). created: the record is new, so the preset
// characters get their first values; otherwise they are kept from record. today dates the change.
void TrackToRecord(const TrackEditData& edit, QByteArray& record, bool created, const QDate& today);
// Loads a stored track record into edit: its codes' labels read on base and station, the
// snapshot set to the loaded values, the duplicate state and the change flag reset.
void TrackFromRecord(const QByteArray& record, int16_t base, int16_t station, TrackEditData& edit);
// The title text of the track's companion records: the title with its version in brackets.
QString TrackTitleText(const TrackEditData& edit);
// A fresh track never saved: blank code, blank snapshot.
void ClearTrack(TrackEditData& edit);

}  // namespace Lib_Records
