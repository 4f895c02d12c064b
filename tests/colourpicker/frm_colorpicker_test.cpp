// The colour dialog on the offscreen platform: what its back buffer shows, typed values applied
// once the user pauses, the mouse on the field and the bar, and the answers Init gives its caller.
#include "colourpicker/frm_colorpicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "colourpicker/colour_models.h"
#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/screenshot.h"
#include "system/ticks.h"

namespace {

using ColourPicker::ColorMode;
using ColourPicker::FrmColorPicker;

// Puts red in the lowest byte, as the dialog's colour values have it: Rgb(1, 2, 3) is 1 + 512 +
// 196608, or 0x030201. Nothing is clamped, so each part has to lie in 0 to 255 or it spills into
// the next byte.
constexpr int32_t Rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// The alpha byte is forced to FF so that comparisons depend on the colour alone, whatever alpha
// the image stores.
QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

// A colour value 0x00BBGGRR as an opaque pixel.
QRgb Opaque(int32_t color) {
    // A QRgb keeps red in the third byte and a colour value keeps it in the lowest, so the
    // channels are taken apart and put together again; a plain cast would swap red and blue.
    const ColourPicker::ColorBytes bytes = ColourPicker::ToBytes(color);
    return qRgb(bytes.Red, bytes.Green, bytes.Blue);
}

// Both constants carry the full alpha that Pixel and Opaque produce, otherwise no comparison with
// them could succeed.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QRadioButton* OptionOf(FrmColorPicker* dialog, ColorMode mode) {
    // The order has to follow the numeric values of ColorMode, because the mode itself is the
    // index below.
    QRadioButton* const options[] = {dialog->optHue, dialog->optSat,   dialog->optBri,
                                     dialog->optRed, dialog->optGreen, dialog->optBlue};
    return options[int(mode)];
}

// Sends a mouse event to the field or the bar, as the window would.
void SendMouse(QWidget* area, QEvent::Type type, QPointF position, Qt::MouseButtons held) {
    // Qt reports no button for a move; the buttons held down travel separately in held. For a
    // release, held no longer contains the released button, so callers pass Qt::NoButton there.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, area->mapToGlobal(position), button, held, Qt::NoModifier);
    // sendEvent returns only after the handler has run, so tests can check the dialog straight
    // away and the event may live on the stack.
    QApplication::sendEvent(area, &event);
}

// Tests share one dialog instance held by FrmColorPicker, reached through Load and Loaded.
// TearDown unloads it so that mode, colour and pending edits do not leak into the next test, and
// resets the default locale, which is global to the process.
class FrmColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override {
        FrmColorPicker::Unload();
        QLocale::setDefault(QLocale::c());
    }

    // The shared dialog on screen, painted once.
    FrmColorPicker* Shown() {
        FrmColorPicker* dialog = FrmColorPicker::Load();
        dialog->show();
        // Pumps events until the first paint is counted, for 5 seconds at most. EXPECT is used
        // because the ASSERT macros need a function returning void.
        EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return dialog->PaintRuns() > 0; }, 5000));
        return dialog;
    }

    // Sets the mode and the colour, and waits for the repaint they ask for.
    static void Show(FrmColorPicker* dialog, ColorMode mode, int32_t color) {
        // Checking a button that is already checked emits nothing, so a repeated mode changes only
        // the colour.
        OptionOf(dialog, mode)->setChecked(true);
        dialog->Color(color);
        Repainted(dialog);
    }
    static void Repainted(FrmColorPicker* dialog) {
        // The count is read before the refresh, so that a paint coming at any moment after it is
        // noticed.
        const int before = dialog->PaintRuns();
        dialog->RefreshObjects();
        EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return dialog->PaintRuns() > before; }, 5000));
    }

    // Types text into box as the user would and waits for the keyboard timer to apply it.
    static void TypeAndWait(FrmColorPicker* dialog, QLineEdit* box, const QString& text) {
        box->setFocus();
        box->setText(text);
        // The change of text starts the timer at once; when it has stopped again the value has
        // been applied. Text equal to what the box already holds would emit no change and start
        // nothing.
        EXPECT_TRUE(dialog->TmrKeyboard->isActive());
        EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return !dialog->TmrKeyboard->isActive(); }, 3000));
    }

    // Runs Init with act run once the dialog shows; a show act leaves open ends after a few
    // seconds, so no test hangs on it.
    static bool RunInit(int32_t initial, int32_t& result, const std::function<void()>& act) {
        // Init returns only when the show has ended, so the action has to be queued beforehand and
        // fires from the event loop that runs meanwhile. The lambda holds its own copy of act.
        QTimer::singleShot(50, [act] {
            FrmColorPicker* dialog = FrmColorPicker::Loaded();
            // When the dialog is not up yet the action is skipped; the guard then ends the show
            // and the check after Init fails.
            if (dialog == nullptr || !dialog->isVisible()) return;
            act();
        });
        // Being a local, the guard dies with this call and cannot hide the dialog during a later
        // show.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (FrmColorPicker::Loaded() != nullptr) FrmColorPicker::Loaded()->hide();
        });
        guard.start(5000);
        const bool accepted = FrmColorPicker::Init(initial, result, nullptr);
        // A single-shot timer turns inactive once it fires, so an active guard proves that act
        // ended the show.
        EXPECT_TRUE(guard.isActive()) << "the show was ended by the guard";
        return accepted;
    }
};

