// The drawing surface's life (own or borrowed image), its colours, pen, brush and font, and the
// shape drawing of the colour dialog. Rectangles keep the platform convention the dialog's
// layout counts on: the right and bottom edges lie outside the area, lines leave out their end.
#include "colourpicker/cls_colorpicker.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <array>
#include <cmath>
#include <limits>

#include "colourpicker/colour_models.h"
#include "core/error_reporter.h"

namespace ColourPicker {

namespace {

// Prefix of the labels given to the trap and to the error reports, so an error in Init reads
// "Cls_ColorPicker:Init".
const QString kLabel = QStringLiteral("Cls_ColorPicker:");

// The high byte of a system colour value; its low bytes are the index.
constexpr int32_t kSystemColour = int32_t(0x80000000u);
// Indices of system colours, of use only once joined to kSystemColour: 16 becomes 0x80000010,
// which TranslateColor resolves. On its own, 16 would be taken as a very dark red.
constexpr int32_t kSysShadow = 16;
constexpr int32_t kSysHighlight = 20;
constexpr int32_t kSysDarkShadow = 21;
constexpr int32_t kSysLight = 22;

// One border ring of DrawEdge: the edge bit that asks for it and the system colours of its top
// and left sides, then of its bottom and right sides.
struct EdgeRing {
    int32_t rule;
    int32_t topLeft;
    int32_t bottomRight;
};
// The order within a pair matters: DrawEdge stops at the first entry whose bit is set, so a raised
// edge wins over a sunken one when both are asked for.
constexpr std::array<EdgeRing, 2> kOuterRings = {{
    {BDR_RAISEDOUTER, kSysLight, kSysDarkShadow},
    {BDR_SUNKENOUTER, kSysShadow, kSysHighlight},
}};
constexpr std::array<EdgeRing, 2> kInnerRings = {{
    {BDR_RAISEDINNER, kSysHighlight, kSysShadow},
    {BDR_SUNKENINNER, kSysDarkShadow, kSysLight},
}};

// Pen mixes R2_BLACK (1) to R2_WHITE (16), in code order, as Qt raster operations.
constexpr std::array<QPainter::CompositionMode, 16> kPenMixes = {
    QPainter::RasterOp_ClearDestination,        QPainter::RasterOp_NotSourceAndNotDestination,
    QPainter::RasterOp_NotSourceAndDestination, QPainter::RasterOp_NotSource,
    QPainter::RasterOp_SourceAndNotDestination, QPainter::RasterOp_NotDestination,
    QPainter::RasterOp_SourceXorDestination,    QPainter::RasterOp_NotSourceOrNotDestination,
    QPainter::RasterOp_SourceAndDestination,    QPainter::RasterOp_NotSourceXorDestination,
    QPainter::CompositionMode_Destination,      QPainter::RasterOp_NotSourceOrDestination,
    QPainter::CompositionMode_Source,           QPainter::RasterOp_SourceOrNotDestination,
    QPainter::RasterOp_SourceOrDestination,     QPainter::RasterOp_SetDestination,
};

// Surfaces are 96 pixels per inch, the resolution the dialog's fonts are sized for.
constexpr double kPixelsPerInch = 96.0;

}  // namespace

// Red sits in the low byte: 0x0080FF gives red 255, green 128, blue 0. The high byte is ignored,
// so NoColor would come out white; drawing members test for it before they convert.
QColor ToQColor(int32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

Cls_ColorPicker::~Cls_ColorPicker() {
    Destroy();
}

// Any earlier surface is destroyed first, so a failed call leaves none, and null is returned. The
// painter is built in a local and reaches m_dc only once it has begun on its image, which keeps
// IsCreated() false after every early return. Width and height are taken from the arguments even
// for a borrowed image, so they must match it for Cls and the default rectangles to cover it.
QPainter* Cls_ColorPicker::Init(int32_t PixelWidth, int32_t PixelHeight, QPainter* hParentDC,
                                QImage* hMemoryDC) {
    Lib_Public::TrapStep(kLabel + QStringLiteral("Init"), [&] {
        if (IsCreated()) Destroy();
        m_width = PixelWidth;
        m_height = PixelHeight;
        m_bkColor = 0xFFFFFF;
        m_textColor = 0;
        m_bkMode = OPAQUE;
        m_drawMode = R2_COPYPEN;
        m_position = {};
        auto painter = std::make_unique<QPainter>();
        if (hMemoryDC == nullptr) {
            // Qt cannot paint on an empty image; a zero-sized surface keeps one hidden pixel.
            auto image = std::make_unique<QImage>(std::max(PixelWidth, 1), std::max(PixelHeight, 1),
                                                  QImage::Format_RGB32);
            // QImage signals a failed allocation or an impossible size with a null image, not with
            // an exception.
            if (image->isNull()) {
                Lib_Public::ReportError(kLabel + QStringLiteral("Init"), ErrNo::OutOfMemory,
                                        QStringLiteral("no surface of that size"));
                return;
            }
            // A fresh memory bitmap of the platform is black.
            image->fill(Qt::black);
            if (!painter->begin(image.get())) return;
            // Moving the pointer leaves the QImage at its address, so the painter already begun on
            // it stays valid.
            m_ownImage = std::move(image);
        } else {
            if (!painter->begin(hMemoryDC)) {
                Lib_Public::ReportError(kLabel + QStringLiteral("Init"), ErrNo::InvalidCall,
                                        QStringLiteral("the image cannot be drawn on"));
                return;
            }
            m_borrowed = hMemoryDC;
        }
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::TextAntialiasing, false);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_dc = std::move(painter);
        // The parent's colours are packed back into 0x00BBGGRR, so red 255, green 128, blue 0
        // becomes 0x0080FF. Its font is copied without passing through SetFont and may therefore
        // have a size in points only, a case Font() provides for.
        if (hParentDC != nullptr) {
            const QColor back = hParentDC->background().color();
            const QColor text = hParentDC->pen().color();
            m_bkColor = back.red() | (back.green() << 8) | (back.blue() << 16);
            m_textColor = text.red() | (text.green() << 8) | (text.blue() << 16);
            m_bkMode = hParentDC->backgroundMode() == Qt::TransparentMode ? TRANSPARENT : OPAQUE;
            m_dc->setFont(hParentDC->font());
        }
    });
    return m_dc.get();
}

// May be called repeatedly, since it does nothing without a surface. Width() and Height() still
// answer the last size afterwards, while the colour and mode getters fall back to 0.
void Cls_ColorPicker::Destroy() {
    if (!IsCreated()) return;
    m_currentPen.reset();
    m_currentBrush.reset();
    m_dotBrush.reset();
    // The painter must end before its image is released, because Qt requires a paint device to
    // outlive the painter active on it.
    m_dc->end();
    m_dc.reset();
    m_ownImage.reset();
    // A borrowed image is dropped too: its owner may release it once the surface is done.
    m_borrowed = nullptr;
}

// Without a surface the answer is 0, which is also black; only IsCreated() tells the two apart.
int32_t Cls_ColorPicker::BackColor() const {
    return IsCreated() ? m_bkColor : 0;
}

// The colour is translated when it is set, so a system colour is fixed at its value of that moment
// and does not follow a later palette change.
void Cls_ColorPicker::SetBackColor(int32_t NewValue) {
    if (IsCreated()) m_bkColor = TranslateColor(NewValue);
}

int32_t Cls_ColorPicker::BackStyle() const {
    return IsCreated() ? m_bkMode : 0;
}

// An unknown mode is reported and the previous one stays in force.
void Cls_ColorPicker::SetBackStyle(int32_t NewValue) {
    if (!IsCreated()) return;
    if (NewValue != TRANSPARENT && NewValue != OPAQUE) {
        Lib_Public::ReportError(kLabel + QStringLiteral("BackStyle"), ErrNo::InvalidCall,
                                QStringLiteral("unknown background mode"));
        return;
    }
    m_bkMode = NewValue;
}

int32_t Cls_ColorPicker::ForeColor() const {
    return IsCreated() ? m_textColor : 0;
}

void Cls_ColorPicker::SetForeColor(int32_t NewValue) {
    if (IsCreated()) m_textColor = TranslateColor(NewValue);
}

// A cosmetic pen keeps its width in pixels whatever transformation the painter has. With nullopt,
// EffectivePen goes back to a black pen one pixel wide.
void Cls_ColorPicker::SetPen(std::optional<QPen> lValue) {
    if (!IsCreated()) return;
    if (lValue) lValue->setCosmetic(true);
    m_currentPen = std::move(lValue);
}

void Cls_ColorPicker::SetBrush(std::optional<QBrush> lValue) {
    if (IsCreated()) m_currentBrush = std::move(lValue);
}

std::optional<QBrush> Cls_ColorPicker::DotBrush() {
    if (!IsCreated()) return std::nullopt;
    if (!m_dotBrush) {
        // A one-bit pattern whose rows alternate 0xAA and 0x55; its colours are the surface's at
        // each fill, so one brush serves whatever text and background colours come later.
        QImage pattern(8, 8, QImage::Format_Mono);
        // Eight pixels at one bit each fill one byte per row. 0xAA is 10101010 and 0x55 is
        // 01010101, so each pixel differs from its neighbours both across and down.
        for (int y = 0; y < 8; ++y) *pattern.scanLine(y) = (y % 2 == 0) ? 0xAA : 0x55;
        m_dotBrush = QBrush(pattern);
    }
    return m_dotBrush;
}

// Works on a copy of the pattern, so the cached dot brush keeps its single-bit form and can be
// coloured anew at the next fill. Brushes that are not monochrome textures pass through unchanged.
QBrush Cls_ColorPicker::InSurfaceColours(const QBrush& brush) const {
    if (brush.style() != Qt::TexturePattern || brush.textureImage().depth() != 1) return brush;
    // A monochrome pattern paints its 0 bits in the text colour, its 1 bits in the background.
    QImage pattern = brush.textureImage();
    // Entry 0 of the table is the text colour and entry 1 the background. With black text on
    // white, the even rows of the dot brush start with a white pixel, the odd rows with a black
    // one.
    pattern.setColorTable({ToQColor(m_textColor).rgb(), ToQColor(m_bkColor).rgb()});
    return QBrush(pattern.convertToFormat(QImage::Format_RGB32));
}

int32_t Cls_ColorPicker::DrawMode() const {
    return IsCreated() ? m_drawMode : 0;
}

// Keeps m_drawMode within 1 to 16, which lets the line and ellipse drawing index kPenMixes with
// m_drawMode - 1 unchecked. The default 13 picks entry 12, the plain copy of the source.
void Cls_ColorPicker::SetDrawMode(int32_t dwValue) {
    if (!IsCreated()) return;
    if (dwValue < 1 || dwValue > static_cast<int32_t>(kPenMixes.size())) {
        Lib_Public::ReportError(kLabel + QStringLiteral("DrawMode"), ErrNo::InvalidCall,
                                QStringLiteral("unknown pen mix"));
        return;
    }
    m_drawMode = dwValue;
}

QFont Cls_ColorPicker::SystemIconFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Qt answers a point size of -1 for a font sized in pixels; it is converted at 96 pixels per
    // inch, so 12 pixels become 9 points.
    if (font.pointSizeF() <= 0) font.setPointSizeF(font.pixelSize() * 72.0 / kPixelsPerInch);
    return font;
}

