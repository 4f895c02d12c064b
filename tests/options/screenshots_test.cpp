// Pictures of the options dialog's pages as they are drawn, written as PNG files into the build
// folder's screenshots folder so that their look can be checked by eye; each must hold a real
// drawing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTabWidget>

#include "options/frm_setup.h"
#include "support/setup_fixture.h"

namespace {

const QString kFolder = QStringLiteral(KX7_SCREENSHOT_DIR);

TEST(Screenshots, EveryPageOfTheOptionsDialog) {
    SetupRun setup;
    WriteSiteIni(setup, SetupRun::SettingsFile(),
                 QStringLiteral("[Windows]\nReboot=1\nRebootTempo=15000\n[Historique]\n"
                                "NbJours=30\n"));
    WriteSiteIni(setup, SetupRun::ProgramFile(),
                 QStringLiteral("[MS]\nPbKey=public-key\nPvKey=private-key\n"));
    FrmSetup& dialog = setup.Load();
    dialog.ToggleShown(nullptr);
    ASSERT_TRUE(QDir().mkpath(kFolder));

    const char* names[] = {"General", "Bya", "MusicStory", "Podcast", "Reseau", "Son", "Log"};
    QTabWidget* tabs = dialog.SftTabsOptions();
    ASSERT_EQ(tabs->count(), int(std::size(names)));
    for (int page = 0; page < tabs->count(); ++page) {
        SCOPED_TRACE(names[page]);
        tabs->setCurrentIndex(page);
        const QString file = kFolder + QStringLiteral("/FrmSetup_") + QLatin1String(names[page]) +
                             QStringLiteral(".png");
        QFile::remove(file);
        ASSERT_TRUE(dialog.grab().save(file, "PNG")) << file.toStdString();
        const QImage image(file);
        ASSERT_FALSE(image.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
            for (int x = 0; x < image.width() && colours.size() < 2; ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        EXPECT_GT(colours.size(), 1) << file.toStdString() << " is blank";
    }
    dialog.CommandFermer_Click();
}

}  // namespace
