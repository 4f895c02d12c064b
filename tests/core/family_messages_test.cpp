// The family's French user messages: every row of the table against the suite's
// texts, the composed rows, the title and procedure rules, the icons, the unknown-entry form, and
// the box through the test answerer.
#include "core/family_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/error_reporter.h"
#include "platform/msgbox/msgbox.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

// Installs an answerer that records every box asked for; the site resets the answerer.
class Boxes {
public:
    // The answerer captures this, so it writes into the object that installed it: a Boxes must
    // stay where it was built and outlive the call under test. Answering Ok at once lets that call
    // go on as if the button had been pressed.
    Boxes() {
        answerer_.Set([this](const MsgBox::Request& request) {
            requests.push_back(request);
            return MsgBox::Answer::Ok;
        });
    }
    // Declared before the scope, the vector is built first and destroyed last, so the answerer
    // finds it valid for as long as the scope exists.
    std::vector<MsgBox::Request> requests;

private:
    // Members are built in this order and destroyed in reverse, so the scope comes and goes while
    // the site exists.
    TempSite site_;
    BoxAnswererScope answerer_;
};

// What one call produced. With no box, request keeps its default values; shown is what tells a
// missing box from a box with an empty text.
struct Shown {
    bool shown = false;
    MsgBox::Request request;
};

// Runs GestErr_Fra once on a fresh site with a recorder of its own, so boxes of an earlier call
// cannot mix in. The defaults give no title and no procedure and ask for the box to be shown.
Shown Show(int32_t code, const QString& t, const QString& title = {}, bool silent = false,
           const QString& procedure = {}) {
    Boxes boxes;
    Lib_Public::GestErr_Fra(code, t, title, silent, procedure);
    // A message gives one box or none. ASSERT cannot be used here: it returns without a value, and
    // this function must return a Shown.
    EXPECT_LE(boxes.requests.size(), 1u) << code;
    if (boxes.requests.empty()) return {};
    // The request is copied into the result because boxes and its vector end with this return.
    return {true, boxes.requests.front()};
}

// Restates the icon rule independently of the code under test: any number not named here, known or
// unknown, is an exclamation. A new code with another icon has to be added here, or CheckRows
// fails on it.
MsgBox::Icon ExpectedIcon(int32_t code) {
    if (code == 5) return MsgBox::Icon::Information;
    if (code == 9 || code == 1001) return MsgBox::Icon::Critical;
    return MsgBox::Icon::Exclamation;
}

// Qt reads the char literals of the tables as UTF-8 when it builds expected, so this source must
// stay in UTF-8 for the accents to match.
struct Row {
    int32_t code;
    QString expected;  // the message for T = "XYZ", as the message is built from its parts
};

// Each row with T "XYZ", no title and no procedure: the message alone in an OK box titled
// "Erreur" (code 5: the company name).
void CheckRows(const std::vector<Row>& rows) {
    // Each row goes two ways: through the box, which adds title, icon and button, and through
    // MessageText, which gives the bare message. With no title or procedure to add, both texts
    // must equal expected: for 1010, "Dossier 'XYZ' non trouvé" twice.
    for (const Row& row : rows) {
        const Shown shown = Show(row.code, QStringLiteral("XYZ"));
        // ASSERT leaves CheckRows at the first code without a box, so the later rows of that table
        // are not tried. The EXPECT lines let the loop go on and name each wrong code.
        ASSERT_TRUE(shown.shown) << row.code;
        EXPECT_EQ(shown.request.text, row.expected) << row.code;
        EXPECT_EQ(shown.request.title,
                  row.code == 5 ? QStringLiteral("Ondivox") : QStringLiteral("Erreur"))
            << row.code;
        EXPECT_EQ(shown.request.buttons, MsgBox::Buttons::Ok) << row.code;
        EXPECT_EQ(shown.request.icon, ExpectedIcon(row.code)) << row.code;
        EXPECT_EQ(FamilyMessages::MessageText(row.code, QStringLiteral("XYZ")), row.expected)
            << row.code;
    }
}

// Codes 1, 2, 4 and 8 ignore T, so no trace of "XYZ" may appear in them. Codes 5 and 9 also
// exercise the special title and icons.
TEST(FamilyMessages, Codes1To9SystemDriversAndVersions) {
    CheckRows({
        {1, "Les informations système ne sont pas disponibles actuellement"},
        {2, "Application encore chargée en mémoire"},
        {3, "Pensez à mettre à jour la version XYZ de cet applicatif sur ce poste"},
        {4, "P16R16.DLL absent"},
        {5, "Version XYZ mise-à-jour"},
        {6, "Pensez à mettre à jour la version XYZ du driver sur ce poste"},
        {7, "Pensez à mettre à jour la version XYZ de la PCXTools sur ce poste"},
        {8, "Pci-Dask.dll absent"},
        {9, "N° station hors limite:XYZ"},
    });
}

