// The look: the skin taken from the registry (and the default written back), the display scale,
// and the colours, fonts and borders that real offscreen widgets take from LookFenetre by their
// type and the skin.
#include "shell/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <optional>

#include "state/shell_state.h"
#include "support/temp_site.h"
#include "system/registry.h"

namespace {

using Lib_Look::InitGeneralLook;
using Lib_Look::LookFenetre;
namespace RegRoot = Lib_Systeme::RegRoot;
namespace RegType = Lib_Systeme::RegType;

// The tests below seed this registry value and read it back. InitGeneralLook reads the skin from
// it when the caller passes none.
const QString kLook = QStringLiteral("Software\\Brevanta\\Ondivox\\Look");
const QString kStyle = QStringLiteral("Style");

// The background expected on edits, lists, tables and combo boxes in the skins with coloured
// inputs. The tree is expected to have it in each skin of the colour test.
const QColor kInput(255, 239, 178);
const QColor kBlack(0, 0, 0);

// Read from the application palette at the time of the call, so an expected desktop colour follows
// the palette the test runs under instead of a fixed RGB.
QColor System(QPalette::ColorRole role) {
    return QApplication::palette().color(role);
}

// The colour a widget shows once its style sheet is in force.
QColor Shown(QWidget* widget, QPalette::ColorRole role) {
    // Qt applies a style sheet to a widget's palette when the widget is polished, which normally
    // waits for the first show. Most windows here are never shown, so without this call the
    // palette would still be the undressed one.
    widget->ensurePolished();
    return widget->palette().color(role);
}

// Paints the widget and its children into an image without showing them. The magenta fill makes a
// pixel that nothing painted stand out from the greys and blues the tests expect.
QImage Rendered(QWidget* widget) {
    widget->ensurePolished();
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// The largest difference over the three channels. From (242, 247, 255) to (190, 210, 234) the
// differences are 52, 37 and 21, so the distance is 52.
int Distance(const QColor& a, const QColor& b) {
    return qMax(qAbs(a.red() - b.red()),
                qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// Each test gets its own site and an undressed main window. Members are destroyed in reverse
// order, so the window goes while the site still stands.
class Look : public ::testing::Test {
protected:
    // An empty text and a missing value both come back as nullopt, so this cannot tell one from
    // the other. Blanks count as a stored value.
    std::optional<QString> Registry() {
        QString data;
        Lib_Systeme::Reg_GetValue(RegRoot::LocalMachine, kLook, kStyle, data);
        if (data.isEmpty()) return std::nullopt;
        return data;
    }

    // Takes a skin the way the program does, through the registry.
    void UseSkin(int32_t skin) { InitGeneralLook(&main_, skin); }

    TempSite site_;
    QWidget main_;
};

// --- The skin of the registry ---

struct RegistryCase {
    const char* what;
    std::optional<QString> stored;  // nullopt: no value at all
    // Zero means that no skin is loaded beforehand. The cases that keep the look start from 4, so
    // a kept skin cannot be mistaken for a reset to 0.
    int32_t styleBefore;
    // The style and variant expected in Shell after the load. The variant goes with the skin after
    // rounding: "16.5" gives skin 16 with variant 1, "17.5" gives skin 18 with variant 0.
    int32_t style;
    int32_t variant;
    // The exact text left in the registry. Only the missing, empty and blank cases end with a
    // written "15"; the others keep their text as it was, leading blanks and fractions included.
    QString storedAfter;
};

// Text that is no number and a number out of range end differently. "Tiger" replaces skin 5 with
// 0, while 25 and -1 leave skin 4 and its variant in force.
TEST_F(Look, TheSkinComesFromTheRegistryAndABlankOneBecomesTheDefault) {
    const RegistryCase cases[] = {
        {"no value", std::nullopt, 0, 15, 0, QStringLiteral("15")},
        {"an empty value", QString(), 0, 15, 0, QStringLiteral("15")},
        {"blanks only", QStringLiteral("   "), 0, 15, 0, QStringLiteral("15")},
        {"a skin", QStringLiteral("3"), 0, 3, 0, QStringLiteral("3")},
        {"a skin with the other layout", QStringLiteral("10"), 0, 10, 1, QStringLiteral("10")},
        {"leading blanks", QStringLiteral("  17"), 0, 17, 1, QStringLiteral("  17")},
        {"no skin at all", QStringLiteral("20"), 0, 20, 1, QStringLiteral("20")},
        {"a half rounds to even, down", QStringLiteral("16.5"), 0, 16, 1, QStringLiteral("16.5")},
        {"a half rounds to even, up", QStringLiteral("17.5"), 0, 18, 0, QStringLiteral("17.5")},
        {"letters only", QStringLiteral("Tiger"), 5, 0, 0, QStringLiteral("Tiger")},
        {"a number past the skins keeps the look", QStringLiteral("25"), 4, 4, 1,
         QStringLiteral("25")},
        {"a negative number keeps the look", QStringLiteral("-1"), 4, 4, 1, QStringLiteral("-1")},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The log lines checked at the end of each turn are read from this case's own site, not
        // from the fixture's.
        TempSite site;
        // This passes the skin as an argument, which leaves the registry alone, so the value
        // seeded next is the only one the load can find.
        if (c.styleBefore != 0) UseSkin(c.styleBefore);
        // With nullopt nothing is written at all. That is the only difference in setup between the
        // first case and the second, which stores an empty text.
        if (c.stored) {
            ASSERT_EQ(Lib_Systeme::Reg_SetValue(RegRoot::LocalMachine, kLook, kStyle, *c.stored,
                                                RegType::Text),
                      0);
        }
        InitGeneralLook(&main_);
        EXPECT_EQ(Shell.LookStyle, c.style);
        EXPECT_EQ(Shell.LookVariant, c.variant);
        QString after;
        Lib_Systeme::Reg_GetValue(RegRoot::LocalMachine, kLook, kStyle, after);
        EXPECT_EQ(after, c.storedAfter);
        // Defaults, rounding, letters and numbers past the skins are all handled without a report,
        // unlike the overflow in the next test.
        EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Lib_Look")).isEmpty());
    }
}

// 1e20 does not fit a 32-bit integer, so the conversion itself fails and is logged. The 25 of the
// test above does fit, and is passed over without a line in the log.
TEST_F(Look, ANumberTooLargeForASkinIsReportedAndLoadsNone) {
    Lib_Systeme::Reg_SetValue(RegRoot::LocalMachine, kLook, kStyle, QStringLiteral("1e20"),
                              RegType::Text);
    InitGeneralLook(&main_);
    EXPECT_EQ(Shell.LookStyle, 0);
    const QStringList reports =
        site_.LogLinesWith(QStringLiteral("Source:Lib_Look:InitGeneralLook"));
    // Exactly one report is expected, and the assertion also guards the index used on the next
    // line.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Err: 6 (Overflow: 1e20)")));
}

// With a skin given, the registry is neither read for the style nor filled with the default: the
// value is still missing afterwards.
TEST_F(Look, AGivenSkinLeavesTheRegistryAlone) {
    InitGeneralLook(&main_, 12);
    EXPECT_EQ(Shell.LookStyle, 12);
    EXPECT_EQ(Shell.LookVariant, 1);
    EXPECT_EQ(Registry(), std::nullopt);
}

// The colour the main window shows where none of its controls lies.
QColor Face(QWidget* window) {
    // The size makes the point (150, 80) exist and keeps it clear of the 50 by 50 holder that the
    // callers place in the top left corner.
    window->resize(200, 100);
    return Rendered(window).pixelColor(150, 80);
}

// InitGeneralLook colours only the window itself. The check box keeps the system colour until
// LookFenetre dresses the controls, as the next test shows.
TEST_F(Look, TheMainWindowTakesTheSkinsFaceColourAndItsControlsDoNot) {
    QWidget* holder = new QWidget(&main_);
    holder->setGeometry(0, 0, 50, 50);
    QCheckBox* box = new QCheckBox(QStringLiteral("Option"), holder);
    Lib_Systeme::Reg_SetValue(RegRoot::LocalMachine, kLook, kStyle, QStringLiteral("15"),
                              RegType::Text);
    InitGeneralLook(&main_);
    EXPECT_EQ(Face(&main_), QColor(182, 182, 182));
    // The face must not come from a style sheet on the window, because a sheet is inherited by the
    // children and would reach the controls too.
    EXPECT_TRUE(main_.styleSheet().isEmpty());
    EXPECT_EQ(Shown(holder, QPalette::Window), System(QPalette::Window));
    EXPECT_EQ(Shown(box, QPalette::Window), System(QPalette::Window));
    // Another skin repaints it.
    InitGeneralLook(&main_, 3);
    // The expected face of skin 3 is the desktop's button colour, so the grey of skin 15 must be
    // gone and not merely painted over in part.
    EXPECT_EQ(Face(&main_), System(QPalette::Button));
}

TEST_F(Look, TheFaceStaysThroughTheDressingOfTheWindowsControls) {
    QWidget* holder = new QWidget(&main_);
    holder->setGeometry(0, 0, 50, 50);
    QCheckBox* box = new QCheckBox(QStringLiteral("Option"), holder);
    InitGeneralLook(&main_, 15);
    LookFenetre(&main_);
    EXPECT_EQ(Face(&main_), QColor(182, 182, 182));
    // The holder is a plain QWidget and keeps the system background even after the dressing, while
    // the check box inside it takes the face colour.
    EXPECT_EQ(Shown(holder, QPalette::Window), System(QPalette::Window));
    EXPECT_EQ(Shown(box, QPalette::Window), QColor(182, 182, 182));
    // A second dressing of the window keeps its face.
    LookFenetre(&main_);
    EXPECT_EQ(Face(&main_), QColor(182, 182, 182));
    EXPECT_EQ(Shown(box, QPalette::Window), QColor(182, 182, 182));
}

TEST_F(Look, AFailingStepIsReportedAndTheOthersStillRun) {
    Lib_Systeme::Reg_SetValue(RegRoot::LocalMachine, kLook, kStyle, QStringLiteral("7"),
                              RegType::Text);
    // Without a window its colouring cannot succeed. The style, the variant and the display scale
    // must be set all the same, and the failure must show in the log.
    InitGeneralLook(nullptr);
    EXPECT_EQ(Shell.LookStyle, 7);
    EXPECT_EQ(Shell.LookVariant, 1);
    EXPECT_GT(Shell.DisplayScale, 0.0f);
    EXPECT_FALSE(site_.LogLinesWith(QStringLiteral("Lib_Look:InitGeneralLook")).isEmpty());

    LookFenetre(nullptr);
    EXPECT_FALSE(site_.LogLinesWith(QStringLiteral("Lib_Look:LookFenetre")).isEmpty());
}

// --- Display scale ---

TEST_F(Look, OnlyAScreenOfExactly120PixelsPerInchIsScaled) {
    // The match is exact, not a threshold: 119, 121 and even 144 stay at 1.0, and only 120 gives
    // 1.25. Both factors are exact in a float, so comparing with EXPECT_EQ holds.
    const std::pair<int32_t, float> cases[] = {{96, 1.0f},  {119, 1.0f}, {120, 1.25f},
                                               {121, 1.0f}, {144, 1.0f}, {0, 1.0f}};
    for (const auto& [pixelsPerInch, scale] : cases) {
        SCOPED_TRACE(pixelsPerInch);
        EXPECT_EQ(Lib_Look::DisplayScaleFor(pixelsPerInch), scale);
    }
}

TEST_F(Look, TheDisplayScaleIsSetFromTheScreen) {
    // The scale must start at zero, or the 1.0 checked below could be left over from earlier
    // instead of set by this call.
    ASSERT_EQ(Shell.DisplayScale, 0.0f);
    // The expected scale depends on this resolution. At 120 pixels per inch the same call would
    // give 1.25.
    ASSERT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()), 96);
    InitGeneralLook(&main_, 3);
    EXPECT_EQ(Shell.DisplayScale, 1.0f);
}

// --- Controls by type ---

// A window with one control of each type the look knows, some nested in panels and tab pages.
struct SampleWindow {
    // The member initialisers below have run before this body, so the controls it sets up already
    // exist. The window owns them through their parent links and deletes them with itself.
    SampleWindow() {
        auto* tabPage = new QWidget();
        tabs->addTab(tabPage, QStringLiteral("Un"));
        tabs->addTab(new QWidget(), QStringLiteral("Deux"));
        // Opens on the second page so that the return to the first page during the dressing can be
        // seen.
        tabs->setCurrentIndex(1);
        auto* nestedPanel = new QGroupBox(QStringLiteral("Interne"), tabPage);
        // Sits in a panel on a page that is not the current one, so it is dressed only if the pass
        // goes down through hidden pages and nested containers.
        nestedEdit = new QLineEdit(nestedPanel);

        // A box made to look disabled: drawn on the button shadow colour.
        QPalette shadow = shadowEdit->palette();
        shadow.setColor(QPalette::Base, System(QPalette::Dark));
        shadowEdit->setPalette(shadow);
        // The frame shape decides the treatment: the box is dressed as a panel, while the
        // horizontal line set next keeps the system background.
        boxFrame->setFrameShape(QFrame::Box);
        line->setFrameShape(QFrame::HLine);
        // Two frames that differ in their object names: the one named ShapeFond1 takes the face
        // colour and ShapeCadre is left as it was.
        shapeFond->setObjectName(QStringLiteral("ShapeFond1"));
        shapeOther->setObjectName(QStringLiteral("ShapeCadre"));
        // An editable combo box creates a line edit of its own as a child, which a search for text
        // boxes in the window would also find.
        editableCombo->setEditable(true);
        tree->setColumnCount(1);
    }

    // Declared before the controls because each of them takes its address as parent, and members
    // are initialised in this order.
    QWidget window;
    QCheckBox* check = new QCheckBox(QStringLiteral("Case"), &window);
    QRadioButton* option = new QRadioButton(QStringLiteral("Choix"), &window);
    QLineEdit* edit = new QLineEdit(&window);
    QLineEdit* shadowEdit = new QLineEdit(&window);
    QListWidget* list = new QListWidget(&window);
    QTableWidget* table = new QTableWidget(2, 2, &window);
    QComboBox* combo = new QComboBox(&window);
    QComboBox* editableCombo = new QComboBox(&window);
    QTreeWidget* tree = new QTreeWidget(&window);
    // Only a label whose text is exactly one bar is emptied. The two labels after it, with a
    // second bar or a trailing blank, must keep their text.
    QLabel* bar = new QLabel(QStringLiteral("|"), &window);
    QLabel* bars = new QLabel(QStringLiteral("||"), &window);
    QLabel* barBlank = new QLabel(QStringLiteral("| "), &window);
    QGroupBox* panel = new QGroupBox(QStringLiteral("Cadre"), &window);
    QFrame* boxFrame = new QFrame(&window);
    QFrame* line = new QFrame(&window);
    QFrame* shapeFond = new QFrame(&window);
    QFrame* shapeOther = new QFrame(&window);
    QTabWidget* tabs = new QTabWidget(&window);
    QLineEdit* nestedEdit = nullptr;
};

struct SkinColours {
    int32_t skin;
    QColor face;
    QColor panel;
    // True where edits, lists, tables and combo boxes take the input colour; otherwise they keep
    // the system's base colour.
    bool colouredInputs;
};

TEST_F(Look, ControlsTakeTheColoursOfTheirTypeInTheSkin) {
    const QColor buttonFace = System(QPalette::Button);
    const SkinColours cases[] = {
        {3, buttonFace, QColor(240, 240, 240), false},
        {12, QColor(237, 237, 237), QColor(237, 237, 237), false},
        {15, QColor(182, 182, 182), QColor(182, 182, 182), true},
        {17, QColor(238, 242, 245), QColor(238, 242, 245), true},
        {20, buttonFace, buttonFace, false},
    };
    for (const SkinColours& c : cases) {
        SCOPED_TRACE(c.skin);
        UseSkin(c.skin);
        // A new window for each skin, because the dressing changes more than colours: it empties
        // the bar label and moves the tab control to its first page.
        SampleWindow w;
        LookFenetre(&w.window);

        const QColor input = c.colouredInputs ? kInput : System(QPalette::Base);
        EXPECT_EQ(Shown(w.check, QPalette::Window), c.face);
        EXPECT_EQ(Shown(w.option, QPalette::Window), c.face);
        EXPECT_EQ(Shown(w.edit, QPalette::Base), input);
        EXPECT_EQ(Shown(w.nestedEdit, QPalette::Base), input);
        // A box already drawn on the shadow colour keeps it, even in the skins that colour the
        // other inputs.
        EXPECT_EQ(Shown(w.shadowEdit, QPalette::Base), System(QPalette::Dark));
        EXPECT_EQ(Shown(w.list, QPalette::Base), input);
        EXPECT_EQ(Shown(w.table, QPalette::Base), input);
        EXPECT_EQ(Shown(w.combo, QPalette::Base), input);
        // The tree does not depend on colouredInputs: skins 3, 12 and 20 leave the edits on the
        // system colour and still give it this background.
        EXPECT_EQ(Shown(w.tree, QPalette::Base), kInput);
        EXPECT_EQ(Shown(w.tree, QPalette::Text), kBlack);
        EXPECT_EQ(Shown(w.panel, QPalette::Window), c.colouredInputs ? c.face : c.panel);
        EXPECT_EQ(Shown(w.boxFrame, QPalette::Window), c.colouredInputs ? c.face : c.panel);
        EXPECT_EQ(Shown(w.line, QPalette::Window), System(QPalette::Window));
        EXPECT_EQ(Shown(w.shapeFond, QPalette::Window), c.face);
        EXPECT_EQ(Shown(w.shapeOther, QPalette::Window), System(QPalette::Window));
        // The combo box's own edit line is part of the combo box, not a text box of the window.
        EXPECT_TRUE(w.editableCombo->lineEdit()->styleSheet().isEmpty());

        EXPECT_EQ(w.bar->text(), QString());
        EXPECT_EQ(w.bars->text(), QStringLiteral("||"));
        EXPECT_EQ(w.barBlank->text(), QStringLiteral("| "));
        EXPECT_EQ(w.tabs->currentIndex(), 0);
    }
}

// A window that applies the dressing left for its first show, as the options dialog does.
class ShownLater : public QWidget {
public:
    // show() arrives here. The dressing is applied before the base class shows the window, so the
    // colours are in place when Qt polishes the controls.
    void setVisible(bool visible) override {
        if (visible) Lib_Look::ApplyDressing(this);
        QWidget::setVisible(visible);
    }
};

TEST_F(Look, ADressingLeftForTheFirstShowReachesTheControlsThen) {
    // Two passes before the show must give the same result as one.
    for (const int passes : {1, 2}) {
        SCOPED_TRACE(passes);
        UseSkin(15);
        ShownLater window;
        QCheckBox* box = new QCheckBox(QStringLiteral("Case"), &window);
        QLineEdit* edit = new QLineEdit(&window);
        auto* tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, QStringLiteral("Un"));
        tabs->addTab(new QWidget, QStringLiteral("Deux"));
        tabs->setCurrentIndex(1);
        for (int i = 0; i < passes; ++i) LookFenetre(&window, Lib_Look::Dressing::AtFirstShow);
        // The strip opens on its first page at the pass; the page the program opens then stays.
        EXPECT_EQ(tabs->currentIndex(), 0);
        tabs->setCurrentIndex(1);
        // A control made between the pass and the show is dressed with the others.
        QLineEdit* later = new QLineEdit(&window);
        // Nothing for Qt to style or polish while the window stays hidden, events running.
        QCoreApplication::processEvents();
        // A pass left for the first show must not set the sheet yet, nor cause the controls to be
        // polished.
        EXPECT_TRUE(window.styleSheet().isEmpty());
        EXPECT_FALSE(box->testAttribute(Qt::WA_WState_Polished));
        window.show();
        EXPECT_TRUE(box->testAttribute(Qt::WA_WState_Polished));
        EXPECT_EQ(Shown(box, QPalette::Window), QColor(182, 182, 182));
        EXPECT_EQ(Shown(edit, QPalette::Base), kInput);
        EXPECT_EQ(Shown(later, QPalette::Base), kInput);
        EXPECT_EQ(tabs->currentIndex(), 1);
        // Once shown, a dressing reaches the controls at once.
        UseSkin(17);
        // The same argument no longer postpones anything, since the window is visible: the box
        // goes from (182, 182, 182) to (238, 242, 245) without another show.
        LookFenetre(&window, Lib_Look::Dressing::AtFirstShow);
        EXPECT_EQ(Shown(box, QPalette::Window), QColor(238, 242, 245));
    }
}

TEST_F(Look, APictureTakesTheFaceColourOnlyOverTheWindowBackground) {
    UseSkin(15);
    QWidget window;
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    auto* onBase = new QLabel(&window);
    onBase->setPixmap(picture);
    // The two labels hold the same picture and differ only in this role. This one gets the face as
    // its window colour; the other keeps the role it inherits from the window, and the system
    // colour.
    onBase->setBackgroundRole(QPalette::Base);
    auto* onWindow = new QLabel(&window);
    onWindow->setPixmap(picture);
    LookFenetre(&window);
    EXPECT_EQ(Shown(onBase, QPalette::Window), QColor(182, 182, 182));
    EXPECT_EQ(Shown(onWindow, QPalette::Window), System(QPalette::Window));
}

// --- Framed panels ---

struct HeaderCase {
    int32_t skin;
    // The two ends of the header's vertical gradient. The border is a single colour, compared
    // exactly.
    QColor top;
    QColor bottom;
    QColor border;
};

TEST_F(Look, FramedPanelsTakeTheHeaderAndBorderOfTheSkinsSet) {
    const HeaderCase cases[] = {
        {17, QColor(197, 206, 217), QColor(154, 170, 187), QColor(154, 170, 187)},
        {10, QColor(242, 247, 255), QColor(190, 210, 234), QColor(80, 80, 80)},
        {4, QColor(242, 247, 255), QColor(190, 210, 234), QColor(190, 210, 234)},
        {3, QColor(252, 252, 254), QColor(80, 80, 80), QColor(80, 80, 80)},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.skin);
        UseSkin(c.skin);
        QWidget window;
        auto* panel = new QGroupBox(QStringLiteral("Cadre"), &window);
        panel->resize(200, 120);
        LookFenetre(&window);

        // Rendering comes first because it polishes the panel. The style asked for the header
        // rectangle below is then the one that lays out the dressed panel.
        const QImage image = Rendered(panel);
        QStyleOptionGroupBox option;
        option.initFrom(panel);
        option.text = panel->title();
        // The style works out the title's rectangle from this option, so it needs the text and the
        // label part as well as the panel's state.
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect header = panel->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                            QStyle::SC_GroupBoxLabel, panel);
        // The height divides the colour distance below, so a missing header must stop the test
        // here.
        ASSERT_GT(header.height(), 4);
        // Past the text, in the header's padding: the gradient runs from top to bottom, its end
        // rows within about one row's step of the end colours.
        const int x = header.right() - 1;
        // One row's share of the gradient plus a margin of 6. For skin 3 the ends are 174 apart,
        // so a header 20 rows high would allow 174 / 20 + 6 = 14.
        const int step = Distance(c.top, c.bottom) / header.height() + 6;
        EXPECT_LE(Distance(image.pixelColor(x, header.top()), c.top), step);
        EXPECT_LE(Distance(image.pixelColor(x, header.bottom()), c.bottom), step);
        EXPECT_EQ(image.pixelColor(0, panel->height() / 2), c.border);
        EXPECT_EQ(image.pixelColor(panel->width() / 2, panel->height() - 1), c.border);

