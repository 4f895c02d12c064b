// The track delete of track_delete.h: per station the eleven record steps and the three counter
// steps, then the track's files. A station stops at its first failure and the delete with it, so
// that no station loses the counters of a track it still holds and no file goes before its records.
#include "records/track_delete.h"

#include <QDate>
#include <array>
#include <vector>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_counters.h"
#include "shell/please_wait.h"
#include "sound/sound_records.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "system/files.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
using Lib_Data_BTrieve::KeyRange;
using Lib_Records::TrackCountedCodes;

const QString kLabel = QStringLiteral("Lib_MusicStory:SupprimeMorceau");

constexpr int kSteps = 15;
constexpr int kFilesStep = 1;
constexpr int kRunningOrderStep = 9;
constexpr int kCategoryStep = 13;
constexpr int kSubjectStep = 14;
constexpr int kArtistStep = 15;
constexpr int kBroadcastKeyWidth = 11;
constexpr int kEventKeyWidth = 19;
constexpr int kEventDateWidth = 8;
// Each pass of a range delete removes one record; a track has far fewer in any file.
constexpr int kMaxPasses = 10000;

const QString kSoundKind = QStringLiteral("Son");
const QString kSoundNotDeleted = QStringLiteral("Impossible de supprimer le fichier son: ");

// How the range of a record step is made from the track code.
enum class RangeKind {
    Code,           // the code to the code
    RecorderStack,  // "REC" and the code from its fourth character on
    CodeAndThree,   // the code followed by 3 characters of code 0, to 3 of code 255
    CodeAndTwo,     // the same with 2 characters
    BroadcastKey,   // "M" and the code, blank-padded to 11 characters
};

struct RecordStep {
    int step;
    const char* mark;  // after the step number in the progress text
    int16_t fileNo;
    int16_t keyNo;
    RangeKind range;
};

// Step 9, the running order from today on, sits between 8 and 10 (see RunningOrder).
const RecordStep kRecordSteps[] = {
    {2, "", SubjectStackRecord::Layout.fileNo, 0, RangeKind::Code},
    {3, "", CategoryStackRecord::Layout.fileNo, 0, RangeKind::Code},
    {4, "", CategoryStackRecord::Layout.fileNo, 0, RangeKind::RecorderStack},
    {5, "", DbFile::RecorderTracks, 0, RangeKind::Code},
    {6, ": FQDBx29", DbFile::TrackKeys, 2, RangeKind::Code},
    {7, "", DbFile::CuePoints, 0, RangeKind::CodeAndThree},
    {8, "", TrackInfoRecord::Layout.fileNo, 0, RangeKind::CodeAndTwo},
    {10, "", DbFile::SoundInfo, 0, RangeKind::Code},
    {11, "", BroadcastCodeRecord::Layout.fileNo, 0, RangeKind::BroadcastKey},
    {12, "", DbFile::Tracks, 0, RangeKind::Code},
};

QString Filler(int count, char16_t code) {
    return QString(count, QChar(code));
}

std::pair<QString, QString> RangeOf(RangeKind kind, const QString& code) {
    switch (kind) {
        case RangeKind::RecorderStack: {
            const QString key = QStringLiteral("REC") + code.mid(3);
            return {key, key};
        }
        case RangeKind::CodeAndThree: return {code + Filler(3, 0), code + Filler(3, 0xFF)};
        case RangeKind::CodeAndTwo: return {code + Filler(2, 0), code + Filler(2, 0xFF)};
        case RangeKind::BroadcastKey: {
            QString fill = QStringLiteral(" ");
            const QString key =
                Lib_Public::Calibre(QStringLiteral("M") + code, fill, kBroadcastKeyWidth);
            return {key, key};
        }
        case RangeKind::Code: break;
    }
    return {code, code};
}

}  // namespace

