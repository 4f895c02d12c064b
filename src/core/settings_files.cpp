// The settings folder and the settings and positions file names of settings_files.h. A settings
// file that an earlier version kept in the Windows folder is moved into the settings folder once,
// the first time the folder is computed on this computer.
#include "core/settings_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/text_cleaning.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ini_damage.h"
#include "system/versions.h"

namespace {

const QString kFolderLabel = QStringLiteral("Lib_Public:NomDossierSettings");
const QString kFileLabel = QStringLiteral("Lib_Public:NomFichierSettings");

const QString kDevelopmentFolder = QStringLiteral("C:\\Brevanta\\Ondivox\\");
const QString kSettingsSubFolder = QStringLiteral("Settings\\KX7_Zunder\\");
const QString kProgramName = QStringLiteral("KX7_Zunder");
const QString kIniExtension = QStringLiteral(".Ini");

// Why no file can be made in the folder, in the system's own words: a file is made there and
// removed again (a permission test alone would pass for root on a read-only or immutable folder).
// Empty when one could be made.
QString WhyNoFileCanBeMade(const QString& folder) {
    QString native = Paths::ToNative(folder);
    if (!native.endsWith(u'/')) native += u'/';
    const QByteArray probe =
        QFile::encodeName(native + QStringLiteral(".kx7-probe-") + QString::number(::getpid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Lib_Systeme::SystemErrorText(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return {};
}

// "KX7_Zunder", then "_" and the instance number for an instance.
QString BaseName() {
    return Program.InstanceNo != 0 ? kProgramName + u'_' + QString::number(Program.InstanceNo)
                                   : kProgramName;
}

}  // namespace

namespace Lib_Public {

void NomDossierSettings() {
    EntryTraceScreen(kFolderLabel);
    TrapStep(kFolderLabel, [] {
        if (Program.OsVersionInfo.PlatformId == 0) {
            Program.OsVersionInfo.Size = Lib_Systeme::kOsVersionInfoSize;
            Lib_Systeme::FillOsVersionInfo();
        }
    });
    TrapStep(kFolderLabel, [] {
        const QString programFolder =
            Program.DevEnvironmentRun ? kDevelopmentFolder : CheckRep(Program.RootFolder);
        Program.SettingsFolder = programFolder + kSettingsSubFolder;
        // The program's own two files: a damaged one is read from its last whole copy.
        Lib_Systeme::IniDamage::KeepWholeCopies(Program.SettingsFolder + BaseName() +
                                                kIniExtension);
        Lib_Systeme::IniDamage::KeepWholeCopies(Program.SettingsFolder + BaseName() +
                                                QStringLiteral("_Positions") + kIniExtension);
    });
    TrapStep(kFolderLabel, [] {
        Lib_Systeme::VerificationEtCreationRepertoire(Program.SettingsFolder, true);
        // Settings and window positions would be lost without a word at every save: the
        // technician is told at the start, in the incidents.
        if (Lib_Systeme::FolderWritable(Program.SettingsFolder)) return;
        const QString reason = WhyNoFileCanBeMade(Program.SettingsFolder);
        Lib_Public::TraceLog(-1, -1, -1,
                             QStringLiteral("Err: Settings folder not writable: ") +
                                 Program.SettingsFolder + QStringLiteral(" (") +
                                 (reason.isEmpty() ? QStringLiteral("not a folder") : reason) +
                                 QStringLiteral("): the settings and window positions of this run "
                                                "are not saved"),
                             true);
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

}  // namespace Lib_Public
