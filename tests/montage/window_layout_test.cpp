// The montage window's geometry as it is drawn offscreen: the waveform panes where the window
// was drawn, and each duration label stays in its place without straddling a pane.
#include "montage/window_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include "montage/frm_main_montage.h"
#include "platform/soundeditor/sound_editor.h"
#include "support/temp_site.h"
#include "support/tone_wav.h"
#include "system/ticks.h"

namespace {

using MontageLayout::Pixels;

constexpr int kLoadBoundMs = 30000;

// The first and last black column of row y: the panes' ground.
std::pair<int, int> BlackSpan(const QImage& image, int y) {
    // Both stay -1 when the row has no black pixel, which no expected span can match.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // Only exact black counts. Columns of another colour between two panes are passed over, so
        // the span runs from the first pane to the last and says nothing about the gaps.
        if (image.pixel(x, y) != qRgb(0, 0, 0)) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

// The track panes in their index order, then the mix: the order in which the expected rectangles
// are listed.
std::vector<QRect> Panes() {
    std::vector<QRect> panes;
    for (const auto& pane : MontageLayout::kPicturePistes) panes.push_back(Pixels(pane));
    panes.push_back(Pixels(MontageLayout::kPictureMix));
    return panes;
}

// Each pane is black over its whole rectangle, in window pixels (15 twips each): the top row's
// first track from the window's left edge, its second track to 800.
TEST(WindowLayout, TheWaveformPanesStandWhereTheWindowWasDrawn) {
    TempSite site;
    Frm_Main_Montage window;
    // grab() draws the window into an image without it having to be shown.
    const QImage image = window.grab().toImage();
    const QRect expected[] = {{0, 144, 169, 80},
                              {628, 144, 173, 80},
                              {172, 144, 453, 80},
                              {172, 228, 453, 80},
                              {8, 312, 788, 165}};
    const std::vector<QRect> panes = Panes();
    // Asserted because the loop indexes expected by the panes' count.
    ASSERT_EQ(panes.size(), std::size(expected));
    for (size_t i = 0; i < panes.size(); ++i) {
        EXPECT_EQ(panes[i], expected[i]) << i;
        const QRect& pane = expected[i];
        // QRect's right and bottom are its last pixels inside, so all four corners belong to the
        // pane. The second pane starts at 628 and is 173 wide, which makes its last column 800.
        for (const QPoint corner :
             {pane.topLeft(), pane.topRight(), pane.bottomLeft(), pane.bottomRight()}) {
            EXPECT_EQ(image.pixel(corner), qRgb(0, 0, 0)) << i << " " << corner.x();
        }
    }
    // Row 146 crosses the three panes that start at 144. The outermost black columns are thus the
    // first pane's left edge, 0, and the second's right edge, 800.
    EXPECT_EQ(BlackSpan(image, expected[0].top() + 2), std::make_pair(0, 800));
}

TEST(WindowLayout, EachDurationLabelStaysInItsPlaceAndNeverStraddlesAPane) {
    TempSite site;
    Frm_Main_Montage window;
    const QString native = site.Native(QStringLiteral("C:\\Sons\\Tone.wav"));
    QDir().mkpath(QFileInfo(native).path());
    ASSERT_TRUE(WriteToneWav(native, 44100, 2, 3700, {{440, 0.5, 0, 3700}}));
    // Every editor gets the same tone, the mix included, so that all the duration labels come into
    // use.
    for (auto* editor : window.findChildren<SoundEditor::Editor*>()) {
        ASSERT_EQ(editor->LoadSound(native), 0);
    }
    std::vector<std::pair<QLabel*, QRect>> labels;
    for (size_t i = 0; i < MontageLayout::kLabelDuration.size(); ++i) {
        labels.emplace_back(window.findChild<QLabel*>(QStringLiteral("LabelDuration_%1").arg(i)),
                            Pixels(MontageLayout::kLabelDuration[i].place));
    }
    labels.emplace_back(window.findChild<QLabel*>(QStringLiteral("LabelDurationMix")),
                        Pixels(MontageLayout::kLabelDurationMix.place));
    // A label stays hidden until its duration is known, and its geometry is only worth measuring
    // after that.
    ASSERT_TRUE(Lib_Systeme::PumpUntil(
        [&] {
            for (const auto& label : labels) {
                if (label.first->isHidden()) return false;
            }
            return true;
        },
        kLoadBoundMs));

    for (const auto& [label, place] : labels) {
        const QRect drawn = label->geometry();
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->text().isEmpty());
        // The drawn label may be smaller than its place, but no part of it may lie outside.
        EXPECT_TRUE(place.contains(drawn));
        EXPECT_TRUE(window.rect().contains(drawn));
        for (const QRect& pane : Panes()) {
            // Wholly outside a pane or wholly inside it are both allowed. Only a label cut by a
            // pane's edge fails, as part of its text would then stand on black and part on the
            // window's ground.
            EXPECT_TRUE(!pane.intersects(drawn) || pane.contains(drawn))
                << "over the edge of the pane at " << pane.left() << "," << pane.top();
        }
    }
}

}  // namespace
