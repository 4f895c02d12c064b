// The colour dialog's field and bar images. The fields work in integer fixed point so that a
// 300 x 302 field is composed without a colour conversion per pixel; each row is composed once
// and copied into the pixel rows, which the drawing surface turns into the picture.
#include "colourpicker/colour_images.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <functional>

#include "colourpicker/cls_colorpicker.h"
#include "colourpicker/colour_models.h"
#include "core/error_reporter.h"

namespace ColourPicker {

namespace {

// Eighths of a channel step: the fixed point of the saturation and brightness fields.
constexpr int64_t kFull8 = 255 * 8;                 // 2040
// Full saturation in eighths times the 256 parts of a hue sector, so that the rising channel is
// worked out in whole numbers.
constexpr int64_t kRiseScale = kFull8 * 256;        // 522240
// Takes out both scales of kRiseScale and, with the last factor of 8, turns a value in eighths
// into a channel of 0 to 255.
constexpr int64_t kRiseDivisor = kFull8 * 256 * 8;  // 4177920
// Takes out the saturation scale and the eighths of the value for the lowest channel.
constexpr int64_t kMinDivisor = kFull8 * 8;         // 16320

QString Label(const char* procedure) {
    return QStringLiteral("FrmColorPicker:") + QLatin1String(procedure);
}

// Composes rows in a zeroed template and copies each into the zeroed pixel rows.
class RowComposer {
public:
    // Zeroing matters: columns that are never put stay black, and the padding bytes hold a fixed
    // value. The template holds one row without its padding.
    RowComposer(int32_t width, int32_t height) : width_(width), templ_(width * 3, '\0') {
        rows_.Width = width;
        rows_.Height = height;
        rows_.Stride = PaddedRowLength(width);
        rows_.Bytes = QByteArray(qsizetype(rows_.Stride) * height, '\0');
    }
    // Blue goes first because SetDIBits reads the bytes in that order. The column is not checked,
    // so callers must keep it from 0 to width - 1.
    void Put(int32_t column, int red, int green, int blue) {
        char* pixel = templ_.data() + qsizetype(column) * 3;
        pixel[0] = char(uint8_t(blue));
        pixel[1] = char(uint8_t(green));
        pixel[2] = char(uint8_t(red));
    }
    void Fill(int red, int green, int blue) {
        for (int32_t c = 0; c < width_; ++c) Put(c, red, green, blue);
    }
    // Copies the pixels only, leaving the row's padding zero. Stored row 0 becomes the bottom line
    // of the picture, so builders count r upwards from the bottom.
    void Store(int32_t storedRow) {
        std::memcpy(rows_.Bytes.data() + qsizetype(storedRow) * rows_.Stride, templ_.constData(),
                    size_t(templ_.size()));
    }
    // Moves the rows out, so nothing may be stored in the composer afterwards.
    PixelRows Take() { return std::move(rows_); }

private:
    int32_t width_;
    QByteArray templ_;
    PixelRows rows_;
};

// A channel value, through the web-safe table while web-safe mode is on.
struct ChannelFilter {
    // Held by reference: the state must outlive the filter, which here lives only inside a build.
    const ColourDialogState& state;
    int operator()(int value) const {
        // The value is itself the table index, so callers must bring it into 0 to 255 first.
        return state.WebSafe ? state.WebSafeTable[size_t(value)] : value;
    }
};

// Two is the least that works, since the field formulas divide by the width or the height less
// one.
bool FieldSizeUsable(const ColourDialogState& state) {
    return state.RectWidth >= 2 && state.RectHeight >= 2;
}

// A bar whose stored row r has the colour colourOf(r), a colour value.
template <class ColourOf>
PixelRows BarRows(const ColourDialogState& state, const char* procedure, ColourOf colourOf) {
    // Empty Bytes are the sign of failure that BarImageOf and FieldImageOf look for.
    PixelRows result;
    const QString label = Label(procedure);
    Lib_Public::EntryTrace(label);
    const int32_t rows = state.BarHeight;
    // The callers' row formulas divide by BarHeight - 1. Leaving here, before colourOf is ever
    // called, keeps a height of one from dividing by zero.
    if (rows < 2) return result;
    Lib_Public::TrapStep(label, [&] {
        RowComposer composer(kBarWidth, rows);
        const ChannelFilter safe{state};
        for (int32_t r = 0; r < rows; ++r) {
            // One conversion serves the whole row, as a bar changes colour only along its height.
            const ColorBytes bytes = ToBytes(TranslateColor(colourOf(r)));
            composer.Fill(safe(bytes.Red), safe(bytes.Green), safe(bytes.Blue));
            composer.Store(r);
        }
        result = composer.Take();
    });
    return result;
}

bool PercentInRange(const QString& label, double percent) {
    // Written as a test for being inside the range, so that a value that is not a number is
    // refused too.
    if (percent >= 0 && percent <= 100) return true;
    Lib_Public::ReportError(label, ErrNo::Overflow, QStringLiteral("Overflow"));
    return false;
}

// The saturation and brightness fields: per stored row the saturation and value in eighths.
template <class Eighths>
PixelRows SectorFieldRows(const ColourDialogState& state, const QString& label, Eighths eighthsOf) {
    // Lays the hue circle across the field in six sectors of RectStep columns each. eighthsOf
    // gives a row's saturation and value from 0 to 2040; the two callers differ only in which of
    // them changes with the row.
    PixelRows result;
    if (!FieldSizeUsable(state)) return result;
    const int32_t width = state.RectWidth, height = state.RectHeight, step = state.RectStep;
    // Six sectors must fit in the width, or Put would write outside the template. At a width of
    // 300 the largest step is 50. Columns to the right of the sixth sector stay black, and a step
    // of zero leaves the whole field black.
    if (step < 0 || int64_t(step) * 6 > width) {
        Lib_Public::ReportError(label, ErrNo::OutOfRange, QStringLiteral("Subscript out of range"));
        return result;
    }
    Lib_Public::TrapStep(label, [&] {
        RowComposer composer(width, height);
        const ChannelFilter safe{state};
        for (int32_t r = 0; r < height; ++r) {
            // Called only after the size check above, so the callers' division by the height less
            // one is sound.
            const auto [sat8, value8] = eighthsOf(r);
            for (int32_t j = 0; j < step; ++j) {
                // Position within the sector in 256ths: with a step of 50, column 25 gives 128.
                const int64_t f = int64_t(j) * 256 / step;
                const int max = safe(int(value8 / 8));
                // The channel that climbs from min towards max across a sector. At full saturation
                // and value with f = 128 it is (522240 - 2040 x 128) x 2040 / 4177920 = 127.5, cut
                // to 127.
                const int rise = safe(int((kRiseScale - sat8 * (256 - f)) * value8 / kRiseDivisor));
                // With no saturation this equals max, which makes the row grey; with full
                // saturation it is 0. Half saturation at full value gives 2040 x 1020 / 16320, cut
                // to 127.
                const int min = safe(int(value8 * (kFull8 - sat8) / kMinDivisor));
                composer.Put(j, max, rise, min);
                // Every second sector is filled from right to left, because there the changing
                // channel falls instead of rising. One set of three values thus serves six
                // columns: with a step of 50, j = 0 fills 0, 99, 100, 199, 200 and 299. The hues
                // run from red through green and blue back to red.
                composer.Put(2 * step - 1 - j, rise, max, min);
                composer.Put(2 * step + j, min, max, rise);
                composer.Put(4 * step - 1 - j, min, rise, max);
                composer.Put(4 * step + j, rise, min, max);
                composer.Put(6 * step - 1 - j, max, min, rise);
            }
            composer.Store(r);
        }
        result = composer.Take();
    });
    return result;
}

// round(percent x 2040) \ 100, halves to even.
int64_t PercentToEighths(double percent) {
    // Rounds first and then cuts off the hundredths: 50 percent gives 102000 and then 1020, and
    // 33.3 percent gives 67932 and then 679.
    return int64_t(std::nearbyint(percent * double(kFull8))) / 100;
}

// Puts the channel in the high byte of a 16-bit gradient value: 255 becomes 65280, not 65535.
uint16_t Wide(uint8_t channel) {
    return uint16_t(channel * 256);
}

GradientVertex HsbVertex(int32_t x, int32_t y, const HsbColor& hsb) {
    const ColorBytes bytes = ToBytes(TranslateColor(PvHSBToRGB(hsb)));
    return {x, y, Wide(bytes.Red), Wide(bytes.Green), Wide(bytes.Blue), 0};
}

// Paints the fills on a new black surface of the field's size.
QImage PaintFills(const ColourDialogState& state, const QString& label,
                  const std::vector<GradientFill>& fills) {
    // Stays null for a field that is too small, a surface that could not be allocated or a step
    // that failed.
    QImage image;
    if (!FieldSizeUsable(state)) return image;
    Lib_Public::TrapStep(label, [&] {
        QImage surface(state.RectWidth, state.RectHeight, QImage::Format_RGB32);
        if (surface.isNull()) return;
        surface.fill(Qt::black);
        QPainter painter(&surface);
        painter.setPen(Qt::NoPen);
        for (const GradientFill& fill : fills) {
            const GradientVertex& a = fill.UpperLeft;
            const GradientVertex& b = fill.LowerRight;
            // A vertical fill keeps x fixed and a horizontal one keeps y fixed, so that the colour
            // changes along one axis only.
            QLinearGradient gradient(a.X, a.Y, fill.Vertical ? a.X : b.X,
                                     fill.Vertical ? b.Y : a.Y);
            gradient.setColorAt(0, QColor::fromRgba64(a.Red, a.Green, a.Blue));
            gradient.setColorAt(1, QColor::fromRgba64(b.Red, b.Green, b.Blue));
            // The lower right vertex lies just outside the fill: a row from (0, y) to (width, y +
            // 1) covers exactly one line of pixels.
            painter.fillRect(QRect(a.X, a.Y, b.X - a.X, b.Y - a.Y), gradient);
        }
        // Drawing must be finished before the surface is handed on as the image.
        painter.end();
        image = surface;
    });
    return image;
}

}  // namespace

int32_t PaddedRowLength(int32_t width) {
    // A width of 301 needs 903 bytes and takes 904; a width of 300 takes exactly 900. SetDIBits
    // works out the same length for itself, so the two must change together.
    return (width * 3 + 3) / 4 * 4;
}

namespace {

// Draws the rows one to one on a new surface of width x height and takes its picture; a null
// image when the rows do not make the picture.
QImage ExtractPicture(const QString& label, int32_t width, int32_t height, const QByteArray& rows) {
    // The temporary surface goes away at the end of the step, but the picture taken from it is a
    // copy and remains. A refusal by Init, SetDIBits or Image leaves it null.
    QImage picture;
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        Cls_ColorPicker surface;
        if (surface.Init(width, height) == nullptr) return;
        if (!surface.SetDIBits(0, 0, width, height, rows)) return;
        if (const std::optional<Picture> image = surface.Image()) picture = image->Handle;
    });
    return picture;
}

