// The error window: never shown, it lends its error icon to the tray while incidents wait during
// stand-by, and receives the icon's clicks on the main window's behalf.
#pragma once

#include <QWidget>

class FrmError : public QWidget {
public:
    // The window, loaded on first use and kept until the program ends.
    static FrmError* Instance();

private:
    FrmError();
};
