// Qt's French translation, read from the folder where the system's Qt keeps its translations
// (Debian's qt6-translations-l10n), and the French default locale.
#include "platform/msgbox/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace MsgBox {

FrenchLocale::FrenchLocale() {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

FrenchLocale::~FrenchLocale() {
    QLocale::setDefault(previous_);
}

std::unique_ptr<QTranslator> InstallQtFrench() {
    auto translator = std::make_unique<QTranslator>();
    // "qtbase" holds the widgets' texts: message-box buttons, file dialogs, input dialogs.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator;
}

}  // namespace MsgBox
