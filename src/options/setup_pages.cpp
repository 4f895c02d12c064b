// The options dialog's window: its menu, its seven pages with their panels, the "Enregistrer" and
// "Fermer" buttons, and the wiring of the controls to their change handlers. The panels of the
// sound and podcast groups are laid out here and their groups fill them; the "Réseau" page is
// laid out whole by its own class (udp_pages.h).
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/log_secrets.h"
#include "core/settings_files.h"
#include "options/checked_box.h"
#include "options/frm_setup.h"
#include "options/music_labels.h"
#include "options/path_box.h"
#include "options/podcast_settings.h"
#include "options/udp_pages.h"

namespace {

// Design sizes, in twips.
constexpr int kClientWidth = 12330;
// Height of the area below the menu bar. BuildPages adds the bar's own height on top of it, so
// this figure must not include the menu.
constexpr int kClientHeight = 8790;
constexpr int kButtonWidth = 1035;
constexpr int kButtonHeight = 375;
constexpr int kShortBoxWidth = 1000;

// The position of a title is the index of its tab, and the array's size decides how many pages
// BuildPages creates. The order must agree with the Page... indexes used there, otherwise a
// builder fills a tab with another title.
constexpr std::array kPageTitles{"Général", "Bya", "Music Story", "Podcast",
                                 "Réseau",  "Son", "Log"};
// Paired by index with texteDossier_. BuildGeneral loops over the boxes, not the labels, so there
// must be at least as many labels as boxes.
constexpr std::array kWorkFolderLabels{"Bya", "Music Story", "Podcast"};
// Paired by index with texteMS_, under the same condition as the folder labels.
constexpr std::array kKeyLabels{"Clé publique", "Clé privée"};
// The Bya service's boxes; the secret ones are masked.
struct ByaBox {
    const char* label;
    bool secret;
};
// Entry i describes texteBya_[i]. Its secret flag decides whether BuildBya passes the box to
// SecretBox, so moving an entry also moves the masking.
constexpr std::array<ByaBox, 3> kByaBoxes{{
    {"Adresse du service", false},
    {"Clé d'accès", true},
    {"Numéro de compte", true},
}};
// The Music Story relay's boxes, under the key pair; the built-in pair is masked.
constexpr std::array<ByaBox, 5> kRelayBoxes{{
    {"Adresse du relais", false},
    {"Adresse de l'API", false},
    {"Clé publique intégrée", true},
    {"Clé privée intégrée", true},
    {"Hôte des vidéos", false},
}};
// The position of an entry is its index in the "Nature" list, so inserting or reordering entries
// changes the index that selects each of them.
constexpr std::array kNatures{"________", "DirectX", "PCXTools"};
// The lines the log page's box may be set to: at least one, at most what the log keeps.
constexpr CheckedBox::Range kLogLines{1, 10000, false, "Nombre maximum de lignes bufferisées",
                                      "un nombre entier de lignes de 1 à 10000"};

// The literals hold accented letters, so they are decoded explicitly as UTF-8. The source file
// must stay in that encoding for the captions to read correctly.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The panel is created without a parent. The layout it is later added to gives it one, and that
// parent then owns it; the same holds for the other controls made by these helpers.
QGroupBox* Panel(const char* title, const QString& name) {
    auto* panel = new QGroupBox(Text(title));
    panel->setObjectName(name);
    return panel;
}

// The starting text goes in through the constructor, before a handler can be connected, so a
// default such as "30" is not taken for a change.
QLineEdit* Box(const QString& name, const QString& text = {}) {
    auto* box = new QLineEdit(text);
    box->setObjectName(name);
    return box;
}

// Returned as a plain QLineEdit, so folder boxes can be stored and wired together with the
// ordinary ones, as ConnectHandlers does.
QLineEdit* FolderBox(const QString& name) {
    auto* box = new PathBox;
    box->setObjectName(name);
    return box;
}

// A secret box: shown in full only while it is being typed, and every value it takes (loaded,
// typed or set) is one the log hides.
void SecretBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    // The box is also the connection's context object, so the connection ends with the box. The
    // name is copied at this moment: the box must already have its object name, otherwise its
    // values would be registered under an empty or outdated one.
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [holder = box->objectName()](const QString& text) {
                         Lib_Public::SetLogSecret(holder, text);
                     });
}

