// The criteria records of track_criteria_keys.h: the table of the 29 criteria, the key texts a
// track gives for each, the single-record writer and the rebuild of one station.
#include "records/track_criteria_keys.h"

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_edit_buffer.h"
#include "shell/please_wait.h"
#include "state/db_state.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
using T = TrackEditData;

const QString kSaveLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_01_Morceau");
const QString kWriterLabel =
    QStringLiteral("Lib_MusicStory:CommandButton_01_Sauvegarder_01_Action_01_Morceau_Fqdbx29");

constexpr int kKeyTextWidth = 10;
constexpr int kCodeWidth = 8;
constexpr int kTitleWidth = 40;
constexpr int kPlaces = 10;  // authors, composers and performers: 10 codes of 5 characters
constexpr int kPlaceWidth = 5;

// How a criterion turns its field into key texts.
enum class Rule : uint8_t {
    Artists,        // the main artist, then the second one when there is one
    Year,           // the 4 characters of the year when its value is not 0
    Bpm,            // "00" and 3 digits when not 0
    Digit,          // the number's first character when not 0
    EachCharacter,  // one per character that is not a blank
    Yes,            // "O" when the flag is set
    Quota,          // the quota's letter for 1 to 4
    Code,           // the code when it is not blank
    EachPlace,      // one per 5-character place that is not blank
    Duration,       // 5 digits when 1 second or more
};

struct Criterion {
    const char* code;
    bool musicOnly;
    Rule rule;
    QString T::*text = nullptr;
    int32_t T::*number = nullptr;
    bool T::*flag = nullptr;
};

// In writing order: criterion n is entry n - 1.
const Criterion kCriteria[Lib_Records::kTrackCriteria] = {
    {"ARTIS", false, Rule::Artists},
    {"ANNEE", true, Rule::Year, &T::Year},
    {"BPM  ", true, Rule::Bpm, nullptr, &T::Bpm},
    {"COULE", true, Rule::Digit, nullptr, &T::Colour},
    {"PUIS1", true, Rule::Digit, nullptr, &T::PowerStart},
    {"PUIS2", true, Rule::Digit, nullptr, &T::PowerMiddle},
    {"PUIS3", true, Rule::Digit, nullptr, &T::PowerEnd},
    {"STYLE", true, Rule::Digit, nullptr, &T::Style},
    {"TYPES", true, Rule::Digit, nullptr, &T::TrackType},
    {"TEMP1", true, Rule::Digit, nullptr, &T::TempoStart},
    {"TEMP2", true, Rule::Digit, nullptr, &T::TempoMiddle},
    {"TEMP3", true, Rule::Digit, nullptr, &T::TempoEnd},
    {"VOIX ", true, Rule::EachCharacter, &T::Voices},
    {"SONOR", true, Rule::EachCharacter, &T::Sonorities},
    {"LIB01", true, Rule::EachCharacter, &T::FreeList1},
    {"LIB02", true, Rule::EachCharacter, &T::FreeList2},
    {"LIB03", true, Rule::EachCharacter, &T::FreeList3},
    {"TRANC", false, Rule::EachCharacter, &T::ActiveSlots},
    {"LIVE ", false, Rule::Yes, nullptr, nullptr, &T::Live},
    {"OPENA", false, Rule::Yes, nullptr, nullptr, &T::OpenAir},
    {"QUOTA", true, Rule::Quota},
    {"CODEI", true, Rule::Code, &T::StartCode},
    {"CODEO", true, Rule::Code, &T::EndCode},
    {"LABEL", true, Rule::Code, &T::RecordLabelCode},
    {"DISTR", true, Rule::Code, &T::DistributorCode},
    {"AUTEU", true, Rule::EachPlace, &T::Authors},
    {"COMPO", true, Rule::EachPlace, &T::Composers},
    {"INTER", true, Rule::EachPlace, &T::Performers},
    {"DUREE", false, Rule::Duration},
};

// The quota's value for quota 1 (French) to 4 (new talent).
constexpr char16_t kQuotaValues[] = {u'O', u'N', u'-', u'1'};