TEST_F(FrmColorPickerTest, SmallRoutinesClampPadAndConvert) {
    // The last two rows have a minimum above the maximum and fix the order of the tests: 7 is
    // below 10 and gives 10, although it is also above 5; 12 passes the minimum and is cut to 5.
    const struct {
        double value, minimum, maximum, expected;
    } limits[] = {
        {-5, 0, 255, 0}, {300, 0, 255, 255}, {100, 0, 255, 100}, {7, 10, 5, 10}, {12, 10, 5, 5}};
    for (const auto& c : limits)
        EXPECT_EQ(FrmColorPicker::PvLimit(c.value, c.minimum, c.maximum), c.expected) << c.value;

    const std::pair<int32_t, int32_t> pads[] = {{0, 0},     {1, 4},     {48, 48},  {900, 900},
                                                {901, 904}, {902, 904}, {903, 904}};
    // Lengths go up to the next multiple of 4 and multiples stay as they are: 901 to 903 all give
    // 904.
    for (const auto& [in, out] : pads) EXPECT_EQ(FrmColorPicker::PvPadScanline(in), out) << in;

    const std::pair<int32_t, int16_t> words[] = {
        {0, 0}, {32767, 32767}, {32768, -32768}, {32512, 32512}, {65280, -256}};
    // The low 16 bits are read as a signed number: 32768 is 0x8000 and becomes -32768, 65280 is
    // 0xFF00 and becomes -256.
    for (const auto& [in, out] : words) EXPECT_EQ(FrmColorPicker::PvDWord(in), out) << in;

    EXPECT_DOUBLE_EQ(FrmColorPicker::PvHM2Pix(2540), 96.0);
    // Both orders are tried, so returning a fixed argument would fail one of them.
    EXPECT_EQ(FrmColorPicker::PvMin(3, 7), 3);
    EXPECT_EQ(FrmColorPicker::PvMin(7, 3), 3);
}

// These routines are static, so no dialog and no fixture are needed. Their results are dropped;
// the calls matter only for the traces.
TEST(ColourPickerRoutines, SmallRoutinesWriteTheirEntryTraces) {
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"FrmColorPicker:PvLimit", [] { FrmColorPicker::PvLimit(1, 0, 2); }},
        {"FrmColorPicker:PvMin", [] { FrmColorPicker::PvMin(1, 2); }},
        {"FrmColorPicker:PvPadScanline", [] { FrmColorPicker::PvPadScanline(3); }},
        {"FrmColorPicker:PvDWord", [] { FrmColorPicker::PvDWord(3); }},
        {"FrmColorPicker:PvHM2Pix", [] { FrmColorPicker::PvHM2Pix(2540); }},
    };
    for (const auto& [label, call] : routines) {
        const Traces traces = TracesOf(QString::fromLatin1(label), call);
        EXPECT_TRUE(traces.log) << label;
        EXPECT_TRUE(traces.screen) << label;
    }
}

// Each handler traces under its own name, a move without a drag and a close at the program's end
// included.
TEST(ColourPickerHandlers, MouseModeAndCloseHandlersWriteTheirEntryTraces) {
    // The mouse handlers are called directly with empty arguments, so no button is held and the
    // moves take the path without a drag. The option handlers are reached by checking their
    // buttons instead.
    const std::pair<const char*, std::function<void(FrmColorPicker&)>> handlers[] = {
        {"FrmColorPicker:ImgRect_MouseMove", [](FrmColorPicker& d) { d.ImgRect_MouseMove({}); }},
        {"FrmColorPicker:ImgRect_MouseDown", [](FrmColorPicker& d) { d.ImgRect_MouseDown({}); }},
        {"FrmColorPicker:ImgRect_MouseUp", [](FrmColorPicker& d) { d.ImgRect_MouseUp({}); }},
        {"FrmColorPicker:imgBar_MouseMove", [](FrmColorPicker& d) { d.imgBar_MouseMove({}); }},
        {"FrmColorPicker:imgBar_MouseDown", [](FrmColorPicker& d) { d.imgBar_MouseDown({}); }},
        {"FrmColorPicker:imgBar_MouseUp", [](FrmColorPicker& d) { d.imgBar_MouseUp({}); }},
        {"FrmColorPicker:optSat_Click", [](FrmColorPicker& d) { d.optSat->setChecked(true); }},
        {"FrmColorPicker:optBlue_Click", [](FrmColorPicker& d) { d.optBlue->setChecked(true); }},
        {"FrmColorPicker:Form_QueryUnload",
         [](FrmColorPicker& d) {
             // The flag makes the close look like the end of the program. It is global, so it is
             // put back at once for the tests that follow.
             Program.ProgramClosing = true;
             d.close();
             Program.ProgramClosing = false;
         }},
    };
    for (const auto& [label, act] : handlers) {
        // Each handler gets a freshly loaded dialog, unloaded afterwards since there is no fixture
        // to do it. A fresh one also ensures that the option buttons really change state when
        // checked.
        const Traces traces = TracesOf(QString::fromLatin1(label), [&act] {
            act(*FrmColorPicker::Load());
            FrmColorPicker::Unload();
        });
        EXPECT_TRUE(traces.log) << label;
        EXPECT_TRUE(traces.screen) << label;
    }
}

