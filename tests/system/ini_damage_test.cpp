// Damaged INI files and refused writes, on real files: a damaged or emptied file is read for what
// it still holds, told once (an incident, and the user's notice in French), kept aside before
// anything is written into it, and written back as clean text; a settings file of the program's
// own gives way to its last whole copy, or without one waits for the user to be told before it is
// written into; a write the disk refuses says why, and a save that goes through IniWrites names
// the file and the system's reason.
#include "system/ini_damage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdint>
#include <optional>

#include "state/program_state.h"
#include "support/garbage_bytes.h"
#include "support/hook_scope.h"
#include "support/refused_read.h"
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
        notice_.Set([this](const QString&, const QString& text) { notices_ << text; });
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
        {"an emptied file", QByteArray(), "d",
         "Err: INI file damaged: C:\\\\Data\\\\Zones\\.ini: empty, nothing is read from it "
         "and every value takes its default; kept aside as "
         "C:\\\\Data\\\\Zones\\.ini\\.endommage-20260105-093000$",
         "il est vide. Rien n'en est lu : tous ses réglages prennent leur valeur par défaut."},
        {"blanks and line ends only", QByteArray("  \r\n\r\n\t\r\n"), "d",
         "Err: INI file damaged: C:\\\\Data\\\\Zones\\.ini: empty, nothing is read from it ",
         "il est vide."},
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
// refused, once, as an incident, and in French for a box.
TEST_F(IniDamage, AFullDiskRefusesTheWriteWithTheSystemsReason) {
    const QString folder = QFileInfo(site_.Native(kIni)).path();
    SmallDisk disk(folder, 64);
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kRoot) << SmallDisk::SkipReason();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
        const char* told;  // in a box
    };
    const Case cases[] = {
        {"a sound file", QByteArray("[Zones]\r\nVolume=5\r\n"), "No space left on device",
         "Le disque est plein"},
        {"a damaged file", kOneNul,
         "the damaged file could not be kept aside: No space left on device",
         "Le fichier endommagé n'a pas pu être mis de côté : Le disque est plein"},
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
        EXPECT_EQ(writes.UserText(), kIni + QStringLiteral(" : ") + QString::fromUtf8(c.told));
    }
}

// A settings file of the program's own keeps its last whole copy beside it: the first whole look
// of each run takes it, and a damaged, emptied or unreadable file gives way to it, once kept
// aside as it was found.
const QString kWholeCopy = kIni + QStringLiteral(".copie-saine");
const QByteArray kWhole("[Zones]\r\nVolume=5\r\nGain=3\r\n");

TEST_F(IniDamage, TheWholeCopyIsTakenAtTheFirstWholeLookOfEachRun) {
    const QString native = site_.Native(kIni);
    WriteBytes(native, kWhole);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"5");
    EXPECT_FALSE(QFileInfo::exists(site_.Native(kWholeCopy))) << "not a settings file";

    FreshRun();
    Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"5");
    EXPECT_EQ(ReadBytes(site_.Native(kWholeCopy)), kWhole);
    // What the run writes afterwards waits for the next start.
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "6"));
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"6");
    EXPECT_EQ(ReadBytes(site_.Native(kWholeCopy)), kWhole);

    FreshRun();
    Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Gain")), u"3");
    EXPECT_EQ(ReadBytes(site_.Native(kWholeCopy)), ReadBytes(native));
    EXPECT_TRUE(Program.ListeIncidents[0].isEmpty());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(IniDamage, ADamagedSettingsFileGivesWayToItsWholeCopy) {
    struct Case {
        const char* what;
        QByteArray bytes;  // empty with unreadable: the whole file, made unreadable
        bool unreadable;
        const char* logged;  // a pattern of what the incident says was found
        const char* told;    // what the notice says was found
    };
    const Case cases[] = {
        {"random bytes", GarbageBytesAround("[Zones]", 4242U), false,
         "\\d+ of its \\d+ lines hold bytes that are not text \\(the first: line \\d+\\); kept",
         "lignes contiennent des octets qui ne sont pas du texte (la première : ligne "},
        {"an emptied file", QByteArray(), false, ": empty; kept", "il est vide."},
        {"text without a section", QByteArray("Volume=9\r\n"), false,
         ": no \\[section\\] line; kept", "il ne contient aucune ligne [section]."},
        {"an unreadable file", kWhole, true,
         "Err: INI file unreadable: C:\\\\Data\\\\Zones\\.ini \\(Permission denied\\); set aside",
         " ne peut pas être lu (Permission denied)."},
    };
    const QString native = site_.Native(kIni);
    const QString aside = site_.Native(kAside);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        QFile::remove(aside);
        Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
        WriteBytes(native, kWhole);
        ASSERT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"5");
        ASSERT_EQ(ReadBytes(site_.Native(kWholeCopy)), kWhole);

        FreshRun();
        Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
        WriteBytes(native, c.bytes);
        {
            std::optional<RefusedRead> refused;
            if (c.unreadable) refused.emplace(native);
            if (refused) {
                ASSERT_TRUE(refused->Active());
            }
            EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Gain")), u"3");
        }
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"5");
        EXPECT_EQ(ReadBytes(native), kWhole);
        QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(ReadBytes(aside), c.bytes) << "the file as it was found";
        EXPECT_EQ(ReadBytes(site_.Native(kWholeCopy)), kWhole);
        EXPECT_EQ(Lib_Systeme::IniDamage::FoundThisRun(kIni).outcome,
                  Lib_Systeme::IniDamage::RunFinding::Outcome::Restored);

        const QStringList incidents = Program.ListeIncidents[0];
        ASSERT_EQ(incidents.size(), 1) << incidents.join(u'\n').toStdString();
        EXPECT_TRUE(incidents[0].contains(QRegularExpression(QString::fromLatin1(c.logged))))
            << incidents[0].toStdString();
        EXPECT_TRUE(incidents[0].contains(QRegularExpression(
            QStringLiteral("; (kept|set) aside as C:\\\\Data\\\\Zones\\.ini\\.endommage-"
                           "20260105-093000; its settings are taken from its whole copy "
                           "C:\\\\Data\\\\Zones\\.ini\\.copie-saine of \\d{4}-\\d\\d-\\d\\d "
                           "\\d\\d:\\d\\d:\\d\\d$"))))
            << incidents[0].toStdString();
        ASSERT_EQ(notices_.size(), 1);
        EXPECT_TRUE(notices_[0].contains(QString::fromUtf8(c.told))) << notices_[0].toStdString();
        EXPECT_TRUE(notices_[0].contains(QRegularExpression(
            QStringLiteral("Ses réglages sont repris de la dernière copie saine que le programme "
                           "en avait gardée, du \\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d:\\d\\d \\(") +
            QRegularExpression::escape(kWholeCopy) +
            QStringLiteral("\\) : ce qui a changé depuis n'y est pas\\."))))
            << notices_[0].toStdString();
        EXPECT_TRUE(notices_[0].contains(QStringLiteral(" sous le nom ") + kAside + u'.'))
            << notices_[0].toStdString();
        EXPECT_FALSE(notices_[0].contains(QStringLiteral("par défaut")))
            << notices_[0].toStdString();
    }
}

