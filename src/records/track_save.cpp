// The track save of track_save.h: the ten steps of one station, the code of a track never saved,
// the filing of its picture and the snapshot that the next save compares against.
#include "records/track_save.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <vector>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/new_code.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "records/picture_files.h"
#include "records/track_counters.h"
#include "records/track_criteria_keys.h"
#include "records/track_edit_buffer.h"
#include "records/track_record_columns.h"
#include "shell/please_wait.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "system/files.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
using Lib_Records::TrackCountedCodes;

const QString kLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_01_Morceau");

constexpr int kCodeWidth = 8;
constexpr int kInfoKeyWidth = 10;
constexpr int kSubjectPlaces = 15;
constexpr int kSubjectWidth = 5;
constexpr int kSteps = 10;
constexpr int kTitleWidth = 40;
constexpr int kTitleStartWidth = 30;
constexpr int kExportLabelWidth = TrackColumns::kInfoExportLabelWidth;
constexpr int kWebTextWidth = TrackColumns::kInfoWebTextWidth;
// Each pass of the subject-stack scan deletes one record; a track has far fewer.
constexpr int kMaxStackPasses = 1000;

constexpr int16_t kSubjectStacks = SubjectStackRecord::Layout.fileNo;
constexpr int16_t kCategoryStacks = CategoryStackRecord::Layout.fileNo;
constexpr int16_t kTrackInfo = TrackInfoRecord::Layout.fileNo;
const QString kInfoKind = QStringLiteral("03");
const QString kFirstOrder = QStringLiteral("000001");

// The code prefix of a new track, by Nature (music, jingle, liner, rubric, information).
const char* const kNaturePrefixes[] = {"000", "JIN", "LIN", "RUB", "INF"};

// The sound kind letter of the recorder table's keys, by code prefix; music codes and any other
// prefix take "*".
struct KindLetter {
    const char* prefix;
    char16_t letter;
};
const KindLetter kKindLetters[] = {
    {"JIN", u'J'}, {"LIN", u'L'}, {"RUB", u'R'}, {"INF", u'I'}, {"PRE", u'P'},
};

QString Pad(const QString& text, int width) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(text, fill, width);
}

QString NaturePrefix(int32_t nature) {
    const bool known = nature >= 0 && size_t(nature) < std::size(kNaturePrefixes);
    return QLatin1String(kNaturePrefixes[known ? size_t(nature) : 0]);
}

QString KindLetterOf(const QString& code) {
    const QString prefix = code.left(3);
    if (prefix >= QStringLiteral("000") && prefix <= QStringLiteral("999"))
        return QStringLiteral("*");
    for (const KindLetter& kind : kKindLetters) {
        if (prefix == QLatin1String(kind.prefix)) return QString(QChar(kind.letter));
    }
    return QStringLiteral("*");
}

QString WaitText(const QString& waitTitle, int16_t station, int step) {
    return waitTitle + u':' + QString::number(station) + QStringLiteral(": ") +
           Lib_Public::N2S(step, 2, 0, QStringLiteral("0")) + u'/' + QString::number(kSteps);
}

// The fifteen subject places of a packed field, blank places as empty entries.
std::array<QString, kSubjectPlaces> SubjectPlaces(const QString& field) {
    std::array<QString, kSubjectPlaces> places;
    for (int i = 0; i < kSubjectPlaces; ++i) {
        const QString place = Pad(field.mid(i * kSubjectWidth, kSubjectWidth), kSubjectWidth);
        if (!BlankText::IsBlank(place)) places[size_t(i)] = place;
    }
    return places;
}

// The save of the track on one station. Run tells whether every record was written; the call
// that failed has told the user.
class StationSave {
public:
    StationSave(int16_t base, int16_t station, const QString& waitTitle, const QString& titleText,
                const TrackEditData& edit)
        : base_(base),
          station_(station),
          code_(edit.Code),
          waitTitle_(waitTitle),
          titleText_(titleText),
          edit_(edit),
          duration_(Lib_Public::N2S(edit.PlayDuration, 6, 0, QStringLiteral("0"))) {}