        panel->ensurePolished();
        EXPECT_TRUE(panel->font().bold());
        EXPECT_EQ(panel->font().pointSize(), 8);
        EXPECT_EQ(panel->palette().color(QPalette::WindowText), kBlack);
    }
}

// --- Tab controls ---

// A spot of the tab's own background near its lower edge, clear of its text.
QColor TabBottom(QTabBar* bar, int index) {
    // The whole strip is rendered, since tabRect gives positions within the strip.
    const QImage image = Rendered(bar);
    const QRect tab = bar->tabRect(index);
    return image.pixelColor(tab.left() + 3, tab.bottom() - 3);
}

TEST_F(Look, TheDefaultSkinPaintsTheTabsThatExistWhenTheWindowLoads) {
    UseSkin(15);
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget(), QStringLiteral("Premier"));
    tabs->addTab(new QWidget(), QStringLiteral("Second"));
    tabs->resize(300, 200);
    // Has no tab yet when the window is dressed. Its only tab is added afterwards and must not get
    // the colours.
    auto* empty = new QTabWidget(&window);
    empty->resize(300, 200);
    LookFenetre(&window);
    empty->addTab(new QWidget(), QStringLiteral("Tardif"));

    const QColor activeEnd(119, 190, 242);
    // The active colour and the grey of the inactive tab are 63 apart, so a tolerance of 24 cannot
    // take one for the other.
    EXPECT_LE(Distance(TabBottom(tabs->tabBar(), 0), activeEnd), 24);
    EXPECT_LE(Distance(TabBottom(tabs->tabBar(), 1), QColor(182, 182, 182)), 24);
    EXPECT_FALSE(tabs->tabBar()->expanding());
    // The strip of a tab control without tabs is set, but no tab colours are.
    EXPECT_FALSE(empty->tabBar()->expanding());
    EXPECT_GT(Distance(TabBottom(empty->tabBar(), 0), activeEnd), 24);
}

