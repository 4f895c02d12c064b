// What the page builders of the main window share: a control given its object name and its
// design place in twips, as the page layout finds and moves it.
#pragma once

#include <QComboBox>
#include <span>

#include "pages/page_layout.h"
#include "shell/control_places.h"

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

// Fills a search bar's fixed list, wide enough for its longest entry, with entry selected current.
inline void FillList(QComboBox* combo, std::span<const char* const> entries, int selected = 0) {
    combo->clear();
    qsizetype longest = 0;
    for (const char* entry : entries) {
        combo->addItem(QString::fromUtf8(entry));
        longest = qMax(longest, combo->itemText(combo->count() - 1).size());
    }
    combo->setCurrentIndex(selected);
    combo->setMinimumContentsLength(int(longest) + 1);
}

}  // namespace PageControls