// Asks for the font registered for QMenu; Qt answers the application's default font when that
// class has none of its own.
QFont Cls_ColorPicker::SystemMenuFont() {
    QFont font = QApplication::font("QMenu");
    if (font.pointSizeF() <= 0) font.setPointSizeF(font.pixelSize() * 72.0 / kPixelsPerInch);
    return font;
}

std::optional<QFont> Cls_ColorPicker::Font() const {
    if (!IsCreated()) return std::nullopt;
    QFont font = m_dc->font();
    // SetFont stores a pixel size, which is used as it is. A font without one, such as one lent by
    // a parent painter, is measured by its ascent instead. Because SetFont rounds to whole pixels,
    // a size may come back slightly changed: 12 points return as 12, but 10 points become 13
    // pixels and return as 9.75.
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font, Target()).ascent();
    font.setPointSizeF(pixels * 72.0 / kPixelsPerInch);
    return font;
}

void Cls_ColorPicker::SetFont(const QFont& oValue) {
    if (!IsCreated()) return;
    const QString label = kLabel + QStringLiteral("Font");
    // The factor 0.75 is 72 / 96, the points in one pixel, so a font sized in pixels gets its own
    // pixel height back on the next line.
    const double size = oValue.pointSizeF() > 0 ? oValue.pointSizeF() : oValue.pixelSize() * 0.75;
    const double height = std::nearbyint(size * kPixelsPerInch / 72.0);
    // Written as a negated range test so that a NaN, for which every comparison is false, is
    // refused too. The limits also keep the cast to int below within range and the pixel size
    // above zero, as Qt requires.
    if (!(height >= 1.0 && height <= std::numeric_limits<int32_t>::max())) {
        Lib_Public::ReportError(label, ErrNo::Overflow, QStringLiteral("font size out of range"));
        return;
    }
    // Qt has no fixed face field, so a long family name is kept whole.
    QFont font = oValue;
    font.setPixelSize(static_cast<int>(height));
    font.setStyleStrategy(QFont::NoAntialias);
    m_dc->setFont(font);
}

