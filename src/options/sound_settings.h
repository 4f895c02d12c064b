// The "Son" page of the options dialog: the levels and buffer length of output pipe 0, the
// silence-cut and normalisation settings that the MP3 converter applies to podcast sounds, their
// load and save in the computer settings file, and the look for the outside converter at start-up.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "options/stored_settings.h"

class CheckedBox;
class FrmSetup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QTabWidget;

class SoundSettings : public QObject {
public:
    // Fills the "Niveaux", "DirectX", "Cut" and "Normalisation" panels of the dialog's "Son" page
    // and wires the page's handlers.
    explicit SoundSettings(FrmSetup& dialog);
    ~SoundSettings() override;

    // [Effet_Cut] and [Effet_Normalisation] of the computer settings file into the effect
    // controls, and back through save (the save clears the effect settings' change mark once
    // every value is written).
    void InitSettingsConvert();
    void SaveSettingsConvert(SettingsSave& save);
    // The effect keys as a save writes them.
    StoredSettings StoredEffects() const;
    // Looks for the outside converter ("ffmpeg" on the PATH), logs what was found and, when it
    // is there, opens the "Cut" and "Normalisation" panels for editing.
    void InitRegisterConvert();

    // The settings. A Set... changes the control as the user would. Check boxes read 0, 1 or 2;
    // option groups read the index of the selected button, -1 for none.
    int SliderAnalogLevelOut() const;
    void SetSliderAnalogLevelOut(int value);
    int SliderDigitalLevelOut() const;
    void SetSliderDigitalLevelOut(int value);
    // The DirectX buffer length in ms, from 100 to 5000 (not stored).
    QString TexteTailleBuffer() const;
    void SetTexteTailleBuffer(const QString& text);
    // 0: the silence cut is applied, 1: the normalisation is applied.
    int CheckEffectActif(int index) const;
    void SetCheckEffectActif(int index, int value);
    int CheckEffetCutDebut() const;
    void SetCheckEffetCutDebut(int value);
    int CheckEffetCutFin() const;
    void SetCheckEffetCutFin(int value);
    // 0: the silence threshold in dB, 1: how long a silence lasts before it is cut, in ms.
    QString TexteEffetCutSeuil(int index) const;
    void SetTexteEffetCutSeuil(int index, const QString& text);
    // 0: only digital silence counts, 1: any level below the threshold.
    int OptionEffetTrim() const;
    void SetOptionEffetTrim(int index);
    // 0 peak, 1 average volume, 2 adaptive, 3 fixed gain.
    int OptionEffetNormalise() const;
    void SetOptionEffetNormalise(int index);
    // 0: the level aimed at (-40..0 dB), 1: the fixed gain (-12..12 dB).
    int SliderEffetNormalisation(int index) const;
    void SetSliderEffetNormalisation(int index, int value);
    // The largest gain the normalisation may apply, in dB, as typed.
    QString TexteEffetNormalisationMax() const;
    void SetTexteEffetNormalisationMax(const QString& text);

    // What the output nature and device combos mean for the output, after the general settings
    // have marked the change.
    void ComboNatureTrancheOut_Click();
    void ComboPeripheriqueOut_Click();

private:
    class PipeControls;

    void BuildLevels();
    void BuildBuffer();
    void BuildEffects();
    void ConnectHandlers();
    // The number boxes refuse what is not a whole number in their range where it is typed.
    void CheckNumbers();
    void LoadKey(const QString& file, size_t key);
    // The key's value as a save writes it; none while no choice of an option group is made.
    std::optional<QString> StoredValue(size_t key) const;
    void SelectOption(size_t group, int index);
    // The effect panels and every control in them, together.
    void SetEffectPanelsEnabled(bool enabled);

    void SliderAnalogLevelOut_Scroll();
    void SliderDigitalLevelOut_Scroll();
    void SftTabsSon_Switched();
    void SftTabsSonOut_Switched();
    void MarkEffectChanged();

    FrmSetup& dialog_;
    QComboBox* comboNature_ = nullptr;
    QSlider* sliderAnalog_ = nullptr;
    QSlider* sliderDigital_ = nullptr;
    QLineEdit* texteTailleBuffer_ = nullptr;
    // The effect controls, indexed as the key table of the .cpp uses them.
    // Check boxes: CheckEffectActif(0), CheckEffetCutDebut, CheckEffetCutFin, CheckEffectActif(1).
    std::array<QCheckBox*, 4> checks_{};
    // Texts: TexteEffetCutSeuil(0), TexteEffetCutSeuil(1), TexteEffetNormalisationMax.
    std::array<QLineEdit*, 3> texts_{};
    CheckedBox* bufferCheck_ = nullptr;
    std::array<CheckedBox*, 3> textChecks_{};
    // Option groups: OptionEffetTrim, OptionEffetNormalise.
    std::array<QButtonGroup*, 2> options_{};
    // SliderEffetNormalisation(0), (1).
    std::array<QSlider*, 2> sliders_{};
    // Registered with the output layer for as long as the page lives.
    std::unique_ptr<PipeControls> pipeControls_;
};