// The builders' pictures: none for rows that could not be built.
QImage FieldImageOf(const ColourDialogState& state, const PixelRows& rows) {
    // Stopping here for empty rows avoids a second report from SetDIBits that they are too short.
    return rows.Bytes.isEmpty() ? QImage() : PvExtractRect(state, rows.Bytes);
}

QImage BarImageOf(const ColourDialogState& state, const PixelRows& rows) {
    return rows.Bytes.isEmpty() ? QImage() : PvExtractBar(state, rows.Bytes);
}

}  // namespace

// The size comes from the state, not from the rows, so the rows must have been built for the same
// RectWidth and RectHeight.
QImage PvExtractRect(const ColourDialogState& state, const QByteArray& rows) {
    return ExtractPicture(Label("PvExtractRect"), state.RectWidth, state.RectHeight, rows);
}

QImage PvExtractBar(const ColourDialogState& state, const QByteArray& rows) {
    return ExtractPicture(Label("PvExtractBar"), kBarWidth, state.BarHeight, rows);
}

bool PvCheckDimensions(const QImage& picture, int32_t width, int32_t height) {
    Lib_Public::EntryTrace(Label("PvCheckDimensions"));
    if (picture.isNull()) return false;
    // In pixels, exactly: a size read back from HIMETRIC within a pixel would take a picture one
    // pixel short (300 for 301) for the size wanted.
    return picture.width() == width && picture.height() == height;
}

