// A file's state in the journal: read from the steps and flags that earlier versions wrote, and
// written with the step an earlier version reads, so that a journal left by either still loads.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "platform/ftp/ftp_journal.h"

namespace {

// Each row is one journal entry's wording and what must come of it. The test wraps the wording in
// a whole journal file, opens it, writes it back unchanged, then checks the written JSON and a
// second opening against the same row.
struct Case {
    const char* name;
    // Pasted unescaped after a trailing comma in the entry's object, so it must hold at least one
    // JSON member and end without a comma.
    const char* fields;  // the entry's step and flags, as written in the file
    Net::FtpState state;
    const char* step;  // the step written back for an earlier version
};

// The step alone can't tell every state: "sending" stands for Sending, or for Staged once
// "seenWhole" is true. The set-aside row with a "state" has no "asideDone", so there the state
// must win over the step.
const Case kCases[] = {
    {"an earlier version's upload under way", R"("step": "sending")", Net::FtpState::Sending,
     "sending"},
    {"an earlier version's upload seen whole", R"("step": "sending", "seenWhole": true)",
     Net::FtpState::Staged, "sending"},
    {"an earlier version's set-aside unanswered", R"("step": "setting-aside")",
     Net::FtpState::SettingAside, "setting-aside"},
    {"an earlier version's set-aside answered", R"("step": "setting-aside", "asideDone": true)",
     Net::FtpState::SetAside, "setting-aside"},
    {"an earlier version's placing", R"("step": "placing", "asideDone": true)",
     Net::FtpState::Placing, "placing"},
    {"this version's set-aside", R"("state": "set-aside", "step": "setting-aside")",
     Net::FtpState::SetAside, "setting-aside"},
    {"this version's kept set", R"("state": "kept", "step": "kept")", Net::FtpState::Kept, "kept"},
};

TEST(FtpJournalState, EachStepOfAnEarlierVersionIsReadAsItsStateAndWrittenForBoth) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that no journal or copy from the row before is read.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("journal.json"));
        {
            // Closed at the end of this block, which flushes the bytes before the journal opens
            // the path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(R"({"version": 1, "entries": [{"server": "u@127.0.0.1:21",
                "set": "3", "final": "/podcast/a.mp3", "temporary": "/podcast/.a.mp3.part",
                "aside": "/podcast/.a.mp3.old", "earlierSize": "7", "newSize": "9", )") +
                       c.fields + "}]}");
        }
        QString fault;
        {
            const std::shared_ptr<Net::FtpJournal> journal = Net::FtpJournal::Open(path, fault);
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
            const std::vector<Net::FtpJournalEntry> entries = journal->Entries();
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_EQ(entries[0].step, c.state);
            // Written again, as any change writes the whole journal.
            ASSERT_TRUE(journal->Change(entries, {}, fault)) << fault.toStdString();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // JSON that fails to parse gives an empty object here, so the checks below fail rather
        // than crash.
        const QJsonObject written = QJsonDocument::fromJson(file.readAll())
                                        .object()
                                        .value(QStringLiteral("entries"))
                                        .toArray()
                                        .first()
                                        .toObject();
        EXPECT_EQ(written.value(QStringLiteral("step")).toString(), QLatin1String(c.step));
        // Only its presence is checked here; the second opening shows that it means the right
        // state.
        EXPECT_FALSE(written.value(QStringLiteral("state")).toString().isEmpty());
        const std::shared_ptr<Net::FtpJournal> again = Net::FtpJournal::Open(path, fault);
        ASSERT_EQ(again->Entries().size(), 1U);
        EXPECT_EQ(again->Entries()[0].step, c.state);
    }
}

}  // namespace