int32_t Cls_ColorPicker::FontHeight() const {
    if (!IsCreated()) return 0;
    return QFontMetrics(m_dc->font(), Target()).height();
}

QPen Cls_ColorPicker::EffectivePen() const {
    // The default pen has not been through SetPen, so the cosmetic flag is set again here. The
    // flat cap is what leaves the end point of a line unpainted; Qt's default square cap would
    // cover it.
    QPen pen = m_currentPen.value_or(QPen(Qt::black, 1));
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A right or bottom edge before its opposite edge stands for the surface's own edge: the defaults
// 0, 0, -1, -1 on a 200 by 100 surface give pixels 0 to 199 and 0 to 99. Equal edges give an empty
// rectangle. The 1 is subtracted because QRect counts its corner points as inside.
QRect Cls_ColorPicker::EdgeRect(int32_t LeftX, int32_t TopY, int32_t RightX,
                                int32_t BottomY) const {
    const int32_t right = RightX < LeftX ? m_width : RightX;
    const int32_t bottom = BottomY < TopY ? m_height : BottomY;
    return QRect(QPoint(LeftX, TopY), QPoint(right - 1, bottom - 1));
}

// A colour takes precedence over a brush, and with neither nothing is painted. The pen mix plays
// no part, since it is set only inside the save and restore of the line and ellipse drawing.
void Cls_ColorPicker::FillArea(const QRect& area, int32_t clrFill,
                               const std::optional<QBrush>& hbrFill) {
    if (clrFill != NoColor)
        m_dc->fillRect(area, ToQColor(TranslateColor(clrFill)));
    else if (hbrFill)
        m_dc->fillRect(area, InSurfaceColours(*hbrFill));
}

void Cls_ColorPicker::Cls(int32_t clrFill, const std::optional<QBrush>& hbrFill) {
    FillRect(0, 0, m_width, m_height, clrFill, hbrFill);
}

void Cls_ColorPicker::FillRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY,
                               int32_t clrFill, const std::optional<QBrush>& hbrFill) {
    if (!IsCreated()) return;
    const QRect area = EdgeRect(LeftX, TopY, RightX, BottomY);
    if (area.isEmpty()) return;
    FillArea(area, clrFill, hbrFill);
}

