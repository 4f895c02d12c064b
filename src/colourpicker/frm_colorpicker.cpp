// The colour dialog's window: its controls and their places, the set-up and layout, the modal
// show behind Init, the closing rules, and the mouse on the field and the bar. The colour update
// and the value boxes are in colour_update.cpp, the painting in colour_painting.cpp.
#include "colourpicker/frm_colorpicker.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <functional>

#include "colourpicker/cls_colorpicker.h"
#include "colourpicker/colour_models.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "shell/look.h"
#include "state/program_state.h"
#include "system/ticks.h"

namespace ColourPicker {

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmColorPicker> FrmColorPicker::holder_;

namespace {

// Builds the name under which traces and trapped steps are filed. Several callers pass an event
// name that differs from the C++ method, such as Form_Unload for the destructor and
// Form_QueryUnload for closeEvent, so search the log by those strings.
QString Label(const char* procedure) {
    return QStringLiteral("FrmColorPicker:") + QLatin1String(procedure);
}

// The design's places are in twips, 15 to a pixel.
constexpr int Px(int twips) {
    // Adding 7 before the integer division rounds to the nearest pixel for values of zero or more:
    // 432 twips give 439 / 15 = 29, and 4905 give 4912 / 15 = 327. A negative value would be
    // truncated towards zero instead.
    return (twips + 7) / 15;
}
QRect PxRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// The client area and the place of the design. The design's 10290 x 4905 twips are taken as the
// client area: its buttons stand at 4500 + 375 twips, which an outer size holding the caption
// too would cut off.
constexpr int kClientWidthTwips = 10290;
// 4905 twips are 327 pixels, and the button row ends at 4875 twips, or 325 pixels, so it just
// fits.
constexpr int kClientHeightTwips = 4905;
constexpr int kLeftTwips = 3825;
constexpr int kTopTwips = 4125;

constexpr int kOptionHeightTwips = 252;
constexpr int kBoxHeightTwips = 285;
constexpr int kValueBoxWidthTwips = 432;

// The six modes and their editable values, in the order every mode test follows.
struct OptionRow {
    // Pointers to members let one loop in BuildControls create the controls and store each in its
    // own field. They are named at namespace scope, so the fields must stay accessible from
    // outside the class.
    QRadioButton* FrmColorPicker::*option;
    const char* handler;
    // Captions and units are decoded with QString::fromUtf8, so the escaped characters depend on
    // narrow literals being encoded as UTF-8. The ampersand marks the Alt key letter.
    const char* caption;
    int left, top, width;
    QLineEdit* FrmColorPicker::*box;
    int boxLeft;
    // Called for each text change of the box in the same row; a row that pairs the wrong box and
    // handler would still compile.
    void (FrmColorPicker::*change)();
    const char* unit;  // null: no unit label
    int unitLeft;
};
constexpr OptionRow kOptionRows[] = {
    {&FrmColorPicker::optHue, "optHue_Click", "&Teinte", 0, 0, 1080, &FrmColorPicker::txtHue, 1080,
     &FrmColorPicker::txtHue_Change, "\u00B0", 1560},
    {&FrmColorPicker::optSat, "optSat_Click", "&Saturation", 0, 360, 1080, &FrmColorPicker::txtSat,
     1080, &FrmColorPicker::txtSat_Change, "%", 1530},
    {&FrmColorPicker::optBri, "optBri_Click", "&Luminosit\u00E9", 0, 720, 1080,
     &FrmColorPicker::txtBri, 1080, &FrmColorPicker::txtBri_Change, "%", 1530},
    {&FrmColorPicker::optRed, "optRed_Click", "&Rouge", 1920, 0, 855, &FrmColorPicker::txtRed, 2820,
     &FrmColorPicker::txtRed_Change, nullptr, 0},
    {&FrmColorPicker::optGreen, "optGreen_Click", "&Vert", 1920, 360, 855,
     &FrmColorPicker::txtGreen, 2820, &FrmColorPicker::txtGreen_Change, nullptr, 0},
    {&FrmColorPicker::optBlue, "optBlue_Click", "&Bleu", 1920, 720, 855, &FrmColorPicker::txtBlue,
     2820, &FrmColorPicker::txtBlue_Change, nullptr, 0},
};

// The display-only boxes and their labels.
struct AdditionalRow {
    const char* caption;
    int labelLeft, labelTop;
    QLineEdit* FrmColorPicker::*box;
    int boxLeft, boxTop, boxWidth;
    // Zero leaves Qt's own default limit in place, as BuildControls then skips setMaxLength.
    int maxLength;  // 0: none
    bool centred;
};
constexpr AdditionalRow kAdditionalRows[] = {
    {"Luminance", 120, 60, &FrmColorPicker::txtLabLuminance, 1020, 0, 615, 6, false},
    {"a", 360, 360, &FrmColorPicker::txtLabA, 1020, 300, 615, 6, false},
    {"b", 360, 660, &FrmColorPicker::txtLabB, 1020, 600, 615, 6, false},
    {"Cyan", 1980, 60, &FrmColorPicker::txtCyan, 2700, 0, 615, 3, false},
    {"Magenta", 1980, 360, &FrmColorPicker::txtMagenta, 2700, 300, 615, 3, false},
    {"Jaune", 1980, 660, &FrmColorPicker::txtYellow, 2700, 600, 615, 3, false},
    {"Noir", 1980, 960, &FrmColorPicker::txtBlack, 2700, 900, 615, 3, false},
    {"HTML", 105, 1545, &FrmColorPicker::txtNewColor, 780, 1515, 855, 0, true},
    {"Hex", 1980, 1500, &FrmColorPicker::txtNewHexColor, 2460, 1485, 855, 0, true},
};

// An image area that only gives a place and receives the mouse; the dialog paints it.
class MouseArea : public QWidget {
public:
    explicit MouseArea(QWidget* parent) : QWidget(parent) { setCursor(Qt::CrossCursor); }

