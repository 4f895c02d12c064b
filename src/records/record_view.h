// What the station music records work on: the page that shows them, handed to each call. The page
// owns every control named here; the records rebuild its sheets, fill its trees, put a tree's pick
// into its search bar and read its "save on every station" items. A control it lacks is null.
#pragma once

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;
namespace PropertyGrid {
class Grid;
}

namespace Lib_Records {

class RecordView {
public:
    // PropertyGridMS: the artist (kind 0) and the track (kind 1) sheet; null for another kind.
    virtual PropertyGrid::Grid* RecordSheet(int16_t kind) = 0;
    // TreeViewMS: the artist (0) and the title (1) tree; null for another index.
    virtual QTreeWidget* MusicTree(int index) = 0;

    // The search bar a pick fills: the artist (0) and title (1) texts, the "Artiste", "Titre" and
    // "Période" boxes (0 to 2) and the hidden label of the artist picked last.
    virtual QLineEdit* SearchText(int index) = 0;
    virtual QCheckBox* SearchCheck(int index) = 0;
    virtual QLabel* PickedArtistId() = 0;
    // The "Rechercher" button, and its click as the user's would run it.
    virtual QWidget* SearchButton() = 0;
    virtual void SearchClick() = 0;

    // Whether saved edits of an existing artist (kind 0) or track (kind 1) go to every station:
    // the check mark of the kind's menu item.
    virtual bool SaveOnAllStations(int16_t kind) = 0;

protected:
    ~RecordView() = default;
};

}  // namespace Lib_Records
