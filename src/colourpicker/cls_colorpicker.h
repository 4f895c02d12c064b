// The colour dialog's drawing surface: an image of its own, or a borrowed image, with colour-aware
// drawing that keeps the pixel rules of the dialog's pictures (right and bottom edges outside a
// rectangle, lines without their end point, no antialiasing), and the picture transfers in and out.
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cstdint>
#include <memory>
#include <optional>

namespace ColourPicker {

// Colour value 0x00BBGGRR; NoColor says "use the brush or pen given beside it".
inline constexpr int32_t NoColor = -1;

// Raster operations understood by SetDIBits and PaintPicture.
inline constexpr int32_t SRCCOPY = 0xCC0020;
inline constexpr int32_t SRCPAINT = 0xEE0086;
inline constexpr int32_t SRCAND = 0x8800C6;
inline constexpr int32_t SRCINVERT = 0x660046;
inline constexpr int32_t NOTSRCCOPY = 0x330008;

// Edge kinds and sides of DrawEdge.
inline constexpr int32_t BDR_RAISEDOUTER = 1;
inline constexpr int32_t BDR_SUNKENOUTER = 2;
inline constexpr int32_t BDR_RAISEDINNER = 4;
inline constexpr int32_t BDR_SUNKENINNER = 8;
inline constexpr int32_t BF_LEFT = 1;
inline constexpr int32_t BF_TOP = 2;
inline constexpr int32_t BF_RIGHT = 4;
inline constexpr int32_t BF_BOTTOM = 8;
inline constexpr int32_t BF_RECT = 15;

// The pen mix that copies the pen (DrawMode's default).
inline constexpr int32_t R2_COPYPEN = 13;

// Background modes of BackStyle.
inline constexpr int32_t TRANSPARENT = 1;
inline constexpr int32_t OPAQUE = 2;

// The Qt colour of a colour value 0x00BBGGRR.
QColor ToQColor(int32_t color);

enum class PictureType : int32_t { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhMetafile = 4 };

// A picture handed out or painted by the surface. It owns its pixels (a bitmap is RGB32, an icon
// ARGB32 with its transparent pixels at alpha 0); its size reads in HIMETRIC like the platform's
// picture objects, at 96 pixels per inch.
struct Picture {
    PictureType Type = PictureType::None;
    QImage Handle;
    int32_t Width() const;
    int32_t Height() const;
};

class Cls_ColorPicker {
public:
    Cls_ColorPicker() = default;
    ~Cls_ColorPicker();
    Cls_ColorPicker(const Cls_ColorPicker&) = delete;
    Cls_ColorPicker& operator=(const Cls_ColorPicker&) = delete;

    // Creates an own RGB32 surface of the given size, or attaches to hMemoryDC (borrowed: it must
    // outlive the surface or its Destroy, and nobody else may paint on it meanwhile). hParentDC,
    // when given, lends its background colour and mode, its pen colour as text colour, and its
    // font.
    QPainter* Init(int32_t PixelWidth = 0, int32_t PixelHeight = 0, QPainter* hParentDC = nullptr,
                   QImage* hMemoryDC = nullptr);
    void Destroy();
    bool IsCreated() const { return m_dc != nullptr; }
    bool IsMemoryDC() const { return m_ownImage != nullptr; }
    QPainter* hdc() const { return m_dc.get(); }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    int32_t BackColor() const;
    void SetBackColor(int32_t NewValue);
    int32_t BackStyle() const;
    void SetBackStyle(int32_t NewValue);
    int32_t ForeColor() const;
    void SetForeColor(int32_t NewValue);

    // Pen and brush the drawing members use; nullopt puts the surface's own default back.
    const std::optional<QPen>& Pen() const { return m_currentPen; }
    void SetPen(std::optional<QPen> lValue);
    const std::optional<QBrush>& Brush() const { return m_currentBrush; }
    void SetBrush(std::optional<QBrush> lValue);
    // The one-pixel checkerboard, made once; a fill paints its 0 bits in the text colour and its
    // 1 bits in the background colour the surface has at that moment.
    std::optional<QBrush> DotBrush();

