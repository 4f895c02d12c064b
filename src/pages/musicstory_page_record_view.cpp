// What the station music records work on, taken from the page's own controls: the artist and
// track sheets, the two trees, the search bar a pick fills and its "Rechercher" click, and the
// two "save on every station" items.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "pages/musicstory_page.h"
#include "platform/propertygrid/property_grid.h"

namespace {

constexpr int16_t kArtist = 0;
constexpr int16_t kTrack = 1;

// An element of the page's array, null outside it as the view promises.
template <class Control, size_t N>
Control* ElementOf(const std::array<Control*, N>& controls, int index) {
    return index >= 0 && size_t(index) < N ? controls[size_t(index)] : nullptr;
}

}  // namespace

PropertyGrid::Grid* MusicStoryPage::RecordSheet(int16_t kind) {
    return ElementOf(PropertyGridMS, kind);
}

QTreeWidget* MusicStoryPage::MusicTree(int index) {
    return ElementOf(TreeViewMS, index);
}

QLineEdit* MusicStoryPage::SearchText(int index) {
    return ElementOf(TexteMS, index);
}

QCheckBox* MusicStoryPage::SearchCheck(int index) {
    return ElementOf(CheckMSMain, index);
}

QLabel* MusicStoryPage::PickedArtistId() {
    return LabelArtisteId;
}

QWidget* MusicStoryPage::SearchButton() {
    return CommandButtonCnxMusicStory[1];
}

void MusicStoryPage::SearchClick() {
    CommandButtonCnxMusicStory_Click(1);
}

// Unticked until the main window hands its menu items over.
bool MusicStoryPage::SaveOnAllStations(int16_t kind) {
    QAction* item = kind == kArtist  ? MnuArtSaveAllStations
                    : kind == kTrack ? MnuMorSaveAllStations
                                     : nullptr;
    return item != nullptr && item->isChecked();
}
