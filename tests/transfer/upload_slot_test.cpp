// The upload slot without a server: the list's text helpers, the path joining, the listing reader
// of the FTP component, the handlers of the component's events, the stop command and the notice.
#include "transfer/upload_slot.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <limits>
#include <memory>

#include "platform/ftp/ftp_listing.h"
#include "platform/msgbox/msgbox.h"
#include "shell/popup_notice.h"
#include "support/entry_traces.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_setup.h"

namespace {

// The width is a minimum and not a limit. 1234 gets five blanks in front to reach nine characters,
// while the ten digits of 1234567890 come out whole, so a large file makes the column uneven but
// never shows a wrong size.
TEST(UploadSlotTexts, SizeColumnPadsToNineCharacters) {
    struct Case {
        int32_t size;
        QString shown;
    };
    const Case cases[] = {
        {1234, QStringLiteral("     1234")},
        {0, QStringLiteral("        0")},
        {1234567890, QStringLiteral("1234567890")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_UL::LeftPad(c.size, 9), c.shown) << c.size;
    }
}

// The bits hold the digits of an octal mode written as hex digits, so each group of four bits is
// one rwx triple: in 0x755 the 7 gives rwx and each 5 gives r-x. The 0x1000 bit marks a link and
// wins over the folder flag, which is why 0x1755 with the flag set starts with l and not d.
TEST(UploadSlotTexts, PermissionColumnFollowsTheBitsAndTheFolderFlag) {
    struct Case {
        int32_t bits;
        bool folder;
        QString shown;
    };
    const Case cases[] = {
        {0x755, true, QStringLiteral("drwxr-xr-x")},  {0x644, false, QStringLiteral("-rw-r--r--")},
        {0x1755, true, QStringLiteral("lrwxr-xr-x")}, {0x0, false, QStringLiteral("----------")},
        {0x777, false, QStringLiteral("-rwxrwxrwx")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_UL::LibFilePerms(c.bits, c.folder), c.shown) << Qt::hex << c.bits;
    }
}

// The joined path must hold forward slashes only and exactly one before the file name, whichever
// way the folder was typed. A slash already at the end is not doubled, backslashes are turned
// round, and a drive letter is left alone. An empty folder still gets the slash, so the file lands
// at the root as /a.mp3 and not as a relative name.
TEST(UploadSlotTexts, RemotePathsAlwaysJoinWithASlash) {
    struct Case {
        QString folder;
        QString joined;
    };
    const Case cases[] = {
        {QStringLiteral("/www/pod"), QStringLiteral("/www/pod/a.mp3")},
        {QStringLiteral("/www/pod/"), QStringLiteral("/www/pod/a.mp3")},
        {QStringLiteral("podcast"), QStringLiteral("podcast/a.mp3")},
        {QStringLiteral("\\www\\pod\\"), QStringLiteral("/www/pod/a.mp3")},
        {QStringLiteral("C:\\Podcast"), QStringLiteral("C:/Podcast/a.mp3")},
        {QString(), QStringLiteral("/a.mp3")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_UL::ConcateneDossierEtFichier(c.folder, QStringLiteral("a.mp3")), c.joined)
            << c.folder.toStdString();
    }
}

// Texts that read as a full date all end in one sortable form, and a date without a time becomes
// midnight. Anything else passes through unchanged: "May 17 14:32" has no year, so it stays as the
// server sent it. The long form is built from the machine's own locale, so that the expected
// reading follows the system the test runs on.
TEST(UploadSlotTexts, DateColumnRewritesDatesAndKeepsOtherTexts) {
    const QDateTime when(QDate(2024, 5, 17), QTime(14, 32, 5));
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("2024-05-17T14:32:05"), QStringLiteral("2024-05-17 14:32:05")},
        {QLocale::system().toString(when, QLocale::LongFormat),
         QStringLiteral("2024-05-17 14:32:05")},
        {QStringLiteral("2024-05-17"), QStringLiteral("2024-05-17 00:00:00")},
        {QStringLiteral("May 17 14:32"), QStringLiteral("May 17 14:32")},
        {QStringLiteral("hier"), QStringLiteral("hier")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_UL::FormatListingDate(c.text), c.shown) << c.text.toStdString();
    }
}

