// Whether the picture and video windows are loaded, so that the Music Story tab refreshes an open
// window instead of opening another, and whether the video window's refusal to load has already
// been logged in this run.
#pragma once

struct ViewersState {
    // From the picture window's load to its unload.
    bool FrmPictureLoaded = false;
    // The video window has no pane to play in on this platform and never loads: it stays false.
    bool FrmVideoLoaded = false;
    bool FrmVideoRefusalLogged = false;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern ViewersState Viewers;