TEST(ColourBoxes, ReadTheirTextAsANumberWithBlanksLeftOutAndHexOrOctalPrefixes) {
    // Blanks go first, so " & H 1 0" becomes &H10, or 16. Reading stops at the first character
    // that does not fit: the comma in "12,5", the G in "&HFG", the 8 in "&o18", which leaves octal
    // 1. D serves as an exponent like E, so "1D2" is 100. Without usable digits the result is 0,
    // as for "&H" and "abc".
    const std::pair<const char*, double> cases[] = {
        {"", 0},       {"abc", 0},    {"12,5", 12},      {"1e2", 100},   {"1D2", 100},
        {"-5", -5},    {"2 55", 255}, {" 1\t2\n3", 123}, {"- 5", -5},    {"1 e 2", 100},
        {"&HFF", 255}, {"&hff", 255}, {" & H 1 0", 16},  {"&HFG", 15},   {"&O17", 15},
        {"&o18", 1},   {"&H", 0},     {"&X1", 0},        {"1.5.2", 1.5}, {"+7x", 7},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(ColourPicker::BoxNumber(QString::fromUtf8(text)), expected) << text;
}

TEST_F(FrmColorPickerTest, LayoutPlacesFieldAndBarInPixels) {
    FrmColorPicker* dialog = Shown();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gestion des couleurs"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The field is 300 by 302 pixels from (6, 6), so its last column is 305 and its last row 307;
    // the pixel tests below rely on these numbers.
    EXPECT_EQ(dialog->ImgRect->geometry(), QRect(6, 6, 300, 302));
    EXPECT_EQ(dialog->imgBar->geometry(), QRect(310, 6, 20, 302));
    EXPECT_EQ(dialog->RectStep, 50);
    // With 302 rows the bar's rows run from 0 to 301, the range the hue tests use.
    EXPECT_EQ(dialog->BarHeight, 302);
}

// The right and bottom bounds of the edge and line rectangles are exclusive: an edge ending at 308
// and 310 draws its last column at 307 and its last row at 309. The colour has saturation 64 / 128
// = 50 percent and brightness near 50, which in hue mode centres the marker.
TEST_F(FrmColorPickerTest, BackBufferFramesFieldAndBarAroundTheirPictures) {
    FrmColorPicker* dialog = Shown();
    // A marker in the middle of the field keeps the corners clear.
    Show(dialog, ColorMode::Hue, Rgb(128, 96, 64));
    // Taken after Show has waited for the repaint, so it holds the frame with the new colour.
    const QImage& buffer = dialog->BackBuffer();
    ASSERT_FALSE(dialog->RectPicture.isNull());
    ASSERT_FALSE(dialog->BarPicture.isNull());
    // The edge takes the system's shadow and highlight colours.
    const QRgb shadow = Opaque(ColourPicker::TranslateColor(int32_t(0x80000010u)));
    // Expected edge colours are looked up the same way as any system colour, so the checks do not
    // depend on one particular palette.
    const QRgb highlight = Opaque(ColourPicker::TranslateColor(int32_t(0x80000014u)));
    const QRgb back = dialog->palette().color(QPalette::Window).rgb();

    // Edge (4, 4, 308, 310): shadow on top and left, highlight on bottom and right.
    EXPECT_EQ(Pixel(buffer, 4, 4), shadow);
    EXPECT_EQ(Pixel(buffer, 4, 200), shadow);
    EXPECT_EQ(Pixel(buffer, 200, 309), highlight);
    EXPECT_EQ(Pixel(buffer, 307, 200), highlight);
    // One pixel outside the edge the window background has to be untouched.
    EXPECT_EQ(Pixel(buffer, 3, 3), back);
    // Black line (5, 5, 307, 309).
    for (const QPoint p : {QPoint(5, 5), QPoint(306, 5), QPoint(5, 308), QPoint(306, 308)})
        EXPECT_EQ(Pixel(buffer, p.x(), p.y()), kBlack) << p.x() << "," << p.y();
    // The picture on columns 6 to 305 and rows 6 to 307.
    const QImage& field = dialog->RectPicture;
    ASSERT_EQ(field.size(), QSize(300, 302));
    // Buffer and picture coordinates differ by the field's origin: buffer column 305 is picture
    // column 305 - 6 = 299, and row 307 is picture row 301.
    EXPECT_EQ(Pixel(buffer, 6, 6), Pixel(field, 0, 0));
    EXPECT_EQ(Pixel(buffer, 305, 6), Pixel(field, 299, 0));
    EXPECT_EQ(Pixel(buffer, 305, 307), Pixel(field, 299, 301));
    // The bar: edge (310, 4, 330, 310), picture on columns 312 to 327.
    EXPECT_EQ(Pixel(buffer, 310, 4), shadow);
    EXPECT_EQ(Pixel(buffer, 311, 5), kBlack);
    EXPECT_EQ(Pixel(buffer, 312, 6), Pixel(dialog->BarPicture, 0, 0));
    // The bar picture starts at column 312 and is 16 pixels wide, so its last column, 15, lands on
    // 327.
    EXPECT_EQ(Pixel(buffer, 327, 307), Pixel(dialog->BarPicture, 15, 301));
}

// In hue mode saturation runs to the right and brightness upwards, so pure red stands in the top
// right corner. The two greys fall on either side of the switch between a white and a black middle
// ring. Their rows come from the brightness: 127 * 301 / 255 = 149.9, cut to 149, plus 6 is 155;
// 128 * 301 / 255 = 151.1 gives 157.
TEST_F(FrmColorPickerTest, MarkerRingsStandOnTheCurrentValue) {
    FrmColorPicker* dialog = Shown();
    const struct {
        ColorMode mode;
        int32_t color;
        QPoint centre;
        QRgb middleRing;
    } cases[] = {
        {ColorMode::Hue, Rgb(255, 0, 0), {305, 6}, kWhite},    // luma 76: white middle ring
        {ColorMode::Red, Rgb(0, 0, 255), {6, 6}, kWhite},      // green 0, blue 255
        {ColorMode::Red, Rgb(0, 255, 0), {305, 307}, kBlack},  // green 255, blue 0
        {ColorMode::Hue, Rgb(255, 255, 0), {305, 6}, kBlack},  // yellow, luma 226
        {ColorMode::Hue, Rgb(128, 128, 128), {6, 155}, kBlack},
        {ColorMode::Hue, Rgb(127, 127, 127), {6, 157}, kWhite},
    };
    for (const auto& c : cases) {
        Show(dialog, c.mode, c.color);
        const QImage& buffer = dialog->BackBuffer();
        // The outer rings take the opposite of the middle one, so the marker stands out on light
        // and dark colours alike.
        const QRgb outer = c.middleRing == kBlack ? kWhite : kBlack;
        const int x = c.centre.x(), y = c.centre.y();
        SCOPED_TRACE(::testing::Message() << "colour " << std::hex << c.color);
        // The rings lie at distances 3, 4 and 5 from the centre. They are read to the left and
        // above, where even a centre at (6, 6) stays inside the buffer: 6 - 5 = 1. That column is
        // left of the frame, so the marker is not clipped to the field.
        EXPECT_EQ(Pixel(buffer, x - 3, y), outer);
        EXPECT_EQ(Pixel(buffer, x - 4, y), c.middleRing);
        EXPECT_EQ(Pixel(buffer, x - 5, y), outer);
        EXPECT_EQ(Pixel(buffer, x, y - 4), c.middleRing);
    }
}

TEST_F(FrmColorPickerTest, ArrowTipsPointAtTheBarRowOfTheHue) {
    FrmColorPicker* dialog = Shown();
    const QRgb back = dialog->palette().color(QPalette::Window).rgb();
    // Hue grows upwards along the bar: 0 is its last row, 301, and 359 its first, each shifted by
    // the 6 rows above the picture.
    const struct {
        double hue;
        int row;  // in the buffer: the bar picture's top row is row 6
    } cases[] = {{0, 6 + 301}, {359, 6}};
    OptionOf(dialog, ColorMode::Hue)->setChecked(true);
    for (const auto& c : cases) {
        // Black keeps the marker in the field's bottom-left corner, away from the arrows.
        dialog->CurrentHsb = ColourPicker::PvInitHsb(c.hue, 0, 0);
        // Black has no hue of its own, so the hue is placed in CurrentHsb directly; the colour is
        // the same black for both cases and could not tell them apart.
        dialog->Color(ColourPicker::PvHSBToRGB(dialog->CurrentHsb));
        dialog->Invalidate();
        // Reading the count after Invalidate is fine, because a request only paints once the event
        // loop runs.
        const int before = dialog->PaintRuns();
        ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return dialog->PaintRuns() > before; }, 5000));
        const QImage& buffer = dialog->BackBuffer();
        SCOPED_TRACE(c.hue);
        EXPECT_EQ(Pixel(buffer, 308, c.row), kBlack);  // left tip
        EXPECT_EQ(Pixel(buffer, 330, c.row), kBlack);  // right tip
        // The arrow widens away from its tip: three columns to the left it reaches three rows up,
        // over the last column of the field.
        EXPECT_EQ(Pixel(buffer, 305, c.row - 3), kBlack);
        // The tip is a single pixel high. Columns 308 and 330 lie just outside the frames of field
        // and bar, so the background shows directly above it.
        EXPECT_EQ(Pixel(buffer, 308, c.row - 1), back);
        EXPECT_EQ(Pixel(buffer, 330, c.row - 1), back);
    }
}

