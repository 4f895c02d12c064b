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
#include <string>

#include "platform/text/cp1252.h"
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

// The copies kept beside the file as it was found (damaged, or in another encoding), by name.
QStringList CopiesBeside(const TempSite& site) {
    return QDir(QFileInfo(site.Native(kIni)).path())
        .entryList(
            {QStringLiteral("Zones.ini.endommage-*"), QStringLiteral("Zones.ini.original-*")},
            QDir::Files, QDir::Name);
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
         "that are not text \\(the first: line \\d+\\), nothing is read from it and every "
         "value takes its default; kept aside as C:\\\\Data\\\\Zones\\.ini\\.endommage-"
         "20260105-093000$",
         "lignes contiennent des octets qui ne sont pas du texte (la première : ligne 1). Rien "
         "n'en "
         "est lu"},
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
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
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

// Each whole write of the program's own makes the copy too, as private as the file is then: a
// file cut after a save is mended with what was saved, and its copy follows its mode.
TEST_F(IniDamage, TheWholeCopyIsTakenAtTheFirstWholeLookOfEachRunAndAtEachWrite) {
    const QString native = site_.Native(kIni);
    const QString copy = site_.Native(kWholeCopy);
    auto modeOf = [](const QString& path) {
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser);
    };
    WriteBytes(native, kWhole);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"5");
    EXPECT_FALSE(QFileInfo::exists(copy)) << "not a settings file";

    FreshRun();
    Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"5");
    EXPECT_EQ(ReadBytes(copy), kWhole);
    // Made private while the program runs, then saved.
    const QFileDevice::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(native, mode));
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"), "6"));
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"6");
    EXPECT_EQ(ReadBytes(copy), ReadBytes(native));
    EXPECT_EQ(modeOf(copy), mode);
    // A row saved inactive, then the file made more private still and cut after a line end
    // between two runs: what was saved comes back, and the copy is as private as the file.
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Actif"), "0"));
    EXPECT_EQ(ReadBytes(copy), ReadBytes(native));
    FreshRun();
    Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
    WriteBytes(native, "[Zones]\r\n");
    const QFileDevice::Permissions privateMode = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(native, privateMode));
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Actif")), u"0");
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")), u"6");
    ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(native));
    EXPECT_EQ(modeOf(native), privateMode);
    EXPECT_EQ(modeOf(copy), privateMode);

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
         " ne peut pas être lu (Accès refusé)."},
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

// A settings file of the program's own as a station meets it: cut short (inside a value, or after
// a line end, down to its first section's header), saved by a text editor in UTF-8 (with or
// without its mark) or UTF-16 (either byte order), holding characters the program's encoding
// cannot hold, or with a line of bytes that are not text; each with and without the whole copy an
// earlier start kept. A file that still reads is read line by line in the encoding it is in,
// without what is not text, and what was read becomes the copy; one in another encoding is kept
// aside as found and written back in Windows-1252; a cut one takes what it lacks from the copy,
// or without one is read without its cut line and not written into before the user is told; and
// only a file whole by every test, read so by a start or written by the program, becomes the copy.
const QByteArray kSettings(
    "[UDP_IN]\r\nPort_0=9600\r\nActif_0=1\r\n[Bya]\r\nDossier=C:\\Brevage\\Bya\\\r\n"
    "Cle=K3y-0f-Bya\r\n[Note]\r\nNote=Angel\r\n");

// kSettings as a technician edited it: the port of the first section, and a name with accents
// (or with characters Windows-1252 cannot hold).
QString Edited(const char* note) {
    return QString::fromLatin1(kSettings)
        .replace(QStringLiteral("Port_0=9600"), QStringLiteral("Port_0=9700"))
        .replace(QStringLiteral("Note=Angel"), QStringLiteral("Note=") + QString::fromUtf8(note));
}