    bool Run() {
        // The station's counters hold what its stored track says, which the save overwrites.
        const TrackCountedCodes before = Lib_Records::StoredCounted(
            base_, station_, code_, Lib_Records::CountedAtLastSave(edit_));
        const TrackCountedCodes now = Lib_Records::CountedNow(edit_);
        Wait(1);
        // A station whose track record was not written keeps its companion records and counters
        // as they are, in step with the track it still holds.
        if (!Trapped([&] { return TrackRecord(); })) return false;
        // The counters follow the track record just written whatever befalls the steps between.
        bool saved = true;
        Wait(2);
        saved = Trapped([&] { return SubjectStacks(before); }) && saved;
        Wait(3);
        saved = Trapped([&] { return CategoryStack(before); }) && saved;
        Wait(4);
        saved = Trapped([&] { return RecorderTrack(); }) && saved;
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Records::RebuildTrackCriteria(base_, station_, code_, titleText_, waitTitle_,
                                              edit_);
        });
        Wait(6);
        saved = Trapped([&] { return TrackInfo(); }) && saved;
        Wait(7);
        saved = Trapped([&] {
                    return Lib_Records::MoveCategoryCounters(base_, station_, before, now);
                }) &&
                saved;
        Wait(8);
        saved = Trapped([&] {
                    return Lib_Records::MoveSubjectCounters(base_, station_, before, now);
                }) &&
                saved;
        Wait(9);
        saved = Trapped([&] {
                    return Lib_Records::MoveArtistCounters(base_, station_, before, now);
                }) &&
                saved;
        Wait(10);
        return saved;
    }