// 1005 is absent because it has no entry; it is expected among the unknown codes below. The
// punctuation around T belongs to the message: quotes in 1010, parentheses in 1001, nothing in
// 1004.
TEST(FamilyMessages, Codes1000To1015ParametersUsersAndFolders) {
    CheckRows({
        {1000, "Fichier de paramètres défectueux"},
        {1001, "Vous n'avez pas les droits (XYZ)"},
        {1002, "Mot de passe erroné"},
        {1003, "Utilisateur inconnu"},
        {1004, "Fichier de paramètres station XYZ défectueux"},
        {1006, "Date incorrecte pour la station XYZ"},
        {1007, "Saisissez un code 'Utilisateur' et son mot de passe"},
        {1008, "Application 'XYZ' non trouvée"},
        {1009, "Processus en cours pour 'XYZ'. Impossible"},
        {1010, "Dossier 'XYZ' non trouvé"},
        {1011, "Arrêt impossible pour l'instant"},
        {1012, "Ecriture impossible dans XYZ. Données non sauvegardées"},
        {1013, "Problème Init User"},
        {1014, "Problème avec le dossier 'XYZ'"},
        {1015, "Dossier de config initialisé à 'XYZ'"},
    });
}

// Code 2000 has no wording of its own: T is the whole message, so free text can be shown under the
// same title and icon rules.
TEST(FamilyMessages, Codes2000To2005StationDatabase) {
    CheckRows({
        {2000, "XYZ"},
        {2001, "Chargement de BTrieve impossible"},
        {2002, "Fichier XYZ inconnu"},
        {2003, "Fichier XYZ non ouvert"},
        {2004, "Vous n'êtes pas connecté au serveur"},
        {2005, "Problème à l'ouverture des fichiers de la base de données"},
    });
}

// 10013 is an entry whose text is empty. That differs from the gap 10017 to 10019, where there is
// no entry and the unknown form appears instead.
TEST(FamilyMessages, Codes10000To10023Advertising) {
    CheckRows({
        {10000, "Code XYZ inconnu"},
        {10001, "Vous ne pouvez supprimer que le dernier spot"},
        {10002, "Saisie interdite pour le XYZ"},
        {10003, "Précision 'XYZ' non en service. Ces données ne seront pas chargées"},
        {10004, "Aucun niveau de précision paramétré"},
        {10005, "Attention, date inférieure à la date du jour"},
        {10006, "Vous devez saisir une date"},
        {10007, "Produit XYZ inconnu"},
        {10008, "Pour les promotions, vous n'avez pas à saisir de passages"},
        {10009, "Exclusion XYZ inconnue"},
        {10010, "Sales Rep. XYZ inconnu"},
        {10011, "Client XYZ inconnu"},
        {10012, "Code XYZ déjà créé"},
        {10013, ""},
        {10014, "Vous devez sélectionner le premier segment pour le déplacer"},
        {10015, "Il faut au moinsXYZ emplacement(s) de libre"},
        {10016, "Plus de place, je mets à la poubelle"},
        {10020, "Le code XYZ n'a pas 5 caractères"},
        {10021, "Aucun écran publicitaire paramétré"},
        {10022, "Vous devez donner un libellé à la campagne"},
        {10023, "Pour les campagnes en floating, vous n'avez pas à saisir de passages"},
    });
}