// text in UTF-16 with its mark, as a Windows editor saves "Unicode" text: without a line end at
// the end.
QByteArray Utf16(QString text, bool bigEndian) {
    text.chop(2);
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

TEST_F(IniDamage, ASettingsFileCutOrHandEditedIsReadForWhatItTrulyHolds) {
    // What a read gives, "d" for a default.
    struct Read {
        const char* port;
        const char* folder;
        const char* note;  // UTF-8
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool copy;  // the whole copy kSettings lies beside it
        Read read;
        std::string told;      // the notice's start (%1: the file); empty: nothing said
        std::string copyTold;  // what the notice says of the copy (%1: the copy)
        const char* aside;     // the mark of the name it is kept aside under
        bool defaults;         // the notice says settings take their defaults
        QByteArray copyAfter;  // empty: no copy
        QByteArray fileAfter;  // the file once the read is over
        bool writeWaits;       // a write waits for the notice
        bool unheld;           // what it holds is told again at the next start
    };
    const QByteArray cutInValue = kSettings.left(kSettings.indexOf("Brevage") + 3);
    const QByteArray cutAtLine = kSettings.left(kSettings.indexOf("[Bya]"));
    const QByteArray header("[UDP_IN]\r\n");
    const char* accents = "Radio \xc3\x89toile R\xc3\xa9seau";
    const QByteArray editedUtf8 = Edited(accents).toUtf8();
    const QByteArray edited = Cp1252::Encode(Edited(accents));
    // Windows-1252 but for the line whose characters it cannot hold.
    const char* polish = "Radio \xc5\x81\xc3\xb3\x64\xc5\xba R\xc3\xa9seau";
    const QByteArray withUnheld =
        edited.left(edited.indexOf("Note=")) + QByteArray("Note=") + polish + "\r\n";
    QByteArray undefinedLine = kSettings;
    undefinedLine.replace("[Bya]", "\x81\x8d\x8f\x90\x9d\r\n[Bya]");
    QByteArray undefinedRead = kSettings;
    undefinedRead.replace("[Bya]", "\r\n[Bya]");
    const Read whole{"9600", "C:\\Brevage\\Bya\\", "Angel"};
    const Read handEdit{"9700", "C:\\Brevage\\Bya\\", accents};
    const char* damaged = "Le fichier de réglages %1 est endommagé : ";
    const char* remade = "Sa copie saine (%1) est refaite de ce qui en a été lu.";
    const char* made = "Ce qui en a été lu est désormais sa copie saine (%1).";
    const char* rewritten =
        " : il est lu ainsi, et réécrit dans le codage du programme (Windows-1252).";
    const std::string utf8Told =
        std::string("Le fichier de réglages %1 était enregistré en UTF-8") + rewritten;
    const std::string markTold =
        std::string("Le fichier de réglages %1 était enregistré en UTF-8 avec BOM") + rewritten;
    const std::string leTold =
        std::string("Le fichier de réglages %1 était enregistré en UTF-16 LE") + rewritten;
    const std::string beTold =
        std::string("Le fichier de réglages %1 était enregistré en UTF-16 BE") + rewritten;
    const std::string unheldTold =
        leTold +
        "\r\n\r\nIl contient des caractères que le codage du programme (Windows-1252) ne peut pas "
        "contenir : « Ł » (U+0141, ligne 8 : [Note] Note), « ź » (U+017A, ligne 8 : [Note] Note). "
        "Les lignes qui les contiennent restent en UTF-8, pour que leur valeur ne change pas";
    const std::string cutTold =
        std::string(damaged) +
        "il est coupé : sa dernière ligne (ligne 5) n'a pas de fin de ligne, et elle n'est pas lue";
    const std::string notText =
        std::string(damaged) +
        "sa ligne 4 (sur 9) contient des octets qui ne sont pas du texte ; elle est lue sans eux.";
    const char* endommage = ".endommage-20260105-093000";
    const char* original = ".original-20260105-093000";
    const Case cases[] = {
        {"cut inside a value, with its copy", cutInValue, true, whole,
         (cutTold + " ; il lui manque 3 réglages que sa dernière copie saine contient."),
         "(%1) : [Bya] Dossier, [Bya] Cle, [Note] Note. Ses autres réglages sont ceux du fichier.",
         endommage, false, kSettings, kSettings, false, false},
        {"cut inside a value, without a copy",
         cutInValue,
         false,
         {"9600", "d", "d"},
         (cutTold + ". Les réglages qu'il ne contient plus prennent leur valeur par défaut."),
         "Le programme n'en avait gardé aucune copie saine.",
         endommage,
         true,
         {},
         cutInValue,
         true,
         false},
        {"cut after a line end, with its copy", cutAtLine, true, whole,
         (std::string(damaged) + "il lui manque 3 réglages que sa dernière copie saine contient."),
         "(%1) : [Bya] Dossier, [Bya] Cle, [Note] Note.", endommage, false, kSettings, kSettings,
         false, false},
        // Nothing can tell it from a file that never held more: it is whole by every test.
        {"cut after a line end, without a copy",
         cutAtLine,
         false,
         {"9600", "d", "d"},
         "",
         "",
         "",
         false,
         cutAtLine,
         cutAtLine,
         false,
         false},
        {"only its first section's header, with its copy", header, true, whole,
         (std::string(damaged) + "il lui manque 5 réglages que sa dernière copie saine contient."),
         "(%1) : [UDP_IN] Port_0, [UDP_IN] Actif_0, [Bya] Dossier, [Bya] Cle, [Note] Note.",
         endommage, false, kSettings, kSettings, false, false},
        {"only its first section's header, without a copy",
         header,
         false,
         {"d", "d", "d"},
         "",
         "",
         "",
         false,
         header,
         header,
         false,
         false},
        {"UTF-8 holding accents, with its copy", editedUtf8, true, handEdit, utf8Told, remade,
         original, false, edited, edited, false, false},
        {"UTF-8 holding accents, without a copy", editedUtf8, false, handEdit, utf8Told, made,
         original, false, edited, edited, false, false},
        {"UTF-8 with its mark, with its copy", "\xEF\xBB\xBF" + editedUtf8, true, handEdit,
         markTold, remade, original, false, edited, edited, false, false},
        {"UTF-8 with its mark, without a copy", "\xEF\xBB\xBF" + editedUtf8, false, handEdit,
         markTold, made, original, false, edited, edited, false, false},
        {"UTF-16 LE with its mark, with its copy", Utf16(Edited(accents), false), true, handEdit,
         leTold, remade, original, false, edited, edited, false, false},
        {"UTF-16 LE with its mark, without a copy", Utf16(Edited(accents), false), false, handEdit,
         leTold, made, original, false, edited, edited, false, false},
        {"UTF-16 BE with its mark, with its copy", Utf16(Edited(accents), true), true, handEdit,
         beTold, remade, original, false, edited, edited, false, false},
        {"UTF-16 BE with its mark, without a copy", Utf16(Edited(accents), true), false, handEdit,
         beTold, made, original, false, edited, edited, false, false},
        {"characters Windows-1252 cannot hold, with its copy",
         Utf16(Edited(polish), false),
         true,
         {"9700", "C:\\Brevage\\Bya\\", polish},
         unheldTold,
         remade,
         original,
         false,
         withUnheld,
         withUnheld,
         false,
         true},
        {"characters Windows-1252 cannot hold, without a copy",
         Utf16(Edited(polish), false),
         false,
         {"9700", "C:\\Brevage\\Bya\\", polish},
         unheldTold,
         made,
         original,
         false,
         withUnheld,
         withUnheld,
         false,
         true},
        {"a line of undefined bytes, with its copy", undefinedLine, true, whole, notText, remade,
         endommage, false, undefinedRead, undefinedLine, false, false},
        {"a line of undefined bytes, without a copy", undefinedLine, false, whole, notText, made,
         endommage, true, undefinedRead, undefinedLine, false, false},
    };
    const QString native = site_.Native(kIni);
    const QString copy = site_.Native(kWholeCopy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        for (const QString& name : CopiesBeside(site_)) {
            QFile::remove(QFileInfo(native).path() + u'/' + name);
        }
        QFile::remove(copy);
        if (c.copy) WriteBytes(copy, kSettings);
        Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
        WriteBytes(native, c.bytes);
        auto read = [&](const char* section, const char* key) {
            return LectureIni(kIni, QLatin1String(section), QLatin1String(key), "d");
        };
        EXPECT_EQ(read("UDP_IN", "Port_0"), QString::fromLatin1(c.read.port));
        EXPECT_EQ(read("Bya", "Dossier"), QString::fromLatin1(c.read.folder));
        EXPECT_EQ(read("Note", "Note"), QString::fromUtf8(c.read.note));
        EXPECT_EQ(ReadBytes(native), c.fileAfter);
        EXPECT_EQ(ReadBytes(copy), c.copyAfter);
        EXPECT_EQ(QFileInfo::exists(copy), !c.copyAfter.isEmpty());
        if (c.told.empty()) {
            EXPECT_TRUE(Program.ListeIncidents[0].isEmpty());
            EXPECT_TRUE(notices_.isEmpty());
            EXPECT_TRUE(CopiesBeside(site_).isEmpty());
            continue;
        }
        EXPECT_EQ(CopiesBeside(site_), QStringList{QStringLiteral("Zones.ini") + c.aside});
        EXPECT_EQ(ReadBytes(site_.Native(kIni + QLatin1String(c.aside))), c.bytes)
            << "the file as it was found";
        ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
        ASSERT_EQ(notices_.size(), 1);
        EXPECT_TRUE(notices_[0].startsWith(
            QString::fromStdString(c.told).replace(QStringLiteral("%1"), kIni)))
            << notices_[0].toStdString();
        EXPECT_TRUE(notices_[0].contains(
            QString::fromStdString(c.copyTold).replace(QStringLiteral("%1"), kWholeCopy)))
            << notices_[0].toStdString();
        EXPECT_EQ(notices_[0].contains(QStringLiteral("par défaut")), c.defaults)
            << notices_[0].toStdString();
        // A write waits for the user's notice only where settings were lost.
        QString error;
        EXPECT_EQ(
            EcritureIni(kIni, QStringLiteral("Timing"), QStringLiteral("Affiche"), "1", &error),
            !c.writeWaits)
            << error.toStdString();
        Lib_Systeme::IniDamage::Shown(kIni);
        ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Timing"), QStringLiteral("Affiche"), "1"));
        const QByteArray written = ReadBytes(native);
        // What was read is written back, a cut value not.
        const QByteArray kept =
            c.writeWaits ? c.fileAfter.left(c.fileAfter.lastIndexOf('\n') + 1) : c.copyAfter;
        EXPECT_EQ(written, kept + "[Timing]\r\nAffiche=1\r\n");
        const Lib_Systeme::IniDamage::Finding finding = Lib_Systeme::IniDamage::FindingOf(written);
        EXPECT_FALSE(finding.Damaged());
        EXPECT_FALSE(finding.Foreign()) << "written back in the program's encoding";
        // Each write of the program's own is the copy, but that into a file whose settings were
        // lost.
        EXPECT_EQ(ReadBytes(copy), c.writeWaits ? c.copyAfter : written);
        // The next start reads it whole: it is the copy from then on.
        FreshRun();
        Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
        EXPECT_EQ(read("UDP_IN", "Port_0"), QString::fromLatin1(c.read.port));
        EXPECT_EQ(read("Note", "Note"), QString::fromUtf8(c.read.note));
        EXPECT_EQ(ReadBytes(copy), written);
        EXPECT_EQ(Program.ListeIncidents[0].size(), c.unheld ? 1 : 0)
            << Program.ListeIncidents[0].join(u'\n').toStdString();
    }
}

// The settings file holds the services' keys: its whole copy and the file kept aside as it was
// found are as private as it, whatever mode a new file gets.
TEST_F(IniDamage, TheCopiesOfASettingsFileKeepItsMode) {
    const QString native = site_.Native(kIni);
    const QFileDevice::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    const QByteArray cut = kSettings.left(kSettings.indexOf("[Bya]"));
    // Copies written while the file could be read by all: its whole copy, and a damaged file
    // kept aside that the next damage will match.
    WriteBytes(native, kSettings);
    ASSERT_TRUE(QFile::setPermissions(native, mode | QFile::ReadGroup | QFile::ReadOther));
    Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Bya"), QStringLiteral("Cle")), u"K3y-0f-Bya");
    WriteBytes(site_.Native(kAside), cut);
    // And a damage of long ago, which nothing will match again.
    const QString earlier = kIni + QStringLiteral(".endommage-20250101-000000");
    const QByteArray earlierBytes = "[Bya]\nCle=0ld-K3y\n\x01\x02";
    WriteBytes(site_.Native(earlier), earlierBytes);
    for (const QString& file : {kAside, earlier}) {
        ASSERT_TRUE(
            QFile::setPermissions(site_.Native(file), mode | QFile::ReadGroup | QFile::ReadOther));
    }
    // Made private: the copies that hold its bytes already take its mode all the same, and the
    // one of long ago too, at the first read of the file whole.
    ASSERT_TRUE(QFile::setPermissions(native, mode));
    FreshRun();
    Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Bya"), QStringLiteral("Cle")), u"K3y-0f-Bya");
    EXPECT_EQ(ReadBytes(site_.Native(earlier)), earlierBytes);
    EXPECT_EQ(QFile::permissions(site_.Native(earlier)) & ~(QFile::ReadUser | QFile::WriteUser),
              mode);
    // Damaged at the next start: kept aside, and given what it lost.
    FreshRun();
    Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
    WriteBytes(native, cut);
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("Bya"), QStringLiteral("Cle")), u"K3y-0f-Bya");
    EXPECT_EQ(ReadBytes(site_.Native(kAside)), cut);
    for (const QString& file : {kIni, kWholeCopy, kAside}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFileInfo::exists(site_.Native(file)));
        EXPECT_EQ(QFile::permissions(site_.Native(file)) & ~(QFile::ReadUser | QFile::WriteUser),
                  mode);
    }
}

