// The upload slot against a real FTP server on 127.0.0.1: connect and walk, listing, uploads to
// absolute and relative folders, a refused log-in, a server lost during an upload, the stop
// command and a second call during a connect, and a connection that never answers; against
// hostile servers, the server's previous files stay whole and the close is never held; the
// status shows the speed of a slow upload.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "platform/msgbox/msgbox.h"
#include "support/ftp_server.h"
#include "support/hook_scope.h"
#include "support/screenshot.h"
#include "support/temp_site.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_setup.h"
#include "transfer/upload_slot.h"

namespace {

// The limit handed to ordinary connections, in seconds. The tests that cancel do so after 300 ms,
// far below it, so a cancel and a time-out cannot be confused.
constexpr int32_t kTimeoutSeconds = 10;
// Big enough, at the throttled server's pace, to be caught in the middle of its upload.
constexpr int kLargeFileBytes = 3 * 1024 * 1024;
// At this pace the 3 MiB file takes about 12 s, which leaves ample time to act on the first
// progress.
constexpr int64_t kThrottleBytesPerSecond = 256 * 1024;
// Each hostile case runs this many times over, a new server each time.
constexpr int kRounds = 2;

// Bytes that show a lost, repeated or shifted block. i * 7 alone repeats after 256 bytes; the i /
// 251 term moves the values on by one after each 251 bytes. Byte 0 is 0, for example, and byte 256
// is (1792 + 1) & 0xff, which is 1.
QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

class FtpUploadTest : public ::testing::Test {
protected:
    // 0 means no limit on how fast the server reads; ThrottledUploadTest passes one.
    explicit FtpUploadTest(int64_t readLimit = 0) : server(readLimit) {}

    void SetUp() override {
        QDir home(server.Home());
        ASSERT_TRUE(home.mkpath(QStringLiteral("www/podcast/archive")));
        // Set outright, as the rights given by mkpath depend on the user's mask. The listing test
        // expects them as drwxr-xr-x.
        QFile::setPermissions(home.filePath(QStringLiteral("www/podcast/archive")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                  QFileDevice::ExeOther);
        WriteBytes(home.filePath(QStringLiteral("www/podcast/feed.xml")), "<rss/>");
        ASSERT_TRUE(server.Start());
        // The upload calls go by slot number and are handed no object, so the slots are reset
        // first, then the panel of slot 0 is made, then the general set-up runs.
        Lib_UL::ResetSlots();
        panel = std::make_unique<UploadPanel>(0);
        Lib_Production::InitGeneralUL();
        // Yes is also the answer that lets the stop command carry out its cancel. Tests that
        // expect no question check that boxes stayed empty.
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes << request.text;
            return MsgBox::Answer::Yes;
        });
    }

