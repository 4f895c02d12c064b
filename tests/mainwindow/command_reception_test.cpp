// What the running program takes into its command queue from a supervising program on
// 127.0.0.1: the podcast command and the podcast notice, in any letter case, once for each work,
// and nothing else. A datagram that is no command of the program, a command that cannot work and a
// copy of a command waiting are logged and dropped at their arrival, so that a flood of them
// cannot hold the queue ahead of the real commands.
#include <gtest/gtest.h>

#include <QStringList>

#include "options/frm_setup.h"
#include "support/demo_site.h"
#include "support/loopback_peer.h"
#include "support/supervisor.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"

namespace {

constexpr int kBoundMs = 10000;

struct Case {
    const char* datagram;
    bool queued;
};

TEST(CommandReception, OnlyTheProgramsCommandsAreQueuedTheRestIsLoggedAndDropped) {
    const Case cases[] = {
        {"<", false},
        {"<Do:", false},
        {"<Do:Check", false},
        {"<Do:Nothing><EmissionId:POD00001>", false},
        {"<Do:Podcasts><ArticleId:ART00001>", false},
        {"Podcast", false},
        {"<EmissionId:POD00001>", false},
        {"<Do:Podcast><ArticleId:ART00001>", true},
        {"<do:podcast><SongId:MUS00044>", true},
        {"<NoStation:1><Do:Podcast><EmissionId:POD00001>", true},
        // The same work as the one before: a copy.
        {"<do:podcast><EMISSIONID:POD00001 ><NoStation:1><Again:2>", false},
        // The base holds no such emission: it cannot work.
        {"<Do:Podcast><EmissionId:POD09999>", false},
        {"<POD:C:\\KX_Sons\\MUS00042_Podcast.mp3>", true},
        {"<pod:C:\\KX_Sons\\MUS00043.mp3>", true},
    };
    DemoSite demo;
    const quint16 row = UdpTest::FreeUdpPort();
    WriteBytes(
        demo.base.site.Native(QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini")),
        UdpTest::ListeningRow(row));
    demo.Start();
    ASSERT_TRUE(demo.loaded);
    ASSERT_NE(FrmSetup::Instance(), nullptr);
    QStringList queued;
    QObject::connect(&FrmSetup::Instance()->Udp(), &UdpHub::CommandQueued,
                     [&](const QString& command) { queued << command; });

    UdpTest::Supervisor supervisor(row);
    for (const Case& c : cases) supervisor.Send(QString::fromLatin1(c.datagram));
    // The row reads in order: once the check is answered, every datagram before it was handled.
    supervisor.Check();
    ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return supervisor.Answered() == 1; }, kBoundMs));

    const QStringList log = demo.DailyLogLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datagram);
        const QString text = QString::fromLatin1(c.datagram);
        EXPECT_EQ(queued.contains(text), c.queued);
        EXPECT_EQ(
            !log.filter(QStringLiteral("UDP: Dropped: ") + text + QStringLiteral(" |")).isEmpty(),
            !c.queued);
    }
}

}  // namespace
