// Stand-by and the tray icon of systray.h, on QSystemTrayIcon. The icon's clicks reach the program
// through a connection to its activation signal, made while the icon is "hooked"; the tray menu is
// opened by our own handler so that it exists only then.
#include "shell/systray.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QStyle>
#include <utility>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "shell/frm_about.h"
#include "state/fresh_run.h"
#include "state/settings_state.h"
#include "state/shell_state.h"
#include "system/processes.h"

// Both reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
TrayIconRecord TrayIconData;
QPointer<QWidget> TrayHookWindow;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

const QString kStandbyLabel = QStringLiteral("Lib_SysTray:MiseEnVeille");
const QString kAddLabel = QStringLiteral("Lib_SysTray:AddIconToTray");
const QString kRemoveLabel = QStringLiteral("Lib_SysTray:RemoveIconFromTray");
const QString kHookLabel = QStringLiteral("Lib_SysTray:Hook");
const QString kShowLabel = QStringLiteral("FrmSysTray:AfficherFeuille");
const QString kAboutLabel = QStringLiteral("FrmSysTray:MnuAbout_Click");

constexpr int32_t kObjectNotSet = 91;
constexpr qsizetype kTipLength = 64;

// A test hook (SetTrayAvailability) and the hook connection, reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Lib_SysTray::TrayAvailability trayAvailability = nullptr;
QMetaObject::Connection trayHook;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// A fresh run has no icon, no hook and the desktop's own tray.
const FreshRun::Registration kFreshRun([] {
    TrayIconData = TrayIconRecord();
    TrayHookWindow = nullptr;
    trayAvailability = nullptr;
    QObject::disconnect(trayHook);
    trayHook = QMetaObject::Connection();
});

bool TrayAvailable() {
    return trayAvailability != nullptr ? trayAvailability()
                                       : QSystemTrayIcon::isSystemTrayAvailable();
}

// A window without a picture of its own still needs one in the tray: an empty icon would leave
// nothing to click to come back.
QIcon IconOf(const QWidget* window) {
    const QIcon icon = window->windowIcon();
    return icon.isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon) : icon;
}

// The windows the user sees: menus and tips close by themselves.
bool IsShownWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && widget->isVisible() && type != Qt::Popup && type != Qt::ToolTip &&
           type != Qt::Desktop;
}

}  // namespace

namespace Lib_SysTray {

TrayAvailability SetTrayAvailability(TrayAvailability test) {
    return std::exchange(trayAvailability, test);
}

void AddIconToTray(QWidget* window, const QIcon& icon, const QString& tip) {
    Lib_Public::TrapStep(kAddLabel, [&] {
        TrayIconData = TrayIconRecord{window, icon, tip.left(kTipLength)};
        QSystemTrayIcon& trayIcon = FrmSysTray::Instance().TrayIcon();
        trayIcon.setIcon(TrayIconData.Icon);
        trayIcon.setToolTip(TrayIconData.Tip);
        trayIcon.show();
    });
}

void RemoveIconFromTray() {
    Lib_Public::TrapStep(kRemoveLabel, [] {
        if (FrmSysTray::IsLoaded()) FrmSysTray::Instance().TrayIcon().hide();
    });
}

void Hook(QWidget* window) {
    if (Shell.TrayHookActive) return;
    TrayHookWindow = window;
    Lib_Public::TrapStep(kHookLabel, [] {
        trayHook =
            QObject::connect(&FrmSysTray::Instance().TrayIcon(), &QSystemTrayIcon::activated,
                             [](QSystemTrayIcon::ActivationReason reason) { WindowProc(reason); });
    });
    Shell.TrayHookActive = true;
}

void UnHook() {
    if (!Shell.TrayHookActive) return;
    QObject::disconnect(trayHook);
    Shell.TrayHookActive = false;
}

bool WindowProc(QSystemTrayIcon::ActivationReason reason) {
    if (!Shell.TrayHookActive || reason != QSystemTrayIcon::Context) return false;
    FrmSysTray::Instance().SysTrayMouseEventHandler();
    return true;
}

void MiseEnVeille(QWidget* window, int16_t hideAll, const QString& tip) {
    if (window == nullptr) {
        Lib_Public::ReportError(kStandbyLabel, kObjectNotSet, QStringLiteral("No window"));
        return;
    }
    if (!TrayAvailable()) {
        Lib_Public::TraceLog(QStringLiteral("Veille: no notification area: stand-by refused"));
        // Windows an earlier stand-by hid come back: no icon is left to bring them back.
        if (Shell.StandbyActive) FrmSysTray::Instance().AfficherFeuille();
        return;
    }
    Hook(window);
    AddIconToTray(window, IconOf(window), tip);
    if (hideAll != -1) {
        Shell.StandbyActive = true;
        return;
    }

    FrmSysTray& tray = FrmSysTray::Instance();
    tray.ListeFrm.clear();
    tray.MainWindow = window;
    tray.ListeFrm.append(window);
    // The main window is listed a second time here, with the other visible windows.
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        Lib_Public::TrapStep(kStandbyLabel, [&] {
            if (!IsShownWindow(shown)) return;
            shown->hide();
            tray.ListeFrm.append(shown);
        });
    }
    Shell.StandbyActive = true;
}

}  // namespace Lib_SysTray

