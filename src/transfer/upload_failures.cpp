// The French sentences of upload_failures.h, one for each kind of failure of the FTP component:
// Lib_UL's FailureText (upload_slot.h tells where the slots' other procedures are).
#include "transfer/upload_failures.h"

#include <array>
#include <utility>

#include "platform/ftp/ftp_client.h"

namespace Lib_UL {

namespace {

using F = Net::FtpFailure;

// FailureText scans this table from the top, and each kind stands here once, so the order of the
// rows carries no meaning. The size is written out: a row added without raising 23 does not
// compile, while a row removed without lowering it leaves a last entry with a null text. Keep the
// full stop at the end of the ServerClosed sentence, because FailureText cuts its last character.
constexpr std::array<std::pair<F, const char16_t*>, 23> kTexts{{
    {F::HostUnknown, u"Serveur inconnu (son nom ne correspond à aucune adresse)."},
    {F::ServerUnreachable, u"Serveur injoignable (rien ne répond à cette adresse et à ce port)."},
    {F::LoginRefused, u"Identifiant ou mot de passe refusé par le serveur."},
    {F::AccessRefused, u"Accès refusé par le serveur."},
    {F::FileRefused, u"Fichier refusé par le serveur."},
    {F::PlacementRefused, u"Le serveur a refusé de mettre le fichier à sa place."},
    {F::DiskFull, u"Le disque du serveur est plein."},
    {F::NotFound, u"Dossier ou fichier introuvable sur le serveur."},
    {F::TimedOut, u"Le serveur ne répond plus (délai dépassé)."},
    {F::ConnectionLost, u"La connexion au serveur a été coupée."},
    {F::UnexpectedReply, u"Réponse inattendue du serveur."},
    {F::Cancelled, u"Transfert annulé."},
    {F::LocalFileUnreadable, u"Le fichier à envoyer n'a pas pu être lu."},
    {F::LibraryMissing, u"Bibliothèque de transfert absente ou inutilisable (libcurl)."},
    {F::NotConnected, u"Pas de connexion au serveur."},
    {F::Busy, u"Un autre transfert est en cours."},
    {F::BadRemotePath, u"Nom de fichier invalide pour le serveur."},
    {F::LiveFileDamaged,
     u"Le fichier en ligne est endommagé sur le serveur : il faut le publier à nouveau."},
    {F::ServerClosed, u"Le serveur a fermé la connexion."},
    {F::EarlierFileAside,
     u"Le fichier précédent attend encore d'être remis à sa place sur le serveur : rien ne le "
     u"remplace avant."},
    {F::UploadCut, u"Le fichier n'est pas arrivé entier sur le serveur."},
    {F::UploadMissing, u"Le fichier envoyé n'est plus sur le serveur."},
    {F::UploadUnseen,
     u"Rien ne permet de vérifier que le fichier est arrivé entier sur le serveur."},
}};

}  // namespace

QString FailureText(int32_t result, const QString& reply) {
    // The number is first turned into a kind, so different results of the same kind share one
    // sentence.
    const F failure = Net::FailureOf(result);
    for (const auto& [kind, text] : kTexts) {
        if (kind != failure) continue;
        QString sentence = QString::fromUtf16(text);
        if (failure == F::ServerClosed && !reply.isEmpty()) {
            // Takes off the full stop so that the reply fits inside the sentence: with the reply
            // "421 Timeout" it ends "la connexion (421 Timeout)."
            sentence.chop(1);
            sentence += QStringLiteral(" (") + reply + QStringLiteral(").");
        }
        return sentence;
    }
    // A kind without a row in kTexts ends here and shows the bare number: 99 gives "Echec du
    // transfert (erreur 99)."
    return QStringLiteral("Echec du transfert (erreur %1).").arg(result);
}

}  // namespace Lib_UL
