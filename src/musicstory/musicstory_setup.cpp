// The Music Story button state of musicstory_setup.h, on the controls the main window registered.
#include "musicstory/musicstory_setup.h"

#include "core/error_reporter.h"

namespace Lib_MusicStory {

namespace {

const QString kEtatBoutonLabel = QStringLiteral("Lib_MusicStory:EtatBouton");

ButtonBar gBar;

}  // namespace

void RegisterButtonBar(const ButtonBar& bar) {
    gBar = bar;
}

void EtatBouton(bool state) {
    Lib_Public::EntryTrace(kEtatBoutonLabel);
    Lib_Public::TrapStep(kEtatBoutonLabel, [&] {
        if (gBar.LabelTimingMS != nullptr) gBar.LabelTimingMS->setVisible(state);
    });
    // The connect button's caption and action belong to its own handler: it is left alone.
    for (size_t i = 1; i < gBar.CommandButtonCnxMusicStory.size(); ++i) {
        Lib_Public::TrapStep(kEtatBoutonLabel, [&] {
            QWidget* button = gBar.CommandButtonCnxMusicStory[i];
            if (button != nullptr) button->setEnabled(state);
        });
    }
}

}  // namespace Lib_MusicStory
