// The application palette changed for one scope: the desktop's colours as a test wants them, put
// back at scope end however the test ends.
#pragma once

#include <QApplication>
#include <QPalette>

class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(saved_); }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

private:
    QPalette saved_;
};
