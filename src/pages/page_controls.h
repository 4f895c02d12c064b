// What the page builders of the main window share: a control given its object name and its
// design place in twips, as the page layout finds and moves it.
#pragma once

#include "core/control_places.h"
#include "mainwindow/page_layout.h"

namespace PageControls {

inline QString Element(const char* name, int index) {
    return ControlPlacing::ElementName(name, index);
}

// Names the control and puts it at its design place, relative to its parent.
template <typename W>
W* Placed(W* control, const QString& objectName, const Lib_Resize::TwipsRect& place) {
    control->setObjectName(objectName);
    ControlPlacing::SetTwipsGeometry(control, place.left, place.top, place.width, place.height);
    return control;
}

}  // namespace PageControls
