// The release of the sound output at shutdown.
#include "sound/output_pipes.h"

#include <gtest/gtest.h>

#include "state/settings_state.h"
#include "state/sound_state.h"
#include "support/temp_site.h"

namespace {

TEST(SoundRelease, PipeNeverOpenedCallsNothing) {
    TempSite site;
    ASSERT_FALSE(Sound.OutputPipeTable[0].Initialised);
    Settings.TraceLogActive = true;
    Lib_Public::CloseSoundRessource();
    Settings.TraceLogActive = false;
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Lib_Public:CloseSoundRessource")).isEmpty());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Lib_DirectX:")).isEmpty());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Sound stopped")).isEmpty());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err:")).isEmpty());
}

}  // namespace