    // down, move and up are called without a test, so all three must be set before the area can
    // receive the mouse; calling an empty std::function throws. Only doubleClick may stay empty.
    std::function<void(const QPointF&)> down;
    std::function<void(const QPointF&)> move;
    std::function<void(const QPointF&)> up;
    std::function<void()> doubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override { down(event->position()); }
    // Moves arrive only while a button is held: the area does not track the mouse.
    void mouseMoveEvent(QMouseEvent* event) override { move(event->position()); }
    void mouseReleaseEvent(QMouseEvent* event) override { up(event->position()); }
    // Qt sends the second press of a double click here instead of to mousePressEvent, so that
    // press starts no drag. The bar sets no doubleClick handler and therefore ignores it.
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (doubleClick) doubleClick();
    }
};

// The initial-colour sample answers a click.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    // The click counts on release and only inside the label, so pressing the sample and sliding
    // off it before letting go cancels the click, as with a button.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (clicked && rect().contains(event->position().toPoint())) clicked();
    }
};

// The design's fonts: 8.25 pt "MS Sans Serif", bold on the frames.
QFont DesignFont(bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// The captions were measured for "MS Sans Serif"; a wider stand-in face is made smaller, down to
// 7 pt, until the caption fits the room its control has (extra: an option's mark).
void FitCaption(QWidget* control, const QString& caption, int room, int extra = 0) {
    // Starting from the control's current font means the parent's font must already be set. From
    // 8.25 pt the quarter-point steps reach 7 pt after five passes, and that size is kept even if
    // the caption is still too wide. A font sized in pixels reports -1 points and is left alone.
    QFont font = control->font();
    for (int step = 0; step < 6 && font.pointSizeF() > 7.0; ++step) {
        if (QFontMetrics(font).horizontalAdvance(caption) + extra <= room) break;
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    control->setFont(font);
}

// A box's text is selected for typing over it; as in the design, the selection shows only in the
// box that has the focus.
class SelectionShownInFocus : public QObject {
public:
    // The palette is copied once, here, so the box must already have its final colours. A palette
    // given to the box later would be overwritten at the next focus change. The box owns the
    // filter, which goes with it.
    explicit SelectionShownInFocus(QLineEdit* box) : QObject(box), shown_(box->palette()) {
        Show(box, false);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            Show(static_cast<QLineEdit*>(watched), event->type() == QEvent::FocusIn);
        }
        // Returning false lets the focus event go on to the box, which still needs it for its
        // cursor and selection.
        return false;
    }

private:
    void Show(QLineEdit* box, bool shown) const {
        QPalette palette = shown_;
        if (!shown) {
            // The selection itself is not removed; its colours are made equal to the normal
            // background and text, so it cannot be seen but is still there when the focus comes
            // back.
            palette.setColor(QPalette::Highlight, palette.color(QPalette::Base));
            palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
        }
        box->setPalette(palette);
    }
    QPalette shown_;
};

// The room an option's mark and its gap take before the caption.
constexpr int kMarkWidth = 17;

QLineEdit* WhiteBox(QWidget* parent, const QRect& place) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(place);
    QPalette palette = box->palette();
    // The white base has to be set before the filter is built, because the filter copies the
    // palette and uses its base colour to hide the selection.
    palette.setColor(QPalette::Base, Qt::white);
    box->setPalette(palette);
    box->installEventFilter(new SelectionShownInFocus(box));
    return box;
}

}  // namespace

