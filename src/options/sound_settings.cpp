// The "Son" page of sound_settings.h: its level, buffer and effect controls, the table of the
// effect keys with their defaults, the load and save of those keys, the output nature and device
// choices, and the look for the outside converter.
#include "options/sound_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/settings_files.h"
#include "core/site_files.h"
#include "options/box_values.h"
#include "options/checked_box.h"
#include "options/frm_setup.h"
#include "sound/output_pipes.h"
#include "state/settings_state.h"
#include "state/sound_state.h"
#include "system/converter_lookup.h"
#include "system/ini.h"

namespace {

const QString kInitLabel = QStringLiteral("FrmSetup:InitSettingsConvert");
const QString kSaveLabel = QStringLiteral("FrmSetup:SaveSettingsConvert");
const QString kRegisterLabel = QStringLiteral("FrmSetup:InitRegisterConvert");
const QString kNatureLabel = QStringLiteral("FrmSetup:ComboNatureTrancheOut_Click");
const QString kDeviceLabel = QStringLiteral("FrmSetup:ComboPeripheriqueOut_Click");
const QString kAnalogLabel = QStringLiteral("FrmSetup:SliderAnalogLevelOut_Scroll");
const QString kDigitalLabel = QStringLiteral("FrmSetup:SliderDigitalLevelOut_Scroll");
const QString kTabsLabel = QStringLiteral("FrmSetup:SftTabsSon_Switched");
const QString kTabsOutLabel = QStringLiteral("FrmSetup:SftTabsSonOut_Switched");

// List indexes of the nature combo.
constexpr int kNatureDirectX = 1;
constexpr int kNaturePcxTools = 2;

// A slider's range and steps.
struct SliderDesign {
    int minimum;
    int maximum;
    int largeStep;
    int tickEvery;
};
constexpr SliderDesign kAnalogLevel{-100, 0, 10, 10};
constexpr SliderDesign kDigitalLevel{-110, 18, 10, 10};
constexpr std::array<SliderDesign, 2> kNormalisationSliders{{{-40, 0, 5, 5}, {-12, 12, 5, 5}}};

// The effect keys in load and save order. control indexes the member array of its kind; a
// slider's default is its current value (no fallback text).
enum class Kind { Box, Text, Option, Slider };
struct EffectKey {
    const char* section;
    const char* key;
    const char* fallback;
    Kind kind;
    size_t control;
};
constexpr std::array<EffectKey, 11> kEffectKeys{{
    {"Effet_Cut", "Active", "0", Kind::Box, 0},
    {"Effet_Cut", "Debut", "0", Kind::Box, 1},
    {"Effet_Cut", "Fin", "0", Kind::Box, 2},
    {"Effet_Cut", "SeuildB", "-50", Kind::Text, 0},
    {"Effet_Cut", "SeuilDuree", "100", Kind::Text, 1},
    {"Effet_Cut", "Silence", "0", Kind::Option, 0},
    {"Effet_Normalisation", "Active", "0", Kind::Box, 3},
    {"Effet_Normalisation", "Nature", "0", Kind::Option, 1},
    {"Effet_Normalisation", "ValeurDesiree", nullptr, Kind::Slider, 0},
    {"Effet_Normalisation", "ValeurFixe", nullptr, Kind::Slider, 1},
    {"Effet_Normalisation", "ValeurMax", "8", Kind::Text, 2},
}};

// What the number boxes take: the range the caption states, or else what the converter can use
// (a threshold of 0 dB or more makes the whole sound one silence; a gain past 40 dB is beyond
// what the adaptive normalisation applies).
constexpr CheckedBox::Range kBufferLength{100, 5000, false, "Taille du buffer",
                                          "un nombre entier de millisecondes de 100 à 5000"};
constexpr CheckedBox::Range kSilenceLevel{-120, -1, false, "Toute valeur en dessous de",
                                          "un nombre entier de dB de -120 à -1"};
constexpr CheckedBox::Range kSilenceDuration{1, 60000, false, "Seuil de déclenchement",
                                             "un nombre entier de millisecondes de 1 à 60000"};
constexpr CheckedBox::Range kLargestGain{0, 40, false, "Amplification maximale",
                                         "un nombre entier de dB de 0 à 40"};
// In the order of the page's texts.
constexpr std::array<const CheckedBox::Range*, 3> kTextRanges{&kSilenceLevel, &kSilenceDuration,
                                                              &kLargestGain};

constexpr std::array kTrimCaptions{"Silence digital", "Toute valeur en dessous de"};
constexpr std::array kNormaliseCaptions{
    "Recherche de la valeur maximum et cette valeur est remontée à la valeur désirée (en dB)",
    "Calcule le volume moyen et ce calcul est remonté à la valeur désirée (en dB)",
    "Analyse et correction différenciée sur tout le fichier (remonte les parties calmes comme un "
    "loudness)",
    "Amplification fixe de -12 dB à + 12 dB"};

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

QSlider* Slider(const SliderDesign& design, const QString& name) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setRange(design.minimum, design.maximum);
    slider->setSingleStep(1);
    slider->setPageStep(design.largeStep);
    slider->setTickInterval(design.tickEvery);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(0);
    return slider;
}

