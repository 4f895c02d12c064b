// The "Podcast" page of podcast_settings.h: the table of its controls with their keys and
// defaults, the two panels, the language and encoding lists, the load and the save.
#include "options/podcast_settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <stdexcept>
#include <string>

#include "core/error_reporter.h"
#include "core/site_files.h"
#include "options/feed_lists.h"
#include "options/frm_setup.h"
#include "state/settings_state.h"
#include "system/ini.h"

namespace {

// Builds the podcast options page from one table, kKeys, and uses that same table to load the
// controls from a settings file and to save them back. The constructor makes one widget per row
// and stores it in texts_ or lists_, where the load, the save and the accessors find it by its
// enum value. InitSettingsPodcast fills the lists before it chooses their stored entries. Changes
// to a control raise the shared Podcast dirty flag unless a setup load is under way; a finished
// load or a fully successful save clears it.
const QString kInitLabel = QStringLiteral("FrmSetup:InitSettingsPodcast");
const QString kSaveLabel = QStringLiteral("FrmSetup:SaveSettingsPodcast");
const QString kLangueLabel = QStringLiteral("FrmSetup:InitGeneralComboLangue");
const QString kEncodageLabel = QStringLiteral("FrmSetup:InitGeneralComboEncodage");

// The GIE post's address until the station sets its own; the group's server has no public host.
constexpr const char* kDefaultGieUrl = "http://gie.invalid/cgi-bin/gen_audio.pl";
// The only entry of the GIE format list, so the index stored for that list can only be 0, or -1
// for no choice.
constexpr const char* kGieFormat = "mp3 44100 Hz 128 Kbits/s";

// One control of the page, in the load and save order: a text box or a list, its place in the
// page's arrays, its label, its panel (0 "Standard", 1 "GIE"), its key and its default.
enum class Kind { Text, List };
// The kind decides which array control indexes: texts_ for Text, lists_ for List. The fallback
// goes through the same path as a value read from the file, so for a list it is an entry's index
// written as text.
struct PodcastKey {
    Kind kind;
    int control;
    const char* name;
    const char* label;
    int panel;
    const char* section;
    const char* key;
    const char* fallback;
};

// Text boxes.
enum : int {
    kNomRadio,
    kProprietaire,
    kWebSite,
    kWebMaster,
    kCopyRight,
    kEditeur,
    kEmail,
    kGenerateur,
    // kGieUrl must stay right after this one, because TextePodcastGIE adds its index to kGieId.
    kGieId,
    kGieUrl,
    kTextCount
};
// Lists.
enum : int { kLangue, kEncodage, kGieFormatList, kListCount };
// A control added to either enum changes a count and stops the build here, so that the arrays get
// resized with it.
static_assert(kTextCount == 10 && kListCount == 3, "the arrays of podcast_settings.h");

// Row order is also the order of the form's rows, of the load and of the save. Every enum value
// needs its row, since the constructor creates widgets from this table alone and the accessors use
// them without a check.
constexpr PodcastKey kKeys[] = {
    {Kind::Text, kNomRadio, "TexteNomRadio", "Nom de la radio", 0, "Radio", "Nom", ""},
    {Kind::Text, kProprietaire, "TexteProprietaireRadio", "Propriétaire", 0, "Radio",
     "Proprietaire", ""},
    {Kind::Text, kWebSite, "TexteDefaultWebSite", "Site Web", 0, "Radio", "WebSite", ""},
    {Kind::List, kLangue, "ComboEmissionLangue", "Langue", 0, "Radio", "Langue", "33"},
    {Kind::List, kEncodage, "ComboEmissionEncodage", "Encodage", 0, "Radio", "Encodage", "108"},
    {Kind::Text, kWebMaster, "TexteEmissionWebMaster", "WebMaster", 0, "Emission", "WebMaster", ""},
    {Kind::Text, kCopyRight, "TexteEmissionCopyRight", "Copyright", 0, "Emission", "CopyRight", ""},
    {Kind::Text, kEditeur, "TexteEmissionEditeur", "Editeur", 0, "Emission", "Editeur", ""},
    {Kind::Text, kEmail, "TexteEmissionEmail", "Email", 0, "Emission", "Email", ""},
    {Kind::Text, kGenerateur, "TexteEmissionGenerateur", "Générateur", 0, "Emission", "Generateur",
     ""},
    {Kind::Text, kGieId, "TextePodcastGIE_0", "Id de la Radio", 1, "Podcast_GIE", "Id", ""},
    {Kind::Text, kGieUrl, "TextePodcastGIE_1", "URL", 1, "Podcast_GIE", "URL", kDefaultGieUrl},
    {Kind::List, kGieFormatList, "ComboPodcastGIE_0", "Format audio", 1, "Podcast_GIE",
     "SoundFormat", "0"},
};

// Labels and defaults may hold accents, as "Propriétaire" does, and must be decoded as UTF-8;
// QLatin1String would turn each accented letter into two wrong ones. It is used only where the
// table's text is plain ASCII.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void MarkChanged() {
    if (!Settings.SetupLoading) Settings.SettingsDirtyFlags.Podcast = true;
}