// Hue rises from 0 at the bottom to 359 at the top. Stopping short of 360 keeps the two ends from
// being the same red.
PixelRows BarHueRows(const ColourDialogState& state) {
    // A double, so that the division in the row formula keeps its fraction.
    const double last = state.BarHeight - 1;
    return BarRows(state, "PvCreateBarHue", [&](int32_t r) {
        return PvHSBToRGB({r * 359 / last, 100, 100});
    });
}

// Saturation rises from 0 at the bottom to 100 percent at the top, with the given hue and
// brightness held.
PixelRows BarSaturationRows(const ColourDialogState& state, double hue, double brightness) {
    const double last = state.BarHeight - 1;
    return BarRows(state, "PvCreateBarSaturation", [&](int32_t r) {
        return PvHSBToRGB({hue, r * 100 / last, brightness});
    });
}

// Brightness rises from black at the bottom to 100 percent at the top, with the given hue and
// saturation held.
PixelRows BarBrightnessRows(const ColourDialogState& state, double hue, double saturation) {
    const double last = state.BarHeight - 1;
    return BarRows(state, "PvCreateBarBrightness", [&](int32_t r) {
        return PvHSBToRGB({hue, saturation, r * 100 / last});
    });
}

// Whole-number steps from 0 at the bottom to 255 at the top, the other two channels being zero.
// With 302 rows, row 150 gives 150 x 255 / 301, cut to 127.
PixelRows BarRGBRows(const ColourDialogState& state, int32_t channel) {
    const int64_t last = state.BarHeight - 1;
    // The channel's value in its byte of a colour value: red, green, or blue for any other.
    const int shift = channel == 0 ? 0 : channel == 1 ? 8 : 16;
    return BarRows(state, "PvCreateBarRGB",
                   [&](int32_t r) { return int32_t(r * 255 / last) << shift; });
}

