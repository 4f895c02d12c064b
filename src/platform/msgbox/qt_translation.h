// Qt's own French texts (standard buttons "Oui"/"Non"/"Annuler", file and folder dialogs) and
// formats (a date field's calendar, a number in a field), so the boxes and fields Qt draws speak
// the program's language. The program's own texts are French already; this only covers what Qt
// writes itself; and how the text of the windows is laid out.
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace MsgBox {

// While it lives, French is the program's default locale, whatever the computer's: the month and
// day names, and the decimal comma, that Qt writes for the user. The texts the program writes into
// files and datagrams never take the default locale ("." and "True"/"False" always).
class FrenchLocale {
public:
    FrenchLocale();
    ~FrenchLocale();
    FrenchLocale(const FrenchLocale&) = delete;
    FrenchLocale& operator=(const FrenchLocale&) = delete;

private:
    QLocale previous_;
};

// Loads Qt's French translation from the system's Qt translations folder and installs it on the
// running application. The translation stays installed as long as the returned object lives;
// none is returned when the translation files are missing (the standard texts stay English).
std::unique_ptr<QTranslator> InstallQtFrench();
// Whether the translation InstallQtFrench installed last still lives.
bool QtFrenchInstalled();

// Call once the application object is made: the windows' text is drawn from the fonts' own
// outlines and advances, without hinting, and laid out glyph by glyph, without kerning or
// ligatures, in the scripts that need no shaping (Latin among them). Each font size the windows
// use was otherwise fitted to the pixel grid glyph by glyph, and each label's and field's text
// run through the shaping engine: together a twentieth of the main program's start-up.
void DrawTextPlainly();

}  // namespace MsgBox
