// The duplication step of track_duplication.h: file copies that replace what the new code had, the
// copied sound's folder given to the new track's recorder records, and the cue points of each
// station replaced as a whole by the source's.
#include "records/track_duplication.h"

#include <QByteArray>
#include <QDateTime>
#include <vector>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/sound_folders.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/picture_files.h"
#include "records/track_delete.h"
#include "records/track_edit_buffer.h"
#include "sound/sound_records.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "system/files.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

const QString kLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_01_Morceau_Duplication");
const QString kNotReplaced = QStringLiteral("Impossible de remplacer le fichier: ");
constexpr int kCuePointSuffix = 3;
constexpr int kCodeWidth = 8;

QString TrackCode(const QString& code) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(code, fill, kCodeWidth);
}

Lib_Data_BTrieve::KeyRange CuePoints(int16_t base, int16_t station, const QString& code) {
    return {.base = base,
            .station = station,
            .fileNo = DbFile::CuePoints,
            .keyNo = 0,
            .low = code + QString(kCuePointSuffix, QChar(0)),
            .high = code + QString(kCuePointSuffix, QChar(0xFF)),
            .label = kLabel};
}

// The new code's cue points on one station become a copy of the source's.
void CopyCuePoints(int16_t base, int16_t station, const QString& source, const QString& code) {
    if (!Lib_Records::DeleteRecordsInRange(CuePoints(base, station, code), [] { return false; })) {
        return;
    }
    // Read first, written after: an insert moves the file's place and record buffer.
    std::vector<QByteArray> points;
    QByteArray& buffer = Db.DbRecordBuffer[DbFile::CuePoints];
    Lib_Data_BTrieve::WalkKeyRange(CuePoints(base, station, source), [&](const QString&) {
        points.push_back(buffer);
        return true;
    });
    for (const QByteArray& point : points) {
        buffer = point;
        RecordImage(CuePointRecord::Layout, buffer).SetText(CuePointRecord::TrackCode, code);
        QString key(11, u' ');
        // A failed insert has been reported by the call; the next point may still go in.
        Lib_Data_BTrieve::BTRieveStatus(base, Op::Insert, key, 0, DbFile::CuePoints, station,
                                        kLabel);
    }
}

Lib_Data_BTrieve::KeyRange RecorderRecords(int16_t base, int16_t station, const QString& code) {
    return {.base = base,
            .station = station,
            .fileNo = DbFile::RecorderTracks,
            .keyNo = 0,
            .low = code,
            .high = code,
            .label = kLabel};
}

// The index of the sound folder the track's sound lies in, as its recorder record on the station
// leads the sound lookup there (an index without a folder is spread by the track's number);
// empty without a record.
QString FolderIndexOf(int16_t base, int16_t station, const QString& code) {
    QString index;
    Lib_Data_BTrieve::WalkKeyRange(RecorderRecords(base, station, code), [&](const QString&) {
        index = RecordImage(RecorderTrackRecord::Layout, Db.DbRecordBuffer[DbFile::RecorderTracks])
                    .Text(RecorderTrackRecord::FolderIndex);
        return false;
    });
    if (index.isEmpty()) return index;
    return Lib_Public::CheckDrive(base, Lib_Public::SerieDeRepertoire(code.left(3)), index, code);
}

// Every recorder record of the track on the station takes the folder index, so that the track's
// sound is looked for in that folder.
void SetFolderIndex(int16_t base, int16_t station, const QString& code, const QString& index) {
    Lib_Data_BTrieve::WalkKeyRange(RecorderRecords(base, station, code), [&](const QString&) {
        RecordImage record(RecorderTrackRecord::Layout, Db.DbRecordBuffer[DbFile::RecorderTracks]);
        if (record.Text(RecorderTrackRecord::FolderIndex) == index) return true;
        record.SetText(RecorderTrackRecord::FolderIndex, index);
        QString key = code;
        Lib_Data_BTrieve_2::ChangeWentThrough(
            Lib_Data_BTrieve::BTRieveStatus(base, Op::Update, key, 0, DbFile::RecorderTracks,
                                            station, kLabel),
            base, DbFile::RecorderTracks, key, kLabel);
        return true;
    });
}

