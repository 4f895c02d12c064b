// A station's base kept on a PostgreSQL server. Two computers share it: the main window of this
// process and a real KX7_Zunder on a root of its own (a development run, which uploads nothing),
// both declaring the share "\\SERVER\Data" on the test's server. What one writes the other reads,
// a change to a record that the other computer changed since it was read is refused (80), and
// while one holds a record both keep answering the suite's checks. A server that goes away gives
// the network message in the first five minutes of a run, the restart through the real launcher
// after; the program the launcher starts, once the server is back, works on the base.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "core/single_instance.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "support/demo_site.h"
#include "support/ftp_server.h"
#include "support/hook_scope.h"
#include "support/pg_server.h"
#include "support/sample_sounds.h"
#include "support/shifted_clock.h"
#include "support/supervisor.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
namespace A = PodcastArticleRecord;
namespace E = PodcastEmissionRecord;
using UdpTest::FreeUdpPort;
using UdpTest::ListeningRow;
using UdpTest::Supervisor;

constexpr int kBoundMs = 60000;
constexpr int kCheckEveryMs = 50;
const QString kLabel = QStringLiteral("Test:SharedBase");
const QString kArticle = QStringLiteral("ART00001");
const QString kPublish = QStringLiteral("<Do:Podcast><EmissionId:POD00001>");
const QString kPublished = QStringLiteral("Processing: <Do:Podcast><EmissionId:POD00001>: End");
const QString kGuidWritten = QStringLiteral("UL: Update GUID to: ");
const QString kDateWritten = QStringLiteral("UL: Update Publication Date to: ");

template <class Done>
bool Eventually(Done done, int boundMs = kBoundMs) {
    return QTest::qWaitFor(done, boundMs);
}

// The sample article as this computer's database layer reads it now.
QByteArray ReadArticle() {
    QString key = kArticle;
    EXPECT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, DbFile::PodcastArticles, 1,
                                              kLabel),
              Status::Ok);
    return Db.DbRecordBuffer[size_t(DbFile::PodcastArticles)];
}

// The sample emission publishes to the FTP server of the test, into its folder "/podcast".
void PublishTo(FtpServer& ftp) {
    ASSERT_TRUE(ftp.Start());
    QDir().mkpath(ftp.Home() + QStringLiteral("/podcast"));
    QString key = QStringLiteral("POD00001");
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, DbFile::PodcastEmissions, 1,
                                              kLabel),
              Status::Ok);
    RecordImage emission(E::Layout, Db.DbRecordBuffer[size_t(DbFile::PodcastEmissions)]);
    emission.SetText(E::FtpPort, QString::number(ftp.Port()));
    emission.SetText(E::FtpUserName, FtpServer::kUser);
    emission.SetText(E::FtpPassword, FtpServer::kPassword);
    ASSERT_EQ(
        Lib_Data_BTrieve::BTRieveStatus(0, Op::Update, key, 0, DbFile::PodcastEmissions, 1, kLabel),
        Status::Ok);
}

int16_t CallOnArticle(int16_t op) {
    QString key = kArticle;
    return Lib_Data_BTrieve::BTRieveStatus(0, op, key, 0, DbFile::PodcastArticles, 1, kLabel);
}