// Empties list and adds entries; a failing entry is reported under label and the next one added.
template <size_t N>
void Fill(QComboBox& list, const std::array<const char*, N>& entries, int chosen,
          const QString& label) {
    Lib_Public::EntryTraceScreen(label);
    list.clear();
    // An entry that fails leaves no gap: those after it move up by one, and stored indexes beyond
    // it then point to other entries.
    for (const char* entry : entries) {
        Lib_Public::TrapStep(label, [&] { list.addItem(Text(entry)); });
    }
    list.setCurrentIndex(chosen);
}

// Chooses a stored index; -1 chooses nothing, an index the list does not hold is refused (the
// list keeps its entry) and reported by the caller's trap.
void Choose(QComboBox& list, const QString& stored) {
    // The check comes before the list is touched. With one entry, "0" and "-1" pass while "1"
    // throws, since 1 is not below the count. Left to itself, QComboBox would take an index past
    // the end as no choice, and the next save would store -1.
    const int index = Lib_Site::NumericInt16(stored);
    if (index < -1 || index >= list.count()) {
        throw std::invalid_argument("Invalid property value: " + std::to_string(index) + " (" +
                                    list.objectName().toStdString() + ")");
    }
    list.setCurrentIndex(index);
}

}  // namespace

// The dialog owns this object, while the page's layout gives the panels and controls their parent
// widgets. The lists are still empty when the constructor ends; InitSettingsPodcast fills them.
PodcastSettings::PodcastSettings(FrmSetup& dialog, QWidget* page) : QObject(&dialog) {
    auto* layout = new QHBoxLayout(page);
    std::array<QFormLayout*, 2> forms{};
    const std::array panels{std::pair{"Standard", "MyFramePodcast_0"},
                            std::pair{"GIE", "MyFramePodcast_1"}};
    for (size_t i = 0; i < panels.size(); ++i) {
        auto* panel = new QGroupBox(Text(panels[i].first));
        panel->setObjectName(QLatin1String(panels[i].second));
        forms[i] = new QFormLayout(panel);
        layout->addWidget(panel, 0, Qt::AlignTop);
    }
    for (const PodcastKey& key : kKeys) {
        QWidget* control = nullptr;
        if (key.kind == Kind::Text) {
            auto* box = new QLineEdit;
            connect(box, &QLineEdit::textChanged, this, [] { MarkChanged(); });
            texts_[size_t(key.control)] = box;
            control = box;
        } else {
            auto* list = new QComboBox;
            // This fires for changes made by code as well as by the user: the first entry added to
            // an empty list moves the index from -1 to 0. MarkChanged therefore looks at
            // SetupLoading.
            connect(list, &QComboBox::currentIndexChanged, this, [] { MarkChanged(); });
            lists_[size_t(key.control)] = list;
            control = list;
        }
        control->setObjectName(QLatin1String(key.name));
        forms[size_t(key.panel)]->addRow(Text(key.label), control);
    }
}

void PodcastSettings::InitGeneralComboLangue(QComboBox& list) {
    Fill(list, FeedLists::kLanguages, FeedLists::kDefaultLanguage, kLangueLabel);
}

void PodcastSettings::InitGeneralComboEncodage(QComboBox& list) {
    Fill(list, FeedLists::kEncodings, FeedLists::kDefaultEncoding, kEncodageLabel);
}

void PodcastSettings::InitSettingsPodcast(const QString& file) {
    Lib_Public::EntryTrace(kInitLabel);
    // Both lists must be full before the loop below reads their keys, or Choose would refuse every
    // stored index from 0 up. Each step has its own trap, so a bad value costs one control and the
    // others still load.
    Lib_Public::TrapStep(kInitLabel, [&] { InitGeneralComboLangue(*lists_[kLangue]); });
    Lib_Public::TrapStep(kInitLabel, [&] { InitGeneralComboEncodage(*lists_[kEncodage]); });
    bool formatsFilled = false;
    for (const PodcastKey& key : kKeys) {
        // The GIE panel's audio-format list gets its one entry when the panel's turn comes.
        if (key.panel == 1 && !formatsFilled) {
            // Set before the attempt, so a failed fill is not tried again at the next GIE row. The
            // first GIE row comes ahead of the format list's own, which finds its entry in place.
            formatsFilled = true;
            Lib_Public::TrapStep(kInitLabel, [&] {
                QComboBox& formats = *lists_[kGieFormatList];
                formats.clear();
                formats.addItem(QLatin1String(kGieFormat));
                formats.setCurrentIndex(0);
            });
        }
        Lib_Public::TrapStep(kInitLabel, [&] {
            // A missing file gives every default; no file at all (no base folder) as well.
            const QString fallback = Text(key.fallback);
            const QString value = file.isEmpty()
                                      ? fallback
                                      : Lib_Systeme::LectureIni(file, QLatin1String(key.section),
                                                                QLatin1String(key.key), fallback);
            if (key.kind == Kind::Text) {
                texts_[size_t(key.control)]->setText(value);
            } else {
                // When the stored index is refused, the list keeps the default entry that its
                // filling chose.
                Choose(*lists_[size_t(key.control)], value);
            }
        });
    }
    // Cleared last, because filling the controls may itself have raised the flag if SetupLoading
    // was off. A freshly loaded page counts as unchanged.
    Settings.SettingsDirtyFlags.Podcast = false;
}