    int32_t Connect(const QString& folder, const QString& password = FtpServer::kPassword) {
        return ConnectTo(server, folder, password);
    }
    int32_t ConnectTo(FtpServer& to, const QString& folder,
                      const QString& password = FtpServer::kPassword) {
        // One function both opens and closes a slot: the letter O connects and N disconnects. It
        // returns once the attempt is over, with 0 for success.
        return Lib_UL::ConnexionUL(0, false, QStringLiteral("127.0.0.1"), to.Port(),
                                   kTimeoutSeconds, FtpServer::kUser, password, QStringLiteral("O"),
                                   folder);
    }
    int32_t Disconnect() {
        // For a disconnect the slot number and the N are enough, so the server, the user and the
        // folder are left blank. Called while a connect or an upload is under way, it cancels that
        // instead of waiting for it.
        return Lib_UL::ConnexionUL(0, false, QString(), 0, 0, QString(), QString(),
                                   QStringLiteral("N"), QString());
    }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < panel->ListeULFTPFiles->topLevelItemCount(); ++i) {
            names << panel->ListeULFTPFiles->topLevelItem(i)->text(0);
        }
        return names;
    }
    QString Local(const QString& name, const QByteArray& bytes) {
        // Writes the file through its native path but returns the Windows form, which is what the
        // upload is given.
        const QString windows = QStringLiteral("C:\\Podcast\\") + name;
        WriteBytes(site.Native(windows), bytes);
        return windows;
    }
    QString Caption() const { return panel->CommandULFTPConnect->text(); }
    // Every name in a folder of a server's home, hidden ones too.
    static QStringList FolderNames(FtpServer& on, const QString& folder) {
        // Hidden names are included so that a temporary file whose name starts with a dot would
        // show up in the comparisons too.
        return QDir(QDir(on.Home()).filePath(folder))
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The state a slot must return to after a disconnect or a cancel: the button offers to
    // connect, the listing is empty, uploading is barred and the bar is back at its start.
    void ExpectSlotBackToConnect() {
        EXPECT_EQ(Caption(), QStringLiteral("Connecter"));
        EXPECT_EQ(panel->ListeULFTPFiles->topLevelItemCount(), 0);
        EXPECT_FALSE(panel->CommandULFTPUp->isEnabled());
        EXPECT_EQ(panel->ProgressBarUL->value(), panel->ProgressBarUL->minimum());
    }

    TempSite site;
    FtpServer server;
    std::unique_ptr<UploadPanel> panel;
    QStringList boxes;
    BoxAnswererScope answerer_;
};

TEST_F(FtpUploadTest, ConnectWalksToTheRemoteFolderAndListsIt) {
    ASSERT_EQ(Connect(QStringLiteral("/www/podcast")), 0);
    EXPECT_EQ(Caption(), QStringLiteral("Déconnecter"));
    EXPECT_TRUE(panel->CommandULFTPUp->isEnabled());
    EXPECT_EQ(panel->TexteULFTPRemoteFolder->text(), QStringLiteral("/www/podcast"));
    ASSERT_EQ(Names(), (QStringList{QStringLiteral("archive"), QStringLiteral("feed.xml")}));
    const QTreeWidgetItem* folder = panel->ListeULFTPFiles->topLevelItem(0);
    EXPECT_EQ(folder->text(2), QStringLiteral("drwxr-xr-x"));
    const QTreeWidgetItem* file = panel->ListeULFTPFiles->topLevelItem(1);
    // The six bytes of "<rss/>", padded on the left to nine characters. The text of the date
    // changes with each run, so only its length is checked.
    EXPECT_EQ(file->text(1), QStringLiteral("        6"));
    EXPECT_EQ(file->text(3).size(), 19) << file->text(3).toStdString();
    // The boxes show the connection as it is made; the password stays out of sight.
    EXPECT_EQ(panel->TexteULServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(panel->TexteULPort->text(), QString::number(server.Port()));
    EXPECT_EQ(panel->TexteULTimeOut->text(), QString::number(kTimeoutSeconds));
    EXPECT_EQ(panel->TexteULUser->text(), FtpServer::kUser);
    EXPECT_TRUE(panel->TexteULPassword->text().isEmpty());
    // Every column holds its heading and its texts whole: fitting it to them would not widen it.
    QTreeWidget* list = panel->ListeULFTPFiles;
    for (int c = 0; c < list->columnCount(); ++c) {
        // The width is noted before the column is fitted to its contents. If the fitted width is
        // larger, some text did not fit before.
        const int width = list->columnWidth(c);
        list->resizeColumnToContents(c);
        EXPECT_LE(list->columnWidth(c), width) << list->headerItem()->text(c).toStdString();
    }
    EXPECT_EQ(Disconnect(), 0);
    ExpectSlotBackToConnect();
    EXPECT_TRUE(panel->LabelULStatus->text().isEmpty());
}

TEST_F(FtpUploadTest, FolderWithoutSlashIsNotWalkedAndMissingSegmentsAreSkipped) {
    struct Case {
        QString folder;
        QString reached;
    };
    // Without a leading slash the folder is not walked and the slot stays at the root. In the last
    // case the empty segment, the missing "nowhere" and feed.xml, which is a file, are passed
    // over, while www and podcast are entered: the walk goes on after a miss instead of stopping
    // there.
    const Case cases[] = {
        {QStringLiteral("podcast"), QStringLiteral("/")},
        {QStringLiteral("www/podcast"), QStringLiteral("/")},
        {QStringLiteral("/www//nowhere/podcast/feed.xml"), QStringLiteral("/www/podcast")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Connect(c.folder), 0) << c.folder.toStdString();
        EXPECT_EQ(panel->TexteULFTPRemoteFolder->text(), c.reached) << c.folder.toStdString();
        EXPECT_EQ(Disconnect(), 0);
    }
}

TEST_F(FtpUploadTest, UploadsToAbsoluteAndRelativeFoldersKeepEveryByte) {
    // Connecting to archive puts the slot well below the root. The relative folder www must still
    // lead to www/a.mp3 in the home, and not to a www under archive.
    ASSERT_EQ(Connect(QStringLiteral("/www/podcast/archive")), 0);
    const QByteArray sound = Pattern(300 * 1024);
    const QString local = Local(QStringLiteral("a.mp3"), sound);
    Net::FtpClient& ftp = *panel->FileTransferUL;
    struct Case {
        QString folder;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("/www/podcast"), QStringLiteral("www/podcast/a.mp3")},
        {QStringLiteral("www"), QStringLiteral("www/a.mp3")},
    };
    for (const Case& c : cases) {
        const QString remote = Lib_UL::ConcateneDossierEtFichier(c.folder, QStringLiteral("a.mp3"));
        EXPECT_EQ(ftp.UploadFile(local, remote), 0) << ftp.LastErrorDescription().toStdString();
        EXPECT_EQ(ReadBytes(QDir(server.Home()).filePath(c.stored)), sound)
            << c.stored.toStdString();
    }
    // Just the new file has been added: no temporary name is left beside it.
    EXPECT_EQ(FolderNames(server, QStringLiteral("www/podcast")),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("archive"),
                           QStringLiteral("feed.xml")}));
    // 226 is the FTP reply that a transfer is complete, so the log shows the server's own
    // confirmation.
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("|OnCommand: 226:")).isEmpty());
    EXPECT_EQ(Disconnect(), 0);
    ExpectSlotBackToConnect();
}

