// What the system knows about one file: name, size, type, dates, attributes, owner and, for a
// sound file, its tags, duration and bit rate, for a picture its size, comment, copyright, camera
// model and shooting date; then its exact size, full path and the parts of it. Callers ask for
// the modification date alone, the size and the modification date, or everything.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// One record per call, owned by the caller: the fields an extent does not fill keep what the
// caller put there. A date the record never received is the null QDateTime (the zero date).
struct FileShellDetails {
    QString Name;      // the file's name with its extension
    int32_t Size = 0;  // bytes; a file of 2 GiB or more does not fit and leaves it unchanged
    QString Type;      // the kind of file, as the desktop names it ("MP3 audio")
    QDateTime DateModified;
    QDateTime DateCreated;  // the file's birth, or its last status change where the file system
                            // keeps no birth time
    QDateTime DateAccessed;
    QString Attributes;  // "R" read-only (the owner may not write), "H" hidden (a dot name)
    QString Status;
    QString Owner;  // the owning user's name
    QString Author;
    QString Title;
    QString Subject;
    QString Category;
    QString Pages;
    QString Comments;
    QString Copyright;
    QString Artist;
    QString AlbumTitle;
    int16_t Year = 0;
    int16_t TrackNumber = 0;
    QString Genre;
    QString Duration;  // "hh:mm:ss", to the nearest second ("00:03:25"; hours grow past 99)
    QString BitRate;   // the sound stream's kilobits per second, rounded, then "kbps" ("128kbps")
    QString Protected;
    QString CameraModel;         // of a picture, from its EXIF block
    QDateTime DatePictureTaken;  // the EXIF shooting date, local time
    QString Dimensions;          // of a picture: "640 x 480"
    QString Column27;
    QString Column28;
    QString Column29;
    QString Column30;
    QString Column31;
    QString Column32;
    QString Column33;
    QString Column34;
    QString FullPath;      // Windows form; a path to a host given by number keeps its form
    QString ParentFolder;  // without a trailing backslash, except for a drive's root ("C:\")
    QString BaseName;
    QString ExtensionName;  // without its dot
    // Short (8.3) names do not exist on this platform: these hold the full path and the name.
    QString ShortPath;
    QString ShortName;
};

namespace Lib_Public {

// Fills details for file (Windows form). dateOnly: the modification date alone; else
// sizeAndDate: the size and the modification date, then the paths; both false: everything.
// A missing file resets the whole record (empty texts, zero numbers, the four dates now).
void InformationsFichier(const QString& file, FileShellDetails& details, bool dateOnly,
                         bool sizeAndDate);

}  // namespace Lib_Public
