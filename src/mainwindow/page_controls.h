// What the page builders of the main window share: a control given its object name and its
// design place in twips, as the page layout finds and moves it.
#pragma once

#include <QString>
#include <QWidget>

#include "core/settings_files.h"
#include "mainwindow/page_layout.h"

namespace PageControls {

// "Name_i" for element i of a control array.
inline QString Element(const char* name, int index) {
    return QLatin1String(name) + QLatin1Char('_') + QString::number(index);
}

// Names the control and puts it at its design place, relative to its parent.
template <typename W>
W* Placed(W* control, const QString& objectName, const Lib_Resize::TwipsRect& place) {
    control->setObjectName(objectName);
    control->setGeometry(int(place.left) / TwipsPerPixel, int(place.top) / TwipsPerPixel,
                         int(place.width) / TwipsPerPixel, int(place.height) / TwipsPerPixel);
    return control;
}

}  // namespace PageControls