void CopySound(int16_t base, int16_t station, const QString& source, const QString& code,
               int16_t firstStation, int16_t lastStation) {
    QString sourceFile;
    int32_t duration = 0;
    if (!Lib_Charger::ChargerDonneesSonMorceau(base, station, source, QString(), sourceFile,
                                               duration, kLabel)) {
        return;
    }
    Lib_Public::EclateRepFicExt(sourceFile);
    QString soundFile = Program.PathParts.Rep + code.trimmed() + Program.PathParts.Ext;
    if (!Lib_Records::CopyOver(sourceFile, soundFile, kNotReplaced, kLabel)) return;
    // The copy lies beside the source, in the folder of the source's index; the new track's
    // records, made by its save, name the series' first folder.
    const QString index = FolderIndexOf(base, station, source);
    if (!index.isEmpty()) {
        for (int16_t n = firstStation; n <= lastStation; ++n) {
            Lib_Public::TrapStep(kLabel, [&] { SetFolderIndex(base, n, code, index); });
        }
    }

    QDateTime created = QDateTime::currentDateTime();
    QDateTime modified = created;
    int32_t size = 0;
    Lib_Charger::InfoFichierSon(base, station, code, 0, soundFile, created, modified, size,
                                duration, true);
    // A failed read other than a missing record has been reported by the call.
    QString key = code;
    if (Lib_Data_BTrieve::BTRieveStatus(base, Op::GetEqual, key, 0, DbFile::RecorderTracks, station,
                                        kLabel) != Status::Ok) {
        return;
    }
    for (int16_t n = firstStation; n <= lastStation; ++n) {
        Lib_Public::TrapStep(kLabel, [&] { CopyCuePoints(base, n, source, code); });
    }
}

void Duplicate(int16_t base, int16_t station, int16_t firstStation, int16_t lastStation) {
    TrackEditData& edit = TrackEditBuffer;
    if (!edit.DuplicateMode) return;
    edit.DuplicateMode = false;
    const QString source = edit.DuplicateSource.trimmed();
    const QString code = edit.Code.trimmed();
    if (source.isEmpty() || code.isEmpty() || source == code) return;
    const BaseDescriptor& folders = Site.Bases[size_t(base)];
    const QString notes = folders.NotesFolder + QStringLiteral("Disque\\");
    if (edit.DuplicateImage) {
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Records::CopyOver(folders.TrackImageFolder + source + QStringLiteral(".jpg"),
                                  folders.TrackImageFolder + code + QStringLiteral(".jpg"),
                                  kNotReplaced, kLabel);
        });
    }
    if (edit.DuplicateNote) {
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Records::CopyOver(notes + source + QStringLiteral(".rtf"),
                                  notes + code + QStringLiteral(".rtf"), kNotReplaced, kLabel);
        });
    }
    if (edit.DuplicateSound) {
        Lib_Public::TrapStep(kLabel, [&] {
            CopySound(base, station, TrackCode(edit.DuplicateSource), TrackCode(edit.Code),
                      firstStation, lastStation);
        });
    }
}

}  // namespace

namespace Lib_MusicStory {

void CommandButton_01_Sauvegarder_01_Action_01_Morceau_Duplication(
    int16_t base, int16_t station, int16_t /*kind*/, QString& /*code*/, QString& /*label*/,
    int16_t& firstStation, int16_t& lastStation) {
    Lib_Public::EntryTrace(kLabel);
    if (base < 0 || size_t(base) >= Site.Bases.size()) return;
    Lib_Public::TrapStep(kLabel, [&] { Duplicate(base, station, firstStation, lastStation); });
}

}  // namespace Lib_MusicStory
