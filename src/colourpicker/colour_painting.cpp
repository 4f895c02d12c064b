// The colour dialog's painting: the field and the bar with their frames, the round marker and the
// arrows, drawn into a back buffer that exposures only show again; and the small routines the
// dialog's parts share.
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <optional>
#include <utility>

#include "colourpicker/cls_colorpicker.h"
#include "colourpicker/colour_images.h"
#include "colourpicker/colour_models.h"
#include "colourpicker/frm_colorpicker.h"
#include "core/error_reporter.h"

namespace ColourPicker {

namespace {

QString Label(const char* procedure) {
    return QStringLiteral("FrmColorPicker:") + QLatin1String(procedure);
}

// Nearest integer, an exact half to the even neighbour.
int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

int32_t ColorValueOf(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// The screen's twips per pixel, horizontally and vertically.
constexpr double kTwipsPerPixel = 15;

// Where the marker stands on the field and the arrows on the bar, from the field's and the bar's
// top-left corners.
struct MarkerPlace {
    long long x;
    long long y;
    long long bar;
};

MarkerPlace PlaceFor(int mode, const HsbColor& hsb, const ColorBytes& rgb, long long w, long long h,
                     long long bh) {
    const auto hsbEntry = [](double product, long long divisor) {
        return static_cast<long long>(std::nearbyint(product)) / divisor;
    };
    const long long r = rgb.Red, g = rgb.Green, b = rgb.Blue;
    switch (mode) {
        case int(ColorMode::Hue):
            return {hsbEntry(double(w - 1) * hsb.Saturation, 100),
                    hsbEntry((100 - hsb.Brightness) * double(h - 1), 100),
                    hsbEntry((359 - hsb.Hue) * double(bh - 1), 359)};
        case int(ColorMode::Saturation):
            return {hsbEntry(double(w - 1) * hsb.Hue, 359),
                    hsbEntry((100 - hsb.Brightness) * double(h - 1), 100),
                    hsbEntry((100 - hsb.Saturation) * double(bh - 1), 100)};
        case int(ColorMode::Brightness):
            return {hsbEntry(double(w - 1) * hsb.Hue, 359),
                    hsbEntry((100 - hsb.Saturation) * double(h - 1), 100),
                    hsbEntry((100 - hsb.Brightness) * double(bh - 1), 100)};
        case int(ColorMode::Red):
            return {g * (w - 1) / 255, (255 - b) * (h - 1) / 255, (255 - r) * (bh - 1) / 255};
        case int(ColorMode::Green):
            return {r * (w - 1) / 255, (255 - b) * (h - 1) / 255, (255 - g) * (bh - 1) / 255};
        default: return {r * (w - 1) / 255, (255 - g) * (h - 1) / 255, (255 - b) * (bh - 1) / 255};
    }
}

}  // namespace

// --- Repaint protocol ---

void FrmColorPicker::Invalidate() {
    Lib_Public::EntryTrace(Label("Invalidate"));
    autoRedraw_ = false;
    update();
}

void FrmColorPicker::RepaintNow() {
    autoRedraw_ = false;
    repaint();
}

void FrmColorPicker::paintEvent(QPaintEvent*) {
    Form_Paint();
    QPainter window(this);
    window.drawImage(0, 0, backBuffer_);
}

void FrmColorPicker::Form_Paint() {
    // Mere exposures show the buffer as it stands; only a request redraws it.
    if (autoRedraw_ && backBuffer_.size() == size()) return;
    Lib_Public::EntryTrace(Label("Form_Paint"));
    autoRedraw_ = true;
    PvPaintForm();
}

// --- Painting ---

QImage FrmColorPicker::MakeArrowIcon() {
    Cls_ColorPicker surface;
    surface.Init(29, 7);
    surface.Cls(0xFF00FF);
    // The surface's default pen leaves out each line's end point: column i covers rows i to 6 - i.
    for (int32_t i = 0; i <= 3; ++i) {
        surface.DrawLine(i, i, i, 7 - i);
        surface.DrawLine(28 - i, i, 28 - i, 7 - i);
    }
    const std::optional<Picture> icon = surface.ExtractIcon(0xFF00FF);
    surface.Destroy();
    return icon ? icon->Handle : QImage();
}

void FrmColorPicker::PvPaintForm() {
    const QString label = Label("PvPaintForm");
    Lib_Public::EntryTrace(label);
    ++paintRuns_;
    if (backBuffer_.size() != size()) backBuffer_ = QImage(size(), QImage::Format_RGB32);
    Cls_ColorPicker surface;
    surface.Init(backBuffer_.width(), backBuffer_.height(), nullptr, &backBuffer_);
    // Clearing also wipes the previous marker and arrows.
    Lib_Public::TrapStep(label,
                         [&] { surface.Cls(ColorValueOf(palette().color(QPalette::Window))); });

    const double fieldLeft = ImgRect->x();
    const double fieldTop = ImgRect->y();
    const double barLeft = imgBar->x();
    const double barTop = imgBar->y();
    const auto framed = [&](int left, int top, int right, int bottom, const QImage& picture) {
        surface.DrawEdge(left, top, right, bottom, BDR_SUNKENOUTER, BF_RECT);
        surface.FrameRect(left + 1, top + 1, right - 1, bottom - 1, 0);
        if (const std::optional<Picture> shown = Cls_ColorPicker::BitmapToPicture(picture);
            shown && !picture.isNull())
            surface.PaintPicture(*shown, left + 2, top + 2, 0, 0, 0, 0, SRCCOPY, NoColor);
    };
    Lib_Public::TrapStep(label, [&] {
        const int left = Round(fieldLeft - 2);
        const int top = Round(fieldTop - 2);
        framed(left, top, left + RectWidth + 4, top + RectHeight + 4, RectPicture);
    });
    Lib_Public::TrapStep(label, [&] {
        const int left = Round(barLeft + 2 - 2);
        const int top = Round(barTop - 2);
        framed(left, top, left + kBarWidth + 4, top + BarHeight + 4, BarPicture);
    });

    // The marker and the arrows are drawn apart: either one failing leaves the other in place.
    int x = 0, y = 0, arrowLeft = 0, arrowTop = 0;
    int32_t contrast = 0, opposite = 0xFFFFFF;
    Lib_Public::TrapStep(label, [&] {
        const ColorBytes rgb = ToBytes(TranslateColor(CurrentColor));
        arrowLeft = Round(barLeft + 2 - 7);
        const MarkerPlace place =
            PlaceFor(CurrentMode(), CurrentHsb, rgb, RectWidth, RectHeight, BarHeight);
        x = Round(fieldLeft + double(place.x));
        y = Round(fieldTop + double(place.y));
        arrowTop = Round(barTop + double(place.bar) - 3);
        // A ring that stands out on light and on dark colours alike.
        const double luma = rgb.Red * 0.299 + rgb.Green * 0.587 + rgb.Blue * 0.114;
        contrast = luma > 127 ? 0 : 0xFFFFFF;
        opposite = 0xFFFFFF - contrast;
    });
    Lib_Public::TrapStep(label, [&] {
        const std::pair<int, int32_t> rings[] = {{3, opposite}, {4, contrast}, {5, opposite}};
        for (const auto& [r, colour] : rings)
            surface.DrawEllipse(x - r, y - r, x + r, y + r, colour);
    });
    Lib_Public::TrapStep(label, [&] {
        if (const std::optional<Picture> arrows = Cls_ColorPicker::IconToPicture(ArrowIcon))
            surface.PaintPicture(*arrows, arrowLeft, arrowTop, 0, 0, 0, 0, SRCCOPY, NoColor);
    });
    surface.Destroy();
}

// --- Small routines ---

double FrmColorPicker::PvLimit(double value, double minimum, double maximum) {
    static const QString label = Label("PvLimit");
    Lib_Public::EntryTrace(label);
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

int32_t FrmColorPicker::PvMin(int32_t a, int32_t b) {
    static const QString label = Label("PvMin");
    Lib_Public::EntryTrace(label);
    return a < b ? a : b;
}

int32_t FrmColorPicker::PvPadScanline(int32_t length) {
    static const QString label = Label("PvPadScanline");
    Lib_Public::EntryTrace(label);
    return (length + 3) & ~3;
}

int16_t FrmColorPicker::PvDWord(int32_t value) {
    static const QString label = Label("PvDWord");
    Lib_Public::EntryTrace(label);
    const int32_t converted = value < 0x8000 ? value : value - 0x10000;
    if (converted < -32768 || converted > 32767) return 0;
    return static_cast<int16_t>(converted);
}

double FrmColorPicker::PvHM2Pix(double himetric) {
    static const QString label = Label("PvHM2Pix");
    Lib_Public::EntryTrace(label);
    return himetric * 1440 / 2540 / kTwipsPerPixel;
}

}  // namespace ColourPicker
