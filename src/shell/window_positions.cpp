// The window positions of window_positions.h. A stored place is brought back on screen only as
// far as the suite has always done it: the top edge against the screen's height, the left edge
// only when it lies far off to the left.
#include "shell/window_positions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "shell/window_helpers.h"
#include "system/ini.h"

namespace {

const QString kRestoreLabel = QStringLiteral("Lib_Public:PositionFeuille");
const QString kSaveLabel = QStringLiteral("Lib_Public:PositionFeuilleSauvegarde");

const QString kIniExtension = QStringLiteral(".Ini");
const QString kPositionsSuffix = QStringLiteral("_Positions");
const QString kPositionsSection = QStringLiteral("FrmPos");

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
        const double screenHeight = ScreenHeightTwips(window);
        const double height = double(window->frameGeometry().height()) * TwipsPerPixel;
        if (screenHeight >= 0 && top > screenHeight) {
            top = screenHeight / 2;
        } else if (top + height < kMinVisibleBottom) {
            top = 0;
        }
        // Only the left edge far off to the left is brought back; a window may rightly stand
        // on a second screen beyond the first one's width.
        if (left < kLowestLeft) left = 0;
        window->move(qRound(left / TwipsPerPixel), qRound(top / TwipsPerPixel));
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
        Lib_Systeme::EcritureIni(file, kPositionsSection, name + QStringLiteral("_Left") + suffix,
                                 QString::number(window->x() * TwipsPerPixel));
        Lib_Systeme::EcritureIni(file, kPositionsSection, name + QStringLiteral("_Top") + suffix,
                                 QString::number(window->y() * TwipsPerPixel));
    });
}

}  // namespace Lib_Public
