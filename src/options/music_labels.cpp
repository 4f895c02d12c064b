// The music labels of music_labels.h: the key table of "QZ_MUS.ini", the hidden boxes that hold
// the names, and their filling from the computer's copy of the file.
#include "options/music_labels.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/site_files.h"
#include "core/site_model.h"
#include "core/text_cleaning.h"
#include "options/box_values.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "system/files.h"
#include "system/ini.h"
#include "system/ticks.h"

namespace {

const QString kLabel = QStringLiteral("FrmSetup:InitGeneralMus");
const QString kFileName = QStringLiteral("QZ_MUS.ini");

// What a name box holds when its key is missing.
enum class Default { Empty, FreeListName, SubCategoryNumber };

// One group of name boxes: its hidden frame, its section, and its keys: the prefix followed by
// the number on two digits, counted from firstKey for box 0.
struct NameGroup {
    const char* frame;
    const char* section;
    const char* keyPrefix;
    int firstKey;
    int count;
    Default fallback;
};
constexpr std::array<NameGroup, MusicLabels::GroupCount> kNameGroups{{
    {"Divers", "Mus_Lib_Divers", "Lib_", 1, 3, Default::FreeListName},
    {"Couleur", "Mus_Couleur", "Couleur_", 1, 5, Default::Empty},
    {"Puissance", "Mus_Puissance", "Puissance_", 1, 5, Default::Empty},
    {"Style", "Mus_Style", "Style_", 1, 5, Default::Empty},
    {"Type", "Mus_Type", "Type_", 1, 5, Default::Empty},
    {"Tempo", "Mus_Tempo", "Tempo_", 1, 5, Default::Empty},
    {"Sous Catégorie", "Mus_SSCategorie", "SSCategorie_", 0, 9, Default::SubCategoryNumber},
}};
constexpr std::array kFreeListNames{"Fréquence", "Climat", "Nature"};

// The switches: [Mus_Divers] "Valeur_" and the box index on two digits, default "1".
const QString kSwitchSection = QStringLiteral("Mus_Divers");
const QString kSwitchPrefix = QStringLiteral("Valeur_");
const QString kSwitchDefault = QStringLiteral("1");
constexpr std::array kSwitchCaptions{
    "Artiste: Libellé pour le Tri: Prendre le libellé à partir de la fin du nom d'artiste"};

constexpr std::array kMusicTabCaptions{"Morceau",      "Artiste",     "Catégorie/Sujet", "Horloge",
                                       "Semaine",      "Exclusion",   "Groupe",          "Sonorité",
                                       "Voix",         "Fréquence",   "Climat",          "Nature",
                                       "Album",        "Lot",         "Début",           "Fin",
                                       "Auteur",       "Compositeur", "Interprète",      "Label",
                                       "Distributeur", "Podcast"};

QString DefaultName(const NameGroup& group, int index) {
    switch (group.fallback) {
        case Default::FreeListName: return QString::fromUtf8(kFreeListNames[size_t(index)]);
        case Default::SubCategoryNumber:
            return QStringLiteral("Sous Catégorie ") + QString::number(index + 1);
        case Default::Empty: break;
    }
    return {};
}

QString TwoDigits(int number) {
    return Lib_Public::N2S(number, 2, 0, QStringLiteral("0"));
}

// The labels file in a folder of the first base, or empty when that folder is not known: the
// file is then neither copied nor read (never looked for in the current folder).
QString FileIn(const QString& folder) {
    return BlankText::IsBlank(folder) ? QString() : Lib_Public::CheckRep(folder) + kFileName;
}

QGroupBox* Frame(QWidget* parent, const char* title) {
    return new QGroupBox(QString::fromUtf8(title), parent);
}

}  // namespace

MusicLabels::MusicLabels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MusicLabels"));
    for (size_t g = 0; g < kNameGroups.size(); ++g) {
        const NameGroup& group = kNameGroups[g];
        QGroupBox* frame = Frame(this, group.frame);
        for (int i = 0; i < group.count; ++i) {
            auto* box = new QLineEdit(DefaultName(group, i), frame);
            box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(group.section)).arg(i));
            names_[g].push_back(box);
        }
    }
    QGroupBox* divers = Frame(this, "Divers");
    for (size_t i = 0; i < checkMusDivers_.size(); ++i) {
        checkMusDivers_[i] = new QCheckBox(QString::fromUtf8(kSwitchCaptions[i]), divers);
        checkMusDivers_[i]->setObjectName(QStringLiteral("CheckMusDivers_%1").arg(i));
        checkMusDivers_[i]->setChecked(true);
    }
    QGroupBox* slices = Frame(this, "Tranche");
    for (auto& box : texteMusTranche_) box = new QLineEdit(slices);
    QGroupBox* stations = Frame(this, "Libellés courts");
    for (auto& box : texteLibelleStation_) box = new QLineEdit(stations);
    QGroupBox* tabs = Frame(this, "Musique: Onglets visibles");
    for (size_t i = 0; i < checkMusTabVisible_.size(); ++i) {
        checkMusTabVisible_[i] = new QCheckBox(QString::fromUtf8(kMusicTabCaptions[i]), tabs);
        checkMusTabVisible_[i]->setChecked(true);
    }
    QGroupBox* data = Frame(this, "Morceaux: Données visibles");
    for (auto& list : listeMorceauxLigVisibles_) list = new QListWidget(data);
    hide();
}