QLineEdit* Box(const QString& name, const QString& text = {}) {
    auto* box = new QLineEdit(text);
    box->setObjectName(name);
    box->setMaximumWidth(80);
    return box;
}

QCheckBox* Check(const char* caption, const QString& name) {
    auto* box = new QCheckBox(Text(caption));
    box->setObjectName(name);
    return box;
}

// The panel that the page laid out empty for this group. Should the page lack it, the controls
// still exist, unseen, so that the settings load and save all the same.
QGroupBox* Panel(FrmSetup& dialog, const char* name) {
    auto* panel = dialog.findChild<QGroupBox*>(QLatin1String(name));
    if (panel != nullptr) return panel;
    panel = new QGroupBox(&dialog);
    panel->setObjectName(QLatin1String(name));
    panel->hide();
    return panel;
}

// A row of a label, a control and its unit.
QHBoxLayout* Row(const char* label, QWidget* control, const char* unit) {
    auto* row = new QHBoxLayout;
    if (label != nullptr) row->addWidget(new QLabel(Text(label)));
    row->addWidget(control);
    if (unit != nullptr) row->addWidget(new QLabel(Text(unit)));
    row->addStretch();
    return row;
}

// A value the control cannot take is refused as an invalid property value (reported by the
// caller's trap); the control keeps its state.
[[noreturn]] void Refuse(const QString& what, int value) {
    throw std::invalid_argument("Invalid property value: " + std::to_string(value) + " (" +
                                what.toStdString() + ")");
}

}  // namespace

// The page's controls as the output layer fills and reads them when it opens pipe 0.
class SoundSettings::PipeControls final : public Lib_DirectX::OutputControls {
public:
    explicit PipeControls(SoundSettings& page) : page_(page) {}

    void ClearDevices() override { Devices()->clear(); }
    void AddDevice(const QString& name, int device) override { Devices()->addItem(name, device); }
    int DeviceLineCount() const override { return Devices()->count(); }
    QString DeviceLineText(int line) const override { return Devices()->itemText(line); }
    void SelectDevice(int line) override { Devices()->setCurrentIndex(line); }
    QString SelectedDeviceText() const override { return Devices()->currentText(); }
    // A length put into the box without being typed is put back before the player gets it.
    QString BufferLengthText() const override {
        page_.bufferCheck_->Check();
        return page_.texteTailleBuffer_->text();
    }
    int AnalogLevel() const override { return page_.sliderAnalog_->value(); }
    void ResetLevels() override {
        page_.sliderDigital_->setValue(0);
        page_.sliderAnalog_->setValue(0);
    }

private:
    QComboBox* Devices() const { return page_.dialog_.ComboPeripheriqueOut(); }

    SoundSettings& page_;
};

SoundSettings::SoundSettings(FrmSetup& dialog)
    : QObject(&dialog), dialog_(dialog), pipeControls_(std::make_unique<PipeControls>(*this)) {
    comboNature_ = dialog.findChild<QComboBox*>(QStringLiteral("ComboNatureTrancheOut_0"));
    BuildLevels();
    BuildBuffer();
    BuildEffects();
    ConnectHandlers();
    CheckNumbers();
    Lib_DirectX::SetOutputControls(pipeControls_.get());
}