// Five lines give three entries, because the "total" line and the stray text are skipped without
// ending the reading. A name may hold blanks, and for a link the arrow and its target are cut off.
// The link's 0x1777 is the 0x1000 link mark added to the rwxrwxrwx bits, the same form
// LibFilePerms takes.
TEST(FtpListing, ReadsTheLinesOfAnLsListing) {
    const QByteArray answer =
        "total 12\r\n"
        "drwxr-xr-x   2 owner    staff        4096 May 17 14:32 podcast\r\n"
        "-rw-r--r--   1 owner    staff     1048576 Jan 02  2023 show one.mp3\r\n"
        "lrwxrwxrwx   1 owner    staff          11 May 17 14:32 latest -> podcast\r\n"
        "not a listing line\r\n";
    // The second argument stands for today. An ls line with a time carries no year, so it is
    // worked out from this date; passing it in keeps the result the same whatever day the test
    // runs.
    const std::vector<Net::FtpEntry> entries = Net::ParseListing(answer, QDate(2024, 6, 1));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, QStringLiteral("podcast"));
    EXPECT_TRUE(entries[0].IsDirectory);
    EXPECT_EQ(entries[0].Permissions, 0x755);
    EXPECT_EQ(entries[0].Date, QStringLiteral("2024-05-17T14:32:00"));
    EXPECT_EQ(entries[0].Owner, QStringLiteral("owner"));
    EXPECT_EQ(entries[0].Group, QStringLiteral("staff"));
    EXPECT_EQ(entries[1].Name, QStringLiteral("show one.mp3"));
    EXPECT_EQ(entries[1].Size, 1048576);
    EXPECT_EQ(entries[1].Permissions, 0x644);
    EXPECT_EQ(entries[1].Date, QStringLiteral("2023-01-02T00:00:00"));
    EXPECT_EQ(entries[2].Name, QStringLiteral("latest"));
    EXPECT_EQ(entries[2].Permissions, 0x1777);
}

// Read as 2024, December 30 would lie almost a year after the given January 5, so the reader steps
// back to 2023. Without that step, files from the end of a year would show a future date each
// January.
TEST(FtpListing, ADateWithoutYearLaterThanTodayIsLastYears) {
    const QByteArray answer = "-rw-r--r--   1 o g 1 Dec 30 10:00 old.mp3\r\n";
    const std::vector<Net::FtpEntry> entries = Net::ParseListing(answer, QDate(2024, 1, 5));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Date, QStringLiteral("2023-12-30T10:00:00"));
}

