// The artist sheet's picture actions, and the few sheet helpers they share with the sheet's other
// edit handlers (artist_sheet_handlers.cpp): the lines are found by id on the artist sheet handed
// down, and the boxes are titled with the main window's caption.
#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;
struct ArtistEditData;
namespace PropertyGrid {
class Grid;
class Item;
}  // namespace PropertyGrid

namespace Lib_Records::ArtistSheet {

// The artist sheet as the handlers hold it: null once it is gone, when a dialog let events run.
using Sheet = QPointer<PropertyGrid::Grid>;

// The artist sheet's line or category id, or null (no sheet either).
PropertyGrid::Item* Line(PropertyGrid::Grid* sheet, int16_t id);
// The window of the artist sheet, owner of the dialogs it opens.
QWidget* MainWindow(PropertyGrid::Grid* sheet);
// A Yes/No question; true on Yes.
bool AskYes(const QString& text);
// A warning with an OK button.
void Warn(const QString& text);

// The picture line's new picture becomes the artist's picture file. Changed is not touched.
void PictureChanged(const PropertyGrid::Item& line, ArtistEditData& artist);
// Button 1 deletes, 2 shows, 3 imports the Music Story picture. Changed is not touched.
void PictureButton(const Sheet& sheet, int16_t button, ArtistEditData& artist);

}  // namespace Lib_Records::ArtistSheet
