// The look of look.h. The suite's skin framework drew its skin files (".cjstyles" with a colour
// scheme INI each, in the skins folder "Settings\Skins\Styles" of the program folder); those files
// do not exist on this platform, so only each skin's colour scheme is applied: the face colour
// painted on the main window, and per control type the style sheet rules of LookFenetre.
#include "shell/look.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "shell/skin_table.h"
#include "state/fresh_run.h"
#include "state/shell_state.h"
#include "system/registry.h"

namespace Lib_Look {

namespace {

const QString kInitLabel = QStringLiteral("Lib_Look:InitGeneralLook");
const QString kWindowLabel = QStringLiteral("Lib_Look:LookFenetre");
const QString kLookKey = QStringLiteral("Software\\Brevanta\\Ondivox\\Look");
const QString kStyleValue = QStringLiteral("Style");

constexpr int32_t kObjectNotSet = 91;

// Set on a window whose dressing waits for its first show.
constexpr char kWaitingProperty[] = "kx7LookWaiting";

// The skin number of the registry; blank (or unreadable) gives the default skin, written back.
int32_t SkinFromRegistry() {
    QString value;
    const int32_t status =
        Lib_Systeme::Reg_GetValue(Lib_Systeme::RegRoot::LocalMachine, kLookKey, kStyleValue, value);
    if (status != 0 || BlankText::IsBlank(value)) {
        Lib_Systeme::Reg_SetValue(Lib_Systeme::RegRoot::LocalMachine, kLookKey, kStyleValue,
                                  QString::number(kDefaultSkin), Lib_Systeme::RegType::Text);
        return kDefaultSkin;
    }
    // Halves round to even, as the suite's conversions do.
    const double number = std::nearbyint(Lib_Public::Val(value));
    if (!(number >= double(INT32_MIN) && number <= double(INT32_MAX))) {
        Lib_Public::ReportError(kInitLabel, ErrNo::Overflow, QStringLiteral("Overflow: ") + value);
        return -1;
    }
    return int32_t(number);
}

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchX()) : 0;
}

const Skin& CurrentSkin() {
    return kSkins[size_t(qBound(0, Shell.LookStyle, kNoSkin))];
}

// The border round a tab widget's pages.
const QString kPaneRule = QStringLiteral("QTabWidget::pane { border: 1px solid palette(dark); }");

// The rules of one window's controls, gathered during its pass and set as one sheet on the
// window: a sheet set on each control would make Qt rebuild the style of every widget below it
// at each one, which made the options dialog slow to load. Each control's rules are narrowed to
// it by a property naming its set of rules, unique to the pass.
class WindowRules {
public:
    void Add(QWidget* control, const QString& rules) {
        const auto found = index_.constFind(control);
        if (found != index_.constEnd()) {
            controls_[*found].second += u'\n' + rules;
            return;
        }
        index_.insert(control, controls_.size());
        controls_.append({control, rules});
    }

