// The note editor of frm_note.h: its controls at their design places, its load and unload (place
// and size in twips in the positions file's [FrmPos] section, shared by every note window), the
// news editor and the note windows of their files, the closing question and the layout.
#include "dialogs/frm_note.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <cmath>
#include <utility>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "platform/rtf/rich_text_box.h"
#include "shell/control_places.h"
#include "shell/on_screen.h"
#include "shell/window_key_filter.h"
#include "shell/window_positions.h"
#include "state/program_state.h"
#include "system/ini.h"
#include "system/ini_writes.h"

// The holder and the open note windows need no reset: a window gone reads as null.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmNote> FrmNote::holder_;
QList<QPointer<FrmNote>> FrmNote::noteWindows_;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

using ControlPlacing::ControlPlace;

const QString kLoadLabel = QStringLiteral("FrmNote:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmNote:Form_Unload");
const QString kResizeLabel = QStringLiteral("FrmNote:Form_Resize");
const QString kKeyLabel = QStringLiteral("FrmNote:Form_KeyDown");
const QString kCloseLabel = QStringLiteral("FrmNote:CommandFermer_Click");
const QString kNewsUnloadLabel = QStringLiteral("FrmNote:Unload");
const QString kQuitLabel = QStringLiteral("FrmNote:QueryCloseForQuit");
const QString kStopLabel = QStringLiteral("FrmNote:SaveEditsForStop");

const QString kQuestion = QStringLiteral("Voulez-vous enregistrer le Bloc-Note ?");

const QString kPositionsSection = QStringLiteral("FrmPos");
const QString kDefaultWidth = QStringLiteral("7365");
const QString kDefaultHeight = QStringLiteral("5850");

// Design places, in twips.
constexpr int kDesignWidth = 7245;
constexpr int kDesignHeight = 5790;
constexpr ControlPlace kCouleurPlace{"PushButtonCouleur", 60, 60, 1050, 315};
constexpr ControlPlace kMiseEnFormePlace{"PushButtonMiseEnForme", 1080, 60, 1530, 315};
constexpr ControlPlace kStylePlace{"PushButtonStyle", 2580, 60, 870, 315};
constexpr int kSizeLabelLeft = 3540;
constexpr int kSizeLabelTop = 120;
constexpr ControlPlace kFontSizePlace{"ComboFontSize", 4080, 60, 855, 315};
constexpr ControlPlace kBoxPlace{"RTFData", 0, 420, 7215, 4875};
constexpr std::array<ControlPlace, 2> kCommandPlaces{{
    {"CommandFermer", 6120, 5340, 1095, 375},
    {"CommandFermer", 4860, 5340, 1155, 375},
}};
constexpr std::array<ControlPlace, 3> kHiddenLabelPlaces{{
    {"LabelFichierRTF", 120, 5400, 135, 135},
    {"LabelArtisteId", 360, 5400, 135, 135},
    {"LabelMorceauId", 600, 5400, 135, 135},
}};
constexpr std::array kCommandTexts{"Enregistrer", "Fermer"};

// The layout's margins (twips) and the caption height of a computer whose theme is unknown.
constexpr int kBoxTop = 420;
constexpr int kGap = 60;
constexpr int kRightMargin = 150;
constexpr int kBoxSideMargin = 120;
constexpr int kPlainCaptionHeight = 450;

struct MenuEntries {
    const char* menu;
    const char* entry;
    std::array<const char*, 4> texts;
    int count;
};
constexpr std::array<MenuEntries, 3> kMenus{{
    {"MnuCouleurMain", "MnuCouleur", {"Noir", "Rouge", "Bleu", nullptr}, 3},
    {"MnuMiseEnFormeMain",
     "MnuMiseEnForme",
     {"Aligné à gauche", "Centré", "Aligné à droite", nullptr},
     3},
    {"MnuStyleMain", "MnuStyle", {"Gras", "Italique", "Souligné", "Barré"}, 4},
}};
constexpr std::array kButtonTexts{"Couleur", "Mise en forme", "Style"};

