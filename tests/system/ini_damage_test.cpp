// Damaged INI files and refused writes, on real files: a damaged file is read for what it still
// holds, told once (an incident, and the user's notice in French), kept aside before anything is
// written into it, and written back as clean text; a write the disk refuses says why, and a save
// that goes through IniWrites names the file and the system's reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdint>

#include "state/program_state.h"
#include "support/garbage_bytes.h"
#include "support/hook_scope.h"
#include "support/small_disk.h"
#include "support/temp_site.h"
#include "system/ini.h"
#include "system/ini_writes.h"

namespace {

using Lib_Systeme::EcritureIni;
using Lib_Systeme::LectureIni;

const QString kIni = QStringLiteral("C:\\Data\\Zones.ini");
const QDateTime kNow(QDate(2026, 1, 5), QTime(9, 30, 0));
const QString kAside = kIni + QStringLiteral(".endommage-20260105-093000");

const QByteArray kOneNul("[Zones]\r\nVolume=5\r\nGa\0in=3\r\nLevel=7\r\n", 37);

// The copies kept beside the file, by name.
QStringList CopiesBeside(const TempSite& site) {
    return QDir(QFileInfo(site.Native(kIni)).path())
        .entryList({QStringLiteral("Zones.ini.endommage-*")}, QDir::Files, QDir::Name);
}

class IniDamage : public ::testing::Test {
protected:
    IniDamage() { Hooks(); }
    // A fresh run in the middle of a test: its hooks are set again.
    void FreshRun() {
        ResetProgramState();
        notices_.clear();
        Hooks();
    }
    void Hooks() {
        now_.Set([] { return kNow; });
        notice_.Set([this](const QString& text) { notices_ << text; });
    }
    TempSite site_;
    NowSourceScope now_;
    IniDamageNoticeScope notice_;
    QStringList notices_;
};

TEST_F(IniDamage, ADamagedFileIsReadForWhatItHoldsToldOnceAndKeptAside) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* read;    // [UDP_IN] Port_0, [Zones] Gain or [Zones] Volume, default "d"
        const char* logged;  // a pattern of the one incident line; empty: nothing to say
        const char* told;    // what the notice says of it
    };
    const Case cases[] = {
        {"random bytes with a section line", GarbageBytesAround("[UDP_IN]", 12345U), "d",
         "Err: INI file damaged: C:\\\\Data\\\\Zones\\.ini: \\d+ of its \\d+ lines hold bytes "
         "that are not text \\(the first: line \\d+\\), read without them; what it no longer "
         "holds takes its default; kept aside as C:\\\\Data\\\\Zones\\.ini\\.endommage-"
         "20260105-093000$",
         "lignes contiennent des octets qui ne sont pas du texte"},
        {"one NUL byte in a valid file", kOneNul, "3",
         "Err: INI file damaged: C:\\\\Data\\\\Zones\\.ini: 1 of its 4 lines holds bytes that "
         "are not text \\(the first: line 3\\), read without them; what it no longer holds takes "
         "its default; kept aside as C:\\\\Data\\\\Zones\\.ini\\.endommage-20260105-093000$",
         "sa ligne 3 (sur 4) contient des octets qui ne sont pas du texte ; elle est lue sans eux"},
        {"text without a section", QByteArray("Volume=5\r\nrandom words\r\n"), "d",
         "Err: INI file damaged: C:\\\\Data\\\\Zones\\.ini: no \\[section\\] line, nothing is "
         "read from it and every value takes its default; kept aside as "
         "C:\\\\Data\\\\Zones\\.ini\\.endommage-20260105-093000$",
         "il ne contient aucune ligne [section]"},
        {"comments only", QByteArray("; nothing yet\r\n\r\n"), "d", "", ""},
        {"a usable file", QByteArray("[Zones]\r\nVolume=5\r\n"), "5", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        const QString native = site_.Native(kIni);
        for (const QString& copy : CopiesBeside(site_))
            QFile::remove(QFileInfo(native).path() + u'/' + copy);
        WriteBytes(native, c.bytes);
        const bool udp = c.bytes.contains("[UDP_IN]");
        const bool gain = c.bytes.contains("Ga");
        for (int i = 0; i < 3; ++i) {
            const QString value =
                udp    ? LectureIni(kIni, QStringLiteral("UDP_IN"), QStringLiteral("Port_0"), "d")
                : gain ? LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Gain"), "d")
                       : LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "d");
            EXPECT_EQ(value, QString::fromLatin1(c.read));
        }
        if (*c.logged == '\0') {
            EXPECT_TRUE(Program.ListeIncidents[0].isEmpty());
            EXPECT_TRUE(notices_.isEmpty());
            EXPECT_TRUE(CopiesBeside(site_).isEmpty());
            continue;
        }
        const QStringList incidents = Program.ListeIncidents[0];
        ASSERT_EQ(incidents.size(), 1) << incidents.join(u'\n').toStdString();
        EXPECT_TRUE(incidents[0].contains(QRegularExpression(QString::fromLatin1(c.logged))))
            << incidents[0].toStdString();
        ASSERT_EQ(notices_.size(), 1);
        EXPECT_TRUE(notices_[0].startsWith(QStringLiteral("Le fichier de réglages ") + kIni +
                                           QStringLiteral(" est endommagé")));
        EXPECT_TRUE(notices_[0].contains(QString::fromUtf8(c.told))) << notices_[0].toStdString();
        EXPECT_TRUE(notices_[0].contains(QStringLiteral("est gardé sous le nom ") + kAside));
        EXPECT_EQ(ReadBytes(site_.Native(kAside)), c.bytes) << "the copy is the file as it was";
    }
}

