// The montage driver against the real montage program on 127.0.0.1, and against stand-ins: a
// program that never answers, one that ignores SIGTERM, and a script on a UDP socket of the test
// that plays the montage program's side to reach the replies the real one does not give.
#include "transfer/montage_driver.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/message_tags.h"
#include "core/sound_folders.h"
#include "database/db_call.h"
#include "database/db_files.h"
#include "database/empty_base.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/msgbox/qt_translation.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/montage_link.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/machine_needs.h"
#include "support/shifted_clock.h"
#include "support/small_disk.h"
#include "support/stand_in.h"
#include "support/tone_wav.h"
#include "support/udp_peer.h"
#include "system/ini.h"
#include "transfer/montage_program.h"

namespace {

using namespace UdpTest;

const QString kProgram = QStringLiteral("C:\\Prog\\KX7_Zunder_Montage");
const QString kWorkFolder = QStringLiteral("C:\\Podcast\\");
const QString kDataFolder = QStringLiteral("C:\\BTRieve\\Data\\");
const QString kLabel = QStringLiteral("Test:Store");

// The sounds: series folders and codes. Sounds are WAV files (the zone's format 2).
struct Sound {
    const char* code;
    const char* folder;
    int16_t series;
    double frequency;
    int durationMs;
};
constexpr Sound kOpening{"JIN00001", "C:\\KX_Sons\\Jingles\\", 1, 440, 1500};
constexpr Sound kSong{"00012345", "C:\\KX_Sons\\Musique\\", 0, 1000, 2500};
constexpr Sound kBed{"RUB00001", "C:\\KX_Sons\\Rubriques\\", 3, 300, 3000};
// Long enough for its mix to last a while.
constexpr Sound kLongSong{"00012346", "C:\\KX_Sons\\Musique\\", 0, 1000, 60000};

QString Code(const Sound& sound) {
    return QString::fromLatin1(sound.code);
}
QString SoundFile(const Sound& sound) {
    return QString::fromLatin1(sound.folder) + Code(sound) + QStringLiteral(".wav");
}

bool ProcessGone(int64_t pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

class MontageDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrmSetup& dialog = LoadListening(setup, {{0, rowPort}});
        dialog.SetTexteDossier(2, kWorkFolder);
        Lib_Montage::MontageTimings timings;
        timings.PauseMs = 100;
        montageTimings_.Set(timings);

        // The station database and the zone's sound settings, after the dialog's load.
        Db = DbState();
        Settings.ZoneDataFolder[0] = kDataFolder;
        ASSERT_TRUE(EmptyBase::Create(kDataFolder, 1, false).Ok);
        for (int16_t fileNo : {int16_t(26), int16_t(31)}) {
            Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, fileNo, 0);
        }
        Lib_Public::ResetSoundFolderState();
        for (const Sound* sound : {&kOpening, &kSong, &kBed}) {
            Settings.ZoneSoundFolder[0][sound->series][0] = QString::fromLatin1(sound->folder);
        }
        Settings.ZoneLocalFolder[0] = QStringLiteral("C:\\KX_Local\\");
        Lib_Systeme::EcritureIni(QStringLiteral("C:\\KX_Local\\QZ_PCX.ini"),
                                 QStringLiteral("Format_Son"), QStringLiteral("Format_Son_In"),
                                 QStringLiteral("2"));
    }
    void TearDown() override {
        for (int16_t fileNo : {int16_t(26), int16_t(31)}) {
            Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, fileNo);
        }
    }

    QString Native(const QString& windowsPath) const { return setup.run.site.Native(windowsPath); }

    // The sound's record in file 26, its tone file, and its stored level (in hundredths) when
    // level is not 0.
    void Store(const Sound& sound, int levelHundredths = 0, bool withFile = true) {
        RecordImage track(RecorderTrackRecord::Layout, Db.DbRecordBuffer[26]);
        track.Clear();
        track.SetText(RecorderTrackRecord::Code, Code(sound));
        track.SetText(RecorderTrackRecord::FolderIndex, QStringLiteral("0"));
        track.SetInt32(RecorderTrackRecord::Duration, sound.durationMs);
        QString key(8, u' ');
        ASSERT_EQ(
            Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Insert, key, 0, 26, 1, kLabel),
            0);
        if (levelHundredths != 0) {
            RecordImage pointer(CuePointRecord::Layout, Db.DbRecordBuffer[31]);
            pointer.Clear();
            pointer.SetText(CuePointRecord::TrackCode, Code(sound));
            pointer.SetText(CuePointRecord::PointerKind, QStringLiteral("8"));
            pointer.SetText(CuePointRecord::PointerNumber, QStringLiteral("00"));
            pointer.SetText(CuePointRecord::FirstValue, QString::number(std::abs(levelHundredths)));
            pointer.SetText(CuePointRecord::At31,
                            levelHundredths < 0 ? QStringLiteral("--") : QStringLiteral("++"));
            QString pointerKey = Code(sound) + QStringLiteral("800");
            ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Insert, pointerKey, 0,
                                                      31, 1, kLabel),
                      0);
        }
        if (!withFile) return;
        QDir().mkpath(Native(QString::fromLatin1(sound.folder)));
        ASSERT_TRUE(WriteToneWav(Native(SoundFile(sound)), 44100, 2, sound.durationMs,
                                 {{sound.frequency, 0.3, 0, sound.durationMs}}));
    }

    // A shell script in place of the montage program; it writes its process id to pidFile.
    void FakeProgram(const QString& body) {
        ASSERT_TRUE(WriteStandIn(
            Native(kProgram),
            QStringLiteral("#!/bin/sh\necho $$ > '%1'\n%2\n").arg(pidFile(), body).toUtf8()));
    }
    QString pidFile() const { return setup.run.site.Root() + QStringLiteral("/fake.pid"); }

    // The montage program's file is the real program.
    void RealProgram() {
        QDir().mkpath(Native(QStringLiteral("C:\\Prog\\")));
        ASSERT_TRUE(QFile::link(QStringLiteral(KX7_MONTAGE_PATH), Native(kProgram)));
    }
    QString MontagePidFile() const { return Native(Lib_Montage::MontagePidFile()); }
    void WriteMontagePidFile(int64_t processId) {
        QDir().mkpath(QFileInfo(MontagePidFile()).path());
        WriteBytes(MontagePidFile(), QByteArray::number(processId) + '\n');
    }
    int64_t FakePid() const { return ReadBytes(pidFile()).trimmed().toLongLong(); }

    QString Montage(const QString& song, const QString& opening, const QString& second,
                    const QString& bed, float level, bool& failed) {
        return Lib_Montage::MonterSonMP3(song, opening, second, bed, 44100, 128000,
                                         QStringLiteral("mp3"), level, failed);
    }

    // Each fragment appears in a later log line than the one before.
    void ExpectInOrder(const QStringList& fragments) const {
        const QStringList lines = setup.LogLinesWith(QString());
        qsizetype at = 0;
        for (const QString& fragment : fragments) {
            while (at < lines.size() && !lines[at].contains(fragment)) ++at;
            ASSERT_LT(at, lines.size()) << "not in order: " << fragment.toStdString();
            ++at;
        }
    }

    SetupRun setup;
    quint16 rowPort = FreeUdpPort();
    MontageTimingsScope montageTimings_;
};

