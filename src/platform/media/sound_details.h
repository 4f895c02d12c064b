// What a sound file's container and tags tell about it: title, artist, album, date, track number,
// genre, comment, copyright, duration and bit rate. Read with FFmpeg, which stays behind this
// interface.
#pragma once

#include <QString>
#include <cstdint>

namespace Media {

struct SoundDetails {
    // The tags as written in the file (UTF-8, or Windows-1252 when they are not UTF-8); empty
    // when absent. Track may read "3/12", Date "2003-05-01".
    QString Title;
    QString Artist;
    QString Album;
    QString Date;
    QString Track;
    QString Genre;
    QString Comment;
    QString Copyright;
    int64_t DurationMs = -1;  // -1: unknown
    int64_t BitRate = 0;      // bits per second of the sound stream; 0: unknown
};

// Reads the details of a native file that holds a sound stream. Returns false, with the reason
// in error, when the file cannot be read as sound. Only the local file itself is opened: no
// other protocol, and no file that a playlist-like container would name.
bool ReadSoundDetails(const QString& nativePath, SoundDetails& details, QString& error);

}  // namespace Media
