// Pictures in and out of the drawing surface: bitmap copies and transparent icons taken out,
// pictures and 24-bit pixel rows drawn in, with the raster operations the dialog uses.
#include <array>
#include <cmath>

#include "colourpicker/cls_colorpicker.h"
#include "core/error_reporter.h"

namespace ColourPicker {

namespace {

// Names the surface in the label of an error report; each method appends its own name to it.
const QString kLabel = QStringLiteral("Cls_ColorPicker:");

// Ties a Windows raster operation code to the Qt composition mode that gives the same result.
struct RopMode {
    int32_t rop;
    QPainter::CompositionMode mode;
};
// BlitBlock searches this table in order. An operation absent from it is not drawn, and
// PaintPicture and SetDIBits then report an invalid call.
constexpr std::array<RopMode, 5> kRops = {{
    {SRCCOPY, QPainter::CompositionMode_Source},
    {SRCPAINT, QPainter::RasterOp_SourceOrDestination},
    {SRCAND, QPainter::RasterOp_SourceAndDestination},
    {SRCINVERT, QPainter::RasterOp_SourceXorDestination},
    {NOTSRCCOPY, QPainter::RasterOp_NotSource},
}};

// HIMETRIC units are hundredths of a millimetre, so 2540 make an inch. With 1440 twips to the inch
// and 15 to the pixel, the conversions assume 96 pixels per inch whatever the screen's real
// density.
constexpr double kHimetricPerInch = 2540.0;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPixel = 15.0;

// Halves round to even: 300 pixels are 7937.5 units and become 7938.
int32_t PixelsToHimetric(int pixels) {
    return static_cast<int32_t>(
        std::nearbyint(pixels * kHimetricPerInch * kTwipsPerPixel / kTwipsPerInch));
}

// Rounding brings back the pixel count that PixelsToHimetric started from: 7938 units are about
// 300.02 pixels and give 300. Truncating instead could lose a pixel wherever the first rounding
// went down.
int32_t HimetricToPixels(int32_t length) {
    return static_cast<int32_t>(std::nearbyint(Cls_ColorPicker::PvHM2Pix(length)));
}

// The block as ARGB32 with the pixels of the mask colour (0x00BBGGRR) fully transparent.
QImage WithoutColour(const QImage& block, int32_t clrMask) {
    QImage out = block.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is cut off here and in the comparison below, so a pixel matches on its colour
    // alone.
    const QRgb mask = ToQColor(clrMask).rgb() & 0xFFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Zero clears the colour along with the alpha, so a masked pixel adds nothing when
            // drawn with SourceOver.
            if ((row[x] & 0xFFFFFFu) == mask) row[x] = 0;
        }
    }
    return out;
}

}  // namespace

// The size is derived from the pixels at each call and given in HIMETRIC; callers wanting pixels
// must convert it back, as PaintPicture does.
int32_t Picture::Width() const {
    return PixelsToHimetric(Handle.width());
}
int32_t Picture::Height() const {
    return PixelsToHimetric(Handle.height());
}

double Cls_ColorPicker::PvHM2Pix(double length) {
    return length * kTwipsPerInch / kHimetricPerInch / kTwipsPerPixel;
}

// RGB32 has no transparency, so an alpha channel in the source is lost. A null image still yields
// a Picture, one with a null Handle, where IconToPicture yields nothing.
std::optional<Picture> Cls_ColorPicker::BitmapToPicture(const QImage& hBmp) {
    return Picture{PictureType::Bitmap, hBmp.convertToFormat(QImage::Format_RGB32)};
}

// ARGB32 keeps the transparent pixels that WithoutColour makes for ExtractIcon.
std::optional<Picture> Cls_ColorPicker::IconToPicture(const QImage& hIcon) {
    if (hIcon.isNull()) return std::nullopt;
    return Picture{PictureType::Icon, hIcon.convertToFormat(QImage::Format_ARGB32)};
}

std::optional<Picture> Cls_ColorPicker::Image() const {
    if (!IsCreated()) return std::nullopt;
    // Stays empty unless the step below runs through to its assignment, so a failed copy and a
    // surface not yet created look the same to the caller.
    std::optional<Picture> picture;
    Lib_Public::TrapStep(kLabel + QStringLiteral("Image"), [&] {
        // copy() detaches: later drawing on the surface leaves the picture as it is.
        picture = BitmapToPicture(Target()->copy(0, 0, m_width, m_height));
    });
    return picture;
}

std::optional<Picture> Cls_ColorPicker::ExtractIcon(int32_t clrMask) const {
    if (!IsCreated()) return std::nullopt;
    std::optional<Picture> picture;
    Lib_Public::TrapStep(kLabel + QStringLiteral("ExtractIcon"), [&] {
        // The mask colour is taken as it stands, never as a system colour.
        picture = IconToPicture(
            WithoutColour(Target()->copy(0, 0, m_width, m_height), clrMask & 0xFFFFFF));
    });
    return picture;
}

