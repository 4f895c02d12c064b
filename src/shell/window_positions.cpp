// The window positions of window_positions.h. A stored place is brought back on screen as the
// suite has always done it (the top edge against the screen's height, the left edge only when it
// lies far off to the left), and then, should any part of the window still lie off its screen,
// whole onto it. A window with no place of its own opens centred on the window it belongs to, not
// in the corner over the main window's menu.
#include "shell/window_positions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "shell/on_screen.h"
#include "shell/window_helpers.h"
#include "system/ini.h"
#include "system/ini_writes.h"

namespace {

const QString kRestoreLabel = QStringLiteral("Lib_Public:PositionFeuille");
const QString kSaveLabel = QStringLiteral("Lib_Public:PositionFeuilleSauvegarde");

const QString kIniExtension = QStringLiteral(".Ini");
const QString kPositionsSuffix = QStringLiteral("_Positions");
const QString kPositionsSection = QStringLiteral("FrmPos");
// Set on a window once it is to be centred when first shown, so a second load adds no watcher.
const char* const kCentredOnShow = "kx7CentredOnShow";

// Stored positions are brought back on screen by these limits (twips).
constexpr double kMinVisibleBottom = 100;
constexpr double kLowestLeft = -20000;

void PrefixSuffix(QString& suffix) {
    if (!BlankText::IsBlank(suffix)) suffix = u'_' + suffix;
}

QString PositionsFile() {
    return Lib_Public::NomFichierSettings(kPositionsSuffix, kIniExtension);
}

// The height of the window's screen in twips, or -1 when there is no screen at all.
double ScreenHeightTwips(const QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? double(screen->geometry().height()) * TwipsPerPixel : -1;
}

// The window a window without a place is centred on: its owner's, else the program's main
// window; none for the main window itself, which keeps the corner.
QWidget* CentringReference(const QWidget* window) {
    if (const QWidget* owner = window->parentWidget()) {
        QWidget* ownerWindow = owner->window();
        if (ownerWindow != window && ownerWindow->isVisible()) return ownerWindow;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && qobject_cast<QMainWindow*>(top) != nullptr)
            return top;
    }
    return nullptr;
}

void CentreOnReference(QWidget* window) {
    const QWidget* reference = CentringReference(window);
    if (reference == nullptr) return;
    const QSize size = window->frameGeometry().size();
    QPoint topLeft = reference->frameGeometry().center() - QPoint(size.width(), size.height()) / 2;
    // A window larger than its owner still opens with its caption on the owner's screen.
    if (const QScreen* screen = reference->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    window->move(topLeft);
}

}  // namespace

namespace Lib_Public {

using ShellWindows::HasWindow;

void PositionFeuille(QWidget* window, QString& suffix) {
    EntryTrace(kRestoreLabel);
    if (!HasWindow(window, kRestoreLabel)) return;
    TrapStep(kRestoreLabel, [&] {
        PrefixSuffix(suffix);
        const QString file = PositionsFile();
        const QString name = window->objectName();
        double left = Val(Lib_Systeme::LectureIni(
            file, kPositionsSection, name + QStringLiteral("_Left") + suffix, QStringLiteral("0")));
        double top = Val(Lib_Systeme::LectureIni(
            file, kPositionsSection, name + QStringLiteral("_Top") + suffix, QStringLiteral("0")));
        // No place, or the corner where a window without one used to open and was most likely
        // left unmoved: centred instead, now and again once shown.
        if (left == 0 && top == 0) {
            if (!window->property(kCentredOnShow).toBool()) {
                window->setProperty(kCentredOnShow, true);
                // Again once shown: its size and its owner's place are only final then (a picture
                // window takes the picture's size, the main window may open maximised).
                ShellWindows::OnFirstShow(window, &CentreOnReference, false);
            }
            if (CentringReference(window) != nullptr) {
                CentreOnReference(window);
                return;
            }
        }
        const double screenHeight = ScreenHeightTwips(window);
        const double height = double(window->frameGeometry().height()) * TwipsPerPixel;
        if (screenHeight >= 0 && top > screenHeight) {
            top = screenHeight / 2;
        } else if (top + height < kMinVisibleBottom) {
            top = 0;
        }
        if (left < kLowestLeft) left = 0;
        window->move(ShellWindows::StoredPixels(left), ShellWindows::StoredPixels(top));
        // Then whole on the screen it stands on (a second screen beyond the first one's width
        // included): the suite's rules leave a window partly below or beside the screen, its
        // buttons or its caption out of reach.
        ShellWindows::KeepWholeOnScreen(window);
        ShellWindows::KeepWholeOnFirstShow(window);
    });
}

void PositionFeuilleSauvegarde(QWidget* window, QString& suffix) {
    EntryTrace(kSaveLabel);
    if (!HasWindow(window, kSaveLabel)) return;
    TrapStep(kSaveLabel, [&] {
        // A minimised or maximised window keeps the place it had when last closed in its normal
        // state.
        const Qt::WindowStates notNormal =
            Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        if (window->windowState() & notNormal) return;
        PrefixSuffix(suffix);
        const QString file = PositionsFile();
        const QString name = window->objectName();
        Lib_Systeme::IniWrites writes;
        writes.Write(file, kPositionsSection, name + QStringLiteral("_Left") + suffix,
                     QString::number(window->x() * TwipsPerPixel));
        writes.Write(file, kPositionsSection, name + QStringLiteral("_Top") + suffix,
                     QString::number(window->y() * TwipsPerPixel));
        writes.Log();
    });
}

}  // namespace Lib_Public
