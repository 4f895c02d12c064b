// The options dialog's save on a full disk: each settings group whose file refuses a value says
// so in French (the file and why), logs the incident with the system's own reason, leaves the
// file as it was and stays changed, so that the next save writes it once there is room; at the
// close, the box says that what could not be written is lost.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <functional>

#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "options/sound_settings.h"
#include "options/udp_pages.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/setup_fixture.h"
#include "support/site_run.h"
#include "support/small_disk.h"

namespace {

// The folder's files on a small disk of its own, mounted over it and filled: what the dialog
// finds there is what it left, and no write has room.
class FullFolder {
public:
    explicit FullFolder(const QString& windowsFolder)
        : native_(Paths::ToNative(windowsFolder)), files_(Copy(native_)), disk_(native_, 256) {
        if (!disk_.Mounted()) return;
        for (const auto& [name, bytes] : files_) WriteBytes(native_ + u'/' + name, bytes);
        filled_ = disk_.Fill();
    }
    bool Full() const { return filled_; }
    void MakeRoom() { disk_.Empty(); }

private:
    static QList<std::pair<QString, QByteArray>> Copy(const QString& folder) {
        QList<std::pair<QString, QByteArray>> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            files.append({name, ReadBytes(folder + u'/' + name)});
        }
        return files;
    }
    QString native_;
    QList<std::pair<QString, QByteArray>> files_;
    SmallDisk disk_;
    bool filled_ = false;
};

struct GroupCase {
    const char* name;
    std::function<QString()> file;  // the group's file, Windows form
    const char* section;
    const char* key;
    std::function<void(FrmSetup&)> change;
    const char* value;  // what the change stores
    bool SettingsDirtyFlagsRecord::*changed;
};

QString FolderOf(const QString& windowsFile) {
    return windowsFile.left(windowsFile.lastIndexOf(u'\\') + 1);
}

const GroupCase kGroups[] = {
    {"general, the computer's file", &SetupRun::SettingsFile, "Windows", "RebootTempo",
     [](FrmSetup& d) { d.SetTexteRebootTemporisation(QStringLiteral("25000")); }, "25000",
     &SettingsDirtyFlagsRecord::General},
    // Row 9 of the "Réseau" page, moved to another port: the case seen on a station.
    {"UDP rows", &SetupRun::SettingsFile, "UDP_IN", "Port_8",
     [](FrmSetup& d) { d.Reseau().TexteUDPPortSource(8)->setText(QStringLiteral("9618")); }, "9618",
     &SettingsDirtyFlagsRecord::Udp},
    {"effects", &SetupRun::SettingsFile, "Effet_Normalisation", "Active",
     [](FrmSetup& d) { d.Son().SetCheckEffectActif(1, 1); }, "1",
     &SettingsDirtyFlagsRecord::Effect},
    {"podcast, the base's file", &SetupRun::ProgramFile, "Radio", "Nom",
     [](FrmSetup& d) { d.Podcast().SetTexteNomRadio(QStringLiteral("Radio Nord")); }, "Radio Nord",
     &SettingsDirtyFlagsRecord::Podcast},
};

TEST(SettingsFullDisk, AGroupThatCannotBeWrittenSaysWhyAndIsSavedOnceThereIsRoom) {
    for (const GroupCase& c : kGroups) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        const QString file = c.file();
        const QString section = QString::fromLatin1(c.section);
        const QString key = QString::fromLatin1(c.key);
        // A file that is there, with a value of its own.
        WriteSiteIni(setup, file,
                     u'[' + section + QStringLiteral("]\n") + key + QStringLiteral("=before\n"));
        FrmSetup& dialog = setup.Load();
        const QByteArray before = ReadBytes(Paths::ToNative(file));
        c.change(dialog);
        ASSERT_TRUE(Settings.SettingsDirtyFlags.*c.changed);
        {
            FullFolder full(FolderOf(file));
            ASSERT_TRUE(full.Full()) << "the small disk under the folder could not be filled";
            dialog.CommandSave_Click();

            EXPECT_EQ(ReadBytes(Paths::ToNative(file)), before) << "the file is as it was";
            EXPECT_TRUE(Settings.SettingsDirtyFlags.*c.changed) << "still to be saved";
            ASSERT_EQ(setup.boxes.size(), 1);
            const QString text = setup.boxes[0].text;
            EXPECT_TRUE(text.startsWith(
                QStringLiteral("Les options n'ont pas toutes pu être enregistrées")));
            // The box speaks French; the log keeps the system's words.
            EXPECT_TRUE(text.contains(file + QStringLiteral(" : Le disque est plein")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Elles restent à enregistrer")));
            const QStringList incidents = Program.ListeIncidents[0].filter(
                QStringLiteral("Err: INI file not written: ") + file + QStringLiteral(" ("));
            ASSERT_EQ(incidents.size(), 1) << Program.ListeIncidents[0].join(u'\n').toStdString();
            EXPECT_TRUE(incidents[0].endsWith(QStringLiteral("): No space left on device")));

            full.MakeRoom();
            dialog.CommandSave_Click();
            EXPECT_EQ(IniValue(file, section, key), QString::fromUtf8(c.value));
            EXPECT_FALSE(Settings.SettingsDirtyFlags.*c.changed);
            EXPECT_EQ(setup.boxes.size(), 1) << "no box once saved";
        }
    }
}

// The close saves what is still changed; when even that cannot be written, the box says the
// changes are lost rather than let the close pass for a save.
TEST(SettingsFullDisk, AtTheCloseWhatCannotBeWrittenIsSaidLost) {
    SetupRun setup;
    const QString file = SetupRun::SettingsFile();
    WriteSiteIni(setup, file, QStringLiteral("[UDP_IN]\nPort_8=9608\n"));
    FrmSetup& dialog = setup.Load();
    dialog.Reseau().TexteUDPPortSource(8)->setText(QStringLiteral("9618"));
    FullFolder full(FolderOf(file));
    ASSERT_TRUE(full.Full()) << "the small disk under the folder could not be filled";
    setup.Unload(MsgBox::Answer::Yes);
    ASSERT_EQ(setup.boxes.size(), 2);
    EXPECT_EQ(setup.boxes[0].text, QStringLiteral("Voulez-vous enregistrer les options ?"));
    EXPECT_TRUE(setup.boxes[1].text.contains(file + QStringLiteral(" : Le disque est plein")));
    EXPECT_TRUE(setup.boxes[1].text.endsWith(
        QStringLiteral("Les modifications qui n'ont pas pu être enregistrées sont perdues.")));
    EXPECT_EQ(IniValue(file, QStringLiteral("UDP_IN"), QStringLiteral("Port_8")), u"9608");
}

}  // namespace