TEST_F(FrmColorPickerTest, RepaintRequestsAreDeferredDragsImmediateExposuresFree) {
    FrmColorPicker* dialog = Shown();
    // Several requests in a row give one paint, through the event loop.
    const int before = dialog->PaintRuns();
    dialog->Invalidate();
    dialog->Invalidate();
    dialog->Invalidate();
    // Still unchanged, since no event has been processed since the requests.
    EXPECT_EQ(dialog->PaintRuns(), before);
    ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return dialog->PaintRuns() > before; }, 5000));
    // The extra wait gives a surplus paint time to arrive; without it the exact count below could
    // pass too early.
    QTest::qWait(50);
    EXPECT_EQ(dialog->PaintRuns(), before + 1);

    // An exposure shows the buffer again without painting it.
    dialog->update();
    // PaintRuns counts paintings of the back buffer, not paint events of the window, so copying
    // the buffer to the screen leaves it alone.
    QTest::qWait(50);
    EXPECT_EQ(dialog->PaintRuns(), before + 1);

    // A drag paints before it returns.
    SendMouse(dialog->ImgRect, QEvent::MouseButtonPress, {150, 150}, Qt::LeftButton);
    // No events are pumped between the press and this check, so the second paint must have
    // happened inside the mouse handler.
    EXPECT_EQ(dialog->PaintRuns(), before + 2);
    SendMouse(dialog->ImgRect, QEvent::MouseButtonRelease, {150, 150}, Qt::NoButton);
}

