// The sound records of sound_records.h. A track's sound file lies in its series' sound folder under
// its reference; the recorder's track table (file 26) tells which folder and how long it plays,
// and the sound information file (37) remembers the file's dates and size so that the other
// programs of the suite can see when a sound was replaced.
#include "sound/sound_records.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/file_properties.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/sound_folders.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "sound/playback.h"
#include "sound/sound_path.h"
#include "state/db_state.h"
#include "system/files.h"

namespace Lib_Charger {

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

const QString kLoadLabel = QStringLiteral("Lib_Charger:ChargerDonneesSonMorceau");
const QString kInfoLabel = QStringLiteral("Lib_Charger:InfoFichierSon");

const QString kDateFormat = QStringLiteral("YYYYMMDDhhmm");
// The stored form of "no date".
const QString kNoDate = QStringLiteral("189901010000");
const QString kNoDateYear = QStringLiteral("1899");
const QString kInsertKey = QString(8, u' ');

// Sounds these series take are played from the series' folder as they are: no track record.
constexpr const char16_t* kFolderOnlySeries[] = {u"EXT", u"PRE"};

// The series whose missing file-26 record is made from the track, with the letter that opens
// each key of that record. Music ("000" to "999") takes "*".
struct CreatingSeries {
    const char16_t* code;
    const char16_t* letter;
};
constexpr CreatingSeries kCreatingSeries[] = {
    {u"JIN", u"J"}, {u"LIN", u"L"}, {u"RUB", u"R"}, {u"INF", u"I"}};
constexpr const char16_t* kMusicLetter = u"*";
constexpr const char16_t* kMusicFirst = u"000";
constexpr const char16_t* kMusicLast = u"999";

// A measured duration above this one counts as measured ("E") in file 26.
constexpr int32_t kMeasuredAboveMs = 1000;
// A found record without a duration takes a new measure only beyond this, so that an empty or
// unreadable file does not mark it measured.
constexpr int32_t kMeaningfulMeasureMs = 48;
// A sound's duration estimated from its size, as the measurement does for a ".s48" sound.
constexpr double kBytesPerEstimatedMs = 32.0;

bool IsOneOf(const QString& series, const auto& codes) {
    for (const char16_t* code : codes) {
        if (series == QStringView(code)) return true;
    }
    return false;
}

// The key letter of a series that creates its file-26 records; none for the others.
std::optional<QString> CreationLetter(const QString& series) {
    if (series >= QStringView(kMusicFirst) && series <= QStringView(kMusicLast)) {
        return QString::fromUtf16(kMusicLetter);
    }
    for (const CreatingSeries& entry : kCreatingSeries) {
        if (series == QStringView(entry.code)) return QString::fromUtf16(entry.letter);
    }
    return std::nullopt;
}

int32_t Measure(const QString& path) {
    int32_t frequency = 0;
    return Lib_DirectX::VerificationDureeSon(path, frequency);
}

void LogNotFound(int16_t base, const QString& reference) {
    Lib_Public::TraceLog(base, -1, -1,
                         QString(10, u' ') + QStringLiteral(": Err: ") + reference +
                             QStringLiteral(" not found |File #26 |Sub: ") + kLoadLabel);
}

// Writes the file's record buffer (insert or update); a refusal is reported once, under source,
// and the work goes on.
void WriteRecord(int16_t base, int16_t station, int16_t op, int16_t fileNo, QString key,
                 const QString& label, const QString& source) {
    const int16_t status =
        Lib_Data_BTrieve::BTRieveStatus(base, op, key, 0, fileNo, station, label);
    Lib_Data_BTrieve_2::ChangeWentThrough(status, base, fileNo, key, source);
}

RecordImage RecorderTrack() {
    return RecordImage(RecorderTrackRecord::Layout, Db.DbRecordBuffer[DbFile::RecorderTracks]);
}

RecordImage SoundInfo() {
    return RecordImage(SoundInfoRecord::Layout, Db.DbRecordBuffer[DbFile::SoundInfo]);
}

// A found file-26 record without a duration: the file is measured and, when the measure means
// something, the record learns it. Answers the duration to give back.
int32_t MeasureFoundRecord(int16_t base, int16_t station, const QString& reference,
                           const QString& path, const QString& prefixedLabel) {
    if (BlankText::IsBlank(path) || !Lib_Systeme::File_Exist(path, prefixedLabel, true)) return 0;
    const int32_t measured = Measure(path);
    if (std::abs(measured) <= kMeaningfulMeasureMs) return 0;

    QString key = reference;
    const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
        base, Op::GetEqual, key, 0, DbFile::RecorderTracks, station, prefixedLabel);
    if (status == Status::Ok) {
        RecordImage record = RecorderTrack();
        record.SetText(RecorderTrackRecord::SoundState, QStringLiteral("E"));
        record.SetInt32(RecorderTrackRecord::Duration, measured);
        WriteRecord(base, station, Op::Update, DbFile::RecorderTracks, key, prefixedLabel,
                    prefixedLabel);
    } else if (status != Status::KeyNotFound) {
        Lib_Data_BTrieve_2::ReportUnexpectedRead(status, base, DbFile::RecorderTracks, key,
                                                 prefixedLabel);
    }
    return measured;
}

