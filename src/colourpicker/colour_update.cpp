// The numeric side of the colour dialog: the colour update behind Color, which writes every value
// box and keeps the current mode's images in step; the keyboard entry, applied once the user has
// paused typing; and the per-mode image cache that spares rebuilding pictures.
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <cmath>

#include "colourpicker/colour_images.h"
#include "colourpicker/colour_models.h"
#include "colourpicker/frm_colorpicker.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "state/program_state.h"

namespace ColourPicker {

namespace {

QString Label(const char* procedure) {
    return QStringLiteral("FrmColorPicker:") + QLatin1String(procedure);
}

// Nearest integer, an exact half to the even neighbour.
QString RoundedText(double value) {
    return QString::number(static_cast<long long>(std::nearbyint(value)));
}

// One decimal with the decimal separator of the user's locale; a value that rounds to zero
// shows without a sign (greys give a and b a hair below zero).
QString OneDecimal(double value) {
    QString text = QString::number(value, 'f', 1);
    // The sign is tested before the separator is swapped: under a comma locale -0.04 would already
    // read "-0,0" and slip past this comparison.
    if (text == QStringLiteral("-0.0")) text.remove(0, 1);
    return text.replace(u'.', QLocale().decimalPoint());
}

// Limiting comes before rounding and the cast, so the result fits a byte: 300 becomes 255, -5
// becomes 0, and 2.5 rounds to the even 2.
uint8_t ByteOf(const QLineEdit* box) {
    return static_cast<uint8_t>(
        std::nearbyint(FrmColorPicker::PvLimit(BoxNumber(box->text()), 0, 255)));
}

// The digits of base after a "&H" or "&O" prefix, up to the first other character.
double PrefixedInteger(QStringView digits, int base) {
    double value = 0;
    for (const QChar c : digits) {
        // A digit's place in the string is its value. With base 16, "1F" gives 1, then 1 * 16 + 15
        // = 31; with base 8, an 8 or 9 ends the number. No digits at all give 0.
        const int digit = QStringView(u"0123456789abcdef").indexOf(c.toLower());
        if (digit < 0 || digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

}  // namespace

double BoxNumber(const QString& text) {
    // What the user typed is read with its blanks taken out, wherever they stand: "2 55" is 255.
    QString packed = text;
    packed.remove(u' ').remove(u'\t').remove(u'\n');
    if (packed.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        return PrefixedInteger(QStringView(packed).mid(2), 16);
    }
    if (packed.startsWith(QStringLiteral("&O"), Qt::CaseInsensitive)) {
        return PrefixedInteger(QStringView(packed).mid(2), 8);
    }
    return Lib_Public::Val(packed);
}

// --- The colour update ---

void FrmColorPicker::Color(int32_t value) {
    const QString label = Label("Color");
    Lib_Public::EntryTrace(label);
    int32_t color = value;
    ColorBytes bytes = ToBytes(color);
    // Snapping precedes the repeat test, so reds 10 and 20, which both snap to 0, count as the
    // same colour.
    if (WebSafe) {
        bytes = WebSafeBytes(bytes, WebSafeTable);
        color = FromBytes(bytes);
    }
    // Both the triple and the colour must be unchanged to skip the update: on a grey, a new hue
    // leaves the colour as it is but still has to reach the boxes and pictures.
    if (PvIsEqualHsb(LastHsb, CurrentHsb) && color == CurrentColor) return;
    CurrentColor = color;
    // The triple is remembered as it came in, before a negative hue is recomputed below. After
    // such an update LastHsb therefore still holds -1 while CurrentHsb holds the real hue.
    LastHsb = CurrentHsb;
    Lib_Public::TrapStep(label, [&] { PaintSample(labNew, color); });

    // While this is set, the _Change handlers ignore the texts written here; otherwise the
    // dialog's own output would count as typing and restart the keyboard timer.
    UpdatingText = true;
    Lib_Public::TrapStep(label, [&] {
        PvSetText(txtRed, QString::number(bytes.Red));
        PvSetText(txtGreen, QString::number(bytes.Green));
        PvSetText(txtBlue, QString::number(bytes.Blue));
    });
    // This step must precede the picture update, which reads CurrentHsb and needs a real hue in
    // it.
    Lib_Public::TrapStep(label, [&] {
        // A triple set directly (a drag, typed values) stands even where it no longer matches
        // the colour exactly.
        if (!(CurrentHsb.Hue >= 0)) CurrentHsb = PvRGBToHSB(color);
        PvSetText(txtHue, RoundedText(CurrentHsb.Hue));
        PvSetText(txtSat, RoundedText(CurrentHsb.Saturation));
        PvSetText(txtBri, RoundedText(CurrentHsb.Brightness));
    });
    Lib_Public::TrapStep(label, [&] {
        const CmykColor cmyk = PvRGBToCMYK(color);
        PvSetText(txtCyan, QString::number(cmyk.Cyan));
        PvSetText(txtMagenta, QString::number(cmyk.Magenta));
        PvSetText(txtYellow, QString::number(cmyk.Yellow));
        PvSetText(txtBlack, QString::number(cmyk.Black));
    });
    Lib_Public::TrapStep(label, [&] {
        const LabColor lab = PvXYZToLAB(PvRGBToXYZ(color));
        PvSetText(txtLabLuminance, OneDecimal(lab.L));
        PvSetText(txtLabA, OneDecimal(lab.A));
        PvSetText(txtLabB, OneDecimal(lab.B));
    });
    Lib_Public::TrapStep(label, [&] {
        PvSetText(txtNewColor, HtmlColorText(bytes));
        PvSetText(txtNewHexColor, HexColorText(bytes));
    });
    UpdatingText = false;

    Lib_Public::TrapStep(label, [&] {
        // The pictures are only chosen or rebuilt here, not shown: RefreshObjects and
        // TmrKeyboard_Timer call Invalidate afterwards to have them painted.
        switch (CurrentMode()) {
            case int(ColorMode::Hue):
                // PvSetHueCurrent compares the whole triple, so the constant 100s keep a change of
                // saturation or brightness alone from rebuilding the field.
                PvSetHueCurrent(PvInitHsb(CurrentHsb.Hue, 100, 100), WebSafe);
                break;
            case int(ColorMode::Saturation): PvSetSaturationCurrent(CurrentHsb, WebSafe); break;
            case int(ColorMode::Brightness): PvSetBrightnessCurrent(CurrentHsb, WebSafe); break;
            case int(ColorMode::Red): PvSetRedCurrent(bytes, WebSafe); break;
            case int(ColorMode::Green): PvSetGreenCurrent(bytes, WebSafe); break;
            case int(ColorMode::Blue): PvSetBlueCurrent(bytes, WebSafe); break;
            default: break;
        }
    });
}

void FrmColorPicker::PvSetText(QLineEdit* box, const QString& text) {
    box->setText(text);
    // Text in a box without the focus is selected, so typing there replaces it. The focused box is
    // left out, since the user's next key would wipe what was just typed.
    if (box != focusWidget()) box->setSelection(0, int(text.size()));
}

void FrmColorPicker::RefreshObjects() {
    const QString label = Label("RefreshObjects");
    Lib_Public::EntryTrace(label);
    // The colour is saved before the line below overwrites it. The hue of -1 also makes Color
    // derive the triple afresh from the colour, which discards one set directly by a drag or by
    // typed values.
    const int32_t kept = CurrentColor;
    // Neither the colour nor the triple may pass for a repeat: everything is applied again.
    CurrentColor = -1;
    CurrentHsb.Hue = -1;
    Lib_Public::TrapStep(label, [&] { Color(kept); });
    Invalidate();
}

// --- Keyboard entry ---

void FrmColorPicker::txtRed_Change() {
    // Red, green and blue share one kind because they are applied together, so moving between
    // these boxes leaves a single edit pending.
    if (!UpdatingText) PvResetTimer(QStringLiteral("rgb"));
}
void FrmColorPicker::txtGreen_Change() {
    if (!UpdatingText) PvResetTimer(QStringLiteral("rgb"));
}
void FrmColorPicker::txtBlue_Change() {
    if (!UpdatingText) PvResetTimer(QStringLiteral("rgb"));
}
void FrmColorPicker::txtHue_Change() {
    if (!UpdatingText) PvResetTimer(QStringLiteral("hsb"));
}
void FrmColorPicker::txtSat_Change() {
    if (!UpdatingText) PvResetTimer(QStringLiteral("hsb"));
}
void FrmColorPicker::txtBri_Change() {
    if (!UpdatingText) PvResetTimer(QStringLiteral("hsb"));
}

// The timer's Tag names the kind of edit that is waiting. Typing a red value and then a hue before
// the timer fires finds "rgb" pending against "hsb", so the red is applied first.
void FrmColorPicker::PvResetTimer(const QString& kind) {
    const QString label = Label("PvResetTimer");
    Lib_Public::EntryTrace(label);
    const QString pending = TmrKeyboard->property("Tag").toString().trimmed();
    if (!pending.isEmpty() && pending != kind) {
        // An edit of the other kind is waiting: apply it now, then give the box being typed in
        // back what the user typed, which the update has just overwritten.
        auto* typing = qobject_cast<QLineEdit*>(focusWidget());
        const QString typed = typing != nullptr ? typing->text() : QString();
        TmrKeyboard_Timer();
        if (typing != nullptr) typing->setText(typed);
    }
    // The new kind is stored only now, because the call above reads the Tag to learn which boxes
    // to apply. Stopping and starting gives the full interval again after each keystroke.
    TmrKeyboard->setProperty("Tag", kind);
    TmrKeyboard->stop();
    TmrKeyboard->start();
}

void FrmColorPicker::TmrKeyboard_Timer() {
    const QString label = Label("TmrKeyboard_Timer");
    Lib_Public::EntryTrace(label);
    // Nothing more reaches a dialog of a program that is closing.
    if (Program.ProgramClosing) {
        StopKeyboardTimer();
        return;
    }
    const QString kind = TmrKeyboard->property("Tag").toString();
    if (kind == QStringLiteral("rgb")) {
        Lib_Public::TrapStep(label, [&] {
            // The weights build 0x00BBGGRR: red 255, green 128 and blue 0 give 255 + 256 * 128 =
            // 33023.
            const int32_t color = ByteOf(txtRed) + 256 * ByteOf(txtGreen) + 65536 * ByteOf(txtBlue);
            CurrentHsb.Hue = -1;
            Color(color);
        });
        // The Color call above can return early: after an earlier entry LastHsb may hold a hue of
        // -1 as well, so typing 300 over a red of 255 looks like a repeat. RefreshObjects then
        // still rewrites the box as 255 and recomputes the hue.
        RefreshObjects();
    } else if (kind == QStringLiteral("hsb")) {
        Lib_Public::TrapStep(label, [&] {
            // The upper limit of 359 keeps the hue inside the range below 360 that PvHSBToRGB
            // requires.
            CurrentHsb.Hue = PvLimit(BoxNumber(txtHue->text()), 0, 359);
            CurrentHsb.Saturation = PvLimit(BoxNumber(txtSat->text()), 0, 100);
            CurrentHsb.Brightness = PvLimit(BoxNumber(txtBri->text()), 0, 100);
            Color(PvHSBToRGB(CurrentHsb));
        });
        // RefreshObjects would be wrong here, as it recomputes the triple from the colour: a typed
        // hue of 200 with brightness 0 gives black, and the hue would fall back to 0.
        Invalidate();
    }
    StopKeyboardTimer();
}

// --- The per-mode image cache ---

void FrmColorPicker::UseModeImages(ColorMode mode) {
    const ModeImageCache& entry = ModeImages[size_t(mode)];
    RectPicture = entry.RectPicture;
    BarPicture = entry.BarPicture;
}

void FrmColorPicker::PvSetHueCurrent(const HsbColor& value, bool webSafe) {
    ModeImageCache& entry = ModeImages[size_t(ColorMode::Hue)];
    const bool flagChanged = webSafe != entry.WebSafe;
    if (!PvIsEqualHsb(value, entry.Hsb) || flagChanged ||
        !PvCheckDimensions(entry.RectPicture, RectWidth, RectHeight))
        entry.RectPicture = PvCreateRectHue(*this, value);
    // The bar does not depend on the value, so only the web-safe setting or a changed size
    // rebuilds it. A picture not built yet fails the size check and is built here.
    if (flagChanged || !PvCheckDimensions(entry.BarPicture, kBarWidth, BarHeight))
        entry.BarPicture = PvCreateBarHue(*this);
    // The entry is updated after both tests, which need the values the old pictures were built
    // for.
    entry.Hsb = value;
    entry.WebSafe = WebSafe;
    UseModeImages(ColorMode::Hue);
}

void FrmColorPicker::PvSetSaturationCurrent(const HsbColor& value, bool webSafe) {
    ModeImageCache& entry = ModeImages[size_t(ColorMode::Saturation)];
    const bool flagChanged = webSafe != entry.WebSafe;
    // The field depends on saturation alone and the bar on hue and brightness, so moving within
    // the field rebuilds only the bar, and moving along the bar only the field.
    if (value.Saturation != entry.Hsb.Saturation || flagChanged ||
        !PvCheckDimensions(entry.RectPicture, RectWidth, RectHeight))
        entry.RectPicture = PvCreateRectSaturation(*this, value.Saturation);
    if (value.Hue != entry.Hsb.Hue || value.Brightness != entry.Hsb.Brightness || flagChanged ||
        !PvCheckDimensions(entry.BarPicture, kBarWidth, BarHeight))
        entry.BarPicture = PvCreateBarSaturation(*this, value.Hue, value.Brightness);
    entry.Hsb = value;
    entry.WebSafe = WebSafe;
    UseModeImages(ColorMode::Saturation);
}

void FrmColorPicker::PvSetBrightnessCurrent(const HsbColor& value, bool webSafe) {
    ModeImageCache& entry = ModeImages[size_t(ColorMode::Brightness)];
    const bool flagChanged = webSafe != entry.WebSafe;
    // Going from brightness 50 to 60 with hue and saturation unchanged rebuilds the field and
    // reuses the bar. The comparisons are exact, so even a fraction of a percent rebuilds.
    if (value.Brightness != entry.Hsb.Brightness || flagChanged ||
        !PvCheckDimensions(entry.RectPicture, RectWidth, RectHeight))
        entry.RectPicture = PvCreateRectBrightness(*this, value.Brightness);
    if (value.Hue != entry.Hsb.Hue || value.Saturation != entry.Hsb.Saturation || flagChanged ||
        !PvCheckDimensions(entry.BarPicture, kBarWidth, BarHeight))
        entry.BarPicture = PvCreateBarBrightness(*this, value.Hue, value.Saturation);
    entry.Hsb = value;
    entry.WebSafe = WebSafe;
    UseModeImages(ColorMode::Brightness);
}

namespace {

// Any channel other than 0 or 1 reads as blue, the same rule the image builders follow.
uint8_t ChannelOf(const ColorBytes& bytes, int32_t channel) {
    return channel == 0 ? bytes.Red : channel == 1 ? bytes.Green : bytes.Blue;
}

}  // namespace

void FrmColorPicker::SetRgbModeCurrent(ColorMode mode, int32_t channel, const ColorBytes& value,
                                       bool webSafe) {
    ModeImageCache& entry = ModeImages[size_t(mode)];
    const bool flagChanged = webSafe != entry.WebSafe;
    const uint8_t fixed = ChannelOf(value, channel);
    // Only the mode's own channel matters to the field: in red mode, going from (10, 20, 30) to
    // (10, 99, 30) keeps fixed at 10 and reuses both pictures.
    if (fixed != ChannelOf(entry.Rgb, channel) || flagChanged ||
        !PvCheckDimensions(entry.RectPicture, RectWidth, RectHeight))
        entry.RectPicture = PvCreateRectRGB(*this, fixed, channel);
    if (flagChanged || !PvCheckDimensions(entry.BarPicture, kBarWidth, BarHeight))
        entry.BarPicture = PvCreateBarRGB(*this, channel);
    entry.Rgb = value;
    entry.WebSafe = WebSafe;
    UseModeImages(mode);
}

// The mode selects the cache entry and the channel selects the byte, so the two must name the same
// colour in each of these three calls.
void FrmColorPicker::PvSetRedCurrent(const ColorBytes& value, bool webSafe) {
    SetRgbModeCurrent(ColorMode::Red, 0, value, webSafe);
}
void FrmColorPicker::PvSetGreenCurrent(const ColorBytes& value, bool webSafe) {
    SetRgbModeCurrent(ColorMode::Green, 1, value, webSafe);
}
void FrmColorPicker::PvSetBlueCurrent(const ColorBytes& value, bool webSafe) {
    SetRgbModeCurrent(ColorMode::Blue, 2, value, webSafe);
}

}  // namespace ColourPicker