constexpr std::array kFontSizes{"8",  "9",  "10", "12", "14", "16", "18", "20",
                                "22", "24", "26", "28", "36", "48", "72"};
constexpr int kLoadFontSizeEntry = 12;

const QColor kButtonColour(128, 144, 177);
const QColor kHiddenLabelColour(255, 0, 0);

QString PositionsFile() {
    return Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
}

bool SamePath(const QString& a, const QString& b) {
    return QString::compare(a.trimmed(), b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

FrmNote::FrmNote(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("FrmNote"));
    setWindowTitle(DesignCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight));
    BuildControls();
    // Every key reaches the window before its controls.
    WindowKeyFilter::Install(this, kKeyLabel);
    Form_Load();
}

void FrmNote::BuildControls() {
    using ControlPlacing::PlaceControl;
    std::array<QPushButton**, 3> menuButtons{&PushButtonCouleur, &PushButtonMiseEnForme,
                                             &PushButtonStyle};
    std::array<QMenu**, 3> menus{&MnuCouleurMain, &MnuMiseEnFormeMain, &MnuStyleMain};
    const std::array<ControlPlace, 3> buttonPlaces{kCouleurPlace, kMiseEnFormePlace, kStylePlace};
    const std::array<void (FrmNote::*)(int), 3> handlers{
        &FrmNote::MnuCouleur_Click, &FrmNote::MnuMiseEnForme_Click, &FrmNote::MnuStyle_Click};
    for (size_t m = 0; m < kMenus.size(); ++m) {
        QMenu* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(kMenus[m].menu));
        for (int i = 0; i < kMenus[m].count; ++i) {
            QAction* action = menu->addAction(QString::fromUtf8(kMenus[m].texts[size_t(i)]));
            action->setObjectName(ControlPlacing::ElementName(kMenus[m].entry, i));
            const auto handler = handlers[m];
            connect(action, &QAction::triggered, this, [this, handler, i] { (this->*handler)(i); });
        }
        // The button and its arrow both pop the menu up under the button's left edge.
        QPushButton* button = new QPushButton(QString::fromLatin1(kButtonTexts[m]), this);
        PlaceControl(button, buttonPlaces[m], -1);
        button->setMenu(menu);
        *menuButtons[m] = button;
        *menus[m] = menu;
    }

    QLabel* sizeLabel = new QLabel(QStringLiteral("Taille"), this);
    sizeLabel->setObjectName(QStringLiteral("LabelTaille"));
    sizeLabel->adjustSize();
    sizeLabel->move(TwipsToPixels(kSizeLabelLeft), TwipsToPixels(kSizeLabelTop));

    ComboFontSize = new QComboBox(this);
    PlaceControl(ComboFontSize, kFontSizePlace, -1);
    ComboFontSize->setEditable(false);
    FitTopRow(
        {PushButtonCouleur, PushButtonMiseEnForme, PushButtonStyle, sizeLabel, ComboFontSize});
    connect(ComboFontSize, &QComboBox::activated, this, [this] { ComboFontSize_Click(); });

    RTFData = new RichTextBox(this);
    PlaceControl(RTFData, kBoxPlace, -1);
    RTFData->setFont(QFont(QStringLiteral("Arial")));
    connect(RTFData->document(), &QTextDocument::contentsChanged, this, [this] {
        NoteChanged = true;
        if (!filling_) userEdited_ = true;
    });

    for (size_t i = 0; i < CommandFermer.size(); ++i) {
        QPushButton* button = new QPushButton(QString::fromLatin1(kCommandTexts[i]), this);
        PlaceControl(button, kCommandPlaces[i], int(i));
        QPalette buttonPalette = button->palette();
        buttonPalette.setColor(QPalette::Button, kButtonColour);
        button->setPalette(buttonPalette);
        connect(button, &QPushButton::clicked, this, [this, i] { CommandFermer_Click(int(i)); });
        CommandFermer[i] = button;
    }
    CommandFermer[0]->setDefault(true);

    std::array<QLabel**, 3> hidden{&LabelFichierRTF, &LabelArtisteId, &LabelMorceauId};
    for (size_t i = 0; i < hidden.size(); ++i) {
        QLabel* label = new QLabel(this);
        PlaceControl(label, kHiddenLabelPlaces[i], -1);
        label->setAutoFillBackground(true);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::Window, kHiddenLabelColour);
        label->setPalette(labelPalette);
        label->hide();
        *hidden[i] = label;
    }
}