SoundSettings::~SoundSettings() {
    if (&Lib_DirectX::Controls() == pipeControls_.get()) Lib_DirectX::SetOutputControls(nullptr);
}

void SoundSettings::BuildLevels() {
    sliderAnalog_ = Slider(kAnalogLevel, QStringLiteral("SliderAnalogLevelOut_0"));
    sliderDigital_ = Slider(kDigitalLevel, QStringLiteral("SliderDigitalLevelOut_0"));
    auto* levels = new QFormLayout(Panel(dialog_, "MyFrameSon_0"));
    levels->addRow(QStringLiteral("Analogique"), sliderAnalog_);
    levels->addRow(QStringLiteral("Numérique"), sliderDigital_);
}

void SoundSettings::BuildBuffer() {
    texteTailleBuffer_ = Box(QStringLiteral("TexteTailleBuffer"), QStringLiteral("500"));
    auto* directX = new QVBoxLayout(Panel(dialog_, "MyFrameSon_3"));
    directX->addLayout(Row("Taille du buffer (de 100 à 5000)", texteTailleBuffer_, "ms"));
    directX->addStretch();
}

void SoundSettings::BuildEffects() {
    checks_[0] = Check("Actif", QStringLiteral("CheckEffectActif_0"));
    checks_[1] =
        Check("Couper le silence au début du fichier", QStringLiteral("CheckEffetCutDebut"));
    checks_[2] = Check("Couper le silence à la fin du fichier", QStringLiteral("CheckEffetCutFin"));
    checks_[3] = Check("Actif", QStringLiteral("CheckEffectActif_1"));
    texts_[0] = Box(QStringLiteral("TexteEffetCutSeuil_0"));
    texts_[1] = Box(QStringLiteral("TexteEffetCutSeuil_1"));
    texts_[2] = Box(QStringLiteral("TexteEffetNormalisationMax"));
    for (size_t i = 0; i < sliders_.size(); ++i) {
        sliders_[i] =
            Slider(kNormalisationSliders[i], QStringLiteral("SliderEffetNormalisation_%1").arg(i));
    }
    auto optionGroup = [this](const auto& captions, const QString& name) {
        auto* group = new QButtonGroup(this);
        group->setObjectName(name);
        for (size_t i = 0; i < captions.size(); ++i) {
            auto* button = new QRadioButton(Text(captions[i]));
            button->setObjectName(name + QStringLiteral("_%1").arg(i));
            group->addButton(button, int(i));
        }
        return group;
    };
    options_[0] = optionGroup(kTrimCaptions, QStringLiteral("OptionEffetTrim"));
    options_[1] = optionGroup(kNormaliseCaptions, QStringLiteral("OptionEffetNormalise"));
    options_[0]->button(0)->setChecked(true);

    QGroupBox* cut = Panel(dialog_, "MyFrameSon_13");
    auto* cutLayout = new QVBoxLayout(cut);
    cutLayout->addWidget(checks_[0]);
    cutLayout->addWidget(checks_[1]);
    cutLayout->addWidget(checks_[2]);
    cutLayout->addLayout(Row("Seuil de déclenchement", texts_[1], "ms"));
    cutLayout->addWidget(new QLabel(QStringLiteral("Un silence correspond à:")));
    cutLayout->addWidget(options_[0]->button(0));
    QHBoxLayout* below = Row(nullptr, options_[0]->button(1), nullptr);
    below->insertWidget(1, texts_[0]);
    below->insertWidget(2, new QLabel(QStringLiteral("dB")));
    cutLayout->addLayout(below);
    cutLayout->addStretch();

    QGroupBox* normalisation = Panel(dialog_, "MyFrameSon_14");
    auto* normLayout = new QVBoxLayout(normalisation);
    normLayout->addWidget(checks_[3]);
    // The long captions wrap beside their buttons instead of running out of the panel.
    for (QAbstractButton* button : options_[1]->buttons()) {
        auto* caption = new QLabel(button->text());
        caption->setWordWrap(true);
        caption->setBuddy(button);
        button->setAccessibleName(button->text());
        button->setText({});
        auto* line = new QHBoxLayout;
        line->addWidget(button, 0, Qt::AlignTop);
        line->addWidget(caption, 1);
        normLayout->addLayout(line);
    }
    normLayout->addLayout(Row(nullptr, sliders_[1], "dB"));
    normLayout->addLayout(Row("Valeur désirée (en dB)", sliders_[0], nullptr));
    normLayout->addLayout(Row("Amplification maximale", texts_[2], "dB"));
    normLayout->addStretch();
    cut->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    // Shown but closed until the converter that applies them is found.
    SetEffectPanelsEnabled(false);
}