void PodcastSettings::SaveSettingsPodcast(const QString& file, SettingsSave& save) {
    Lib_Public::EntryTrace(kSaveLabel);
    // Without the base's file (reported by whoever named it) nothing is saved: the group stays
    // changed.
    if (file.isEmpty()) return;
    // The flag falls only when WriteAll reports success; after a failure the page still counts as
    // changed and can be saved again.
    if (save.WriteAll(kSaveLabel, [&] { return StoredPodcast(file); })) {
        Settings.SettingsDirtyFlags.Podcast = false;
    }
}

StoredSettings PodcastSettings::StoredPodcast(const QString& file) const {
    StoredSettings settings;
    for (const PodcastKey& key : kKeys) {
        // Every row is written, changed or not. A list is stored as its index, so entry 33 becomes
        // "33", and a list with no choice gives "-1", which Choose accepts at the next load.
        const QString value = key.kind == Kind::Text
                                  ? texts_[size_t(key.control)]->text()
                                  : QString::number(lists_[size_t(key.control)]->currentIndex());
        settings.append({file, QLatin1String(key.section), QLatin1String(key.key), value});
    }
    return settings;
}

// The settings.

QString PodcastSettings::TexteNomRadio() const {
    return texts_[kNomRadio]->text();
}
// Like the other setters, this goes through the widget, so it marks the page changed just as
// typing does. Setting the text already there emits no signal and marks nothing.
void PodcastSettings::SetTexteNomRadio(const QString& text) {
    texts_[kNomRadio]->setText(text);
}
QString PodcastSettings::TexteProprietaireRadio() const {
    return texts_[kProprietaire]->text();
}
void PodcastSettings::SetTexteProprietaireRadio(const QString& text) {
    texts_[kProprietaire]->setText(text);
}
QString PodcastSettings::TexteDefaultWebSite() const {
    return texts_[kWebSite]->text();
}
void PodcastSettings::SetTexteDefaultWebSite(const QString& text) {
    texts_[kWebSite]->setText(text);
}
int PodcastSettings::ComboEmissionLangue() const {
    return lists_[kLangue]->currentIndex();
}
// The index is not checked as Choose does: QComboBox answers one outside the list by clearing the
// choice, and ComboEmissionLangue then gives -1.
void PodcastSettings::SetComboEmissionLangue(int index) {
    lists_[kLangue]->setCurrentIndex(index);
}
QString PodcastSettings::ComboEmissionLangueText() const {
    return lists_[kLangue]->currentText();
}
int PodcastSettings::ComboEmissionEncodage() const {
    return lists_[kEncodage]->currentIndex();
}
void PodcastSettings::SetComboEmissionEncodage(int index) {
    lists_[kEncodage]->setCurrentIndex(index);
}
QString PodcastSettings::TexteEmissionWebMaster() const {
    return texts_[kWebMaster]->text();
}
void PodcastSettings::SetTexteEmissionWebMaster(const QString& text) {
    texts_[kWebMaster]->setText(text);
}
QString PodcastSettings::TexteEmissionCopyRight() const {
    return texts_[kCopyRight]->text();
}
void PodcastSettings::SetTexteEmissionCopyRight(const QString& text) {
    texts_[kCopyRight]->setText(text);
}
QString PodcastSettings::TexteEmissionEditeur() const {
    return texts_[kEditeur]->text();
}
void PodcastSettings::SetTexteEmissionEditeur(const QString& text) {
    texts_[kEditeur]->setText(text);
}
QString PodcastSettings::TexteEmissionEmail() const {
    return texts_[kEmail]->text();
}
void PodcastSettings::SetTexteEmissionEmail(const QString& text) {
    texts_[kEmail]->setText(text);
}
QString PodcastSettings::TexteEmissionGenerateur() const {
    return texts_[kGenerateur]->text();
}
void PodcastSettings::SetTexteEmissionGenerateur(const QString& text) {
    texts_[kGenerateur]->setText(text);
}
// The index must be 0 for the station's id or 1 for the URL: kGieId is 8, so 1 reaches slot 9,
// kGieUrl, the last text box.
QString PodcastSettings::TextePodcastGIE(int index) const {
    return texts_[size_t(kGieId + index)]->text();
}
void PodcastSettings::SetTextePodcastGIE(int index, const QString& text) {
    texts_[size_t(kGieId + index)]->setText(text);
}
// Only index 0 is valid, as kGieFormatList is the last of the three lists.
int PodcastSettings::ComboPodcastGIE(int index) const {
    return lists_[size_t(kGieFormatList + index)]->currentIndex();
}
void PodcastSettings::SetComboPodcastGIE(int index, int entry) {
    lists_[size_t(kGieFormatList + index)]->setCurrentIndex(entry);
}