// --- Shared instance ---

FrmColorPicker* FrmColorPicker::Load() {
    return holder_.Load([] { return new FrmColorPicker(); });
}

FrmColorPicker* FrmColorPicker::Loaded() {
    return holder_.Loaded();
}

void FrmColorPicker::Unload() {
    holder_.Unload();
}

FrmColorPicker::FrmColorPicker() : QDialog(nullptr) {
    setObjectName(QStringLiteral("FrmColorPicker"));
    setWindowTitle(QStringLiteral("Gestion des couleurs"));
    setModal(true);
    // The controls must exist before Form_Load, which measures picReference and places and paints
    // the two samples. The dialog starts without a parent; Init gives it one when an owner is
    // passed.
    BuildControls();
    Form_Load();
}

FrmColorPicker::~FrmColorPicker() {
    Lib_Public::EntryTrace(Label("Form_Unload"));
    TmrKeyboard->stop();
}

// --- Controls ---

void FrmColorPicker::BuildControls() {
    // Fixed border, no minimise or maximise button, not in the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The fixed size is 686 x 327 pixels. Qt delivers the resize event of a hidden window when it
    // is first shown, so Form_Resize runs then, with all controls built.
    setFixedSize(Px(kClientWidthTwips), Px(kClientHeightTwips));
    setFont(DesignFont(false));
    move(Px(kLeftTwips), Px(kTopTwips));

    auto* field = new MouseArea(this);
    // This place and the bar's are provisional: 4, 4 with 302 x 302 pixels here, replaced by
    // Form_Resize with 6, 6 and 300 x 302.
    field->setGeometry(PxRect(60, 60, 4530, 4530));
    field->down = [this](const QPointF& p) { ImgRect_MouseDown(p); };
    field->move = [this](const QPointF& p) { ImgRect_MouseMove(p); };
    field->up = [this](const QPointF& p) { ImgRect_MouseUp(p); };
    field->doubleClick = [this] { ImgRect_DblClick(); };
    ImgRect = field;
    auto* bar = new MouseArea(this);
    bar->setGeometry(PxRect(4680, 60, 240, 4530));
    bar->down = [this](const QPointF& p) { imgBar_MouseDown(p); };
    bar->move = [this](const QPointF& p) { imgBar_MouseMove(p); };
    bar->up = [this](const QPointF& p) { imgBar_MouseUp(p); };
    imgBar = bar;

    fraColors = new QGroupBox(QStringLiteral("R\u00E9f\u00E9rence"), this);
    fraColors->setFont(DesignFont(true));
    fraColors->setGeometry(PxRect(5040, 60, 1515, 1425));
    picReference = new QLabel(fraColors);
    picReference->setGeometry(PxRect(120, 240, 1290, 1140));
    auto* old = new ClickLabel(picReference);
    old->clicked = [this] { labOld_Click(); };
    labOld = old;
    labNew = new QLabel(picReference);

    // Two lines high in the design, its caption wraps there.
    chkWebSafe = new QCheckBox(QStringLiteral("Couleurs Web\nseules"), this);
    // Only the first line of the caption is measured, since the explicit line break keeps the two
    // lines apart and the first is the longer.
    FitCaption(chkWebSafe, QStringLiteral("Couleurs Web"), Px(1335), kMarkWidth);
    chkWebSafe->setGeometry(PxRect(5160, 1680, 1335, 450));
    connect(chkWebSafe, &QCheckBox::toggled, this, [this] { chkWebSafe_Click(); });

    fraNumeric = new QGroupBox(QStringLiteral("Valeurs"), this);
    fraNumeric->setFont(DesignFont(true));
    fraNumeric->setGeometry(PxRect(6720, 60, 3495, 4335));
    picOptions = new QWidget(fraNumeric);
    picOptions->setGeometry(PxRect(60, 300, 3285, 1095));
    // The frame's bold font would otherwise pass down to the options and boxes. It is set before
    // they are made because FitCaption reads the inherited font.
    picOptions->setFont(DesignFont(false));
    for (const OptionRow& row : kOptionRows) {
        auto* option = new QRadioButton(QString::fromUtf8(row.caption), picOptions);
        option->setGeometry(PxRect(row.left, row.top, row.width, kOptionHeightTwips));
        // The text is measured with its ampersand, which is not drawn, so the fit errs slightly
        // towards the smaller size.
        FitCaption(option, option->text(), option->width(), kMarkWidth);
        // The design selects the hue before any event may run.
        if (row.option == &FrmColorPicker::optHue) option->setChecked(true);
        // Connecting after the hue has been checked keeps opt_Click, and its refresh, from running
        // while most controls do not exist yet. A change of mode toggles two buttons, one off and
        // one on; testing checked makes it refresh once. The handler pointer may be captured
        // because it points to a string literal.
        connect(option, &QRadioButton::toggled, this, [this, handler = row.handler](bool checked) {
            if (checked) opt_Click(handler);
        });
        this->*row.option = option;
        QLineEdit* box = WhiteBox(
            picOptions, PxRect(row.boxLeft, row.top, kValueBoxWidthTwips, kBoxHeightTwips));
        box->setAlignment(Qt::AlignRight);
        box->setMaxLength(6);
        // textChanged also fires when code calls setText, unlike textEdited, so the change
        // handlers run for values filled in by the program too unless signals are blocked.
        connect(box, &QLineEdit::textChanged, this,
                [this, change = row.change] { (this->*change)(); });
        this->*row.box = box;
        if (row.unit != nullptr) {
            auto* unit = new QLabel(QString::fromUtf8(row.unit), picOptions);
            unit->move(Px(row.unitLeft), Px(row.top));
            if (row.option == &FrmColorPicker::optHue) {
                QFont arial(QStringLiteral("Arial"));
                arial.setPointSizeF(9.75);
                unit->setFont(arial);
            }
        }
    }

    picAdditional = new QWidget(fraNumeric);
    picAdditional->setGeometry(PxRect(60, 2160, 3375, 2010));
    picAdditional->setFont(DesignFont(false));
    for (const AdditionalRow& row : kAdditionalRows) {
        auto* label = new QLabel(QString::fromUtf8(row.caption), picAdditional);
        label->move(Px(row.labelLeft), Px(row.labelTop));
        // The room ends two pixels before the box. For Luminance it is 1020 - 120 = 900 twips,
        // which is 60 pixels, less 2 = 58. The label is resized only afterwards, so that its size
        // follows the fitted font.
        FitCaption(label, label->text(), Px(row.boxLeft - row.labelLeft) - 2);
        label->adjustSize();
        QLineEdit* box =
            WhiteBox(picAdditional, PxRect(row.boxLeft, row.boxTop, row.boxWidth, kBoxHeightTwips));
        box->setAlignment(row.centred ? Qt::AlignHCenter : Qt::AlignRight);
        if (row.maxLength > 0) box->setMaxLength(row.maxLength);
        box->setReadOnly(true);
        box->setEnabled(false);
        this->*row.box = box;
    }

    cmdCancel = new QPushButton(QStringLiteral("Annuler"), this);
    cmdCancel->setGeometry(PxRect(8040, 4500, 1065, 375));
    // A focused auto-default button would take the Enter key. With this off, Enter presses Ok even
    // when the focus is on Annuler.
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setGeometry(PxRect(9180, 4500, 1065, 375));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });

    TmrKeyboard = new QTimer(this);
    // The timer is only prepared here, not started, and it repeats until stopped. Its Tag property
    // is state that belongs to a pending entry, and StopKeyboardTimer clears both together.
    TmrKeyboard->setInterval(500);
    TmrKeyboard->setProperty("Tag", QString());
    connect(TmrKeyboard, &QTimer::timeout, this, [this] { TmrKeyboard_Timer(); });
}

