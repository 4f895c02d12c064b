// The French category names of an emission and the English texts of the iTunes directory that
// the iTunes feed gets for them; names not listed exactly as the table writes them pass through.
#include "podcast/itunes_categories.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Checks Podcast::CategorieItunes2En from both sides: a listed French name must give its English
// text, and a name that misses the table must come back as it went in, with both tests building
// their QStrings through U so that accents compare as characters and not as bytes.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(ItunesCategories, EveryFrenchNameGivesItsEnglishText) {
    // The English side is written as it stands in the feed, with the ampersand already escaped, so
    // a caller that escaped a translated name again would show the escape to the listener. The
    // table cannot be read backwards: Enseignement and Enseignement général both give Education.
    const std::pair<const char*, const char*> pairs[] = {
        {"Arts", "Arts"},
        {"Economie", "Business"},
        {"Comédie", "Comedy"},
        {"Enseignement", "Education"},
        {"Jeux et hobbies", "Games &amp; Hobbies"},
        {"Gouvernement et ONG", "Government &amp; Organizations"},
        {"Santé", "Health"},
        {"Famille", "Kids &amp; Family"},
        {"Musique", "Music"},
        {"Actualités et politique", "News &amp; Politics"},
        {"Religion et spiritualité", "Religion &amp; Spirituality"},
        {"Sciences et médecine", "Sciences &amp; Medicine"},
        {"Culture et société", "Society &amp; Culture"},
        {"Sports et loisirs", "Sports &amp; Recreation"},
        {"Technologie", "Technology"},
        {"Télévision et cinéma", "TV &amp; Film"},
        {"Design", "Design"},
        {"Mode et beauté", "Fashion &amp; Beauty"},
        {"Gastronomie", "Food"},
        {"Littérature", "Literature"},
        {"Arts du spectacle", "Performing Arts"},
        {"Arts visuels", "Visual Arts"},
        {"Actualité économique", "Business News"},
        {"Emplois", "Careers"},
        {"Investissements", "Investing"},
        {"Gestion et marketing", "Management &amp; Marketing"},
        {"Shopping", "Shopping"},
        {"Enseignement général", "Education"},
        {"Formation en ligne", "Education Technology"},
        {"Enseignement supérieur", "Higher Education"},
        {"Primaire et secondaire", "K-12"},
        {"Cours de langue", "Language Courses"},
        {"Entraînement", "Training"},
        {"Automobile", "Automotive"},
        {"Aviation", "Aviation"},
        {"Hobbies", "Hobbies"},
        {"Autres jeux", "Other Games"},
        {"Jeux video", "Video Games"},
        {"Local", "Local"},
        {"National", "National"},
        {"A but non lucratif", "Non-Profit"},
        {"Régional", "Regional"},
        {"Médecine parallèle", "Alternative Health"},
        {"Forme et Nutrition", "Fitness &amp; Nutrition"},
        {"Développement personnel", "Self-Help"},
        {"Sexualité", "Sexuality"},
        {"Bouddhisme", "Buddhism"},
        {"Christianisme", "Christianity"},
        {"Hindouisme", "Hinduism"},
        {"Islam", "Islam"},
        {"Judaïsme", "Judaism"},
        {"Autres", "Other"},
        {"Spiritualité", "Spirituality"},
        {"Médecine", "Medicine"},
        {"Sciences naturelles", "Natural Sciences"},
        {"Sciences sociales", "Social Sciences"},
        {"Histoire", "History"},
        {"Journaux personnels", "Personal Journals"},
        {"Philosophie", "Philosophy"},
        {"Destinations et voyages", "Places &amp; Travel"},
        {"Sports amateurs", "Amateur"},
        {"Université et lycée", "College &amp; High School"},
        {"Plein Air", "Outdoor"},
        {"Professionnels", "Professional"},
        {"Gadgets", "Gadgets"},
        {"Actualité techno", "Tech News"},
        {"Podcasting", "Podcasting"},
        {"Didacticiel", "Software How-To"},
    };
    // A wrong row does not stop the loop: EXPECT_EQ records it under its French name and the rows
    // after it are still checked.
    for (const auto& [french, english] : pairs) {
        EXPECT_EQ(Podcast::CategorieItunes2En(U(french)), U(english)) << french;
    }
}

TEST(ItunesCategories, ANameNotWrittenExactlyAsListedComesBackUnchanged) {
    // Several names miss the table by one detail: letter case, a space after or before, an accent
    // too many (the table has Jeux video) or one too few (it has Comédie). The two English texts
    // are results fed back in, which must be neither translated nor escaped a second time.
    for (const char* name : {"musique", "Musique ", " Musique", "Jeux vidéo", "Comedie",
                             "Games &amp; Hobbies", "Education", ""}) {
        // The input is also the expected value, so a lookup that trimmed, ignored case or folded
        // accents would fail here.
        EXPECT_EQ(Podcast::CategorieItunes2En(U(name)), U(name)) << name;
    }
}

}  // namespace