QString Pad(const QString& text, int width) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(text, fill, width);
}

QString Digits(int32_t value, int width) {
    return Lib_Public::N2S(value, int16_t(width), 0, QStringLiteral("0"));
}

// Jingles, liners, rubrics and information carry a letter prefix; music codes begin with digits.
bool IsMusicCode(const QString& code) {
    const QString prefix = code.left(3);
    return prefix >= QStringLiteral("000") && prefix <= QStringLiteral("999");
}

QStringList KeyTexts(const Criterion& criterion, const TrackEditData& edit) {
    const QString code = QLatin1String(criterion.code);
    const QString blanks4(4, u' ');
    QStringList keys;
    switch (criterion.rule) {
        case Rule::Artists:
            keys << code + edit.MainArtistCode;
            if (!BlankText::IsBlank(edit.SecondArtistCode)) keys << code + edit.SecondArtistCode;
            break;
        case Rule::Year:
            if (Lib_Public::Val(edit.Year) != 0) keys << code + Pad(edit.Year, 4) + u' ';
            break;
        case Rule::Bpm:
            if (edit.Bpm != 0) keys << code + QStringLiteral("00") + Digits(edit.Bpm, 3);
            break;
        case Rule::Digit: {
            const int32_t value = edit.*criterion.number;
            if (value != 0) keys << code + QString::number(value).left(1) + blanks4;
            break;
        }
        case Rule::EachCharacter: {
            // Every character that is not a blank counts, wherever it lies in the field: a blank
            // place before the last code must not drop that code.
            const QString& field = edit.*criterion.text;
            for (QChar c : field) {
                if (c != u' ') keys << code + c + blanks4;
            }
            break;
        }
        case Rule::Yes:
            if (edit.*criterion.flag) keys << code + u'O' + blanks4;
            break;
        case Rule::Quota:
            if (edit.Quota >= 1 && edit.Quota <= 4) {
                keys << code + QChar(kQuotaValues[edit.Quota - 1]) + blanks4;
            }
            break;
        case Rule::Code:
            if (!BlankText::IsBlank(edit.*criterion.text)) keys << code + edit.*criterion.text;
            break;
        case Rule::EachPlace: {
            const QString& field = edit.*criterion.text;
            for (int i = 0; i < kPlaces; ++i) {
                const QString place = field.mid(i * kPlaceWidth, kPlaceWidth);
                if (!BlankText::IsBlank(place)) keys << code + place;
            }
            break;
        }
        case Rule::Duration:
            if (edit.PlayDuration >= 1) keys << code + Digits(edit.PlayDuration, 5);
            break;
    }
    return keys;
}

RecordImage TrackKey() {
    return RecordImage(TrackKeyRecord::Layout, Db.DbRecordBuffer[DbFile::TrackKeys]);
}

// The criteria other programs keep up: the save leaves them in place and only renames them.
bool KeptByOthers(const QString& criterion) {
    return criterion == QStringLiteral("BANKS") || criterion.startsWith(QStringLiteral("MUR"));
}

// Removes the track's criteria records but the kept ones, whose title follows the track's. Each
// delete loses the walk's position, so the walk starts again from the track code; it ends once a
// walk deletes nothing (a refused delete is reported and passed over, a failed read ends it).
void ClearOldCriteria(int16_t base, int16_t station, const QString& code, const QString& title) {
    const Lib_Data_BTrieve::KeyRange range{.base = base,
                                           .station = station,
                                           .fileNo = DbFile::TrackKeys,
                                           .keyNo = 2,
                                           .low = code,
                                           .high = code,
                                           .label = kSaveLabel};
    const QString storedTitle = Pad(title, kTitleWidth);
    for (bool deleted = true; deleted;) {
        deleted = false;
        Lib_Data_BTrieve::WalkKeyRange(range, [&](const QString&) {
            RecordImage record = TrackKey();
            QString key = code;
            if (KeptByOthers(record.Text(TrackKeyRecord::Criterion))) {
                if (record.Text(TrackKeyRecord::Title) != storedTitle) {
                    record.SetText(TrackKeyRecord::Title, title);
                    Lib_Data_BTrieve_2::ChangeWentThrough(
                        Lib_Data_BTrieve::BTRieveStatus(base, Op::Update, key, 2, DbFile::TrackKeys,
                                                        station, kSaveLabel),
                        base, DbFile::TrackKeys, key, kSaveLabel);
                }
                return true;
            }
            if (!Lib_Data_BTrieve_2::ChangeWentThrough(
                    Lib_Data_BTrieve::BTRieveStatus(base, Op::Delete, key, 2, DbFile::TrackKeys,
                                                    station, kSaveLabel),
                    base, DbFile::TrackKeys, key, kSaveLabel)) {
                return true;
            }
            deleted = true;
            return false;
        });
    }
}