namespace Lib_Records {

bool DeleteRecordsInRange(KeyRange range, const std::function<bool()>& keep) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool deleted = false;
        bool failed = false;
        Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString& key) {
            if (keep()) return true;
            QString found = key;
            if (Lib_Data_BTrieve::BTRieveStatus(range.base, Op::Delete, found, range.keyNo,
                                                range.fileNo, range.station,
                                                range.label) == Status::Ok) {
                deleted = true;
                // A delete loses the walk's place: the next walk starts at the deleted key.
                range.low = key;
            } else {
                failed = true;
            }
            return false;
        });
        if (failed) return false;
        if (!deleted) return Db.DbStatus == Status::Ok || Db.DbStatus == Status::EndOfFile;
    }
    Lib_Public::ReportError(
        range.label, ErrNo::InvalidCall,
        QStringLiteral("Suppression sans fin dans le fichier ") + QString::number(range.fileNo));
    return false;
}

}  // namespace Lib_Records

namespace {

// The delete of the track on one station. Run tells whether all of it went through.
class StationDelete {
public:
    StationDelete(int16_t base, int16_t station, const QString& code)
        : base_(base), station_(station), code_(code) {}

    bool Run() {
        // What the station counts for the track, read before its record goes.
        const TrackCountedCodes counted =
            Lib_Records::StoredCounted(base_, station_, code_, TrackCountedCodes(), kLabel);
        if (Db.DbStatus != Status::Ok && Db.DbStatus != Status::KeyNotFound) return false;
        // A station without the track counts it nowhere, not even in the blank category's entry.
        const bool held = Db.DbStatus == Status::Ok;
        // A missing track leaves the title of the record read before in the buffer.
        title_ = RecordImage(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks])
                     .Text(TrackRecord::Title)
                     .trimmed();
        for (const RecordStep& step : kRecordSteps) {
            if (step.step == kRunningOrderStep + 1 && !RunningOrder()) return false;
            Wait(step.step, QLatin1String(step.mark));
            const auto [low, high] = RangeOf(step.range, code_);
            if (!Trapped([&] {
                    return Lib_Records::DeleteRecordsInRange(
                        Range(step.fileNo, step.keyNo, low, high), [] { return false; });
                })) {
                return false;
            }
        }
        // The track leaves the counters of its own codes and joins none.
        bool moved = true;
        Wait(kCategoryStep);
        if (held) {
            moved = Trapped([&] {
                        return Lib_Records::TakeCategoryCounters(base_, station_, counted, kLabel);
                    }) &&
                    moved;
        }
        Wait(kSubjectStep);
        if (held) {
            moved = Trapped([&] {
                        return Lib_Records::TakeSubjectCounters(base_, station_, counted, kLabel);
                    }) &&
                    moved;
        }
        Wait(kArtistStep);
        if (held) {
            moved = Trapped([&] {
                        return Lib_Records::TakeArtistCounters(base_, station_, counted, kLabel);
                    }) &&
                    moved;
        }
        return moved;
    }

    const QString& Title() const { return title_; }
    // The progress text shown last.
    const QString& LastText() const { return lastText_; }

private:
    template <class Step>
    bool Trapped(Step&& step) {
        return Lib_Public::TrapStepAnswer(kLabel, std::forward<Step>(step));
    }

    KeyRange Range(int16_t fileNo, int16_t keyNo, const QString& low, const QString& high) const {
        return {.base = base_,
                .station = station_,
                .fileNo = fileNo,
                .keyNo = keyNo,
                .low = low,
                .high = high,
                .label = kLabel};
    }

    void Wait(int step, const QString& mark = QString()) {
        lastText_ = title_ + u':' + QString::number(station_) + QStringLiteral(": ") +
                    Lib_Public::N2S(step, 2, 0, QStringLiteral("0")) + u'/' +
                    QString::number(kSteps) + mark;
        Lib_Main::SetFrmMsgText(lastText_);
    }

    // The track's sound events from today on.
    bool RunningOrder() {
        Wait(kRunningOrderStep, QStringLiteral(": Conducteur"));
        const QString low = Lib_Public::D2S(QDate::currentDate()).left(kEventDateWidth) +
                            Filler(kEventKeyWidth - kEventDateWidth, 0);
        const QString trackCode = code_.trimmed();
        return Trapped([&] {
            return Lib_Records::DeleteRecordsInRange(
                Range(DbFile::EventHistory, 0, low, Filler(kEventKeyWidth, 0xFF)), [&] {
                    const RecordImage event(EventHistoryRecord::Layout,
                                            Db.DbRecordBuffer[DbFile::EventHistory]);
                    return event.Text(EventHistoryRecord::ElementFamily) != kSoundKind ||
                           event.Text(EventHistoryRecord::SoundReference).trimmed() != trackCode;
                });
        });
    }

