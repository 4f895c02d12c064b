// The label table: the rows whose texts are fixed, the short forms, the composed
// rows, the row set of every category, and the missing-row form "???:C:N:???".
#include "core/labels.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <stdexcept>
#include <vector>

#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

QString Missing(const QString& category, int32_t number) {
    return QStringLiteral("???:%1:%2:???").arg(category).arg(number);
}

TEST(Labels, RowsWhoseTextsThePartGives) {
    struct Case {
        QString category;
        int32_t number;
        QString text;
    };
    // clang-format off
    const Case cases[] = {
        {"Internet", 8, "Fichier"},
        {"Internet", 9, "Date: Web"},
        {"Internet", 10, "Taille: Web"},
        {"Internet", 11, "Date: Local"},
        {"Internet", 12, "Taille: Local"},
        {"Menu", 10, "L'erreur 372 se produit lorsque vous voulez ouvrir trop de fenêtres. Fermez quelques fenêtres"},
        {"Setup", 30, "Fichier non trouvé:"},
        {"Setup", 31, "Clé non trouvée:"},
        {"Divers00", 34, "Faîtes une restauration de ce fichier"},
        {"Priorite", 1, "Liaisons de couleur"},
        {"Priorite", 2, "Liaisons de puissance"},
        {"Priorite", 3, "Liaisons de style"},
        {"Priorite", 4, "Liaisons de type"},
        {"Priorite", 5, "Liaisons de tempo"},
        {"Priorite", 6, "Affinités de couleur"},
        {"Priorite", 7, "Affinités de puisance"},
        {"Priorite", 8, "Affinités de style"},
        {"Priorite", 9, "Affinités de type"},
        {"Priorite", 10, "Affinités de tempo"},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (int16_t option : {0, 1, 3}) {
            EXPECT_EQ(Lib_Public::Libelle_Fra(c.category, c.number, option), c.text)
                << c.category.toStdString() << " " << c.number << " " << option;
        }
        EXPECT_EQ(LibelleLangue(c.category, c.number, 0), c.text);
    }
}

TEST(Labels, DaysAndMusicCriteriaHaveShortFormsForOptionThree) {
    struct Case {
        QString category;
        int32_t number;
        QString text;
        QString shortForm;
    };
    const Case cases[] = {
        {"Jour", 1, "Lundi", "Lun"},         {"Jour", 2, "Mardi", "Mar"},
        {"Jour", 3, "Mercredi", "Mer"},      {"Jour", 4, "Jeudi", "Jeu"},
        {"Jour", 5, "Vendredi", "Ven"},      {"Jour", 6, "Samedi", "Sam"},
        {"Jour", 7, "Dimanche", "Dim"},      {"Divers04", 0, "Couleur  ", "COU"},
        {"Divers04", 1, "Puissance", "PUI"}, {"Divers04", 2, "Style    ", "STY"},
        {"Divers04", 3, "Type     ", "TYP"}, {"Divers04", 4, "Tempo    ", "TEM"},
    };
    for (const Case& c : cases) {
        const std::string row = c.category.toStdString() + " " + std::to_string(c.number);
        EXPECT_EQ(Lib_Public::Libelle_Fra(c.category, c.number, 3), c.shortForm) << row;
        // Only exactly 3 selects the short form: its neighbours 2 and 4 and the negative -3 must
        // give the full text.
        for (int16_t option : {0, 1, 2, 4, -1, -3}) {
            EXPECT_EQ(Lib_Public::Libelle_Fra(c.category, c.number, option), c.text) << row;
        }
        EXPECT_EQ(LibelleLangue(c.category, c.number, 3), c.shortForm) << row;
        if (c.category == QStringLiteral("Divers04")) {
            // The Divers04 texts are padded with blanks to the width of the longest, "Puissance",
            // nine letters; trimming one would break the equal width. Their short forms are three
            // letters without padding.
            EXPECT_EQ(c.text.size(), 9) << row;
        }
    }
}

// Rows 43 to 48 exist but carry no text. They must give an empty string that isn't null, and not
// the missing-row form, so that an empty row can be told from an absent one.
TEST(Labels, EmptyRulesOfPriorite) {
    for (int32_t number = 43; number <= 48; ++number) {
        const QString text = Lib_Public::Libelle_Fra(QStringLiteral("Priorite"), number, 0);
        EXPECT_TRUE(text.isEmpty()) << number;
        EXPECT_FALSE(text.isNull()) << number;
    }
}