// A file of the suite (not one of the program's own settings files) saved by an editor: read in
// the encoding of each line, told, kept aside as found and written back in Windows-1252 at once;
// a line that only looks like UTF-8 in part, or holds a sequence no UTF-8 encoder writes, is the
// program's own encoding.
TEST_F(IniDamage, AFileOfTheSuiteIsReadInTheEncodingItWasSavedIn) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* read;  // [Site] Nom (UTF-8)
        const char* told;  // the notice's start; empty: nothing said
        QByteArray after;  // the file once read
    };
    const Case cases[] = {
        {"one line in UTF-8 among Windows-1252 ones",
         "[Site]\r\nLib=Caf\xe9\r\nNom=Radio \xc3\x89toile\r\n", "Radio \xc3\x89toile",
         "La ligne 3 du fichier de réglages C:\\Data\\Zones.ini était enregistrée en UTF-8 : elle "
         "est lue ainsi, et réécrite dans le codage du programme (Windows-1252).",
         "[Site]\r\nLib=Caf\xe9\r\nNom=Radio \xc9toile\r\n"},
        {"UTF-16 LE with its mark, as a Windows editor saves it",
         Utf16(QStringLiteral("[Site]\r\nNom=Radio \u00c9toile\r\n"), false), "Radio \xc3\x89toile",
         "Le fichier de réglages C:\\Data\\Zones.ini était enregistré en UTF-16 LE : il est lu "
         "ainsi, et réécrit dans le codage du programme (Windows-1252).",
         "[Site]\r\nNom=Radio \xc9toile\r\n"},
        {"an overlong sequence", "[Site]\r\nNom=Radio \xc0\xa9\r\n", "Radio \xc3\x80\xc2\xa9", "",
         "[Site]\r\nNom=Radio \xc0\xa9\r\n"},
        {"a sequence cut short", "[Site]\r\nNom=Radio \xc3\r\n", "Radio \xc3\x83", "",
         "[Site]\r\nNom=Radio \xc3\r\n"},
    };
    const QString native = site_.Native(kIni);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        for (const QString& name : CopiesBeside(site_)) {
            QFile::remove(QFileInfo(native).path() + u'/' + name);
        }
        WriteBytes(native, c.bytes);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(LectureIni(kIni, QStringLiteral("Site"), QStringLiteral("Nom")),
                      QString::fromUtf8(c.read));
        }
        EXPECT_EQ(ReadBytes(native), c.after);
        if (*c.told == '\0') {
            EXPECT_TRUE(notices_.isEmpty());
            EXPECT_TRUE(CopiesBeside(site_).isEmpty());
            continue;
        }
        ASSERT_EQ(notices_.size(), 1);
        EXPECT_TRUE(notices_[0].startsWith(QString::fromUtf8(c.told))) << notices_[0].toStdString();
        EXPECT_EQ(CopiesBeside(site_),
                  QStringList{QStringLiteral("Zones.ini.original-20260105-093000")});
        EXPECT_EQ(ReadBytes(native + QStringLiteral(".original-20260105-093000")), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(site_.Native(kWholeCopy))) << "not a settings file";
    }
}

