// The command line: the valued switches are found anywhere, in any letter case, blanks (spaces)
// after "=" skipped, digits (and dots for the address) taken up to the first other character; the
// instance number is kept within 1 to 10; and the start-up's reading logs what it found and waits.
#include "mainwindow/command_line.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "state/program_state.h"
#include "support/fake_clock.h"
#include "support/temp_site.h"

namespace {

struct Case {
    const char* line;
    int16_t instance;
    int32_t wait;    // -1: no "/Wait="
    const char* ip;  // nullptr: no "/IP="
};

TEST(CommandLine, ReadsTheValuedSwitches) {
    const Case cases[] = {
        {"", 0, -1, nullptr},
        {"/Base=Current", 0, -1, nullptr},
        {"/Instance=3 /Wait=2000", 3, 2000, nullptr},
        {"/instance= 7 /Wait=2000", 7, 2000, nullptr},
        // Only spaces are blanks: a tab ends the value before its digits.
        {"/Instance=\t7", 1, -1, nullptr},
        {"/Instance=", 1, -1, nullptr},
        {"/Instance=0", 1, -1, nullptr},
        {"/Instance=25", 10, -1, nullptr},
        {"/Instance=99999", 10, -1, nullptr},
        {"/Instance=12abc", 10, -1, nullptr},
        {"/I=4", 4, -1, nullptr},
        {"/i=4 /Instance=2", 2, -1, nullptr},
        {"/Instance=2 /Instance=5", 2, -1, nullptr},
        {"/IP=192.168.1.20 /I=6", 6, -1, "192.168.1.20"},
        {"/ip=10.0.0.1:8080", 0, -1, "10.0.0.1"},
        {"/IP=studio.local", 0, -1, ""},
        {"/WAIT=abc", 0, 0, nullptr},
        {"/Wait=99999999999", 0, 2147483647, nullptr},
        {"/Veille=True /Auto:Bya", 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Lib_CommandLine::Switches found = Lib_CommandLine::Parse(QString::fromLatin1(c.line));
        EXPECT_EQ(found.InstanceNo, c.instance);
        EXPECT_EQ(found.WaitMs.value_or(-1), c.wait);
        EXPECT_EQ(found.TargetIp.has_value(), c.ip != nullptr);
        if (c.ip != nullptr) {
            EXPECT_EQ(*found.TargetIp, QString::fromLatin1(c.ip));
        }
    }
}

TEST(CommandLine, SwitchesAreFoundInAnyLetterCase) {
    EXPECT_TRUE(Lib_CommandLine::Has("/Wait=10 /veille=true", "/Veille=True"));
    EXPECT_TRUE(Lib_CommandLine::Has("/AUTO:BYA", "/Auto:Bya"));
    EXPECT_TRUE(Lib_CommandLine::Has("x/base=currentx", "/Base=Current"));
    EXPECT_FALSE(Lib_CommandLine::Has("/Auto=Bya", "/Auto:Bya"));
}

TEST(CommandLine, TheStartUpLogsItsFindingsAndWaits) {
    TempSite site;
    FakeClock clock;
    const int64_t start = GetTickCountMs();
    // The clock moves only while the wait lets events run.
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { clock.Advance(100); });
    ticking.start(1);

    Lib_CommandLine::AnalyseChaineCommand(QStringLiteral("/Instance=3 /Wait=2000 /IP=10.1.2.3"));

    EXPECT_EQ(Program.InstanceNo, 3);
    EXPECT_EQ(Program.TargetIpAddress, QStringLiteral("10.1.2.3"));
    EXPECT_GE(GetTickCountMs() - start, 2000);
    EXPECT_EQ(site.LogLinesWith("Command Line: '/Instance=3 /Wait=2000 /IP=10.1.2.3'").size(), 1);
    EXPECT_EQ(site.LogLinesWith("Instance: 3").size(), 1);
    EXPECT_EQ(site.LogLinesWith("WaitDuration: 2000").size(), 1);
    EXPECT_EQ(site.LogLinesWith("Target IP Address: 10.1.2.3").size(), 1);
}

TEST(CommandLine, WithoutAnInstanceSwitchTheInstanceIsZeroAndSaidSo) {
    TempSite site;
    Program.InstanceNo = 5;
    Lib_CommandLine::AnalyseChaineCommand(QStringLiteral("/Base=Current"));
    EXPECT_EQ(Program.InstanceNo, 0);
    EXPECT_EQ(site.LogLinesWith("Instance: 0").size(), 1);
    EXPECT_TRUE(site.LogLinesWith("WaitDuration").isEmpty());
    EXPECT_TRUE(site.LogLinesWith("Target IP Address").isEmpty());
}

}  // namespace