TEST(Labels, PrioriteFiftyNineToSixtyEightAreRulesWithTheirPrecision) {
    // The table holds no category "Precision": its missing-row text stands between the brackets.
    // Number, and the rule it is built on.
    const std::pair<int32_t, QString> cases[] = {
        {59, "Liaisons de couleur"},   {60, "Liaisons de puissance"}, {61, "Liaisons de style"},
        {62, "Liaisons de type"},      {63, "Liaisons de tempo"},     {64, "Affinités de couleur"},
        {65, "Affinités de puisance"}, {66, "Affinités de style"},    {67, "Affinités de type"},
        {68, "Affinités de tempo"},
    };
    for (const auto& [number, rule] : cases) {
        const QString text = rule + " (" + Missing("Precision", 3) + ")";
        EXPECT_EQ(Lib_Public::Libelle_Fra(QStringLiteral("Priorite"), number, 0), text) << number;
        EXPECT_EQ(Lib_Public::Libelle_Fra(QStringLiteral("Priorite"), number, 3), text) << number;
    }
}

class NewBank : public ::testing::Test {
protected:
    // Program outlives each test, so the formats are put back here even when a test fails. They
    // are set to fixed values, not to those found on entry; WithoutASourceTheClockIsRead sets no
    // formats itself and depends on this day, month, year order.
    ~NewBank() override {
        Program.DateFormat = QStringLiteral("dd/MM/yyyy");
        Program.TimeFormat = QStringLiteral("HH:MM:SS");
    }
    TempSite site_;
};

TEST_F(NewBank, DiversZeroEightElevenStampsThePresentDateAndTime) {
    // A fixed moment makes the text exact. Day 5 and month 3 differ, so swapped fields would show,
    // and the single digits check the leading zeros.
    LabelsNowSourceScope clock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    Program.DateFormat = QStringLiteral("dd/MM/yyyy");
    // MM stands for the month in the date format and for the minutes in the time format: the same
    // moment must give 03 in the first and 07 in the second.
    Program.TimeFormat = QStringLiteral("HH:MM:SS");
    EXPECT_EQ(Lib_Public::Libelle_Fra(QStringLiteral("Divers08"), 11, 0),
              QStringLiteral("Nouvelle banque :05/03/2024 14:07:09"));
    // The pictures are the program's, read at each call.
    Program.DateFormat = QStringLiteral("yyyy-MM-dd");
    EXPECT_EQ(Lib_Public::Libelle_Fra(QStringLiteral("Divers08"), 11, 0),
              QStringLiteral("Nouvelle banque :2024-03-05 14:07:09"));
}

TEST_F(NewBank, WithoutASourceTheClockIsRead) {
    const QString text = Lib_Public::Libelle_Fra(QStringLiteral("Divers08"), 11, 0);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^Nouvelle banque :\d\d/\d\d/\d{4} \d\d:\d\d:\d\d$)"))
            .match(text)
            .hasMatch())
        << text.toStdString();
}

TEST_F(NewBank, AFailureIsReportedAndTheTextBuiltSoFarReturned) {
    // The exception must not leave Libelle_Fra. Nothing of the row has been built when the clock
    // throws, so the missing-row form comes back, and each search of the log, by source and by
    // message, must find exactly one line.
    LabelsNowSourceScope clock([]() -> QDateTime { throw std::runtime_error("no clock"); });
    EXPECT_EQ(Lib_Public::Libelle_Fra(QStringLiteral("Divers08"), 11, 0),
              QStringLiteral("???:Divers08:11:???"));
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("Source:Lib_Public:Libelle_Fra:")).size(), 1);
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("no clock")).size(), 1);
}

// The row numbers of each category, as the table of categories gives them.
struct Category {
    QString name;
    std::vector<std::pair<int32_t, int32_t>> ranges;
    // Stated apart from the ranges, whose ends are both included, so that a wrong range and a
    // wrong count can't hide each other. For Priorite the ranges give 48 + 3 + 20 + 9 + 1 + 1 + 16
    // = 98.
    int rows;
};

