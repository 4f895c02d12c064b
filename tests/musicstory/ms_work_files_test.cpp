// The Music Story tab's files in its work folder on a full disk: a cache file and a page each fail
// with the system's reason, and the file already there stays as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "musicstory/ms_answer.h"
#include "musicstory/ms_html_pages.h"
#include "musicstory/ms_relay.h"
#include "support/full_folder.h"
#include "support/temp_site.h"

namespace {

using namespace Lib_MusicStory;

// Runs two writers, one for an XML answer and one for an HTML page, against a folder with no room
// left. Each table row pairs a file name with a function that writes over that file and returns
// what the failure said. The loop writes the old file first, fills the folder, runs the writer,
// and checks the returned reason last.
const QString kFolder = QStringLiteral("C:\\MS\\");

TEST(MsWorkFiles, AFullDiskLeavesTheFileAsItWasAndSaysWhy) {
    struct Case {
        const char* what;
        QString name;
        // Writes the file again; what the failure said.
        std::function<QString(const TempSite& site)> write;
    };
    const Case cases[] = {
        {"a cache file", QStringLiteral("MS_Search_Artist_Zia_1.xml"),
         [](const TempSite&) {
             QString error;
             EXPECT_FALSE(WriteCacheFile(kFolder + QStringLiteral("MS_Search_Artist_Zia_1.xml"),
                                         "<root>a new answer</root>", &error));
             return error;
         }},
        {"a page", QStringLiteral("MS_01_Bio_123_77.html"),
         [](const TempSite& site) {
             // The answers are global, so they are reset first; the ids 123 and 77 set below are
             // the ones the expected file name carries.
             MsAnswers() = MusicStoryAnswers{};
             MusicStoryAnswer& search = MsAnswers().MsSearchAnswer;
             search.SelId = QStringLiteral("123");
             MsAnswers().MsBiographyAnswer.SelId = QStringLiteral("77");
             // The path comes back even though the write fails, so the reason has to be looked up
             // in the log.
             const QString path = WriteMsPage(ArtistPageSource(MsPage::Biography), kFolder, true);
             EXPECT_EQ(path, kFolder + QStringLiteral("MS_01_Bio_123_77.html"));
             const QStringList told =
                 site.LogLinesWith(QStringLiteral("Cannot write the file: ") + path);
             // last() needs a non-empty list; without a log line the empty text fails the check on
             // the reason instead.
             return told.isEmpty() ? QString() : told.last();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSite site;
        const QString folder = site.Native(kFolder);
        const QString path = folder + c.name;
        WriteBytes(path, "the old file");
        QString told;
        {
            FullFolder full(folder);
            ASSERT_TRUE(full.Full());
            told = c.write(site);
            EXPECT_EQ(ReadBytes(path), QByteArray("the old file"));
            full.Empty();
            // Hidden files are listed too, so that a partial file left beside the old one is
            // caught.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{c.name});
        }
        EXPECT_TRUE(told.contains(QStringLiteral("No space left on device"))) << told.toStdString();
    }
}

}  // namespace
