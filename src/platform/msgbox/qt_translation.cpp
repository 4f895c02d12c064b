// Qt's French translation, read from the folder where the system's Qt keeps its translations
// (Debian's qt6-translations-l10n), and the French default locale.
#include "platform/msgbox/qt_translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>

namespace MsgBox {

namespace {

// The translation installed last; it reads null once its owner has deleted it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QPointer<QTranslator> installed;

}  // namespace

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
    installed = translator.get();
    return translator;
}

bool QtFrenchInstalled() {
    return !installed.isNull();
}

void DrawTextPlainly() {
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

}  // namespace MsgBox