void SoundSettings::ConnectHandlers() {
    connect(sliderAnalog_, &QSlider::valueChanged, this, [this] { SliderAnalogLevelOut_Scroll(); });
    connect(sliderDigital_, &QSlider::valueChanged, this,
            [this] { SliderDigitalLevelOut_Scroll(); });
    if (auto* tabs = dialog_.findChild<QTabWidget*>(QStringLiteral("SftTabsSon"))) {
        connect(tabs, &QTabWidget::currentChanged, this, [this] { SftTabsSon_Switched(); });
    }
    if (auto* tabs = dialog_.findChild<QTabWidget*>(QStringLiteral("SftTabsSonOut"))) {
        connect(tabs, &QTabWidget::currentChanged, this, [this] { SftTabsSonOut_Switched(); });
    }

    // Every effect control marks the effect settings changed, the start-of-file cut too: a
    // change the user made must reach the file at the next save.
    for (QCheckBox* box : checks_) {
        connect(box, &QCheckBox::stateChanged, this, [this] { MarkEffectChanged(); });
    }
    for (QLineEdit* box : texts_) {
        connect(box, &QLineEdit::textChanged, this, [this] { MarkEffectChanged(); });
    }
    for (QButtonGroup* group : options_) {
        connect(group, &QButtonGroup::idToggled, this, [this] { MarkEffectChanged(); });
    }
    for (QSlider* slider : sliders_) {
        connect(slider, &QSlider::valueChanged, this, [this] { MarkEffectChanged(); });
    }
}

void SoundSettings::CheckNumbers() {
    auto title = [this] { return dialog_.windowTitle(); };
    bufferCheck_ = new CheckedBox(texteTailleBuffer_, kBufferLength, title);
    for (size_t i = 0; i < texts_.size(); ++i) {
        textChecks_[i] = new CheckedBox(texts_[i], *kTextRanges[i], title);
    }
}

void SoundSettings::InitSettingsConvert() {
    Lib_Public::EntryTrace(kInitLabel);
    const QString file = SettingsFile();
    for (size_t i = 0; i < kEffectKeys.size(); ++i) {
        Lib_Public::TrapStep(kInitLabel, [&] { LoadKey(file, i); });
    }
}

void SoundSettings::LoadKey(const QString& file, size_t index) {
    const EffectKey& key = kEffectKeys[index];
    const QString section = QLatin1String(key.section);
    const QString name = QLatin1String(key.key);
    switch (key.kind) {
        case Kind::Box: {
            const QString text = Lib_Systeme::LectureIni(file, section, name, Text(key.fallback));
            BoxValues::SetValue(checks_[key.control], Lib_Site::NumericInt16(text));
            break;
        }
        case Kind::Text:
            texts_[key.control]->setText(
                Lib_Systeme::LectureIni(file, section, name, Text(key.fallback)));
            break;
        case Kind::Option: {
            const QString text = Lib_Systeme::LectureIni(file, section, name, Text(key.fallback));
            SelectOption(key.control, Lib_Site::NumericInt16(text));
            break;
        }
        case Kind::Slider: {
            QSlider* slider = sliders_[key.control];
            const QString text =
                Lib_Systeme::LectureIni(file, section, name, QString::number(slider->value()));
            const int value = Lib_Site::NumericInt16(text);
            // The slider would quietly clamp a value out of its range: refuse it instead.
            if (value < slider->minimum() || value > slider->maximum()) {
                Refuse(slider->objectName(), value);
            }
            slider->setValue(value);
            break;
        }
    }
}