    // Pen mix of lines and ellipses, the R2_ codes 1 (black) to 16 (white); 13 copies the pen.
    int32_t DrawMode() const;
    void SetDrawMode(int32_t dwValue);

    std::optional<QFont> Font() const;
    void SetFont(const QFont& oValue);
    int32_t FontHeight() const;
    // The desktop's general and menu fonts, sized in points; need no surface.
    static QFont SystemIconFont();
    static QFont SystemMenuFont();

    void Cls(int32_t clrFill = NoColor, const std::optional<QBrush>& hbrFill = std::nullopt);
    void FillRect(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1,
                  int32_t clrFill = NoColor, const std::optional<QBrush>& hbrFill = std::nullopt);
    void FrameRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY,
                   int32_t clrFill = NoColor, const std::optional<QBrush>& hbrFill = std::nullopt);
    void DrawEdge(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1,
                  int32_t edge = BDR_SUNKENOUTER, int32_t Flags = BF_RECT);
    void DrawEllipse(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1,
                     int32_t clrOutline = NoColor, std::optional<QPen> hpnOutline = std::nullopt);
    // x1 < 0 continues from the end of the previous line.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t clrLine = NoColor,
                  std::optional<QPen> hpnLine = std::nullopt);

    // The RGB value of a colour value; system colours 0x800000nn read the desktop's palette.
    int32_t TranslateColor(int32_t ClrColor) const;

    // The system's version as major x 100 + minor (10.0 gives 1000), read once per surface; 0
    // when it could not be read, and then read again next time.
    int32_t OsVersion();

    // Picture transfer.
    std::optional<Picture> Image() const;
    std::optional<Picture> ExtractIcon(int32_t clrMask) const;
    static std::optional<Picture> BitmapToPicture(const QImage& hBmp);
    static std::optional<Picture> IconToPicture(const QImage& hIcon);
    void PaintPicture(const Picture& oPic, int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0,
                      int32_t nHeight = 0, int32_t xSrc = 0, int32_t ySrc = 0,
                      int32_t dwRop = SRCCOPY, int32_t clrMask = NoColor);
    // aBits: pixel rows, bottom row first, 3 bytes per pixel (blue, green, red), rows padded to 4.
    // Answers whether the rows were drawn.
    bool SetDIBits(int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight,
                   const QByteArray& aBits, int32_t dwRop = SRCCOPY);

    // Screen pixels of a HIMETRIC length (15 twips per pixel).
    static double PvHM2Pix(double length);

private:
    // The tests reach the colour helpers below through this peer: no member needs them.
    friend struct SurfaceTestPeer;

    // The three low bytes mixed as first x weight + (1 - weight) x second, the high byte kept
    // from first; a byte whose mix overflows is reported and keeps first's value.
    static int32_t PvAlphaBlend(int32_t first, int32_t second, double weight);
    // A byte of colour x 256 as a signed 16-bit channel value in 32 bits (255 gives -256).
    static int32_t PvRed(int32_t colour);
    static int32_t PvGreen(int32_t colour);
    static int32_t PvBlue(int32_t colour);

    QImage* Target() const { return m_ownImage ? m_ownImage.get() : m_borrowed; }
    QPen EffectivePen() const;
    QRect EdgeRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY) const;
    // A monochrome pattern brush in the surface's current colours; any other brush as it is.
    QBrush InSurfaceColours(const QBrush& brush) const;
    void FillArea(const QRect& area, int32_t clrFill, const std::optional<QBrush>& hbrFill);
    void pvTransBlt(int32_t x, int32_t y, const QImage& block, int32_t clrMask);

    std::unique_ptr<QImage> m_ownImage;
    QImage* m_borrowed = nullptr;
    std::unique_ptr<QPainter> m_dc;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bkColor = 0xFFFFFF;
    int32_t m_textColor = 0;
    int32_t m_bkMode = OPAQUE;
    int32_t m_drawMode = R2_COPYPEN;
    std::optional<QPen> m_currentPen;
    std::optional<QBrush> m_currentBrush;
    std::optional<QBrush> m_dotBrush;
    QPoint m_position;
    int32_t m_cachedOsVersion = 0;
};

}  // namespace ColourPicker