TEST_F(MontageDriverTest, TheRealProgramMixesThreeTracksIntoTheMontageFolder) {
    // The programs' French default locale leaves the numbers of the datagrams with their point.
    const MsgBox::FrenchLocale french;
    RealProgram();
    Store(kOpening, -350);
    Store(kSong, 200);
    Store(kBed, -100);

    bool failed = false;
    const QString result =
        Montage(Code(kSong), Code(kOpening), QString(8, u' '), Code(kBed), 6, failed);

    EXPECT_FALSE(failed);
    ASSERT_TRUE(result.startsWith(kWorkFolder + QStringLiteral("Montage\\Montage_")))
        << result.toStdString();
    EXPECT_TRUE(result.endsWith(QStringLiteral(".mp3")));
    EXPECT_GT(QFileInfo(Native(result)).size(), 0);
    EXPECT_FALSE(Lib_Montage::MontageProgramRunning());

    const QString row = QStringLiteral("127.0.0.1:%1").arg(rowPort);
    ExpectInOrder({
        QStringLiteral("UDP: Address:Port: ") + row + QStringLiteral(" 1/9"),
        QStringLiteral("UDP: Try to kill: ") + kProgram,
        QStringLiteral("UDP: Launch: ") + kProgram +
            QStringLiteral(" <IP:127.0.0.1><Port:%1>").arg(rowPort) +
            QStringLiteral("<Show:0><Folder:C:\\Podcast\\>"),
        QStringLiteral("File found: ") + SoundFile(kOpening) + QStringLiteral(" |SongId: ") +
            Code(kOpening),
        QStringLiteral("UDP: Expected string: <Load:"),
        QStringLiteral("<Do:Load><SoundFile:") + SoundFile(kOpening) +
            QStringLiteral("><Track:0><Ptx_Intro:0><Ptx_FIP:0><Ptx_FID:0><Ptx_FOP:0><Ptx_FOD:0>"
                           "<Ptx_SN:0><Snd_Duration:1500><Level:-3.5>"),
        QStringLiteral("UDP: Action: True"),
        QStringLiteral("File found: ") + SoundFile(kSong),
        QStringLiteral("><Track:2><Ptx_Intro:0><Ptx_FIP:0><Ptx_FID:0><Ptx_FOP:0><Ptx_FOD:0>"
                       "<Ptx_SN:0><Snd_Duration:2500><Level:2>"),
        QStringLiteral("UDP: Action: True"),
        QStringLiteral("File found: ") + SoundFile(kBed),
        // Track 3 takes the level argument negated, not its stored level.
        QStringLiteral("><Track:3><Ptx_Intro:0><Ptx_FIP:0><Ptx_FID:0><Ptx_FOP:0><Ptx_FOD:0>"
                       "<Ptx_SN:0><Snd_Duration:3000><Level:-6>"),
        QStringLiteral("UDP: Action: True"),
        QStringLiteral("UDP: Expected string: <Mixe:"),
        QStringLiteral("UDP: Action: True"),
        QStringLiteral("UDP: Expected string: <SaveAs:"),
        QStringLiteral("|Data: <Do:SaveAs><SoundFile:") + result +
            QStringLiteral("><Frequency:44100><BitRate:128000><SoundType:mp3>"),
        QStringLiteral("UDP: Action: True"),
        QStringLiteral("UDP: File created: ") + result,
        QStringLiteral("UDP: Expected string: <Unload:"),
        QStringLiteral("UDP: Receipted string: <UnLoad:True>"),
        QStringLiteral("UDP: Action: True"),
        QStringLiteral("UDP: Try to kill: ") + kProgram,
        QStringLiteral("Application to Kill not found: Ondivox Web: Montage"),
    });
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("|Iteration #")).isEmpty());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("Err:")).isEmpty());
}