// One hue's field: black along the bottom, white at the top left and the given colour at the top
// right. The saturation and brightness in hsb are used as they come, so the corner shows that very
// colour.
PixelRows RectHueRows(const ColourDialogState& state, const HsbColor& hsb) {
    PixelRows result;
    const QString label = Label("PvCreateRectHue");
    Lib_Public::EntryTrace(label);
    if (!FieldSizeUsable(state)) return result;
    const ColorBytes pure = ToBytes(TranslateColor(PvHSBToRGB(hsb)));
    Lib_Public::TrapStep(label, [&] {
        const int32_t width = state.RectWidth, height = state.RectHeight;
        RowComposer composer(width, height);
        const ChannelFilter safe{state};
        const int64_t last = width - 1;
        // Both axes share one divisor, so that each channel is cut to a whole number only once.
        const int64_t divisor = int64_t(height - 1) * last;
        const int64_t pureRed = pure.Red, pureGreen = pure.Green, pureBlue = pure.Blue;
        for (int64_t r = 0; r < height; ++r) {
            for (int64_t x = 0; x < width; ++x) {
                // x counts from the right: the pure hue's column.
                const auto channel = [&](int64_t pureChannel) {
                    // Mixes the pure channel with white by x and darkens the result by r. In a
                    // field of 300 x 302 the divisor is 89999; at the top row, r = 301, a pure
                    // channel of 0 gives 0 at x = 0 and 299 x 255 x 301 / 89999 = 255 at x = 299.
                    return safe(
                        int((x * (255 - pureChannel) * r + pureChannel * r * last) / divisor));
                };
                // Turns the count from the right into a column from the left, so x = 0 lands in
                // the last column.
                composer.Put(int32_t(last - x), channel(pureRed), channel(pureGreen),
                             channel(pureBlue));
            }
            composer.Store(int32_t(r));
        }
        result = composer.Take();
    });
    return result;
}

// Hue runs across and value rises from the black bottom row, at one saturation for the whole
// field.
PixelRows RectSaturationRows(const ColourDialogState& state, double saturation) {
    const QString label = Label("PvCreateRectSaturation");
    Lib_Public::EntryTrace(label);
    // Checked before the conversion, because SectorFieldRows needs eighths from 0 to 2040.
    if (!PercentInRange(label, saturation)) return {};
    const int64_t sat8 = PercentToEighths(saturation);
    const int64_t last = state.RectHeight - 1;
    return SectorFieldRows(state, label, [&](int32_t r) {
        // With 302 rows, row 150 has the value 150 x 2040 / 301, cut to 1016, which is channel
        // 127.
        return std::pair<int64_t, int64_t>{sat8, r * kFull8 / last};
    });
}