private:
    template <class Step>
    bool Trapped(Step&& step) {
        return Lib_Public::TrapStepAnswer(kLabel, std::forward<Step>(step));
    }

    void Wait(int step) { Lib_Main::SetFrmMsgText(WaitText(waitTitle_, station_, step)); }

    int16_t Call(int16_t op, QString& key, int16_t fileNo) {
        return Lib_Data_BTrieve::BTRieveStatus(base_, op, key, 0, fileNo, station_, kLabel);
    }

    bool Changed(int16_t status, int16_t fileNo, const QString& key) {
        return Lib_Data_BTrieve_2::ChangeWentThrough(status, base_, fileNo, key, kLabel);
    }

    // Get equal by key 0; sets created_ to whether the station lacks the record. A failed read
    // (reported by the call) leaves the record unknown.
    bool Lookup(int16_t fileNo, const QString& key) {
        QString found = key;
        const int16_t status = Call(Op::GetEqual, found, fileNo);
        if (status != Status::Ok && status != Status::KeyNotFound) return false;
        created_ = status == Status::KeyNotFound;
        return true;
    }

    // Inserts the record buffer of fileNo when created_, else updates the record read last.
    bool Write(int16_t fileNo, const QString& key, int keyWidth) {
        QString used = created_ ? QString(keyWidth, u' ') : key;
        return Changed(Call(created_ ? Op::Insert : Op::Update, used, fileNo), fileNo, used);
    }

    bool TrackRecord() {
        if (!Lookup(DbFile::Tracks, code_)) return false;
        QByteArray& record = Db.DbRecordBuffer[DbFile::Tracks];
        Lib_Records::TrackToRecord(edit_, record, created_, QDate::currentDate());
        internetInfo_ =
            RecordImage(TrackRecord::Layout, record).Text(TrackRecord::HasInternetInfo) ==
            QStringLiteral("O");
        return Write(DbFile::Tracks, code_, kCodeWidth);
    }

    void FillStack(RecordImage& stack, const QString& stackCode) const {
        if (created_) {
            stack.Clear();
            stack.SetText(TrackStackFields::At13, kFirstOrder);
            stack.SetText(TrackStackFields::At19, kFirstOrder);
        }
        stack.SetText(TrackStackFields::TrackCode, code_);
        stack.SetText(TrackStackFields::StackCode, stackCode);
        stack.SetText(TrackStackFields::MainArtistName, edit_.MainArtistLabel);
        stack.SetText(TrackStackFields::Title, titleText_);
        stack.SetText(TrackStackFields::PlayDurationLow, duration_.mid(2, 4));
        stack.SetText(TrackStackFields::PlayDurationHigh, duration_.left(2));
    }

    // stored: the subjects of the station's stored track, which a station that missed a save
    // still has stacks for; they leave with those the last save wrote.
    bool SubjectStacks(const TrackCountedCodes& stored) {
        std::array<QString, kSubjectPlaces> toAdd = SubjectPlaces(edit_.Subjects);
        const std::array<QString, kSubjectPlaces> saved = SubjectPlaces(edit_.SavedSubjects);
        const std::array<QString, kSubjectPlaces> held = SubjectPlaces(stored.Subjects);
        std::vector<QString> removed(saved.begin(), saved.end());
        removed.insert(removed.end(), held.begin(), held.end());
        for (QString& place : removed) {
            if (std::find(toAdd.begin(), toAdd.end(), place) != toAdd.end()) place.clear();
        }
        const Lib_Data_BTrieve::KeyRange range{.base = base_,
                                               .station = station_,
                                               .fileNo = kSubjectStacks,
                                               .keyNo = 0,
                                               .low = code_,
                                               .high = code_,
                                               .label = kLabel};
        // A delete loses the walk's place: the walk starts again from the track code.
        bool deleted = true;
        bool failed = false;
        for (int pass = 0; deleted && !failed && pass < kMaxStackPasses; ++pass) {
            deleted = false;
            Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString& key) {
                const QString stackCode =
                    RecordImage(SubjectStackRecord::Layout, Db.DbRecordBuffer[kSubjectStacks])
                        .Text(TrackStackFields::StackCode);
                if (stackCode.isEmpty()) return true;
                const auto kept = std::find(toAdd.begin(), toAdd.end(), stackCode);
                if (kept != toAdd.end()) {
                    kept->clear();
                    return true;
                }
                if (std::find(removed.begin(), removed.end(), stackCode) == removed.end()) {
                    return true;
                }
                QString found = key;
                if (Changed(Call(Op::Delete, found, kSubjectStacks), kSubjectStacks, found)) {
                    deleted = true;
                } else {
                    failed = true;
                }
                return false;
            });
            // The walk has reported a read that failed other than by the end of the file.
            if (!deleted && Db.DbStatus != Status::Ok && Db.DbStatus != Status::EndOfFile) {
                failed = true;
            }
        }
        if (failed) return false;
        for (const QString& subject : toAdd) {
            if (subject.isEmpty()) continue;
            created_ = true;
            RecordImage stack(SubjectStackRecord::Layout, Db.DbRecordBuffer[kSubjectStacks]);
            FillStack(stack, subject);
            if (!Write(kSubjectStacks, code_, kCodeWidth)) return false;
        }
        return true;
    }

    // The track keeps one category stack record, moved to the new category in place. It is
    // written when the category differs from what the last save wrote or from what this station
    // holds (a station that missed a save, or lacks the track), and for a duplicate.
    bool CategoryStack(const TrackCountedCodes& stored) {
        const QString category = Pad(edit_.CategoryCode, kSubjectWidth);
        const bool changed = category != Pad(edit_.SavedCategoryCode, kSubjectWidth) ||
                             category != Pad(stored.CategoryCode, kSubjectWidth);
        if (!changed && !edit_.DuplicateMode) return true;
        if (!Lookup(kCategoryStacks, code_)) return false;
        RecordImage stack(CategoryStackRecord::Layout, Db.DbRecordBuffer[kCategoryStacks]);
        FillStack(stack, category);
        return Write(kCategoryStacks, code_, kCodeWidth);
    }

    bool RecorderTrack() {
        if (!Lookup(DbFile::RecorderTracks, code_)) return false;
        RecordImage record(RecorderTrackRecord::Layout, Db.DbRecordBuffer[DbFile::RecorderTracks]);
        namespace R = RecorderTrackRecord;
        if (created_) {
            record.Clear();
            record.SetText(R::FolderIndex, QStringLiteral("0"));
            record.SetText(R::SoundState, QStringLiteral("N"));
            record.SetInt32(R::Duration, 0);
            record.SetText(R::SoundType, QStringLiteral("S"));
            record.SetText(R::SoundFormat, QStringLiteral("s48"));
            record.SetText(R::State, QStringLiteral("0"));
        }
        const QString letter = KindLetterOf(code_);
        const QString title = Pad(titleText_, kTitleWidth);
        record.SetText(R::Code, code_);
        record.SetText(R::ArtistKeyLetter, letter);
        record.SetText(R::ArtistCode, Pad(edit_.MainArtistCode, kSubjectWidth));
        record.SetText(R::ArtistKeyCode, code_);
        record.SetText(R::CategoryKeyLetter, letter);
        record.SetText(R::CategoryCode, edit_.CategoryCode);
        record.SetText(R::CategoryKeyCode, code_);
        record.SetText(R::TitleKeyLetter, letter);
        record.SetText(R::Title, title.left(kTitleStartWidth));
        record.SetText(R::TitleKeyCode, code_);
        record.SetText(R::ArtistName, edit_.MainArtistLabel);
        record.SetText(R::TitleEnd, title.mid(kTitleStartWidth));
        record.SetText(R::Reserved, QString());
        return Write(DbFile::RecorderTracks, code_, kCodeWidth);
    }

    bool TrackInfo() {
        const QString key = code_ + kInfoKind;
        if (!Lookup(kTrackInfo, key)) return false;
        if (!internetInfo_) {
            if (created_) return true;
            QString found = key;
            return Changed(Call(Op::Delete, found, kTrackInfo), kTrackInfo, found);
        }
        RecordImage info(TrackInfoRecord::Layout, Db.DbRecordBuffer[kTrackInfo]);
        if (created_) info.Clear();
        info.SetText(TrackInfoRecord::TrackCode, code_);
        info.SetText(TrackInfoRecord::InfoKind, kInfoKind);
        info.SetText(TrackInfoRecord::InfoText, Pad(edit_.ExportLabel, kExportLabelWidth) +
                                                    Pad(edit_.GoogleId, kWebTextWidth) +
                                                    Pad(edit_.WebAddress, kWebTextWidth));
        return Write(kTrackInfo, key, kInfoKeyWidth);
    }

    int16_t base_;
    int16_t station_;
    QString code_;
    QString waitTitle_;
    QString titleText_;
    const TrackEditData& edit_;
    QString duration_;  // the play duration as six digits, split over two fields of the stacks
    bool created_ = false;
    bool internetInfo_ = false;
};