TEST_F(MontageDriverTest, TheRealProgramKilledDuringTheMixFailsTheMontageAtOnce) {
    RealProgram();
    Store(kLongSong);
    Store(kBed);
    // Killed once the mix is asked for, while it mixes the long song.
    QElapsedTimer clock;
    clock.start();
    int64_t killedAt = -1;
    int64_t killed = 0;
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, [&] {
        if (!MontageLink.MontageWaiting || MontageLink.MontageExpected != QStringLiteral("<Mixe:"))
            return;
        killer.stop();
        killed = Lib_Montage::MontageProgramId();
        ::kill(pid_t(killed), SIGKILL);
        killedAt = clock.elapsed();
    });
    killer.start(5);
    // Should the end go unnoticed, a quit ends the waits instead of their minutes-long limits.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { Program.QuitConfirmed = true; });
    bound.start(30000);

    bool failed = false;
    const QString result = Montage(Code(kLongSong), {}, {}, Code(kBed), 0, failed);
    const int64_t took = clock.elapsed() - killedAt;
    Program.QuitConfirmed = false;

    ASSERT_GT(killed, 0);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(failed) << "the caller tries again at once";
    EXPECT_LT(took, 10000);
    EXPECT_TRUE(ProcessGone(killed));
    EXPECT_FALSE(QFile::exists(MontagePidFile()));
    ExpectInOrder({QStringLiteral("UDP: Expected string: <Mixe:"),
                   QStringLiteral("Err: UDP: The montage program has ended |Pid: %1").arg(killed),
                   QStringLiteral("UDP: Try to kill: ") + kProgram,
                   QStringLiteral("Application to Kill not found: Ondivox Web: Montage")});
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("The montage program has ended")).size(), 1);
    // Killed while it mixed: no reply came, nothing more was sent, no limit was waited for.
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: Receipted string: <Mixe:")).isEmpty());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: Expected string: <SaveAs:")).isEmpty());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: Expected string: <Unload:")).isEmpty());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("waiting for too long time")).isEmpty());
}

// The montage folder on a full disk: the program's refusal brings the system's reason into this
// program's log too, and the montage fails with it, leaving no file.
TEST_F(MontageDriverTest, AFullMontageFolderFailsTheMontageWithTheSystemsReason) {
    RealProgram();
    Store(kSong);
    const QString folder = Native(kWorkFolder + QStringLiteral("Montage\\"));
    SmallDisk disk(folder, 256);
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
    ASSERT_TRUE(disk.Fill());

    bool failed = false;
    const QString result = Montage(Code(kSong), {}, {}, {}, 0, failed);

    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(failed);
    const QString reason = QStringLiteral("No space left on device");
    ExpectInOrder({QStringLiteral("UDP: Receipted string: <SaveAs:False><Reason:") + reason + u'>',
                   QStringLiteral("Err: UDP: Action: False"),
                   QStringLiteral("UDP: Err: File not created: ") + kWorkFolder +
                       QStringLiteral("Montage\\Montage_")});
    const QStringList notCreated =
        setup.LogLinesWith(QStringLiteral("UDP: Err: File not created: "));
    ASSERT_EQ(notCreated.size(), 1);
    EXPECT_TRUE(notCreated.first().endsWith(QStringLiteral(".mp3 (") + reason + u')'))
        << notCreated.first().toStdString();
    const QString montageLog = Native(QStringLiteral("C:\\BrevLog\\Histo_KX7_Zunder\\") +
                                      QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                      QStringLiteral("_Montage.log"));
    EXPECT_TRUE(ReadBytes(montageLog)
                    .contains(("Err: A file creation failed (" + reason + "): ").toLatin1()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral(".filler")});
}

