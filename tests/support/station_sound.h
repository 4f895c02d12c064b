// A station whose sounds are WAV files in one music folder of zone 0, with the podcast work folder
// set on the options dialog and one sound reference recorded in file 26 (folder index 0), for the
// tests that prepare a podcast sound from a station sound. File 26 stays open until
// CloseStationSound.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include "core/sound_folders.h"
#include "database/db_call.h"
#include "database/db_files.h"
#include "database/empty_base.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "options/frm_setup.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "system/ini.h"

namespace StationSound {

inline const QString kDataFolder = QStringLiteral("C:\\BTRieve\\Data\\");
inline const QString kMusic = QStringLiteral("C:\\KX_Sons\\Musique\\");

// Zone 0's sounds are WAV files in the one music folder kMusic; the zone's sound extension is
// read again from the format file written here.
inline void UseWavMusicFolder() {
    Settings.ZoneSoundFolder[0][0][0] = kMusic;
    Settings.ZoneLocalFolder[0] = QStringLiteral("C:\\KX_Local\\");
    Lib_Systeme::EcritureIni(QStringLiteral("C:\\KX_Local\\QZ_PCX.ini"),
                             QStringLiteral("Format_Son"), QStringLiteral("Format_Son_In"),
                             QStringLiteral("2"));
    Lib_Public::ResetSoundFolderState();
}

// Sets the folders and records reference with durationMs (0: none recorded). Call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void Open(FrmSetup& dialog, const QString& podcastFolder, const QString& reference,
                 int32_t durationMs) {
    dialog.SetTexteDossier(2, podcastFolder);
    if (Settings.TechLogFolder.isEmpty()) Settings.TechLogFolder = QStringLiteral("C:\\Logs\\");
    ASSERT_TRUE(QDir().mkpath(Paths::ToNative(Settings.TechLogFolder)));
    ASSERT_TRUE(QDir().mkpath(Paths::ToNative(kMusic)));
    UseWavMusicFolder();

    Db = DbState();
    Settings.ZoneDataFolder[0] = kDataFolder;
    ASSERT_TRUE(EmptyBase::Create(kDataFolder, 1, false).Ok);
    Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, 26, 0);
    RecordImage image(RecorderTrackRecord::Layout, Db.DbRecordBuffer[26]);
    image.Clear();
    image.SetText(RecorderTrackRecord::Code, reference);
    image.SetText(RecorderTrackRecord::FolderIndex, QStringLiteral("0"));
    image.SetInt32(RecorderTrackRecord::Duration, durationMs);
    QString key(8, u' ');
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Insert, key, 0, 26, 1,
                                              QStringLiteral("Test:Store")),
              0);
}

inline void Close() {
    Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, 26);
    Db = DbState();
}

}  // namespace StationSound