void SoundSettings::SaveSettingsConvert(SettingsSave& save) {
    Lib_Public::EntryTrace(kSaveLabel);
    // A number out of range that reached a box without being typed is put back, not stored.
    for (CheckedBox* check : textChecks_) Lib_Public::TrapStep(kSaveLabel, [&] { check->Check(); });
    // A value that did not reach the file keeps the group changed: the next save tries again.
    if (save.WriteAll(kSaveLabel, [this] { return StoredEffects(); })) {
        Settings.SettingsDirtyFlags.Effect = false;
    }
}

StoredSettings SoundSettings::StoredEffects() const {
    const QString file = SettingsFile();
    StoredSettings settings;
    for (size_t i = 0; i < kEffectKeys.size(); ++i) {
        // With no button of an option group selected the file keeps what it has.
        if (const std::optional<QString> value = StoredValue(i)) {
            settings.append({file, QLatin1String(kEffectKeys[i].section),
                             QLatin1String(kEffectKeys[i].key), *value});
        }
    }
    return settings;
}

std::optional<QString> SoundSettings::StoredValue(size_t index) const {
    const EffectKey& key = kEffectKeys[index];
    switch (key.kind) {
        case Kind::Box: return QString::number(BoxValues::Value(checks_[key.control]));
        case Kind::Text: return texts_[key.control]->text();
        case Kind::Option: {
            const int selected = options_[key.control]->checkedId();
            if (selected < 0) return std::nullopt;
            return QString::number(selected);
        }
        case Kind::Slider: return QString::number(sliders_[key.control]->value());
    }
    return std::nullopt;
}

void SoundSettings::SelectOption(size_t group, int index) {
    QAbstractButton* button = options_[group]->button(index);
    if (button == nullptr) Refuse(options_[group]->objectName(), index);
    button->setChecked(true);
}

// The outside converter of this platform is the "ffmpeg" program, which applies every effect
// control whenever it converts: once it is found, the effect panels open for editing. Without it
// they stay shown but closed, since nothing would apply what they hold. The log names the program
// found, in place of its version, or says that none is: a podcast that cannot be converted later
// has its reason there.
void SoundSettings::InitRegisterConvert() {
    Lib_Public::EntryTrace(kRegisterLabel);
    Lib_Public::TrapStep(kRegisterLabel, [this] {
        int16_t kind = 0;
        QString converter;
        if (!Lib_Convert::ConvertSonDetermineVersion(kind, converter, false)) {
            Lib_Public::TraceLog(
                QStringLiteral("Convert: No converter found: ffmpeg is not in the PATH"));
            return;
        }
        Lib_Public::TraceLog(QStringLiteral("Convert: Converter found: ") + converter);
        SetEffectPanelsEnabled(true);
    });
}

void SoundSettings::SetEffectPanelsEnabled(bool enabled) {
    for (const char* name : {"MyFrameSon_13", "MyFrameSon_14"}) {
        auto* panel = dialog_.findChild<QGroupBox*>(QLatin1String(name));
        if (panel == nullptr) continue;
        panel->setEnabled(enabled);
        for (QWidget* child : panel->findChildren<QWidget*>()) child->setEnabled(enabled);
    }
}

void SoundSettings::ComboNatureTrancheOut_Click() {
    Lib_Public::TrapStep(kNatureLabel, [this] {
        // The nature means nothing while the sound card is not used.
        if (dialog_.CheckSoundCard() != 1) return;
        const int nature = comboNature_->currentIndex();
        if (nature == kNatureDirectX) {
            Lib_Public::TraceLogEncadre(-1, 0, -1, QStringLiteral("Pipe Nature: Set to DirectX"));
            Lib_DirectX::InitDirectXOut(0, QStringLiteral("DirectX_Player_"));
        }
        Settings.OutputPipeNature = int16_t(nature);
    });
}

void SoundSettings::ComboPeripheriqueOut_Click() {
    Lib_Public::TrapStep(kDeviceLabel, [this] {
        const int device = dialog_.ComboPeripheriqueOut()->currentIndex();
        if (device < 0) return;
        if (comboNature_->currentIndex() == kNatureDirectX) {
            Sound.OutputPipeTable[0].Device = int16_t(device);
        } else if (comboNature_->currentIndex() == kNaturePcxTools) {
            Settings.OutputDeviceIndex[0] = int16_t(device);
        }
    });
}