QCheckBox* Check(const char* caption, const QString& name) {
    auto* box = new QCheckBox(Text(caption));
    box->setObjectName(name);
    return box;
}

// A tab strip of one or more pages, each an empty panel its group fills.
QTabWidget* Strip(const QString& name, std::initializer_list<const char*> tabs) {
    // Callers reach the pages by position with widget(0), widget(1), so the order of the captions
    // is part of the contract.
    auto* strip = new QTabWidget;
    strip->setObjectName(name);
    for (const char* tab : tabs) strip->addTab(new QWidget, Text(tab));
    return strip;
}

}  // namespace

// Creates the controls and their layouts but leaves the change handlers to ConnectHandlers, which
// uses the pointers stored here and so must run afterwards. The menu entries and the two buttons
// are connected at once.
void FrmSetup::BuildPages() {
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("Menu"));
    menu->setObjectName(QStringLiteral("MnuMain"));
    // The menu entry and the button of the same caption call the same method, so both ways of
    // saving or closing behave alike.
    connect(menu->addAction(QStringLiteral("Enregistrer")), &QAction::triggered, this,
            [this] { CommandSave_Click(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Fermer")), &QAction::triggered, this,
            [this] { CommandFermer_Click(); });

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SftTabsOptions"));
    std::array<QWidget*, kPageTitles.size()> pages{};
    // The pages are all added before one is filled, so a page's index in this array is also its
    // tab index in tabs_.
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i] = new QWidget;
        tabs_->addTab(pages[i], Text(kPageTitles[i]));
    }
    BuildGeneral(pages[PageGeneral]);
    BuildBya(pages[PageBya]);
    BuildMusicStory(pages[PageMusicStory]);
    BuildPodcast(pages[PagePodcast]);
    BuildReseau(pages[PageReseau]);
    BuildSon(pages[PageSon]);
    BuildLog(pages[PageLog]);

    auto* save = new QPushButton(QStringLiteral("Enregistrer"));
    save->setObjectName(QStringLiteral("CommandSave"));
    // In a Qt dialog a push button becomes the default one when it gets the focus, unless this is
    // turned off. With it off, Enter does not trigger the save button.
    save->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Fermer"));
    close->setObjectName(QStringLiteral("CommandFermer"));
    // Enter pressed in a control that does not use the key itself therefore closes rather than
    // saves.
    close->setDefault(true);
    // The height is fixed but the width is only a minimum, so a caption that needs more room in
    // another font is not cut.
    for (QPushButton* button : {save, close}) {
        button->setFixedHeight(TwipsToPixels(kButtonHeight));
        button->setMinimumWidth(TwipsToPixels(kButtonWidth));
    }
    connect(save, &QPushButton::clicked, this, [this] { CommandSave_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { CommandFermer_Click(); });
    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width and keeps both buttons at the right edge.
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    // A bar set this way is placed by the layout above its contents and outside the margins, so it
    // is not added as a row.
    layout->setMenuBar(menuBar);
    layout->setContentsMargins(0, 0, TwipsToPixels(75), TwipsToPixels(60));
    layout->setSpacing(TwipsToPixels(45));
    // The stretch factor gives the tabs the height that the button row leaves over.
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);

    // The menu already has its title here, so the bar's size hint is meaningful. Asking for it
    // before the menu was added could give too small a height and squeeze the pages.
    setFixedSize(TwipsToPixels(kClientWidth),
                 TwipsToPixels(kClientHeight) + menuBar->sizeHint().height());
}

