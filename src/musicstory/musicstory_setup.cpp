// The Music Story button state of musicstory_setup.h, on the controls the page hands over.
#include "musicstory/musicstory_setup.h"

#include <QWidget>

#include "core/error_reporter.h"

namespace Lib_MusicStory {

namespace {

const QString kEtatBoutonLabel = QStringLiteral("Lib_MusicStory:EtatBouton");

}  // namespace

void EtatBouton(bool state, QWidget* clock, std::span<QWidget* const> buttons) {
    Lib_Public::EntryTrace(kEtatBoutonLabel);
    Lib_Public::TrapStep(kEtatBoutonLabel, [&] {
        if (clock != nullptr) clock->setVisible(state);
    });
    // The connect button's caption and action belong to its own handler: it is left alone.
    for (size_t i = 1; i < buttons.size(); ++i) {
        Lib_Public::TrapStep(kEtatBoutonLabel, [&] {
            QWidget* button = buttons[i];
            if (button != nullptr) button->setEnabled(state);
        });
    }
}

}  // namespace Lib_MusicStory