// The analog level reaches a sound when the output layer loads it on the pipe (it adds the
// slider's value); the digital level has no reader. Both are kept for the run only.
void SoundSettings::SliderAnalogLevelOut_Scroll() {
    Lib_Public::TrapStep(kAnalogLabel, [] {
        if (!Settings.SetupLoading) Settings.SettingsDirtyFlags.General = true;
        if (Sound.OutputPipeReady[0] == 1) Lib_DirectX::DirectXPipeSetLevelOut(0);
    });
}

void SoundSettings::SliderDigitalLevelOut_Scroll() {
    Lib_Public::TrapStep(kDigitalLabel, [] {
        if (!Settings.SetupLoading) Settings.SettingsDirtyFlags.General = true;
    });
}

// The tab strip draws its own page background: the two tab changes have nothing to lay out.
void SoundSettings::SftTabsSon_Switched() {
    Lib_Public::EntryTrace(kTabsLabel);
}

void SoundSettings::SftTabsSonOut_Switched() {
    Lib_Public::EntryTrace(kTabsOutLabel);
}

void SoundSettings::MarkEffectChanged() {
    if (!Settings.SetupLoading) Settings.SettingsDirtyFlags.Effect = true;
}

// The settings accessors.

int SoundSettings::SliderAnalogLevelOut() const {
    return sliderAnalog_->value();
}

void SoundSettings::SetSliderAnalogLevelOut(int value) {
    sliderAnalog_->setValue(value);
}

int SoundSettings::SliderDigitalLevelOut() const {
    return sliderDigital_->value();
}

void SoundSettings::SetSliderDigitalLevelOut(int value) {
    sliderDigital_->setValue(value);
}

QString SoundSettings::TexteTailleBuffer() const {
    return texteTailleBuffer_->text();
}

void SoundSettings::SetTexteTailleBuffer(const QString& text) {
    texteTailleBuffer_->setText(text);
}

int SoundSettings::CheckEffectActif(int index) const {
    return index == 0 ? BoxValues::Value(checks_[0]) : BoxValues::Value(checks_[3]);
}

void SoundSettings::SetCheckEffectActif(int index, int value) {
    BoxValues::SetValue(index == 0 ? checks_[0] : checks_[3], value);
}

int SoundSettings::CheckEffetCutDebut() const {
    return BoxValues::Value(checks_[1]);
}

void SoundSettings::SetCheckEffetCutDebut(int value) {
    BoxValues::SetValue(checks_[1], value);
}

int SoundSettings::CheckEffetCutFin() const {
    return BoxValues::Value(checks_[2]);
}

void SoundSettings::SetCheckEffetCutFin(int value) {
    BoxValues::SetValue(checks_[2], value);
}

QString SoundSettings::TexteEffetCutSeuil(int index) const {
    return texts_[index == 0 ? 0 : 1]->text();
}

void SoundSettings::SetTexteEffetCutSeuil(int index, const QString& text) {
    texts_[index == 0 ? 0 : 1]->setText(text);
}

int SoundSettings::OptionEffetTrim() const {
    return options_[0]->checkedId();
}

void SoundSettings::SetOptionEffetTrim(int index) {
    SelectOption(0, index);
}

int SoundSettings::OptionEffetNormalise() const {
    return options_[1]->checkedId();
}

void SoundSettings::SetOptionEffetNormalise(int index) {
    SelectOption(1, index);
}

int SoundSettings::SliderEffetNormalisation(int index) const {
    return sliders_[index == 0 ? 0 : 1]->value();
}

void SoundSettings::SetSliderEffetNormalisation(int index, int value) {
    sliders_[index == 0 ? 0 : 1]->setValue(value);
}

QString SoundSettings::TexteEffetNormalisationMax() const {
    return texts_[2]->text();
}

void SoundSettings::SetTexteEffetNormalisationMax(const QString& text) {
    texts_[2]->setText(text);
}