TEST_F(FtpUploadTest, WrongPasswordFailsWithoutABoxAndNeverLogsThePassword) {
    const int32_t result = Connect(QStringLiteral("/www"), QStringLiteral("wrong-Pw"));
    // Failures are 1 or more; the exact code depends on the failure, so it is looked up in the log
    // by the value returned.
    EXPECT_GE(result, 1);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Connecter"));
    EXPECT_TRUE(panel->CommandULFTPConnect->isEnabled());
    EXPECT_TRUE(
        panel->LabelULStatus->text().startsWith(QStringLiteral("Echec de la connexion: Err: ")));
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Err: UL: FTP: Fail to connect: ") +
                                   QString::number(result))
                     .isEmpty());
    // The log shows four stars in place of the password. The wrong one is searched for after this
    // attempt, and the right one after the successful connection below, so both outcomes are
    // covered.
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral(" / podcaster:****")).isEmpty());
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("wrong-Pw")).isEmpty());
    ASSERT_EQ(Connect(QStringLiteral("/www")), 0);
    EXPECT_TRUE(site.LogLinesWith(FtpServer::kPassword).isEmpty());
}

// A connection that is accepted but never answers: the FTP greeting never comes.
class SilentServer {
public:
    // Port 0 lets the system pick a free one, so runs side by side do not collide. Nothing is ever
    // written to a client, which leaves it waiting for the greeting.
    bool Listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    quint16 Port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

TEST_F(FtpUploadTest, SecondCallDuringAConnectCancelsIt) {
    SilentServer silent;
    ASSERT_TRUE(silent.Listen());
    // Set before the connect, which does not return until it is over. The timer can fire because
    // the connect keeps the event loop running while it waits; the second call then arrives in the
    // middle of the first.
    QTimer::singleShot(300, [] {
        Lib_UL::ConnexionUL(0, false, QString(), 0, 0, QString(), QString(), QStringLiteral("N"),
                            QString());
    });
    const int32_t result =
        Lib_UL::ConnexionUL(0, false, QStringLiteral("127.0.0.1"), silent.Port(), kTimeoutSeconds,
                            FtpServer::kUser, FtpServer::kPassword, QStringLiteral("O"), QString());
    // The first call reports the cancel itself. With a limit of 10 s and a cancel after 300 ms,
    // the result cannot come from the time-out.
    EXPECT_EQ(result, Net::FtpResult::Cancelled);
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("UL: Cancel |NoUL: 0")).isEmpty());
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("UL: OnCancel |NoUL: 0")).isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Connecter"));
    EXPECT_TRUE(panel->CommandULFTPConnect->isEnabled());
    EXPECT_TRUE(
        panel->LabelULStatus->text().startsWith(QStringLiteral("Echec de la connexion: Err: ")));
}

