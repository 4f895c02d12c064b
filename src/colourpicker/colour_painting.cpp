// The colour dialog's painting: the field and the bar with their frames, the round marker and the
// arrows, drawn into a back buffer that exposures only show again; and the small routines the
// dialog's parts share.
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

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

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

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

void FrmColorPicker::DrawSunkenEdge(QPainter& painter, int left, int top, int right,
                                    int bottom) const {
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    painter.fillRect(left, top, right - left - 1, 1, shadow);
    painter.fillRect(left, top, 1, bottom - top - 1, shadow);
    painter.fillRect(left, bottom - 1, right - left, 1, highlight);
    painter.fillRect(right - 1, top, 1, bottom - top, highlight);
}

void FrmColorPicker::FrameBlack(QPainter& painter, int left, int top, int right, int bottom) {
    const QColor black(kBlack);
    painter.fillRect(left, top, right - left, 1, black);
    painter.fillRect(left, bottom - 1, right - left, 1, black);
    painter.fillRect(left, top, 1, bottom - top, black);
    painter.fillRect(right - 1, top, 1, bottom - top, black);
}

QImage FrmColorPicker::MakeArrowIcon() {
    QImage icon(29, 7, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int i = 0; i <= 3; ++i) {
        for (int row = i; row <= 6 - i; ++row) {
            icon.setPixel(i, row, kBlack);
            icon.setPixel(28 - i, row, kBlack);
        }
    }
    return icon;
}

void FrmColorPicker::PvPaintForm() {
    const QString label = Label("PvPaintForm");
    Lib_Public::EntryTrace(label);
    ++paintRuns_;
    if (backBuffer_.size() != size()) backBuffer_ = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&backBuffer_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Lib_Public::TrapStep(
        label, [&] { painter.fillRect(backBuffer_.rect(), palette().color(QPalette::Window)); });

    const double fieldLeft = ImgRect->x();
    const double fieldTop = ImgRect->y();
    const double barLeft = imgBar->x();
    const double barTop = imgBar->y();
    Lib_Public::TrapStep(label, [&] {
        const int left = Round(fieldLeft - 2);
        const int top = Round(fieldTop - 2);
        const int right = left + RectWidth + 4;
        const int bottom = top + RectHeight + 4;
        DrawSunkenEdge(painter, left, top, right, bottom);
        FrameBlack(painter, left + 1, top + 1, right - 1, bottom - 1);
        if (!RectPicture.isNull()) painter.drawImage(left + 2, top + 2, RectPicture);
    });
    Lib_Public::TrapStep(label, [&] {
        const int left = Round(barLeft + 2 - 2);
        const int top = Round(barTop - 2);
        const int right = left + 16 + 4;
        const int bottom = top + BarHeight + 4;
        DrawSunkenEdge(painter, left, top, right, bottom);
        FrameBlack(painter, left + 1, top + 1, right - 1, bottom - 1);
        if (!BarPicture.isNull()) painter.drawImage(left + 2, top + 2, BarPicture);
    });

    Lib_Public::TrapStep(label, [&] {
        const ColorBytes rgb = ToBytes(TranslateColor(CurrentColor));
        const int arrowLeft = Round(barLeft + 2 - 7);
        const MarkerPlace place =
            PlaceFor(CurrentMode(), CurrentHsb, rgb, RectWidth, RectHeight, BarHeight);
        const int x = Round(fieldLeft + double(place.x));
        const int y = Round(fieldTop + double(place.y));
        const int arrowTop = Round(barTop + double(place.bar) - 3);

        // A ring that stands out on light and on dark colours alike.
        const double luma = rgb.Red * 0.299 + rgb.Green * 0.587 + rgb.Blue * 0.114;
        const QColor contrast(luma > 127 ? kBlack : kWhite);
        const QColor opposite(luma > 127 ? kWhite : kBlack);
        painter.setBrush(Qt::NoBrush);
        const std::pair<int, QColor> rings[] = {{3, opposite}, {4, contrast}, {5, opposite}};
        for (const auto& [radius, colour] : rings) {
            painter.setPen(QPen(colour, 1));
            painter.drawEllipse(QPoint(x, y), radius, radius);
        }
        if (!ArrowIcon.isNull()) painter.drawImage(arrowLeft, arrowTop, ArrowIcon);
    });
}

// --- Small routines ---

double FrmColorPicker::PvLimit(double value, double minimum, double maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

int32_t FrmColorPicker::PvMin(int32_t a, int32_t b) {
    return a < b ? a : b;
}

int32_t FrmColorPicker::PvPadScanline(int32_t length) {
    return (length + 3) & ~3;
}

int16_t FrmColorPicker::PvDWord(int32_t value) {
    const int32_t converted = value < 0x8000 ? value : value - 0x10000;
    if (converted < -32768 || converted > 32767) return 0;
    return static_cast<int16_t>(converted);
}

double FrmColorPicker::PvHM2Pix(double himetric) {
    return himetric * 1440 / 2540 / kTwipsPerPixel;
}

}  // namespace ColourPicker