    void ApplyTo(QWidget* window) const {
        if (OnlyTabStrips()) {
            ApplyWithoutSheet(window);
            return;
        }
        static int passes = 0;
        const QString pass = QStringLiteral("w%1_").arg(++passes);
        QHash<QString, QString> names;  // a control's rules -> the name of that set
        QString sheet;
        for (const auto& [control, rules] : controls_) {
            QString& name = names[rules];
            if (name.isEmpty()) {
                name = pass + QString::number(names.size());
                sheet += Narrowed(rules, name);
            }
            control->setProperty(kControlProperty, name);
        }
        const QString own = OwnSheet(window);
        window->setProperty(kWindowSheetProperty, sheet);
        window->setStyleSheet(own + sheet);
        // Polished now: Qt drops its parsed copy of a window's sheet only when a polished window
        // goes, and a later window at the same address would otherwise be read with it.
        window->ensurePolished();
    }

private:
    static constexpr char kControlProperty[] = "kx7Look";
    static constexpr char kWindowSheetProperty[] = "kx7LookSheet";
    // Draws a tab widget's pane as kPaneRule does, the tab bar resting on the border. A style set
    // on a widget stays with it: its children keep theirs.
    class PaneStyle : public QProxyStyle {
    public:
        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override {
            if (element != PE_FrameTabWidget) {
                QProxyStyle::drawPrimitive(element, option, painter, widget);
                return;
            }
            painter->save();
            painter->setPen(option->palette.color(QPalette::Dark));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
        int pixelMetric(PixelMetric metric, const QStyleOption* option,
                        const QWidget* widget) const override {
            if (metric == PM_TabBarBaseOverlap) return 0;
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    };

    // The window's sheet without the rules of an earlier pass: a second pass replaces them.
    static QString OwnSheet(const QWidget* window) {
        QString own = window->styleSheet();
        own.remove(window->property(kWindowSheetProperty).toString());
        return own;
    }

    // Tab bars, and tab widgets whose one rule is their pane's border: what a style of their own
    // or a sheet of their own dresses as the window's sheet would.
    bool OnlyTabStrips() const {
        return std::all_of(controls_.begin(), controls_.end(), [](const auto& control) {
            return (qobject_cast<QTabWidget*>(control.first) != nullptr &&
                    control.second == kPaneRule) ||
                   qobject_cast<QTabBar*>(control.first) != nullptr;
        });
    }

    // A sheet on a window makes Qt work out the style of every widget below it through the
    // sheet, a tenth of the main program's start-up for its pages. A window whose only rules are
    // its tab strips' gets none: each bar takes its rules as its own sheet, and each tab widget
    // its pane's border from a style of its own.
    void ApplyWithoutSheet(QWidget* window) const {
        const QString own = OwnSheet(window);
        window->setProperty(kWindowSheetProperty, QVariant());
        if (own != window->styleSheet()) window->setStyleSheet(own);
        // The application object owns the style and deletes it when it goes; a later
        // application object gets a style of its own.
        static QPointer<PaneStyle> paneStyle;
        if (paneStyle == nullptr) {
            paneStyle = new PaneStyle;
            paneStyle->setParent(qApp);
        }
        for (const auto& [control, rules] : controls_) {
            if (qobject_cast<QTabWidget*>(control) != nullptr) {
                control->setStyle(paneStyle);
            } else {
                control->setStyleSheet(rules);
            }
        }
    }

    // Each rule "Type::part:state { ... }" becomes "Type[kx7Look="name"]::part:state { ... }".
    static QString Narrowed(const QString& rules, const QString& name) {
        const QString attribute =
            QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(kControlProperty), name);
        QString sheet;
        for (const QString& rule : rules.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype brace = rule.indexOf(u'{');
            const QString selector = rule.left(brace).trimmed();
            const qsizetype colon = selector.indexOf(u':');
            const qsizetype at = colon < 0 ? selector.size() : colon;
            sheet +=
                u'\n' + selector.left(at) + attribute + selector.mid(at) + u' ' + rule.mid(brace);
        }
        return sheet;
    }

    QList<std::pair<QWidget*, QString>> controls_;
    QHash<QWidget*, qsizetype> index_;
};

// Qt polishes each new widget at the next pass of the event loop, under the style it has then;
// the show polishes again, under the sheet, what the pass polished. A window that may never be
// shown has its controls polished once, at its first show.
void PolishAtFirstShow(QWidget* window) {
    QCoreApplication::removePostedEvents(window, QEvent::PolishRequest);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
    }
}

// The window whose controls are being dressed, if any.
// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowRules* dressing = nullptr;

const FreshRun::Registration kFreshRun([] { dressing = nullptr; });

// Controls are dressed within a window's pass only.
void AddRules(QWidget* widget, const QString& rules) {
    if (dressing != nullptr) dressing->Add(widget, rules);
}

// Paints the skin's face colour on the main window, beneath its controls. A sheet would do it
// too, but would make Qt style every widget of the window through it.
class FacePainter : public QObject {
public:
    static constexpr char kName[] = "kx7LookFace";

    explicit FacePainter(QWidget* window) : QObject(window) {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* window = static_cast<QWidget*>(watched);
            QPainter painter(window);
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(),
                             ColourOf(CurrentSkin().face));
        }
        return false;
    }
};

QString Gradient(OleColour top, OleColour bottom) {
    return QStringLiteral("qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 %1, stop: 1 %2)")
        .arg(SheetColour(top), SheetColour(bottom));
}

// A flat control draws a single line where the desktop would draw a sunken frame.
const QString kFlatBorder = QStringLiteral("border: 1px solid palette(shadow);");

// The background a widget draws is the given system colour.
bool DrawsOn(const QWidget* widget, QPalette::ColorRole widgetRole, OleColour systemColour) {
    return widget->palette().color(widgetRole) == ColourOf(systemColour);
}

bool IsExactly(const QWidget* widget, const QMetaObject& type) {
    return widget->metaObject() == &type;
}

// Windows ported from the suite keep its shapes as plain frames or widgets named "Shape...".
bool IsShape(const QWidget* widget) {
    return (IsExactly(widget, QFrame::staticMetaObject) ||
            IsExactly(widget, QWidget::staticMetaObject)) &&
           widget->objectName().startsWith(QLatin1String("Shape"));
}