// The other computer: a real KX7_Zunder run from the build tree on a root of its own, listening
// on a row of its own. It is stopped as a service stop does when the test ends.
class OtherComputer {
public:
    explicit OtherComputer(const QString& connection) : row(FreeUdpPort()) {
        const QString root = root_.path();
        EmptyBaseSite::DeclareServerBase(root, connection);
        // The share itself is one folder for both computers, where the feeds are kept.
        QDir().mkpath(root + QStringLiteral("/unc"));
        QFile::link(Paths::Root() + QStringLiteral("/unc/SERVER"),
                    root + QStringLiteral("/unc/SERVER"));
        const QString program = root + QStringLiteral("/c/Brevanta/Ondivox/");
        WriteBytes(program + QStringLiteral("Settings/KX7_Zunder/KX7_Zunder.Ini"),
                   ListeningRow(row));
        WriteSampleSounds(program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KX7_ROOT"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(KX7_ZUNDER_PATH), {});
    }
    ~OtherComputer() {
        process_.terminate();
        if (!process_.waitForFinished(20000)) process_.kill();
        process_.waitForFinished(10000);
    }
    OtherComputer(const OtherComputer&) = delete;
    OtherComputer& operator=(const OtherComputer&) = delete;

    bool Started() {
        return Eventually([this] {
            output_ += QString::fromLocal8Bit(process_.readAllStandardError());
            return output_.contains(QStringLiteral("runs without a display"));
        });
    }
    QStringList Log() const { return DayLogLines(root_.path()); }

    const quint16 row;

private:
    QTemporaryDir root_;
    QTemporaryDir runtime_;
    QProcess process_;
    QString output_;
};

TEST(SharedServerBase, TwoComputersReadEachOthersRecordsMeetConflictsAndWaitForLocks) {
    PgServer server;
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    DemoSite demo({}, 1, server.ConnectionString());
    ASSERT_TRUE(demo.base.outcome.Ok) << demo.base.outcome.Error.toStdString();
    const quint16 row = FreeUdpPort();
    WriteBytes(
        demo.base.site.Native(QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini")),
        ListeningRow(row));
    demo.Start();
    ASSERT_TRUE(demo.loaded);
    FtpServer ftp;
    PublishTo(ftp);
    OtherComputer other(server.ConnectionString());
    ASSERT_TRUE(other.Started());
    Supervisor here(row, kCheckEveryMs);
    Supervisor there(other.row, kCheckEveryMs);
    const auto published = [&](int times) {
        return Eventually([&] { return CountWith(other.Log(), kPublished) == times; });
    };

    // The other computer's publication gives the article its GUID and marks it published; this
    // computer reads both.
    there.Send(kPublish);
    ASSERT_TRUE(published(1));
    const QStringList guidLines = other.Log().filter(kGuidWritten);
    ASSERT_EQ(guidLines.size(), 1);
    QByteArray article = ReadArticle();
    const QString guid = RecordImage(A::Layout, article).Text(A::Guid).trimmed();
    EXPECT_FALSE(guid.isEmpty());
    EXPECT_TRUE(guidLines[0].contains(kGuidWritten + guid)) << guidLines[0].toStdString();
    EXPECT_EQ(RecordImage(A::Layout, article).Text(A::SonPublie), QStringLiteral("O"));

    // Read here, changed there: the change made here is refused as a conflict, reported once
    // the database layer's retries are spent (the report is answered "Abort", which keeps the
    // program running).
    ReadArticle();
    there.Send(kPublish);
    ASSERT_TRUE(published(2));
    BoxAnswererScope answerer([&demo](const MsgBox::Request& request) {
        demo.boxes.push_back(request);
        return MsgBox::Answer::Abort;
    });
    EXPECT_EQ(CallOnArticle(Op::Update), Status::Conflict);
    ASSERT_EQ(demo.boxes.size(), 1u);
    EXPECT_TRUE(demo.boxes[0].text.contains(QStringLiteral("Err: 80")))
        << demo.boxes[0].text.toStdString();

    // Held here in a transaction: the other computer's publication waits for the record, both
    // answering checks all the while, and goes through once the transaction is given up. Its
    // database layer waits quietly for ten attempts (about eleven seconds) before it reports, so
    // the hold ends a fixed time after the first attempt met the lock: the server's count of lock
    // timeouts shows that attempt at once, where a look at the waits in progress sees one only
    // during an attempt's short lock timeout, and may miss many on a loaded machine.
    ASSERT_EQ(CallOnArticle(Op::BeginTransaction), Status::Ok);
    ReadArticle();
    ASSERT_EQ(CallOnArticle(Op::Update), Status::Ok);
    const int timeoutsBefore = server.LockTimeouts();
    there.Send(kPublish);
    ASSERT_TRUE(Eventually([&] { return server.LockTimeouts() > timeoutsBefore; }));
    const int answeredHere = here.Answered();
    const int answeredThere = there.Answered();
    QTest::qWait(2000);
    EXPECT_GT(here.Answered(), answeredHere);
    EXPECT_GT(there.Answered(), answeredThere);
    EXPECT_EQ(CountWith(other.Log(), kPublished), 2);
    ASSERT_EQ(CallOnArticle(Op::AbortTransaction), Status::Ok);
    ASSERT_TRUE(published(3));
    EXPECT_EQ(CountWith(other.Log(), kDateWritten), 3);
    EXPECT_EQ(CountWith(other.Log(), QStringLiteral("Err:")), 0)
        << other.Log().filter(QStringLiteral("Err:")).join(u'\n').toStdString();
}

// Kills every process run from the folder (native) when the test ends: the launcher and the
// program it starts outlive this process's window and hold the test's output open.
class ProgramsOfFolder {
public:
    explicit ProgramsOfFolder(const QString& folder)
        : folder_(QFileInfo(folder).canonicalFilePath() + u'/') {}
    ~ProgramsOfFolder() { Kill(); }
    ProgramsOfFolder(const ProgramsOfFolder&) = delete;
    ProgramsOfFolder& operator=(const ProgramsOfFolder&) = delete;

    // The process ids running now.
    QList<int> Running() const {
        QList<int> ids;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const int id = entry.toInt(&number);
            if (!number) continue;
            const QString program =
                QFileInfo(QStringLiteral("/proc/") + entry + QStringLiteral("/exe"))
                    .symLinkTarget();
            if (program.startsWith(folder_)) ids << id;
        }
        return ids;
    }
    void Kill() const {
        for (int id : Running()) ::kill(id, SIGKILL);
    }

private:
    QString folder_;
};

// Asks the program of the site's single-instance lock to quit, as a second copy does.
void AskToQuit() {
    QLocalSocket socket;
    socket.connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") +
                           QStringLiteral("/Ondivox 3.4.quit"));
    if (!socket.waitForConnected(5000)) return;
    socket.write("Quit\n");
    socket.waitForBytesWritten(5000);
}

