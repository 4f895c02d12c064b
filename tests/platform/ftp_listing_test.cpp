// Listing lines as servers write them, read to the name and the size a look at the server acts
// on: "ls -l" lines whose owner or group holds blanks, is a number or is missing, with or without a
// link count, and the MS-DOS lines of Windows servers. A line of neither form is handed back as
// sent, never dropped unseen: a name missing from the entries may stand on it.
#include "platform/ftp/ftp_listing.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(FtpListingLines, EachFormIsReadToItsNameAndSize) {
    struct Case {
        const char* form;
        const char* line;
        const char* name;  // nullptr: not read, handed back
        int32_t size;
        // nullptr: not checked (where the words are two names or one name of two words, only the
        // server's system knows which).
        const char* owner;
        const char* group;
    };
    const Case cases[] = {
        {"a group holding a blank",
         "-rw-r--r--   1 root     ftp users       81546 Dec 26 04:02 Article_ART00001.mp3",
         "Article_ART00001.mp3", 81546, "root", "ftp users"},
        {"an owner holding a blank",
         "-rw-r--r--   1 Jean Dupont  staff    4096 May 17 14:32 a b.xml", "a b.xml", 4096, nullptr,
         nullptr},
        {"numeric owner and group",
         "-rw-r--r--   1 1000     1000        81546 Dec 26 04:02 Article_ART00001.mp3",
         "Article_ART00001.mp3", 81546, "1000", "1000"},
        {"no group", "-rw-r--r--   1 ftp           65245 May 17 14:32 show.mp3", "show.mp3", 65245,
         "ftp", ""},
        {"neither owner nor group", "-rw-r--r--   1          65245 May 17 14:32 show.mp3",
         "show.mp3", 65245, "", ""},
        {"no link count", "-rw-r--r-- ftp ftp 65245 May 17  2023 show.mp3", "show.mp3", 65245,
         "ftp", "ftp"},
        {"an access list mark", "-rw-r--r--+  1 ftp ftp 12 Jan  2  2024 a.jpg", "a.jpg", 12, "ftp",
         "ftp"},
        {"a name that looks like a date", "-rw-r--r-- 1 o g 12 Jan 01  2020 5 Jan 3 2020 x",
         "5 Jan 3 2020 x", 12, "o", "g"},
        {"a month in capitals", "-rw-r--r--   1 ftp ftp 7 DEC 26 04:02 a.xml", "a.xml", 7, "ftp",
         "ftp"},
        {"a folder", "drwxr-xr-x   2 ftp ftp users  4096 May 17 14:32 podcast", "podcast", 4096,
         "ftp", "ftp users"},
        {"MS-DOS", "12-26-25  04:02AM                81546 Article_ART00001.mp3",
         "Article_ART00001.mp3", 81546, "", ""},
        {"MS-DOS, a folder", "12-26-25  04:02AM       <DIR>          podcast", "podcast", 0, "",
         ""},
        {"a month this reader does not know",
         "-rw-r--r--   1 root ftp 81546 d\xc3\xa9"
         "c. 26 04:02 Article_ART00001.mp3",
         nullptr, 0, "", ""},
        {"no size", "-rw-r--r--   1 root ftp Dec 26 04:02 Article_ART00001.mp3", nullptr, 0, "",
         ""},
        {"a server's own words", "Directory listing of /podcast", nullptr, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QStringList unread;
        const std::vector<Net::FtpEntry> entries =
            Net::ListedEntries(QByteArray("total 160\r\n") + c.line + "\r\n\r\n", &unread);
        if (c.name == nullptr) {
            EXPECT_TRUE(entries.empty());
            EXPECT_EQ(unread, QStringList{QString::fromUtf8(c.line)});
            continue;
        }
        EXPECT_TRUE(unread.isEmpty()) << unread.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Name, QString::fromUtf8(c.name));
        EXPECT_EQ(entries[0].Size, c.size);
        if (c.owner != nullptr) {
            EXPECT_EQ(entries[0].Owner, QString::fromUtf8(c.owner));
            EXPECT_EQ(entries[0].Group, QString::fromUtf8(c.group));
        }
    }
}

// The window's listing reads the same lines, its dates placed in the year.
TEST(FtpListingLines, TheWindowsListingReadsAGroupHoldingABlank) {
    const std::vector<Net::FtpEntry> entries = Net::ParseListing(
        "-rw-r--r--   1 root     ftp users       81546 Dec 26 04:02 Article_ART00001.mp3\r\n",
        QDate(2026, 12, 28));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Size, 81546);
    EXPECT_EQ(entries[0].Date, QStringLiteral("2026-12-26T04:02:00"));
    EXPECT_EQ(entries[0].Permissions, 0x644);
}

}  // namespace