// Draws the block at its own size with the mask colour left out. Saving and restoring the painter
// keeps the composition mode from leaking into later drawing.
void Cls_ColorPicker::pvTransBlt(int32_t x, int32_t y, const QImage& block, int32_t clrMask) {
    m_dc->save();
    m_dc->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_dc->drawImage(x, y, WithoutColour(block, clrMask));
    m_dc->restore();
}

namespace {

// Draws block at (x, y) under the raster operation; false for one the surface does not know.
bool BlitBlock(QPainter& dc, int32_t x, int32_t y, const QImage& block, int32_t dwRop) {
    for (const RopMode& entry : kRops) {
        if (entry.rop != dwRop) continue;
        dc.save();
        dc.setCompositionMode(entry.mode);
        dc.drawImage(x, y, block);
        dc.restore();
        return true;
    }
    return false;
}

}  // namespace

// Draws a picture, first creating the surface at the picture's size if there is none. Icons are
// scaled to the target rectangle; bitmaps are cut from the source at one to one. A mask colour
// takes precedence over the raster operation.
void Cls_ColorPicker::PaintPicture(const Picture& oPic, int32_t xDest, int32_t yDest,
                                   int32_t nWidth, int32_t nHeight, int32_t xSrc, int32_t ySrc,
                                   int32_t dwRop, int32_t clrMask) {
    const QString label = kLabel + QStringLiteral("PaintPicture");
    Lib_Public::TrapStep(label, [&] {
        const int32_t width = HimetricToPixels(oPic.Width());
        const int32_t height = HimetricToPixels(oPic.Height());
        if (!IsCreated()) Init(width, height);
        // Init can fail, and m_dc must not be used without a surface, hence the second test.
        if (!IsCreated()) return;
        // Zero stands for the picture's own size in pixels, not for what remains to the right of
        // xSrc or below ySrc.
        if (nWidth == 0) nWidth = width;
        if (nHeight == 0) nHeight = height;
        clrMask = TranslateColor(clrMask);
        switch (oPic.Type) {
            case PictureType::Icon: {
                m_dc->save();
                m_dc->setCompositionMode(QPainter::CompositionMode_SourceOver);
                // The source offset, the raster operation and the mask play no part for an icon;
                // its own alpha decides what shows.
                m_dc->drawImage(QRect(xDest, yDest, nWidth, nHeight), oPic.Handle);
                m_dc->restore();
                break;
            }
            case PictureType::Bitmap: {
                const QImage block = oPic.Handle.copy(xSrc, ySrc, nWidth, nHeight);
                if (clrMask != NoColor)
                    pvTransBlt(xDest, yDest, block, clrMask);
                else if (!BlitBlock(*m_dc, xDest, yDest, block, dwRop))
                    Lib_Public::ReportError(label, ErrNo::InvalidCall,
                                            QStringLiteral("unknown raster operation"));
                break;
            }
            default:
                // Metafiles have no player here; an empty picture draws nothing either.
                break;
        }
    });
}

// Takes 24-bit rows as Windows lays them out: bottom row first, blue before green before red, each
// row padded to four bytes. PixelRows from RowComposer have this layout. The answer is false when
// nothing was drawn.
bool Cls_ColorPicker::SetDIBits(int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight,
                                const QByteArray& aBits, int32_t dwRop) {
    if (!IsCreated() || nWidth <= 0 || nHeight <= 0) return false;
    const QString label = kLabel + QStringLiteral("SetDIBits");
    return Lib_Public::TrapStepAnswer(label, [&] {
        // Rounds the row length up to a multiple of four: a width of 5 needs 15 bytes and takes
        // 16. This must agree with PaddedRowLength, by which the rows are built.
        const qsizetype stride = (static_cast<qsizetype>(nWidth) * 3 + 3) / 4 * 4;
        // The platform would read past a short array; here it is refused instead.
        if (aBits.size() < stride * nHeight) {
            Lib_Public::ReportError(label, ErrNo::OutOfRange,
                                    QStringLiteral("pixel rows shorter than the picture"));
            return false;
        }
        QImage block(nWidth, nHeight, QImage::Format_RGB32);
        const auto* bits = reinterpret_cast<const uchar*>(aBits.constData());
        for (int y = 0; y < nHeight; ++y) {
            // Turns the picture the right way up: with 302 rows, image row 0 reads stored row 301.
            // Starting afresh from the stride also skips the padding of the row before.
            const uchar* source = bits + stride * (nHeight - 1 - y);
            auto* row = reinterpret_cast<QRgb*>(block.scanLine(y));
            for (int x = 0; x < nWidth; ++x, source += 3)
                row[x] = qRgb(source[2], source[1], source[0]);
        }
        if (BlitBlock(*m_dc, xDest, yDest, block, dwRop)) return true;
        Lib_Public::ReportError(label, ErrNo::InvalidCall,
                                QStringLiteral("unknown raster operation"));
        return false;
    });
}

}  // namespace ColourPicker
