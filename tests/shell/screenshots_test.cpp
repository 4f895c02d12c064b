// Pictures of the small shared windows as they are drawn (please-wait banner with a step text,
// upload notices, clock, about box), written as PNG files into the build folder's screenshots
// folder so that their look can be checked by eye; each must hold a real drawing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QSet>
#include <QWidget>

#include "core/settings_files.h"
#include "shell/frm_about.h"
#include "shell/frm_chrono.h"
#include "shell/frm_msg.h"
#include "shell/please_wait.h"
#include "shell/popup_notice.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/temp_site.h"

namespace {

const QString kFolder = QStringLiteral(KX7_SCREENSHOT_DIR);

// Writes the window's picture and reads it back: it must exist and hold more than one colour.
void Shoot(QWidget* window, const QString& name) {
    ASSERT_NE(window, nullptr) << name.toStdString();
    ASSERT_TRUE(QDir().mkpath(kFolder));
    const QString file = kFolder + u'/' + name + QStringLiteral(".png");
    QFile::remove(file);
    ASSERT_TRUE(window->grab().save(file, "PNG")) << file.toStdString();

    const QImage image(file);
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
        for (int x = 0; x < image.width() && colours.size() < 2; ++x)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 1) << file.toStdString() << " is blank";
}

TEST(Screenshots, PleaseWaitWindowWithAStepText) {
    TempSite site;
    Lib_Main::AfficherFrmMsg(-1, QStringLiteral("Frm_Main:InitGeneral"));
    Lib_Main::SetFrmMsgText(QStringLiteral("Init: InitGeneralPath"));
    Shoot(FrmMsg::Loaded(), QStringLiteral("please_wait"));
    Lib_Main::AfficherFrmMsg(0, QStringLiteral("Frm_Main:InitGeneral"));
}

TEST(Screenshots, UploadNotices) {
    TempSite site;
    struct Case {
        const char* name;
        const char* title;
        int16_t alert;
    };
    const Case cases[] = {{"notice", "Upload lancé", 0}, {"notice_alert", "Upload terminé", -1}};
    for (const Case& c : cases) {
        PopupNotice notice;
        Lib_Popup::AfficherPopupLaunchDLUL(notice, QString::fromUtf8(c.title),
                                           QStringLiteral("Upload: Journal_2026-12-13_18h00.mp3"),
                                           c.alert);
        notice.SetDisplayTime(60000);
        notice.Show();
        Shoot(&notice, QLatin1String(c.name));
    }
}

TEST(Screenshots, ClockAndAboutBox) {
    TempSite site;
    const QString savedRoot = Program.RootFolder;
    const QString savedSettings = Program.SettingsFolder;
    Program.RootFolder = QStringLiteral("C:\\Brevanta\\Ondivox\\");
    Program.SettingsFolder.clear();
    Settings.TechLogFolder = QStringLiteral("C:\\KX_Log\\Histo_KX7_Zunder\\");

    FrmChrono* clock = FrmChrono::Open(nullptr);
    Shoot(clock, QStringLiteral("clock"));
    clock->close();

    FrmAbout* about = FrmAbout::Open(nullptr);
    Shoot(about, QStringLiteral("about"));
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Program.RootFolder = savedRoot;
    Program.SettingsFolder = savedSettings;
}

}  // namespace