// The fields of the track (file 22) that its file-26 records copy.
struct TrackFields {
    QString artistCodes[2];
    QString title;
    QString categoryCode;
};

TrackFields ReadTrackFields() {
    const RecordImage track(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks]);
    TrackFields fields;
    for (int i = 0; i < 2; ++i) fields.artistCodes[i] = track.Text(TrackRecord::ArtistCodes, i);
    fields.title = track.Text(TrackRecord::Title);
    fields.categoryCode = track.Text(TrackRecord::CategoryCode);
    return fields;
}

// The artist's name from file 20, or a stand-in naming the code.
QString ArtistName(int16_t base, int16_t station, const QString& artistCode) {
    QString key = artistCode;
    if (Lib_Data_BTrieve::BTRieveStatus(base, Op::GetEqual, key, 0, DbFile::Artists, station,
                                        kLoadLabel) == Status::Ok) {
        return RecordImage(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists])
            .Text(ArtistRecord::Label);
    }
    return QStringLiteral("Artiste: ") + artistCode;
}

// One file-26 record of the track for one of its artists, inserted.
void InsertRecorderTrack(int16_t base, int16_t station, const QString& reference,
                         const QString& letter, const TrackFields& track, const QString& artistCode,
                         const QString& folderIndex, int32_t duration) {
    const QString artistName = ArtistName(base, station, artistCode);
    RecordImage record = RecorderTrack();
    record.Clear();
    record.SetText(RecorderTrackRecord::Code, reference);
    record.SetText(RecorderTrackRecord::ArtistKeyLetter, letter);
    record.SetText(RecorderTrackRecord::ArtistCode, artistCode);
    record.SetText(RecorderTrackRecord::ArtistKeyCode, reference);
    record.SetText(RecorderTrackRecord::CategoryKeyLetter, letter);
    record.SetText(RecorderTrackRecord::CategoryCode, track.categoryCode);
    record.SetText(RecorderTrackRecord::CategoryKeyCode, reference);
    record.SetText(RecorderTrackRecord::TitleKeyLetter, letter);
    record.SetText(RecorderTrackRecord::Title, track.title.left(30));
    record.SetText(RecorderTrackRecord::TitleKeyCode, reference);
    record.SetText(RecorderTrackRecord::ArtistName, artistName);
    record.SetText(RecorderTrackRecord::Spare1, QStringLiteral(" "));
    record.SetText(RecorderTrackRecord::FolderIndex, folderIndex);
    record.SetText(RecorderTrackRecord::SoundState,
                   duration > kMeasuredAboveMs ? QStringLiteral("E") : QStringLiteral("N"));
    record.SetInt32(RecorderTrackRecord::Duration, duration);
    record.SetText(RecorderTrackRecord::SoundType, QStringLiteral("S"));
    record.SetText(RecorderTrackRecord::SoundFormat, QStringLiteral("S48"));
    record.SetText(RecorderTrackRecord::TitleEnd, track.title.mid(30, 10));
    record.SetText(RecorderTrackRecord::Reserved, QString());
    record.SetText(RecorderTrackRecord::State, QStringLiteral("0"));

    WriteRecord(base, station, Op::Insert, DbFile::RecorderTracks, kInsertKey, kLoadLabel,
                QString());
}