// As a main program that was killed leaves it: running, and named by the PID file.
TEST_F(MontageDriverTest, ACopyLeftByAnEarlierRunIsStoppedBeforeTheNextStarts) {
    RealProgram();
    Store(kSong);
    Peer earlierDriver;
    QProcess left;
    left.setProgram(Native(kProgram));
    left.setArguments(
        {QStringLiteral("<IP:127.0.0.1><Port:%1><Show:0>").arg(earlierDriver.Port())});
    left.start();
    ASSERT_TRUE(left.waitForStarted(10000));
    ASSERT_TRUE(earlierDriver.ReceiveText(30000).has_value()) << "its announce: it listens";
    WriteMontagePidFile(left.processId());
    const int64_t leftId = left.processId();

    bool failed = false;
    const QString result = Montage(Code(kSong), {}, {}, {}, 0, failed);

    EXPECT_FALSE(failed);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_TRUE(WaitFor([&] { return left.state() == QProcess::NotRunning; }, 5000));
    ExpectInOrder(
        {QStringLiteral("UDP: Montage program left running by an earlier run |Pid: %1").arg(leftId),
         QStringLiteral("Application to Kill: Ondivox Web: Montage |Iteration #1"),
         QStringLiteral("UDP: Launch: ")});
    EXPECT_FALSE(QFile::exists(MontagePidFile()));
}

TEST_F(MontageDriverTest, APidFileNamingAnotherProgramLeavesItRunning) {
    RealProgram();
    Store(kSong);
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted(5000));
    WriteMontagePidFile(other.processId());

    bool failed = false;
    const QString result = Montage(Code(kSong), {}, {}, {}, 0, failed);

    EXPECT_FALSE(failed);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("UDP: The montage PID file names process %1, which "
                                               "is not the montage program: left alone")
                                    .arg(other.processId()))
                  .size(),
              1);
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("Application to Kill: ")).isEmpty());
    other.kill();
    other.waitForFinished(5000);
}

TEST_F(MontageDriverTest, AProgramThatNeverAnnouncesFailsTheMontageAndIsStopped) {
    FakeProgram(QStringLiteral("exec sleep 60"));
    Lib_Montage::MontageTimings timings;
    timings.AnnounceMs = 500;
    timings.PauseMs = 100;
    MontageTimingsScope montageTimings(timings);
    Store(kSong);

    bool failed = false;
    EXPECT_TRUE(Montage(Code(kSong), {}, {}, {}, Lib_Montage::kStoredLevel, failed).isEmpty());
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ProcessGone(FakePid()));
    EXPECT_FALSE(Lib_Montage::MontageProgramRunning());
    EXPECT_EQ(setup
                  .LogLinesWith(
                      QStringLiteral("Err: UDP: No announce from the montage program within 500"))
                  .size(),
              1);
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: Expected string:")).isEmpty());
}

TEST_F(MontageDriverTest, ACopyLeftRunningIsTerminatedThenKilled) {
    // SIGTERM is ignored, as by a program stuck in its work.
    FakeProgram(QStringLiteral("trap '' TERM\nexec sleep 60"));
    Lib_Montage::MontageTimings timings;
    timings.StopRoundMs = 500;
    MontageTimingsScope montageTimings(timings);
    ASSERT_TRUE(Lib_Montage::StartMontageProgram(kProgram, QStringLiteral("<Show:0>"), kLabel));
    // Its trap is set once its id is written.
    ASSERT_TRUE(WaitFor([this] { return FakePid() > 0; }, 10000));

    Lib_Montage::Kill_Application(Lib_Montage::kMontageTitle, true);

    EXPECT_TRUE(ProcessGone(FakePid()));
    EXPECT_FALSE(Lib_Montage::MontageProgramRunning());
    ExpectInOrder({QStringLiteral("Application to Kill: Ondivox Web: Montage |Iteration #1"),
                   QStringLiteral("Application to Kill: Ondivox Web: Montage |Iteration #2")});
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("|Iteration #3")).isEmpty());
}