TEST_F(IniDamage, AFileThatCannotBeOpenedGivesItsDefaultsAndIsTold) {
    QDir().mkpath(site_.Native(kIni));
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "d"), u"d");
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "d"), u"d");
    ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
    EXPECT_TRUE(Program.ListeIncidents[0][0].endsWith(
        QStringLiteral("Err: INI file unreadable: ") + kIni +
        QStringLiteral(" (file to open is a directory): every value takes its default")))
        << Program.ListeIncidents[0][0].toStdString();
    ASSERT_EQ(notices_.size(), 1);
    EXPECT_TRUE(notices_[0].contains(QStringLiteral("ne peut pas être lu")));
}

// A write is the first to meet the damage: the file as it was is kept aside before it is
// replaced, and what is written back is clean text. A later run that finds the same bytes again
// takes the copy already there.
TEST_F(IniDamage, AWriteIntoADamagedFileKeepsItAsideFirstAndWritesCleanText) {
    const QString native = site_.Native(kIni);
    WriteBytes(native, kOneNul);
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "6"));
    EXPECT_EQ(ReadBytes(site_.Native(kAside)), kOneNul);
    EXPECT_EQ(ReadBytes(native), "[Zones]\r\nVolume=6\r\nGain=3\r\nLevel=7\r\n");
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("kept aside as ") + kAside).size(),
              1);
    // Clean now: nothing more to say or keep.
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Level"), "8"));
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Level")), u"8");
    EXPECT_EQ(Program.ListeIncidents[0].size(), 1);

    FreshRun();
    now_.Set([] { return kNow.addDays(1); });
    WriteBytes(native, kOneNul);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"5");
    EXPECT_EQ(CopiesBeside(site_), QStringList{QFileInfo(site_.Native(kAside)).fileName()});
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("kept aside as ") + kAside).size(),
              1);
}

// On a full disk: a write says the system's reason and leaves the file as it was; a damaged file
// that cannot be kept aside is not written at all; a save through IniWrites names each file that
// refused, once, as an incident.
TEST_F(IniDamage, AFullDiskRefusesTheWriteWithTheSystemsReason) {
    const QString folder = QFileInfo(site_.Native(kIni)).path();
    SmallDisk disk(folder, 64);
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kRoot) << SmallDisk::SkipReason();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"a sound file", QByteArray("[Zones]\r\nVolume=5\r\n"), "No space left on device"},
        {"a damaged file", kOneNul,
         "the damaged file could not be kept aside: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        disk.Empty();
        for (const QString& copy : CopiesBeside(site_)) QFile::remove(folder + u'/' + copy);
        WriteBytes(site_.Native(kIni), c.bytes);
        ASSERT_TRUE(disk.Fill());
        QString error;
        EXPECT_FALSE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"),
                                 QString(200, u'7'), &error));
        EXPECT_EQ(error, QString::fromLatin1(c.reason));
        EXPECT_EQ(ReadBytes(site_.Native(kIni)), c.bytes);

        Lib_Systeme::IniWrites writes;
        EXPECT_FALSE(writes.Write(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "6"));
        EXPECT_FALSE(writes.Write(kIni, QStringLiteral("Zones"), QStringLiteral("Gain"), "2"));
        EXPECT_EQ(writes.FailureCount(), 2);
        writes.Log();
        writes.Log();
        const QStringList told =
            Program.ListeIncidents[0].filter(QStringLiteral("Err: INI file not written: "));
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].endsWith(QStringLiteral("Err: INI file not written: ") + kIni +
                                     QStringLiteral(" ([Zones] Volume and 1 more): ") +
                                     QString::fromLatin1(c.reason)))
            << told[0].toStdString();
        EXPECT_EQ(writes.UserText(), kIni + QStringLiteral(" : ") + QString::fromLatin1(c.reason));
    }
}

}  // namespace
