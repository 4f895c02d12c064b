// The filter help window: its fixed text on the wildcards, laid out without overlap in a window of
// fixed size; "Fermer" unloading it and saving its place, restored at the next load.
#include "dialogs/frm_filtre.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/settings_files.h"
#include "support/temp_site.h"
#include "system/ini.h"

namespace {

// Covers the filter help window in three independent tests: its wording and geometry, the round
// trip of its place through the settings, and a picture of it. Each test makes its own TempSite
// before the window, so a place saved by one is not there for the next. The closing test reads
// back, with LectureIni, the positions file that this function names, then loads a second window
// to see the place applied.
QString PositionsFile() {
    return Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
}

TEST(FrmFiltre, ShowsEachWildcardOnItsOwnLineInAFixedWindow) {
    TempSite site;
    FrmFiltre window;
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Explication sur les filtres de nom de fichier"));
    // Equal minimum and maximum sizes are what stop the user from resizing it.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);

    // Indexed in step with window.Label, so it needs at least one entry for each label, in the
    // same order.
    const char* starts[] = {"Caractères spéciaux", "*:", "?:", "#:", "[Liste]:", "[!Liste]:"};
    for (size_t i = 0; i < window.Label.size(); ++i) {
        SCOPED_TRACE(i);
        const QLabel* label = window.Label[i];
        EXPECT_TRUE(label->text().startsWith(QString::fromUtf8(starts[i])));
        // Sized to its text, whole inside the window, above the next line.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_TRUE(window.rect().contains(label->geometry())) << label->text().toStdString();
        if (i + 1 < window.Label.size()) {
            EXPECT_FALSE(label->geometry().intersects(window.Label[i + 1]->geometry()));
        }
    }
    EXPECT_TRUE(window.Label[0]->font().bold());
    EXPECT_TRUE(window.Label[0]->font().underline());
    EXPECT_EQ(window.CommandFermer->text(), QStringLiteral("Fermer"));
    EXPECT_TRUE(window.rect().contains(window.CommandFermer->geometry()));
}

TEST(FrmFiltre, FermerUnloadsItAndItsPlaceIsKeptForTheNextLoad) {
    TempSite site;
    QPointer<FrmFiltre> window = new FrmFiltre;
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    window->show();
    window->move(45, 75);
    window->CommandFermer->click();
    // No event loop runs here, so the deferred deletion has to be delivered by hand before the
    // QPointer can turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window, nullptr);
    const QString file = PositionsFile();
    // Places are kept as text in twips, 15 to a pixel: 45 gives 675 and 75 gives 1125.
    EXPECT_EQ(Lib_Systeme::LectureIni(file, QStringLiteral("FrmPos"),
                                      QStringLiteral("FrmFiltre_Left"), QString()),
              QStringLiteral("675"));
    EXPECT_EQ(Lib_Systeme::LectureIni(file, QStringLiteral("FrmPos"),
                                      QStringLiteral("FrmFiltre_Top"), QString()),
              QStringLiteral("1125"));

    FrmFiltre again;
    EXPECT_EQ(again.pos(), QPoint(45, 75));
}

TEST(FrmFiltre, PictureOfTheWindow) {
    TempSite site;
    FrmFiltre window;
    window.show();
    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), window.size());
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/FrmFiltre.png"), "PNG"));
}

}  // namespace