// Both server styles go through the same reader, one line at a time, so each case shows what that
// line alone gives. Windows lines carry no mode and no owner, and their entries must leave 0 and
// an empty text there.
TEST(FtpListing, ReadsUnixAndWindowsServersLines) {
    struct Case {
        const char* line;
        const char* name;  // nullptr: the line gives no entry
        int32_t size;
        const char* date;
        bool folder;
        int32_t permissions;
        const char* owner;
    };
    // Windows dates are month first. 12:05AM becomes 00:05 and 12:30PM stays 12:30, while the
    // two-digit years 26 and 99 become 2026 and 1999. A written year is kept even when it lies
    // after today. February 30 does not exist, so that entry survives with its date as plain text,
    // the two blanks reduced to one. The ".." folder gives no entry, nor does a line with neither
    // a size nor <DIR>.
    const Case cases[] = {
        {"-rw-r--r--   1 owner staff 65245 May 17 14:32 show.mp3", "show.mp3", 65245,
         "2024-05-17T14:32:00", false, 0x644, "owner"},
        {"drwxr-x---   2 owner staff  4096 Jan 02  2023 old shows", "old shows", 4096,
         "2023-01-02T00:00:00", true, 0x750, "owner"},
        {"lrwxrwxrwx   1 owner staff    11 May 17 14:32 latest -> podcast", "latest", 11,
         "2024-05-17T14:32:00", false, 0x1777, "owner"},
        {"12-17-26  06:43AM                65245 show.mp3", "show.mp3", 65245,
         "2026-12-17T06:43:00", false, 0, ""},
        {"12-17-26  12:05AM       <DIR>          podcast", "podcast", 0, "2026-12-17T00:05:00",
         true, 0, ""},
        {"01-05-99  12:30PM                    7 old show.mp3", "old show.mp3", 7,
         "1999-01-05T12:30:00", false, 0, ""},
        {"01-05-2024  18:30               1234 two words.xml", "two words.xml", 1234,
         "2024-01-05T18:30:00", false, 0, ""},
        {"02-30-24  09:00PM       <DIR>          odd date", "odd date", 0, "02-30-24 09:00PM", true,
         0, ""},
        {"12-17-26  06:43AM       <DIR>          ..", nullptr, 0, "", false, 0, ""},
        {"total 12", nullptr, 0, "", false, 0, ""},
        {"226 Transfer complete.", nullptr, 0, "", false, 0, ""},
        {"12-17-26  06:43AM  show.mp3", nullptr, 0, "", false, 0, ""},
        {"", nullptr, 0, "", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Net::FtpEntry> entries =
            Net::ParseListing(QByteArray(c.line) + "\r\n", QDate(2024, 6, 1));
        // The cases without an entry must leave the loop here, since the checks below read the
        // first element.
        if (c.name == nullptr) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        const Net::FtpEntry& entry = entries[0];
        EXPECT_EQ(entry.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(entry.Size, c.size);
        EXPECT_EQ(entry.Date, QString::fromUtf8(c.date));
        EXPECT_EQ(entry.IsDirectory, c.folder);
        EXPECT_EQ(entry.Permissions, c.permissions);
        EXPECT_EQ(entry.Owner, QString::fromUtf8(c.owner));
    }
}

// The slots live outside the panel and would carry state from one test to the next, so they are
// reset before anything else. InitGeneralUL is handed no panel, so the window is built before it
// runs.
class UploadPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lib_UL::ResetSlots();
        panel = std::make_unique<UploadPanel>(0);
        Lib_Production::InitGeneralUL();
        // Message boxes are answered here without a user: the text is recorded and the current
        // value of answer is returned. The value is read at each question, so a test may change it
        // after the set-up.
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes << request.text;
            return answer;
        });
    }

    // Members are destroyed in reverse order, so the order here matters: the site outlives the
    // panel, and the answerer goes first, while the boxes and answer its callback uses still
    // exist.
    TempSite site;
    std::unique_ptr<UploadPanel> panel;
    QStringList boxes;
    MsgBox::Answer answer = MsgBox::Answer::No;
    BoxAnswererScope answerer_;
};

TEST_F(UploadPanelTest, SetUpGivesTheListItsSevenColumns) {
    QTreeWidgetItem* header = panel->ListeULFTPFiles->headerItem();
    ASSERT_EQ(panel->ListeULFTPFiles->columnCount(), 7);
    EXPECT_EQ(header->text(0), QStringLiteral("Nom"));
    EXPECT_EQ(header->text(4), QStringLiteral("Propriétaire"));
    EXPECT_EQ(header->text(6), QStringLiteral("Status"));
    EXPECT_TRUE(header->textAlignment(1) & Qt::AlignRight);
    EXPECT_TRUE(header->textAlignment(2) & Qt::AlignHCenter);
    EXPECT_EQ(panel->CommandULFTPConnect->text(), QStringLiteral("Connecter"));
    EXPECT_FALSE(panel->CommandULFTPConnect->isEnabled());
}