void MusicLabels::InitGeneralMus() {
    Lib_Public::EntryTrace(kLabel);
    QString source;
    QString target;
    Lib_Public::TrapStep(kLabel, [&] {
        source = FileIn(Site.Bases[0].ConfigFolder);
        target = FileIn(Site.Bases[0].LocalIniFolder);
    });
    // The base's copy is the reference: it replaces the computer's copy at every start.
    Lib_Public::TrapStep(kLabel, [&] {
        if (source.isEmpty() || target.isEmpty()) return;
        if (!Lib_Systeme::File_Exist(source, kLabel, false)) return;
        Lib_Systeme::File_Copy(source, target, Lib_Systeme::FileOp::CopyDefault, 0);
    });
    Lib_Public::TrapStep(kLabel, [] { Lib_Systeme::PumpPending(); });

    const bool wasLoading = Settings.SetupLoading;
    Settings.SetupLoading = true;
    auto fillGroup = [&](size_t g) {
        const NameGroup& group = kNameGroups[g];
        for (int i = 0; i < group.count; ++i) {
            Lib_Public::TrapStep(kLabel, [&] {
                const QString key = QLatin1String(group.keyPrefix) + TwoDigits(group.firstKey + i);
                names_[g][size_t(i)]->setText(Lib_Systeme::LectureIni(
                    target, QLatin1String(group.section), key, DefaultName(group, i)));
            });
        }
    };
    for (size_t g = FreeLists; g <= Tempo; ++g) fillGroup(g);
    for (size_t i = 0; i < checkMusDivers_.size(); ++i) {
        Lib_Public::TrapStep(kLabel, [&] {
            const QString stored = Lib_Systeme::LectureIni(
                target, kSwitchSection, kSwitchPrefix + TwoDigits(int(i)), kSwitchDefault);
            BoxValues::SetValue(checkMusDivers_[i], Lib_Site::NumericInt16(stored));
        });
    }
    fillGroup(SubCategory);
    for (size_t g = Colour; g <= Tempo; ++g) {
        for (int i = 0; i < 5; ++i) {
            Settings.MusicValueNames[g - Colour][size_t(i)] = Name(Group(g), i);
        }
    }
    Settings.SetupLoading = wasLoading;
}

QString MusicLabels::Name(Group group, int index) const {
    if (group < 0 || group >= GroupCount) return {};
    const auto& boxes = names_[size_t(group)];
    if (index < 0 || size_t(index) >= boxes.size()) return {};
    return boxes[size_t(index)]->text();
}

int MusicLabels::Count(Group group) const {
    return group >= 0 && group < GroupCount ? int(names_[size_t(group)].size()) : 0;
}

int MusicLabels::CheckMusDivers(int index) const {
    if (index < 0 || size_t(index) >= checkMusDivers_.size()) return 0;
    return BoxValues::Value(checkMusDivers_[size_t(index)]);
}

QString MusicLabels::TexteMusTranche(int index) const {
    if (index < 0 || size_t(index) >= texteMusTranche_.size()) return {};
    return texteMusTranche_[size_t(index)]->text();
}

QString MusicLabels::TexteLibelleStation(int index) const {
    if (index < 0 || size_t(index) >= texteLibelleStation_.size()) return {};
    return texteLibelleStation_[size_t(index)]->text();
}

int MusicLabels::CheckMusTabVisible(int index) const {
    if (index < 0 || size_t(index) >= checkMusTabVisible_.size()) return 0;
    return BoxValues::Value(checkMusTabVisible_[size_t(index)]);
}

QListWidget* MusicLabels::ListeMorceauxLigVisibles(int index) const {
    if (index < 0 || size_t(index) >= listeMorceauxLigVisibles_.size()) return nullptr;
    return listeMorceauxLigVisibles_[size_t(index)];
}

void MusicLabels::SetName(Group group, int index, const QString& text) {
    if (group < 0 || group >= GroupCount) return;
    auto& boxes = names_[size_t(group)];
    if (index >= 0 && size_t(index) < boxes.size()) boxes[size_t(index)]->setText(text);
}

void MusicLabels::SetTexteMusTranche(int index, const QString& text) {
    if (index >= 0 && size_t(index) < texteMusTranche_.size())
        texteMusTranche_[size_t(index)]->setText(text);
}

void MusicLabels::SetTexteLibelleStation(int index, const QString& text) {
    if (index >= 0 && size_t(index) < texteLibelleStation_.size())
        texteLibelleStation_[size_t(index)]->setText(text);
}

void MusicLabels::SetCheckMusTabVisible(int index, int value) {
    if (index >= 0 && size_t(index) < checkMusTabVisible_.size())
        BoxValues::SetValue(checkMusTabVisible_[size_t(index)], value);
}

void MusicLabels::SetCheckMusDivers(int index, int value) {
    if (index >= 0 && size_t(index) < checkMusDivers_.size())
        BoxValues::SetValue(checkMusDivers_[size_t(index)], value);
}