TEST_F(MontageDriverTest, AQuitEndsTheWaitAndStopsTheProgram) {
    FakeProgram(QStringLiteral("exec sleep 60"));
    Lib_Montage::MontageTimings timings;
    timings.AnnounceMs = 60000;
    MontageTimingsScope montageTimings(timings);
    Store(kSong);
    QTimer::singleShot(300, [] { Program.QuitConfirmed = true; });

    QElapsedTimer elapsed;
    elapsed.start();
    bool failed = false;
    EXPECT_TRUE(Montage(Code(kSong), {}, {}, {}, 0, failed).isEmpty());
    const int64_t took = elapsed.elapsed();
    Program.QuitConfirmed = false;

    EXPECT_LT(took, timings.AnnounceMs) << "the quit, not the bound, ended the wait";
    EXPECT_FALSE(failed) << "a quit is no failure to try again";
    EXPECT_TRUE(ProcessGone(FakePid()));
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("No announce")).isEmpty());
}

// The montage program's side played by a socket of the test, through a stand-in process that the
// driver starts (StandIn): the stand-in relays, from a socket of its own, the driver's commands to
// the test's socket and the test's datagrams to the driver. Every command is answered with the
// datagrams its script gives, one after another: each once the driver has taken the one before,
// so that two replies never reach it in one read however late the relay passes them on.
class ScriptedProgram {
public:
    using Script = std::function<QStringList(const QString& command)>;

    ScriptedProgram(const SetupRun& setup, Script script)
        : setup_(setup), script_(std::move(script)) {
        EXPECT_TRUE(socket_.bind(kLoopback, 0));
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = socket_.receiveDatagram();
                const QString command = Cp1252::Decode(datagram.data());
                if (command == kGreeting) {
                    relayPort_ = quint16(datagram.senderPort());
                    continue;
                }
                commands.append(command);
                replies_ += script_(command);
                if (!replyTaken_.isActive() && !replies_.isEmpty()) SendNextReply();
            }
        });
        QObject::connect(&replyTaken_, &QTimer::timeout, [this] {
            if (Receipted(lastReply_) == receiptedBefore_) return;
            replyTaken_.stop();
            if (!replies_.isEmpty()) SendNextReply();
        });
    }
    quint16 Port() const { return socket_.localPort(); }

    // Sends text to the driver as the stand-in's own datagram.
    void Relay(const QString& text) {
        socket_.writeDatagram(Cp1252::Encode(text), kLoopback, relayPort_);
    }
    // The stand-in's announce: its address and port.
    QString Announce() const {
        return QStringLiteral("<Receipt:Ok><IP:127.0.0.1><Port:%1>").arg(relayPort_);
    }
    // Runs action once the driver waits for the announce and the stand-in is there.
    void WhenAwaited(std::function<void()> action) {
        QObject::connect(&poll_, &QTimer::timeout, [this, action = std::move(action)] {
            if (!MontageLink.MontageWaiting || !Lib_Montage::MontageProgramRunning() ||
                relayPort_ == 0) {
                return;
            }
            poll_.stop();
            action();
        });
        poll_.start(20);
    }
    void AnnounceWhenAwaited() {
        WhenAwaited([this] { Relay(Announce()); });
    }
    // The commands' "<Do:" values, in order.
    QStringList Kinds() const {
        QStringList kinds;
        for (const QString& command : commands) kinds.append(command.section(u'>', 0, 0));
        return kinds;
    }

    QStringList commands;
    static constexpr const char* kGreeting = "<Relay>";

private:
    // How many times the driver has logged reply as received.
    qsizetype Receipted(const QString& reply) const {
        return setup_.LogLinesWith(QStringLiteral("UDP: Receipted string: ") + reply).size();
    }
    void SendNextReply() {
        lastReply_ = replies_.takeFirst();
        receiptedBefore_ = Receipted(lastReply_);
        Relay(lastReply_);
        if (!replies_.isEmpty()) replyTaken_.start(10);
    }

    const SetupRun& setup_;
    Script script_;
    QUdpSocket socket_;
    QTimer poll_;
    quint16 relayPort_ = 0;
    // The replies still to send, the last one sent and how often it had been received before.
    QStringList replies_;
    QString lastReply_;
    qsizetype receiptedBefore_ = 0;
    QTimer replyTaken_;
};

// The stand-in: greets the test's socket, then relays between it and the driver's row (the
// command line's "<Port:").
constexpr const char* kRelayScript = R"(import re, socket, sys
driver = ("127.0.0.1", int(re.search(r"<Port:(\d+)>", sys.argv[1], re.I).group(1)))
script = ("127.0.0.1", int(sys.argv[2]))
relay = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
relay.bind(("127.0.0.1", 0))
relay.sendto(b"<Relay>", script)
while True:
    data, sender = relay.recvfrom(65536)
    relay.sendto(data, driver if sender == script else script)
)";

