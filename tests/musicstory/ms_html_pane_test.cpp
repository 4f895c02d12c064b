// A Music Story page shown in its pane: written into the work folder, loaded
// into the pane, loaded again only once rewritten; the error flag is
// cleared on entry.
#include "musicstory/ms_html_pane.h"

#include <gtest/gtest.h>

#include <QDir>

#include "musicstory/ms_answer.h"
#include "state/program_state.h"
#include "support/temp_site.h"

namespace {

using namespace Lib_MusicStory;

TEST(MsHtmlPane, PageIsLoadedAndLoadedAgainWhenRewritten) {
    TempSite site;
    const QString folder = QStringLiteral("C:\\MS");
    QDir().mkpath(site.Native(folder));
    Program.MsDataFolder = QStringLiteral("C:\\Data\\MusicStory\\");

    MusicStoryItem item;
    item.Content = QStringLiteral("Née à Paris");
    const MsPageSource source{MsPage::Biography,     QStringLiteral("123"),
                              QStringLiteral("77"),  &item,
                              QStringLiteral("Zia"), {}};
    MsPagePane pane;
    bool errOut = true;
    ShowMsPageFrom(&pane, source, folder, false, errOut);
    EXPECT_FALSE(errOut);
    EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Née à Paris")));

    item.Content = QStringLiteral("Née à Lyon");
    ShowMsPageFrom(&pane, source, folder, false, errOut);
    EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Née à Paris")));
    ShowMsPageFrom(&pane, source, folder, true, errOut);
    EXPECT_TRUE(pane.toPlainText().contains(QStringLiteral("Née à Lyon")));
}

}  // namespace