WindowHolder<FrmSysTray>& FrmSysTray::Holder() {
    static WindowHolder<FrmSysTray> holder;
    return holder;
}

FrmSysTray& FrmSysTray::Instance() {
    return *Holder().Load([] { return new FrmSysTray(); },
                          [](FrmSysTray* window) { window->Form_Load(); });
}

bool FrmSysTray::IsLoaded() {
    return Holder().IsLoaded();
}

void FrmSysTray::Unload() {
    if (!IsLoaded()) return;
    Holder().Loaded()->Form_Unload();
    Lib_SysTray::UnHook();
    TrayIconData = TrayIconRecord();
    Holder().Unload();
}

FrmSysTray::FrmSysTray() = default;
FrmSysTray::~FrmSysTray() = default;

void FrmSysTray::Form_Load() {
    trayIcon_ = std::make_unique<QSystemTrayIcon>();
    menu_ = std::make_unique<QMenu>();
    MnuFlottant = menu_.get();
    MnuAfficher = MnuFlottant->addAction(QStringLiteral("Afficher"));
    MnuFlottant->addSeparator();
    MnuAbout = MnuFlottant->addAction(QStringLiteral("A propos..."));
    QObject::connect(MnuAfficher, &QAction::triggered, [this] { MnuAfficher_Click(); });
    QObject::connect(MnuAbout, &QAction::triggered, [this] { MnuAbout_Click(); });
}

// Closing during stand-by brings the hidden windows back first.
void FrmSysTray::Form_Unload() {
    try {
        if (!ListeFrm.isEmpty()) AfficherFeuille();
    } catch (...) {
    }
}

// Qt's pop-up menu closes by itself when the user clicks elsewhere; nothing needs to come to the
// foreground first.
void FrmSysTray::SysTrayMouseEventHandler() {
    MnuFlottant->popup(QCursor::pos());
}

void FrmSysTray::ShowAgain(QWidget* window) {
    const qsizetype entry = ListeFrm.indexOf(window);
    if (entry < 0) return;
    Lib_Public::TrapStep(kShowLabel, [&] {
        window->show();
        window->activateWindow();
    });
    ListeFrm.removeAt(entry);
}

void FrmSysTray::AfficherFeuille() {
    Lib_SysTray::UnHook();

    // Each window still loaded is considered once, in the order hidden; the main window comes
    // back first.
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& entry : std::as_const(ListeFrm)) {
        if (entry != nullptr && !windows.contains(entry.data())) windows.append(entry.data());
    }
    if (MainWindow != nullptr && windows.contains(MainWindow.data())) ShowAgain(MainWindow);
    for (QWidget* window : windows) ShowAgain(window);

    Lib_SysTray::RemoveIconFromTray();

    if (Settings.StartWithSession) {
        const double asked = Lib_Public::Val(Settings.StartDelayText);
        int32_t delay = int32_t(qBound(double(INT32_MIN), asked, double(INT32_MAX)));
        Lib_Systeme::CreateShortCutStartUp(false, delay, kShowLabel);
        Lib_Systeme::CreateShortCutStartUp(true, delay, kShowLabel);
    }
    Shell.StandbyActive = false;
}

void FrmSysTray::MnuAfficher_Click() {
    AfficherFeuille();
}

void FrmSysTray::MnuAbout_Click() {
    Lib_Public::EntryTrace(kAboutLabel);
    Lib_Public::TrapStep(kAboutLabel, [this] { FrmAbout::Open(MainWindow); });
}