TEST_F(FtpUploadTest, ServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    ASSERT_TRUE(silent.Listen());
    // A limit of 1 s in place of the usual 10 keeps the test short; nothing cancels, so the
    // time-out has to end the connect.
    const int32_t result =
        Lib_UL::ConnexionUL(0, false, QStringLiteral("127.0.0.1"), silent.Port(), 1,
                            FtpServer::kUser, FtpServer::kPassword, QStringLiteral("O"), QString());
    EXPECT_EQ(result, Net::FtpResult::TimedOut);
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("UL: TimeOut |NoUL: 0")).isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Connecter"));
}

TEST_F(FtpUploadTest, AServerDyingAtAStorKeepsItsPreviousFileWhole) {
    struct Case {
        QString name;
        QString mode;
    };
    // Each kind of file is tried with a server that drops at the STOR command and with one that
    // drops in the middle of the data, since the two leave different things behind.
    const Case cases[] = {
        {QStringLiteral("a.mp3"), QStringLiteral("--drop-at-stor")},
        {QStringLiteral("a.mp3"), QStringLiteral("--drop-mid-stor")},
        {QStringLiteral("a.jpg"), QStringLiteral("--drop-at-stor")},
        {QStringLiteral("a.jpg"), QStringLiteral("--drop-mid-stor")},
        {QStringLiteral("feed.xml"), QStringLiteral("--drop-at-stor")},
        {QStringLiteral("feed.xml"), QStringLiteral("--drop-mid-stor")},
    };
    // Larger than what the server reads at once, so that a drop mid-transfer leaves part of it.
    const QByteArray fresh = Pattern(300 * 1024);
    for (const Case& c : cases) {
        for (int round = 1; round <= kRounds; ++round) {
            SCOPED_TRACE(c.name.toStdString() + " " + c.mode.toStdString() + ", round " +
                         std::to_string(round));
            // The server is told the temporary name because the upload stores under that name
            // first and takes the final one afterwards. This is what keeps the previous file
            // intact when the transfer breaks.
            FtpServer dying(0, {c.mode, panel->FileTransferUL->TemporaryName(c.name)});
            const QByteArray previous = "the previous " + c.name.toUtf8();
            WriteBytes(QDir(dying.Home()).filePath(QStringLiteral("pod/") + c.name), previous);
            ASSERT_TRUE(dying.Start());
            ASSERT_EQ(ConnectTo(dying, QStringLiteral("/pod")), 0);

            const int32_t result = panel->FileTransferUL->UploadFile(
                Local(c.name, fresh), QStringLiteral("/pod/") + c.name);

            EXPECT_GE(result, 1);
            EXPECT_EQ(ReadBytes(QDir(dying.Home()).filePath(QStringLiteral("pod/") + c.name)),
                      previous);
            // The folder holds the previous file and nothing else, so no partial upload stands
            // beside it.
            EXPECT_EQ(FolderNames(dying, QStringLiteral("pod")), QStringList{c.name});
            // The connection is already lost, yet the disconnect must still succeed and free the
            // slot for the next round's server.
            EXPECT_EQ(Disconnect(), 0);
        }
    }
}