TEST_F(FrmColorPickerTest, FieldAndBarFollowTheMouseOnlyWhileAButtonIsHeld) {
    FrmColorPicker* dialog = Shown();
    Show(dialog, ColorMode::Hue, Rgb(0, 0, 128));
    const int32_t start = dialog->Color();
    // Moves without a button must be ignored by both areas, even though the points are inside them
    // and would give another colour.
    SendMouse(dialog->ImgRect, QEvent::MouseMove, {0, 0}, Qt::NoButton);
    SendMouse(dialog->imgBar, QEvent::MouseMove, {5, 0}, Qt::NoButton);
    EXPECT_EQ(dialog->Color(), start);

    // Beyond the field's corner the values stay at the edge: saturation 0, brightness 100.
    SendMouse(dialog->ImgRect, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    // Positions outside the field are pulled back to its edge, here the top left corner, which is
    // white for every hue.
    SendMouse(dialog->ImgRect, QEvent::MouseMove, {-40, -40}, Qt::LeftButton);
    EXPECT_EQ(dialog->CurrentHsb.Saturation, 0);
    EXPECT_EQ(dialog->CurrentHsb.Brightness, 100);
    EXPECT_EQ(dialog->Color(), Rgb(255, 255, 255));
    // The release applies its own position before the drag ends: row 500 is pulled back to the
    // last row, where brightness is 0.
    SendMouse(dialog->ImgRect, QEvent::MouseButtonRelease, {150, 500}, Qt::NoButton);
    EXPECT_EQ(dialog->Color(), 0);  // any point of the bottom row is black
    EXPECT_FALSE(dialog->DraggingRect);

    // The bar: top row 359, row 301 and below 0.
    const std::pair<double, double> bar[] = {{0, 359}, {301, 0}, {-30, 359}, {400, 0}};
    // Rows -30 and 400 have to give the same hues as the first and last row. Each press is paired
    // with a release so that no drag carries over to the next row.
    for (const auto& [y, hue] : bar) {
        SendMouse(dialog->imgBar, QEvent::MouseButtonPress, {5, y}, Qt::LeftButton);
        SendMouse(dialog->imgBar, QEvent::MouseButtonRelease, {5, y}, Qt::NoButton);
        EXPECT_EQ(dialog->CurrentHsb.Hue, hue) << y;
    }
}

TEST_F(FrmColorPickerTest, TypedValuesApplyOncePendingAndNormaliseTheirBox) {
    FrmColorPicker* dialog = Shown();
    // Typed text goes through reading, limiting and rounding: "254.5" goes to the even 254, "300"
    // is cut to 255, "&H7F" is 127. For the hue only the shown text is rounded: "12.5" shows "12"
    // while CurrentHsb keeps 12.5. Empty or unreadable text counts as 0.
    const struct {
        QLineEdit* FrmColorPicker::*box;
        const char* typed;
        const char* shown;
        int red;     // -1: not checked
        double hue;  // -1: not checked
    } cases[] = {
        {&FrmColorPicker::txtRed, "300", "255", 255, -1},
        {&FrmColorPicker::txtRed, "254.5", "254", 254, -1},
        {&FrmColorPicker::txtRed, "255.5", "255", 255, -1},
        {&FrmColorPicker::txtRed, "&H7F", "127", 127, -1},
        {&FrmColorPicker::txtRed, "1 2", "12", 12, -1},
        {&FrmColorPicker::txtHue, "12.5", "12", -1, 12.5},
        {&FrmColorPicker::txtHue, "400", "359", -1, 359},
        {&FrmColorPicker::txtHue, "", "0", -1, 0},
        {&FrmColorPicker::txtHue, "abc", "0", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from red 40 and hue 210. No typed text equals these, so setText is a
        // real change every time and starts the timer.
        dialog->Color(Rgb(40, 120, 200));
        dialog->RefreshObjects();
        const int32_t before = dialog->Color();
        QLineEdit* box = dialog->*c.box;
        box->setFocus();
        box->setText(QString::fromUtf8(c.typed));
        // Nothing is applied while the user may still be typing.
        EXPECT_TRUE(dialog->TmrKeyboard->isActive());
        EXPECT_EQ(dialog->Color(), before);
        ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return !dialog->TmrKeyboard->isActive(); }, 3000));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        if (c.red >= 0) {
            EXPECT_EQ(ColourPicker::ToBytes(dialog->Color()).Red, c.red);
        }
        if (c.hue >= 0) {
            EXPECT_EQ(dialog->CurrentHsb.Hue, c.hue);
            // The colour has to come from the unrounded hue, not from the whole number left in the
            // box.
            EXPECT_EQ(dialog->Color(), ColourPicker::PvHSBToRGB(dialog->CurrentHsb));
        }
        // Tag names the kind of edit that is waiting; empty means that nothing is left to apply.
        EXPECT_TRUE(dialog->TmrKeyboard->property("Tag").toString().isEmpty());
    }
}