// The counterpart with the value held: saturation rises from grey at the bottom to full colour at
// the top.
PixelRows RectBrightnessRows(const ColourDialogState& state, double brightness) {
    const QString label = Label("PvCreateRectBrightness");
    Lib_Public::EntryTrace(label);
    if (!PercentInRange(label, brightness)) return {};
    const int64_t value8 = PercentToEighths(brightness);
    const int64_t last = state.RectHeight - 1;
    return SectorFieldRows(state, label, [&](int32_t r) {
        return std::pair<int64_t, int64_t>{r * kFull8 / last, value8};
    });
}

PixelRows RectRGBRows(const ColourDialogState& state, int32_t value, int32_t channel) {
    PixelRows result;
    const QString label = Label("PvCreateRectRGB");
    Lib_Public::EntryTrace(label);
    if (!FieldSizeUsable(state)) return result;
    // Refused before the filter sees it, since web-safe mode uses the value as a table index.
    if (value < 0 || value > 255) {
        Lib_Public::ReportError(label, ErrNo::Overflow, QStringLiteral("Overflow"));
        return result;
    }
    Lib_Public::TrapStep(label, [&] {
        const int32_t width = state.RectWidth, height = state.RectHeight;
        RowComposer composer(width, height);
        const ChannelFilter safe{state};
        const int fixed = safe(value);
        for (int32_t r = 0; r < height; ++r) {
            // Row 0 is the bottom of the picture, so this channel grows upwards.
            const int y = safe(int(int64_t(r) * 255 / (height - 1)));
            for (int32_t c = 0; c < width; ++c) {
                const int x = safe(int(int64_t(c) * 255 / (width - 1)));
                // The held channel decides the axes: with red held, green runs across and blue up;
                // with green held, red runs across and blue up; otherwise red runs across and
                // green up. RectRGBAccelFills must keep the same layout.
                if (channel == 0)
                    composer.Put(c, fixed, x, y);
                else if (channel == 1)
                    composer.Put(c, x, fixed, y);
                else
                    composer.Put(c, x, y, fixed);
            }
            composer.Store(r);
        }
        result = composer.Take();
    });
    return result;
}

// Like the builders after it, first composes the rows and then draws them; rows that could not be
// built give a null image.
QImage PvCreateBarHue(const ColourDialogState& state) {
    return BarImageOf(state, BarHueRows(state));
}

QImage PvCreateBarSaturation(const ColourDialogState& state, double hue, double brightness) {
    return BarImageOf(state, BarSaturationRows(state, hue, brightness));
}

QImage PvCreateBarBrightness(const ColourDialogState& state, double hue, double saturation) {
    return BarImageOf(state, BarBrightnessRows(state, hue, saturation));
}

QImage PvCreateBarRGB(const ColourDialogState& state, int32_t channel) {
    return BarImageOf(state, BarRGBRows(state, channel));
}

QImage PvCreateRectHue(const ColourDialogState& state, const HsbColor& hsb) {
    return FieldImageOf(state, RectHueRows(state, hsb));
}

QImage PvCreateRectSaturation(const ColourDialogState& state, double saturation) {
    return FieldImageOf(state, RectSaturationRows(state, saturation));
}

QImage PvCreateRectBrightness(const ColourDialogState& state, double brightness) {
    return FieldImageOf(state, RectBrightnessRows(state, brightness));
}

QImage PvCreateRectRGB(const ColourDialogState& state, int32_t value, int32_t channel) {
    return FieldImageOf(state, RectRGBRows(state, value, channel));
}

// The hue field as gradients, one line of pixels each, running from the unsaturated colour on the
// left to the full hue on the right.
std::vector<GradientFill> RectHueAccelFills(const ColourDialogState& state, const double& hue) {
    std::vector<GradientFill> fills;
    if (!FieldSizeUsable(state)) return fills;
    const int32_t width = state.RectWidth, height = state.RectHeight;
    for (int32_t y = 0; y < height; ++y) {
        // These fills count y from the top, unlike the stored rows, so brightness starts at 100
        // and falls to 0 on the last line.
        const double brightness = 100 - y * 100.0 / (height - 1);
        fills.push_back({HsbVertex(0, y, {hue, 0, brightness}),
                         HsbVertex(width, y + 1, {hue, 100, brightness}), false});
    }
    return fills;
}