// The run skips 11024, which is an unknown code.
TEST(FamilyMessages, Codes11000To11027MusicRecords) {
    CheckRows({
        {11000, "Vous ne pouvez pas supprimer cet artiste car il a des morceaux"},
        {11001, "Vous ne pouvez pas supprimer cette catégorie car il reste des morceaux"},
        {11002,
         "Vous ne pouvez pas supprimer cette horloge car elle fait toujours partie d'une semaine"},
        {11003, "Entête du code XYZ non conforme"},
        {11004, "Insertion de l'horloge impossible"},
        {11005, "Vous ne pouvez pas supprimer cet album car il reste des morceaux"},
        {11006, "Vous ne pouvez pas supprimer ce lot car il reste des morceaux"},
        {11007, "Vous devez saisir un titre"},
        {11008, "Vous devez sélectionner une catégorie"},
        {11009, "Vous devez saisir un 'XYZ'"},
        {11010, "Vous devez sélectionner au moins une voix"},
        {11011, "Vous devez sélectionner au moins une sonorité"},
        {11012,
         "Attention, spot 'XYZ' sans Fichier son associé. Il ne sera pas dans le conducteur"},
        {11013, "Le code de la catégorie 'XYZ' n'existe plus"},
        {11014, "Le code du sujet 'XYZ' n'existe plus"},
        {11015, "Le morceau 'XYZ' n'existe plus dans le magnétophone"},
        {11016, "Le morceau 'XYZ' n'existe plus dans la pile"},
        {11017, "Ce titre existe déjà dans la base (XYZ)"},
        {11018, "Vous ne pouvez pas supprimer ce groupe car il reste des morceaux"},
        {11019, "Cet artiste existe déjà dans la base"},
        {11020, "Vous devez saisir un libellé"},
        {11021, "Ce libellé existe déjà dans la base"},
        {11022, "Banque vide"},
        {11023, "Impossible de créer une banque pour ces morceaux"},
        {11025, "Vous ne pouvez pas supprimer cette catégorie car elle fait partie d'une horloge"},
        {11026, "Vous ne pouvez pas supprimer ce sujet car il reste des morceaux"},
        {11027, "Vous devez sélectionner un titre"},
    });
}

// 20100 stands apart from the run 20000 to 20007 and, like 10013, has an empty text. Its box must
// still appear: CheckRows asserts that before it compares the text.
TEST(FamilyMessages, Codes20000To20100SoundEditing) {
    CheckRows({
        {20000, "Vous utilisez trop de voix par rapport à la configuration du poste"},
        {20001, "Voix non trouvée"},
        {20002, "'XYZ' non enregistré"},
        {20003, "Mauvaise position des pointeurs"},
        {20004, "Pointeurs hors limites"},
        {20005, "Stretch en cours, arrêt impossible"},
        {20006, "Destruction du Fichier 'XYZ' impossible"},
        {20007, "Echec de la fonction 'StreamGetInfo'"},
        {20100, ""},
    });
}

// 40000 is the highest code of the tables; 40001 is already expected to be unknown.
TEST(FamilyMessages, Codes30000To40000OnAirTracksAndData) {
    CheckRows({
        {30000, "'XYZ' appartient à une catégorie non modifiable en diffusion"},
        {30001, "Démarrage hors délai (XYZ). Faites un 'Go'"},
        {35000, "Le code 'XYZ' n'existe plus dans le Fichier des morceaux"},
        {35001, "Attention, il reste XYZ minutes sur le drive"},
        {40000, "Problème de mise à jour des données pour 'XYZ'"},
    });
}

// Finds the entries by elimination: a code counts when its text differs from the unknown form for
// that same number. The empty texts of 10013 and 20100 count too. The tables above have 9, 15, 6,
// 21, 27, 9 and 5 rows, 92 in all, so an entry added without adjusting the tests changes the
// total.
TEST(FamilyMessages, TheTableHoldsNinetyTwoCodes) {
    int count = 0;
    // The range goes below zero and past 40000 so that a stray entry close to either end is
    // counted too.
    for (int32_t code = -5; code <= 50000; ++code) {
        if (FamilyMessages::MessageText(code, QStringLiteral("XYZ")) !=
            QStringLiteral("Err: %1 inconnue").arg(code)) {
            ++count;
        }
    }
    EXPECT_EQ(count, 92);
}

// An unknown code still gives a box, with the number in place of a wording and T dropped. The
// cases are the gaps inside the runs, 0 and -1 before the first code, 20008 and 40001 just past a
// run, and the largest int32_t, which must print in full.
TEST(FamilyMessages, UnknownCodesGiveTheUnknownEntryForm) {
    const std::pair<int32_t, QString> cases[] = {
        {12345, "Err: 12345 inconnue"},
        {1005, "Err: 1005 inconnue"},
        {10017, "Err: 10017 inconnue"},
        {10018, "Err: 10018 inconnue"},
        {10019, "Err: 10019 inconnue"},
        {11024, "Err: 11024 inconnue"},
        {0, "Err: 0 inconnue"},
        {-1, "Err: -1 inconnue"},
        {20008, "Err: 20008 inconnue"},
        {40001, "Err: 40001 inconnue"},
        {2147483647, "Err: 2147483647 inconnue"},
    };
    for (const auto& [code, expected] : cases) {
        const Shown shown = Show(code, QStringLiteral("XYZ"));
        ASSERT_TRUE(shown.shown) << code;
        EXPECT_EQ(shown.request.text, expected);
        EXPECT_EQ(shown.request.title, QStringLiteral("Erreur"));
        EXPECT_EQ(shown.request.icon, MsgBox::Icon::Exclamation) << code;
    }
}

