// The filter help window of frm_filtre.h: its labels and button at their design places (twips),
// its load and unload (left and top in the positions file's [FrmPos] section).
#include "dialogs/frm_filtre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "core/error_reporter.h"
#include "core/settings_files.h"
#include "shell/control_places.h"
#include "shell/look.h"
#include "shell/window_positions.h"

namespace {

const QString kLoadLabel = QStringLiteral("FrmFiltre:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmFiltre:Form_Unload");
const QString kCloseLabel = QStringLiteral("FrmFiltre:CommandFermer_Click");

const QString kCaption = QStringLiteral("Explication sur les filtres de nom de fichier");

// Design sizes and places, in twips.
constexpr int kDesignWidth = 6810;
constexpr int kDesignHeight = 3090;
constexpr ControlPlacing::ControlPlace kFermerPlace{"CommandFermer", 5820, 2640, 915, 375};

struct LabelLine {
    const char* text;
    int left;
    int top;
    double points;
    bool heading;  // bold and underlined
};
constexpr std::array<LabelLine, 6> kLabels{{
    {"Caractères spéciaux dans le nom de fichier ou des extensions:", 60, 120, 9.75, true},
    {"*: Aucun ou plusieurs caractères", 420, 600, 8.25, false},
    {"?: Tout caractère unique", 420, 960, 8.25, false},
    {"#: Tout chiffre unique (de 0 à 9)", 420, 1320, 8.25, false},
    {"[Liste]: Tout caractère unique compris dans la chaine Liste", 420, 1680, 8.25, false},
    {"[!Liste]: Tout caractère unique non compris dans la chaine Liste", 420, 2040, 8.25, false},
}};

}  // namespace

FrmFiltre::FrmFiltre(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmFiltre"));
    setWindowTitle(kCaption);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight));
    for (size_t i = 0; i < Label.size(); ++i) {
        QLabel* label = new QLabel(QString::fromUtf8(kLabels[i].text), this);
        label->setObjectName(ControlPlacing::ElementName("Label", int(i)));
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(kLabels[i].points);
        font.setBold(kLabels[i].heading);
        font.setUnderline(kLabels[i].heading);
        label->setFont(font);
        label->move(TwipsToPixels(kLabels[i].left), TwipsToPixels(kLabels[i].top));
        Label[i] = label;
    }
    CommandFermer = new QPushButton(QStringLiteral("Fermer"), this);
    ControlPlacing::PlaceControl(CommandFermer, kFermerPlace, -1);
    connect(CommandFermer, &QPushButton::clicked, this, [this] { CommandFermer_Click(); });
    Form_Load();
}

FrmFiltre::~FrmFiltre() {
    // Destroyed with its owner without a close: the program is going away with the window open.
    if (!unloaded_) Form_Unload();
}

void FrmFiltre::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel, [this] { FitToText(); });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuille(this, suffix);
    });
}

void FrmFiltre::FitToText() {
    // Where the design's font is missing its stand-in may run wider: the window widens with the
    // text rather than cut it, and "Fermer" keeps its place from the right edge.
    int width = TwipsToPixels(kDesignWidth);
    for (QLabel* label : Label) {
        label->adjustSize();
        width = std::max(width, label->geometry().right() + 1 + TwipsToPixels(kLabels[0].left));
    }
    setFixedSize(width, TwipsToPixels(kDesignHeight));
    CommandFermer->move(width - TwipsToPixels(kDesignWidth - kFermerPlace.left),
                        CommandFermer->y());
}

void FrmFiltre::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
    unloaded_ = true;
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuilleSauvegarde(this, suffix);
    });
}

void FrmFiltre::CommandFermer_Click() {
    Lib_Public::EntryTrace(kCloseLabel);
    Lib_Public::TrapStep(kCloseLabel, [this] { close(); });
}

void FrmFiltre::closeEvent(QCloseEvent* event) {
    if (!unloaded_) Form_Unload();
    event->accept();
}
