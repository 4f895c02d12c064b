// The file properties: the three extents, the reset for a missing file, the media details of a
// sound file written here by hand (a WAV with a LIST/INFO chunk), a picture's size and text tags,
// the owner and attributes, the paths, and the reports of numbers too large for their field.
#include "core/file_properties.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <utility>
#include <vector>

#include "core/error_reporter.h"
#include "core/text_cleaning.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"

namespace {

using Lib_Public::InformationsFichier;

using InfoTags = std::vector<std::pair<const char*, QByteArray>>;

// The parameter type sets how many bytes qToLittleEndian writes, so it must match the size of the
// array: four here, two in Le16.
QByteArray Le32(uint32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
QByteArray Le16(uint16_t value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Builds a RIFF chunk: four-letter id, length, body. The length leaves out the padding byte that
// keeps the next chunk on an even offset: "7/12" with its terminator is 5 bytes, so the length
// says 5 and the chunk takes 14. Without the padding a reader would look for the next id one byte
// too early.
QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray chunk = QByteArray(id, 4) + Le32(uint32_t(body.size())) + body;
    if (body.size() % 2 != 0) chunk += '\0';
    return chunk;
}

// Mono 16-bit silence of the given length, with the INFO tags given (none: no LIST chunk).
QByteArray Wav(int sampleRate, int seconds, const InfoTags& tags) {
    // One channel of 16 bits gives 2 bytes per sample. At 8000 Hz that is 16000 bytes a second,
    // the 128kbps expected below; at 44100 Hz it is 705.6, expected as 706kbps.
    const uint16_t channels = 1, bits = 16, blockAlign = channels * bits / 8;
    const QByteArray format = Le16(1) + Le16(channels) + Le32(sampleRate) +
                              Le32(sampleRate * blockAlign) + Le16(blockAlign) + Le16(bits);
    QByteArray body = QByteArray("WAVE") + Chunk("fmt ", format);
    if (!tags.empty()) {
        QByteArray info("INFO");
        // Each text is stored with its terminating zero, and the chunk length counts it.
        for (const auto& [id, text] : tags) info += Chunk(id, text + '\0');
        body += Chunk("LIST", info);
    }
    // Two seconds at 8000 Hz make 32000 bytes, from which the duration 00:00:02 follows.
    body += Chunk("data", QByteArray(sampleRate * seconds * blockAlign, '\0'));
    return Chunk("RIFF", body);
}

const QString kJingle = QStringLiteral("C:\\Sons\\Jingle.wav");

// Two values are fuller than their fields: "2003-05-01" must give the year 2003, and "7/12" the
// track 7.
const InfoTags kJingleTags{
    {"INAM", "Morning Jingle"}, {"IART", "KX Band"}, {"IPRD", "Station Sounds"},
    {"ICRD", "2003-05-01"},     {"ITRK", "7/12"},    {"IGNR", "Jingle"},
    {"ICMT", "Station ident"},  {"ICOP", "(c) KX"},
};

// Must run after the file is written, as writing would set the modification time again.
void SetModified(const QString& native, const QDateTime& moment) {
    QFile file(native);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

// A record as a caller might leave it before the call.
FileShellDetails Preset() {
    // Distinct markers make the outcome readable: a field that still says "caller", 99 or 1900 was
    // left alone, while an empty or zero one was reset.
    FileShellDetails d;
    d.Size = 99;
    d.Owner = QStringLiteral("caller");
    d.Title = QStringLiteral("caller");
    d.FullPath = QStringLiteral("caller");
    d.Year = 1900;
    d.CameraModel = QStringLiteral("caller");
    return d;
}

// The full extent on a tagged WAV. Both flags are false, so file data, media details, owner,
// attributes and path parts are all filled in one call.
TEST(FileProperties, EverythingOfASoundFile) {
    TempSite site;
    const QByteArray wav = Wav(8000, 2, kJingleTags);
    WriteBytes(site.Native(kJingle), wav);
    const QDateTime modified(QDate(2021, 6, 7), QTime(8, 9, 10));
    SetModified(site.Native(kJingle), modified);

    FileShellDetails d = Preset();
    InformationsFichier(kJingle, d, false, false);
    EXPECT_EQ(d.Name, "Jingle.wav");
    EXPECT_EQ(d.Size, wav.size());
    // The wording of the type depends on the system, so the test asks only that there is one.
    EXPECT_FALSE(d.Type.isEmpty());
    EXPECT_EQ(d.DateModified, modified);
    EXPECT_TRUE(d.DateCreated.isValid());
    EXPECT_TRUE(d.DateAccessed.isValid());
    EXPECT_EQ(d.Title, "Morning Jingle");
    EXPECT_EQ(d.Artist, "KX Band");
    EXPECT_EQ(d.AlbumTitle, "Station Sounds");
    EXPECT_EQ(d.Year, 2003);
    EXPECT_EQ(d.TrackNumber, 7);
    EXPECT_EQ(d.Genre, "Jingle");
    EXPECT_EQ(d.Duration, "00:00:02");
    EXPECT_EQ(d.BitRate, "128kbps");
    EXPECT_EQ(d.Comments, "Station ident");
    EXPECT_EQ(d.Copyright, "(c) KX");
    EXPECT_EQ(d.Owner, QFileInfo(site.Native(kJingle)).owner());
    EXPECT_FALSE(d.Owner.isEmpty());
    EXPECT_TRUE(d.Attributes.isEmpty()) << "a plain writable file has no attribute letter";
    EXPECT_TRUE(d.Dimensions.isEmpty());
    EXPECT_EQ(d.CameraModel, "caller") << "what this platform does not know stays as it was";
    EXPECT_EQ(d.FullPath, kJingle);
    EXPECT_EQ(d.ParentFolder, "C:\\Sons");
    EXPECT_EQ(d.BaseName, "Jingle");
    EXPECT_EQ(d.ExtensionName, "wav");
    EXPECT_EQ(d.ShortPath, kJingle);
    EXPECT_EQ(d.ShortName, "Jingle.wav");
    // No error number and no log line: a step that failed and was passed over would show here.
    EXPECT_EQ(Program.LastError.ErrNumber, 0);
    EXPECT_TRUE(site.LogLines().isEmpty());
}

// Text stored in a picture reaches the record from two formats that keep the comment under
// different keys. The title is not taken from a picture and keeps the caller's value.
TEST(FileProperties, APicturesSizeCommentAndCopyright) {
    struct Case {
        const char* file;
        const char* format;
        const char* commentKey;  // the key the picture keeps its comment under
        bool copyright;
    };
    const Case cases[] = {
        {"C:\\Images\\Cover.png", "png", "Comment", true},
        {"C:\\Images\\Cover.jpg", "jpg", "Description", false},  // its comment marker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempSite site;
        const QString file = QString::fromLatin1(c.file);
        // QImage::save does not create folders, so the folder must exist first.
        QDir().mkpath(QFileInfo(site.Native(file)).path());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.setText(QString::fromLatin1(c.commentKey), QStringLiteral("Studio session"));
        if (c.copyright) picture.setText(QStringLiteral("Copyright"), QStringLiteral("(c) KX"));
        ASSERT_TRUE(picture.save(site.Native(file), c.format));

        FileShellDetails d = Preset();
        InformationsFichier(file, d, false, false);
        EXPECT_EQ(d.Dimensions, "40 x 30");
        EXPECT_EQ(d.Comments, "Studio session");
        EXPECT_EQ(d.Copyright, c.copyright ? "(c) KX" : "");
        EXPECT_EQ(d.Title, "caller");
        EXPECT_EQ(Program.LastError.ErrNumber, 0);
    }
}

// A JPEG's EXIF segment (little-endian TIFF) naming the camera model and the moment the picture
// was taken, in the ASCII forms cameras write.
QByteArray ExifSegment(const QByteArray& model, const QByteArray& taken) {
    // A TIFF directory entry is 12 bytes: tag, type, count and value. A text longer than four
    // bytes does not fit the value, which then holds its offset from the start of the TIFF data.
    const auto entry = [](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        return Le16(tag) + Le16(type) + Le32(count) + Le32(value);
    };
    constexpr uint16_t kAscii = 2, kLong = 4;
    // The counts in the directory include the terminating zero. "KX Cam 3000" takes 12 bytes from
    // offset 56, so the date text starts at 68.
    const QByteArray modelText = model + '\0', takenText = taken + '\0';
    // The first directory at 8 (two entries, 30 bytes), the EXIF directory at 38 (one entry, 18
    // bytes), then the two texts.
    const uint32_t exifDirectory = 38, modelAt = 56, takenAt = modelAt + uint32_t(modelText.size());
    // "II" announces little-endian numbers and the 8 is the offset of the first directory. Each
    // directory is an entry count, its entries and a zero for "no further directory": 2 + 2 x 12 +
    // 4 = 30 bytes, then 2 + 12 + 4 = 18. Adding an entry shifts the offsets above, which must be
    // recomputed.
    const QByteArray tiff = QByteArray("II") + Le16(42) + Le32(8) + Le16(2) +
                            entry(0x0110, kAscii, uint32_t(modelText.size()), modelAt) +
                            entry(0x8769, kLong, 1, exifDirectory) + Le32(0) + Le16(1) +
                            entry(0x9003, kAscii, uint32_t(takenText.size()), takenAt) + Le32(0) +
                            modelText + takenText;
    // The explicit 6 keeps both zero bytes; without a length the literal would end at the first.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length is big-endian although the TIFF inside is little-endian. It counts its
    // own two bytes but not the marker: a payload of 94 bytes gives 96.
    QByteArray length(2, '\0');
    qToBigEndian(uint16_t(payload.size() + 2), length.data());
    return QByteArray("\xFF\xE1") + length + payload;
}

TEST(FileProperties, APicturesCameraModelAndShootingDateComeFromItsExif) {
    struct Case {
        const char* name;
        QByteArray exif;
        const char* model;
        QDateTime taken;
    };
    // A date none of the pictures bears, so that finding it afterwards shows the field was left
    // alone. A date text with blanks for digits must have that effect while the model beside it is
    // still read.
    const QDateTime before(QDate(2000, 1, 1), QTime(0, 0));
    const Case cases[] = {
        {"exif", ExifSegment("KX Cam 3000", "2019:04:05 06:07:08"), "KX Cam 3000",
         QDateTime(QDate(2019, 4, 5), QTime(6, 7, 8))},
        {"unknown date", ExifSegment("KX Cam 3000", "    :  :     :  :  "), "KX Cam 3000", before},
        {"no exif", QByteArray(), "caller", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempSite site;
        const QString file = QStringLiteral("C:\\Images\\Shot.jpg");
        QDir().mkpath(QFileInfo(site.Native(file)).path());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The picture is saved to memory first so that the segment can be spliced in before the
        // file is written.
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&jpeg, "jpg"));
        // The segment goes right after the start-of-image marker, where cameras put it.
        QByteArray bytes = jpeg.data();
        // The start-of-image marker is two bytes, hence position 2. An empty segment inserts
        // nothing, which makes the third case a plain picture.
        WriteBytes(site.Native(file), bytes.insert(2, c.exif));

        FileShellDetails d = Preset();
        d.DatePictureTaken = before;
        InformationsFichier(file, d, false, false);
        EXPECT_EQ(d.CameraModel, QString::fromLatin1(c.model));
        EXPECT_EQ(d.DatePictureTaken, c.taken);
        EXPECT_EQ(d.Dimensions, "40 x 30");
        EXPECT_EQ(Program.LastError.ErrNumber, 0);
    }
}

// A file without write permission gets R, and a name starting with a dot gets H; with both, R
// comes first.
TEST(FileProperties, ReadOnlyAndHiddenFilesShowTheirAttributeLetters) {
    struct Case {
        const char* file;
        bool readOnly;
        const char* letters;
    };
    const Case cases[] = {
        {"C:\\Sons\\Plain.txt", false, ""},
        {"C:\\Sons\\Locked.txt", true, "R"},
        {"C:\\Sons\\.Hidden.txt", false, "H"},
        {"C:\\Sons\\.Both.txt", true, "RH"},
    };
    TempSite site;
    for (const Case& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        // The content has to be written before the permissions are taken away.
        WriteBytes(site.Native(file), "text");
        if (c.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(site.Native(file),
                                              QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        FileShellDetails d;
        InformationsFichier(file, d, false, false);
        EXPECT_EQ(d.Attributes, QString::fromLatin1(c.letters)) << c.file;
    }
}

TEST(FileProperties, AbsentTagsLeaveTheirFieldsAndWindows1252TagsAreRead) {
    TempSite site;
    // The bytes E9 and E8 are é and è in Windows-1252 but would not be valid UTF-8 here, so the
    // title comes out right only if the tag is decoded as Windows-1252.
    WriteBytes(site.Native(kJingle), Wav(44100, 1, {{"INAM", "Caf\xE9 cr\xE8me"}}));
    FileShellDetails d = Preset();
    InformationsFichier(kJingle, d, false, false);
    EXPECT_EQ(d.Title, QStringLiteral("Café crème"));
    // With no date tag the caller's year stays; it is not set to zero.
    EXPECT_EQ(d.Year, 1900);
    EXPECT_TRUE(d.Artist.isEmpty());
    EXPECT_EQ(d.Duration, "00:00:01");
    EXPECT_EQ(d.BitRate, "706kbps");
}

// The extension suggests sound but the content is a run of the letter z. That is no error: the
// media details are skipped, and the size is still filled in.
TEST(FileProperties, AFileThatOnlyBearsASoundNameHasNoMediaDetails) {
    TempSite site;
    const QString fake = QStringLiteral("C:\\Sons\\NotSound.mp3");
    WriteBytes(site.Native(fake), QByteArray(4000, 'z'));
    FileShellDetails d = Preset();
    InformationsFichier(fake, d, false, false);
    EXPECT_EQ(d.Title, "caller");
    EXPECT_TRUE(d.Duration.isEmpty());
    EXPECT_EQ(d.Size, 4000);
    EXPECT_EQ(Program.LastError.ErrNumber, 0);
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(FileProperties, AnUnknownKindOfFileIsNamedAfterItsExtension) {
    TempSite site;
    const QString notes = QStringLiteral("C:\\Sons\\Notes.xyz");
    WriteBytes(site.Native(notes), "notes");
    FileShellDetails d;
    InformationsFichier(notes, d, false, false);
    // The extension is put in capitals for the type but keeps its own case in ExtensionName.
    EXPECT_EQ(d.Type, "XYZ File");
    EXPECT_EQ(d.ExtensionName, "xyz");
}

// A missing file clears even the fields that an absent tag would leave alone. The four dates
// become the current moment, the counterpart of an empty text, and nothing is logged.
TEST(FileProperties, MissingFileResetsTheRecordWithoutALogLine) {
    TempSite site;
    FileShellDetails d = Preset();
    d.Genre = QStringLiteral("caller");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    InformationsFichier(QStringLiteral("C:\\Sons\\Absent.wav"), d, false, false);
    EXPECT_TRUE(d.Title.isEmpty());
    EXPECT_TRUE(d.Owner.isEmpty());
    EXPECT_TRUE(d.Genre.isEmpty());
    EXPECT_TRUE(d.FullPath.isEmpty());
    EXPECT_EQ(d.Size, 0);
    EXPECT_EQ(d.Year, 0);
    EXPECT_EQ(d.TrackNumber, 0);
    for (const QDateTime& date :
         {d.DateModified, d.DateCreated, d.DateAccessed, d.DatePictureTaken}) {
        EXPECT_GE(date, before);
        EXPECT_LE(date, QDateTime::currentDateTime());
    }
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(FileProperties, TheExtentsFillOnlyTheirFields) {
    TempSite site;
    const QByteArray wav = Wav(8000, 1, kJingleTags);
    WriteBytes(site.Native(kJingle), wav);
    const QDateTime modified(QDate(2020, 2, 3), QTime(4, 5, 6));
    SetModified(site.Native(kJingle), modified);

    FileShellDetails dateOnly = Preset();
    // The first flag asks for the date alone, the second for size and date. With both set, size
    // and path keep the caller's values.
    InformationsFichier(kJingle, dateOnly, true, true);  // the date alone wins
    EXPECT_EQ(dateOnly.DateModified, modified);
    EXPECT_EQ(dateOnly.Size, 99);
    EXPECT_EQ(dateOnly.FullPath, "caller");
    EXPECT_EQ(dateOnly.Title, "caller");
    EXPECT_TRUE(dateOnly.Name.isEmpty());

    FileShellDetails sizeAndDate = Preset();
    InformationsFichier(kJingle, sizeAndDate, false, true);
    EXPECT_EQ(sizeAndDate.DateModified, modified);
    EXPECT_EQ(sizeAndDate.Size, wav.size());
    // This extent also fills the full path, but neither the name nor the media details.
    EXPECT_EQ(sizeAndDate.FullPath, kJingle);
    EXPECT_EQ(sizeAndDate.Title, "caller");
    EXPECT_TRUE(sizeAndDate.Name.isEmpty());
    EXPECT_TRUE(sizeAndDate.Duration.isEmpty());
}

// A network path keeps its two leading backslashes, ".." is resolved, and the parent of a file at
// the drive's root keeps its final backslash: "C:\" and not "C:".
TEST(FileProperties, FullPathForms) {
    struct Case {
        const char* given;
        const char* fullPath;
        const char* parent;
    };
    const Case cases[] = {
        {"\\\\192.168.1.5\\Sons\\Pub.wav", "\\\\192.168.1.5\\Sons\\Pub.wav",
         "\\\\192.168.1.5\\Sons"},
        {"C:\\Sons\\Old\\..\\Pub.wav", "C:\\Sons\\Pub.wav", "C:\\Sons"},
        {"C:\\Pub.wav", "C:\\Pub.wav", "C:\\"},
    };
    for (const Case& c : cases) {
        TempSite site;
        const QString given = QString::fromLatin1(c.given);
        WriteBytes(site.Native(QString::fromLatin1(c.fullPath)), Wav(8000, 1, {}));
        // This file makes the Old folder exist, so that the path going through Old and back up can
        // be followed on disk.
        WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Old\\keep")), "");
        FileShellDetails d;
        InformationsFichier(given, d, false, true);
        EXPECT_EQ(d.FullPath, QString::fromLatin1(c.fullPath)) << c.given;
        EXPECT_EQ(d.ParentFolder, QString::fromLatin1(c.parent)) << c.given;
        EXPECT_EQ(d.ShortPath, d.FullPath);
    }
}

TEST(FileProperties, NumbersTooLargeForTheirFieldAreReportedWithTheFile) {
    TempSite site;
    // 40000 does not fit the year field. It must be reported, not cut down to a wrong year, and
    // the caller's 1900 stays.
    WriteBytes(site.Native(kJingle), Wav(8000, 1, {{"ICRD", "40000"}}));
    // The incident handler runs inside the report, and may split a path of its own.
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::IncidentLogged,
                     [] { Lib_Public::EclateRepFicExt(QStringLiteral("D:\\Other\\Else.mp3")); });
    FileShellDetails d = Preset();
    InformationsFichier(kJingle, d, false, false);
    EXPECT_EQ(d.Year, 1900);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Overflow (Fichier: ") + kJingle + ")").size(), 1);
    EXPECT_EQ(d.BaseName, "Jingle") << "the parts of the path asked for, whatever ran meanwhile";
    EXPECT_EQ(d.ExtensionName, "wav");
    EXPECT_EQ(d.ShortName, "Jingle.wav");

    const QString big = QStringLiteral("C:\\Sons\\Big.wav");
    {
        QFile file(site.Native(big));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1 shifted by 31 is 2147483648, one more than a signed 32-bit number can hold. The shift
        // itself must be done in 64 bits, or it would overflow in the same way. The inner block
        // closes the file before the call.
        ASSERT_TRUE(file.resize(qint64(1) << 31));  // sparse: nothing is really written
    }
    FileShellDetails large = Preset();
    InformationsFichier(big, large, false, true);
    // The size that does not fit leaves the caller's 99 in place.
    EXPECT_EQ(large.Size, 99);
    EXPECT_EQ(large.FullPath, big) << "the steps after the size still run";
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Overflow (Fichier: ") + big + ")").size(), 1);
}

TEST(FileProperties, WritesOnlyTheScreenTrace) {
    // A missing file is enough here, as the trace does not depend on the file being found.
    const Traces traces = TracesOf(QStringLiteral("Lib_Public:InformationsFichier"), [] {
        FileShellDetails d;
        InformationsFichier(QStringLiteral("C:\\Sons\\Absent.wav"), d, false, false);
    });
    EXPECT_FALSE(traces.log);
    EXPECT_TRUE(traces.screen);
}

}  // namespace
