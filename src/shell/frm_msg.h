// The please-wait window: a borderless, top-most banner centred at the top of the screen, with
// rounded corners, the title "Patientez S.V.P." over its shadow and the step text of the long work
// in progress. Lib_Main::AfficherFrmMsg loads and unloads it.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

#include "shell/window_holder.h"

class QLabel;

class FrmMsg : public QWidget {
public:
    // The loaded window, loaded (not shown) when it is not; Load never shows it.
    static FrmMsg* Load();
    // The loaded window, or null.
    static FrmMsg* Loaded();
    // Unloads the window when it is loaded.
    static void Unload();

    static inline const QString Caption = QStringLiteral("Ondivox");
    static inline const QString Title = QStringLiteral("Patientez S.V.P.");
    // The step text until a caller writes its own.
    static inline const QString DesignText = QStringLiteral("Ondivox");

    // The title and its shadow (index 1, drawn under index 0), and the step text.
    std::array<QLabel*, 2> LabelPatientez{};
    QLabel* LabelMsgInit = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FrmMsg();
    void Form_Load();
    void Form_Unload();

    // The gradient and the border, drawn once for the window's size: each new step text repaints
    // the strip under it.
    QPixmap background_;

    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmMsg> holder_;
};
