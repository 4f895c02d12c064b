// The window's own ways into the engine, for a montage made by hand: the "Mixer" button, the
// "Fermer" button and the bed level slider. The slider's level reaches the bed of the next mix.
#include <QSlider>
#include <cmath>

#include "montage/frm_main_montage.h"
#include "montage/montage_errors.h"
#include "montage/montage_log.h"
#include "montage/placement.h"

namespace {

const QString kStartLabel = QStringLiteral("Frm_Main_Montage:CommandStart_Click");
const QString kSliderLabel = QStringLiteral("Frm_Main_Montage:SliderBedLevel_Scroll");

constexpr size_t kBed = 3;

}  // namespace

// One engine procedure at a time: a click while a command works is not taken.
void Frm_Main_Montage::CommandStart_Click() {
    if (commandRunning_ || engineBusy_) return;
    engineBusy_ = true;
    Lib_Zunder_Montage::Trap(kStartLabel, [&] { Mixage_01_Generer(); });
    engineBusy_ = false;
}

void Frm_Main_Montage::CommandFermer_Click() {
    close();
}

void Frm_Main_Montage::SliderBedLevel_Scroll() {
    Lib_Zunder_Montage::Trap(kSliderLabel, [&] {
        const int volume = 100 - sliderBedLevel_->sliderPosition();
        if (volume <= 0) return;
        const double level = Lib_Zunder_Montage::LevelOfVolume(volume);
        pistes_[kBed].LevelDb = float(level);
        bedLevel_ = float(100 - volume);
        TraceLogMontage(QStringLiteral("Bed Level change to: ") +
                        Lib_Zunder_Montage::NumberText(level) + QStringLiteral(" dB"));
        sliderBedLevel_->setToolTip(Lib_Zunder_Montage::NumberText(level) + QStringLiteral(" dB"));
    });
}
