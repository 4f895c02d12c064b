// The montage window's controls: where each stands (twips, as the window was drawn, 15 to the
// pixel) and what it says. The waveform rectangles and the status controls keep their drawn
// places; the UDP row's boxes fill the band above the tracks.
#pragma once

#include <QRect>
#include <array>

namespace MontageLayout {

inline constexpr int kTwipsPerPixel = 15;

struct Twips {
    int left, top, width, height;
};

inline constexpr QRect Pixels(Twips t) {
    return QRect(t.left / kTwipsPerPixel, t.top / kTwipsPerPixel, t.width / kTwipsPerPixel,
                 t.height / kTwipsPerPixel);
}

inline constexpr const char16_t* kCaption = u"Ondivox Web: Montage";
inline constexpr Twips kWindow{0, 0, 12105, 8415};

// The waveforms: tracks 0 to 3, then the mix.
inline constexpr std::array<Twips, 4> kPicturePistes{{
    {0, 2160, 2535, 1200},
    {9420, 2160, 2595, 1200},
    {2580, 2160, 6795, 1200},
    {2580, 3420, 6795, 1200},
}};
inline constexpr Twips kPictureMix{120, 4680, 11820, 2475};

// The UDP row.
inline constexpr Twips kCheckUDPInActif{120, 120, 1335, 315};
inline constexpr const char16_t* kCheckUDPInActifText = u"UDP Actif";
inline constexpr Twips kTexteUDPIPSource{1560, 120, 1935, 315};
inline constexpr Twips kTexteUDPPortSource{3600, 120, 855, 315};
inline constexpr const char16_t* kDefaultPort = u"7777";
inline constexpr std::array<Twips, 2> kTexteComputerNameAdresse{{
    {4560, 120, 2415, 315},
    {7080, 120, 1935, 315},
}};
inline constexpr Twips kTexteUDPDonneeRecues{120, 540, 11820, 315};
inline constexpr Twips kListeUDPIn{120, 960, 11820, 840};

// Durations and status. A duration label is sized to its text inside its place, from the
// place's left edge or, right-aligned, from its right edge; a place lies beside the panes or
// wholly inside one, never across a pane's edge.
struct LabelPlace {
    Twips place;
    bool rightAligned;
};
inline constexpr std::array<LabelPlace, 4> kLabelDuration{{
    {{2700, 1920, 1500, 225}, false},
    {{9180, 1860, 1500, 225}, true},
    // In the song's pane, at its lower right: track 1's pane stands right beside it.
    {{7875, 3135, 1500, 225}, true},
    {{9420, 4380, 1500, 225}, false},
}};
inline constexpr LabelPlace kLabelDurationMix{{9780, 4680, 1500, 225}, false};
inline constexpr Twips kLabelStatus{120, 7620, 2700, 225};
inline constexpr const char16_t* kLabelStatusText = u"Aucun son à mixer";
inline constexpr Twips kProgressBarPerc{2880, 7260, 8115, 255};

// The bed level beside track 3.
inline constexpr Twips kSliderBedLevel{9420, 3420, 450, 945};

// The buttons.
struct Button {
    Twips place;
    const char16_t* text;
};
inline constexpr Button kCommandPlay{{5220, 7860, 1095, 375}, u"Play"};
inline constexpr Button kCommandPause{{6420, 7860, 1095, 375}, u"Pause"};
inline constexpr Button kCommandStop{{7620, 7860, 1095, 375}, u"Stop"};
inline constexpr Button kCommandStart{{9000, 7860, 1335, 375}, u"Mixer"};
inline constexpr Button kCommandFermer{{10560, 7860, 1335, 375}, u"Fermer"};

}  // namespace MontageLayout