// A section or key given twice is read where it is first given, as the system's profile calls
// always read it, and the log says once which lines are not read.
TEST_F(IniDamage, ASectionOrKeyGivenTwiceIsReadWhereItIsFirstGivenAndTheOtherLinesAreLogged) {
    WriteBytes(site_.Native(kIni),
               "\xEF\xBB\xBF[UDP_IN]\r\nPort_0=9700\r\nport_0=9800\r\n[Bya]\r\nCle=k\r\n"
               "[UDP_IN]\r\nPort_0=9600\r\nActif_0=1\r\n");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("UDP_IN"), QStringLiteral("Port_0")), u"9700");
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("UDP_IN"), QStringLiteral("Actif_0"), "d"), u"d");
    }
    const QStringList logged = site_.LogLinesWith(QStringLiteral("given again"));
    ASSERT_EQ(logged.size(), 1) << site_.LogLines().join(u'\n').toStdString();
    EXPECT_TRUE(logged[0].endsWith(
        QStringLiteral("Warning: INI file: ") + kIni +
        QStringLiteral(": given again, and not read (a read takes the first): line 3 ([UDP_IN] "
                       "port_0, first at line 2), line 6 ([UDP_IN], first at line 1, with its 2 "
                       "keys)")))
        << logged[0].toStdString();
    // A write goes where a read looks: the first of them.
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("UDP_IN"), QStringLiteral("Port_0"), "9601"));
    EXPECT_EQ(ReadBytes(site_.Native(kIni)),
              "[UDP_IN]\r\nPort_0=9601\r\nport_0=9800\r\n[Bya]\r\nCle=k\r\n[UDP_IN]\r\n"
              "Port_0=9600\r\nActif_0=1\r\n");
}

