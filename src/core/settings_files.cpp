// The settings folder, the settings and positions file names, and the window positions of
// settings_files.h. A settings file that an earlier version kept in the Windows folder is moved
// into the settings folder once, the first time the folder is computed on this computer.
#include "core/settings_files.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ini.h"
#include "system/versions.h"

namespace {

const QString kFolderLabel = QStringLiteral("Lib_Public:NomDossierSettings");
const QString kFileLabel = QStringLiteral("Lib_Public:NomFichierSettings");
const QString kRestoreLabel = QStringLiteral("Lib_Public:PositionFeuille");
const QString kSaveLabel = QStringLiteral("Lib_Public:PositionFeuilleSauvegarde");

const QString kDevelopmentFolder = QStringLiteral("C:\\Brevanta\\Ondivox\\");
const QString kSettingsSubFolder = QStringLiteral("Settings\\KX7_Zunder\\");
const QString kProgramName = QStringLiteral("KX7_Zunder");
const QString kIniExtension = QStringLiteral(".Ini");
const QString kPositionsSuffix = QStringLiteral("_Positions");
const QString kPositionsSection = QStringLiteral("FrmPos");

// The size the version record has always declared.
constexpr int32_t kOsVersionInfoSize = 148;

// Stored positions are brought back on screen by these limits (twips).
constexpr double kMinVisibleBottom = 100;
constexpr double kLowestLeft = -20000;

constexpr int32_t kObjectNotSet = 91;
const QString kObjectNotSetText = QStringLiteral("Object variable or With block variable not set");

// "KX7_Zunder", then "_" and the instance number for an instance.
QString BaseName() {
    return Program.InstanceNo != 0 ? kProgramName + u'_' + QString::number(Program.InstanceNo)
                                   : kProgramName;
}

void PrefixSuffix(QString& suffix) {
    if (!BlankText::IsBlank(suffix)) suffix = u'_' + suffix;
}

QString PositionsFile() {
    return Lib_Public::NomFichierSettings(kPositionsSuffix, kIniExtension);
}

bool HasWindow(const QWidget* window, const QString& label) {
    if (window != nullptr) return true;
    Lib_Public::ReportError(label, kObjectNotSet, kObjectNotSetText);
    return false;
}

// The height of the window's screen in twips, or -1 when there is no screen at all.
double ScreenHeightTwips(const QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? double(screen->geometry().height()) * TwipsPerPixel : -1;
}

}  // namespace

namespace Lib_Public {

void NomDossierSettings() {
    EntryTraceScreen(kFolderLabel);
    TrapStep(kFolderLabel, [] {
        if (Program.OsVersionInfo.PlatformId == 0) {
            Program.OsVersionInfo.Size = kOsVersionInfoSize;
            Lib_Systeme::FillOsVersionInfo();
        }
    });
    TrapStep(kFolderLabel, [] {
        const QString programFolder =
            Program.DevEnvironmentRun ? kDevelopmentFolder : CheckRep(Program.RootFolder);
        Program.SettingsFolder = programFolder + kSettingsSubFolder;
    });
    TrapStep(kFolderLabel, [] {
        Lib_Systeme::VerificationEtCreationRepertoire(Program.SettingsFolder, true);
        // Settings and window positions would be lost without a word at every save.
        Lib_Systeme::FolderWritable(Program.SettingsFolder);
    });
    TrapStep(kFolderLabel, [] {
        const QString current = Program.SettingsFolder + BaseName() + kIniExtension;
        if (Lib_Systeme::File_Exist(current, kFolderLabel, false)) return;
        const QString old = CheckRep(Lib_Systeme::GetWinDir()) + BaseName() + kIniExtension;
        if (!Lib_Systeme::File_Exist(old, kFolderLabel, false)) return;
        Lib_Systeme::File_Copy(old, current, Lib_Systeme::FileOp::CopyDefault, 0);
        // A failed copy leaves the old file where it is: it is deleted only once the copy exists.
        if (!Lib_Systeme::File_Exist(current, kFolderLabel, false)) return;
        Lib_Systeme::File_Delete(old, kFolderLabel, 0, 0);
    });
}

QString NomFichierSettings(const QString& suffix, const QString& extension) {
    EntryTraceScreen(kFileLabel);
    QString name;
    TrapStep(kFileLabel, [&] {
        if (BlankText::IsBlank(Program.SettingsFolder)) NomDossierSettings();
        name = Program.SettingsFolder + BaseName() + suffix + extension;
    });
    return name;
}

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
