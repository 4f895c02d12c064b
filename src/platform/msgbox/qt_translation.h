// Qt's own French texts (standard buttons "Oui"/"Non"/"Annuler", file and folder dialogs), so
// the boxes and dialogs Qt draws speak the program's language. The program's own texts are French
// already; this only covers what Qt writes itself.
#pragma once

#include <QTranslator>
#include <memory>

namespace MsgBox {

// Loads Qt's French translation from the system's Qt translations folder and installs it on the
// running application. The translation stays installed as long as the returned object lives;
// none is returned when the translation files are missing (the standard texts stay English).
std::unique_ptr<QTranslator> InstallQtFrench();

}  // namespace MsgBox
