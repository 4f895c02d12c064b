// The video window: with no web browser pane on this platform it never loads, so the Music Story
// video row finds it unloaded and opens the video in the web browser; the log says why once.
#include "dialogs/frm_video.h"

#include <gtest/gtest.h>

#include "state/viewers_state.h"
#include "support/temp_site.h"

namespace {

TEST(FrmVideo, NeverLoadsAndSaysWhyOnceInTheLog) {
    TempSite site;
    Viewers = ViewersState();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(FrmVideo::Load(nullptr));
        EXPECT_FALSE(Viewers.FrmVideoLoaded);
    }
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("video window cannot load")).size(), 1);
    Viewers = ViewersState();
}

}  // namespace