// A reference without a file-26 record: its records are made from the track when its series
// allows it. Answers whether the path is known.
bool CreateFromTrack(int16_t base, int16_t station, const QString& reference, const QString& series,
                     const QString& other, QString& soundFile, int32_t& duration) {
    LogNotFound(base, reference);
    QString key = reference;
    if (Lib_Data_BTrieve::BTRieveStatus(base, Op::GetEqual, key, 0, DbFile::Tracks, station,
                                        kLoadLabel) != Status::Ok) {
        return false;
    }
    const std::optional<QString> letter = CreationLetter(series);
    if (!letter) {
        LogNotFound(base, reference);
        return false;
    }
    const TrackFields track = ReadTrackFields();

    const int16_t seriesNo = Lib_Public::SerieDeRepertoire(series);
    const QString recordIndex =
        Lib_Public::CheckDrive(base, seriesNo, QStringLiteral("0"), reference);
    const QString path =
        SoundPath(base, series, recordIndex, reference, BlankText::Trim(reference), other);
    const int32_t measured = Lib_Systeme::File_Exist(path, kLoadLabel, true) ? Measure(path) : 0;

    for (const QString& artistCode : track.artistCodes) {
        if (BlankText::IsBlank(artistCode)) continue;
        InsertRecorderTrack(base, station, reference, *letter, track, artistCode, recordIndex,
                            measured);
    }
    Lib_Public::TraceLog(base, -1, -1,
                         QString(10, u' ') + QStringLiteral(": ") + reference +
                             QStringLiteral(" Record inserted in FQDBx26"));
    // The records just made hold this folder and duration. A track without any artist made none,
    // and the record buffer then holds some other sound's record: the path and the measure are
    // taken from here, not from the buffer.
    soundFile = path;
    duration = measured;
    return true;
}

// A stored "YYYYMMDDhhmm" as a date; a text that is no date gives the null date.
QDateTime StoredDate(const QString& text) {
    const auto part = [&text](int from, int width) {
        return static_cast<int>(Lib_Public::Val(text.mid(from, width)));
    };
    return QDateTime(QDate(part(0, 4), part(4, 2), part(6, 2)), QTime(part(8, 2), part(10, 2)));
}

// The file's dates, size and (when given) duration written into the file-37 record where they
// differ from it. Answers whether one differed.
bool TakeFileDetails(RecordImage& record, const FileShellDetails& details,
                     std::optional<int32_t> duration) {
    bool changed = false;
    const auto takeText = [&](const FieldDef& field, const QString& value) {
        if (record.Text(field) == value) return;
        record.SetText(field, value);
        changed = true;
    };
    const auto takeNumber = [&](const FieldDef& field, int32_t value) {
        if (record.Int32(field) == value) return;
        record.SetInt32(field, value);
        changed = true;
    };
    takeText(SoundInfoRecord::DateCreated,
             Lib_Public::Date2StringEx(details.DateCreated, kDateFormat));
    takeText(SoundInfoRecord::DateModified,
             Lib_Public::Date2StringEx(details.DateModified, kDateFormat));
    takeNumber(SoundInfoRecord::Size, details.Size);
    if (duration) takeNumber(SoundInfoRecord::Duration, *duration);
    return changed;
}

FileShellDetails FileDetails(const QString& path) {
    FileShellDetails details;
    Lib_Public::InformationsFichier(path, details, false, false);
    return details;
}

void UpdateSoundInfo(int16_t base, int16_t station, const QString& reference) {
    WriteRecord(base, station, Op::Update, DbFile::SoundInfo, reference, kInfoLabel, QString());
}

// No file-37 record yet: one is made when the file is there.
void CreateSoundInfo(int16_t base, int16_t station, const QString& reference, const QString& path,
                     int32_t duration) {
    // A fresh record: the buffer still holds the last record read, whose texts would otherwise
    // pass into this one.
    RecordImage record = SoundInfo();
    record.Clear();
    record.SetText(SoundInfoRecord::DateCreated, kNoDate);
    record.SetText(SoundInfoRecord::DateModified, kNoDate);
    if (!Lib_Systeme::File_Exist(path, kInfoLabel, true)) return;

    const FileShellDetails details = FileDetails(path);
    record.SetText(SoundInfoRecord::Code, reference);
    TakeFileDetails(record, details, duration);
    record.SetText(SoundInfoRecord::State, QStringLiteral("N"));
    // The numbers between State and the last text are zero and Spare1 blank since the clear.
    WriteRecord(base, station, Op::Insert, DbFile::SoundInfo, kInsertKey, kInfoLabel, QString());
}

// A found file-37 record compared with the file on disk, every time.
void RefreshSoundInfo(int16_t base, int16_t station, const QString& reference, const QString& path,
                      int32_t duration) {
    RecordImage record = SoundInfo();
    if (Lib_Systeme::File_Exist(path, kInfoLabel, true)) {
        if (TakeFileDetails(record, FileDetails(path), duration)) {
            UpdateSoundInfo(base, station, reference);
        }
        return;
    }
    record.SetText(SoundInfoRecord::DateCreated, kNoDate);
    record.SetText(SoundInfoRecord::DateModified, kNoDate);
    record.SetInt32(SoundInfoRecord::Size, 0);
    record.SetInt32(SoundInfoRecord::Duration, 0);
    UpdateSoundInfo(base, station, reference);
}

