// The clock window: the time of day in large digits, refreshed four times a second. Whether it
// was open when the program ended is kept in the settings file ([Timing] Affiche), so that the
// main window opens it again at the next start.
#pragma once

#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "shell/window_holder.h"

class QLabel;

class FrmChrono : public QWidget {
public:
    // What closes the window: the user (its close box or window menu), the program's code, the
    // session ending, or its owner going away.
    enum UnloadMode : int16_t { ControlMenu = 0, Code = 1, AppWindows = 2, Owner = 5 };

    // Loads the window when it is not loaded, then shows it (not modal), owned by owner.
    static FrmChrono* Open(QWidget* owner);
    // The loaded window, or null.
    static FrmChrono* Loaded();

    static inline const QString Caption = QStringLiteral("Ondivox Zunder");

    // The time as the clock shows it: "21:05:07".
    static QString TimeText(const QTime& time);

    QLabel* LabelHorloge = nullptr;
    QTimer TimerChrono;

    void Form_QueryUnload(bool& cancel, int16_t unloadMode);

    ~FrmChrono() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit FrmChrono(QWidget* owner);
    void Form_Load();
    void TimerChrono_Timer();
    void Form_Unload();

    bool unloaded_ = false;
    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmChrono> holder_;
};
