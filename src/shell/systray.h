// Stand-by: the program leaves the screen and the task bar and lives as an icon in the desktop's
// notification area, whose menu brings the windows back or shows the about box. Lib_SysTray adds
// and removes the icon and routes its clicks; the tray window FrmSysTray, never shown, holds the
// menu and the list of the windows the stand-by hid.
#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "shell/window_holder.h"

class QAction;
class QMenu;

// The one icon of the notification area: the window it stands for, its picture and its tip (at
// most 64 characters).
struct TrayIconRecord {
    QPointer<QWidget> Window;
    QIcon Icon;
    QString Tip;
};
// Both reset by the fresh run of systray.cpp.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern TrayIconRecord TrayIconData;

extern QPointer<QWidget> TrayHookWindow;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace Lib_SysTray {

// The tips the main window gives the icon: in stand-by, and with incidents pending.
inline const QString kTip = QStringLiteral("Ondivox: Zunder");
inline const QString kTipIncidents = QStringLiteral("Ondivox: Zunder (Incidents...)");

// Shows the icon with the picture and the tip, on behalf of window.
void AddIconToTray(QWidget* window, const QIcon& icon, const QString& tip);
// Removes the icon.
void RemoveIconFromTray();

// Routes the icon's clicks to WindowProc, once; UnHook stops it.
void Hook(QWidget* window);
void UnHook();
// A click on the icon: a right click opens the tray menu. Returns whether it was handled.
bool WindowProc(QSystemTrayIcon::ActivationReason reason);

// Enters stand-by with window's icon and the tip. hideAll -1 (the main window, passing itself)
// hides every visible window and lists it for the return; any other value only swaps the icon
// (an incident, with the error window). Refused, with a log line, when the desktop has no
// notification area: nothing would be left to bring the windows back.
void MiseEnVeille(QWidget* window, int16_t hideAll, const QString& tip);

// Whether the desktop has a notification area (QSystemTrayIcon::isSystemTrayAvailable); tests
// put their own. nullptr restores the desktop's; the test replaced is returned.
using TrayAvailability = bool (*)();
TrayAvailability SetTrayAvailability(TrayAvailability test);

}  // namespace Lib_SysTray

class FrmSysTray {
public:
    // The loaded window; loads it on first use.
    static FrmSysTray& Instance();
    static bool IsLoaded();
    // Unloads it; windows still listed as hidden are shown first.
    static void Unload();

    ~FrmSysTray();

    // The windows the stand-by hid, in the order hidden; the main window comes first.
    QList<QPointer<QWidget>> ListeFrm;
    // The main window, which owns the about box and comes back first.
    QPointer<QWidget> MainWindow;

    // The tray menu: "Afficher", a separator, "A propos...".
    QMenu* MnuFlottant = nullptr;
    QAction* MnuAfficher = nullptr;
    QAction* MnuAbout = nullptr;

    QSystemTrayIcon& TrayIcon() { return *trayIcon_; }

    // Opens the tray menu at the mouse.
    void SysTrayMouseEventHandler();
    // Leaves stand-by: the listed windows come back, the main window first.
    void AfficherFeuille();

    void MnuAfficher_Click();
    void MnuAbout_Click();

private:
    FrmSysTray();
    void Form_Load();
    void Form_Unload();
    void ShowAgain(QWidget* window);

    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    std::unique_ptr<QMenu> menu_;
    static WindowHolder<FrmSysTray>& Holder();
};