TEST_F(FtpUploadTest, AServerRefusingToRenameOntoAFileGetsTheNewFileAllTheSame) {
    // This server will not rename onto a name that exists, so the last step of the upload, from
    // the temporary name to the final one, cannot simply replace the old feed.
    FtpServer picky(0, {QStringLiteral("--refuse-rnto-existing")});
    WriteBytes(QDir(picky.Home()).filePath(QStringLiteral("pod/feed.xml")), "<rss>old</rss>");
    ASSERT_TRUE(picky.Start());
    ASSERT_EQ(ConnectTo(picky, QStringLiteral("/pod")), 0);
    const QByteArray fresh = Pattern(40 * 1024);

    EXPECT_EQ(panel->FileTransferUL->UploadFile(Local(QStringLiteral("feed.xml"), fresh),
                                                QStringLiteral("/pod/feed.xml")),
              0)
        << panel->FileTransferUL->LastErrorDescription().toStdString();

    EXPECT_EQ(ReadBytes(QDir(picky.Home()).filePath(QStringLiteral("pod/feed.xml"))), fresh);
    EXPECT_EQ(FolderNames(picky, QStringLiteral("pod")), QStringList{QStringLiteral("feed.xml")});
    // The refusal is an expected step on the way to success and must not appear as an error in the
    // log.
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("|Err: ")).isEmpty());
    EXPECT_EQ(Disconnect(), 0);
}

TEST_F(FtpUploadTest, TheCloseEndsAnUnansweredUploadAndHoldsTheSlotUntilItsDisconnect) {
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        FtpServer silent(0, {QStringLiteral("--silent-stor")});
        ASSERT_TRUE(silent.Start());
        ASSERT_EQ(ConnectTo(silent, QStringLiteral("/")), 0);
        const QString local = Local(QStringLiteral("a.mp3"), Pattern(64 * 1024));
        Net::FtpClient& ftp = *panel->FileTransferUL;

        // Cancelled, not timed out: the close ended the wait for the STOR's answer, not the
        // time-out.
        QTimer::singleShot(300, [] { Lib_UL::CancelTransfers(); });
        EXPECT_EQ(ftp.UploadFile(local, QStringLiteral("/a.mp3")), Net::FtpResult::Cancelled);
        EXPECT_FALSE(site.LogLinesWith(QStringLiteral("UL: Cancel |NoUL: 0")).isEmpty());
        EXPECT_TRUE(site.LogLinesWith(QStringLiteral("UL: TimeOut |NoUL: 0")).isEmpty());

        // Held: the next file is not even tried, and neither is a new connection; nothing
        // reaches the server, which would answer something.
        const qsizetype replies = site.LogLinesWith(QStringLiteral("|OnCommand: ")).size();
        EXPECT_EQ(ftp.UploadFile(local, QStringLiteral("/a.jpg")), Net::FtpResult::Cancelled);
        EXPECT_EQ(ftp.Connect(), Net::FtpResult::Cancelled);
        EXPECT_EQ(site.LogLinesWith(QStringLiteral("|OnCommand: ")).size(), replies);

        // Disconnecting lifts the hold set by CancelTransfers, so it has to come before the slot
        // can be used again.
        EXPECT_EQ(Disconnect(), 0);
        ExpectSlotBackToConnect();
        // The disconnect ends the hold.
        EXPECT_EQ(ConnectTo(silent, QStringLiteral("/")), 0);
        EXPECT_EQ(Disconnect(), 0);
    }
}

