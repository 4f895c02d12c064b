// The base-selection dialog of frm_selectbase.h. Its controls keep the design places of the
// suite's dialogs, in twips (15 to a pixel), scaled down on a 120 dpi screen.
#include "dialogs/frm_selectbase.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "core/site_files.h"
#include "core/site_model.h"
#include "core/text_cleaning.h"
#include "shell/look.h"
#include "shell/please_wait.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "state/shell_state.h"
#include "state/site_state.h"
#include "system/ini.h"

namespace {

// Asks which base of the site to work with and leaves the answer in Site. ChooseBase builds the
// dialog, lists the bases that have a folder, preselects the configured one and runs ShowModal.
// "Valider" stores the chosen list position in Site.SelectedBase, which ChooseBase turns into a
// base index while the dialog still exists; -1 stands for no choice. A change of base refills the
// station list through ComboBase_Click.
const QString kLoadLabel = QStringLiteral("FrmSelectBase:Form_Load");
const QString kClickLabel = QStringLiteral("FrmSelectBase:ComboBase_Click");
const QString kCloseLabel = QStringLiteral("FrmSelectBase:CommandFermer_Click");
const QString kQueryUnloadLabel = QStringLiteral("FrmSelectBase:Form_QueryUnload");

const QString kChooseLabel = QStringLiteral("Lib_Site:InitGeneralSite");

// Design place and size in twips.
struct Place {
    int left;
    int top;
    int width;
    int height;
};
constexpr Place kWindow{0, 0, 7560, 5895};  // width x height
// Label(0) "Base:", (1) "Station", (2) the prompt, (3) "Ondivox"; labels size to their text.
constexpr std::array<Place, 4> kLabels{{
    {960, 2160, 615, 240},
    {960, 3060, 735, 240},
    {1560, 1200, 4950, 360},
    {960, 360, 2655, 555},
}};
constexpr Place kComboBase{2220, 2580, 4335, 315};
constexpr Place kComboStation{2220, 3480, 4335, 315};
constexpr std::array<Place, 2> kButtons{{
    {6300, 5340, 1095, 375},
    {5040, 5340, 1155, 375},
}};

struct LabelText {
    const char* text;
    const char* font;
    double points;
};
constexpr std::array<LabelText, 4> kLabelTexts{{
    {"Base:", "MS Sans Serif", 9.75},
    {"Station", "MS Sans Serif", 9.75},
    {"Sélectionnez la base et la station", "Arial", 15.75},
    {"Ondivox", "Arial", 24},
}};
constexpr std::array kButtonTexts{"Valider", "Quitter"};

const QColor kLabelColour(255, 239, 178);
const QColor kButtonColour(128, 144, 177);
// The background picture: a dark blue shade under the light labels.
const QColor kBackgroundTop(28, 46, 84);
const QColor kBackgroundBottom(10, 20, 42);

// Left, top and width follow the display factor; heights stay as designed.
QRect Scaled(const Place& place, double scale) {
    // At a factor of 1.25 the base list's left goes from 2220 to 1776 twips, 118 pixels once
    // rounded, and its width from 4335 twips to 231 pixels, while its height stays 315 / 15 = 21.
    auto px = [](double twips) { return qRound(twips / TwipsPerPixel); };
    return {px(place.left / scale), px(place.top / scale), px(place.width / scale),
            px(place.height)};
}

// Qt's offscreen platform has nobody to press a button, so exec() would wait without end;
// ShowModal answers by itself there.
bool Unattended() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// A fresh run shows the dialog itself.
const FreshRun::Registration kFreshRun([] { FrmSelectBase::OnShowModal = nullptr; });

}  // namespace

FrmSelectBase::FrmSelectBase(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmSelectBase"));
    setWindowTitle(QStringLiteral("Choix de la base"));
    setModal(true);

    QPalette labelPalette = palette();
    labelPalette.setColor(QPalette::WindowText, kLabelColour);
    for (size_t i = 0; i < Label.size(); ++i) {
        // Read as UTF-8 because the prompt holds an accented letter.
        QLabel* label = new QLabel(QString::fromUtf8(kLabelTexts[i].text), this);
        QFont font(QString::fromLatin1(kLabelTexts[i].font));
        font.setPointSizeF(kLabelTexts[i].points);
        font.setBold(true);
        label->setFont(font);
        label->setPalette(labelPalette);
        label->setObjectName(QStringLiteral("Label_%1").arg(i));
        Label[i] = label;
    }
    Label[1]->hide();

    ComboBase = new QComboBox(this);
    ComboBase->setObjectName(QStringLiteral("ComboBase"));
    ComboStation = new QComboBox(this);
    ComboStation->setObjectName(QStringLiteral("ComboStation"));
    // Hidden but still filled, so the station stored by "Valider" is the first of the base unless
    // code selects another.
    ComboStation->hide();

    for (size_t i = 0; i < CommandFermer.size(); ++i) {
        QPushButton* button = new QPushButton(QString::fromLatin1(kButtonTexts[i]), this);
        button->setObjectName(QStringLiteral("CommandFermer_%1").arg(i));
        QPalette buttonPalette = button->palette();
        buttonPalette.setColor(QPalette::Button, kButtonColour);
        button->setPalette(buttonPalette);
        connect(button, &QPushButton::clicked, this, [this, i] { CommandFermer_Click(int(i)); });
        CommandFermer[i] = button;
    }
    CommandFermer[0]->setDefault(true);

    // Connected before any base is added: the first one added to the empty list becomes current
    // and fills the station list through this signal.
    connect(ComboBase, &QComboBox::currentIndexChanged, this, [this] { ComboBase_Click(); });
    Form_Load();
}

