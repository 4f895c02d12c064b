// The journal's record of a set-aside the server answered: written and read back, and absent from
// the journals that earlier versions of the program left, which still load whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ftp/ftp_journal.h"

namespace {

TEST(FtpJournalEntry, TheAnsweredSetAsideIsKeptAndAnEarlierJournalStillLoads) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("journal.json"));
    {
        // As an earlier version wrote it, before the set-aside's answer was kept.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"version": 1, "entries": [{"server": "u@127.0.0.1:21", "set": "5",
            "final": "/podcast/a.mp3", "temporary": "/podcast/.a.mp3.part",
            "aside": "/podcast/.a.mp3.old", "earlierSize": "7", "newSize": "9",
            "step": "placing"}]})");
    }
    QString fault;
    {
        const std::shared_ptr<Net::FtpJournal> journal = Net::FtpJournal::Open(path, fault);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        std::vector<Net::FtpJournalEntry> entries = journal->Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].aside, QStringLiteral("/podcast/.a.mp3.old"));
        EXPECT_EQ(entries[0].step, Net::FtpState::Placing);
        EXPECT_FALSE(entries[0].asideDone);
        entries[0].asideDone = true;
        ASSERT_TRUE(journal->Change(entries, {}, fault)) << fault.toStdString();
    }
    // Read again from the file, by a journal opened anew.
    const std::shared_ptr<Net::FtpJournal> again = Net::FtpJournal::Open(path, fault);
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    const std::vector<Net::FtpJournalEntry> entries = again->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].asideDone);
}

}  // namespace
