// A program folder "C:\Ondivox" whose settings folder is not yet computed, for the tests of the
// settings and positions files; the program-wide values it changes are given back when it goes.
// Make it after the test's TempSite, which sets the program folder of its own.
#pragma once

#include <QString>

#include "core/settings_files.h"
#include "state/program_state.h"
#include "system/ini.h"

class SettingsFolderScope {
public:
    SettingsFolderScope()
        : rootFolder_(Program.RootFolder),
          instanceNo_(Program.InstanceNo),
          settingsFolder_(Program.SettingsFolder),
          osVersion_(Program.OsVersionInfo) {
        Program.RootFolder = QStringLiteral("C:\\Ondivox");
        Program.InstanceNo = 0;
        Program.SettingsFolder.clear();
    }
    ~SettingsFolderScope() {
        Program.RootFolder = rootFolder_;
        Program.InstanceNo = instanceNo_;
        Program.SettingsFolder = settingsFolder_;
        Program.OsVersionInfo = osVersion_;
    }
    SettingsFolderScope(const SettingsFolderScope&) = delete;
    SettingsFolderScope& operator=(const SettingsFolderScope&) = delete;

    // The settings folder it leads to.
    static QString Folder() { return QStringLiteral("C:\\Ondivox\\Settings\\KX7_Zunder\\"); }

    // The positions file, and a [FrmPos] key of it read and written.
    static QString PositionsFile() {
        return Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
    }
    static QString Stored(const QString& key) {
        return Lib_Systeme::LectureIni(PositionsFile(), QStringLiteral("FrmPos"), key);
    }
    static void Store(const QString& key, const QString& value) {
        Lib_Systeme::EcritureIni(PositionsFile(), QStringLiteral("FrmPos"), key, value);
    }

private:
    QString rootFolder_;
    int16_t instanceNo_;
    QString settingsFolder_;
    OsVersionInfoRecord osVersion_;
};
