// The debug screen: a window with one list where every procedure writes its label at its entry
// while "Mode Debug Ecran" is on, newest line first. It opens on the first such line, with the
// program's look at its saved place; closing it saves the place and switches the screen trace off.
#pragma once

#include <QWidget>

#include "shell/window_holder.h"

class QListWidget;

class FrmDebugEcran : public QWidget {
public:
    // The loaded window, loaded and shown on first use; null when the program has no windows.
    static FrmDebugEcran* Instance();

    // Adds a line at the top; a list of more than 2,000 lines is cleared first.
    void AddLine(const QString& line);
    QListWidget* ListeDebug() const { return list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FrmDebugEcran();
    void Form_Load();
    QListWidget* list_;
    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmDebugEcran> holder_;
};
