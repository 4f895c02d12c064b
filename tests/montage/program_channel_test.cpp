// The montage program run for real and spoken to over UDP on loopback: its announce and the
// liveness check, an unknown command, a load that cannot be done, a stranger's commands (from
// another address, or from another port of the driver's), and a usual port already taken.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "montage_process.h"
#include "support/temp_site.h"

namespace {

using MontageTest::MontageProcess;
using MontageTest::Peer;

// Every test here builds its Peer before its MontageProcess, because the program's command line is
// made from the driver it has to announce itself to.
class ProgramChannelTest : public ::testing::Test {
protected:
    // Outlives the peers and the process, which are locals of the test bodies: gtest destroys the
    // fixture only after the body has returned.
    TempSite site_;
};

TEST_F(ProgramChannelTest, AnnouncesTheAddressAndPortItListensOnAndAnswersChecksThere) {
    Peer driver;
    MontageProcess montage(site_, MontageTest::DriverCommandLine(driver));
    // Asserted, not expected: the address and port checked and used below come from the announce,
    // so nothing after it makes sense without one.
    ASSERT_TRUE(montage.TakeAnnounce(driver));
    EXPECT_EQ(montage.Address(), QStringLiteral("127.0.0.1"));

    // The command is written do:check here and Do:Check in the other tests, so both spellings must
    // be understood. The Id is echoed: 42 sent gives <Check:42> back.
    montage.Send(
        driver,
        QStringLiteral("<do:check><Address:127.0.0.1><NoPort:%1>Id:42>").arg(driver.Port()));
    EXPECT_EQ(driver.Receive(), QStringLiteral("<Check:42>"));
    montage.Send(driver, QStringLiteral("<Do:Unload>"));
    // The reply spells UnLoad where the command spells Unload. The comparison is exact, so neither
    // spelling can be changed on its own.
    EXPECT_EQ(driver.Receive(), QStringLiteral("<UnLoad:True>"));
    EXPECT_TRUE(montage.Exited());
    // The text searched for ends at the colon before the port, so the line matches whichever port
    // the driver's socket was given.
    EXPECT_FALSE(montage.LogWith(QStringLiteral(" : : : :UDP: Send to: 127.0.0.1:")).isEmpty());
}

// A driver may name its computer rather than its address: the announce and the replies go there,
// and its commands are taken.
TEST_F(ProgramChannelTest, AHostNameOfTheDriverIsLookedUpForTheAnnounceAndTheCommands) {
    Peer driver;
    // Written out instead of taken from DriverCommandLine, so that the IP value is a name that has
    // to be resolved.
    MontageProcess montage(site_, QStringLiteral("<IP:localhost><Port:%1><Show:0><Folder:%2>")
                                      .arg(driver.Port())
                                      .arg(MontageTest::kWorkFolder));
    ASSERT_TRUE(montage.TakeAnnounce(driver));
    EXPECT_EQ(montage.Address(), QStringLiteral("127.0.0.1"));
    montage.Send(driver, QStringLiteral("<Do:Unload>"));
    EXPECT_EQ(driver.Receive(), QStringLiteral("<UnLoad:True>"));
    EXPECT_TRUE(montage.Exited());
    // A driver wrongly held for a stranger would leave this line, the same prefix that the
    // strangers' test looks for with a reason after it.
    EXPECT_TRUE(montage.LogWith(QStringLiteral("UDP: Dropped:")).isEmpty());
}

TEST_F(ProgramChannelTest, AnUnknownCommandGetsNoReplyAndOneLogLine) {
    Peer driver;
    MontageProcess montage(site_, MontageTest::DriverCommandLine(driver));
    ASSERT_TRUE(montage.TakeAnnounce(driver));
    montage.Send(driver, QStringLiteral("<Do:Play><Track:1>"));
    montage.Send(driver, QStringLiteral("<Do:Unload>"));
    // The unload's reply is the first one: the unknown command had none.
    EXPECT_EQ(driver.Receive(), QStringLiteral("<UnLoad:True>"));
    // The program must still have been serving its driver after the unknown command, as the unload
    // both got its reply and ended it.
    EXPECT_TRUE(montage.Exited());
    const QStringList play = montage.LogWith(QStringLiteral("<Do:Play>"));
    // The command's text stands in two lines, one for its arrival and one for its receipt. The
    // size is asserted because both are indexed next; a further line quoting the command would
    // fail here.
    ASSERT_EQ(play.size(), 2);
    EXPECT_TRUE(play[0].endsWith(QStringLiteral(" : : : :UDP: Data arrival: <Do:Play><Track:1>")));
    EXPECT_TRUE(play[1].endsWith(QStringLiteral(" : : : :UDP: Receipt: <Do:Play><Track:1>")));
}

struct FailedLoadCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores, as gtest demands.
    const char* name;
    const char* content;  // nullptr: no file
    const char* logged;   // the framed report of the failure; %1: the file's native path
};

