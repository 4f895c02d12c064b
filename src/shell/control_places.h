// Design places of the windows' controls: in twips, relative to the panel, frame or tab control
// that holds them, at TwipsPerPixel twips a pixel. The main window's page layout finds a control by
// its object name ("Name_i" for element i of a control array), so a control gets its name here too.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "core/settings_files.h"

namespace ControlPlacing {

struct ControlPlace {
    const char* name;
    int left;
    int top;
    int width;
    int height;
};

// A design rectangle in twips.
struct TwipsPlace {
    int left;
    int top;
    int width;
    int height;
};

// The rectangle in pixels, each length rounded to the nearest pixel.
inline QRect PixelRect(const TwipsPlace& place) {
    auto px = [](int twips) { return qRound(double(twips) / TwipsPerPixel); };
    return {px(place.left), px(place.top), px(place.width), px(place.height)};
}

// "Name_i" for element i of a control array, "Name" when element is -1.
inline QString ElementName(const char* name, int element) {
    QString text = QLatin1String(name);
    if (element >= 0) text += QLatin1Char('_') + QString::number(element);
    return text;
}

inline void SetTwipsGeometry(QWidget* control, double left, double top, double width,
                             double height) {
    control->setGeometry(int(left) / TwipsPerPixel, int(top) / TwipsPerPixel,
                         int(width) / TwipsPerPixel, int(height) / TwipsPerPixel);
}

// Names the control and puts it at its design place.
inline void PlaceControl(QWidget* control, const ControlPlace& place, int element) {
    control->setObjectName(ElementName(place.name, element));
    SetTwipsGeometry(control, place.left, place.top, place.width, place.height);
}

}  // namespace ControlPlacing