// 213 is the FTP reply to a SIZE request, and its text is the number of bytes. It stores both the
// size and the starting tick, from which the progress handler later works out the speed. The fake
// clock lets the stored tick be compared exactly. This reply writes a line of its own in place of
// the general OnCommand line.
TEST_F(UploadPanelTest, SizeReplyStartsTheSpeedMeasure) {
    FakeClock clock;
    panel->FileTransferUL_OnCommand(0, 213, QStringLiteral("1048576"));
    EXPECT_EQ(Lib_UL::Slot(0).SizeToTransfer, 1048576);
    EXPECT_EQ(Lib_UL::Slot(0).StartTick, GetTickCountMs());
    EXPECT_EQ(
        site.LogLinesWith(QStringLiteral("UL: NoUL: 0 |Size to download: 1048576 bytes")).size(),
        1);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("|OnCommand: 213")).isEmpty());
}

TEST_F(UploadPanelTest, TheStartOfAnUploadStartsTheSpeedMeasureWithoutALogLine) {
    FakeClock clock;
    // A size beyond the value's range still counts as a size.
    panel->FileTransferUL_OnTransferStart(0, 5'000'000'000);
    // The size is held in 32 bits and stops at the maximum, 2147483647. A plain cut to 32 bits
    // would have turned 5000000000 into 705032704, a believable but wrong size.
    EXPECT_EQ(Lib_UL::Slot(0).SizeToTransfer, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Lib_UL::Slot(0).StartTick, GetTickCountMs());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("UL: NoUL: 0")).isEmpty());
}

// The label and the bar are filled first, since on a fresh panel both checks on them would pass
// without any clearing. The reply code arrives as text here, while other tests pass a number, so
// the handler has to recognise 226 in this form too.
TEST_F(UploadPanelTest, EndOfTransferReplyClearsTheStatusAndStillLogs) {
    panel->LabelULStatus->setText(QStringLiteral("a.mp3: 10 octets"));
    panel->ProgressBarUL->setValue(60);
    panel->FileTransferUL_OnCommand(0, QStringLiteral("226"), QStringLiteral("Transfer complete."));
    EXPECT_TRUE(panel->LabelULStatus->text().isEmpty());
    EXPECT_EQ(panel->ProgressBarUL->value(), 0);
    EXPECT_EQ(
        site.LogLinesWith(QStringLiteral("UL: NoUL: 0 |OnCommand: 226: Transfer complete.")).size(),
        1);
}

TEST_F(UploadPanelTest, AReplyLineNamesTheCommandAfterTheReply) {
    panel->FileTransferUL_OnCommand(0, 550, QStringLiteral("No such file or directory."),
                                    QStringLiteral("RNFR"));
    // The greeting answers no command.
    panel->FileTransferUL_OnCommand(0, 220, QStringLiteral("Welcome."), QString());
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("UL: NoUL: 0 |OnCommand: 550: No such file or "
                                               "directory. |Command: RNFR"))
                  .size(),
              1);
    // The search finds a line by a part of it, so it would also match one with a command added
    // after the reply. Checking the end of the line is what proves that an empty command adds
    // nothing.
    const QStringList greeting = site.LogLinesWith(QStringLiteral("|OnCommand: 220: Welcome."));
    ASSERT_EQ(greeting.size(), 1);
    EXPECT_TRUE(greeting.front().endsWith(QStringLiteral("UL: NoUL: 0 |OnCommand: 220: Welcome.")))
        << greeting.front().toStdString();
}

// Code 12269 is dropped whatever its text says, and other errors keep both code and text in the
// log. The ignored one is raised first, which shows that it does not stop the next from being
// written.
TEST_F(UploadPanelTest, ErrorsAreLoggedExceptTheSilentOne) {
    panel->FileTransferUL_OnError(0, 12269, QStringLiteral("ignored"));
    panel->FileTransferUL_OnError(0, 10060, QStringLiteral("Timed out"));
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("ignored")).isEmpty());
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("UL: NoUL: 0 |Err: 10060: Timed out")).size(), 1);
}