// Without a whole copy to take its place, a damaged settings file gives its defaults, and nothing
// is written into it before the user has been shown its notice: what a write would bury is then
// found and told again at the next start.
TEST_F(IniDamage, ASettingsFileWithoutAWholeCopyIsNotWrittenIntoBeforeTheUserIsTold) {
    struct Case {
        const char* what;
        std::optional<QByteArray> copy;  // none: no copy beside the file
        const char* logged;
        const char* told;
    };
    const Case cases[] = {
        {"no copy", std::nullopt, "; no whole copy of it was kept$",
         "Le programme n'en avait gardé aucune copie saine."},
        {"a copy damaged too", QByteArray("[Zones]\r\nVol\x01ume=5\r\n"),
         "; its whole copy C:\\\\Data\\\\Zones\\.ini\\.copie-saine cannot serve: it is damaged "
         "too$",
         "Sa dernière copie saine (C:\\Data\\Zones.ini.copie-saine) ne peut pas servir"},
    };
    const QString native = site_.Native(kIni);
    const QByteArray garbage = GarbageBytesAround("[Zones]", 99U);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        QFile::remove(site_.Native(kAside));
        QFile::remove(site_.Native(kWholeCopy));
        if (c.copy) WriteBytes(site_.Native(kWholeCopy), *c.copy);
        Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
        WriteBytes(native, garbage);
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "d"), u"d");
        EXPECT_EQ(Lib_Systeme::IniDamage::FoundThisRun(kIni).outcome,
                  Lib_Systeme::IniDamage::RunFinding::Outcome::Lost);
        ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
        EXPECT_TRUE(Program.ListeIncidents[0][0].contains(
            QRegularExpression(QString::fromLatin1(c.logged))))
            << Program.ListeIncidents[0][0].toStdString();
        ASSERT_EQ(notices_.size(), 1);
        EXPECT_TRUE(notices_[0].contains(QString::fromUtf8(c.told))) << notices_[0].toStdString();
        EXPECT_TRUE(notices_[0].contains(QStringLiteral("prennent leur valeur par défaut")));

        QString error;
        EXPECT_FALSE(
            EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "6", &error));
        EXPECT_EQ(error, u"the damaged file is not written into before the user is told of it");
        EXPECT_EQ(ReadBytes(native), garbage);

        Lib_Systeme::IniDamage::Shown(kIni);
        ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "6"));
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"6");
        EXPECT_EQ(ReadBytes(site_.Native(kAside)), garbage);
        // A damaged copy is no whole copy: it is left for whoever looks at it.
        if (c.copy) {
            EXPECT_EQ(ReadBytes(site_.Native(kWholeCopy)), *c.copy);
        }
    }
}

}  // namespace
