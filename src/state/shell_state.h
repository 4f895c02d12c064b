// What the shell windows keep for the whole run and the rest of the program reads: the look
// (skin, layout flag, display scale), whether the please-wait window is up, and the stand-by in
// the notification area.
#pragma once

#include <cstdint>

struct ShellState {
    // The skin number, 0 to 20 (20: no skin); 0 until the look is initialised.
    int32_t LookStyle = 0;
    // The per-skin layout flag (0 or 1) the main window reads to size its tabs.
    int32_t LookVariant = 0;
    // 1.25 on a screen of exactly 120 pixels per logical inch, else 1.0; 0 until initialised.
    float DisplayScale = 0.0f;
    // The please-wait window is loaded.
    bool FrmMsgLoaded = false;
    // The program is in stand-by; the main window reads it when an incident arrives.
    bool StandbyActive = false;
    // The notification-area icon's clicks reach Lib_SysTray::WindowProc.
    bool TrayHookActive = false;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern ShellState Shell;
