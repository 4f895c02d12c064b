// The music labels of music_labels.h: the key table of "QZ_MUS.ini", the values that hold the
// names, and their filling from the computer's copy of the file.
#include "options/music_labels.h"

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

// What a name holds when its key is missing.
enum class Default { Empty, FreeListName, SubCategoryNumber };

// One group of names: its section, and its keys: the prefix followed by the number on two
// digits, counted from firstKey for name 0.
struct NameGroup {
    const char* section;
    const char* keyPrefix;
    int firstKey;
    int count;
    Default fallback;
};
constexpr std::array<NameGroup, MusicLabels::GroupCount> kNameGroups{{
    {"Mus_Lib_Divers", "Lib_", 1, 3, Default::FreeListName},
    {"Mus_Couleur", "Couleur_", 1, 5, Default::Empty},
    {"Mus_Puissance", "Puissance_", 1, 5, Default::Empty},
    {"Mus_Style", "Style_", 1, 5, Default::Empty},
    {"Mus_Type", "Type_", 1, 5, Default::Empty},
    {"Mus_Tempo", "Tempo_", 1, 5, Default::Empty},
    {"Mus_SSCategorie", "SSCategorie_", 0, 9, Default::SubCategoryNumber},
}};
constexpr std::array kFreeListNames{"Fréquence", "Climat", "Nature"};

// The switches: [Mus_Divers] "Valeur_" and the box index on two digits, default "1".
const QString kSwitchSection = QStringLiteral("Mus_Divers");
const QString kSwitchPrefix = QStringLiteral("Valeur_");
const QString kSwitchDefault = QStringLiteral("1");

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

// A text box's longest text: what a name keeps of a longer one, as the box it stands for would.
constexpr qsizetype kBoxMaxLength = 32767;

QString BoxText(const QString& text) {
    return text.left(kBoxMaxLength);
}

// The name a value is refused under, as its box was named.
QString SwitchName(size_t index) {
    return QStringLiteral("CheckMusDivers_%1").arg(index);
}

}  // namespace

MusicLabels::MusicLabels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MusicLabels"));
    for (size_t g = 0; g < kNameGroups.size(); ++g) {
        const NameGroup& group = kNameGroups[g];
        names_[g].reserve(size_t(group.count));
        for (int i = 0; i < group.count; ++i) names_[g].push_back(DefaultName(group, i));
    }
    checkMusDivers_.fill(1);
    checkMusTabVisible_.fill(1);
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
                names_[g][size_t(i)] = BoxText(Lib_Systeme::LectureIni(
                    target, QLatin1String(group.section), key, DefaultName(group, i)));
            });
        }
    };
    for (size_t g = FreeLists; g <= Tempo; ++g) fillGroup(g);
    for (size_t i = 0; i < checkMusDivers_.size(); ++i) {
        Lib_Public::TrapStep(kLabel, [&] {
            const QString stored = Lib_Systeme::LectureIni(
                target, kSwitchSection, kSwitchPrefix + TwoDigits(int(i)), kSwitchDefault);
            checkMusDivers_[i] = BoxValues::Checked(Lib_Site::NumericInt16(stored), SwitchName(i));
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
    return boxes[size_t(index)];
}

int MusicLabels::Count(Group group) const {
    return group >= 0 && group < GroupCount ? int(names_[size_t(group)].size()) : 0;
}

int MusicLabels::CheckMusDivers(int index) const {
    if (index < 0 || size_t(index) >= checkMusDivers_.size()) return 0;
    return checkMusDivers_[size_t(index)];
}

QString MusicLabels::TexteMusTranche(int index) const {
    if (index < 0 || size_t(index) >= texteMusTranche_.size()) return {};
    return texteMusTranche_[size_t(index)];
}

QString MusicLabels::TexteLibelleStation(int index) const {
    if (index < 0 || size_t(index) >= texteLibelleStation_.size()) return {};
    return texteLibelleStation_[size_t(index)];
}

int MusicLabels::CheckMusTabVisible(int index) const {
    if (index < 0 || size_t(index) >= checkMusTabVisible_.size()) return 0;
    return checkMusTabVisible_[size_t(index)];
}

QListWidget* MusicLabels::ListeMorceauxLigVisibles(int index) const {
    if (index < 0 || size_t(index) >= listeMorceauxLigVisibles_.size()) return nullptr;
    QListWidget*& list = listeMorceauxLigVisibles_[size_t(index)];
    // Made only for the sheet that reads it, hidden with the rest.
    if (list == nullptr) list = new QListWidget(const_cast<MusicLabels*>(this));
    return list;
}

void MusicLabels::SetName(Group group, int index, const QString& text) {
    if (group < 0 || group >= GroupCount) return;
    auto& boxes = names_[size_t(group)];
    if (index >= 0 && size_t(index) < boxes.size()) boxes[size_t(index)] = BoxText(text);
}

void MusicLabels::SetTexteMusTranche(int index, const QString& text) {
    if (index >= 0 && size_t(index) < texteMusTranche_.size())
        texteMusTranche_[size_t(index)] = BoxText(text);
}

void MusicLabels::SetTexteLibelleStation(int index, const QString& text) {
    if (index >= 0 && size_t(index) < texteLibelleStation_.size())
        texteLibelleStation_[size_t(index)] = BoxText(text);
}

void MusicLabels::SetCheckMusTabVisible(int index, int value) {
    if (index >= 0 && size_t(index) < checkMusTabVisible_.size())
        checkMusTabVisible_[size_t(index)] = BoxValues::Checked(value, {});
}

void MusicLabels::SetCheckMusDivers(int index, int value) {
    if (index >= 0 && size_t(index) < checkMusDivers_.size())
        checkMusDivers_[size_t(index)] = BoxValues::Checked(value, SwitchName(size_t(index)));
}
