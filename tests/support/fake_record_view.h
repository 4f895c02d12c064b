// A stand-in for the page the station music records work on: the test hands it the sheets, trees
// and search bar controls it needs (any left null is missing, as on a page without it), counts
// the "Rechercher" clicks and says which "save on every station" items are ticked.
#pragma once

#include <array>

#include "records/record_view.h"

class FakeRecordView : public Lib_Records::RecordView {
public:
    std::array<PropertyGrid::Grid*, 2> sheets{};
    std::array<QTreeWidget*, 2> trees{};
    std::array<QLineEdit*, 2> searchTexts{};
    std::array<QCheckBox*, 3> searchChecks{};
    QLabel* artistId = nullptr;
    QWidget* searchButton = nullptr;
    int searchClicks = 0;
    std::array<bool, 2> allStations{};

    PropertyGrid::Grid* RecordSheet(int16_t kind) override { return At(sheets, kind); }
    QTreeWidget* MusicTree(int index) override { return At(trees, index); }
    QLineEdit* SearchText(int index) override { return At(searchTexts, index); }
    QCheckBox* SearchCheck(int index) override { return At(searchChecks, index); }
    QLabel* PickedArtistId() override { return artistId; }
    QWidget* SearchButton() override { return searchButton; }
    void SearchClick() override { ++searchClicks; }
    bool SaveOnAllStations(int16_t kind) override {
        return kind >= 0 && size_t(kind) < allStations.size() && allStations[size_t(kind)];
    }

private:
    template <class T, size_t N>
    static T At(const std::array<T, N>& items, int index) {
        return index >= 0 && size_t(index) < N ? items[size_t(index)] : T{};
    }
};
