// The file properties of file_properties.h, from what this platform knows: the file system's
// size, times, owner and attributes (read without opening the file, so a file another program
// holds is read all the same), the desktop's name for the file's type, for a sound file the media
// details that the media layer reads, and for a picture its size, text tags, camera model and
// shooting date. Every report names the file.
#include "core/file_properties.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringList>
#include <cmath>
#include <limits>
#include <new>
#include <source_location>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "platform/media/picture_details.h"
#include "platform/media/sound_details.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Lib_Public {
namespace {

const QString kLabel = QStringLiteral("Lib_Public:InformationsFichier");

class FileReport {
public:
    explicit FileReport(const QString& file) : file_(file) {}

    void Fail(int32_t number, const QString& description,
              std::source_location where = std::source_location::current()) const {
        ReportError(kLabel, number, description + QStringLiteral(" (Fichier: ") + file_ + u')',
                    where);
    }

    // Runs one step; a failure inside it is reported and the next step runs.
    template <class Step>
    void Trap(Step&& step, std::source_location where = std::source_location::current()) const {
        try {
            step();
        } catch (const std::bad_alloc&) {
            Fail(ErrNo::OutOfMemory, QStringLiteral("Out of memory"), where);
        } catch (const std::exception& e) {
            Fail(ErrNo::InvalidCall, QString::fromLocal8Bit(e.what()), where);
        } catch (...) {
            Fail(ErrNo::InvalidCall, QStringLiteral("Unknown error"), where);
        }
    }