namespace {

// The width at which a menu button's caption stands whole beside its arrow: the style draws the
// caption in its contents less the arrow's room.
int CaptionWidthNeeded(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.features = QStyleOptionButton::HasMenu;
    const QStyle* style = button.style();
    const int frame =
        option.rect.width() -
        style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    const int arrow = style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    // A few pixels either side of the caption, as the design's own captions have.
    constexpr int kBreathingRoom = 12;
    return button.fontMetrics().horizontalAdvance(button.text()) + arrow + frame + kBreathingRoom;
}

}  // namespace

// The design's widths are those of its own font: a menu button whose caption needs more room
// beside its arrow is widened to what it needs, and the controls to its right move over by as
// much, so that no caption runs into its arrow.
void FrmNote::FitTopRow(std::initializer_list<QWidget*> row) {
    int shift = 0;
    for (QWidget* control : row) {
        control->move(control->x() + shift, control->y());
        const auto* button = qobject_cast<QPushButton*>(control);
        if (button == nullptr) continue;
        const int needed = CaptionWidthNeeded(*button);
        if (needed <= button->width()) continue;
        shift += needed - button->width();
        control->resize(needed, control->height());
    }
}

FrmNote::~FrmNote() {
    // Destroyed with its owner without a close: the program is going away with the note open.
    if (!unloaded_) Form_Unload();
}

// --- The news editor ---

FrmNote* FrmNote::Load(QWidget* owner) {
    return holder_.Load([owner] { return new FrmNote(owner); });
}

FrmNote* FrmNote::Open(QWidget* owner) {
    FrmNote* note = Load(owner);
    note->show();
    note->raise();
    return note;
}

FrmNote* FrmNote::Loaded() {
    return holder_.Loaded();
}

void FrmNote::Unload() {
    Lib_Public::EntryTrace(kNewsUnloadLabel);
    FrmNote* note = holder_.Loaded();
    if (note == nullptr) return;
    // The client replaces the news without asking, but what the user typed is not its to drop.
    Lib_Public::TrapStep(kNewsUnloadLabel, [note] {
        if (!note->NoteChanged || !note->userEdited_ || Program.ProgramClosing) return;
        if (Lib_Public::ShowMessageBox(kQuestion, MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                                       note->windowTitle(), Lib_Public::BoxLog::Logged,
                                       note->StopAnswer()) == MsgBox::Answer::Yes) {
            note->SaveNote();
        }
    });
    // The question's wait may have let someone else unload it.
    if (holder_.Loaded() == note) note->UnloadByCode();
}

bool FrmNoteLoaded() {
    return FrmNote::Loaded() != nullptr;
}

// --- Note windows ---

FrmNote* FrmNote::NoteWindow(const QString& path) {
    for (const QPointer<FrmNote>& window : std::as_const(noteWindows_)) {
        if (window != nullptr && !window->unloaded_ &&
            SamePath(window->LabelFichierRTF->text(), path)) {
            return window;
        }
    }
    return nullptr;
}

FrmNote* FrmNote::ForNoteFile(QWidget* owner, const QString& path, bool* created) {
    FrmNote* window = NoteWindow(path);
    if (created != nullptr) *created = window == nullptr;
    if (window != nullptr) return window;
    noteWindows_.removeAll(nullptr);
    window = new FrmNote(owner);
    noteWindows_.append(window);
    window->LabelFichierRTF->setText(path);
    window->FillFromFile(path);
    window->InitGeneral();
    return window;
}

// --- The program's end ---

QList<QPointer<FrmNote>> FrmNote::OpenWindows() {
    QList<QPointer<FrmNote>> windows;
    if (FrmNote* news = holder_.Loaded()) windows.append(news);
    for (const QPointer<FrmNote>& window : std::as_const(noteWindows_)) {
        if (window != nullptr && !window->unloaded_ && !windows.contains(window)) {
            windows.append(window);
        }
    }
    return windows;
}

