// The texts of the Music Story error answers: a known number under its own code, chosen by the
// number the error code starts with; the default text for everything else.
#include <gtest/gtest.h>

#include "musicstory/ms_error_texts.h"

namespace {

using Lib_MusicStory::LibRetourErr;

const QString kPath = QStringLiteral("C:\\MS\\MS_00_Artist_x_1.xml");

QString DefaultText(int code) {
    return QStringLiteral(
               "Impossible de lire le fichier:\r\n\r\nC:\\MS\\MS_00_Artist_x_1.xml"
               "\r\n\r\nCode retour erreur: ") +
           QString::number(code);
}

TEST(MsErrorTextsTest, KnownNumbersUnderTheirCodeGiveTheirTextAndOthersTheDefault) {
    struct Case {
        int code;
        const char* errorCode;
        QString expected;
    };
    const Case cases[] = {
        {-1, "40301", QStringLiteral("Votre compteur de requête mensuel est atteint")},
        {-1, "40303",
         QStringLiteral("Vous n'avez pas le droit à ce type de requête. Veuillez contacter Music "
                        "Story pour obtenir les droits")},
        {-2, "40402", QStringLiteral("Objet introuvable")},
        {-2, "40407", QStringLiteral("Paramètres manquants")},
        {-2, " 40405 trailing", QStringLiteral("Pas de filtre pour la recherche")},
        {-3, "40103", QStringLiteral("il faut spécifier le champ oauth_token")},
        {-3, "40107",
         QStringLiteral("La signature OAuth est incorrecte. Pour calculer la signature, "
                        "référez-vous à la RFC OAuth 1.0")},
        {-2, "40499", DefaultText(-2)},
        {-1, "40401", DefaultText(-1)},  // a number of another code
        {-3, "", DefaultText(-3)},
        {7, "40402", DefaultText(7)},
        {0, "40402", DefaultText(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.errorCode) + " " + std::to_string(c.code));
        EXPECT_EQ(LibRetourErr(kPath, c.code, QString::fromLatin1(c.errorCode)), c.expected);
    }
}

}  // namespace