// Red, green and blue form one kind of edit, hue, saturation and brightness the other. Only one
// kind can wait at a time, so a change of kind first has to apply what is pending.
TEST_F(FrmColorPickerTest, AnEditOfTheOtherKindAppliesThePendingOneAtOnce) {
    FrmColorPicker* dialog = Shown();
    dialog->Color(Rgb(40, 120, 200));
    dialog->RefreshObjects();
    dialog->txtRed->setFocus();
    dialog->txtRed->setText(QStringLiteral("10"));
    ASSERT_TRUE(dialog->TmrKeyboard->isActive());

    dialog->txtHue->setFocus();
    // No events are pumped before the checks below, so the red edit must be applied inside this
    // call.
    dialog->txtHue->setText(QStringLiteral("123"));
    // The red edit went through at once; the hue box kept what the user typed.
    EXPECT_EQ(ColourPicker::ToBytes(dialog->Color()).Red, 10);
    // Applying the red value changes the hue as well, and writing that back here would wipe out
    // the typing in progress.
    EXPECT_EQ(dialog->txtHue->text(), QStringLiteral("123"));
    EXPECT_EQ(dialog->TmrKeyboard->property("Tag").toString(), QStringLiteral("hsb"));
    EXPECT_TRUE(dialog->TmrKeyboard->isActive());

    ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return !dialog->TmrKeyboard->isActive(); }, 3000));
    EXPECT_EQ(dialog->CurrentHsb.Hue, 123);
    EXPECT_EQ(dialog->txtHue->text(), QStringLiteral("123"));
}

TEST_F(FrmColorPickerTest, LabValuesUseTheLocaleDecimalSeparator) {
    FrmColorPicker* dialog = Shown();
    const std::pair<QLocale, const char*> cases[] = {{QLocale::c(), "53.2"},
                                                     {QLocale(QLocale::French), "53,2"}};
    for (const auto& [locale, luminance] : cases) {
        // Set before Show, because the texts are formed when the dialog refreshes.
        QLocale::setDefault(locale);
        Show(dialog, ColorMode::Hue, Rgb(255, 0, 0));
        EXPECT_EQ(dialog->txtLabLuminance->text(), QString::fromUtf8(luminance));
    }
    // A grey's a and b show without a sign.
    Show(dialog, ColorMode::Hue, Rgb(128, 128, 128));
    // The French locale from the last pass is still the default, hence the comma; TearDown puts
    // the C locale back.
    EXPECT_EQ(dialog->txtLabA->text(), QStringLiteral("0,0"));
    EXPECT_EQ(dialog->txtLabB->text(), QStringLiteral("0,0"));
}

