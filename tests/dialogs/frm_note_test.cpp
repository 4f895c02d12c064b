// The note editor as the Bya client uses it: loaded without being shown, filled from a note file,
// shown and hidden while staying loaded, and unloaded with its size kept for the next load.
#include "dialogs/frm_note.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTextEdit>

#include "core/settings_files.h"
#include "platform/text/cp1252.h"
#include "support/temp_site.h"
#include "system/ini.h"

namespace {

class FrmNoteTest : public ::testing::Test {
protected:
    void TearDown() override { FrmNote::Unload(); }

    static QString Positions(const QString& key) {
        return Lib_Systeme::LectureIni(
            Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini")),
            QStringLiteral("FrmPos"), key, QString());
    }

    TempSite site;
};

TEST_F(FrmNoteTest, LoadsHiddenAtTheDefaultSizeAndKeepsItsSizeWhenUnloaded) {
    FrmNote* note = FrmNote::Load(nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(FrmNoteLoaded());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Note"));
    EXPECT_EQ(note->size(), QSize(7365 / TwipsPerPixel, 5850 / TwipsPerPixel));
    EXPECT_EQ(FrmNote::Load(nullptr), note);

    note->resize(600, 400);
    FrmNote::Unload();
    EXPECT_FALSE(FrmNoteLoaded());
    EXPECT_EQ(Positions(QStringLiteral("FrmNote_Width")), QString::number(600 * TwipsPerPixel));
    EXPECT_EQ(Positions(QStringLiteral("FrmNote_Height")), QString::number(400 * TwipsPerPixel));

    EXPECT_EQ(FrmNote::Load(nullptr)->size(), QSize(600, 400));
}

TEST_F(FrmNoteTest, OpenShowsAndHideKeepsItLoaded) {
    FrmNote* note = FrmNote::Open(nullptr);
    EXPECT_TRUE(note->isVisible());
    note->hide();
    EXPECT_TRUE(FrmNoteLoaded());
    EXPECT_EQ(FrmNote::Open(nullptr), note);
}

TEST_F(FrmNoteTest, FillsFromANoteFileAndEmptiesWhenTheFileIsMissing) {
    const QString file = QStringLiteral("C:\\Bya\\A_1_News.rtf");
    WriteBytes(site.Native(file), Cp1252::Encode(QStringLiteral("Été en scène\r\n")));
    FrmNote* note = FrmNote::Load(nullptr);

    EXPECT_TRUE(note->FillFromFile(file));
    EXPECT_EQ(note->RTFData->toPlainText(), QStringLiteral("Été en scène\n"));

    EXPECT_FALSE(note->FillFromFile(QStringLiteral("C:\\Bya\\Missing_News.rtf")));
    EXPECT_TRUE(note->RTFData->toPlainText().isEmpty());
}

}  // namespace
