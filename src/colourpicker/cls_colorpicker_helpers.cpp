// The drawing surface's members that need no surface: the system's version, read once per
// surface from the program's version record, and the colour mix and 16-bit channel forms.
#include <cmath>
#include <cstdint>
#include <limits>

#include "colourpicker/cls_colorpicker.h"
#include "core/error_reporter.h"
#include "state/program_state.h"
#include "system/versions.h"

namespace ColourPicker {

namespace {

const QString kLabel = QStringLiteral("Cls_ColorPicker:");

// Byte `shift / 8` of a colour value, as it lies in memory.
int32_t ByteAt(int32_t colour, int shift) {
    return int32_t((uint32_t(colour) >> shift) & 0xFFu);
}

// The byte of colour / divisor (the division drops its remainder, so a negative colour's higher
// bytes are not its own) x 256, as a signed 16-bit number.
int32_t Channel16(int32_t colour, int32_t divisor) {
    const int32_t product = ((colour / divisor) & 0xFF) * 256;
    return product >= 32768 ? product - 65536 : product;
}

}  // namespace

int32_t Cls_ColorPicker::OsVersion() {
    if (m_cachedOsVersion != 0) return m_cachedOsVersion;
    OsVersionInfoRecord& info = Program.OsVersionInfo;
    // The program fills the record at start; a surface used before that fills it the same way.
    if (info.PlatformId == 0) {
        info.Size = Lib_Systeme::kOsVersionInfoSize;
        Lib_Systeme::FillOsVersionInfo();
    }
    if (info.PlatformId == 0) return 0;
    const int64_t version = int64_t(info.MajorVersion) * 100 + info.MinorVersion;
    if (version < std::numeric_limits<int32_t>::min() ||
        version > std::numeric_limits<int32_t>::max()) {
        Lib_Public::ReportError(kLabel + QStringLiteral("OsVersion"), ErrNo::Overflow,
                                QStringLiteral("version number out of range"));
        return 0;
    }
    m_cachedOsVersion = int32_t(version);
    return m_cachedOsVersion;
}

int32_t Cls_ColorPicker::PvAlphaBlend(int32_t first, int32_t second, double weight) {
    uint32_t mix = uint32_t(first);
    for (int shift = 0; shift < 24; shift += 8) {
        const double value =
            std::nearbyint(ByteAt(first, shift) * weight + (1.0 - weight) * ByteAt(second, shift));
        // Also false for a weight that is not a number.
        if (!(value >= 0.0 && value <= 255.0)) {
            Lib_Public::ReportError(kLabel + QStringLiteral("PvAlphaBlend"), ErrNo::Overflow,
                                    QStringLiteral("colour mix out of a byte's range"));
            continue;
        }
        mix = (mix & ~(0xFFu << shift)) | (uint32_t(value) << shift);
    }
    return int32_t(mix);
}

int32_t Cls_ColorPicker::PvRed(int32_t colour) {
    int32_t channel = 0;
    Lib_Public::TrapStep(kLabel + QStringLiteral("PvRed"), [&] { channel = Channel16(colour, 1); });
    return channel;
}

int32_t Cls_ColorPicker::PvGreen(int32_t colour) {
    int32_t channel = 0;
    Lib_Public::TrapStep(kLabel + QStringLiteral("PvGreen"),
                         [&] { channel = Channel16(colour, 256); });
    return channel;
}

int32_t Cls_ColorPicker::PvBlue(int32_t colour) {
    int32_t channel = 0;
    Lib_Public::TrapStep(kLabel + QStringLiteral("PvBlue"),
                         [&] { channel = Channel16(colour, 65536); });
    return channel;
}

}  // namespace ColourPicker
