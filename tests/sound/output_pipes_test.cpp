// Opening the output pipe on the player's devices, its level, the devices refused for the run,
// and its release at shutdown.
#include "sound/output_pipes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>

#include "platform/audio/audio_player.h"
#include "sound/playback.h"
#include "sound_output_site.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/sound_state.h"
#include "support/entry_traces.h"
#include "support/fake_clock.h"

namespace {

// Opens output pipe 0 through SoundOutputSite, whose arguments vary the audio driver, and follows
// it to its release by CloseSoundRessource. Outcomes are read from the global Sound state and,
// above all, from the number of matching log lines, so the wording of those lines is part of what
// is tested. A device that fails is tried again after a pause that runs events, then marked in
// OutputDeviceInvalid, which later openings respect. The last tests check how stream statuses are
// logged.
TEST(SoundRelease, PipeNeverOpenedCallsNothing) {
    SoundOutputSite site;
    ASSERT_FALSE(Sound.OutputPipeTable[0].Initialised);
    // Tracing is on for this one call: the entry line proves that the release ran, so the missing
    // lines below mean it found nothing to do.
    Settings.TraceLogActive = true;
    Lib_Public::CloseSoundRessource();
    Settings.TraceLogActive = false;
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Lib_Public:CloseSoundRessource")).isEmpty());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Lib_DirectX:")).isEmpty());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Sound stopped")).isEmpty());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err:")).isEmpty());
}

TEST(SoundRelease, AnOpenPipeIsStoppedAndReleased) {
    SoundOutputSite site;
    site.OpenPipe();
    ASSERT_TRUE(Sound.OutputPipeTable[0].Initialised);
    Lib_Public::CloseSoundRessource();
    // One stop for each of the pipe's four streams; the same count returns below for the output
    // device and the meters.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Sound stopped |FadeOutDuration: 0 ms |Sub: "
                                               "Lib_Public:CloseSoundRessource:B"))
                  .size(),
              4);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err:")).isEmpty());
    // Released: the player takes a fresh initialisation.
    EXPECT_GT(Lib_DirectX::PipePlayer(0).InitDJSystem(4, {0, 0, 0, 0}), 0);
}

TEST(OutputPipe, OpensOnTheConfiguredDeviceWithItsStreamsLevelBufferAndMeters) {
    SoundOutputSite site;
    site.OpenPipe();
    const OutputPipe& pipe = Sound.OutputPipeTable[0];
    EXPECT_TRUE(pipe.Initialised);
    EXPECT_EQ(Sound.OutputPipeReady[0], 1);
    EXPECT_GE(pipe.DeviceCount, 1);
    EXPECT_EQ(pipe.Device, 0);
    // 7.05 has no exact binary form, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(Sound.AudioEngineVersion, 7.05f);
    for (const char* line : {"|ControlVersion: 7.05", "Init DirectX: Out",
                             "Device #00: ", "Call InitDJSystem: Device: 0", "Nb Devices: ",
                             "Analog  Level set to 0", "Buffer Length set to 500 ms"}) {
        EXPECT_EQ(site.LogLinesWith(QString::fromUtf8(line)).size(), 1) << line;
    }
    EXPECT_EQ(site.LogLinesWith(QStringLiteral(" Selected Device: 0")).size(), 2);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("SetPlayerOutputDevice: 0")).size(), 4);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("VuMeter.Create: Ok")).size(), 4);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err")).isEmpty());
    EXPECT_TRUE(site.boxes.isEmpty());
}

TEST(OutputPipe, TheConfiguredDeviceIsKeptWithinTheList) {
    for (const char* setting : {"-3", "9", "abc", "0.4"}) {
        SoundOutputSite site;
        site.SetSetting(QStringLiteral("DirectX_Player_00"), QStringLiteral("Device"),
                        QString::fromLatin1(setting));
        site.OpenPipe();
        // A number beyond the list falls to its last device: with 2 devices, 9 gives 1. The
        // negative number, the text and 0.4 give 0.
        const int16_t expected =
            QByteArray(setting) == "9" ? int16_t(Sound.OutputPipeTable[0].DeviceCount - 1) : 0;
        EXPECT_EQ(Sound.OutputPipeTable[0].Device, expected) << setting;
        EXPECT_TRUE(Sound.OutputPipeTable[0].Initialised) << setting;
    }
}

TEST(OutputPipe, ASecondOpeningStopsStreamZeroAndOpensAgain) {
    SoundOutputSite site;
    site.OpenPipe();
    site.OpenPipe();
    EXPECT_TRUE(Sound.OutputPipeTable[0].Initialised);
    // Reopening stops stream 0 alone, hence one line where the release gives four.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Sound stopped |FadeOutDuration: 0 ms |Sub: "
                                               "Lib_DirectX:InitDirectXOut"))
                  .size(),
              1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Call InitDJSystem: ")).size(), 2);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err")).isEmpty());
}

TEST(OutputPipe, ADeviceRefusedEarlierIsNotOpenedAgain) {
    SoundOutputSite site;
    site.OpenPipe();
    // Set by hand, as two failed tries would do, although the device has opened once.
    Sound.OutputDeviceInvalid[0] = true;
    site.OpenPipe();
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Device 0 unavailable")).size(), 1);
    // The refusal comes before the open player is touched: the first opening stays in force and
    // InitDJSystem is not called again.
    EXPECT_TRUE(Sound.OutputPipeTable[0].Initialised);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Call InitDJSystem: ")).size(), 1);
}