// Whether the program runs or closes, the disconnect cuts off a server that does not answer its
// QUIT, within seconds: the library would wait for that answer for weeks. Past a bound of the
// test's own, far above those seconds and far below the test program's time limit, the server is
// stopped, which ends any wait on it, and the case fails by name.
TEST_F(FtpUploadTest, ADisconnectDoesNotWaitForAnUnansweredQuit) {
    constexpr int kDisconnectBoundMs = 60000;
    struct Case {
        const char* name;
        bool closing;
    };
    const Case cases[] = {{"while the program runs", false}, {"while it closes", true}};
    for (const Case& c : cases) {
        for (int round = 1; round <= kRounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            FtpServer silent(0, {QStringLiteral("--silent-quit")});
            ASSERT_TRUE(silent.Start());
            ASSERT_EQ(ConnectTo(silent, QStringLiteral("/")), 0);
            // A finished upload first, so that the disconnect starts with no transfer to cancel
            // and the unanswered QUIT is the one thing left to wait for.
            ASSERT_EQ(panel->FileTransferUL->UploadFile(
                          Local(QStringLiteral("a.mp3"), Pattern(1024)), QStringLiteral("/a.mp3")),
                      0);
            if (c.closing) Lib_UL::CancelTransfers();
            bool overran = false;
            // The timer is tied to this object, which is declared last and so destroyed first. A
            // timer that has not fired is dropped with it at the end of the round and cannot reach
            // overran or the server after they are gone.
            QObject bound;
            QTimer::singleShot(kDisconnectBoundMs, &bound, [&] {
                overran = true;
                // Stopping the server breaks the connection and so ends the wait. The test can
                // then report a failure instead of being stopped from outside.
                silent.Stop();
            });

            EXPECT_EQ(Disconnect(), 0);
            EXPECT_FALSE(overran) << "the disconnect waited for the answer to its QUIT";
            ExpectSlotBackToConnect();
        }
    }
}

// The same fixture with a slow server, for tests that must step in while an upload is still
// running.
class ThrottledUploadTest : public FtpUploadTest {
protected:
    ThrottledUploadTest() : FtpUploadTest(kThrottleBytesPerSecond) {}

    // Uploads the large file; act runs once, at the first progress with bytes sent.
    int32_t UploadWhile(const std::function<void()>& act) {
        const QString local = Local(QStringLiteral("big.mp3"), Pattern(kLargeFileBytes));
        bool acted = false;
        // act runs inside the progress signal, so while UploadFile is still at work: whatever it
        // calls meets a transfer in progress, as a click by the user would.
        QObject::connect(panel->FileTransferUL, &Net::FtpClient::OnProgress, panel.get(),
                         [&](const QString&, qint64, qint64 sent, double) {
                             if (acted || sent <= 0) return;
                             // Set before the call, since act may let further progress signals
                             // through and must not be started a second time by them.
                             acted = true;
                             act();
                         });
        const int32_t result = panel->FileTransferUL->UploadFile(
            local,
            Lib_UL::ConcateneDossierEtFichier(QStringLiteral("/www"), QStringLiteral("big.mp3")));
        // Fails if the upload ended without any progress: act would not have run, and the result
        // would say nothing about it.
        EXPECT_TRUE(acted);
        return result;
    }
};

TEST_F(ThrottledUploadTest, ServerStoppedMidUploadIsAFailure) {
    ASSERT_EQ(Connect(QStringLiteral("/www")), 0);
    // The loss comes from the server's side, so the result is an error code with a description,
    // and not the Cancelled of the tests below.
    const int32_t result = UploadWhile([this] { server.Stop(); });
    EXPECT_GE(result, 1);
    EXPECT_FALSE(panel->FileTransferUL->LastErrorDescription().isEmpty());
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("UL: NoUL: 0 |Err: ") + QString::number(result))
                     .isEmpty());
    EXPECT_EQ(Disconnect(), 0);
    ExpectSlotBackToConnect();
}

TEST_F(ThrottledUploadTest, StopCommandAnsweredYesCancelsTheUpload) {
    ASSERT_EQ(Connect(QStringLiteral("/www")), 0);
    // A click on the connect button during an upload asks whether to stop it. The fixture answers
    // Yes, which cancels the transfer and disconnects, so the slot is already free without a call
    // to Disconnect.
    const int32_t result = UploadWhile([this] { panel->CommandULFTPConnect_Click(0); });
    EXPECT_EQ(result, Net::FtpResult::Cancelled);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Voulez-vous arrêter l'upload en cours ?")});
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("UL: Disconnect |NoUL: 0")).isEmpty());
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("UL: OnCancel |NoUL: 0")).isEmpty());
    ExpectSlotBackToConnect();
    EXPECT_TRUE(panel->LabelULStatus->text().isEmpty());
}

