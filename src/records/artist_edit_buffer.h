// The artist being edited on the Music Story tab, and its two codecs with the stored artist
// record of file 20: the copy made when an artist is picked and the fill made when it is saved.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// A fresh record is the cleared artist: its fixed-width codes all blanks.
struct ArtistEditData {
    QString Code = QString(5, u' ');  // blank for an artist never saved
    QString SortLabel;
    QString Label;
    QString ExportLabel;
    QString HasTracks = QStringLiteral("N");
    int16_t TrackCount = 0;
    int32_t TotalDuration = 0;
    bool Protected = false;
    int16_t ProtectDays = 0;
    int16_t ProtectHours = 0;
    int16_t ProtectMinutes = 0;
    QString WebSite;
    int16_t MaxPlaysPerDay = 0;
    QString PlayCountValid;
    int32_t PlayCount = 0;
    QString MusicStoryId;
    bool ExcludeFromReport = false;
    QString ExclusionCode = QString(5, u' ');
    QString ExclusionLabel;
    QString ImageFile;
    QString NoteFile;
    bool ForbiddenActive = false;
    int16_t ForbiddenDays = 0;
    int16_t ForbiddenHours = 0;
    int16_t ForbiddenMinutes = 0;
    QString ForbiddenArtists = QString(25, u' ');  // five 5-character codes
    // The index of the sheet's quota choice, "0" to "3"; "N" (no choice) for a cleared artist.
    QString Quota = QStringLiteral("N");
    QString DefaultSonorities = QString(5, u' ');  // five 1-character codes
    QString DefaultVoices = QString(5, u' ');      // five 1-character codes
    QString Groups = QString(25, u' ');            // five 5-character codes
    bool DuplicateMode = false;
    bool DuplicateImage = false;
    bool DuplicateNote = false;
    QString DuplicateSource = QString(5, u' ');
    bool Changed = false;
};

// Reset by the fresh run of artist_edit_buffer.cpp.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern ArtistEditData ArtistEditBuffer;

namespace Lib_Records {

// Copies a stored artist record (300 characters) into edit, the exclusion label read on base
// and station; the duplicate state and the change flag are reset.
void ArtistFromRecord(const QByteArray& record, int16_t base, int16_t station,
                      ArtistEditData& edit);
// Writes edit into a stored artist record image; the characters the edit record has no field for
// are reset, and an unknown quota index leaves the stored quota as it was.
void ArtistToRecord(const ArtistEditData& edit, QByteArray& record);
// Empties edit as the create command wants it; the duplicate options are kept.
void ClearArtist(ArtistEditData& edit);

}  // namespace Lib_Records
