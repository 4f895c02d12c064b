// The video window "Video", in which the Music Story detail pane would play a video. This platform
// has no web browser pane to put in it, so the window never loads: FrmVideoLoaded stays false and
// the video row opens the video's embed page in the web browser instead.
#pragma once

class QWidget;

class FrmVideo {
public:
    FrmVideo() = delete;

    // Would load the window, owned by owner. It cannot load: returns false, leaves
    // Viewers.FrmVideoLoaded false and logs why the first time in the run.
    static bool Load(QWidget* owner);
};