// "Général": start with the session and history on the left, work folders on the right.
void FrmSetup::BuildGeneral(QWidget* page) {
    QGroupBox* windows = Panel("Windows", QStringLiteral("MyFrameGeneral_1"));
    checkReboot_[0] =
        Check("Mettre dans le groupe de démarrage Windows", QStringLiteral("CheckReboot_0"));
    checkReboot_[1] = Check("Mettre en veille", QStringLiteral("CheckReboot_1"));
    // The same starting text as FrmSetup_Shared::StartDelayText; change both together so that the
    // box and the shared value start out equal.
    texteRebootTemporisation_ =
        Box(QStringLiteral("TexteRebootTemporisation"), QStringLiteral("10000"));
    texteRebootTemporisation_->setToolTip(QStringLiteral("Temporation lors du Reboot du poste"));
    texteRebootTemporisation_->setFixedWidth(TwipsToPixels(kShortBoxWidth));
    auto* tempo = new QHBoxLayout;
    tempo->addWidget(new QLabel(QStringLiteral("Tempo.")));
    tempo->addWidget(texteRebootTemporisation_);
    tempo->addWidget(new QLabel(QStringLiteral("ms")));
    tempo->addStretch();
    auto* windowsLayout = new QVBoxLayout(windows);
    windowsLayout->addWidget(checkReboot_[0]);
    windowsLayout->addLayout(tempo);
    windowsLayout->addWidget(checkReboot_[1]);

    QGroupBox* history = Panel("Historique", QStringLiteral("MyFrameHistorique"));
    texteNbJoursHistorique_ = Box(QStringLiteral("TexteNbJoursHistorique"), QStringLiteral("30"));
    texteNbJoursHistorique_->setFixedWidth(TwipsToPixels(kShortBoxWidth));
    auto* historyLayout = new QHBoxLayout(history);
    historyLayout->addWidget(new QLabel(QStringLiteral("Nombre de jours")));
    historyLayout->addWidget(texteNbJoursHistorique_);
    historyLayout->addStretch();

    QGroupBox* folders = Panel("Dossiers de travail", QStringLiteral("MyFrameDossiers"));
    auto* foldersLayout = new QFormLayout(folders);
    // The index goes into the object name as well as the label lookup: box 1 is "TexteDossier_1"
    // and gets the second label.
    for (size_t i = 0; i < texteDossier_.size(); ++i) {
        texteDossier_[i] = FolderBox(QStringLiteral("TexteDossier_%1").arg(i));
        foldersLayout->addRow(Text(kWorkFolderLabels[i]), texteDossier_[i]);
    }
    texteMSDossier_ = FolderBox(QStringLiteral("TexteMSDossier"));
    foldersLayout->addRow(QStringLiteral("Dossier partagé"), texteMSDossier_);

    auto* left = new QVBoxLayout;
    left->addWidget(windows);
    left->addWidget(history);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(folders);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    // The stretch factors share the width 2 to 3, so the folder paths on the right get about three
    // fifths of the page.
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
}

// "Bya": the service's address and the account's key and number.
void FrmSetup::BuildBya(QWidget* page) {
    QGroupBox* bya = Panel("Bya", QStringLiteral("MyFrameBya"));
    auto* boxes = new QFormLayout(bya);
    for (size_t i = 0; i < texteBya_.size(); ++i) {
        texteBya_[i] = Box(QStringLiteral("TexteBya_%1").arg(i));
        // Comes after Box, which sets the object name that SecretBox copies. With the present
        // table, box 0 stays readable and boxes 1 and 2 are masked.
        if (kByaBoxes[i].secret) SecretBox(texteBya_[i]);
        boxes->addRow(Text(kByaBoxes[i].label), texteBya_[i]);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bya);
    layout->addStretch();
}

