// The iTunes directory's categories (itunes_categories.h): the French names an emission's
// category is typed with, and the English texts the iTunes feed carries, already escaped for the
// attribute they go into.
#include "podcast/itunes_categories.h"

#include <iterator>

#include "core/error_reporter.h"

namespace {

const QString kLabel = QStringLiteral("FrmSetup:CategorieItunes2En");

struct Category {
    const char* french;   // UTF-8
    const char* english;  // as written into the feed
};

// Main categories first, then the sub-categories. Two French names give "Education": the main
// category and its general sub-category. Some names are English already and map to themselves.
constexpr Category kCategories[] = {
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
static_assert(std::size(kCategories) == 68);

}  // namespace

namespace Podcast {

QString CategorieItunes2En(const QString& name) {
    QString result = name;
    Lib_Public::TrapStep(kLabel, [&] {
        // Exact (case, accents, blanks): a name that differs in any way is taken for an English
        // one and goes into the feed as it is.
        for (const Category& category : kCategories) {
            if (name == QString::fromUtf8(category.french)) {
                result = QString::fromUtf8(category.english);
                return;
            }
        }
    });
    return result;
}

}  // namespace Podcast