    // The file went away between the existence test and the read: said once, not retried.
    void Vanished(std::source_location where = std::source_location::current()) const {
        TraceLog(QStringLiteral("Err: File not found: ") + file_ + QStringLiteral(" |Sub: ") +
                 kLabel + u':' + QString::number(where.line()));
    }

private:
    QString file_;
};

// A number that does not fit its field is a failure; the field keeps its value.
template <class Field>
void StoreNumber(const FileReport& report, double value, Field& field) {
    const double rounded = std::nearbyint(value);  // halves to even
    if (!(rounded <= std::numeric_limits<Field>::max() &&
          rounded >= std::numeric_limits<Field>::min())) {
        report.Fail(ErrNo::Overflow, QStringLiteral("Overflow"));
        return;
    }
    field = static_cast<Field>(rounded);
}

void StoreText(const QString& text, QString& field) {
    if (!text.isEmpty()) field = text;
}

void StoreDate(const QDateTime& date, QDateTime& field) {
    if (date.isValid()) field = date.addMSecs(-date.time().msec());
}

void ResetForMissingFile(FileShellDetails& details) {
    const QDateTime now = QDateTime::currentDateTime();
    details = FileShellDetails();
    details.DateModified = now;
    details.DateCreated = now;
    details.DateAccessed = now;
    details.DatePictureTaken = now;
}

QString DurationText(int64_t ms) {
    const int64_t seconds = (ms + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString BitRateText(int64_t bitsPerSecond) {
    return QString::number((bitsPerSecond + 500) / 1000) + QStringLiteral("kbps");
}

// The desktop's name for the kind of file; a kind it does not know is named after the
// extension, as "XYZ File".
QString TypeText(const QMimeType& type, const QFileInfo& info) {
    if (!type.isDefault()) return type.comment();
    const QString extension = info.suffix().toUpper();
    return extension.isEmpty() ? QStringLiteral("File") : extension + QStringLiteral(" File");
}

void StoreSoundDetails(const FileReport& report, const QString& native, FileShellDetails& details) {
    Media::SoundDetails sound;
    QString error;
    // A file that only bears a sound file's name has no media details: nothing to report.
    if (!Media::ReadSoundDetails(native, sound, error)) return;
    StoreText(sound.Title, details.Title);
    StoreText(sound.Artist, details.Artist);
    StoreText(sound.Album, details.AlbumTitle);
    if (!sound.Date.isEmpty()) StoreNumber(report, Val(sound.Date), details.Year);
    if (!sound.Track.isEmpty()) StoreNumber(report, Val(sound.Track), details.TrackNumber);
    StoreText(sound.Genre, details.Genre);
    StoreText(sound.Comment, details.Comments);
    StoreText(sound.Copyright, details.Copyright);
    if (sound.DurationMs >= 0) details.Duration = DurationText(sound.DurationMs);
    if (sound.BitRate > 0) details.BitRate = BitRateText(sound.BitRate);
}

// The picture's size as "width x height", the comment and copyright it carries as text, and the
// camera model and shooting date of its EXIF block.
void StorePictureDetails(const QString& native, FileShellDetails& details) {
    QImageReader reader(native);
    const QSize size = reader.size();
    if (size.isValid())
        details.Dimensions = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    // A JPEG comment without a key of its own comes as its description.
    const QString comment = reader.text(QStringLiteral("Comment"));
    StoreText(comment.isEmpty() ? reader.text(QStringLiteral("Description")) : comment,
              details.Comments);
    StoreText(reader.text(QStringLiteral("Copyright")), details.Copyright);
    Media::PictureDetails exif;
    if (!Media::ReadPictureDetails(native, exif)) return;
    StoreText(exif.CameraModel, details.CameraModel);
    StoreDate(exif.Taken, details.DatePictureTaken);
}

// The letters of the attributes this platform has: "R" when the owner may not write the file,
// "H" for a name that begins with a dot.
QString AttributesText(const QFileInfo& info) {
    QString letters;
    if (!info.permission(QFileDevice::WriteOwner)) letters += u'R';
    if (info.fileName().startsWith(u'.')) letters += u'H';
    return letters;
}

// What the desktop shows for the file in its folder.
void StoreColumns(const FileReport& report, const QFileInfo& info, const QString& name,
                  FileShellDetails& details) {
    details.Name = name;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    StoreText(TypeText(type, info), details.Type);
    StoreDate(info.lastModified(), details.DateModified);
    StoreDate(info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime(),
              details.DateCreated);
    StoreDate(info.lastRead(), details.DateAccessed);
    StoreText(AttributesText(info), details.Attributes);
    StoreText(info.owner(), details.Owner);
    if (type.name().startsWith(QStringLiteral("audio/"))) {
        report.Trap([&] { StoreSoundDetails(report, info.filePath(), details); });
    } else if (type.name().startsWith(QStringLiteral("image/"))) {
        report.Trap([&] { StorePictureDetails(info.filePath(), details); });
    }
}

// The root of a Windows path ("C:\", "\\host\share\") and the rest, or an empty root for a
// relative path.
void SplitRoot(const QString& path, QString& root, QString& rest) {
    if (path.startsWith(QStringLiteral("\\\\"))) {
        const qsizetype host = path.indexOf(u'\\', 2);
        const qsizetype share = host < 0 ? -1 : path.indexOf(u'\\', host + 1);
        root = share < 0 ? path : path.left(share + 1);
        rest = share < 0 ? QString() : path.mid(share + 1);
    } else if (path.size() >= 2 && path[1] == u':') {
        root = path.left(2) + u'\\';
        rest = path.mid(path.size() >= 3 && path[2] == u'\\' ? 3 : 2);
    } else if (path.startsWith(u'\\')) {
        root = QStringLiteral("C:\\");  // the drive the path mapper takes such a path on
        rest = path.mid(1);
    } else {
        root.clear();
        rest = path;
    }
}

// The absolute form of a Windows path: relative to the current folder, "." and ".." resolved.
QString AbsolutePath(const QString& path) {
    QString root;
    QString rest;
    SplitRoot(path, root, rest);
    if (root.isEmpty()) {
        const QString current = Paths::ToWindows(QDir::currentPath());
        if (current.isEmpty()) return path;
        SplitRoot(CheckRep(current) + path, root, rest);
    }
    QStringList parts;
    for (const QString& part : rest.split(u'\\', Qt::SkipEmptyParts)) {
        if (part == u".") continue;
        if (part == u"..") {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    return root + parts.join(u'\\');
}

QString ParentOf(const QString& fullPath) {
    const QString parent = fullPath.left(fullPath.lastIndexOf(u'\\'));
    return parent.size() == 2 && parent[1] == u':' ? parent + u'\\' : parent;
}

// The exact size and the path and its parts.
void StorePaths(const FileReport& report, const QFileInfo& info, const PathPartsRecord& parts,
                FileShellDetails& details) {
    const QString& folder = parts.Rep;
    const QString name = parts.Fic + parts.Ext;
    StoreNumber(report, double(info.size()), details.Size);
    // A network path to a host given by its number stays as the caller wrote it.
    const bool numericHost =
        folder.startsWith(QStringLiteral("\\\\")) && folder.size() > 2 && folder[2].isDigit();
    details.FullPath = numericHost ? folder + name : AbsolutePath(folder + name);
    details.ParentFolder = ParentOf(details.FullPath);
    details.BaseName = parts.Fic;
    details.ExtensionName = parts.Ext.mid(1);
    details.ShortPath = details.FullPath;
    details.ShortName = name;
}

}  // namespace

void InformationsFichier(const QString& file, FileShellDetails& details, bool dateOnly,
                         bool sizeAndDate) {
    EntryTraceScreen(kLabel);
    const FileReport report(file);
    report.Trap([&] {
        EclateRepFicExt(file);
        // Copied at once: a handler that runs while a failure below is reported (the incident
        // handler, the events let run) may split another path.
        const PathPartsRecord parts = Program.PathParts;
        const QString folder = parts.Rep;
        const QString name = parts.Fic + parts.Ext;
        if (!Lib_Systeme::File_Exist(folder + name, kLabel, false)) {
            ResetForMissingFile(details);
            return;
        }
        // One reading of the file system's record: it is never locked, so there is nothing to
        // wait for.
        const QFileInfo info(Paths::ToNative(folder + name));
        if (!info.exists()) {
            report.Vanished();
            return;
        }
        if (dateOnly) {
            StoreDate(info.lastModified(), details.DateModified);
            return;
        }
        // The size is taken once, in bytes, with the paths below.
        if (sizeAndDate) {
            StoreDate(info.lastModified(), details.DateModified);
        } else {
            report.Trap([&] { StoreColumns(report, info, name, details); });
        }
        report.Trap([&] { StorePaths(report, info, parts, details); });
    });
}

}  // namespace Lib_Public