// A framed panel: a group box, or a plain frame that draws a box (not a line, not a bare
// holder).
bool IsFramedPanel(const QWidget* widget) {
    if (qobject_cast<const QGroupBox*>(widget) != nullptr) return true;
    if (!IsExactly(widget, QFrame::staticMetaObject) || IsShape(widget)) return false;
    const QFrame::Shape shape = static_cast<const QFrame*>(widget)->frameShape();
    return shape == QFrame::Box || shape == QFrame::Panel || shape == QFrame::StyledPanel ||
           shape == QFrame::WinPanel;
}

QString PanelSelector(const QWidget* panel) {
    // Group boxes nested in this one are panels too and get rules of their own.
    return qobject_cast<const QGroupBox*>(panel) != nullptr ? QStringLiteral("QGroupBox")
                                                            : QStringLiteral(".QFrame");
}

// Square corners, black bold Arial 8 header, a one-pixel solid border and the header gradient of
// the skin's set; the panel colour behind.
void DressFramedPanel(QWidget* panel, const Skin& skin, int headerHeight) {
    const QString selector = PanelSelector(panel);
    QString rules = QStringLiteral(
                        "%1 { border: 1px solid %2; border-radius: 0px; color: black; "
                        "font: bold 8pt \"Arial\"; background-color: %3; }")
                        .arg(selector, SheetColour(skin.header.border), SheetColour(skin.panel));
    if (qobject_cast<QGroupBox*>(panel) != nullptr) {
        rules += QStringLiteral(
                     "\n%1 { margin-top: 0px; padding-top: %2px; }"
                     "\n%1::title { subcontrol-origin: border; subcontrol-position: top left; "
                     "padding: 1px 4px; color: black; background: %3; }")
                     .arg(selector)
                     .arg(headerHeight)
                     .arg(Gradient(skin.header.top, skin.header.bottom));
    }
    AddRules(panel, rules);
}

// The rules of the second pass, by control type. The first row whose type matches applies.

void DressTreeView(QWidget* tree, const Skin&) {
    AddRules(tree, QStringLiteral("QTreeView { color: black; background-color: %1; }")
                       .arg(SheetColour(kInputColour)));
}

// The strip is painted by the sheet instead of the desktop theme: a border round the pages, tabs as
// wide as their text (SetControlState), the current one in bold.
void DressTabs(QWidget* widget, const Skin& skin) {
    auto* tabs = static_cast<QTabWidget*>(widget);
    if (!skin.paintedTabs) return;
    AddRules(tabs, kPaneRule);
    QTabBar* bar = tabs->tabBar();
    QString rules = QStringLiteral("QTabBar::tab:selected { font-weight: bold; }");
    // The colours go to the tabs there are when the window loads.
    if (tabs->count() > 0) {
        rules += QStringLiteral(
                     "\nQTabBar::tab { background: %1; }"
                     "\nQTabBar::tab:selected { background: %2; }")
                     .arg(Gradient(kTabStart, skin.face), Gradient(kTabActiveStart, kTabActiveEnd));
    }
    AddRules(bar, rules);
}

void DressCheckBox(QWidget* box, const Skin& skin) {
    AddRules(box,
             QStringLiteral("QCheckBox { background-color: %1; }").arg(SheetColour(skin.face)));
}

void DressOptionButton(QWidget* button, const Skin& skin) {
    AddRules(button,
             QStringLiteral("QRadioButton { background-color: %1; }").arg(SheetColour(skin.face)));
}

void DressPictureBox(QWidget* picture, const Skin& skin) {
    if (!DrawsOn(picture, picture->backgroundRole(), SystemColour::WindowBackground)) return;
    AddRules(picture,
             QStringLiteral("QLabel { background-color: %1; }").arg(SheetColour(skin.face)));
}

// Flat; the input colour in the skins that colour inputs, unless the box is drawn on the button
// shadow colour (a read-only box made to look disabled).
void DressTextBox(QWidget* box, const Skin& skin) {
    const QString selector = qobject_cast<QLineEdit*>(box) != nullptr
                                 ? QStringLiteral("QLineEdit")
                                 : QStringLiteral("QPlainTextEdit");
    QString body = kFlatBorder;
    if (skin.colouredInputs && !DrawsOn(box, QPalette::Base, SystemColour::ButtonShadow)) {
        body += QStringLiteral(" background-color: %1;").arg(SheetColour(kInputColour));
    }
    AddRules(box, QStringLiteral("%1 { %2 }").arg(selector, body));
}