// Unlike FillRect, reversed edges do not extend to the surface's edge; they draw nothing, as do
// equal ones.
void Cls_ColorPicker::FrameRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY,
                                int32_t clrFill, const std::optional<QBrush>& hbrFill) {
    if (!IsCreated() || RightX <= LeftX || BottomY <= TopY) return;
    // Each side is one pixel thick and lies inside the area: for 0, 0, 10, 10 the bottom side is
    // row 9 and the right side column 9. The corners belong to two sides and are painted twice.
    const QRect sides[] = {
        QRect(QPoint(LeftX, TopY), QPoint(RightX - 1, TopY)),
        QRect(QPoint(LeftX, BottomY - 1), QPoint(RightX - 1, BottomY - 1)),
        QRect(QPoint(LeftX, TopY), QPoint(LeftX, BottomY - 1)),
        QRect(QPoint(RightX - 1, TopY), QPoint(RightX - 1, BottomY - 1)),
    };
    for (const QRect& side : sides) FillArea(side, clrFill, hbrFill);
}

void Cls_ColorPicker::DrawEdge(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY,
                               int32_t edge, int32_t Flags) {
    if (!IsCreated()) return;
    QRect ring = EdgeRect(LeftX, TopY, RightX, BottomY);
    // Captures ring by reference: each ring drawn shrinks it, which places the next one just
    // inside.
    auto drawRing = [&](const EdgeRing& colours) {
        if (ring.isEmpty()) return;
        const QColor topLeft =
            ToQColor(ColourPicker::TranslateColor(kSystemColour | colours.topLeft));
        const QColor bottomRight =
            ToQColor(ColourPicker::TranslateColor(kSystemColour | colours.bottomRight));
        // The bottom and right sides come last, so they own the top-right and bottom-left corners
        // where they meet the lighter or darker top and left sides.
        if (Flags & BF_TOP)
            m_dc->fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
        if (Flags & BF_LEFT)
            m_dc->fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
        if (Flags & BF_BOTTOM)
            m_dc->fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
        if (Flags & BF_RIGHT)
            m_dc->fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
        // Only the sides drawn move inwards. With all four, a 10 by 10 area leaves 8 by 8 for the
        // inner ring; a side left out keeps the inner ring at the outer edge there.
        ring.adjust(Flags & BF_LEFT ? 1 : 0, Flags & BF_TOP ? 1 : 0, Flags & BF_RIGHT ? -1 : 0,
                    Flags & BF_BOTTOM ? -1 : 0);
    };
    // At most one outer and one inner ring are drawn, outer first. Edge 5 (1 + 4) draws both
    // raised rings, while edge 3 (1 + 2) draws only the raised outer one. An inner ring asked for
    // alone lies on the area's outermost pixels.
    for (const auto* rings : {&kOuterRings, &kInnerRings}) {
        for (const EdgeRing& colours : *rings) {
            if (edge & colours.rule) {
                drawRing(colours);
                break;
            }
        }
    }
}

