// Label lookups of the music sheets: a track's title from file 22 and an exclusion's label from
// the code tables of file 21, with a one-entry cache for the exclusion.
#include "records/label_lookups.h"

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/program_state.h"

namespace Lib_Records {

int16_t MusicRecordStation(int16_t base) {
    if (base < 0 || base >= int16_t(Program.BaseCurrentStation.size())) return 1;
    const int32_t station = Program.BaseCurrentStation[base];
    return station < 1 ? int16_t(1) : int16_t(station);
}

}  // namespace Lib_Records

namespace Lib_MusicStory {

QString LibMorceau(int16_t base, int16_t station, const QString& trackCode) {
    const QString label = QStringLiteral("Lib_MusicStory:LibMorceau");
    Lib_Public::EntryTrace(label);
    QString result;
    Lib_Public::TrapStep(label, [&] {
        if (BlankText::IsBlank(trackCode)) return;
        QString key = trackCode;
        if (Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetEqual, key, 0, 22, station,
                                            label) != 0) {
            return;
        }
        RecordImage track(TrackRecord::Layout, Db.DbRecordBuffer[22]);
        if (BlankText::IsBlank(track.Text(TrackRecord::Title))) {
            // The track list reads the title back from the buffer, so the fallback goes there.
            track.SetText(TrackRecord::Title, QStringLiteral("Morceau: ") + trackCode);
        }
        result = BlankText::Trim(track.Text(TrackRecord::Title));
    });
    return result;
}

}  // namespace Lib_MusicStory

namespace Lib_Web {

namespace {

// Keyed by base and station too: the same code may mean another exclusion elsewhere.
struct ExclusionCache {
    bool filled = false;
    int16_t base = 0;
    int16_t station = 0;
    QString code;
    QString label;
};
ExclusionCache& Cache() {
    static ExclusionCache cache;
    return cache;
}

// The cache holds one base's labels: a fresh run may read another base.
const FreshRun::Registration kFreshRun([] { Cache() = ExclusionCache(); });

}  // namespace

QString LibExclusion(int16_t base, int16_t station, const QString& code) {
    const QString procedure = QStringLiteral("Lib_Web:LibExclusion");
    Lib_Public::EntryTrace(procedure);
    ExclusionCache& cache = Cache();
    if (cache.filled && cache.base == base && cache.station == station && cache.code == code) {
        return cache.label;
    }
    if (code.trimmed().isEmpty()) return QString();
    QString label = QStringLiteral("Exclusion: ") + code;
    Lib_Public::TrapStep(procedure, [&] {
        QString key = QStringLiteral("EXCLU") + code;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetEqual,
                                                               key, 0, 21, station, procedure);
        if (status == 0) {
            label = RecordImage(CodeRecord::Layout, Db.DbRecordBuffer[21])
                        .Text(CodeRecord::Label)
                        .trimmed();
        }
        // A failure other than a missing code has been reported by the call.
    });
    cache = ExclusionCache{true, base, station, code, label};
    return label;
}

void ForgetExclusionCache() {
    Cache() = ExclusionCache();
}

}  // namespace Lib_Web