// The picture goes into the base's track pictures under the code.
void FilePicture(int16_t base, TrackEditData& edit) {
    const QString code = edit.Code.trimmed();
    if (code.isEmpty()) return;
    Lib_Records::FilePicture(
        Site.Bases[size_t(base)].TrackImageFolder + code + QStringLiteral(".jpg"), edit.ImageFile,
        false, kLabel);
}

void TakeSnapshot(TrackEditData& edit) {
    edit.SavedMainArtistCode = edit.MainArtistCode;
    edit.SavedSecondArtistCode = edit.SecondArtistCode;
    edit.SavedCategoryCode = edit.CategoryCode;
    edit.SavedSubjects = edit.Subjects;
    edit.SavedPlayDuration = edit.PlayDuration;
}

Lib_MusicStory::TrackSaveResult Save(int16_t base, int16_t kind, QString& trackCode,
                                     const QString& title, int16_t& firstStation,
                                     int16_t& lastStation) {
    using Lib_MusicStory::TrackSaveResult;
    TrackEditData& edit = TrackEditBuffer;
    const int16_t stationCount = Site.Bases[size_t(base)].StationCount;
    // A track never saved is created on every station of the base.
    if (BlankText::IsBlank(trackCode)) {
        firstStation = 1;
        lastStation = stationCount;
    } else {
        if (firstStation == -1) firstStation = 1;
        if (lastStation == -1) lastStation = stationCount;
    }
    Lib_Main::AfficherFrmMsg(-1, kLabel);
    const QString titleText = Lib_Public::TitreDuMorceau(edit.Label, edit.Version, true, false);

    QString code = trackCode;
    if (BlankText::IsBlank(code)) {
        if (kind == 1) {
            const QString prefix = NaturePrefix(edit.Nature);
            const QString next =
                Lib_Data_BTrieve_2::New_Code(base, firstStation, prefix, QStringLiteral("00001"),
                                             QStringLiteral("ZZZZZ"), DbFile::Tracks);
            if (!BlankText::IsBlank(next)) code = prefix + next;
        }
        // Records under a blank code would belong to no track.
        if (BlankText::IsBlank(code)) {
            Lib_Public::ShowMessageBox(
                QStringLiteral("Aucun code libre pour ce morceau: il n'a pas été enregistré."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
            return TrackSaveResult::Failed;
        }
    }
    code = Pad(code, kCodeWidth);
    edit.Code = code;
    trackCode = code;

    bool allSaved = true;
    for (int16_t station = firstStation; station <= lastStation; ++station) {
        StationSave save(base, station, title, titleText, edit);
        if (!save.Run()) allSaved = false;
    }
    FilePicture(base, edit);
    // After a failure the snapshot stays as it was, so that saving again redoes the moves of the
    // stations that missed them; the stations that took them compare against what they hold.
    if (!allSaved) return TrackSaveResult::Failed;
    TakeSnapshot(edit);
    return TrackSaveResult::Ok;
}

}  // namespace

namespace Lib_MusicStory {

TrackSaveResult CommandButton_01_Sauvegarder_01_Action_01_Morceau(
    int16_t base, int16_t /*station*/, int16_t kind, QString& trackCode, const QString& title,
    const QString& /*version*/, int16_t& firstStation, int16_t& lastStation) {
    Lib_Public::EntryTrace(kLabel);
    TrackSaveResult result = TrackSaveResult::Failed;
    if (base < 0 || size_t(base) >= Site.Bases.size()) return result;
    Lib_Public::TrapStep(
        kLabel, [&] { result = Save(base, kind, trackCode, title, firstStation, lastStation); });
    return result;
}

}  // namespace Lib_MusicStory
