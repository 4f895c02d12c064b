// The pointer records of pointer_records.h. The pointers of one type of one sound lie in the key
// range code + type + "00" to code + type + "99", so one get-greater-or-equal finds the first.
#include "database/pointer_records.h"

#include <cmath>
#include <limits>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"

namespace Lib_Public {

namespace {

const QString kPointerLabel = QStringLiteral("Lib_Public:ChargerPointeur");
const QString kVolumeLabel = QStringLiteral("Lib_Public:ChargerPointeurVolume");
constexpr int16_t kPointerFile = DbFile::CuePoints;
constexpr int16_t kVolumeType = 8;
// "--" in this field makes the volume negative.
constexpr const FieldDef& kVolumeSign = CuePointRecord::At31;

// Reads the first pointer of the type into the record buffer of file 31; false when the sound has
// none or the read failed (reported).
bool ReadFirstPointer(int16_t base, int16_t station, const QString& soundCode, int16_t pointerType,
                      const QString& label) {
    const QString typeKey = soundCode + N2S(pointerType, 1, 0, QStringLiteral("0"));
    const QString highKey = typeKey + QStringLiteral("99");

    QString key = typeKey + QStringLiteral("00");
    const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
        base, RecordManager::Op::GetGreaterOrEqual, key, 0, kPointerFile, station, label);
    if (status == RecordManager::Status::EndOfFile) return false;
    if (status != RecordManager::Status::Ok) {
        Lib_Data_BTrieve_2::ErreurBTrieve(base, kPointerFile, key, label, 0, 0);
        return false;
    }
    // The record found belongs to a later type or another sound.
    return key <= highKey;
}

QString PointerText(const FieldDef& field) {
    return RecordImage(CuePointRecord::Layout, Db.DbRecordBuffer[kPointerFile]).Text(field);
}

// A value field rounded to a whole number (halves to even); a value beyond 32 bits is a fault.
int32_t WholeValue(const FieldDef& field, const QString& label) {
    const double value = std::nearbyint(Val(PointerText(field)));
    if (!(value >= std::numeric_limits<int32_t>::min() &&
          value <= std::numeric_limits<int32_t>::max())) {
        ReportError(label, ErrNo::Overflow, QStringLiteral("Overflow: %1").arg(value));
        return 0;
    }
    return int32_t(value);
}

}  // namespace

void ChargerPointeur(int16_t base, int16_t station, const QString& soundCode, int16_t pointerType,
                     int32_t& firstValue, int32_t& secondValue) {
    EntryTraceScreen(kPointerLabel);
    firstValue = 0;
    secondValue = 0;
    bool found = false;
    TrapStep(kPointerLabel, [&] {
        found = ReadFirstPointer(base, station, soundCode, pointerType, kPointerLabel);
    });
    if (!found) return;
    TrapStep(kPointerLabel,
             [&] { firstValue = WholeValue(CuePointRecord::FirstValue, kPointerLabel); });
    TrapStep(kPointerLabel,
             [&] { secondValue = WholeValue(CuePointRecord::SecondValue, kPointerLabel); });
}

void ChargerPointeurVolume(int16_t base, int16_t station, const QString& soundCode, float& volume) {
    EntryTraceScreen(kVolumeLabel);
    volume = 0;
    bool found = false;
    TrapStep(kVolumeLabel, [&] {
        found = ReadFirstPointer(base, station, soundCode, kVolumeType, kVolumeLabel);
    });
    if (!found) return;
    TrapStep(kVolumeLabel, [&] {
        volume = float(Val(PointerText(CuePointRecord::FirstValue)) / 100.0);
        if (PointerText(kVolumeSign) == u"--") volume = -volume;
    });
}

}  // namespace Lib_Public