// --- Set-up and layout ---

void FrmColorPicker::Form_Load() {
    const QString label = Label("Form_Load");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(label, [&] {
        const int w = picReference->width();
        const int h = picReference->height();
        // With picReference at 86 x 76 pixels, h2 is 38: labOld covers rows 2 to 37 and labNew
        // rows 38 to 73. They meet without a gap and leave two pixels all round for the frame. An
        // odd height gives the extra row to labNew.
        const int h2 = h / 2;
        labOld->setGeometry(2, 2, w - 4, h2 - 2);
        labNew->setGeometry(2, h2, w - 4, h - h2 - 2);
        // The samples stay opaque whatever the look made of labels.
        PaintSample(labOld, OldColor);
        PaintSample(labNew, CurrentColor);
    });
    Lib_Public::TrapStep(label, [&] {
        // The reference frame: a sunken edge round the box and a black line inside it.
        QImage frame(picReference->size(), QImage::Format_RGB32);
        frame.fill(picReference->palette().color(QPalette::Window));
        // The surface draws straight into the image and is destroyed before the image is turned
        // into a pixmap. The frame is drawn once, at the size picReference has now, so resizing
        // that label later would need a new frame.
        Cls_ColorPicker surface;
        surface.Init(frame.width(), frame.height(), nullptr, &frame);
        surface.DrawEdge(0, 0, -1, -1, BDR_SUNKENOUTER, BF_RECT);
        surface.FrameRect(1, 1, surface.Width() - 1, surface.Height() - 1, 0);
        surface.Destroy();
        picReference->setPixmap(QPixmap::fromImage(frame));
    });
    WebSafeTable = MakeWebSafeTable();
    Lib_Public::TrapStep(label, [&] { ArrowIcon = MakeArrowIcon(); });
    // Changing a window flag hides a visible window in Qt, so this belongs here, before the first
    // show.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void FrmColorPicker::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void FrmColorPicker::Form_Resize() {
    const QString label = Label("Form_Resize");
    Lib_Public::EntryTrace(label);
    // The integer division gives a step of 50, and the width is then cut from 302 to 300 so that
    // six whole steps fill it exactly. The height needs no such cut and stays 302. The drag
    // methods scale by these fields, so they must match the geometry set below.
    RectWidth = 302;
    RectStep = RectWidth / 6;
    RectWidth = 6 * RectStep;
    RectHeight = 302;
    BarHeight = RectHeight;
    Lib_Public::TrapStep(label, [&] {
        ImgRect->setGeometry(6, 6, RectWidth, RectHeight);
        imgBar->setGeometry(RectWidth + 10, 6, 20, BarHeight);
    });
    // Comes last because the sizes above must be known before anything is redrawn.
    RefreshObjects();
}

