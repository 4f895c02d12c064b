// The reads of itunes_records.h. The feed works on copies: the file buffers are shared, and the
// next read of the same file would change a record still being written out.
#include "podcast/itunes_records.h"

#include "core/blank_text.h"
#include "database/db_call.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "podcast/itunes_feed.h"
#include "state/db_state.h"

namespace Podcast {

std::optional<QByteArray> ReadByKey0(int16_t base, int16_t station, const RecordLayout& layout,
                                     const QString& key) {
    QString callKey = key;
    const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
        base, RecordManager::Op::GetEqual, callKey, 0, layout.fileNo, station, kITunesFeedLabel);
    if (status != RecordManager::Status::Ok) return std::nullopt;
    return Db.DbRecordBuffer[size_t(layout.fileNo)];
}

QString PictureAddress(int16_t base, int16_t station, const QString& ownerId) {
    std::optional<QByteArray> picture =
        ReadByKey0(base, station, PodcastImageRecord::Layout, ownerId);
    if (!picture) return {};
    return BlankText::Trim(RecordImage(PodcastImageRecord::Layout, *picture)
                               .Text(PodcastImageRecord::ItunesPictureAddress));
}

}  // namespace Podcast