TEST(FamilyMessages, IconsAndTheCompanyTitleOfCodeFive) {
    // "Titre" is passed for each code, and code 5 alone replaces it with the company name; even
    // the unknown 12345 carries it to the box.
    const std::tuple<int32_t, MsgBox::Icon, QString> cases[] = {
        {5, MsgBox::Icon::Information, "Ondivox"},   {9, MsgBox::Icon::Critical, "Titre"},
        {1001, MsgBox::Icon::Critical, "Titre"},     {2003, MsgBox::Icon::Exclamation, "Titre"},
        {1, MsgBox::Icon::Exclamation, "Titre"},     {40000, MsgBox::Icon::Exclamation, "Titre"},
        {12345, MsgBox::Icon::Exclamation, "Titre"},
    };
    for (const auto& [code, icon, title] : cases) {
        const Shown shown = Show(code, QStringLiteral("7.01"), QStringLiteral("Titre"));
        ASSERT_TRUE(shown.shown) << code;
        EXPECT_EQ(shown.request.icon, icon) << code;
        EXPECT_EQ(shown.request.title, title) << code;
    }
    // fromUtf16 gets no length here, so kCompanyName must end with a zero unit.
    EXPECT_EQ(QString::fromUtf16(FamilyMessages::kCompanyName), QStringLiteral("Ondivox"));
    // Code 5 with a source title: the title moves into the text, the box still bears the name.
    const Shown shown = Show(5, QStringLiteral("7.01"), QStringLiteral("(Source:Lib_A:B)"));
    EXPECT_EQ(shown.request.text, QStringLiteral("(Source:Lib_A:B)\r\nVersion 7.01 mise-à-jour"));
    EXPECT_EQ(shown.request.title, QStringLiteral("Ondivox"));
}

// The two calls of the station database.
TEST(FamilyMessages, FileNotOpenWithASourceTitleIsTitledErreur) {
    // "Source:" at the second character moves the title to the first line of the text, and the box
    // falls back to "Erreur". The backslashes of the path must come through the cleaning of T.
    const Shown shown = Show(2003, QStringLiteral("C:\\BTRieve\\Data\\FQDB031.bt6"),
                             QStringLiteral("(Source:Lib_Data_Pointeurs:LirePointeurs)"));
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.request.title, QStringLiteral("Erreur"));
    EXPECT_EQ(shown.request.text,
              QStringLiteral("(Source:Lib_Data_Pointeurs:LirePointeurs)\r\n"
                             "Fichier C:\\BTRieve\\Data\\FQDB031.bt6 non ouvert"));
    EXPECT_EQ(shown.request.buttons, MsgBox::Buttons::Ok);
    EXPECT_EQ(shown.request.icon, MsgBox::Icon::Exclamation);

    // T need not be a file name: "#: 31" is inserted as it stands.
    const Shown numbered = Show(2003, QStringLiteral("#: 31"), QStringLiteral("(Source:L:P)"));
    EXPECT_EQ(numbered.request.text, QStringLiteral("(Source:L:P)\r\nFichier #: 31 non ouvert"));
}

TEST(FamilyMessages, StationOutOfRangeKeepsItsBTrieveTitle) {
    // "BTrieve (" takes nine characters, so "Source:" starts at the tenth and the title stays on
    // the box, leaving the text as the message alone.
    const Shown shown = Show(9, QStringLiteral("11"), QStringLiteral("BTrieve (Source:Lib_A:B)"));
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.request.title, QStringLiteral("BTrieve (Source:Lib_A:B)"));
    EXPECT_EQ(shown.request.text, QStringLiteral("N° station hors limite:11"));
    EXPECT_EQ(shown.request.icon, MsgBox::Icon::Critical);
}