// --- Show and close ---

bool FrmColorPicker::Init(int32_t initialColor, int32_t& result, QWidget* owner) {
    const QString label = Label("Init");
    Lib_Public::EntryTrace(label);
    // -1 stands for no colour given and becomes 0, black. result is filled at once, so a cancelled
    // show or a lost dialog returns the translated starting colour, not the raw argument.
    const int32_t initial = initialColor == -1 ? 0 : TranslateColor(initialColor);
    result = initial;
    // The owner may go while the show runs, and the dialog with it.
    QPointer<FrmColorPicker> dialog = Load();
    Lib_Public::TrapStep(label, [&] {
        // Marks the HSB values left by an earlier show as not valid before the new colour is set,
        // as the red, green and blue drags also do before they call Color.
        dialog->CurrentHsb.Hue = -1;
        PaintSample(dialog->labOld, initial);
        dialog->OldColor = initial;
    });
    Lib_Public::TrapStep(label, [&] { dialog->Color(initial); });
    Lib_Public::TrapStep(label, [&] { dialog->RefreshObjects(); });
    // The dialog is hidden, not destroyed, after a choice, so the answer of the previous show
    // would still be here.
    dialog->Accepted = false;
    Lib_Public::TraceLog(QStringLiteral("Open Modal Form: ") + dialog->objectName());
    Lib_Public::TrapStep(label, [&] {
        // setParent without flags would turn the dialog into a plain child widget, so the current
        // flags are passed again. A null owner keeps the parent of the previous show.
        if (owner != nullptr && dialog->parentWidget() != owner)
            dialog->setParent(owner, dialog->windowFlags());
        // Hiding the dialog ends exec. Its return value is not used; the answer is in the Accepted
        // field.
        dialog->exec();
    });
    // The QPointer became null if the dialog was deleted during exec, for instance as a child of
    // its owner. Nothing of it may be touched then, and result still holds the starting colour.
    if (dialog == nullptr) return false;
    if (dialog->Accepted) result = dialog->Color();
    return dialog->Accepted;
}