// A word still being composed through an input method is shown in the box but not yet part of
// its text: it goes into the text before anything reads it.
void FrmNote::CommitComposedText() {
    if (QInputMethod* method = QGuiApplication::inputMethod()) method->commit();
}

bool FrmNote::QueryCloseForQuit() {
    Lib_Public::EntryTrace(kQuitLabel);
    CommitComposedText();
    // Each question lets events run, which may unload a window further down the list.
    for (const QPointer<FrmNote>& window : OpenWindows()) {
        if (window == nullptr || window->unloaded_ || !window->HoldsUserEdits()) continue;
        bool leave = false;
        Lib_Public::TrapStep(kQuitLabel, [&] { leave = window->QueryClose(); });
        if (!leave) return false;
    }
    return true;
}

QStringList FrmNote::SaveEditsForStop() {
    Lib_Public::EntryTrace(kStopLabel);
    CommitComposedText();
    QStringList left;
    for (const QPointer<FrmNote>& window : OpenWindows()) {
        Lib_Public::TrapStep(kStopLabel, [&window, &left] {
            if (window == nullptr || window->unloaded_ || !window->HoldsUserEdits()) return;
            const QString path = window->LabelFichierRTF->text().trimmed();
            const QString named = QStringLiteral("Bloc-Note ") + path + QStringLiteral(" : ");
            QString outcome;
            if (path.isEmpty()) {
                outcome = QStringLiteral("Note not saved by the stop, it has no file: ") +
                          window->windowTitle();
                left << QStringLiteral("Bloc-Note « ") + window->windowTitle() +
                            QStringLiteral(" » : il n'a pas de fichier");
            } else if (window->StopAnswer() != MsgBox::Answer::Yes) {
                outcome = QStringLiteral("Note not saved by the stop, it is empty: ") + path;
                left << named + QStringLiteral("il est vide, son fichier est gardé tel quel");
            } else if (window->SaveNote()) {
                outcome = QStringLiteral("Note saved by the stop: ") + path;
            } else {
                outcome = QStringLiteral("Note not saved by the stop, its save failed: ") + path;
                left << named + QStringLiteral("son fichier n'a pas pu être écrit");
            }
            Lib_Public::TraceLog(outcome);
        });
    }
    return left;
}

// --- Load, unload and what callers use ---

void FrmNote::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuille(this, suffix);
    });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        const QString file = PositionsFile();
        const QString name = objectName();
        const double width = Lib_Public::Val(Lib_Systeme::LectureIni(
            file, kPositionsSection, name + QStringLiteral("_Width"), kDefaultWidth));
        const double height = Lib_Public::Val(Lib_Systeme::LectureIni(
            file, kPositionsSection, name + QStringLiteral("_Height"), kDefaultHeight));
        // A size no screen has is a damaged entry; one of zero or less takes the default, and
        // none is below the design size. The window then stands whole on its screen.
        constexpr double kLargest = 100000.0 * TwipsPerPixel;
        resize(ShellWindows::StoredSize(
            this,
            QSize(ShellWindows::StoredPixels(qMin(width, kLargest)),
                  ShellWindows::StoredPixels(qMin(height, kLargest))),
            QSize(TwipsToPixels(kDefaultWidth.toInt()), TwipsToPixels(kDefaultHeight.toInt())),
            QSize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight))));
        ShellWindows::KeepWholeOnScreen(this);
    });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        for (const char* size : kFontSizes) ComboFontSize->addItem(QString::fromLatin1(size));
        ComboFontSize->setCurrentIndex(kLoadFontSizeEntry);
        ComboFontSize_Click();
    });
    NoteChanged = false;
    userEdited_ = false;
}