// Whether the log holds, after the last line holding after, a line holding text.
bool LogsAfter(const QStringList& log, const QString& after, const QString& text) {
    qsizetype from = -1;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log[i].contains(after)) from = i;
    }
    for (qsizetype i = from + 1; from >= 0 && i < log.size(); ++i) {
        if (log[i].contains(text)) return true;
    }
    return false;
}

// A server gone a minute into the run gives the network message, past five minutes the restart
// through the launcher; the program the launcher starts publishes from the base once the server
// is back: back before that program starts, or once its opening of the base has found the server
// still away (on a busy machine the server's own start can take longer than the launcher's wait).
void ServerGoneThenBack(bool backOnceTheProgramStarted) {
    PgServer server;
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    DemoSite demo({}, 1, server.ConnectionString());
    // After the site: making it starts a fresh run, which gives the computer's clock back.
    ShiftedClock clock;
    ASSERT_TRUE(demo.base.outcome.Ok) << demo.base.outcome.Error.toStdString();
    const TempSite& site = demo.base.site;
    const quint16 row = FreeUdpPort();
    WriteBytes(site.Native(QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini")),
               ListeningRow(row));
    // The installed programs, as the launcher finds them beside itself.
    const QString programFolder = site.Native(QStringLiteral("C:\\Prog\\"));
    WriteSampleSounds(programFolder);
    const QString built = QFileInfo(QStringLiteral(KX7_ZUNDER_PATH)).absolutePath() + u'/';
    for (const char* file : {"KX7_Zunder", "KX7_Zunder_Launcher", "KX7_Zunder_Icones_TV.bmp"}) {
        ASSERT_TRUE(QFile::copy(built + QString::fromLatin1(file),
                                programFolder + QString::fromLatin1(file)))
            << file;
    }
    const ProgramsOfFolder installed(programFolder);
    demo.Start();
    ASSERT_TRUE(demo.loaded);
    FtpServer ftp;
    PublishTo(ftp);
    Supervisor supervisor(row, kCheckEveryMs);
    const auto log = [&] { return DayLogLines(site.Root()); };

    // A minute into the run: the network message, and the program runs on.
    clock.Advance(60'000);
    server.Stop();
    supervisor.Send(kPublish);
    ASSERT_TRUE(Eventually([&] { return CountWith(log(), kPublished) == 1; })) << LastLines(log());
    EXPECT_GT(CountWith(log(), QStringLiteral("Err: Network Pervasive errors: 310")), 0);
    ASSERT_FALSE(demo.boxes.empty());
    EXPECT_TRUE(demo.boxes[0].text.contains(
        QStringLiteral("Le programme a rencontré un problème de connexion au serveur.")))
        << demo.boxes[0].text.toStdString();
    EXPECT_TRUE(Program.FrmMainLoaded);
    const int answered = supervisor.Answered();
    ASSERT_TRUE(Eventually([&] { return supervisor.Answered() > answered; }));

    // Past five minutes: the restart through the launcher. The process's end releases its lock.
    clock.Advance(10 * 60'000);
    supervisor.Send(kPublish);
    ASSERT_TRUE(Eventually([&] { return !Program.FrmMainLoaded; }));
    EXPECT_EQ(EmptyBaseSite::EndedWith(), 0);
    EXPECT_EQ(CountWith(log(), QStringLiteral("Reboot the Computer because of Pervasive Err: 310")),
              1);
    SingleInstance::ReleaseLock();

    // The launcher starts the program ten seconds later; once the server is back, the program
    // answers checks and publishes from the base.
    if (backOnceTheProgramStarted) {
        ASSERT_TRUE(Eventually([&] {
            return LogsAfter(log(), QStringLiteral("Command Line: '/Base=Current'"),
                             QStringLiteral("Pervasive Files: Opened"));
        })) << LastLines(log());
        EXPECT_TRUE(LogsAfter(log(), QStringLiteral("Command Line: '/Base=Current'"),
                              QStringLiteral("Err: Network Pervasive errors: ")))
            << LastLines(log());
    }
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    const int answeredBefore = supervisor.Answered();
    ASSERT_TRUE(Eventually([&] { return supervisor.Answered() > answeredBefore; }));
    const qsizetype publishedBefore = CountWith(log(), kPublished);
    supervisor.Send(kPublish);
    ASSERT_TRUE(Eventually([&] { return CountWith(log(), kPublished) > publishedBefore; }))
        << LastLines(log());
    EXPECT_EQ(CountWith(log(), kGuidWritten), 1);
    EXPECT_EQ(CountWith(log(), kDateWritten), 1);

    AskToQuit();
    EXPECT_TRUE(Eventually([&] { return installed.Running().isEmpty(); }));
}

TEST(SharedServerBase, AServerGoneGivesTheNetworkPathAndTheRestartedProgramWorksWhenItIsBack) {
    ServerGoneThenBack(false);
}

TEST(SharedServerBase, TheRestartedProgramStartedWhileTheServerIsAwayWorksOnceItIsBack) {
    ServerGoneThenBack(true);
}

}  // namespace
