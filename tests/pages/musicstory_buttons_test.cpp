// The Music Story bar's button state on the real main window: what the start-up leaves, and what
// the connected and not-connected states enable and show, the connect button left alone.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "musicstory/musicstory_setup.h"
#include "pages/musicstory_page.h"
#include "support/demo_site.h"
#include "support/ms_page_controls.h"

namespace {

// Enabled as set on the control itself, whatever its bar's state.
bool Enabled(const QWidget* control) {
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

class MusicStoryButtons : public ::testing::Test {
protected:
    void SetUp() override {
        window = demo.Start();
        ASSERT_TRUE(demo.loaded);
    }

    void ExpectState(bool connected) {
        EXPECT_EQ(Enabled(PageOf(window).CommandButtonCnxMusicStory[1]), connected);
        EXPECT_EQ(Enabled(PageOf(window).CommandButtonCnxMusicStory[2]), connected);
        EXPECT_EQ(PageOf(window).LabelTimingMS->isHidden(), !connected);
    }

    DemoSite demo;
    Frm_Main* window = nullptr;
};

TEST_F(MusicStoryButtons, StartUpLeavesOnlyConnectUsableAndTheClockHidden) {
    ExpectState(false);
    EXPECT_TRUE(Enabled(PageOf(window).CommandButtonCnxMusicStory[0]));
}

TEST_F(MusicStoryButtons, EachStateSetsSearchStopAndClockAndKeepsConnectAsItWas) {
    constexpr bool kStates[] = {true, true, false, false, true};
    for (const bool connectEnabled : {true, false}) {
        PageOf(window).CommandButtonCnxMusicStory[0]->setEnabled(connectEnabled);
        for (const bool state : kStates) {
            SCOPED_TRACE(testing::Message() << "connect " << connectEnabled << ", state " << state);
            window->MusicStory()->EtatBouton(state);
            ExpectState(state);
            EXPECT_EQ(Enabled(PageOf(window).CommandButtonCnxMusicStory[0]), connectEnabled);
        }
    }
}

}  // namespace