void FrmSelectBase::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        // A factor of 0 is taken as 1, which also keeps PlaceControls from dividing by zero.
        const double scale =
            (Shell.DisplayScale == 1.0f || Shell.DisplayScale == 0.0f) ? 1.0 : Shell.DisplayScale;
        PlaceControls(scale);
    });
}

// Divides the design places by the factor: at 1.25 the window is 403 by 314 pixels instead of 504
// by 393.
void FrmSelectBase::PlaceControls(double scale) {
    // The window itself shrinks in both directions.
    setFixedSize(qRound(kWindow.width / scale / TwipsPerPixel),
                 qRound(kWindow.height / scale / TwipsPerPixel));
    for (size_t i = 0; i < Label.size(); ++i) {
        // The size comes from text and font, so just the left and top of the design place are
        // applied.
        Label[i]->adjustSize();
        const QRect place = Scaled(kLabels[i], scale);
        Label[i]->move(place.left(), place.top());
    }
    ComboBase->setGeometry(Scaled(kComboBase, scale));
    ComboStation->setGeometry(Scaled(kComboStation, scale));
    for (size_t i = 0; i < CommandFermer.size(); ++i) {
        CommandFermer[i]->setGeometry(Scaled(kButtons[i], scale));
    }
}

// The base index travels with the entry because positions shift when a base is skipped: with bases
// 1 and 3 listed, position 1 carries index 2.
void FrmSelectBase::AddBase(const QString& label, int16_t baseIndex) {
    ComboBase->addItem(label, QVariant::fromValue(int(baseIndex)));
}

namespace {

// The label a base is listed under: its own in its site file, else that of the file's first
// base, else "Base " and its number.
QString ListedLabel(const QString& folder, int16_t n) {
    // The file name is appended as it is, so folder must end with a separator.
    const QString file = folder + QStringLiteral("KX7_Systeme.ini");
    const QString number = Lib_Public::N2S(n, 2, 0, QStringLiteral("0"));
    // Base 3 is looked up in Base_03, then in Base_01, and is called "Base 03" if both labels are
    // blank.
    for (const QString& section : {QStringLiteral("Base_") + number, QStringLiteral("Base_01")}) {
        const QString label = Lib_Systeme::LectureIni(file, section, QStringLiteral("Lib"));
        if (!BlankText::IsBlank(label)) return label;
    }
    return QStringLiteral("Base ") + number;
}

}  // namespace

void FrmSelectBase::ChooseBase() {
    FrmSelectBase dialog;
    Lib_Public::TrapStep(kChooseLabel, [&] {
        dialog.ComboBase->clear();
        const QString current = Lib_Public::CheckRep(Lib_Systeme::LectureIni(
            Site.ConfigIniPath, QStringLiteral("Site"), QStringLiteral("Dossier_Config_Global")));
        // Stays on the first entry when no listed folder equals the configured one.
        int preselection = 0;
        bool matched = false;
        for (int16_t n = 1; n <= Site.SiteBaseCount; ++n) {
            const QString folder =
                Lib_Public::DetermineDossierConfig_Bases_Dossier(Site.ConfigIniPath, n);
            if (BlankText::IsBlank(folder)) continue;
            if (!matched && folder == current) {
                // Taken before the entry is added, so the count is the position it is about to
                // get. The first match is kept if two bases share a folder.
                preselection = dialog.ComboBase->count();
                matched = true;
            }
            dialog.AddBase(ListedLabel(folder, n), int16_t(n - 1));
        }
        // With a preselection of 0 the index does not change and no signal comes; the stations
        // were already filled when the first entry was added.
        if (dialog.ComboBase->count() > 0) dialog.ComboBase->setCurrentIndex(preselection);
    });
    Lib_Public::TrapStep(kChooseLabel, [] { Lib_Main::AfficherFrmMsg(0, kChooseLabel); });
    Lib_Public::TraceLog(QStringLiteral("Open Modal Form: ") + dialog.objectName());
    // Set before the dialog is shown, so that an end without an answer reads as no choice.
    Site.SelectedBase = -1;
    // Comes back with a list position. If base 2 was skipped, position 1 becomes base index 2
    // below; SelectedStation is left as stored.
    Lib_Public::TrapStep(kChooseLabel, [&] { dialog.ShowModal(); });
    Site.SelectedBase =
        Site.SelectedBase == -1 ? int16_t(-1) : dialog.BaseIndexAt(Site.SelectedBase);
}