TEST_F(FrmColorPickerTest, WebSafeSwitchQuantisesTheColourAtOnce) {
    FrmColorPicker* dialog = Shown();
    dialog->Color(Rgb(30, 130, 230));
    dialog->chkWebSafe->setChecked(true);
    EXPECT_TRUE(dialog->WebSafe);
    // Each channel goes to its nearest multiple of 51: 30 to 51, 130 to 153, 230 to 255.
    EXPECT_EQ(dialog->Color(), Rgb(51, 153, 255));
    EXPECT_EQ(dialog->txtNewColor->text(), QStringLiteral("3399FF"));
    EXPECT_EQ(dialog->txtNewHexColor->text(), QStringLiteral("FF9933"));
    // Unchecking keeps the web-safe colour; a new colour is then taken as it is.
    dialog->chkWebSafe->setChecked(false);
    EXPECT_EQ(dialog->Color(), Rgb(51, 153, 255));
    dialog->Color(Rgb(30, 130, 230));
    EXPECT_EQ(dialog->txtNewColor->text(), QStringLiteral("1E82E6"));
}

// Images are compared by cacheKey, which copies of a QImage share and which differs for a newly
// built or altered image. An equal key therefore means reuse, where equal pixels would prove
// nothing.
TEST_F(FrmColorPickerTest, ModeImagesAreReusedUntilTheirInputChanges) {
    FrmColorPicker* dialog = Shown();
    Show(dialog, ColorMode::Red, Rgb(60, 140, 220));
    const qint64 redField = dialog->RectPicture.cacheKey();
    const qint64 redBar = dialog->BarPicture.cacheKey();
    Show(dialog, ColorMode::Blue, Rgb(60, 140, 220));
    EXPECT_NE(dialog->RectPicture.cacheKey(), redField);
    Show(dialog, ColorMode::Red, Rgb(60, 140, 220));
    // The red images survive a visit to blue mode, so images are kept per mode and not just for
    // the latest one.
    EXPECT_EQ(dialog->RectPicture.cacheKey(), redField);
    EXPECT_EQ(dialog->BarPicture.cacheKey(), redBar);
    // Another red rebuilds the field only; the web-safe switch rebuilds both.
    Show(dialog, ColorMode::Red, Rgb(61, 140, 220));
    EXPECT_NE(dialog->RectPicture.cacheKey(), redField);
    EXPECT_EQ(dialog->BarPicture.cacheKey(), redBar);
    dialog->chkWebSafe->setChecked(true);
    // Checked without waiting for a paint: the switch has to rebuild the bar before setChecked
    // returns.
    EXPECT_NE(dialog->BarPicture.cacheKey(), redBar);
}

TEST_F(FrmColorPickerTest, TypedHueStandsOnAGreyUntilTheModeChanges) {
    FrmColorPicker* dialog = Shown();
    Show(dialog, ColorMode::Hue, Rgb(40, 120, 200));
    dialog->txtHue->setText(QStringLiteral("200"));
    // Hue and saturation are the same kind of edit, so both wait together and one run of the timer
    // applies them.
    TypeAndWait(dialog, dialog->txtSat, QStringLiteral("0"));
    const ColourPicker::ColorBytes grey = ColourPicker::ToBytes(dialog->Color());
    EXPECT_EQ(grey.Red, grey.Green);
    EXPECT_EQ(grey.Green, grey.Blue);
    // Worked out from the grey alone the hue would be 0; the typed 200 has to stay, or the user
    // would lose it by passing through saturation 0.
    EXPECT_EQ(dialog->txtHue->text(), QStringLiteral("200"));
    // Changing the mode derives hue, saturation and brightness from the colour again, and a grey
    // has hue 0.
    dialog->optSat->setChecked(true);
    EXPECT_EQ(dialog->txtHue->text(), QStringLiteral("0"));
}