void FrmColorPicker::EndShow() {
    // hide rather than accept or done: it ends the modal loop and keeps the dialog and its
    // controls for the next show.
    hide();
    Lib_Systeme::PumpPending();
}

void FrmColorPicker::StopKeyboardTimer() {
    TmrKeyboard->stop();
    TmrKeyboard->setProperty("Tag", QString());
}

void FrmColorPicker::cmdOk_Click() {
    Lib_Public::EntryTrace(Label("cmdOk_Click"));
    // A value typed just before is part of the choice: apply it before answering.
    if (TmrKeyboard->isActive()) TmrKeyboard_Timer();
    StopKeyboardTimer();
    Accepted = true;
    EndShow();
}

void FrmColorPicker::cmdCancel_Click() {
    Lib_Public::EntryTrace(Label("cmdCancel_Click"));
    // Unlike Ok, this drops a typed value that is still waiting for the timer. Accepted stays
    // false, as Init set it.
    StopKeyboardTimer();
    EndShow();
}

void FrmColorPicker::closeEvent(QCloseEvent* event) {
    Lib_Public::EntryTrace(Label("Form_QueryUnload"));
    StopKeyboardTimer();
    if (Program.ProgramClosing) {
        event->accept();
        return;
    }
    // The title bar's close button acts like Annuler: the close is refused and the dialog merely
    // hidden. Only when the program is closing does the close go through.
    event->ignore();
    EndShow();
}

// QDialog calls reject for the Escape key. Leaving it empty means Escape does not end the show, so
// the exits remain the two buttons, a double click on the field and the close button.
void FrmColorPicker::reject() {}

// --- Reference samples, mode and web-safe switches ---

void FrmColorPicker::PaintSample(QLabel* sample, int32_t color) {
    const ColorBytes bytes = ToBytes(color);
    sample->setAutoFillBackground(true);
    // A style sheet on the label itself takes precedence over its palette. Pure red, for example,
    // becomes rgb(255, 0, 0).
    sample->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(%1, %2, %3); }")
                              .arg(bytes.Red)
                              .arg(bytes.Green)
                              .arg(bytes.Blue));
}