// The speed is bytes / 1024 / whole seconds since the size reply. The seconds are rounded with
// halves going to the even number, so 1500 ms and 2500 ms both count as 2: 2097152 / 1024 / 2
// gives 1024. 400 ms rounds to 0, and the speed is then left out, as there is nothing to divide
// by.
TEST_F(UploadPanelTest, ProgressShowsSpeedOnlyFromOneWholeSecondAfterTheSizeReply) {
    FakeClock clock;
    const QString noSpeed = QStringLiteral("a.mp3: 5000 octets");
    panel->FileTransferUL_OnProgress(0, QStringLiteral("a.mp3"), 0, 5000, 10.0);
    EXPECT_EQ(panel->LabelULStatus->text(), noSpeed);
    EXPECT_EQ(panel->ProgressBarUL->value(), 0) << "a total of 0 leaves the bar alone";

    // The speed is written the French way: a narrow blank between thousands, a decimal comma.
    struct Case {
        int64_t afterMs;
        qint64 bytes;
        const char16_t* speed;  // empty: no speed part
    };
    // 1234567 bytes over 3 s come to about 401.88, yet 402,00 is expected: a rounding to whole
    // numbers happens before the two decimals are written, so they show as zeros.
    const Case cases[] = {
        {400, 5000, u""},
        {1500, 2048, u"1,00"},              // 1.5 s counts 2 s
        {2500, 2097152, u"1\u202f024,00"},  // 2.5 s counts 2 s too
        {3499, 1234567, u"402,00"},
        {10000, 1536000, u"150,00"},
    };
    for (const Case& c : cases) {
        // A new size reply restarts the measure for each case. Without it the times would add up,
        // and the second case would count 1900 ms instead of 1500.
        panel->FileTransferUL_OnCommand(0, 213, QStringLiteral("99999999"));
        clock.Advance(c.afterMs);
        panel->FileTransferUL_OnProgress(0, QStringLiteral("a.mp3"), 99999999, c.bytes, 42.0);
        QString expected =
            QStringLiteral("a.mp3: ") + QString::number(c.bytes) + QStringLiteral(" octets");
        const QString speed = QString::fromUtf16(c.speed);
        if (!speed.isEmpty()) {
            expected += QStringLiteral("      Vitesse: ") + speed + QStringLiteral(" Ko/s");
        }
        EXPECT_EQ(panel->LabelULStatus->text(), expected) << c.afterMs;
        EXPECT_EQ(panel->ProgressBarUL->value(), 42);
    }
}

// By default a QLabel guesses whether its text is rich text and would draw this name as markup.
// The text() call returns the raw string either way, so the check on the plain text format is the
// one that proves how the name is shown.
TEST_F(UploadPanelTest, AServerFileNameLookingLikeMarkupShowsAsItStands) {
    const QString name = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"><b>x</b>.mp3");
    panel->FileTransferUL_OnProgress(0, name, 0, 5000, 10.0);
    EXPECT_EQ(panel->LabelULStatus->text(), name + QStringLiteral(": 5000 octets"));
    EXPECT_EQ(panel->LabelULStatus->textFormat(), Qt::PlainText);
}

// These two lines put the event before the slot number, the reverse of the other handlers' lines,
// so a search for "UL: NoUL: 0" does not find them.
TEST_F(UploadPanelTest, CancelAndTimeOutEventsWriteTheirLines) {
    panel->FileTransferUL_OnCancel(0);
    panel->FileTransferUL_OnTimeout(0);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("UL: OnCancel |NoUL: 0")).size(), 1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("UL: TimeOut |NoUL: 0")).size(), 1);
}

// Comparing the whole list also proves that exactly one box came up, with no question before or
// after it.
TEST_F(UploadPanelTest, StopCommandWithoutAConnectionSaysSo) {
    panel->CommandULFTPConnect_Click(0);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Aucun Upload en cours")});
}