// Ends the driver's nth wait for a reply that begins with prefix as its limit would, once done()
// holds: the driver's clock moves past every limit while that wait lasts. A wait meant to run out
// so runs out after what must come before it, however long the machine takes over that.
class LimitPassedWhen {
public:
    LimitPassedWhen(const SetupRun& setup, const QString& prefix, qsizetype nth,
                    std::function<bool()> done) {
        QObject::connect(&poll_, &QTimer::timeout, [this, &setup, prefix, nth, done] {
            if (!MontageLink.MontageWaiting || MontageLink.MontageExpected != prefix) return;
            const QString expected = QStringLiteral("UDP: Expected string: ") + prefix;
            if (setup.LogLinesWith(expected).size() != nth || !done()) return;
            // Again at each poll while the wait lasts: the wait may take its start after a move.
            clock_.Advance(kPastEveryLimitMs);
        });
        poll_.start(10);
    }

private:
    static constexpr int64_t kPastEveryLimitMs = 3'600'000;
    ShiftedClock clock_;
    QTimer poll_;
};

class ScriptedMontageTest : public MontageDriverTest {
protected:
    // The script answers at once: a bound is reached only by a reply that is lost, which then
    // fails the test by name within a minute instead of after the program's own limits.
    static constexpr int32_t kReplyBoundMs = 15000;

    void SetUp() override {
        MontageDriverTest::SetUp();
        if (HasFatalFailure()) return;
        Lib_Montage::MontageTimings timings = Lib_Montage::Timings();
        timings.LoadMs = timings.MixMs = timings.SaveMs = timings.UnloadMs = kReplyBoundMs;
        montageTimings_.Set(timings);
    }

    // The file a "<Do:SaveAs>" names, left with bytes as an export would leave it.
    void LeaveSavedFile(const QString& command, const QByteArray& bytes) const {
        WriteBytes(Native(Lib_Public::ExtraireBalise(command, QStringLiteral("<SoundFile:"))),
                   bytes);
    }
    // A command's positive reply: "<Do:Mixe>" gives "<Mixe:True>".
    static QStringList TrueReply(const QString& command) {
        return {command.section(u'>', 0, 0).mid(4).prepend(u'<') + QStringLiteral(":True>")};
    }
    // Every command done: each says True, and a save leaves its file.
    QStringList AllDone(const QString& command) const {
        if (command.startsWith(QStringLiteral("<Do:SaveAs>"))) LeaveSavedFile(command, "mix");
        return TrueReply(command);
    }

    // The montage program's file becomes the stand-in for program.
    void StandIn(const ScriptedProgram& program) {
        const QString relay = setup.run.site.Root() + QStringLiteral("/relay.py");
        WriteBytes(relay, QByteArray(kRelayScript));
        FakeProgram(
            QStringLiteral("exec /usr/bin/python3 '%1' \"$1\" %2").arg(relay).arg(program.Port()));
    }
};

TEST_F(ScriptedMontageTest, AStrayReplyIsDroppedAndAnUnconfirmedSaveIsNoResult) {
    Store(kSong);
    ScriptedProgram program(setup, [this](const QString& command) -> QStringList {
        if (command.startsWith(QStringLiteral("<Do:Load>"))) {
            return {QStringLiteral("<Mixe:True>"), QStringLiteral("<Load:VRAI><Track:2>")};
        }
        if (command.startsWith(QStringLiteral("<Do:Mixe>"))) return {QStringLiteral("<Mixe:True>")};
        if (command.startsWith(QStringLiteral("<Do:SaveAs>"))) {
            // A file is there, but the export says it failed.
            LeaveSavedFile(command, "half");
            return {QStringLiteral("<SaveAs:False>")};
        }
        return {QStringLiteral("<UnLoad:True>")};
    });
    StandIn(program);
    program.AnnounceWhenAwaited();

    bool failed = false;
    EXPECT_TRUE(Montage(Code(kSong), {}, {}, {}, Lib_Montage::kStoredLevel, failed).isEmpty());

    EXPECT_TRUE(failed);
    EXPECT_EQ(program.Kinds(),
              (QStringList{QStringLiteral("<Do:Load"), QStringLiteral("<Do:Mixe"),
                           QStringLiteral("<Do:SaveAs"), QStringLiteral("<Do:Unload")}));
    ExpectInOrder({QStringLiteral("UDP: Expected string: <Load:"),
                   QStringLiteral("UDP: Receipted string: <Mixe:True>"),
                   QStringLiteral("UDP: Dropped: <Mixe:True> |not the reply awaited: <Load:"),
                   QStringLiteral("UDP: Receipted string: <Load:VRAI><Track:2>"),
                   QStringLiteral("UDP: Action: True"), QStringLiteral("Err: UDP: Action: False"),
                   QStringLiteral("UDP: Err: File not confirmed: C:\\Podcast\\Montage\\Montage_")});
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: File created:")).isEmpty());
    EXPECT_TRUE(ProcessGone(FakePid()));
}