// A value the program's encoding cannot hold is written in UTF-8 on its line, so that it reads
// back as it was; the rest of the file stays in Windows-1252, and the file says so at each start.
TEST_F(IniDamage, AValueWindows1252CannotHoldIsKeptAsItIsAndTold) {
    const QString value = QStringLiteral("\u0141\u00f3d\u017a \u00e9t\u00e9");
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Site"), QStringLiteral("Nom"), value));
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Site"), QStringLiteral("Lib"),
                            QStringLiteral("\u00e9t\u00e9")));
    EXPECT_EQ(ReadBytes(site_.Native(kIni)),
              "[Site]\r\nNom=\xc5\x81\xc3\xb3\x64\xc5\xba \xc3\xa9t\xc3\xa9\r\nLib=\xe9t\xe9\r\n");
    for (int run = 0; run < 2; ++run) {
        FreshRun();
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("Site"), QStringLiteral("Nom")), value);
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("Site"), QStringLiteral("Lib")),
                  QStringLiteral("\u00e9t\u00e9"));
        ASSERT_EQ(notices_.size(), 1);
        EXPECT_TRUE(notices_[0].startsWith(
            QStringLiteral("Le fichier de réglages ") + kIni +
            QStringLiteral(" contient des caractères que le codage du programme (Windows-1252) ne "
                           "peut pas contenir : « Ł » (U+0141, ligne 2 : [Site] Nom), « ź » "
                           "(U+017A, ligne 2 : [Site] Nom).")))
            << notices_[0].toStdString();
        EXPECT_TRUE(CopiesBeside(site_).isEmpty()) << "nothing of it is changed";
    }
}