// A window whose only dressed controls are tab strips, as the main window, gets no sheet: the
// controls its tab control holds are not styled through one. Its strip looks as it does in a
// window whose other controls bring a sheet.
TEST_F(Look, ATabStripAloneIsDressedWithoutAWindowSheetAndLooksTheSame) {
    UseSkin(15);
    struct StripWindow {
        explicit StripWindow(bool otherControls) {
            tabs->addTab(new QWidget(), QStringLiteral("Premier"));
            tabs->addTab(new QWidget(), QStringLiteral("Second"));
            tabs->resize(300, 200);
            // The check box is there only to bring a sheet to the window, which owns it.
            if (otherControls) new QCheckBox(QStringLiteral("Case"), &window);
            LookFenetre(&window);
        }
        QWidget window;
        QTabWidget* tabs = new QTabWidget(&window);
        QLineEdit* held = new QLineEdit(tabs);
    };
    StripWindow alone(false);
    StripWindow withOthers(true);
    EXPECT_TRUE(alone.window.styleSheet().isEmpty());
    EXPECT_FALSE(withOthers.window.styleSheet().isEmpty());
    // Polishing is when Qt would attach a sheet's style to the edit, so the check on the next line
    // would prove nothing without it.
    alone.held->ensurePolished();
    EXPECT_FALSE(alone.held->testAttribute(Qt::WA_StyleSheet));
    EXPECT_TRUE(alone.tabs->styleSheet().isEmpty());
    // The held edit is styled through the sheet in one window only. Hiding both leaves just the
    // strip and the pane in the two images compared.
    alone.held->hide();
    withOthers.held->hide();
    const QImage image = Rendered(alone.tabs);
    EXPECT_EQ(image, Rendered(withOthers.tabs));
    // The pane's border, below the strip.
    EXPECT_EQ(image.pixel(0, alone.tabs->tabBar()->height() + 5), System(QPalette::Dark).rgb());
    // A second dressing changes nothing.
    LookFenetre(&alone.window);
    EXPECT_TRUE(alone.window.styleSheet().isEmpty());
    EXPECT_EQ(Rendered(alone.tabs), image);
}