// Gives -1 for a position outside the list, such as the -1 of an empty combo. An entry without
// data counts as the base at its own position.
int16_t FrmSelectBase::BaseIndexAt(int position) const {
    if (position < 0 || position >= ComboBase->count()) return -1;
    const QVariant data = ComboBase->itemData(position);
    return data.isValid() ? int16_t(data.toInt()) : int16_t(position);
}

void FrmSelectBase::ShowModal() {
    // The hook replaces the display entirely and has to produce the answer itself; if it does
    // nothing, ChooseBase sees -1.
    if (OnShowModal) {
        OnShowModal(*this);
        return;
    }
    if (Unattended()) {
        Lib_Public::TraceLog(QStringLiteral("FrmSelectBase: no screen, \"Valider\" is taken"));
        CommandFermer_Click(0);
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The window is frameless, so its inner rectangle is also its outer one and can be centred
        // directly.
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    exec();
}

void FrmSelectBase::ComboBase_Click() {
    Lib_Public::EntryTrace(kClickLabel);
    // Emptied before the checks, so a change to no base leaves no stations of the previous one.
    Lib_Public::TrapStep(kClickLabel, [this] { ComboStation->clear(); });
    const int16_t base = BaseIndexAt(ComboBase->currentIndex());
    if (base < 0 || base >= Lib_Site::MaxBases) return;

    // Indexes start at 0 and base numbers at 1: index 2 is base 3. DetermineFichierSysteme takes
    // the index, BaseSection the number.
    const int16_t number = int16_t(base + 1);
    QString file;
    QString section = QStringLiteral("Base_01");
    Lib_Public::TrapStep(kClickLabel, [&] {
        file = Lib_Site::DetermineFichierSysteme(base);
        section = Lib_Site::BaseSection(file, number);
    });
    // Stays 0 if reading the count fails with an error, and then no station is listed. A missing
    // key counts as one station.
    int16_t stations = 0;
    Lib_Public::TrapStep(kClickLabel, [&] {
        stations = Lib_Site::ClampToTable(
            Lib_Site::NumericInt16(Lib_Systeme::LectureIni(
                file, section, QStringLiteral("NbStation"), QStringLiteral("1"))),
            Lib_Site::MaxStations, QStringLiteral("NbStation"));
    });
    Lib_Public::TrapStep(kClickLabel, [&] {
        // The second station of section Base_03 is read from Base_03_Station_02 and listed as
        // "Station 2" when the file gives it no label.
        for (int16_t m = 1; m <= stations; ++m) {
            const QString stationSection = section + QStringLiteral("_Station_") +
                                           Lib_Public::N2S(m, 2, 0, QStringLiteral("0"));
            ComboStation->addItem(
                Lib_Systeme::LectureIni(file, stationSection, QStringLiteral("Lib"),
                                        QStringLiteral("Station ") + QString::number(m)));
        }
        if (ComboStation->count() > 0) ComboStation->setCurrentIndex(0);
    });
}

void FrmSelectBase::CommandFermer_Click(int index) {
    Lib_Public::EntryTrace(kCloseLabel);
    Lib_Public::TrapStep(kCloseLabel, [&] {
        // The return leaves just the lambda, so done() below still runs and ends the dialog as
        // rejected.
        if (index != 0) {
            Site.SelectedBase = -1;
            return;
        }
        // An empty list has no entry selected: the choice is -1, which ends the program.
        Site.SelectedBase = int16_t(ComboBase->currentIndex());
        Site.SelectedStation = int16_t(ComboStation->currentIndex());
    });
    // A step of its own, so that the dialog still ends when storing the choice fails; exec() would
    // otherwise go on waiting.
    Lib_Public::TrapStep(kCloseLabel, [&] { done(index == 0 ? Accepted : Rejected); });
}

void FrmSelectBase::Form_QueryUnload() {
    Lib_Public::EntryTrace(kQueryUnloadLabel);
    Site.SelectedBase = -1;
}

void FrmSelectBase::closeEvent(QCloseEvent* event) {
    // A close from the window system passes no button, so the answer is set to -1 here. Accepting
    // the event hides the dialog, which ends exec().
    Form_QueryUnload();
    event->accept();
}

// Escape takes the same way as "Quitter", so Site gets its -1 as well; the done() at its end does
// not come back here.
void FrmSelectBase::reject() {
    CommandFermer_Click(1);
}

void FrmSelectBase::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, kBackgroundTop);
    shade.setColorAt(1, kBackgroundBottom);
    painter.fillRect(rect(), shade);
    painter.setPen(kButtonColour);
    // Drawn after the shade, which would cover it. The outline of a rectangle falls one pixel
    // beyond its right and bottom, so it is shrunk by one to stay inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