// On a read-only disk neither the file as found can be kept aside nor its mend written: reads
// take in memory what its whole copy gives, the file stays as it is, and every reason is told in
// French.
TEST_F(IniDamage, InAReadOnlyFolderASettingsFileIsReadInMemoryWithWhatItsCopyGives) {
    const QString folder = QFileInfo(site_.Native(kIni)).path();
    struct Case {
        const char* what;
        QByteArray bytes;
        bool unreadable;
        const char* told;  // what the notice says the copy gives
    };
    const QByteArray cutAtLine = kSettings.left(kSettings.indexOf("[Bya]"));
    const QByteArray cutInValue = kSettings.left(kSettings.indexOf("Brevage") + 3);
    const Case cases[] = {
        {"cut after a line end", cutAtLine, false,
         "Ce qui lui manque est lu, en mémoire, dans sa dernière copie saine, du "},
        {"cut inside a value", cutInValue, false,
         "Ce qui lui manque est lu, en mémoire, dans sa dernière copie saine, du "},
        {"emptied", QByteArray(), false,
         "Ses réglages sont lus, en mémoire, dans la dernière copie saine "},
        {"unreadable", kSettings, true,
         "Ses réglages sont lus, en mémoire, dans la dernière copie saine "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        SmallDisk disk(folder, 256);
        if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kRoot) << SmallDisk::SkipReason();
        Lib_Systeme::IniDamage::KeepWholeCopies(kIni);
        const QString native = site_.Native(kIni);
        WriteBytes(site_.Native(kWholeCopy), kSettings);
        WriteBytes(native, c.bytes);
        std::optional<RefusedRead> refused;
        if (c.unreadable) refused.emplace(native);
        if (refused) {
            ASSERT_TRUE(refused->Active());
        }
        ASSERT_TRUE(disk.MakeReadOnly());
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(LectureIni(kIni, QStringLiteral("UDP_IN"), QStringLiteral("Port_0")),
                      u"9600");
            EXPECT_EQ(LectureIni(kIni, QStringLiteral("Bya"), QStringLiteral("Dossier")),
                      u"C:\\Brevage\\Bya\\");
            EXPECT_EQ(LectureIni(kIni, QStringLiteral("Note"), QStringLiteral("Note")), u"Angel");
        }
        refused.reset();
        EXPECT_EQ(ReadBytes(native), c.bytes) << "the file stays as it is";
        EXPECT_TRUE(CopiesBeside(site_).isEmpty());
        ASSERT_EQ(notices_.size(), 1);
        const QString& notice = notices_[0];
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.told))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(
            QStringLiteral("Il n'a pas pu être mis de côté (Le disque est en lecture seule)")))
            << notice.toStdString();
        for (const char* english : {"Read-only file system", "Permission denied"}) {
            EXPECT_FALSE(notice.contains(QLatin1String(english))) << notice.toStdString();
        }
        EXPECT_FALSE(notice.contains(QStringLiteral("par défaut"))) << notice.toStdString();
        EXPECT_EQ(Lib_Systeme::IniDamage::FoundThisRun(kIni).outcome,
                  Lib_Systeme::IniDamage::RunFinding::Outcome::Restored);
        // A save says why in French.
        Lib_Systeme::IniWrites writes;
        EXPECT_FALSE(writes.Write(kIni, QStringLiteral("Timing"), QStringLiteral("Affiche"), "1"));
        const QString saveTold = writes.UserText();
        EXPECT_TRUE(saveTold.startsWith(kIni + QStringLiteral(" : "))) << saveTold.toStdString();
        for (const char* english : {"Read-only file system", "Permission denied", "damaged"}) {
            EXPECT_FALSE(saveTold.contains(QLatin1String(english))) << saveTold.toStdString();
        }
    }
}

}  // namespace
