// The colour dialog "Gestion des couleurs": a caller lets the user choose one colour in a field
// and a bar (six modes), or by typing its values, through FrmColorPicker::Init. One shared
// instance serves every caller and stays loaded, hidden, between shows.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <cstdint>

#include "colourpicker/colour_state.h"
#include "shell/window_holder.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

namespace ColourPicker {

// A value box's text as a number: blanks, tabs and line feeds left out wherever they stand, then
// "&H" or "&O" and a hexadecimal or octal integer, or the decimal number the text begins with
// (sign, digits, "." and decimals, exponent E or D); 0 when there is none.
double BoxNumber(const QString& text);

class FrmColorPicker : public QDialog, public ColourDialogState {
    Q_OBJECT

public:
    // The state's flag, not QDialog's result code of the same name.
    using ColourDialogState::Accepted;

    // Shows the shared dialog modally over owner (when given) with the initial colour (-1:
    // black) and answers whether the user accepted; result receives the chosen colour, or the
    // initial one when the user did not accept.
    static bool Init(int32_t initialColor, int32_t& result, QWidget* owner);
    // The shared dialog, created and set up first when it does not exist.
    static FrmColorPicker* Load();
    // The shared dialog, or null.
    static FrmColorPicker* Loaded();
    // Destroys the shared dialog; the next use sets up a new one.
    static void Unload();

    ~FrmColorPicker() override;

    // The current colour. Writing it runs the colour update, which does not repaint.
    int32_t Color() const { return CurrentColor; }
    void Color(int32_t value);

    // Applies the current colour again in full (triple recomputed, images of the selected mode
    // brought up to date) and asks for a deferred repaint.
    void RefreshObjects();
    // Asks for a repaint through the event loop; several requests give one paint.
    void Invalidate();

    // The off-screen image the client area is painted into, as last painted.
    const QImage& BackBuffer() const { return backBuffer_; }
    // How many times the back buffer has been painted.
    int PaintRuns() const { return paintRuns_; }
    // The mode of the first selected option, in the order Hue to Blue; -1 when none is.
    int CurrentMode() const;

    // The small routines the dialog's parts share.
    static double PvLimit(double value, double minimum, double maximum);
    static int32_t PvMin(int32_t a, int32_t b);
    static int32_t PvPadScanline(int32_t length);
    static int16_t PvDWord(int32_t value);
    static double PvHM2Pix(double himetric);

    // Controls.
    QWidget* ImgRect = nullptr;
    QWidget* imgBar = nullptr;
    QGroupBox* fraColors = nullptr;
    QLabel* picReference = nullptr;
    QLabel* labOld = nullptr;
    QLabel* labNew = nullptr;
    QCheckBox* chkWebSafe = nullptr;
    QGroupBox* fraNumeric = nullptr;
    QWidget* picOptions = nullptr;
    QWidget* picAdditional = nullptr;
    QRadioButton* optHue = nullptr;
    QRadioButton* optSat = nullptr;
    QRadioButton* optBri = nullptr;
    QRadioButton* optRed = nullptr;
    QRadioButton* optGreen = nullptr;
    QRadioButton* optBlue = nullptr;
    QLineEdit* txtHue = nullptr;
    QLineEdit* txtSat = nullptr;
    QLineEdit* txtBri = nullptr;
    QLineEdit* txtRed = nullptr;
    QLineEdit* txtGreen = nullptr;
    QLineEdit* txtBlue = nullptr;
    QLineEdit* txtLabLuminance = nullptr;
    QLineEdit* txtLabA = nullptr;
    QLineEdit* txtLabB = nullptr;
    QLineEdit* txtCyan = nullptr;
    QLineEdit* txtMagenta = nullptr;
    QLineEdit* txtYellow = nullptr;
    QLineEdit* txtBlack = nullptr;
    QLineEdit* txtNewColor = nullptr;
    QLineEdit* txtNewHexColor = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOk = nullptr;
    // Applies typed values once the user has paused; its "Tag" property holds the kind of the
    // pending edit ("rgb", "hsb" or empty).
    QTimer* TmrKeyboard = nullptr;

    // The dialog's events, as the controls raise them.
    void cmdOk_Click();
    void cmdCancel_Click();
    void labOld_Click();
    void chkWebSafe_Click();
    // A mode chosen: handler names the option's own handler ("optHue_Click" ... "optBlue_Click").
    void opt_Click(const char* handler);
    void ImgRect_MouseDown(const QPointF& position);
    void ImgRect_MouseMove(const QPointF& position);
    void ImgRect_MouseUp(const QPointF& position);
    void ImgRect_DblClick();
    void imgBar_MouseDown(const QPointF& position);
    void imgBar_MouseMove(const QPointF& position);
    void imgBar_MouseUp(const QPointF& position);
    void txtRed_Change();
    void txtGreen_Change();
    void txtBlue_Change();
    void txtHue_Change();
    void txtSat_Change();
    void txtBri_Change();
    void TmrKeyboard_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The close box only hides the dialog; the program's shutdown closes it.
    void closeEvent(QCloseEvent* event) override;
    // Escape does nothing: the dialog has no cancel key.
    void reject() override;

private:
    FrmColorPicker();
    void BuildControls();
    void Form_Load();
    void Form_Resize();
    void Form_Paint();
    void PvPaintForm();
    // Hides the dialog at the end of a show and lets pending window events run.
    void EndShow();
    // Drops a typed value that was not applied yet.
    void StopKeyboardTimer();

    void PvResetTimer(const QString& kind);
    void PvSetText(QLineEdit* box, const QString& text);
    void PvSetHueCurrent(const HsbColor& value, bool webSafe);
    void PvSetSaturationCurrent(const HsbColor& value, bool webSafe);
    void PvSetBrightnessCurrent(const HsbColor& value, bool webSafe);
    void PvSetRedCurrent(const ColorBytes& value, bool webSafe);
    void PvSetGreenCurrent(const ColorBytes& value, bool webSafe);
    void PvSetBlueCurrent(const ColorBytes& value, bool webSafe);
    // The red, green and blue modes differ only in their fixed channel (0, 1, 2).
    void SetRgbModeCurrent(ColorMode mode, int32_t channel, const ColorBytes& value, bool webSafe);
    // Makes the mode's cached images the current ones.
    void UseModeImages(ColorMode mode);
    // Two black triangles pointing towards each other, the rest transparent.
    static QImage MakeArrowIcon();
    // Shows colour as the sample's background.
    static void PaintSample(QLabel* sample, int32_t color);

    // The field's and bar's drag: the colour under position, then an immediate repaint.
    void PvRectDrag(const QPointF& position);
    void PvBarDrag(const QPointF& position);
    void RepaintNow();

    QImage backBuffer_;
    // False from a repaint request until the paint handler has redrawn the back buffer.
    bool autoRedraw_ = false;
    int paintRuns_ = 0;

    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<FrmColorPicker> holder_;
};

}  // namespace ColourPicker