TEST_F(Look, OtherSkinsLeaveTheTabsToTheDesktop) {
    UseSkin(17);
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget(), QStringLiteral("Premier"));
    tabs->addTab(new QWidget(), QStringLiteral("Second"));
    tabs->setCurrentIndex(1);
    tabs->resize(300, 200);
    LookFenetre(&window);
    // Going back to the first page does not depend on the skin; only the painting of the tabs
    // does.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->tabBar()->styleSheet().isEmpty());
}

// What the look shares between windows belongs to one application object: a program that makes a
// second one after the first has gone dresses its windows as well.
TEST(LookLifetime, WindowsAreDressedUnderASecondApplicationObject) {
    // Runs in a process of its own because this one already has its application object, and Qt
    // allows only one at a time.
    QProcess peer;
    peer.start(QStringLiteral(LOOK_PEER), {});
    ASSERT_TRUE(peer.waitForStarted(10000));
    ASSERT_TRUE(peer.waitForFinished(60000));
    // A crash shows up here rather than in the exit code, and the peer's error output is added to
    // the message.
    EXPECT_EQ(peer.exitStatus(), QProcess::NormalExit) << peer.readAllStandardError().data();
    EXPECT_EQ(peer.exitCode(), 0);
    // The peer prints and flushes one line per round, so a failure in the second round would leave
    // a single line.
    EXPECT_EQ(peer.readAllStandardOutput(), QByteArray("dressed\ndressed\n"));
}

}  // namespace