TEST_F(ThrottledUploadTest, StatusShowsTheSpeedDuringAnUpload) {
    ASSERT_EQ(Connect(QStringLiteral("/www")), 0);
    panel->resize(790, 250);
    panel->show();
    // Larger than what the loopback connection takes in at once, so that the progress follows the
    // server's pace for a while.
    const QString local = Local(QStringLiteral("big.mp3"), Pattern(8 * 1024 * 1024));
    Net::FtpClient& ftp = *panel->FileTransferUL;
    QString status;
    QObject::connect(&ftp, &Net::FtpClient::OnProgress, panel.get(), [&] {
        // The first progress signals may come before a speed is known, so they are passed over
        // until the label holds one. Once a text is kept, later signals do nothing.
        if (!status.isEmpty() || !panel->LabelULStatus->text().contains(u"Vitesse")) return;
        status = panel->LabelULStatus->text();
        EXPECT_TRUE(SaveScreenshot(*panel, QStringLiteral(KX7_SCREENSHOT_DIR),
                                   QStringLiteral("UploadPanel")));
        // Called from within the signal, after the text and the picture are taken, because the
        // cancel may change the label.
        ftp.Cancel();
    });

    EXPECT_EQ(ftp.UploadFile(local, QStringLiteral("/www/big.mp3")), Net::FtpResult::Cancelled);

    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^big\\.mp3: (\\d+) octets      Vitesse: (.+) Ko/s$"))
            .match(status);
    ASSERT_TRUE(match.hasMatch()) << status.toStdString();
    bool number = false;
    // The speed is written in the French manner, with a decimal comma, so it is read with that
    // locale. A text that is no number gives 0 and fails this check as well as the next.
    EXPECT_GT(QLocale(QLocale::French).toDouble(match.captured(2), &number), 0);
    EXPECT_TRUE(number) << status.toStdString();
    // The cancelled upload took its temporary file away.
    EXPECT_EQ(FolderNames(server, QStringLiteral("www")), QStringList{QStringLiteral("podcast")});
}

TEST_F(ThrottledUploadTest, TheCloseDuringAnUploadRemovesItsTemporaryFileFromTheServer) {
    ASSERT_EQ(Connect(QStringLiteral("/www")), 0);
    const int32_t result = UploadWhile([] { Lib_UL::CancelTransfers(); });
    EXPECT_EQ(result, Net::FtpResult::Cancelled);
    // The close did not wait for the transfer to end: the server got only part of the file.
    const qint64 received =
        server.Received(panel->FileTransferUL->TemporaryName(QStringLiteral("big.mp3")));
    EXPECT_GE(received, 0);
    EXPECT_LT(received, kLargeFileBytes);
    // www holds just its podcast folder again, although the slot was already closing when the
    // temporary file had to go.
    EXPECT_EQ(FolderNames(server, QStringLiteral("www")), QStringList{QStringLiteral("podcast")});
    EXPECT_EQ(Disconnect(), 0);
}

TEST_F(ThrottledUploadTest, DisconnectCalledDuringAnUploadCancelsIt) {
    ASSERT_EQ(Connect(QStringLiteral("/www")), 0);
    // The disconnect is called from inside the upload and returns 0 at once to its own caller,
    // while the upload it interrupted returns Cancelled.
    const int32_t result = UploadWhile([this] { EXPECT_EQ(Disconnect(), 0); });
    EXPECT_EQ(result, Net::FtpResult::Cancelled);
    ExpectSlotBackToConnect();
    // The slot connects again after the cancel.
    EXPECT_EQ(Connect(QStringLiteral("/www")), 0);
}

}  // namespace