std::vector<Category> Categories() {
    return {
        {"Internet", {{8, 12}}, 5},
        {"Menu", {{10, 10}}, 1},
        {"Setup", {{30, 31}}, 2},
        {"Priorite",
         {{1, 48}, {52, 54}, {56, 75}, {1000, 1008}, {1010, 1010}, {1011, 1011}, {1101, 1116}},
         98},
        {"Jour", {{1, 7}}, 7},
        {"Divers00", {{1, 56}, {58, 68}}, 67},
        {"Divers02", {{1, 23}, {100, 124}}, 48},
        {"Divers04", {{0, 4}}, 5},
        {"Divers06", {{0, 61}, {101, 126}}, 88},
        {"Divers08", {{1, 33}}, 33},
        {"PCX", {{0, 96}, {200, 200}}, 98},
        {"Grabber", {{1, 28}}, 28},
    };
}

bool InRanges(const Category& category, int32_t number) {
    for (const auto& [first, last] : category.ranges) {
        if (number >= first && number <= last) return true;
    }
    return false;
}

TEST(Labels, EveryCategoryHoldsExactlyItsRows) {
    TempSite site;
    int total = 0;
    for (const Category& category : Categories()) {
        int rows = 0;
        // Runs from below zero to past 1116, the highest row of any category, so the gaps and both
        // outer edges are tested along with the rows.
        for (int32_t number = -2; number <= 1300; ++number) {
            const QString text = Lib_Public::Libelle_Fra(category.name, number, 0);
            // A row is known by its text not being the missing-row form. The empty rows of
            // Priorite therefore count, and so do 59 to 68, where that form names another category
            // and stands inside a longer text.
            const bool isRow = text != Missing(category.name, number);
            EXPECT_EQ(isRow, InRanges(category, number))
                << category.name.toStdString() << " " << number;
            if (isRow) ++rows;
        }
        EXPECT_EQ(rows, category.rows) << category.name.toStdString();
        total += rows;
    }
    EXPECT_EQ(total, 480);
    EXPECT_TRUE(site.LogLines().isEmpty());  // no row fails to build
}

TEST(Labels, MissingRowsGiveTheMissingRowForm) {
    // Jour 0 and 8 and Divers04 5 lie just outside their ranges and ask for option 3, which must
    // not change the form. The last number is the smallest int32_t, written as a subtraction
    // because 2147483648 doesn't fit that type before the minus is applied.
    const std::tuple<QString, int32_t, int16_t, QString> cases[] = {
        {"Internet", 7, 0, "???:Internet:7:???"},
        {"internet", 8, 0, "???:internet:8:???"},  // the category is compared with case
        {"INTERNET", 8, 0, "???:INTERNET:8:???"},
        {"Priorité", 1, 0, "???:Priorité:1:???"},  // and with accents
        {"Internet ", 8, 0, "???:Internet :8:???"},
        {"Jour", -1, 0, "???:Jour:-1:???"},
        {"Jour", 0, 3, "???:Jour:0:???"},
        {"Jour", 8, 3, "???:Jour:8:???"},
        {"Divers04", 5, 3, "???:Divers04:5:???"},
        {"Priorite", 49, 0, "???:Priorite:49:???"},
        {"Priorite", 50, 0, "???:Priorite:50:???"},
        {"Priorite", 51, 0, "???:Priorite:51:???"},
        {"Priorite", 55, 0, "???:Priorite:55:???"},
        {"Priorite", 1009, 0, "???:Priorite:1009:???"},
        {"Divers00", 57, 0, "???:Divers00:57:???"},
        {"Precision", 3, 0, "???:Precision:3:???"},
        {"", 0, 0, "???::0:???"},
        {"Autre", -2147483647 - 1, 0, "???:Autre:-2147483648:???"},
    };
    for (const auto& [category, number, option, text] : cases) {
        EXPECT_EQ(Lib_Public::Libelle_Fra(category, number, option), text);
        EXPECT_EQ(LibelleLangue(category, number, option), text);
    }
}

TEST(Labels, OnlyLibelleFraTracesAndOnlyOnTheScreen) {
    const Traces fra = TracesOf(QStringLiteral("Lib_Public:Libelle_Fra"),
                                [] { Lib_Public::Libelle_Fra(QStringLiteral("Jour"), 1, 3); });
    EXPECT_FALSE(fra.log);
    EXPECT_TRUE(fra.screen);
    // The same row is asked for through LibelleLangue, which must leave neither trace under its
    // own name.
    const Traces langue = TracesOf(QStringLiteral("LibelleLangue"),
                                   [] { LibelleLangue(QStringLiteral("Jour"), 1, 3); });
    EXPECT_FALSE(langue.log);
    EXPECT_FALSE(langue.screen);
}

}  // namespace