void FrmColorPicker::labOld_Click() {
    const QString label = Label("labOld_Click");
    Lib_Public::EntryTrace(label);
    // OldColor is not changed, so the user can return to the starting colour as often as wanted
    // during one show.
    Lib_Public::TrapStep(label, [&] { Color(OldColor); });
    RefreshObjects();
}

void FrmColorPicker::chkWebSafe_Click() {
    Lib_Public::EntryTrace(Label("chkWebSafe_Click"));
    WebSafe = chkWebSafe->isChecked();
    RefreshObjects();
}

void FrmColorPicker::opt_Click(const char* handler) {
    Lib_Public::EntryTrace(Label(handler));
    // No mode is stored here: CurrentMode reads it from the radio buttons whenever it is needed.
    // The handler name serves only the trace.
    RefreshObjects();
}

int FrmColorPicker::CurrentMode() const {
    // The index is cast to ColorMode by the drag methods, so this order must agree with that
    // enumeration, and kModeCount must not exceed the six entries. The null test allows a call
    // before all options are built.
    const QRadioButton* const options[] = {optHue, optSat, optBri, optRed, optGreen, optBlue};
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (options[mode] != nullptr && options[mode]->isChecked()) return mode;
    }
    // With no option checked, -1 matches no case in the drag switches, and the colour stays as it
    // is.
    return -1;
}

// --- Field and bar ---

void FrmColorPicker::ImgRect_MouseDown(const QPointF& position) {
    Lib_Public::EntryTrace(Label("ImgRect_MouseDown"));
    // The flag is set first because the move handler does nothing without it; the call below makes
    // a plain click pick a colour without any movement.
    DraggingRect = true;
    ImgRect_MouseMove(position);
}

void FrmColorPicker::ImgRect_MouseUp(const QPointF& position) {
    Lib_Public::EntryTrace(Label("ImgRect_MouseUp"));
    // The release point is applied before the flag is cleared, otherwise the last position would
    // be lost.
    ImgRect_MouseMove(position);
    DraggingRect = false;
}

void FrmColorPicker::ImgRect_MouseMove(const QPointF& position) {
    Lib_Public::EntryTrace(Label("ImgRect_MouseMove"));
    // Also covers the release that follows a double click, since that second press set no flag.
    if (!DraggingRect) return;
    PvRectDrag(position);
}

void FrmColorPicker::ImgRect_DblClick() {
    Lib_Public::EntryTrace(Label("ImgRect_DblClick"));
    // The first press of the double click has already picked the colour. Going through the button
    // runs the same path as Ok, including a typed value still pending.
    cmdOk->click();
}

void FrmColorPicker::imgBar_MouseDown(const QPointF& position) {
    Lib_Public::EntryTrace(Label("imgBar_MouseDown"));
    DraggingBar = true;
    imgBar_MouseMove(position);
}

void FrmColorPicker::imgBar_MouseUp(const QPointF& position) {
    Lib_Public::EntryTrace(Label("imgBar_MouseUp"));
    imgBar_MouseMove(position);
    DraggingBar = false;
}

void FrmColorPicker::imgBar_MouseMove(const QPointF& position) {
    Lib_Public::EntryTrace(Label("imgBar_MouseMove"));
    if (!DraggingBar) return;
    PvBarDrag(position);
}