TEST_F(ScriptedMontageTest, AMissingSongFailsTheMontageAfterTheTracksBeforeIt) {
    Store(kOpening);
    Store(kSong, 0, false);
    Store(kBed);
    ScriptedProgram program(setup, [](const QString& command) -> QStringList {
        if (command.startsWith(QStringLiteral("<Do:Load>"))) return {QStringLiteral("<Load:True>")};
        return {QStringLiteral("<UnLoad:True>")};
    });
    StandIn(program);
    program.AnnounceWhenAwaited();

    bool failed = false;
    EXPECT_TRUE(Montage(Code(kSong), Code(kOpening), {}, Code(kBed), 0, failed).isEmpty());

    EXPECT_TRUE(failed);
    EXPECT_EQ(program.Kinds(),
              (QStringList{QStringLiteral("<Do:Load"), QStringLiteral("<Do:Unload")}));
    EXPECT_TRUE(program.commands.first().contains(QStringLiteral("<Track:0>")));
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("Err: File not found: ") + SoundFile(kSong) +
                                QStringLiteral(" |SongId: ") + Code(kSong))
                  .size(),
              1);
}

// Another process's announce, and the stand-in's own naming another port, come before the
// stand-in's true announce: the commands still go to the stand-in alone.
TEST_F(ScriptedMontageTest, AnAnnounceFromAnotherProcessOrForAnotherPortRedirectsNothing) {
    Store(kSong);
    ScriptedProgram program(setup, [this](const QString& command) { return AllDone(command); });
    StandIn(program);
    Peer stranger;
    const QString strangers =
        QStringLiteral("<Receipt:Ok><IP:127.0.0.1><Port:%1>").arg(stranger.Port());
    QTimer trueAnnounce;
    trueAnnounce.setSingleShot(true);
    QObject::connect(&trueAnnounce, &QTimer::timeout, [&] { program.Relay(program.Announce()); });
    program.WhenAwaited([&] {
        stranger.Send(rowPort, strangers);
        program.Relay(strangers);
        trueAnnounce.start(500);
    });

    bool failed = false;
    const QString result = Montage(Code(kSong), {}, {}, {}, 0, failed);

    EXPECT_FALSE(failed);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_EQ(program.Kinds(),
              (QStringList{QStringLiteral("<Do:Load"), QStringLiteral("<Do:Mixe"),
                           QStringLiteral("<Do:SaveAs"), QStringLiteral("<Do:Unload")}));
    EXPECT_FALSE(stranger.Receive(300).has_value());
    const QString dropped = QStringLiteral("UDP: Dropped: ") + strangers + QStringLiteral(" |");
    EXPECT_EQ(setup
                  .LogLinesWith(dropped + QStringLiteral("sender 127.0.0.1:%1 is not a socket "
                                                         "of the montage program started")
                                              .arg(stranger.Port()))
                  .size(),
              1);
    EXPECT_EQ(setup
                  .LogLinesWith(
                      dropped +
                      QStringLiteral("it names 127.0.0.1:%1, not its sender").arg(stranger.Port()))
                  .size(),
              1);
}

TEST_F(ScriptedMontageTest, AStrangersSaveReplyIsDroppedAndTheSaveIsNotConfirmed) {
    Store(kSong);
    Peer stranger;
    const QString dropped =
        QStringLiteral(
            "UDP: Dropped: <SaveAs:True> |sender 127.0.0.1:%1 is not the montage "
            "program 127.0.0.1:")
            .arg(stranger.Port());
    // The program's silence lasts past the save's limit once the stranger's reply is dropped.
    const LimitPassedWhen silence(setup, QStringLiteral("<SaveAs:"), 1,
                                  [&] { return !setup.LogLinesWith(dropped).isEmpty(); });
    ScriptedProgram program(setup, [&](const QString& command) -> QStringList {
        if (command.startsWith(QStringLiteral("<Do:SaveAs>"))) {
            // The file is there, and a stranger says the export is done; the program says nothing.
            LeaveSavedFile(command, "half");
            stranger.Send(rowPort, QStringLiteral("<SaveAs:True>"));
            return {};
        }
        return TrueReply(command);
    });
    StandIn(program);
    program.AnnounceWhenAwaited();

    bool failed = false;
    EXPECT_TRUE(Montage(Code(kSong), {}, {}, {}, 0, failed).isEmpty());

    EXPECT_TRUE(failed);
    ExpectInOrder({QStringLiteral("UDP: Expected string: <SaveAs:"), dropped,
                   QStringLiteral("Warning: UDP: waiting for too long time"),
                   QStringLiteral("UDP: Err: File not confirmed: ")});
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: Receipted string: <SaveAs:")).isEmpty());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: File created:")).isEmpty());
}