QString WaitText(const QString& waitTitle, int16_t station) {
    return waitTitle + u':' + QString::number(station) + QStringLiteral(": 05/10");
}

}  // namespace

namespace Lib_MusicStory {

void CommandButton_01_Sauvegarder_01_Action_01_Morceau_Fqdbx29(int16_t base, int16_t station,
                                                               QString trackCode, QString keyText,
                                                               QString title) {
    Lib_Public::EntryTrace(kWriterLabel);
    Lib_Public::TrapStep(kWriterLabel, [&] {
        const QString fullKey = Pad(keyText, kKeyTextWidth) + Pad(trackCode, kCodeWidth);
        QString key = fullKey;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            base, Op::GetEqual, key, 0, DbFile::TrackKeys, station, kWriterLabel);
        if (status != Status::Ok && status != Status::KeyNotFound) {
            // The buffer and the position are not this record's: an update would overwrite
            // whichever record the file was last positioned on. The call has reported it.
            return;
        }
        const bool created = status == Status::KeyNotFound;
        RecordImage record = TrackKey();
        if (created) record.Clear();
        record.SetText(TrackKeyRecord::Criterion, fullKey.left(5));
        record.SetText(TrackKeyRecord::CriterionValue, fullKey.mid(5, 5));
        record.SetText(TrackKeyRecord::TrackCode, trackCode);
        record.SetText(TrackKeyRecord::Title, title);
        key = created ? QString(18, u' ') : fullKey;
        Lib_Data_BTrieve_2::ChangeWentThrough(
            Lib_Data_BTrieve::BTRieveStatus(base, created ? Op::Insert : Op::Update, key, 0,
                                            DbFile::TrackKeys, station, kWriterLabel),
            base, DbFile::TrackKeys, key, kWriterLabel);
    });
}

}  // namespace Lib_MusicStory

namespace Lib_Records {

std::array<QStringList, kTrackCriteria> TrackCriteriaKeyTexts(const TrackEditData& edit,
                                                              const QString& trackCode) {
    std::array<QStringList, kTrackCriteria> keys;
    const bool music = IsMusicCode(trackCode);
    for (int n = 0; n < kTrackCriteria; ++n) {
        if (kCriteria[n].musicOnly && !music) continue;
        keys[size_t(n)] = KeyTexts(kCriteria[n], edit);
    }
    return keys;
}

void RebuildTrackCriteria(int16_t base, int16_t station, const QString& trackCode,
                          const QString& titleText, const QString& waitTitle,
                          const TrackEditData& edit) {
    const QString code = Pad(trackCode, kCodeWidth);
    Lib_Main::SetFrmMsgText(WaitText(waitTitle, station));
    Lib_Public::TrapStep(kSaveLabel, [&] { ClearOldCriteria(base, station, code, titleText); });
    std::array<QStringList, kTrackCriteria> keys;
    Lib_Public::TrapStep(kSaveLabel, [&] { keys = TrackCriteriaKeyTexts(edit, code); });
    for (int n = 0; n < kTrackCriteria; ++n) {
        Lib_Main::SetFrmMsgText(WaitText(waitTitle, station) + QStringLiteral(": ") +
                                Digits(n + 1, 2));
        for (const QString& key : keys[size_t(n)]) {
            Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau_Fqdbx29(
                base, station, code, key, titleText);
        }
    }
}

}  // namespace Lib_Records