TEST_F(FrmColorPickerTest, InitAnswersByHowTheShowEnded) {
    // Each row ends the show in its own way. Any end but acceptance returns false and hands back
    // the initial colour as a plain value; the initial -1 comes back as 0.
    const struct {
        const char* name;
        int32_t initial;
        std::function<void(FrmColorPicker*)> end;
        bool accepted;
        int32_t result;
    } cases[] = {
        {"Annuler", -1, [](FrmColorPicker* d) { d->cmdCancel->click(); }, false, 0},
        {"close box", Rgb(1, 2, 3), [](FrmColorPicker* d) { d->close(); }, false, Rgb(1, 2, 3)},
        {"Ok", Rgb(1, 2, 3), [](FrmColorPicker* d) { d->cmdOk->click(); }, true, Rgb(1, 2, 3)},
        // The button-face system colour comes back as its plain value.
        {"system colour", int32_t(0x8000000Fu), [](FrmColorPicker* d) { d->cmdCancel->click(); },
         false, ColourPicker::TranslateColor(int32_t(0x8000000Fu))},
        // A value typed just before "Ok" is part of the answer.
        {"Ok after typing", Rgb(1, 2, 3),
         [](FrmColorPicker* d) {
             d->txtRed->setText(QStringLiteral("200"));
             // The click follows the typing with no pause, so the timer has not fired and the
             // button itself has to apply the value.
             d->cmdOk->click();
         },
         true, Rgb(200, 2, 3)},
        // A double-click on the field accepts the colour under the pointer.
        {"double-click", Rgb(128, 0, 0),
         [](FrmColorPicker* d) {
             // Column 299 in row 0 is saturation 100 and brightness 100. The initial colour has
             // hue 0, so the answer is pure red.
             QTest::mouseClick(d->ImgRect, Qt::LeftButton, {}, QPoint(299, 0));
             QTest::mouseDClick(d->ImgRect, Qt::LeftButton, {}, QPoint(299, 0));
         },
         true, Rgb(255, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 12345, so a result that Init failed to write would show up, for the
        // refused shows too.
        int32_t result = 12345;
        const bool accepted = RunInit(c.initial, result, [&] { c.end(FrmColorPicker::Loaded()); });
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(result, c.result);
        FrmColorPicker* dialog = FrmColorPicker::Loaded();
        ASSERT_NE(dialog, nullptr);  // hidden, not destroyed
        EXPECT_FALSE(dialog->isVisible());
        // Nothing typed reaches the hidden dialog.
        EXPECT_FALSE(dialog->TmrKeyboard->isActive());
    }
}

TEST_F(FrmColorPickerTest, CancelDropsATypedValueAndTheNextShowKeepsTheMode) {
    int32_t result = 0;
    RunInit(Rgb(10, 20, 30), result, [] {
        FrmColorPicker* dialog = FrmColorPicker::Loaded();
        // The mode is changed in the same show that is cancelled: cancelling drops the typed 99
        // but not the mode.
        dialog->optBlue->setChecked(true);
        dialog->txtRed->setText(QStringLiteral("99"));
        dialog->cmdCancel->click();
    });
    FrmColorPicker* dialog = FrmColorPicker::Loaded();
    EXPECT_EQ(dialog->Color(), Rgb(10, 20, 30));
    EXPECT_TRUE(dialog->TmrKeyboard->property("Tag").toString().isEmpty());

    // Stays -1 if the second action never runs, which matches no mode and fails the check at the
    // end.
    int mode = -1;
    RunInit(Rgb(10, 20, 30), result, [&] {
        mode = FrmColorPicker::Loaded()->CurrentMode();
        FrmColorPicker::Loaded()->cmdCancel->click();
    });
    EXPECT_EQ(mode, int(ColorMode::Blue));
}

TEST_F(FrmColorPickerTest, ATypedValueNeverReachesTheDialogOfAClosingProgram) {
    FrmColorPicker* dialog = Shown();
    dialog->Color(Rgb(10, 20, 30));
    dialog->txtRed->setText(QStringLiteral("99"));
    Program.ProgramClosing = true;
    // The handler is called directly instead of waiting for the timer, so the closing flag is set
    // just for this call. It is cleared before the checks, so a failure cannot leave it set.
    dialog->TmrKeyboard_Timer();
    Program.ProgramClosing = false;
    // The handler still has to stop the timer when it drops the value.
    EXPECT_FALSE(dialog->TmrKeyboard->isActive());
    EXPECT_EQ(dialog->Color(), Rgb(10, 20, 30));
}

TEST_F(FrmColorPickerTest, ScreenshotOfEachMode) {
    FrmColorPicker* dialog = Shown();
    const std::pair<ColorMode, const char*> modes[] = {
        {ColorMode::Hue, "colour_picker_hue"},        {ColorMode::Saturation, "colour_picker_sat"},
        {ColorMode::Brightness, "colour_picker_bri"}, {ColorMode::Red, "colour_picker_red"},
        {ColorMode::Green, "colour_picker_green"},    {ColorMode::Blue, "colour_picker_blue"}};
    // Show waits for the repaint, so each picture is taken with its own mode already drawn; the
    // second name tells the saved images apart.
    for (const auto& [mode, name] : modes) {
        Show(dialog, mode, Rgb(60, 140, 220));
        EXPECT_TRUE(
            SaveScreenshot(*dialog, QStringLiteral(KX7_SCREENSHOT_DIR), QString::fromUtf8(name)));
    }
}

}  // namespace
