// Design places of the transfer panels' controls: in twips, relative to the frame or tab control
// that holds them, as the main window's page layout reads them before it stretches some of them.
// The layout finds a control by its object name, so each control gets its name here too.
#pragma once

#include <QString>
#include <QWidget>

#include "core/settings_files.h"

namespace Lib_UL {

struct ControlPlace {
    const char* name;
    int left;
    int top;
    int width;
    int height;
};

// Names the control ("Name_i" for element i of a control array, "Name" when element is -1) and
// puts it at its design place.
inline void PlaceControl(QWidget* control, const ControlPlace& place, int element) {
    QString name = QLatin1String(place.name);
    if (element >= 0) name += QLatin1Char('_') + QString::number(element);
    control->setObjectName(name);
    control->setGeometry(place.left / TwipsPerPixel, place.top / TwipsPerPixel,
                         place.width / TwipsPerPixel, place.height / TwipsPerPixel);
}

}  // namespace Lib_UL
