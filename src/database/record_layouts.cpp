// The record type of each station-database file: the 38 files that have a record buffer, and the
// length of that buffer, which holds the whole image even where the file keeps less of it.
#include <algorithm>
#include <array>

#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
#include "database/records_sound.h"

namespace {

// Each entry is the address of a layout from the records headers, so a lookup copies nothing and
// the pointer it hands out stays valid for the whole run. The search goes by the file number
// inside the layout, not by position, so the order here is free, but a second entry with the same
// number would never be found.
constexpr std::array kLayouts = {
    &SettingsRecord::Layout,      &SalesRepRecord::Layout,         &BusinessSectorRecord::Layout,
    &ClientRecord::Layout,        &ProductRecord::Layout,          &ContractHeaderRecord::Layout,
    &SpotHeaderRecord::Layout,    &SpotDateRecord::Layout,         &PlanningRecord::Layout,
    &TvThirdPartyRecord::Layout,  &ArtistRecord::Layout,           &CodeRecord::Layout,
    &TrackRecord::Layout,         &SubjectStackRecord::Layout,     &CategoryStackRecord::Layout,
    &PriorityRecord::Layout,      &RecorderTrackRecord::Layout,    &AdRunningOrderRecord::Layout,
    &PlayedEventRecord::Layout,   &TrackKeyRecord::Layout,         &ClockTemplateRecord::Layout,
    &CuePointRecord::Layout,      &TrackInfoRecord::Layout,        &ArtistHistoryRecord::Layout,
    &TrackHistoryRecord::Layout,  &EventHistoryRecord::Layout,     &TitleReferenceRecord::Layout,
    &SoundInfoRecord::Layout,     &UnplayedTrackRecord::Layout,    &ConvertHeaderRecord::Layout,
    &ConvertDetailRecord::Layout, &PodcastEmissionRecord::Layout,  &PodcastArticleRecord::Layout,
    &PodcastImageRecord::Layout,  &TrackEquivalenceRecord::Layout, &BroadcastCodeRecord::Layout,
    &TitleTableRecord::Layout,    &BroadcastGapRecord::Layout,
};

}  // namespace

// A linear search that gives null for a number without an entry, so the caller has to test the
// result before using it.
const RecordLayout* LayoutOfFile(int16_t fileNo) {
    const auto found =
        std::find_if(kLayouts.begin(), kLayouts.end(),
                     [fileNo](const RecordLayout* layout) { return layout->fileNo == fileNo; });
    return found == kLayouts.end() ? nullptr : *found;
}

int32_t RecordBufferLength(int16_t fileNo) {
    const RecordLayout* layout = LayoutOfFile(fileNo);
    // A file without a layout has a buffer of length 0, which is no error.
    if (layout == nullptr) return 0;
    // File 22 stores 900 bytes of a 908-byte image and gets 908; file 36 stores 800 bytes around a
    // 795-byte image and gets 800.
    return std::max(layout->recordLength, layout->imageLength);
}
