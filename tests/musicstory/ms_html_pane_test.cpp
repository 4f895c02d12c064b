// A Music Story page shown in its pane: written into the work folder, loaded
// into the pane, loaded again only once rewritten, and copied into the station
// data folder once shown, at every display; the error flag is cleared on entry.
#include "musicstory/ms_html_pane.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "musicstory/ms_answer.h"
#include "state/program_state.h"
#include "support/temp_site.h"

namespace {

using namespace Lib_MusicStory;

TEST(MsHtmlPane, PageIsLoadedAndLoadedAgainWhenRewritten) {
    TempSite site;
    const QString folder = QStringLiteral("C:\\MS");
    QDir().mkpath(site.Native(folder));
    const QString dataFolder = QStringLiteral("C:\\Data\\MusicStory\\");
    QDir().mkpath(site.Native(dataFolder));
    Program.MsDataFolder = dataFolder;
    const QString copy = site.Native(dataFolder + QStringLiteral("MS_01_Bio_123_77.html"));

    MusicStoryItem item;
    item.Content = QStringLiteral("Née à Paris");
    const MsPageSource source{MsPage::Biography,     QStringLiteral("123"),
                              QStringLiteral("77"),  &item,
                              QStringLiteral("Zia"), {}};
    MsPagePane pane;
    // The page is shown first, then copied.
    bool copiedWhenShown = true;
    QObject::connect(&pane, &QTextBrowser::sourceChanged, &pane,
                     [&] { copiedWhenShown = QFile::exists(copy); });
    bool errOut = true;
    ShowMsPageFrom(&pane, source, folder, false, errOut);
    EXPECT_FALSE(errOut);
    EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Née à Paris")));
    EXPECT_FALSE(copiedWhenShown);
    EXPECT_EQ(ReadBytes(copy),
              ReadBytes(site.Native(folder + QStringLiteral("\\MS_01_Bio_123_77.html"))));

    item.Content = QStringLiteral("Née à Lyon");
    QFile::remove(copy);
    ShowMsPageFrom(&pane, source, folder, false, errOut);
    EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Née à Paris")));
    EXPECT_TRUE(QFile::exists(copy)) << "every display copies the page again";
    ShowMsPageFrom(&pane, source, folder, true, errOut);
    EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Née à Lyon")));
    EXPECT_TRUE(ReadBytes(copy).contains("Lyon"));
}

}  // namespace