// "Music Story": the key pair, and the hidden boxes of the base's music labels.
void FrmSetup::BuildMusicStory(QWidget* page) {
    QGroupBox* musicStory = Panel("Music Story", QStringLiteral("MyFrameMusicStory"));
    auto* keys = new QFormLayout(musicStory);
    // Both halves of the pair are masked without a flag, unlike the relay boxes below, where the
    // table decides.
    for (size_t i = 0; i < texteMS_.size(); ++i) {
        texteMS_[i] = Box(QStringLiteral("TexteMS_%1").arg(i));
        SecretBox(texteMS_[i]);
        keys->addRow(Text(kKeyLabels[i]), texteMS_[i]);
    }
    // These rows continue the same form, so they appear under the key pair. Entries 2 and 3 of the
    // table are the masked ones.
    for (size_t i = 0; i < texteMSRelais_.size(); ++i) {
        texteMSRelais_[i] = Box(QStringLiteral("TexteMSRelais_%1").arg(i));
        if (kRelayBoxes[i].secret) SecretBox(texteMSRelais_[i]);
        keys->addRow(Text(kRelayBoxes[i].label), texteMSRelais_[i]);
    }
    musicLabels_ = new MusicLabels(musicStory);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(musicStory);
    layout->addStretch();
}

// "Podcast": the standard and GIE panels side by side.
void FrmSetup::BuildPodcast(QWidget* page) {
    podcast_ = new PodcastSettings(*this, page);
}

// "Réseau": the computer's name and address, then the receive and send rows.
void FrmSetup::BuildReseau(QWidget* page) {
    reseau_ = new UdpPages(*this, page);
}

// "Son": the output of pipe 0 and the conversion effects.
void FrmSetup::BuildSon(QWidget* page) {
    QTabWidget* sound = Strip(QStringLiteral("SftTabsSon"), {"Sortie", "Convert"});

    checkSoundCard_ = Check("Carte son active", QStringLiteral("CheckSoundCard"));
    // Set before ConnectHandlers runs, so this starting state does not call MarkGeneralChanged.
    checkSoundCard_->setChecked(true);
    QGroupBox* selection = Panel("Sélection", QStringLiteral("MyFrameSon_16"));
    comboNature_ = new QComboBox;
    comboNature_->setObjectName(QStringLiteral("ComboNatureTrancheOut_0"));
    for (const char* nature : kNatures) comboNature_->addItem(Text(nature));
    // Adding the first item to an empty combo box makes Qt select it. Going back to -1 leaves
    // nothing selected, so a later choice of the first entry also counts as an index change and
    // reaches the handler.
    comboNature_->setCurrentIndex(-1);
    comboDevice_ = new QComboBox;
    comboDevice_->setObjectName(QStringLiteral("ComboPeripheriqueOut_0"));
    auto* selectionLayout = new QFormLayout(selection);
    selectionLayout->addRow(QStringLiteral("Nature"), comboNature_);
    selectionLayout->addRow(QStringLiteral("Périphérique"), comboDevice_);
    auto* panels = new QHBoxLayout;
    panels->addWidget(selection, 1);
    panels->addWidget(Panel("Niveaux", QStringLiteral("MyFrameSon_0")), 1);
    QTabWidget* directX = Strip(QStringLiteral("SftTabsSonOut"), {"DirectX"});
    // The layout is attached to the strip's empty page, not to the strip itself, which manages its
    // own pages.
    auto* directXLayout = new QVBoxLayout(directX->widget(0));
    directXLayout->addWidget(Panel("DirectX", QStringLiteral("MyFrameSon_3")));
    auto* output = new QVBoxLayout(sound->widget(0));
    output->addWidget(checkSoundCard_);
    // This row and the DirectX strip below have the same stretch factor, so they share the height
    // left under the check box equally.
    output->addLayout(panels, 1);
    output->addWidget(directX, 1);

    QGroupBox* cut = Panel("Cut", QStringLiteral("MyFrameSon_13"));
    QGroupBox* normalisation = Panel("Normalisation", QStringLiteral("MyFrameSon_14"));
    auto* convert = new QHBoxLayout(sound->widget(1));
    convert->addWidget(cut);
    convert->addWidget(normalisation);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sound);
}