// Slots count from 0 to 4, so 5 is the first one out of range. The error does not reach the
// caller: it ends in the log, the call returns 0, and the button of slot 0 keeps its text.
TEST_F(UploadPanelTest, ASlotBeyondTheFifthIsATrappedError) {
    EXPECT_EQ(Lib_UL::ConnexionUL(5, false, QStringLiteral("127.0.0.1"), 21, 1, QString(),
                                  QString(), QStringLiteral("N"), QString()),
              0);
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Err: 9 (")).isEmpty());
    EXPECT_EQ(panel->CommandULFTPConnect->text(), QStringLiteral("Connecter"));
}

TEST_F(UploadPanelTest, EachProcedureTracesItsEntryInTheLogAndOnTheScreen) {
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    // The arguments are picked so that each call can run without a server. The entry must be
    // traced even when the procedure then does little: error 12269 writes no error line of its
    // own, but the call to its handler still has to show in both places.
    const Case cases[] = {
        {"Lib_UL:InitGeneralUL", [] { Lib_Production::InitGeneralUL(); }},
        // A slot beyond the fifth: traced, then trapped before any connection.
        {"Lib_UL:ConnexionUL",
         [] {
             Lib_UL::ConnexionUL(5, false, QString(), 0, 0, QString(), QString(),
                                 QStringLiteral("N"), QString());
         }},
        {"Lib_UL:ListDir", [] { Lib_UL::ListDir(0); }},
        {"Lib_UL:LeftPad", [] { Lib_UL::LeftPad(1234, 9); }},
        {"Lib_UL:LibFilePerms", [] { Lib_UL::LibFilePerms(0x755, true); }},
        {"Lib_UL:ConcateneDossierEtFichier",
         [] {
             Lib_UL::ConcateneDossierEtFichier(QStringLiteral("/www"), QStringLiteral("a.mp3"));
         }},
        {"Lib_UL:LaunchUploadPopup",
         [] { Lib_UL::LaunchUploadPopup(QStringLiteral("Upload lancé"), QString(), false); }},
        {"Frm_Main:ULDbleClick", [this] { panel->ULDbleClick(0); }},
        {"Frm_Main:CommandULFTPConnect_Click", [this] { panel->CommandULFTPConnect_Click(0); }},
        {"Frm_Main:FileTransferUL_OnCancel", [this] { panel->FileTransferUL_OnCancel(0); }},
        {"Frm_Main:FileTransferUL_OnCommand",
         [this] { panel->FileTransferUL_OnCommand(0, 150, QStringLiteral("Ok")); }},
        {"Frm_Main:FileTransferUL_OnError",
         [this] { panel->FileTransferUL_OnError(0, 12269, QString()); }},
        {"Frm_Main:FileTransferUL_OnProgress",
         [this] { panel->FileTransferUL_OnProgress(0, QStringLiteral("a.mp3"), 0, 0, 0.0); }},
        {"Frm_Main:FileTransferUL_OnTimeout", [this] { panel->FileTransferUL_OnTimeout(0); }},
    };
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QString::fromLatin1(c.label), c.call);
        EXPECT_TRUE(traces.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

TEST_F(UploadPanelTest, UploadNoticeCarriesTheTitleAndTheFile) {
    Lib_UL::LaunchUploadPopup(QStringLiteral("Upload lancé"), QStringLiteral("C:\\x\\a.mp3"),
                              false);
    QStringList captions;
    // The captions are gathered and searched by content, so the notice may hold further items or
    // change their order. The file's path is shown as given, after "Upload: ", and its backslashes
    // stay, unlike in the remote paths.
    for (const PopupNotice::Item& item : panel->PopupControlDLUL->Items()) {
        captions << item.Caption;
    }
    EXPECT_TRUE(captions.contains(QStringLiteral("Upload lancé")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Upload: C:\\x\\a.mp3")));
    EXPECT_TRUE(panel->PopupControlDLUL->isVisible());
}

}  // namespace