TEST(FamilyMessages, TitleRules) {
    // A blank title becomes "Erreur"; one with "source:" from its second character moves into the
    // text; another is trimmed and stays on the box. The position is counted before trimming: in "
    // (Source:L:P)" the word starts at the third character, so that title stays although its
    // trimmed form would move. "(Source" stays because it has no colon.
    const std::tuple<QString, QString, QString> cases[] = {
        // title given, box title, box text
        {"", "Erreur", "Fichier F non ouvert"},
        {"    ", "Erreur", "Fichier F non ouvert"},
        {"Base", "Base", "Fichier F non ouvert"},
        {"  Base  ", "Base", "Fichier F non ouvert"},  // trimmed for the box
        {"(Source:L:P)", "Erreur", "(Source:L:P)\r\nFichier F non ouvert"},
        {"(source:L:P)", "Erreur", "(source:L:P)\r\nFichier F non ouvert"},  // without case
        {"[SOURCE:x", "Erreur", "[SOURCE:x\r\nFichier F non ouvert"},
        {"Source:L:P", "Source:L:P", "Fichier F non ouvert"},       // first character: stays
        {" (Source:L:P)", "(Source:L:P)", "Fichier F non ouvert"},  // third character: stays
        {"(Source", "(Source", "Fichier F non ouvert"},
        {"BTrieve (Source:L:P)", "BTrieve (Source:L:P)", "Fichier F non ouvert"},
    };
    for (const auto& [title, boxTitle, text] : cases) {
        const Shown shown = Show(2003, QStringLiteral("F"), title);
        ASSERT_TRUE(shown.shown) << title.toStdString();
        EXPECT_EQ(shown.request.title, boxTitle) << title.toStdString();
        EXPECT_EQ(shown.request.text, text) << title.toStdString();
    }
}

TEST(FamilyMessages, ProcedureTextAddsASubLine) {
    // A procedure of blanks counts as absent and adds no line, but " P " is inserted untrimmed,
    // which leaves two blanks after "Sub:". The order is source title, message, procedure; the
    // first joint is "\r\n", the second a bare "\n".
    const std::tuple<QString, QString, QString> cases[] = {
        // title, procedure, box text
        {"", "Frm_X:Charger", "Fichier F non ouvert\n(Sub: Frm_X:Charger)"},
        {"", "   ", "Fichier F non ouvert"},
        {"", "", "Fichier F non ouvert"},
        {"", " P ", "Fichier F non ouvert\n(Sub:  P )"},
        {"(Source:L:P)", "Sub1", "(Source:L:P)\r\nFichier F non ouvert\n(Sub: Sub1)"},
    };
    for (const auto& [title, procedure, text] : cases) {
        const Shown shown = Show(2003, QStringLiteral("F"), title, false, procedure);
        ASSERT_TRUE(shown.shown);
        EXPECT_EQ(shown.request.text, text) << procedure.toStdString();
    }
}

TEST(FamilyMessages, TheCallersTextIsCleanedAndTrimmed) {
    // T is cleaned first and trimmed afterwards. "F\r\n" becomes "F" with two blanks, then "F"; in
    // "Caf\té\nb" the new blanks lie inside and stay. The trimming touches T alone, so an empty T
    // leaves both blanks around its place in "Fichier  non ouvert".
    const std::tuple<int32_t, QString, QString> cases[] = {
        {2003, "Caf\té\nb", "Fichier Caf é b non ouvert"},
        {2003, "  F  ", "Fichier F non ouvert"},
        {2003, "F\r\n", "Fichier F non ouvert"},
        {2003, "Fÿ", "Fichier F non ouvert"},  // ÿ (code 255) becomes a blank
        {2003, "éèàçûôâëù", "Fichier éèàçûôâëù non ouvert"},
        {2003, "", "Fichier  non ouvert"},
        {1010, "\t Musique \t", "Dossier 'Musique' non trouvé"},
        {9, " 11 ", "N° station hors limite:11"},
        {2000, "  Texte libre  ", "Texte libre"},
        {10015, "3", "Il faut au moins3 emplacement(s) de libre"},  // no blank before T
        {1, "ignoré", "Les informations système ne sont pas disponibles actuellement"},
    };
    for (const auto& [code, t, text] : cases) {
        const Shown shown = Show(code, t);
        ASSERT_TRUE(shown.shown) << code;
        EXPECT_EQ(shown.request.text, text) << t.toStdString();
    }
}

// The separators do not depend on the message: the source title keeps its "\r\n" and the procedure
// line its leading "\n" even with nothing between or before them.
TEST(FamilyMessages, EmptyMessagesShowOnlyTheAddedParts) {
    for (int32_t code : {10013, 20100}) {
        EXPECT_EQ(Show(code, QStringLiteral("XYZ")).request.text, QString()) << code;
        EXPECT_EQ(Show(code, "XYZ", "(Source:L:P)").request.text,
                  QStringLiteral("(Source:L:P)\r\n"));
        EXPECT_EQ(Show(code, "XYZ", "", false, "P").request.text, QStringLiteral("\n(Sub: P)"));
    }
}

