// What a picture's EXIF block tells about it: the camera model and the moment the picture was
// taken. Read with libexif, which stays behind this interface.
#pragma once

#include <QDateTime>
#include <QString>

namespace Media {

struct PictureDetails {
    QString CameraModel;  // as the camera wrote it, trailing blanks removed; empty when absent
    QDateTime Taken;      // local time of the shot; null when absent or not a date
};

// Reads the EXIF block of a native picture file. Returns false when the file holds none (or
// cannot be read); details then stay empty.
bool ReadPictureDetails(const QString& nativePath, PictureDetails& details);

}  // namespace Media