TEST_F(ScriptedMontageTest, ALateLoadReplyForAnotherTrackDoesNotCountForTheTrackAwaited) {
    Store(kOpening);
    Store(kSong);
    ScriptedProgram program(setup, [](const QString& command) -> QStringList {
        // Track 0's reply comes only once track 2 is awaited, and track 2 fails.
        if (command.contains(QStringLiteral("<Track:0>"))) return {};
        if (command.contains(QStringLiteral("<Track:2>"))) {
            return {QStringLiteral("<Load:True><Track:0>"),
                    QStringLiteral("<Load:False><Track:2>")};
        }
        return {QStringLiteral("<UnLoad:True>")};
    });
    // Track 0's load is left unanswered past its limit once the program has it.
    const LimitPassedWhen trackZero(setup, QStringLiteral("<Load:"), 1,
                                    [&] { return !program.commands.isEmpty(); });
    StandIn(program);
    program.AnnounceWhenAwaited();

    bool failed = false;
    EXPECT_TRUE(Montage(Code(kSong), Code(kOpening), {}, {}, 0, failed).isEmpty());

    EXPECT_TRUE(failed);
    EXPECT_EQ(program.Kinds(), (QStringList{QStringLiteral("<Do:Load"), QStringLiteral("<Do:Load"),
                                            QStringLiteral("<Do:Unload")}));
    ExpectInOrder({QStringLiteral("UDP: Receipted string: <Load:True><Track:0>"),
                   QStringLiteral("UDP: Dropped: <Load:True><Track:0> |a reply for track 0, "
                                  "track 2 awaited"),
                   QStringLiteral("UDP: Receipted string: <Load:False><Track:2>"),
                   QStringLiteral("Err: UDP: Action: False")});
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Action: True")).size(), 1) << "the unload's";
}

TEST_F(ScriptedMontageTest, AnUnloadLeftUnansweredIsNotWarnedOf) {
    Lib_Montage::MontageTimings timings = Lib_Montage::Timings();
    timings.StopRoundMs = 500;
    MontageTimingsScope montageTimings(timings);
    Store(kSong);
    ScriptedProgram program(setup, [this](const QString& command) -> QStringList {
        if (command.startsWith(QStringLiteral("<Do:Unload>"))) return {};
        return AllDone(command);
    });
    // The unload is left unanswered past its limit once the program has it.
    const LimitPassedWhen silence(setup, QStringLiteral("<Unload:"), 1, [&] {
        return !program.commands.isEmpty() &&
               program.commands.last().startsWith(QStringLiteral("<Do:Unload>"));
    });
    StandIn(program);
    program.AnnounceWhenAwaited();

    bool failed = false;
    EXPECT_FALSE(Montage(Code(kSong), {}, {}, {}, 0, failed).isEmpty());

    EXPECT_FALSE(failed);
    EXPECT_EQ(program.Kinds().last(), QStringLiteral("<Do:Unload"));
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("waiting for too long time")).isEmpty());
    EXPECT_TRUE(ProcessGone(FakePid()));
}

// A caller's flag already set: the loads stop after the first track sent, which a blank song
// does not end, and no mix or save follows.
TEST_F(ScriptedMontageTest, AFlagSetOnEntryStopsTheLoadsAfterTheFirstTrackSent) {
    Store(kBed);
    ScriptedProgram program(setup, [](const QString& command) -> QStringList {
        if (command.startsWith(QStringLiteral("<Do:Load>"))) return {QStringLiteral("<Load:True>")};
        return {QStringLiteral("<UnLoad:True>")};
    });
    StandIn(program);
    program.AnnounceWhenAwaited();

    bool failed = true;
    EXPECT_TRUE(Montage({}, {}, {}, Code(kBed), 0, failed).isEmpty());

    EXPECT_TRUE(failed);
    EXPECT_EQ(program.Kinds(),
              (QStringList{QStringLiteral("<Do:Load"), QStringLiteral("<Do:Unload")}));
    EXPECT_TRUE(program.commands.first().contains(QStringLiteral("<Track:3>")));
}

TEST(MontageLevelText, IsWrittenWithAPointAndNoDecimalsWhenWhole) {
    struct Case {
        float level;
        const char* text;
    };
    const Case cases[] = {{12.5f, "12.5"}, {-12, "-12"}, {0, "0"}, {-0.0f, "0"}, {-3.25f, "-3.25"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_Montage::LevelText(c.level), QString::fromLatin1(c.text)) << c.text;
    }
}

}  // namespace