    int16_t base_;
    int16_t station_;
    QString code_;
    QString title_;
    QString lastText_;
};

void DeleteIfThere(const QString& path) {
    if (Lib_Systeme::File_Exist(path, kLabel, true)) {
        Lib_Systeme::File_Delete(path, kLabel, Lib_Systeme::FileOp::DeleteDefault, 0);
    }
}

// The picture, note and sound files of the track and the sound's twin; false when the sound file
// stays. The twin goes in any case: it serves the sound of a track the base no longer holds.
bool DeleteFiles(int16_t base, const QString& code, const QString& soundFile) {
    const BaseDescriptor& folders = Site.Bases[size_t(base)];
    DeleteIfThere(folders.TrackImageFolder + code + QStringLiteral(".jpg"));
    DeleteIfThere(folders.NotesFolder + QStringLiteral("Disque\\") + code + QStringLiteral(".rtf"));
    if (soundFile.isEmpty()) return true;
    DeleteIfThere(soundFile);
    const bool soundStays = Lib_Systeme::File_Exist(soundFile, kLabel, true);
    if (soundStays) {
        Lib_Public::ShowMessageBox(kSoundNotDeleted + QStringLiteral("\r\n\r\n") + soundFile,
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption);
    }
    QString twin = soundFile;
    twin.replace(QStringLiteral(".s48"), QStringLiteral(".gpx"), Qt::CaseInsensitive);
    DeleteIfThere(twin);
    return !soundStays;
}

Lib_MusicStory::TrackDeleteResult Delete(int16_t base, const QString& code) {
    using Lib_MusicStory::TrackDeleteResult;
    // Found before the recorder record that names it is deleted.
    QString soundFile;
    int32_t duration = 0;
    if (!Lib_Charger::ChargerDonneesSonMorceau(base, 0, code, QString(), soundFile, duration,
                                               kLabel)) {
        soundFile.clear();
    }
    const int16_t stationCount = Site.Bases[size_t(base)].StationCount;
    QString firstTitle;
    QString lastText;
    for (int16_t station = 1; station <= stationCount; ++station) {
        StationDelete remove(base, station, code);
        if (!remove.Run()) return TrackDeleteResult::Failed;
        if (station == 1) firstTitle = remove.Title();
        lastText = remove.LastText();
    }
    Lib_Main::SetFrmMsgText(firstTitle + QStringLiteral(":1: ") +
                            Lib_Public::N2S(kFilesStep, 2, 0, QStringLiteral("0")) + u'/' +
                            QString::number(kSteps));
    bool deleted = false;
    Lib_Public::TrapStep(kLabel,
                         [&] { deleted = DeleteFiles(base, code.trimmed(), soundFile.trimmed()); });
    // The files step, first of a station's steps, went last: the window is left where the
    // stations' steps ended, at the last station's last one.
    Lib_Main::SetFrmMsgText(lastText);
    return deleted ? TrackDeleteResult::Ok : TrackDeleteResult::Failed;
}

}  // namespace

namespace Lib_MusicStory {

TrackDeleteResult SupprimeMorceau(int16_t NoBase, const QString& trackCode, bool& Result) {
    Lib_Public::EntryTrace(kLabel);
    TrackDeleteResult result = TrackDeleteResult::Failed;
    Result = false;
    if (NoBase < 0 || size_t(NoBase) >= Site.Bases.size()) return result;
    // Records under a blank code would be every track's.
    if (BlankText::IsBlank(trackCode)) return result;
    Lib_Public::TrapStep(kLabel, [&] { result = Delete(NoBase, trackCode); });
    // Left false whatever happened, it would tell a caller that a delete that went through failed.
    Result = result == TrackDeleteResult::Ok;
    return result;
}

}  // namespace Lib_MusicStory