// A found file-37 record without its dates takes them from the file; otherwise the disk is left
// alone. A sound without a duration gets the estimate from its size.
void CompleteSoundInfo(int16_t base, int16_t station, const QString& reference, const QString& path,
                       int32_t& duration) {
    RecordImage record = SoundInfo();
    const bool undated = record.Text(SoundInfoRecord::DateCreated).startsWith(kNoDateYear) ||
                         record.Text(SoundInfoRecord::DateModified).startsWith(kNoDateYear);
    if (!undated || !Lib_Systeme::File_Exist(path, kInfoLabel, true)) return;

    const FileShellDetails details = FileDetails(path);
    if (duration == 0 && details.Size > 0) {
        duration = static_cast<int32_t>(std::nearbyint(details.Size / kBytesPerEstimatedMs));
    }
    if (TakeFileDetails(record, details, duration)) UpdateSoundInfo(base, station, reference);
}

}  // namespace

bool ChargerDonneesSonMorceau(int16_t base, int16_t station, const QString& reference,
                              const QString& other, QString& soundFile, int32_t& duration,
                              const QString& callerLabel) {
    Lib_Public::EntryTrace(kLoadLabel);
    const QString prefixedLabel = callerLabel + u':' + kLoadLabel;
    bool known = false;
    soundFile.clear();
    Lib_Public::TrapStep(prefixedLabel, [&] {
        const QString series = reference.left(3);
        if (IsOneOf(series, kFolderOnlySeries)) {
            soundFile = SoundPath(base, series, QStringLiteral("0"), reference, reference, other);
            known = true;
            return;
        }

        duration = 0;
        QString key = reference;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            base, Op::GetEqual, key, 0, DbFile::RecorderTracks, station, prefixedLabel);
        if (status == Status::Ok) {
            const RecordImage record = RecorderTrack();
            // CheckDrive answers the folder to use; the record keeps its own index.
            soundFile = SoundPath(base, series, record.Text(RecorderTrackRecord::FolderIndex),
                                  reference, reference, other);
            duration = record.Int32(RecorderTrackRecord::Duration);
            if (duration == 0) {
                duration = MeasureFoundRecord(base, station, reference, soundFile, prefixedLabel);
            }
            known = true;
        } else if (status == Status::KeyNotFound) {
            known = CreateFromTrack(base, station, reference, series, other, soundFile, duration);
        } else {
            Lib_Data_BTrieve_2::ReportUnexpectedRead(status, base, DbFile::RecorderTracks, key,
                                                     prefixedLabel);
        }
    });
    if (!known) duration = 0;
    return known;
}

void InfoFichierSon(int16_t base, int16_t station, const QString& reference,
                    int32_t defaultDuration, QString& soundFile, QDateTime& dateCreated,
                    QDateTime& dateModified, int32_t& size, int32_t& duration, bool refresh) {
    Lib_Public::EntryTrace(kInfoLabel);
    ChargerDonneesSonMorceau(base, station, reference, QString(), soundFile, duration, kInfoLabel);
    if (duration == 0 && defaultDuration > 0) duration = defaultDuration;
    dateCreated = StoredDate(kNoDate);
    dateModified = dateCreated;

    Lib_Public::TrapStep(kInfoLabel, [&] {
        QString key = reference;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            base, Op::GetEqual, key, 0, DbFile::SoundInfo, station, kInfoLabel);
        if (status == Status::KeyNotFound) {
            CreateSoundInfo(base, station, reference, soundFile, duration);
        } else if (status != Status::Ok) {
            // Nothing was read: the buffer holds some other sound's record, which must be neither
            // written back under this reference nor answered as this sound's.
            Lib_Data_BTrieve_2::ReportUnexpectedRead(status, base, DbFile::SoundInfo, key,
                                                     kInfoLabel);
            RecordImage record = SoundInfo();
            record.Clear();
            record.SetText(SoundInfoRecord::DateCreated, kNoDate);
            record.SetText(SoundInfoRecord::DateModified, kNoDate);
        } else if (refresh) {
            RefreshSoundInfo(base, station, reference, soundFile, duration);
        } else {
            CompleteSoundInfo(base, station, reference, soundFile, duration);
        }
    });

    Lib_Public::TrapStep(kInfoLabel, [&] {
        RecordImage record = SoundInfo();
        // The caller sees the duration known even where the record has none; it is not written.
        if (duration > 0 && record.Int32(SoundInfoRecord::Duration) == 0) {
            record.SetInt32(SoundInfoRecord::Duration, duration);
        }
        dateCreated = StoredDate(record.Text(SoundInfoRecord::DateCreated));
        dateModified = StoredDate(record.Text(SoundInfoRecord::DateModified));
        size = record.Int32(SoundInfoRecord::Size);
        duration = record.Int32(SoundInfoRecord::Duration);
    });
}

}  // namespace Lib_Charger