class FailedLoadTest : public ::testing::TestWithParam<FailedLoadCase> {
protected:
    TempSite site_;
};

// Refused at once, or accepted and then found not to be sound: either way well within the 120 s
// a load may take.
TEST_P(FailedLoadTest, AnswersFalseAtOnceAndReportsWhy) {
    const FailedLoadCase& c = GetParam();
    const QString file = MontageTest::kSounds + QStringLiteral("Track.wav");
    // Without content nothing is written, and since the site is new for each case the load then
    // meets a missing file.
    if (c.content != nullptr) WriteBytes(site_.Native(file), QByteArray(c.content));
    Peer driver;
    MontageProcess montage(site_, MontageTest::DriverCommandLine(driver));
    ASSERT_TRUE(montage.TakeAnnounce(driver));
    montage.Send(driver, QStringLiteral("<Do:Load><SoundFile:%1><Track:2><Snd_Duration:5000>"
                                        "<Level:0>")
                             .arg(file));
    EXPECT_EQ(driver.Receive(MontageTest::kReplyBoundMs), QStringLiteral("<Load:False><Track:2>"));
    const QStringList log = montage.Log();
    // The expected text can only be completed here, as the native path depends on the site. The
    // NotSound text has no %1 and passes through unchanged.
    const QString logged =
        QString::fromUtf8(c.logged).replace(QStringLiteral("%1"), site_.Native(file));
    // The expected text holds backslashes, dots and pipes, which mean something in a pattern.
    // Escaping them leaves only the start of the line free to vary.
    const qsizetype report = log.indexOf(
        QRegularExpression(QStringLiteral(".* :%1$").arg(QRegularExpression::escape(logged))));
    // Greater than 0, not just found: -1 means no such line, and a report at 0 would have no line
    // above it for the next check to read.
    ASSERT_GT(report, 0) << c.logged;
    EXPECT_TRUE(log[report - 1].endsWith(u'+'));
    // value() gives an empty string past the end of the log, so a report without its lower frame
    // line fails the check instead of reading out of range.
    EXPECT_TRUE(log.value(report + 1).endsWith(u'+'));
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FailedLoadTest,
    ::testing::Values(FailedLoadCase{"Missing", nullptr,
                                     " : :2:Err: Sound file not found: C:\\Sons\\Track.wav "
                                     "|Path: %1 |LoadSound |Sub: "
                                     "Frm_Main_Montage:ChargerSonSurPiste:Track:2"},
                      FailedLoadCase{
                          "NotSound", "This is no sound at all, only text.",
                          " : : :Err: Invalid sound file |SoundLoadingDone |Sub: "
                          "Frm_Main_Montage:ActiveSoundEditorPistes_SoundLoadingDone:Track:2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramChannelTest, AStrangersCommandsAreNotExecutedButItsChecksAreAnswered) {
    Peer driver(QStringLiteral("127.0.0.2"));
    // Another address, and another port of the driver's own address.
    Peer elsewhere(QStringLiteral("127.0.0.3"));
    Peer beside(QStringLiteral("127.0.0.2"));
    MontageProcess montage(site_, MontageTest::DriverCommandLine(driver));
    ASSERT_TRUE(montage.TakeAnnounce(driver));

    for (Peer* stranger : {&elsewhere, &beside}) {
        SCOPED_TRACE(stranger->Port());
        // The unload goes first. If it were obeyed or answered, the check's reply would not be the
        // first thing the stranger receives.
        montage.Send(*stranger, QStringLiteral("<Do:Unload>"));
        montage.Send(*stranger, QStringLiteral("<Do:Check><Address:%1><NoPort:%2>Id:7>")
                                    .arg(stranger->Address())
                                    .arg(stranger->Port()));
        EXPECT_EQ(stranger->Receive(), QStringLiteral("<Check:7>"));
    }

    // The driver is still obeyed after the strangers. A missing file is enough to show it, since
    // even a refused load gets a reply.
    montage.Send(driver, QStringLiteral("<Do:Load><SoundFile:C:\\Sons\\Missing.wav><Track:1>"));
    EXPECT_EQ(driver.Receive(), QStringLiteral("<Load:False><Track:1>"));
    EXPECT_TRUE(montage.Running());
    // Each stranger sent two commands and only its unload counts as dropped, so the size must be
    // 1: a check dropped as well would make it 2.
    EXPECT_EQ(montage
                  .LogWith(QStringLiteral("UDP: Dropped: not from the driver's address "
                                          "127.0.0.2: sender 127.0.0.3"))
                  .size(),
              1);
    EXPECT_EQ(montage
                  .LogWith(QStringLiteral("UDP: Dropped: not from the driver's port %1: sender "
                                          "127.0.0.2:%2")
                               .arg(driver.Port())
                               .arg(beside.Port()))
                  .size(),
              1);
    // A receipt is logged for a command that is taken up, even an unknown one. The driver sends no
    // unload in this test, so a line here could only be a stranger's.
    EXPECT_TRUE(montage.LogWith(QStringLiteral("UDP: Receipt: <Do:Unload>")).isEmpty());
}

TEST_F(ProgramChannelTest, WhenItsPortIsTakenItListensOnAFreeOneAndAnnouncesIt) {
    QUdpSocket holder;
    // Another test's montage may hold the port already: it is taken either way.
    const bool held = holder.bind(QHostAddress::LocalHost, 7777, QAbstractSocket::DontShareAddress);
    Peer driver;
    MontageProcess montage(site_, MontageTest::DriverCommandLine(driver));
    ASSERT_TRUE(montage.TakeAnnounce(driver));
    // When the bind failed, whoever held the port may have let it go before the montage started,
    // so nothing can be said about the port it got. Only the check at the end applies then.
    if (held) {
        EXPECT_NE(montage.Port(), 7777);
        const QStringList log = montage.Log();
        // The pipes are escaped because a bare one would split the pattern into alternatives. The
        // lines that follow are checked by their distance from this one, so their order matters
        // too.
        const qsizetype inUse = log.indexOf(QRegularExpression(
            QStringLiteral(".* : : : :Err: AddressInUse: 127.0.0.1:7777 \\|Idx: 0 "
                           "\\|Frm_Main_Montage:CheckUDPInActif_Click$")));
        ASSERT_GE(inUse, 0);
        EXPECT_TRUE(log.value(inUse + 1).endsWith(QStringLiteral("Listen IP: 127.0.0.1:7777")));
        EXPECT_TRUE(log.value(inUse + 2).endsWith(QString(56, u'=')));
        EXPECT_TRUE(
            log.value(inUse + 3).contains(QStringLiteral("Err: SocketUDP # 0: Err: 10048 ")));
    }
    montage.Send(
        driver, QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1>Id:1>").arg(driver.Port()));
    EXPECT_EQ(driver.Receive(), QStringLiteral("<Check:1>"));
}

}  // namespace