void FrmColorPicker::PvRectDrag(const QPointF& position) {
    // Steps are reported under the mouse handler's name, not this method's; PvBarDrag does the
    // same.
    const QString label = Label("ImgRect_MouseMove");
    Lib_Public::TrapStep(label, [&] {
        const double x = position.x();
        const double y = position.y();
        // While a button is held the mouse may leave the area, so positions can be negative or too
        // large, hence the bounds 0 and m. Dividing by the width less one makes the last pixel
        // reach the maximum: x = 299 of 300 gives m, and x = 100 gives 85.28 of 255, rounded to
        // 85.
        const auto across = [&](double m) { return PvLimit(x * m / (RectWidth - 1), 0, m); };
        // Screen rows grow downwards but values grow upwards, so the result is turned round: y = 0
        // gives m and y = 301 gives 0. For a channel, y = 50 gives 255 - 42.36 = 212.64, rounded
        // to 213.
        const auto up = [&](double m) { return m - PvLimit(y * m / (RectHeight - 1), 0, m); };
        const auto channel = [](double v) { return static_cast<uint8_t>(std::nearbyint(v)); };
        // The current colour supplies the channel that the field does not change: in red mode the
        // red byte is kept while green and blue come from the position.
        ColorBytes bytes = ToBytes(TranslateColor(CurrentColor));
        switch (static_cast<ColorMode>(CurrentMode())) {
            case ColorMode::Hue:
                // In the three HSB modes CurrentHsb is written first and the RGB colour derived
                // from it, so the component belonging to the bar is left untouched here. Deriving
                // it back from RGB would lose the hue for greys and black.
                CurrentHsb.Saturation = across(100);
                CurrentHsb.Brightness = up(100);
                Color(PvHSBToRGB(CurrentHsb));
                break;
            case ColorMode::Saturation:
                // Hue stops at 359 because 360 degrees would be the same hue as 0.
                CurrentHsb.Hue = across(359);
                CurrentHsb.Brightness = up(100);
                Color(PvHSBToRGB(CurrentHsb));
                break;
            case ColorMode::Brightness:
                CurrentHsb.Hue = across(359);
                CurrentHsb.Saturation = up(100);
                Color(PvHSBToRGB(CurrentHsb));
                break;
            case ColorMode::Red:
                CurrentHsb.Hue = -1;
                bytes.Green = channel(across(255));
                bytes.Blue = channel(up(255));
                Color(FromBytes(bytes));
                break;
            case ColorMode::Green:
                CurrentHsb.Hue = -1;
                bytes.Red = channel(across(255));
                bytes.Blue = channel(up(255));
                Color(FromBytes(bytes));
                break;
            case ColorMode::Blue:
                CurrentHsb.Hue = -1;
                bytes.Red = channel(across(255));
                bytes.Green = channel(up(255));
                Color(FromBytes(bytes));
                break;
        }
    });
    RepaintNow();
}

void FrmColorPicker::PvBarDrag(const QPointF& position) {
    const QString label = Label("imgBar_MouseMove");
    Lib_Public::TrapStep(label, [&] {
        const double y = position.y();
        // The bar uses only the height: the top gives the maximum and the bottom row, y = 301,
        // gives 0. At y = 100 a channel is 255 - 84.72 = 170.28, rounded to 170. Sideways movement
        // has no effect.
        const auto value = [&](double m) { return m - PvLimit(y * m / (BarHeight - 1), 0, m); };
        const auto channel = [&] { return static_cast<uint8_t>(std::nearbyint(value(255))); };
        ColorBytes bytes = ToBytes(TranslateColor(CurrentColor));
        switch (static_cast<ColorMode>(CurrentMode())) {
            case ColorMode::Hue:
                // The bar sets the one component that the field leaves alone in the same mode, so
                // the two together cover all three. A component added to one switch must be left
                // out of the other.
                CurrentHsb.Hue = value(359);
                Color(PvHSBToRGB(CurrentHsb));
                break;
            case ColorMode::Saturation:
                CurrentHsb.Saturation = value(100);
                Color(PvHSBToRGB(CurrentHsb));
                break;
            case ColorMode::Brightness:
                CurrentHsb.Brightness = value(100);
                Color(PvHSBToRGB(CurrentHsb));
                break;
            case ColorMode::Red:
                CurrentHsb.Hue = -1;
                bytes.Red = channel();
                Color(FromBytes(bytes));
                break;
            case ColorMode::Green:
                CurrentHsb.Hue = -1;
                bytes.Green = channel();
                Color(FromBytes(bytes));
                break;
            case ColorMode::Blue:
                CurrentHsb.Hue = -1;
                bytes.Blue = channel();
                Color(FromBytes(bytes));
                break;
        }
    });
    // Runs after the step above, so the picture follows the mouse during the drag instead of
    // waiting for its end.
    RepaintNow();
}

}  // namespace ColourPicker