// The codes take the information, critical and exclamation icons and the unknown form; with silent
// set, none may reach the answerer, even with a source title and a procedure to add.
TEST(FamilyMessages, SilentBuildsButShowsNothing) {
    for (int32_t code : {5, 9, 2003, 12345}) {
        EXPECT_FALSE(Show(code, QStringLiteral("XYZ"), QStringLiteral("(Source:L:P)"), true,
                          QStringLiteral("P"))
                         .shown)
            << code;
    }
}

// The silent second call leaves no request, so the two recorded are the first, through
// GestErrLangue, and the third, straight to GestErr_Fra. A dropped title or procedure would make
// their texts differ, and a dropped silent flag would give a third box.
TEST(FamilyMessages, GestErrLangueForwardsItsArgumentsUnchanged) {
    Boxes boxes;
    GestErrLangue(2003, QStringLiteral(" F "), QStringLiteral("(Source:L:P)"), false,
                  QStringLiteral("Sub1"));
    GestErrLangue(2003, QStringLiteral(" F "), QStringLiteral("(Source:L:P)"), true,
                  QStringLiteral("Sub1"));
    Lib_Public::GestErr_Fra(2003, QStringLiteral(" F "), QStringLiteral("(Source:L:P)"), false,
                            QStringLiteral("Sub1"));
    // Must be an ASSERT: the lines below index both requests.
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[0].text, boxes.requests[1].text);
    EXPECT_EQ(boxes.requests[0].title, boxes.requests[1].title);
    EXPECT_EQ(boxes.requests[0].icon, boxes.requests[1].icon);
}

// The box is the message's only output besides the log line every box of the program gets.
TEST(FamilyMessages, NothingIsLoggedButTheBoxShown) {
    // Boxes keeps its site private, and the log has to be read here, so the test builds its own
    // site and answerer.
    TempSite site;
    BoxAnswererScope answerer([](const MsgBox::Request&) { return MsgBox::Answer::Ok; });
    GestErrLangue(2003, QStringLiteral("F"), QStringLiteral("(Source:L:P)"), false,
                  QStringLiteral("Sub1"));
    GestErrLangue(12345, QStringLiteral("F"), QString(), true, QString());
    const QStringList lines = site.LogLines();
    // One box writes two lines, one when it is asked for and one with its answer. The silent call
    // adds none, hence 2 and not 4.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(":Box: (Source:L:P) | ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(":Box answered OK: (Source:L:P) | ")));
}

TEST(FamilyMessages, AFailingBoxIsReportedUnderTheLabel) {
    TempSite site;
    // The explicit return type is needed: a lambda that only throws would otherwise return void
    // and could not serve as an answerer.
    BoxAnswererScope answerer(
        [](const MsgBox::Request&) -> MsgBox::Answer { throw std::runtime_error("no box"); });
    // GestErr_Fra has to catch the exception itself, as one that escaped would fail the test. The
    // log must then hold its label once and the exception's own text once.
    Lib_Public::GestErr_Fra(2003, QStringLiteral("F"), QString(), false, QString());
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Source:Lib_Public:GestErr_Fra:")).size(), 1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("no box")).size(), 1);
}

TEST(FamilyMessages, OnlyGestErrFraTracesAndOnlyOnTheScreen) {
    // The answerer is installed inside the traced function, so that the box this call asks for
    // gets its answer.
    const Traces fra = TracesOf(QStringLiteral("Lib_Public:GestErr_Fra"), [] {
        BoxAnswererScope answerer([](const MsgBox::Request&) { return MsgBox::Answer::Ok; });
        Lib_Public::GestErr_Fra(2003, QStringLiteral("F"), QString(), false, QString());
    });
    EXPECT_FALSE(fra.log);
    EXPECT_TRUE(fra.screen);
    // The label looked for is GestErrLangue's own, which must appear in neither place.
    const Traces langue = TracesOf(QStringLiteral("GestErrLangue"), [] {
        BoxAnswererScope answerer([](const MsgBox::Request&) { return MsgBox::Answer::Ok; });
        GestErrLangue(2003, QStringLiteral("F"), QString(), true, QString());
    });
    EXPECT_FALSE(langue.log);
    EXPECT_FALSE(langue.screen);
}

}  // namespace
