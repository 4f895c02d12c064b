// The family's numbered French user messages, as data: 92 codes in ten ranges. A
// row is a fixed text, or a fixed beginning, the caller's text T and a fixed end; the rows marked
// TrimmedAgain trim T once more on insertion. Codes that are not here (1005, 10017 to 10019,
// 11024 and every other) give the unknown-entry form of family_messages.cpp.
#include "core/family_messages_table.h"

namespace FamilyMessages {

namespace {
// Supplies the message rows as constant data, together with short aliases for the shapes they use.
// FindRow walks kRows once, up to kRowCount, and indexes the rows by code; MessageText then reads
// the shape to decide whether T and the tail count. Row order plays no part in the lookup, but a
// code must stand in one row only, since a second insert under the same key replaces the first.
// kRowCount is computed from the array, so it follows when a row is added. A Fixed row gives its
// head alone: code 1002 gives "Mot de passe erroné" whatever T holds.
constexpr Shape Fixed = Shape::Fixed;
// MessageText joins head, T and tail with nothing in between, so the blanks and quotes around T
// belong to the row: code 5 with T "4.2" gives "Version 4.2 mise-à-jour", and code 1008 with
// "Editor" gives "Application 'Editor' non trouvée". An empty T is not treated apart: code 10000
// then reads "Code  inconnu" with two blanks. GestErr_Fra cleans and trims T beforehand, while a
// direct call of MessageText inserts it as it comes. Head and tail must end with a null character,
// because fromUtf16 is called without a length and reads up to it.
constexpr Shape WithT = Shape::WithT;
// Stands for WithTTrimmedAgain. Through GestErr_Fra T normally arrives trimmed already, so the
// second trim counts for a direct caller of MessageText, or when the cleaning step failed before
// its own trim: TrapStep reports that failure and T goes on as it was left. Only T is trimmed; the
// blanks at the edges of head and tail stay, so code 1012 with "D:\Sons" gives "Ecriture
// impossible dans D:\Sons. Données non sauvegardées". A further shape needs its own case in
// MessageText; without one its rows would reach the final return and lose both T and the tail.
constexpr Shape TrimmedAgain = Shape::WithTTrimmedAgain;
}  // namespace

// clang-format off
const MessageRow kRows[] = {
    // 1 to 9: System, drivers and versions
    {1, Fixed, u"Les informations système ne sont pas disponibles actuellement", u""},
    {2, Fixed, u"Application encore chargée en mémoire", u""},
    {3, WithT, u"Pensez à mettre à jour la version ", u" de cet applicatif sur ce poste"},
    {4, Fixed, u"P16R16.DLL absent", u""},
    {5, WithT, u"Version ", u" mise-à-jour"},
    {6, WithT, u"Pensez à mettre à jour la version ", u" du driver sur ce poste"},
    {7, WithT, u"Pensez à mettre à jour la version ", u" de la PCXTools sur ce poste"},
    {8, Fixed, u"Pci-Dask.dll absent", u""},
    {9, WithT, u"N° station hors limite:", u""},
    // 1000 to 1015: Parameters, users and folders
    {1000, Fixed, u"Fichier de paramètres défectueux", u""},
    {1001, WithT, u"Vous n'avez pas les droits (", u")"},
    {1002, Fixed, u"Mot de passe erroné", u""},
    {1003, Fixed, u"Utilisateur inconnu", u""},
    {1004, WithT, u"Fichier de paramètres station ", u" défectueux"},
    {1006, WithT, u"Date incorrecte pour la station ", u""},
    {1007, Fixed, u"Saisissez un code 'Utilisateur' et son mot de passe", u""},
    {1008, WithT, u"Application '", u"' non trouvée"},
    {1009, TrimmedAgain, u"Processus en cours pour '", u"'. Impossible"},
    {1010, TrimmedAgain, u"Dossier '", u"' non trouvé"},
    {1011, Fixed, u"Arrêt impossible pour l'instant", u""},
    {1012, TrimmedAgain, u"Ecriture impossible dans ", u". Données non sauvegardées"},
    {1013, Fixed, u"Problème Init User", u""},
    {1014, TrimmedAgain, u"Problème avec le dossier '", u"'"},
    {1015, TrimmedAgain, u"Dossier de config initialisé à '", u"'"},
    // 2000 to 2005: Station database
    {2000, WithT, u"", u""},
    {2001, Fixed, u"Chargement de BTrieve impossible", u""},
    {2002, WithT, u"Fichier ", u" inconnu"},
    {2003, WithT, u"Fichier ", u" non ouvert"},
    {2004, Fixed, u"Vous n'êtes pas connecté au serveur", u""},
    {2005, Fixed, u"Problème à l'ouverture des fichiers de la base de données", u""},
    // 10000 to 10023: Advertising
    {10000, WithT, u"Code ", u" inconnu"},
    {10001, Fixed, u"Vous ne pouvez supprimer que le dernier spot", u""},
    {10002, WithT, u"Saisie interdite pour le ", u""},
    {10003, WithT, u"Précision '", u"' non en service. Ces données ne seront pas chargées"},
    {10004, Fixed, u"Aucun niveau de précision paramétré", u""},
    {10005, Fixed, u"Attention, date inférieure à la date du jour", u""},
    {10006, Fixed, u"Vous devez saisir une date", u""},
    {10007, WithT, u"Produit ", u" inconnu"},
    {10008, Fixed, u"Pour les promotions, vous n'avez pas à saisir de passages", u""},
    {10009, WithT, u"Exclusion ", u" inconnue"},
    {10010, WithT, u"Sales Rep. ", u" inconnu"},
    {10011, WithT, u"Client ", u" inconnu"},
    {10012, WithT, u"Code ", u" déjà créé"},
    {10013, Fixed, u"", u""},
    {10014, Fixed, u"Vous devez sélectionner le premier segment pour le déplacer", u""},
    {10015, WithT, u"Il faut au moins", u" emplacement(s) de libre"},
    {10016, Fixed, u"Plus de place, je mets à la poubelle", u""},
    {10020, WithT, u"Le code ", u" n'a pas 5 caractères"},
    {10021, Fixed, u"Aucun écran publicitaire paramétré", u""},
    {10022, Fixed, u"Vous devez donner un libellé à la campagne", u""},
    {10023, Fixed, u"Pour les campagnes en floating, vous n'avez pas à saisir de passages", u""},
    // 11000 to 11027: Music records
    {11000, Fixed, u"Vous ne pouvez pas supprimer cet artiste car il a des morceaux", u""},
    {11001, Fixed, u"Vous ne pouvez pas supprimer cette catégorie car il reste des morceaux", u""},
    {11002, Fixed, u"Vous ne pouvez pas supprimer cette horloge car elle fait toujours partie d'une semaine", u""},
    {11003, WithT, u"Entête du code ", u" non conforme"},
    {11004, Fixed, u"Insertion de l'horloge impossible", u""},
    {11005, Fixed, u"Vous ne pouvez pas supprimer cet album car il reste des morceaux", u""},
    {11006, Fixed, u"Vous ne pouvez pas supprimer ce lot car il reste des morceaux", u""},
    {11007, Fixed, u"Vous devez saisir un titre", u""},
    {11008, Fixed, u"Vous devez sélectionner une catégorie", u""},
    {11009, WithT, u"Vous devez saisir un '", u"'"},
    {11010, Fixed, u"Vous devez sélectionner au moins une voix", u""},
    {11011, Fixed, u"Vous devez sélectionner au moins une sonorité", u""},
    {11012, WithT, u"Attention, spot '", u"' sans Fichier son associé. Il ne sera pas dans le conducteur"},
    {11013, WithT, u"Le code de la catégorie '", u"' n'existe plus"},
    {11014, WithT, u"Le code du sujet '", u"' n'existe plus"},
    {11015, WithT, u"Le morceau '", u"' n'existe plus dans le magnétophone"},
    {11016, WithT, u"Le morceau '", u"' n'existe plus dans la pile"},
    {11017, WithT, u"Ce titre existe déjà dans la base (", u")"},
    {11018, Fixed, u"Vous ne pouvez pas supprimer ce groupe car il reste des morceaux", u""},
    {11019, Fixed, u"Cet artiste existe déjà dans la base", u""},
    {11020, Fixed, u"Vous devez saisir un libellé", u""},
    {11021, Fixed, u"Ce libellé existe déjà dans la base", u""},
    {11022, Fixed, u"Banque vide", u""},
    {11023, Fixed, u"Impossible de créer une banque pour ces morceaux", u""},
    {11025, Fixed, u"Vous ne pouvez pas supprimer cette catégorie car elle fait partie d'une horloge", u""},
    {11026, Fixed, u"Vous ne pouvez pas supprimer ce sujet car il reste des morceaux", u""},
    {11027, Fixed, u"Vous devez sélectionner un titre", u""},
    // 20000 to 20007: Sound editing
    {20000, Fixed, u"Vous utilisez trop de voix par rapport à la configuration du poste", u""},
    {20001, Fixed, u"Voix non trouvée", u""},
    {20002, WithT, u"'", u"' non enregistré"},
    {20003, Fixed, u"Mauvaise position des pointeurs", u""},
    {20004, Fixed, u"Pointeurs hors limites", u""},
    {20005, Fixed, u"Stretch en cours, arrêt impossible", u""},
    {20006, WithT, u"Destruction du Fichier '", u"' impossible"},
    {20007, Fixed, u"Echec de la fonction 'StreamGetInfo'", u""},
    // 20100: Sound editing (no text)
    {20100, Fixed, u"", u""},
    // 30000 to 30001: On air
    {30000, WithT, u"'", u"' appartient à une catégorie non modifiable en diffusion"},
    {30001, WithT, u"Démarrage hors délai (", u"). Faites un 'Go'"},
    // 35000 to 35001: Tracks and drives
    {35000, WithT, u"Le code '", u"' n'existe plus dans le Fichier des morceaux"},
    {35001, WithT, u"Attention, il reste ", u" minutes sur le drive"},
    // 40000: Data updates
    {40000, WithT, u"Problème de mise à jour des données pour '", u"'"},
};
// clang-format on

const std::size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

}  // namespace FamilyMessages
