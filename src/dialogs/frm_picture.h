// The picture window "Image": shows the picture of the artist or track being edited on the Music
// Story tab, in a square the picture is stretched to. The tab loads it, has ChargerImage
// show a file and shows it, not modal; while it is loaded the sheet has it follow the record.
#pragma once

#include <QWidget>

#include "shell/window_holder.h"

class QLabel;

class FrmPicture : public QWidget {
public:
    // Loads the window when it is not loaded (placed at its saved place), not shown.
    static FrmPicture* Load(QWidget* owner);
    // The loaded window, or null.
    static FrmPicture* Loaded();

    // Shows the picture file FichierImage (Windows form) stretched to a square of its longer side,
    // at most the window's design size, and sizes the window to it unless the window is
    // minimised or maximised. A missing, empty or unreadable file clears the picture, shows
    // "Image absente" instead and leaves the window's size. Either way the caption becomes the
    // path. The window is not shown.
    void ChargerImage(const QString& FichierImage);

    static inline const QString DesignCaption = QStringLiteral("Image");

    // The picture at its shown size; it does not follow later changes of the window's size.
    QLabel* Img = nullptr;

    ~FrmPicture() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit FrmPicture(QWidget* owner);
    void Form_Load();
    void Form_Unload();
    void ClearPicture();

    bool unloaded_ = false;
    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmPicture> holder_;
};
