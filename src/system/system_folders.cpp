// The Windows, system and special folders of versions.h, in Windows form. The Windows folders
// are folders of the mapped drive C:; the Startup folder is the session's autostart folder, where
// the start-up entry goes.
#include <QDir>

#include "core/error_reporter.h"
#include "platform/paths/path_mapper.h"
#include "system/versions.h"

namespace Lib_Systeme {

namespace {

const QString kSpecialLabel = QStringLiteral("Lib_Systeme:GetSpecialFolderLocation");

// The autostart folder of the desktop-entry rules: $XDG_CONFIG_HOME/autostart, the configuration
// home being ~/.config when the variable is unset or not an absolute path.
QString AutostartFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

}  // namespace

QString GetWinDir() {
    return QStringLiteral("C:\\Windows");
}

QString GetWinSysDir() {
    return QStringLiteral("C:\\Windows\\System32");
}

QString GetSpecialFolderLocation(int32_t csidl) {
    QString folder;
    Lib_Public::TrapStep(kSpecialLabel, [&] {
        if (csidl == Csidl::Startup) {
            folder = Paths::ToWindows(AutostartFolder());
        } else if (csidl == Csidl::ProgramFiles) {
            folder = QStringLiteral("C:\\Program Files");
        }
    });
    return folder;
}

}  // namespace Lib_Systeme
