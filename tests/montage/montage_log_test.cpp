// The montage log: its line format, its day's file in the fixed folder, its Windows-1252 bytes and
// CR LF ends, and the shared procedures' lines it takes (but not the error reporter's).
#include "montage/montage_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

// The line builder takes the time as an argument, so a fixed one lets whole lines be compared
// exactly.
const QString kTime = QStringLiteral("12:34:56:789");

// The three codes in the order MontageLogLine takes them, and the whole line expected for the text
// "Text".
struct LineCase {
    int16_t category, subCategory, code;
    const char* expected;
};

class MontageLogLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MontageLogLineTest, WritesTheTimeTheCodesAndTheText) {
    const LineCase& c = GetParam();
    EXPECT_EQ(Lib_Zunder_Montage::MontageLogLine(kTime, c.category, c.subCategory, c.code,
                                                 QStringLiteral("Text")),
              QString::fromUtf8(c.expected));
}

// Each code fills one character: -1 gives a space, 0 to 9 the digit, and larger values go on
// through the letters, so 10 is A and 35 is Z. When the sub-category and the code are both -2, the
// line becomes "Debug:" with neither time nor category, even with category 5. A sub-category of -2
// alone is just a blank.
INSTANTIATE_TEST_SUITE_P(Codes, MontageLogLineTest,
                         ::testing::Values(LineCase{-1, -1, -1, "12:34:56:789 : : : :Text"},
                                           LineCase{0, 1, 2, "12:34:56:789 :0:1:2:Text"},
                                           LineCase{-1, 3, -1, "12:34:56:789 : :3: :Text"},
                                           LineCase{-1, -1, 9, "12:34:56:789 : : :9:Text"},
                                           LineCase{-1, -1, 10, "12:34:56:789 : : :A:Text"},
                                           LineCase{-1, -1, 35, "12:34:56:789 : : :Z:Text"},
                                           LineCase{-1, -2, -2, "Debug:Text"},
                                           LineCase{5, -2, -2, "Debug:Text"},
                                           LineCase{-1, -2, -1, "12:34:56:789 : : : :Text"}));

// Month and day are padded to two digits, so 5 January 2024 gives 20240105.
TEST(MontageLogFile, IsTheDaysFileInTheFixedFolder) {
    EXPECT_EQ(Lib_Zunder_Montage::MontageLogFile(QDate(2024, 1, 5)),
              QStringLiteral("C:\\BrevLog\\Histo_KX7_Zunder\\20240105_Montage.log"));
}

class MontageLogFileTest : public ::testing::Test {
protected:
    void MakeFolder() {
        QDir().mkpath(site_.Root() + QStringLiteral("/c/BrevLog/Histo_KX7_Zunder"));
    }
    QString TodaysFile() const {
        return site_.Native(Lib_Zunder_Montage::MontageLogFile(QDate::currentDate()));
    }
    // Opened without text mode, so the CR bytes stay visible to the tests. A file that cannot be
    // opened gives an empty array.
    QByteArray Bytes() const {
        QFile file(TodaysFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempSite site_;
};

TEST_F(MontageLogFileTest, AppendsWindows1252LinesEndedByCrLf) {
    MakeFolder();
    TraceLogMontage(QStringLiteral("Écoute"));
    TraceLogMontage(-1, 2, -1, QStringLiteral("Deux"));
    // Splitting at LF leaves the CR on each line and an empty piece after the last LF, so two
    // lines give three pieces.
    const QList<QByteArray> lines = Bytes().split('\n');
    ASSERT_EQ(lines.size(), 3);
    // The literal is cut in two because a hexadecimal escape takes every hex digit that follows
    // it, and the "c" of "coute" is one. The byte C9 is the Windows-1252 É; UTF-8 would give two
    // bytes.
    EXPECT_TRUE(
        lines[0].endsWith(" : : : :\xC9"
                          "coute\r"));
    EXPECT_TRUE(lines[1].endsWith(" : :2: :Deux\r"));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST_F(MontageLogFileTest, WithoutItsFolderALineIsLostAndNothingIsCreated) {
    TraceLogMontage(QStringLiteral("Lost"));
    EXPECT_FALSE(QFile::exists(TodaysFile()));
    EXPECT_FALSE(QDir(site_.Root() + QStringLiteral("/c/BrevLog")).exists());
}

TEST_F(MontageLogFileTest, TakesTheSharedLinesButNotTheErrorReports) {
    MakeFolder();
    LogSinkScope sink(nullptr);  // gives the program's log back whatever the montage log installed
    Lib_Zunder_Montage::InstallMontageLog();
    Lib_Public::TraceLogEncadre(-1, 1, -1, QStringLiteral("Framed"));
    Lib_Public::ReportError(QStringLiteral("Test:Failing"), 5, QStringLiteral("Failure"));
    sink.Set(nullptr);
    const QString text = QString::fromLatin1(Bytes());
    // A framed text is written as three lines with the same codes, a rule on either side of the
    // text, hence two rules for one "Framed".
    EXPECT_EQ(text.count(QStringLiteral(" : :1: :======\r\n")), 2);
    EXPECT_EQ(text.count(QStringLiteral(" : :1: :Framed\r\n")), 1);
    // The counts above prove that the file was written and read, so this absence cannot come from
    // an empty log.
    EXPECT_FALSE(text.contains(QStringLiteral("Failure")));
}

}  // namespace