// "Log": the in-memory log and the two entry-trace switches.
void FrmSetup::BuildLog(QWidget* page) {
    listeLog_ = new QListWidget;
    listeLog_->setObjectName(QStringLiteral("ListeLog"));
    checkLogDebug_ = Check("Mode Debug", QStringLiteral("CheckLogDebug"));
    checkDebugEcran_ = Check("Mode Debug Ecran", QStringLiteral("CheckDebugEcran"));
    // The starting value has to lie within kLogLines, the range ConnectHandlers attaches to this
    // box.
    texteLogNbMaxLignes_ = Box(QStringLiteral("TexteLogNbMaxlignes"), QStringLiteral("50"));
    texteLogNbMaxLignes_->setFixedWidth(TwipsToPixels(780));
    auto* switches = new QHBoxLayout;
    switches->addWidget(checkLogDebug_);
    switches->addSpacing(TwipsToPixels(600));
    switches->addWidget(checkDebugEcran_);
    switches->addStretch();
    switches->addWidget(new QLabel(QStringLiteral("Nombre maximum de lignes bufferisées")));
    switches->addWidget(texteLogNbMaxLignes_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(listeLog_, 1);
    layout->addLayout(switches);
}

// Must run once, after BuildPages: the pointers have to be set, and a second call would connect
// each handler twice.
void FrmSetup::ConnectHandlers() {
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { SftTabsOptions_Switched(); });
    // The title is fetched when the function is called, not here, so a window title changed later
    // is still the one used.
    auto title = [this] { return windowTitle(); };
    checkedDelay_ = new CheckedBox(texteRebootTemporisation_, CheckedBox::kStartDelay, title);
    checkedDays_ = new CheckedBox(texteNbJoursHistorique_, CheckedBox::kKeptDays, title);
    new CheckedBox(texteLogNbMaxLignes_, kLogLines, title);
    for (size_t i = 0; i < checkReboot_.size(); ++i) {
        // The index is captured by value, so each box keeps its own number after the loop has
        // ended and the shared handler can tell which one changed.
        connect(checkReboot_[i], &QCheckBox::stateChanged, this,
                [this, i] { CheckReboot_Click(int(i)); });
    }
    // The delay has its own handler, which is why its box is left out of the list below.
    connect(texteRebootTemporisation_, &QLineEdit::textChanged, this,
            [this] { TexteRebootTemporisation_Change(); });
    std::vector<QLineEdit*> generalBoxes{texteNbJoursHistorique_, texteMSDossier_};
    generalBoxes.insert(generalBoxes.end(), texteDossier_.begin(), texteDossier_.end());
    generalBoxes.insert(generalBoxes.end(), texteMS_.begin(), texteMS_.end());
    generalBoxes.insert(generalBoxes.end(), texteBya_.begin(), texteBya_.end());
    generalBoxes.insert(generalBoxes.end(), texteMSRelais_.begin(), texteMSRelais_.end());
    // textChanged also fires when the program sets a text, so filling the boxes during a load gets
    // here too. SetupLoading exists to tell such changes from the user's.
    for (QLineEdit* box : generalBoxes) {
        connect(box, &QLineEdit::textChanged, this, [this] { MarkGeneralChanged(); });
    }
    connect(checkSoundCard_, &QCheckBox::stateChanged, this, [this] { MarkGeneralChanged(); });
    // The signal also fires when code changes the selection or when filling an empty list selects
    // its first item, so the two combo handlers can run without a user's action.
    connect(comboNature_, &QComboBox::currentIndexChanged, this,
            [this] { ComboNatureTrancheOut_Click(); });
    connect(comboDevice_, &QComboBox::currentIndexChanged, this,
            [this] { ComboPeripheriqueOut_Click(); });
    connect(checkLogDebug_, &QCheckBox::stateChanged, this, [this] { CheckLogDebug_Click(); });
    connect(checkDebugEcran_, &QCheckBox::stateChanged, this, [this] { CheckDebugEcran_Click(); });
}