TEST(OutputPipe, WithoutAnyDeviceTheUserIsToldAndThePipeStaysClosed) {
    SoundOutputSite site("no-such-driver");
    site.OpenPipe();
    EXPECT_EQ(site.boxes, QStringList{QStringLiteral("Aucune carte son trouvée |DirectX OUT")});
    // Ready is 0 when no device exists but 1 after a device that failed to start, so Initialised
    // is the field that tells an open pipe.
    EXPECT_EQ(Sound.OutputPipeReady[0], 0);
    EXPECT_FALSE(Sound.OutputPipeTable[0].Initialised);
}

// The disk driver cannot open its output file in a missing folder: the device is refused.
TEST(OutputPipe, ADeviceThatFailsTwiceIsTriedOnceMoreThenRefusedForTheRun) {
    SoundOutputSite site("disk", QDir::tempPath() + QStringLiteral("/no/such/folder/out.raw"));
    // The pause before the retry passes in a moment on the test's clock.
    FakeClock clock;
    // A real timer, which can fire only because the pause processes events; each firing moves the
    // test's clock on by 1000 ms.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&clock] { clock.Advance(1000); });
    tick.start(5);
    site.OpenPipe();
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Call InitDJSystem: Device: 0")).size(), 2);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: Init Sound Card |New try Now")).size(), 1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: Init Sound Card: Selected Device: 0")).size(),
              1);
    EXPECT_FALSE(Sound.OutputPipeTable[0].Initialised);
    EXPECT_EQ(Sound.OutputPipeReady[0], 1);
    EXPECT_TRUE(Sound.OutputDeviceInvalid[0]);
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("doesn't have a valid driver")).isEmpty());
    EXPECT_TRUE(site.boxes.isEmpty());

    site.OpenPipe();
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Device 0 unavailable")).size(), 1);
    // Still the two calls of the first opening: the refused device is turned away before the
    // player is called.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Call InitDJSystem")).size(), 2);
}

// The events run during the pause before the retry: a second opening asked then (the nature
// chosen again), or the program's close, must not open the player under the first one's feet.
TEST(OutputPipe, WhatHappensDuringThePauseBeforeTheRetryLeavesTheFirstOpeningAlone) {
    for (const bool closing : {false, true}) {
        SoundOutputSite site("disk", QDir::tempPath() + QStringLiteral("/no/such/folder/out.raw"));
        FakeClock clock;
        QTimer tick;
        int ticks = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Acts on the first tick only, so that the inner opening is not asked for again at
            // each tick.
            if (++ticks == 1) {
                if (closing) {
                    Program.ProgramClosing = true;
                } else {
                    // Runs inside the outer OpenPipe, which is still waiting in its pause.
                    site.OpenPipe();
                }
            }
            clock.Advance(1000);
        });
        tick.start(5);
        site.OpenPipe();
        EXPECT_FALSE(Sound.OutputPipeTable[0].Initialised);
        if (closing) {
            // The close ends the pause at once (the log is closed by then).
            EXPECT_LT(ticks, 6);
        } else {
            EXPECT_EQ(
                site.LogLinesWith(QStringLiteral("Init DirectX: Out already under way")).size(), 1);
            // Both calls belong to the outer opening: its first try and its retry.
            EXPECT_EQ(site.LogLinesWith(QStringLiteral("Call InitDJSystem")).size(), 2);
            // Six ticks move the clock by 6000 ms, so the pause ran on despite the inner call;
            // with the close it ends before the sixth.
            EXPECT_GE(ticks, 6);
        }
    }
}

TEST(OutputPipe, TheLevelIsAppliedAtZeroOnEveryCall) {
    SoundOutputSite site;
    site.OpenPipe();
    Lib_DirectX::DirectXPipeSetLevelOut(0);
    Lib_DirectX::DirectXPipeSetLevelOut(0);
    // One line from the opening and one from each call make three: an unchanged level is applied
    // again, not skipped.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Analog  Level set to 0")).size(), 3);
}

TEST(OutputPipe, ANegativePipeOnlyReadsTheVersion) {
    SoundOutputSite site;
    Lib_DirectX::InitDirectXOut(-1, QStringLiteral("DirectX_Player_"));
    EXPECT_FLOAT_EQ(Sound.AudioEngineVersion, 7.05f);
    EXPECT_EQ(Sound.OutputPipeReady[0], 0);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Init DirectX: Out")).isEmpty());
}

TEST(StreamStatus, OnlyTheKnownStatusesAreLogged) {
    SoundOutputSite site;
    // Seven statuses go in and five lines come out, so two of them must stay silent; logging one
    // more status would change this count.
    for (int16_t status : {11, 12, 13, 14, 15, 16, 17}) {
        Lib_DirectX::CheckStreamStatus(0, 2, status, QStringLiteral("Caller"));
    }
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("|Sub: Caller")).size(), 5);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Sound done |Sub: Caller")).size(), 1);
}

TEST(StreamStatus, TracesItsEntryUnderTheMainWindowsLabel) {
    // The label names Frm_Main although the function belongs to Lib_DirectX; renaming it to match
    // would break this check.
    const Traces traces = TracesOf(QStringLiteral("Frm_Main:CheckStreamStatus"), [] {
        Lib_DirectX::CheckStreamStatus(0, 0, 12, QStringLiteral("Caller"));
    });
    EXPECT_TRUE(traces.log);
    EXPECT_TRUE(traces.screen);
}

}  // namespace