void FrmNote::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
    unloaded_ = true;
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString suffix;
        Lib_Public::PositionFeuilleSauvegarde(this, suffix);
    });
    // The size is kept whatever the window's state. It is the inner one, as the load gives it
    // back: a window manager's frame is known only once the window is shown, so an outer size
    // read back as the inner one would grow the window by its frame at each opening.
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        const QString file = PositionsFile();
        const QString name = objectName();
        Lib_Systeme::IniWrites writes;
        writes.Write(file, kPositionsSection, name + QStringLiteral("_Width"),
                     QString::number(width() * TwipsPerPixel));
        writes.Write(file, kPositionsSection, name + QStringLiteral("_Height"),
                     QString::number(height() * TwipsPerPixel));
        writes.Log();
    });
    holder_.Release(this);
    noteWindows_.removeAll(this);
}

void FrmNote::InitGeneral() {
    Lib_Public::EntryTrace(QStringLiteral("FrmNote:InitGeneral"));
    NoteChanged = false;
    userEdited_ = false;
}

void FrmNote::FillRTF(const QByteArray& rtf, Rtf::Extent extent) {
    filling_ = true;
    Lib_Public::TrapStep(QStringLiteral("FrmNote:FillRTF"),
                         [&] { RTFData->SetTextRTF(rtf, extent); });
    filling_ = false;
    userEdited_ = false;
}

void FrmNote::UnloadByCode() {
    unloadingByCode_ = true;
    close();
}

// --- Closing ---

MsgBox::Answer FrmNote::StopAnswer() const {
    return RTFData->toPlainText().isEmpty() ? MsgBox::Answer::No : MsgBox::Answer::Yes;
}

bool FrmNote::QueryClose() {
    if (!NoteChanged) return true;
    switch (Lib_Public::ShowMessageBox(kQuestion, MsgBox::Buttons::YesNoCancel,
                                       MsgBox::Icon::Question, windowTitle(),
                                       Lib_Public::BoxLog::Logged, StopAnswer())) {
        // A save that did not reach the file keeps the window and its text.
        case MsgBox::Answer::Yes: return SaveNote();
        case MsgBox::Answer::No: return true;
        default: return false;
    }
}

void FrmNote::CommandFermer_Click(int index) {
    Lib_Public::EntryTrace(kCloseLabel);
    Lib_Public::TrapStep(kCloseLabel, [this, index] {
        if (index == 0) {
            SaveNote();
        } else if (QueryClose()) {
            UnloadByCode();
        }
    });
}

void FrmNote::closeEvent(QCloseEvent* event) {
    // The close box asks as "Fermer" does; a caller's unload and the end of the run do not.
    const bool byUser = event->spontaneous() && !unloadingByCode_ && !Program.ProgramClosing;
    unloadingByCode_ = false;
    bool close = true;
    if (byUser) Lib_Public::TrapStep(kCloseLabel, [&] { close = QueryClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

// --- Layout and keys ---

void FrmNote::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The buttons keep to the bottom right corner and the box fills what is left under the top row.
// The window's size is its outer one, as the caption height it takes off assumes.
void FrmNote::Form_Resize() {
    Lib_Public::EntryTrace(kResizeLabel);
    Lib_Public::TrapStep(kResizeLabel, [this] {
        const double windowWidth = double(frameGeometry().width()) * TwipsPerPixel;
        const double windowHeight = double(frameGeometry().height()) * TwipsPerPixel;
        const int caption =
            Program.CaptionExtraHeight > 0 ? Program.CaptionExtraHeight : kPlainCaptionHeight;
        const ControlPlace& save = kCommandPlaces[0];
        const ControlPlace& close = kCommandPlaces[1];
        const double saveLeft = windowWidth - save.width - kRightMargin;
        const double saveTop = windowHeight - save.height - caption;
        ControlPlacing::SetTwipsGeometry(CommandFermer[0], saveLeft, saveTop, save.width,
                                         save.height);
        ControlPlacing::SetTwipsGeometry(CommandFermer[1], saveLeft - close.width - kGap, saveTop,
                                         close.width, close.height);
        const double boxHeight = qMax(0.0, std::round(saveTop - kBoxTop - kGap));
        const double boxWidth = qMax(0.0, windowWidth - kBoxSideMargin);
        ControlPlacing::SetTwipsGeometry(RTFData, 0, kBoxTop, boxWidth, boxHeight);
    });
}
