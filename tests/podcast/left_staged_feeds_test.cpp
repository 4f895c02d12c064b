// The feeds a run staged and never placed, left by its sudden end: at the next start each is
// removed and said, or, where the folder refuses, reported with the system's reason; the feeds
// themselves and other files stay.
#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "podcast/feed_file.h"
#include "state/site_state.h"
#include "support/read_only_folder.h"
#include "support/temp_site.h"

namespace {

const QString kFolder = QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\");
const QString kStaged = QStringLiteral("POD00001.xml.new");

TEST(LeftStagedFeeds, AreRemovedAndSaidOrReportedWithTheirReason) {
    struct Case {
        const char* what;
        bool readOnly;
        QStringList left;
        const char* line;
    };
    const Case cases[] = {
        {"a folder that lets them go", false,
         QStringList{QStringLiteral("POD00001.xml"), QStringLiteral("notes.new")},
         "Podcast: XML: Removed a feed an earlier run left staged: "},
        {"a read-only folder", true,
         QStringList{QStringLiteral("POD00001.xml"), kStaged, QStringLiteral("notes.new")},
         "Staged feed left by an earlier run not removed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSite site;
        // The call below is handed no folder: kFolder is this data folder followed by
        // PodCast\XML\.
        Site.Bases[0].DataFolder = QStringLiteral("C:\\BTRieve\\Data\\");
        const QString folder = site.Native(kFolder);
        WriteBytes(folder + QStringLiteral("POD00001.xml"), "the feed");
        WriteBytes(folder + kStaged, "a feed staged");
        WriteBytes(folder + QStringLiteral("notes.new"), "someone else's");
        {
            // The inner block ends the guard's life before the checks, and before the site is
            // destroyed.
            std::optional<ReadOnlyFolder> readOnly;
            if (c.readOnly) {
                readOnly.emplace(folder);
                // The skip leaves the whole test, not just this case; the writable case comes
                // first, so it has already been checked.
                if (!readOnly->Active()) GTEST_SKIP() << "no folder can be made read-only here";
            }
            Podcast::RemoveLeftStagedFeeds(QStringLiteral("Test:Start"));
        }
        QStringList left = c.left;
        left.sort();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), left);
        const QStringList lines =
            site.LogLinesWith(QString::fromLatin1(c.line) + kFolder + kStaged);
        // Stops here on an empty list, where front() below would be undefined.
        ASSERT_EQ(lines.size(), 1);
        if (c.readOnly) {
            // The system words a refusal in two ways: EACCES as "Permission denied", EPERM as
            // "Operation not permitted".
            EXPECT_TRUE(lines.front().contains(QStringLiteral("Permission denied")) ||
                        lines.front().contains(QStringLiteral("not permitted")))
                << lines.front().toStdString();
        }
    }
}

}  // namespace