namespace {

// One vertical band a column, hue across the field, from the top colour down to the bottom one.
std::vector<GradientFill> HueColumnFills(const ColourDialogState& state,
                                         const std::function<HsbColor(double)>& top,
                                         const std::function<HsbColor(double)>& bottom) {
    // Each fill is one pixel wide and as high as the field. The two callbacks receive the column's
    // hue and supply the end colours, which is all that sets the saturation and brightness fields
    // apart.
    std::vector<GradientFill> fills;
    if (!FieldSizeUsable(state)) return fills;
    const int32_t width = state.RectWidth, height = state.RectHeight;
    for (int32_t i = 0; i < width; ++i) {
        // Runs from 0 in the first column to 359 in the last; the size check above keeps the
        // divisor from being zero.
        const double hue = i * 359.0 / (width - 1);
        fills.push_back({HsbVertex(i, 0, top(hue)), HsbVertex(i + 1, height, bottom(hue)), true});
    }
    return fills;
}

}  // namespace

std::vector<GradientFill> RectSaturationAccelFills(const ColourDialogState& state,
                                                   double saturation) {
    // Full brightness at the top fades to black at the bottom, the same direction as in
    // RectSaturationRows.
    return HueColumnFills(
        state,
        [&](double hue) {
            return HsbColor{hue, saturation, 100};
        },
        [&](double hue) {
            return HsbColor{hue, saturation, 0};
        });
}

std::vector<GradientFill> RectBrightnessAccelFills(const ColourDialogState& state,
                                                   double brightness) {
    // Full saturation at the top fades to grey at the bottom, as in RectBrightnessRows.
    return HueColumnFills(
        state,
        [&](double hue) {
            return HsbColor{hue, 100, brightness};
        },
        [&](double hue) {
            return HsbColor{hue, 0, brightness};
        });
}

std::vector<GradientFill> RectRGBAccelFills(const ColourDialogState& state, int32_t value,
                                            int32_t channel) {
    std::vector<GradientFill> fills;
    if (!FieldSizeUsable(state)) return fills;
    const int32_t width = state.RectWidth, height = state.RectHeight;
    // The fixed and y channels scale by 255 (255 gives 65025), the x channel ends at 0xFF00.
    const auto fixed = uint16_t(value * 255);
    for (int32_t y = 0; y < height; ++y) {
        // The upward channel, largest on the top line: with 302 lines, y = 151 gives 150 x 65025 /
        // 301, cut to 32404. The 64-bit product cannot overflow on a tall field.
        const auto q = uint16_t(int64_t(height - 1 - y) * 65025 / (height - 1));
        // Both ends of a line share the held channel and q, so only the x channel changes along
        // it.
        const auto vertex = [&](int32_t vx, int32_t vy, uint16_t xChannel) {
            if (channel == 0) return GradientVertex{vx, vy, fixed, xChannel, q, 0};
            if (channel == 1) return GradientVertex{vx, vy, xChannel, fixed, q, 0};
            return GradientVertex{vx, vy, xChannel, q, fixed, 0};
        };
        fills.push_back({vertex(0, y, 0), vertex(width, y + 1, 0xFF00), false});
    }
    return fills;
}

QImage PvCreateRectHueAccel(const ColourDialogState& state, const double& hue) {
    // The label serves both the entry trace and the trapped painting. The fills are worked out
    // before PaintFills starts its step, and a field below two pixels either way gives no fills
    // and a null image.
    const QString label = Label("PvCreateRectHueAccel");
    Lib_Public::EntryTrace(label);
    return PaintFills(state, label, RectHueAccelFills(state, hue));
}

QImage PvCreateRectSaturationAccel(const ColourDialogState& state, double saturation) {
    const QString label = Label("PvCreateRectSaturationAccel");
    Lib_Public::EntryTrace(label);
    return PaintFills(state, label, RectSaturationAccelFills(state, saturation));
}

QImage PvCreateRectBrightnessAccel(const ColourDialogState& state, double brightness) {
    const QString label = Label("PvCreateRectBrightnessAccel");
    Lib_Public::EntryTrace(label);
    return PaintFills(state, label, RectBrightnessAccelFills(state, brightness));
}

QImage PvCreateRectRGBAccel(const ColourDialogState& state, int32_t value, int32_t channel) {
    const QString label = Label("PvCreateRectRGBAccel");
    Lib_Public::EntryTrace(label);
    return PaintFills(state, label, RectRGBAccelFills(state, value, channel));
}

}  // namespace ColourPicker
