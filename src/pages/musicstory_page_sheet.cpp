// The Music Story page's property sheets: the user's edits and button presses on PropertyGridMS
// reach the records' handlers with their element index, and the note opener that the sheets' note
// buttons use.
#include "pages/musicstory_page.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_sheet_handlers.h"
#include "records/note_opening.h"
#include "records/track_sheet_handlers.h"

void MusicStoryPage::ConnectMusicStorySheets() {
    for (size_t i = 0; i < PropertyGridMS.size(); ++i) {
        PropertyGrid::Grid* grid = PropertyGridMS[i];
        if (grid == nullptr) continue;
        const auto index = int16_t(i);
        connect(
            grid, &PropertyGrid::Grid::ValueChanged, this,
            [this, index](PropertyGrid::Item* item) { PropertyGridMS_ValueChanged(index, item); });
        connect(grid, &PropertyGrid::Grid::InplaceButtonDown, this,
                [this, index](PropertyGrid::Button* button) {
                    PropertyGridMS_InplaceButtonDown(index, button);
                });
    }
}

// Element 0 is the artist sheet, element 1 the track sheet.
void MusicStoryPage::PropertyGridMS_ValueChanged(int16_t index, PropertyGrid::Item* item) {
    if (index == 1) {
        Lib_Records::TrackSheet_ValueChanged(*this, item);
    } else {
        Lib_Records::PropertyGridMS_ValueChanged(*this, index, item);
    }
}

void MusicStoryPage::PropertyGridMS_InplaceButtonDown(int16_t index, PropertyGrid::Button* button) {
    if (index == 1) {
        Lib_Records::TrackSheet_InplaceButtonDown(*this, button);
    } else {
        Lib_Records::PropertyGridMS_InplaceButtonDown(*this, index, button);
    }
}

void MusicStoryPage::AfficherNote(const QString& title, const QString& file, bool openIfMissing,
                                  const QString& artistId, const QString& trackId) {
    Lib_Records::AfficherNote(window(), title, file, openIfMissing, artistId, trackId);
}
