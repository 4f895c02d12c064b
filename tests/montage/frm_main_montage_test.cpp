// The montage window in this process: its caption, whether its command line shows it, and where
// it listens and announces itself when its driver is on loopback.
#include "montage/frm_main_montage.h"

#include <gtest/gtest.h>

#include "core/message_tags.h"
#include "montage_process.h"
#include "support/temp_site.h"

namespace {

using MontageTest::Peer;

struct ShowCase {
    const char* show;  // the "<Show:" token, whole; empty for none
    bool shown;
};

class ShowTest : public ::testing::TestWithParam<ShowCase> {
protected:
    TempSite site_;
};

TEST_P(ShowTest, TheCommandLineShowsOrHidesTheWindow) {
    Peer driver;
    Frm_Main_Montage window;
    window.Form_Load(QStringLiteral("<IP:127.0.0.1><Port:%1>").arg(driver.Port()) +
                     QString::fromUtf8(GetParam().show));
    EXPECT_EQ(window.isVisible(), GetParam().shown);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ondivox Web: Montage"));
}

INSTANTIATE_TEST_SUITE_P(Tokens, ShowTest,
                         ::testing::Values(ShowCase{"<Show:0>", false}, ShowCase{"<Show:1>", true},
                                           ShowCase{"<show:True>", true},
                                           ShowCase{"<Show:oui>", false}, ShowCase{"", false}));

TEST(FrmMainMontage, StartedByHandItShows) {
    TempSite site;
    Frm_Main_Montage window;
    window.Form_Load(QStringLiteral("  "));
    EXPECT_TRUE(window.isVisible());
}

TEST(FrmMainMontage, ALoopbackDriverHearsItsAnnounceFromLoopback) {
    TempSite site;
    Peer driver;
    Frm_Main_Montage window;
    window.Form_Load(MontageTest::DriverCommandLine(driver));
    const std::optional<QString> announce = driver.Receive();
    ASSERT_TRUE(announce);
    EXPECT_TRUE(announce->startsWith(QStringLiteral("<Receipt:Ok><IP:127.0.0.1><Port:")));
    EXPECT_NE(Lib_Public::ExtraireBalise(*announce, QStringLiteral("<Port:")).toInt(), 0);
}

}  // namespace