// Flat, and the input colour in the skins that colour inputs.
void DressInput(QWidget* input, const QString& selector, const Skin& skin) {
    QString body = kFlatBorder;
    if (skin.colouredInputs) {
        body += QStringLiteral(" background-color: %1;").arg(SheetColour(kInputColour));
    }
    AddRules(input, QStringLiteral("%1 { %2 }").arg(selector, body));
}

void DressListView(QWidget* list, const Skin& skin) {
    DressInput(list, QStringLiteral("QTableView"), skin);
}

void DressListBox(QWidget* list, const Skin& skin) {
    DressInput(list, QStringLiteral("QListView"), skin);
}

void DressComboBox(QWidget* combo, const Skin& skin) {
    DressInput(combo, QStringLiteral("QComboBox"), skin);
}

// Transparent.
void DressLabel(QWidget* label, const Skin&) {
    AddRules(label, QStringLiteral("QLabel { background: transparent; }"));
}

void DressFramedPanelAgain(QWidget* panel, const Skin& skin) {
    if (!skin.colouredInputs) return;
    AddRules(panel, QStringLiteral("%1 { background-color: %2; }")
                        .arg(PanelSelector(panel), SheetColour(skin.face)));
}

void DressProgressBar(QWidget* bar, const Skin&) {
    AddRules(bar,
             QStringLiteral("QProgressBar { border: none; }"
                            "\nQProgressBar::chunk { background-color: palette(highlight); }"));
}

void DressShape(QWidget* shape, const Skin& skin) {
    if (!shape->objectName().startsWith(QLatin1String("ShapeFond"))) return;
    AddRules(shape,
             QStringLiteral(".%1 { background-color: %2; }")
                 .arg(QLatin1String(shape->metaObject()->className()), SheetColour(skin.face)));
}

template <class T>
bool Is(const QWidget* widget) {
    return qobject_cast<const T*>(widget) != nullptr;
}

bool IsPictureBox(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label != nullptr && !label->pixmap().isNull();
}

bool IsTextBox(const QWidget* widget) {
    return Is<QLineEdit>(widget) || Is<QPlainTextEdit>(widget);
}

struct ControlRule {
    const char* typeName;  // the suite's name of the control type
    bool (*matches)(const QWidget*);
    void (*dress)(QWidget*, const Skin&);
};

// Control types without a row (buttons, date pickers, sliders, grids...) keep their look.
const ControlRule kControlRules[] = {
    {"TreeView", Is<QTreeView>, DressTreeView},
    {"SftTabs", Is<QTabWidget>, DressTabs},
    {"CheckBox", Is<QCheckBox>, DressCheckBox},
    {"OptionButton", Is<QRadioButton>, DressOptionButton},
    {"PictureBox", IsPictureBox, DressPictureBox},
    {"TextBox", IsTextBox, DressTextBox},
    {"ListView", Is<QTableView>, DressListView},
    {"ListBox", Is<QListView>, DressListBox},
    {"Label", Is<QLabel>, DressLabel},
    {"MyFrame", IsFramedPanel, DressFramedPanelAgain},
    {"ComboBox", Is<QComboBox>, DressComboBox},
    {"ProgressBar", Is<QProgressBar>, DressProgressBar},
    {"Shape", IsShape, DressShape},
};

// What the look changes in the controls themselves rather than in their sheet, done at the pass
// itself even when the sheet waits for the first show: the program may change it before then.
// Each strip opens on its first page; a caption of one bar alone is a placeholder of the
// window's design.
void SetControlState(QWidget* control, const Skin& skin) {
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        if (tabs->count() > 0) tabs->setCurrentIndex(0);
        if (skin.paintedTabs) tabs->tabBar()->setExpanding(false);
        return;
    }
    auto* label = qobject_cast<QLabel*>(control);
    if (label != nullptr && !IsPictureBox(label) && label->text() == QLatin1String("|")) {
        label->clear();
    }
}

void DressControl(QWidget* control, const Skin& skin) {
    for (const ControlRule& rule : kControlRules) {
        if (rule.matches(control)) {
            rule.dress(control, skin);
            return;
        }
    }
}

// Controls made of inner widgets of Qt's own: those inner widgets are not the window's controls.
bool IsComposite(const QWidget* widget) {
    return Is<QComboBox>(widget) || Is<QAbstractSpinBox>(widget) ||
           Is<QAbstractScrollArea>(widget) || Is<QCalendarWidget>(widget) || Is<QTabBar>(widget) ||
           Is<QToolBar>(widget) || Is<QMenuBar>(widget) || Is<QStatusBar>(widget);
}

