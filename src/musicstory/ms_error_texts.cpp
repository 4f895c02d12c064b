// The Music Story error texts (ms_error_texts.h), as one table.
#include "musicstory/ms_error_texts.h"

#include "core/error_reporter.h"
#include "core/number_text.h"

namespace Lib_MusicStory {

namespace {

struct ErrorText {
    int32_t code;
    int32_t number;
    const char* text;  // UTF-8
};

// A row is found by its code and number together, so each pair should appear once: the search
// stops at the first match and a second row would never be reached.
constexpr ErrorText kErrorTexts[] = {
    {-1, 40301, "Votre compteur de requête mensuel est atteint"},
    {-1, 40302, "Votre compteur de requête d'items Editorial est atteint"},
    {-1, 40303,
     "Vous n'avez pas le droit à ce type de requête. Veuillez contacter Music Story pour obtenir "
     "les droits"},
    {-2, 40401, "Objet inconnu"},
    {-2, 40402, "Objet introuvable"},
    {-2, 40403, "Connecteur inconnu"},
    {-2, 40404, "Connecteur introuvable"},
    {-2, 40405, "Pas de filtre pour la recherche"},
    {-2, 40406, "Index inaccessible pour cet objet"},
    {-2, 40407, "Paramètres manquants"},
    {-3, 40101,
     "Il faut préciser au moins un des 2 champs oauth_consumer_key dans le cas d'une demande de "
     "token ou oauth_token_key pour toutes les requêtes"},
    {-3, 40102, "Il faut spécifier le champ oauth_consumer_key"},
    {-3, 40103, "il faut spécifier le champ oauth_token"},
    {-3, 40104, "Il faut spécifier le champ oauth_signature"},
    {-3, 40105,
     "La valeur oauth_consumer_key est incorrecte, la clé publique OAuth est introuvable"},
    {-3, 40106, "La valeur oauth_token_key est incorrecte, le token d'accès OAuth est introuvable"},
    {-3, 40107,
     "La signature OAuth est incorrecte. Pour calculer la signature, référez-vous à la RFC OAuth "
     "1.0"},
};

}  // namespace

QString LibRetourErr(const QString& path, int32_t code, const QString& errorCode) {
    const QString label = QStringLiteral("Lib_MusicStory:LibRetourErr");
    Lib_Public::EntryTrace(label);
    QString text;
    // The text is declared outside the step and captured by reference, so the result outlives the
    // lambda.
    Lib_Public::TrapStep(label, [&] {
        // The default is written first and replaced only by a match, so an unknown number or code
        // needs no branch of its own.
        text = QStringLiteral("Impossible de lire le fichier:\r\n\r\n") + path +
               QStringLiteral("\r\n\r\nCode retour erreur: ") + QString::number(code);
        // The comparison is made in double, which holds these five-digit numbers exactly. A value
        // such as 40401.5 therefore matches no row instead of being cut down to 40401.
        const double number = Lib_Public::Val(errorCode.trimmed());
        for (const ErrorText& known : kErrorTexts) {
            // Both parts must agree: number 40401 under code -2 gives "Objet inconnu", while the
            // same number under code -1 keeps the default text.
            if (known.code == code && double(known.number) == number) {
                text = QString::fromUtf8(known.text);
                // This leaves only the lambda; the function still goes on to return the text
                // found.
                return;
            }
        }
    });
    return text;
}

}  // namespace Lib_MusicStory