void Cls_ColorPicker::DrawEllipse(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY,
                                  int32_t clrOutline, std::optional<QPen> hpnOutline) {
    if (!IsCreated()) return;
    if (clrOutline != NoColor) hpnOutline = QPen(ToQColor(TranslateColor(clrOutline)), 1);
    // A pen or colour given here stays the current pen after the call, even if the area proves too
    // small to draw. With neither, the current pen is used and kept, unlike in DrawLine.
    if (hpnOutline) SetPen(hpnOutline);
    const QRect area = EdgeRect(LeftX, TopY, RightX, BottomY);
    // Below two pixels, the reduction by one would leave the ellipse no width or height.
    if (area.width() < 2 || area.height() < 2) return;
    m_dc->save();
    m_dc->setPen(EffectivePen());
    m_dc->setBrush(Qt::NoBrush);
    // The pen mix is undone by the restore, so later fills on the same painter are not mixed with
    // what lies beneath.
    m_dc->setCompositionMode(kPenMixes[m_drawMode - 1]);
    // Qt's outline covers width + 1 pixels; one less keeps it inside the rectangle.
    m_dc->drawEllipse(area.adjusted(0, 0, -1, -1));
    m_dc->restore();
}

void Cls_ColorPicker::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t clrLine,
                               std::optional<QPen> hpnLine) {
    if (!IsCreated()) return;
    if (clrLine != NoColor) hpnLine = QPen(ToQColor(TranslateColor(clrLine)), 1);
    // Set even when empty: a call with neither colour nor pen drops the current pen and draws in
    // default black.
    SetPen(hpnLine);
    // A negative x1 makes y1 irrelevant. After Init the stored position is 0, 0.
    const QPoint from = x1 >= 0 ? QPoint(x1, y1) : m_position;
    const QPoint to(x2, y2);
    // Stored before the test for an empty line, so the next continuation starts here whether or
    // not anything was drawn. A line from 0, 0 to 10, 0 paints columns 0 to 9, and the one
    // continuing it starts at column 10, so the joint is not painted twice, which would show under
    // an inverting mix.
    m_position = to;
    if (from == to) return;
    m_dc->save();
    m_dc->setPen(EffectivePen());
    m_dc->setCompositionMode(kPenMixes[m_drawMode - 1]);
    m_dc->drawLine(from, to);
    m_dc->restore();
}

// NoColor is 0xFFFFFFFF, so its high bit is set as in a system colour; it is handed back untouched
// to keep its meaning as a marker.
int32_t Cls_ColorPicker::TranslateColor(int32_t ClrColor) const {
    return ClrColor == NoColor ? NoColor : ColourPicker::TranslateColor(ClrColor);
}

}  // namespace ColourPicker