// The controls a holder holds directly: the pages of a tab control, the content of a scroll area
// or a dock, else its child widgets other than windows and Qt's own inner parts.
QList<QWidget*> HeldBy(QWidget* holder) {
    QList<QWidget*> held;
    if (auto* tabs = qobject_cast<QTabWidget*>(holder)) {
        for (int i = 0; i < tabs->count(); ++i) held.append(tabs->widget(i));
    } else if (auto* scroll = qobject_cast<QScrollArea*>(holder)) {
        if (scroll->widget() != nullptr) held.append(scroll->widget());
    } else if (auto* dock = qobject_cast<QDockWidget*>(holder)) {
        if (dock->widget() != nullptr) held.append(dock->widget());
    } else if (!IsComposite(holder)) {
        for (QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && !child->objectName().startsWith(QLatin1String("qt_"))) {
                held.append(child);
            }
        }
    }
    return held;
}

void CollectControls(QWidget* holder, QList<QWidget*>& controls) {
    for (QWidget* control : HeldBy(holder)) {
        controls.append(control);
        CollectControls(control, controls);
    }
}

// The rules of the window's controls, set as the window's sheet.
void DressControls(QWidget* window, const QList<QWidget*>& controls, const Skin& skin) {
    WindowRules rules;
    dressing = &rules;
    int headerHeight = -1;
    for (QWidget* control : controls) {
        if (!IsFramedPanel(control)) continue;
        Lib_Public::TrapStep(kWindowLabel, [&] {
            if (headerHeight < 0) {
                const QFont headerFont(QStringLiteral("Arial"), 8, QFont::Bold);
                headerHeight = QFontMetrics(headerFont).height() + 2;
            }
            DressFramedPanel(control, skin, headerHeight);
        });
    }
    for (QWidget* control : controls) {
        Lib_Public::TrapStep(kWindowLabel, [&] { DressControl(control, skin); });
    }
    dressing = nullptr;
    Lib_Public::TrapStep(kWindowLabel, [&] { rules.ApplyTo(window); });
}

}  // namespace

float DisplayScaleFor(int32_t pixelsPerInch) {
    return pixelsPerInch == 120 ? 1.25f : 1.0f;
}

void InitGeneralLook(QWidget* mainWindow, int32_t style) {
    Lib_Public::EntryTrace(kInitLabel);
    int32_t skin = style;
    if (style == -1) Lib_Public::TrapStep(kInitLabel, [&] { skin = SkinFromRegistry(); });
    // Another number loads no skin and leaves the look as it was.
    if (skin >= 0 && skin <= kNoSkin) {
        Shell.LookStyle = skin;
        Shell.LookVariant = kSkins[size_t(skin)].variant;
    }
    Lib_Public::TrapStep(kInitLabel, [&] {
        if (mainWindow == nullptr) {
            Lib_Public::ReportError(kInitLabel, kObjectNotSet, QStringLiteral("No main window"));
            return;
        }
        if (mainWindow->findChild<QObject*>(QLatin1String(FacePainter::kName),
                                            Qt::FindDirectChildrenOnly) == nullptr) {
            new FacePainter(mainWindow);
        }
        mainWindow->update();
    });
    Lib_Public::TrapStep(kInitLabel,
                         [&] { Shell.DisplayScale = DisplayScaleFor(ScreenPixelsPerInch()); });
}

void LookFenetre(QWidget* window, Dressing when) {
    Lib_Public::EntryTrace(kWindowLabel);
    if (window == nullptr) {
        Lib_Public::ReportError(kWindowLabel, kObjectNotSet, QStringLiteral("No window"));
        return;
    }
    const Skin& skin = CurrentSkin();
    QList<QWidget*> controls;
    Lib_Public::TrapStep(kWindowLabel, [&] { CollectControls(window, controls); });
    for (QWidget* control : controls) {
        Lib_Public::TrapStep(kWindowLabel, [&] { SetControlState(control, skin); });
    }
    // The rules of a window loaded hidden, that may never be shown, are worked out at its first
    // show, from its controls as they are then.
    if (when == Dressing::AtFirstShow && !window->isVisible()) {
        window->setProperty(kWaitingProperty, true);
        Lib_Public::TrapStep(kWindowLabel, [&] { PolishAtFirstShow(window); });
        return;
    }
    window->setProperty(kWaitingProperty, QVariant());
    DressControls(window, controls, skin);
}

void ApplyDressing(QWidget* window) {
    if (window == nullptr || !window->property(kWaitingProperty).toBool()) return;
    window->setProperty(kWaitingProperty, QVariant());
    QList<QWidget*> controls;
    Lib_Public::TrapStep(kWindowLabel, [&] { CollectControls(window, controls); });
    DressControls(window, controls, CurrentSkin());
}

}  // namespace Lib_Look
