// The site set-up at start-up: the first start on a new computer, the database check and its
// answers, the choice of the base on a site of two bases or more (by the switch or the dialog),
// the chosen base's settings used afterwards, the end of the program from the dialogs with the
// log kept, and the folders, stations and sound folders read for the base in use.
#include "core/site_model.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <vector>

#include "core/number_text.h"
#include "core/site_files.h"
#include "dialogs/frm_selectbase.h"
#include "platform/msgbox/msgbox.h"
#include "platform/recordmanager_fixture.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/other_program_lock.h"
#include "support/pg_server.h"
#include "support/refused_read.h"
#include "support/site_run.h"
#include "support/small_disk.h"

namespace {

// Runs Lib_Site::InitGeneralSite on simulated sites and checks what the start-up leaves in the
// global Site, the INI files, the folders and the log. A test builds its SiteRun, writes the INI
// and database files, installs scripted answers for the boxes, the folder picker and the base
// dialog, and only then calls the start-up, which asks its questions during the call. The helpers
// keep what was asked, so that the wording and number of questions can be compared.
// SiteRun::EndedWith gives -1 when the start-up went on and 0 once a cancelled check or a left
// dialog has ended the program.
const QString kConfig = QStringLiteral("C:\\Prog\\Settings\\KX7_Config.ini");
const QString kDatabase = QStringLiteral("FQDB000.bt6");

// A station-database file the record manager can open (the start-up only opens it).
void PutDatabase(const TempSite& site, const QString& folder) {
    // The folder has to exist before the file is created in it. QDir needs the native path, while
    // the record manager is given the Windows one in Latin-1.
    QDir().mkpath(site.Native(folder));
    // A failed ASSERT leaves only this helper: the calling test runs on with the failure recorded.
    ASSERT_EQ(RmTest::Create((folder + kDatabase).toLatin1().constData(), RmTest::kUserRights), 0);
}

// Answers the message boxes in turn (the last answer again when they run out) and keeps them.
class Boxes {
public:
    // The answers must not be empty, since the last one serves each further question. The
    // installed callback holds this object's address, so the object has to stay where it was
    // built.
    explicit Boxes(std::vector<MsgBox::Answer> answers) : answers_(std::move(answers)) {
        answerer_.Set([this](const MsgBox::Request& request) {
            shown.push_back(request);
            // The request is already in the list, so its size is the question's rank. With the
            // answers Yes and No, the first question gives min(1, 2) - 1 = 0, Yes; the second
            // gives 1, No; the third gives min(3, 2) - 1 = 1, No again.
            const size_t i = std::min(shown.size(), answers_.size()) - 1;
            return answers_[i];
        });
    }
    std::vector<MsgBox::Request> shown;

private:
    // answerer_ comes last and is destroyed first, while the lists its callback uses still exist.
    std::vector<MsgBox::Answer> answers_;
    BoxAnswererScope answerer_;
};

// Answers the folder picker in turn with native folders (empty: cancelled), while the guard
// returned lives.
[[nodiscard]] DialogAnswererScope AnswerPicker(const std::vector<QString>& natives) {
    // The callback outlives this function and may be copied, so the position lives on the heap and
    // is shared by the copies.
    auto next = std::make_shared<size_t>(0);
    return DialogAnswererScope([natives, next](const MsgBox::DialogRequest&) {
        // The last folder is given again when the list runs out. The list needs at least one
        // entry, because size() - 1 would wrap around on an empty one.
        const size_t i = std::min(*next, natives.size() - 1);
        ++*next;
        return natives[i];
    });
}

// The whole question for a missing or empty database file, so that tests compare it word for word.
// A file that is there but cannot be opened is asked about with another opening and does not match
// this text.
QString Question(const QString& label, const QString& file) {
    return QStringLiteral("Impossible de trouver la base de données pour la base: ") + label +
           QStringLiteral("\r\n\r\nFichier '") + file +
           QStringLiteral(
               "' non trouvé\r\n\r\nVoulez-vous rechercher manuellement la "
               "localisation de la base de données Ondivox ?");
}

// A site of two bases whose folders, labels, stations and database folders differ; base 2's
// file describes it in [Base_02] sections (as the migration writes it) or in [Base_01] ones.
void WriteTwoBaseSite(const TempSite& site, const QString& siteExtra = {},
                      const QString& secondPrefix = QStringLiteral("Base_02")) {
    // siteExtra goes between NbBase and [Base_01], so its keys belong to [Site]. It must end with
    // a line break, or the [Base_01] header would be glued to its last line.
    WriteIni(site, kConfig,
             QStringLiteral("[Site]\nNbBase=2\n") + siteExtra +
                 QStringLiteral("[Base_01]\nDossier_Config_Global=D:\\B1\\\n"
                                "[Base_02]\nDossier_Config_Global=D:\\B2\\\n"));
    WriteIni(site, QStringLiteral("D:\\B1\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nLib=Azur\nNbStation=1\nDossier_Data=D:\\Data1\\\n"
                            "Dossier_Log=D:\\Log1\\\n[Base_01_Station_01]\nLib=Azur FM\n"));
    // Station 1 has no section here, so that its default label is seen beside the "Nord 2" of
    // station 2.
    QString second = QStringLiteral(
        "[P]\nLib=Azur Nord\nNbStation=2\nDossier_Data=D:\\Data2\\\nDossier_Log=D:\\Log2\\\n"
        "[P_Station_02]\nLib=Nord 2\n[P_Sounds_Folders]\nMus_01=1:D:\\Nord\\Musique\n");
    // Each "[P" becomes the bracket and the prefix: with Base_02, [P_Station_02] turns into
    // [Base_02_Station_02]. Matching the bracket too keeps the replacement to section headers.
    second.replace(QStringLiteral("[P"), u'[' + secondPrefix);
    WriteIni(site, QStringLiteral("D:\\B2\\KX7_Systeme.ini"), second);
    // Both databases exist, so the database check asks nothing whichever base is chosen, and only
    // the base dialog can come up.
    PutDatabase(site, QStringLiteral("D:\\Data1\\"));
    PutDatabase(site, QStringLiteral("D:\\Data2\\"));
}

// What the dialog showed when it was answered.
struct DialogSeen {
    int shows = 0;
    QStringList labels;
    int selected = -1;
};

// Answers the base-selection dialog by choosing position (-1: "Quitter", -2: closed), for as long
// as the caller's modal scope lives. The dialog answers the site set-up's question, as the main
// window has it do.
DialogSeen& AnswerDialog(int position) {
    // Static, because the callback writes to it after this function has returned. The next call
    // clears it, so a test has to read its values before it installs another answer.
    static DialogSeen seen;
    seen = DialogSeen();
    // Drops whatever still listens to the signal. Without this, each call would add one more
    // ChooseBase and a single question would open the dialog several times.
    QObject::disconnect(&ProgramNews::Instance(), &ProgramNews::BaseToChoose, nullptr, nullptr);
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::BaseToChoose,
                     &FrmSelectBase::ChooseBase);
    FrmSelectBase::OnShowModal = [position](FrmSelectBase& dialog) {
        ++seen.shows;
        for (int i = 0; i < dialog.ComboBase->count(); ++i) {
            seen.labels << dialog.ComboBase->itemText(i);
        }
        // Read before the answer moves the combo box, so it is the position the dialog itself had
        // selected.
        seen.selected = dialog.ComboBase->currentIndex();
        // Shown first, so that it is a visible window that gets closed, as when the user closes
        // it. In the other branches, index 1 is the "Quitter" button and index 0 confirms the
        // selected base.
        if (position == -2) {
            dialog.show();
            dialog.close();
        } else if (position == -1) {
            dialog.CommandFermer_Click(1);
        } else {
            dialog.ComboBase->setCurrentIndex(position);
            dialog.CommandFermer_Click(0);
        }
    };
    return seen;
}

// The technical log folder that the options dialog sets later in a normal start.
void UseLogFolder(const TempSite& site) {
    Settings.TechLogFolder = QStringLiteral("C:\\Logs\\");
    QDir().mkpath(site.Native(Settings.TechLogFolder));
}

// The file is named by today's date as D2S writes it and lies in the folder set by UseLogFolder,
// which has to be called first.
QString TodaysLog(const TempSite& site) {
    return QString::fromLatin1(ReadBytes(site.Native(
        Settings.TechLogFolder + Lib_Public::D2S(QDate::currentDate()) + QStringLiteral(".Log"))));
}

TEST(SiteModel, FirstStartWritesTheDefaultSiteAndAsksForTheDatabase) {
    SiteRun run;
    Boxes boxes({MsgBox::Answer::No});
    // Nothing is on disk yet, neither an INI nor a database. The start-up writes both INI files
    // with their defaults, then finds no database in the default data folder and asks once.
    Lib_Site::InitGeneralSite();

    EXPECT_EQ(IniValue(kConfig, "Site", "NbBase"), QStringLiteral("1"));
    EXPECT_EQ(IniValue(kConfig, "Base_01", "Dossier_Config_Global"),
              QStringLiteral("C:\\Prog\\Config\\"));
    EXPECT_EQ(IniValue(QStringLiteral("C:\\Prog\\Config\\KX7_Systeme.ini"), "Base_01", "Lib"),
              QStringLiteral("Nom de la radio"));

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Question(QStringLiteral("Nom de la radio"),
                                            QStringLiteral("C:\\BTRieve\\Data\\FQDB000.bt6")));
    EXPECT_EQ(boxes.shown[0].title, Program.Caption);
    EXPECT_EQ(boxes.shown[0].buttons, MsgBox::Buttons::YesNoCancel);
    EXPECT_EQ(boxes.shown[0].icon, MsgBox::Icon::Question);

    // No: the start-up goes on with the rest of the base.
    EXPECT_EQ(SiteRun::EndedWith(), -1);
    EXPECT_EQ(Site.SiteBaseCount, 1);
    const BaseDescriptor& base = Site.Bases[0];
    EXPECT_EQ(base.Label, QStringLiteral("Nom de la radio"));
    EXPECT_EQ(base.StationCount, 1);
    EXPECT_EQ(Lib_Site::StationLabel(0, 1), QStringLiteral("Station 01"));
    EXPECT_EQ(base.ConfigFolder, QStringLiteral("C:\\Prog\\Config\\"));
    EXPECT_EQ(base.DataFolder, QStringLiteral("C:\\BTRieve\\Data\\"));
    EXPECT_EQ(base.LocalIniFolder, QStringLiteral("C:\\Prog\\Serveur_Ini\\Zunder\\00\\"));
    EXPECT_EQ(base.BackupFolder, QStringLiteral("C:\\KX_Data\\_Bkp\\"));
    // These folders must exist on disk and not just be named in the table. The last one is a
    // default sound folder.
    for (const QString& folder :
         {base.LogFolder, base.LocalIniFolder, base.ArtistImageFolder, base.TrackImageFolder,
          base.CategoryImageFolder, base.BackupFolder, base.NotesFolder + "Disque\\",
          base.ScheduleNotesFolder, QStringLiteral("C:\\KX_Sons\\Autre\\")}) {
        EXPECT_TRUE(QFileInfo(run.site.Native(folder)).isDir()) << folder.toStdString();
    }
    EXPECT_EQ(
        run.site
            .LogLinesWith(QStringLiteral("Local_INI_Folder: C:\\Prog\\Serveur_Ini\\Zunder\\00\\"))
            .size(),
        1);
}

// BackupFolder is filled after the database check. Empty, it shows that the set-up stopped at the
// check; the tests where the start-up goes on look for it filled.
TEST(SiteModel, CancelInTheDatabaseCheckEndsTheProgramWithItsLogKept) {
    SiteRun run;
    UseLogFolder(run.site);
    Boxes boxes({MsgBox::Answer::Cancel});
    Lib_Site::InitGeneralSite();
    EXPECT_EQ(SiteRun::EndedWith(), 0);
    EXPECT_TRUE(Site.Bases[0].BackupFolder.isEmpty());
    // The log must have reached its file although the program ends early: it holds a line from
    // before the check as well as the exit line.
    const QString log = TodaysLog(run.site);
    EXPECT_TRUE(log.contains(QStringLiteral("Local_INI_Folder: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Exit: database check cancelled")));
}

TEST(SiteModel, DatabaseCanBeLocatedWithTheFolderPicker) {
    struct Case {
        const char* name;
        std::vector<QString> picked;  // Windows form; empty: picker cancelled
        std::vector<MsgBox::Answer> answers;
        std::vector<const char*> askedFor;  // the database file each question names
        const char* dataFolder;
        const char* written;  // [Base_01] Dossier_Data afterwards
    };
    const Case cases[] = {
        {"folder holding the file",
         {"D:\\Found\\"},
         {MsgBox::Answer::Yes},
         {"C:\\BTRieve\\Data\\"},
         "D:\\Found\\",
         "D:\\Found\\"},
        {"folder without the file",
         {"D:\\Empty\\"},
         {MsgBox::Answer::Yes, MsgBox::Answer::No},
         {"C:\\BTRieve\\Data\\", "D:\\Empty\\"},
         "D:\\Empty\\",
         "C:\\BTRieve\\Data\\"},
        {"picker cancelled",
         {""},
         {MsgBox::Answer::Yes, MsgBox::Answer::No},
         {"C:\\BTRieve\\Data\\", "C:\\BTRieve\\Data\\"},
         "C:\\BTRieve\\Data\\",
         "C:\\BTRieve\\Data\\"},
    };
    for (const Case& c : cases) {
        SiteRun run;
        PutDatabase(run.site, QStringLiteral("D:\\Found\\"));
        // A file of no bytes counts as no database, so this folder behaves as one without the
        // file.
        WriteBytes(run.site.Native(QStringLiteral("D:\\Empty\\") + kDatabase), QByteArray());
        Boxes boxes(c.answers);
        std::vector<QString> natives;
        for (const QString& folder : c.picked) {
            // A cancel has to stay an empty string; passed through Native it could turn into a
            // real path.
            natives.push_back(folder.isEmpty() ? QString() : run.site.Native(folder));
        }
        const auto picker = AnswerPicker(natives);
        Lib_Site::InitGeneralSite();

        // The counts have to match before the loop below reads the questions by index.
        ASSERT_EQ(boxes.shown.size(), c.askedFor.size()) << c.name;
        for (size_t i = 0; i < c.askedFor.size(); ++i) {
            EXPECT_EQ(boxes.shown[i].text, Question(QStringLiteral("Nom de la radio"),
                                                    QString::fromLatin1(c.askedFor[i]) + kDatabase))
                << c.name;
        }
        EXPECT_EQ(Site.Bases[0].DataFolder, QString::fromLatin1(c.dataFolder)) << c.name;
        EXPECT_EQ(IniValue(QStringLiteral("C:\\Prog\\Config\\KX7_Systeme.ini"), "Base_01",
                           "Dossier_Data"),
                  QString::fromLatin1(c.written))
            << c.name;
        EXPECT_EQ(SiteRun::EndedWith(), -1) << c.name;
    }
}

TEST(SiteModel, UnattendedStartWithoutDatabaseStopsAskingAndGoesOn) {
    SiteRun run;
    // Yes followed by a cancelled picker changes nothing, so the same question would come for
    // ever. The start-up gives up after 50 of them, logs that once and goes on with the base.
    Boxes boxes({MsgBox::Answer::Yes});
    const auto picker = AnswerPicker({QString()});
    Lib_Site::InitGeneralSite();
    EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("Err: Database file not found, asked 50 times"))
                  .size(),
              1);
    EXPECT_EQ(boxes.shown.size(), 50u);
    EXPECT_FALSE(Site.Bases[0].BackupFolder.isEmpty());
}

TEST(SiteModel, TheDatabaseCheckTellsADamagedFileFromAMissingOne) {
    const QString file = QStringLiteral("C:\\BTRieve\\Data\\") + kDatabase;
    struct Case {
        const char* what;
        std::optional<QByteArray> bytes;  // none: no file; else its bytes
        const char* logged;               // the finding's log line (after the time columns)
        const char* told;                 // what the question says of the file
    };
    // The question calls an empty file not found, just as a missing one, and only the log adds
    // "(empty file)". Garbage is damaged instead. Its texts stop right before the status number,
    // so the test does not depend on which status the record manager gives.
    const Case cases[] = {
        {"no file", std::nullopt, "Err: Database file not found: C:\\BTRieve\\Data\\FQDB000.bt6",
         "' non trouvé"},
        {"an empty file", QByteArray(),
         "Err: Database file not found: C:\\BTRieve\\Data\\FQDB000.bt6 (empty file)",
         "' non trouvé"},
        {"a file of garbage", QByteArray("not a database at all, just words"),
         "Err: Database file damaged/unreadable: C:\\BTRieve\\Data\\FQDB000.bt6 (status ",
         "' endommagé ou illisible (statut "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteRun run;
        if (c.bytes) WriteBytes(run.site.Native(file), *c.bytes);
        // Unattended: every question is answered Yes and the folder picker is cancelled.
        Boxes boxes({MsgBox::Answer::Yes});
        const auto picker = AnswerPicker({QString()});
        Lib_Site::InitGeneralSite();

        ASSERT_EQ(boxes.shown.size(), 50u);
        // The accents in the expected text are UTF-8 bytes, which a Latin-1 conversion would turn
        // into wrong characters.
        EXPECT_TRUE(boxes.shown[0].text.contains(file + QString::fromUtf8(c.told)))
            << boxes.shown[0].text.toStdString();
        // Each finding and each question once, however often it came.
        const QStringList found = run.site.LogLinesWith(QLatin1String(c.logged));
        ASSERT_EQ(found.size(), 1) << run.site.LogLines().join(u'\n').toStdString();
        EXPECT_TRUE(found[0].contains(QStringLiteral(":Err: Database file")));
        // 50 boxes were shown, yet the log holds a single box line, so an unattended start does
        // not flood it.
        EXPECT_EQ(run.site.LogLinesWith(QStringLiteral(":Box: ")).size(), 1);
        EXPECT_EQ(run.site.LogLinesWith(QStringLiteral(", asked 50 times: ") + file).size(), 1);
        EXPECT_FALSE(Site.Bases[0].BackupFolder.isEmpty()) << "the start-up went on";
    }
}

// A damaged base file whose defaults made the database folder: the question names it as the
// cause, so that the technician does not look for a database where none was ever put. A base file
// an editor saved in UTF-16 is read as it was saved, and asks nothing.
TEST(SiteModel, TheDatabaseQuestionNamesTheDamagedSettingsFileThatMadeItsFolder) {
    const QString system = QStringLiteral("D:\\B1\\KX7_Systeme.ini");
    const QString good =
        QStringLiteral("[Base_01]\r\nLib=Azur\r\nNbStation=1\r\nDossier_Data=D:\\Data1\\\r\n");
    // The byte order mark FF FE announces little-endian UTF-16. Each character then goes out as
    // its low byte and a zero, which is enough because the text is plain ASCII.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : good) utf16.append(char(c.unicode())).append('\0');
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* cause;  // what the question says of the file; empty: no question
    };
    const Case cases[] = {
        {"emptied", QByteArray(), "est endommagé : il est vide"},
        {"garbage", QByteArray("\x01\x02\x03\x04 not a settings file\r\n"),
         "est endommagé : il ne contient aucune ligne [section]"},
        {"cut in its last line", good.toLatin1().left(good.indexOf(u"Data1")),
         "est endommagé : il est coupé : sa dernière ligne (ligne 4) n'a pas de fin de ligne, et "
         "elle n'est pas lue"},
        {"saved in UTF-16", utf16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteRun run;
        WriteIni(run.site, kConfig,
                 QStringLiteral("[Site]\nNbBase=1\n[Base_01]\nDossier_Config_Global=D:\\B1\\\n"));
        WriteBytes(run.site.Native(system), c.bytes);
        // The database lies where the intact text points, so only a base file that is really read
        // finds it.
        PutDatabase(run.site, QStringLiteral("D:\\Data1\\"));
        Boxes boxes({MsgBox::Answer::Yes, MsgBox::Answer::No});
        const QString elsewhere = QStringLiteral("D:\\Elsewhere\\");
        // The folder exists but has no database, so the picked folder brings a second question,
        // whose wording is checked below.
        QDir().mkpath(run.site.Native(elsewhere));
        const auto picker = AnswerPicker({run.site.Native(elsewhere)});
        Lib_Site::InitGeneralSite();
        if (*c.cause == '\0') {
            // The text of the first box is read only when this check fails, and then there is a
            // box to read.
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
            EXPECT_EQ(Site.Bases[0].DataFolder, QStringLiteral("D:\\Data1\\"));
            EXPECT_EQ(Site.Bases[0].Label, QStringLiteral("Azur"));
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 2u);
        // The cause is expected right after the file's name: the settings file, what is wrong with
        // it, and that the folder is therefore the default one.
        const QString cause = QStringLiteral("\r\n\r\nLe fichier de réglages ") + system +
                              QStringLiteral(", qui devrait donner ce dossier, ") +
                              QString::fromUtf8(c.cause) +
                              QStringLiteral(
                                  ". Ce dossier est donc celui que le programme prend "
                                  "par défaut.\r\n\r\n");
        EXPECT_TRUE(boxes.shown[0].text.contains(
            QStringLiteral("\r\n\r\nFichier 'C:\\KX_Data\\FQDB000.bt6' non trouvé") + cause))
            << boxes.shown[0].text.toStdString();
        // Once the technician picked another folder, the default is no longer the cause.
        EXPECT_FALSE(boxes.shown[1].text.contains(QStringLiteral("par défaut")))
            << boxes.shown[1].text.toStdString();
    }
}

// The site file, which this program writes too, is held to its line ends: a last line cut in the
// middle is told, and not read.
TEST(SiteModel, ASiteFileCutInItsLastLineIsToldAndItsCutLineNotRead) {
    SiteRun run;
    WriteBytes(run.site.Native(kConfig),
               "[Site]\r\nNbBase=1\r\n[Base_01]\r\nDossier_Config_Global=D:\\B");
    WriteIni(run.site, QStringLiteral("C:\\Prog\\Config\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nLib=Azur\nDossier_Data=D:\\Data1\\\n"));
    PutDatabase(run.site, QStringLiteral("D:\\Data1\\"));
    Boxes boxes({MsgBox::Answer::No});
    Lib_Site::InitGeneralSite();
    EXPECT_EQ(Site.Bases[0].ConfigFolder, QStringLiteral("C:\\Prog\\Config\\"));
    // The line must name the site file, the cut, its line number and the copy kept aside. The
    // search stops at ".endommage-", so the end of the copy's name is left open.
    const QStringList told =
        run.site.LogLinesWith(QStringLiteral("Err: INI file damaged: ") + kConfig +
                              QStringLiteral(": cut: its last line (line 4) has no line end, and "
                                             "is not read; what it no longer holds takes its "
                                             "default; kept aside as ") +
                              kConfig + QStringLiteral(".endommage-"));
    EXPECT_EQ(told.size(), 1) << run.site.LogLines().join(u'\n').toStdString();
}

// A file that is there but kept closed is not called damaged: a full disk, another program's lock
// and a refused access each say so, in the question and in the log; a full disk said at the
// question is not said again for the base's files.
TEST(SiteModel, TheDatabaseCheckSaysWhatKeepsAnIntactFileClosed) {
    const QString folder = QStringLiteral("C:\\BTRieve\\Data\\");
    const QString file = folder + kDatabase;
    struct Case {
        const char* what;
        enum { FullDisk, Locked, Refused } keep;  // what keeps the file closed
        const char* logged;                       // after "Err: Database file "
        const char* told;                         // after the file's name in the question
    };
    // The full disk last: it needs root, and where it skips, the cases before it have run.
    const Case cases[] = {
        {"another program's lock", Case::Locked,
         "locked by another program: ", "' verrouillé par un autre programme (statut 85)"},
        {"a refused access", Case::Refused, "access denied: ", "' : accès refusé (statut 46)"},
        {"a full disk", Case::FullDisk,
         "on a full disk: ", "' : le disque qui le contient est plein (statut 18)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteRun run;
        const QString native = run.site.Native(folder);
        std::optional<SmallDisk> disk;
        if (c.keep == Case::FullDisk) {
            // The disk is mounted before the database is created, so that the file lies on it.
            // Mounted afterwards, it would cover the folder and hide the file.
            disk.emplace(native, 512);
            if (!disk->Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
        }
        PutDatabase(run.site, folder);
        // Optional, so that each round builds only its own obstacle. The lock lasts to the end of
        // the round and so is still held during the start-up.
        std::optional<OtherProgramLock> lock;
        std::optional<RefusedRead> refused;
        // The database has been created intact by now, and only then is it made impossible to
        // open. The other order would test a file that was never properly there.
        switch (c.keep) {
            case Case::FullDisk: ASSERT_TRUE(disk->Fill()); break;
            case Case::Locked: ASSERT_TRUE(lock.emplace(run.site.Native(file)).Held()); break;
            case Case::Refused: ASSERT_TRUE(refused.emplace(run.site.Native(file)).Active()); break;
        }
        Boxes boxes({MsgBox::Answer::No});
        Lib_Site::InitGeneralSite();
        refused.reset();

        ASSERT_EQ(boxes.shown.size(), 1u);
        // The file exists, so the text opens with "Impossible d'ouvrir" where Question() has
        // "Impossible de trouver"; it is therefore spelled out here.
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("Impossible d'ouvrir la base de données pour la base: Nom de la "
                                 "radio\r\n\r\nFichier '") +
                      file + QString::fromUtf8(c.told) +
                      QStringLiteral("\r\n\r\nVoulez-vous rechercher manuellement la "
                                     "localisation de la base de données Ondivox ?"));
        EXPECT_EQ(run.site
                      .LogLinesWith(QStringLiteral(":Err: Database file ") +
                                    QLatin1String(c.logged) + file)
                      .size(),
                  1);
        // The folder is noted for the full disk only. After a lock or a refused access it stays
        // empty, as nothing has been said about the disk.
        EXPECT_EQ(Db.DiskFullToldFolder, c.keep == Case::FullDisk ? folder : QString());
        EXPECT_FALSE(Site.Bases[0].BackupFolder.isEmpty()) << "No: the start-up went on";
    }
}

// A base kept on a database server has no file on disk: the start-up check finds it there, and
// with the server away it is unreadable (a network status), never missing.
TEST(SiteModel, TheDatabaseCheckFindsABaseOnItsServer) {
    const QString folder = QStringLiteral("\\\\SERVER\\Data\\Base\\");
    PgServer server;
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    // Both rounds share one server and the second stops it, so the round with the server up has to
    // come first.
    for (bool serverUp : {true, false}) {
        SCOPED_TRACE(serverUp ? "server up" : "server away");
        SiteRun run;
        // Ties the share to the database server under this run's root. The root is new in each
        // round, so this is done again before the start-up.
        DeclareServerShare(run.site.Root(), server.ConnectionString());
        WriteIni(run.site, kConfig,
                 QStringLiteral("[Site]\nNbBase=1\n[Base_01]\n"
                                "Dossier_Config_Global=D:\\B1\\\n"));
        WriteIni(
            run.site, QStringLiteral("D:\\B1\\KX7_Systeme.ini"),
            QStringLiteral("[Base_01]\nLib=Azur\nNbStation=1\nDossier_Data=") + folder + u'\n');
        if (serverUp) {
            // Created through the record manager alone, because PutDatabase would first make a
            // folder on disk, and this base is meant to have none there.
            ASSERT_EQ(
                RmTest::Create((folder + kDatabase).toLatin1().constData(), RmTest::kUserRights),
                0);
        } else {
            server.Stop();
        }
        Boxes boxes({MsgBox::Answer::Yes});
        const auto picker = AnswerPicker({QString()});
        Lib_Site::InitGeneralSite();

        // The server's folder stays in use in both rounds: with the server away, the cancelled
        // picker gives nothing to replace it.
        EXPECT_EQ(Site.Bases[0].DataFolder, folder);
        if (serverUp) {
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
        } else {
            ASSERT_FALSE(boxes.shown.empty());
            // The text stops after 31 without a closing bracket, so a longer status that begins
            // with 31 matches as well.
            EXPECT_TRUE(
                boxes.shown[0].text.contains(QStringLiteral("' endommagé ou illisible (statut 31")))
                << boxes.shown[0].text.toStdString();
        }
    }
}

TEST(SiteModel, AFolderPickedWithADamagedDatabaseIsNotKeptInTheSiteFile) {
    SiteRun run;
    WriteBytes(run.site.Native(QStringLiteral("D:\\Broken\\") + kDatabase), "damaged");
    Boxes boxes({MsgBox::Answer::Yes, MsgBox::Answer::No});
    // Yes leads to the picker, which gives the folder with the damaged file; that brings the
    // second question, and No ends the asking.
    const auto picker = AnswerPicker({run.site.Native(QStringLiteral("D:\\Broken\\"))});
    Lib_Site::InitGeneralSite();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(
        QStringLiteral("Impossible d'ouvrir la base de données pour la base: Nom de la radio")));
    // The picked folder serves this run, but the INI keeps the former one, so the next start does
    // not begin from a folder whose database could not be opened.
    EXPECT_EQ(Site.Bases[0].DataFolder, QStringLiteral("D:\\Broken\\"));
    EXPECT_EQ(
        IniValue(QStringLiteral("C:\\Prog\\Config\\KX7_Systeme.ini"), "Base_01", "Dossier_Data"),
        QStringLiteral("C:\\BTRieve\\Data\\"));
}

TEST(SiteModel, SwitchTakesTheRememberedBaseWithoutAsking) {
    struct Case {
        const char* commandLine;
        const char* siteExtra;
        const char* folder;
        const char* label;
    };
    // The switch is found whatever its case and also after another switch. The folder remembered
    // in [Site] decides the base: D:\B2 gives the second one, and with nothing remembered the
    // first one is taken.
    const Case cases[] = {
        {"/base=current", "Dossier_Config_Global=D:\\B2\nNoBase=2\n", "D:\\B2\\", "Azur Nord"},
        {"/I=2 /BASE=CURRENT", "Dossier_Config_Global=D:\\B2\nNoBase=2\n", "D:\\B2\\", "Azur Nord"},
        {"/Base=Current", "", "D:\\B1\\", "Azur"},
    };
    for (const Case& c : cases) {
        SiteRun run;
        Program.CommandLine = QString::fromLatin1(c.commandLine);
        WriteTwoBaseSite(run.site, QString::fromLatin1(c.siteExtra));
        // Built before AnswerDialog sets the hook, since the scripted answer is meant to last no
        // longer than this scope.
        const SelectBaseModalScope modal(FrmSelectBase::OnShowModal);
        // No dialog should come up here. The answer is installed all the same, so that one shown
        // by mistake is counted in shows instead of waiting for a user.
        const DialogSeen& seen = AnswerDialog(0);
        Lib_Site::InitGeneralSite();
        EXPECT_EQ(seen.shows, 0) << c.commandLine;
        // The base in use ends up at index 0 whatever its number in the site, and the rest of the
        // program sees a site of one base. With the second base remembered, Bases[0] is "Azur
        // Nord".
        EXPECT_EQ(Site.BaseConfigFolders[0], QString::fromLatin1(c.folder)) << c.commandLine;
        EXPECT_EQ(Site.Bases[0].Label, QString::fromLatin1(c.label)) << c.commandLine;
        EXPECT_EQ(Site.SiteBaseCount, 1);
        EXPECT_EQ(Site.SelectedBase, 0);
    }
}

TEST(SiteModel, ChosenBaseIsUsedAfterwards) {
    for (const QString& prefix : {QStringLiteral("Base_02"), QStringLiteral("Base_01")}) {
        SiteRun run;
        // The site remembers the second base's folder, so the dialog must open on position 1,
        // which is checked through seen.selected. Both prefixes have to give the same result.
        WriteTwoBaseSite(run.site, QStringLiteral("Dossier_Config_Global=D:\\B2\\\n"), prefix);
        const SelectBaseModalScope modal(FrmSelectBase::OnShowModal);
        const DialogSeen& seen = AnswerDialog(1);
        Lib_Site::InitGeneralSite();

        EXPECT_EQ(seen.shows, 1);
        EXPECT_EQ(seen.labels, (QStringList{"Azur", "Azur Nord"}));
        EXPECT_EQ(seen.selected, 1);
        EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("Open Modal Form: FrmSelectBase")).size(),
                  1);
        // The choice is kept for the next start as the folder and the number. The number counts
        // from 1, so position 1 of the list is written as 2.
        EXPECT_EQ(IniValue(kConfig, "Site", "Dossier_Config_Global"), QStringLiteral("D:\\B2\\"));
        EXPECT_EQ(IniValue(kConfig, "Site", "NoBase"), QStringLiteral("2"));
        EXPECT_EQ(Site.SiteBaseCount, 1);
        EXPECT_EQ(Site.SelectedBase, 0);

        const BaseDescriptor& base = Site.Bases[0];
        EXPECT_EQ(base.Label, QStringLiteral("Azur Nord")) << prefix.toStdString();
        EXPECT_EQ(base.StationCount, 2);
        // The chosen base's file has no section for its first station, which therefore gets the
        // default label.
        EXPECT_EQ(Lib_Site::StationLabel(0, 1), QStringLiteral("Station 1"));
        EXPECT_EQ(Lib_Site::StationLabel(0, 2), QStringLiteral("Nord 2"));
        EXPECT_EQ(base.DataFolder, QStringLiteral("D:\\Data2\\"));
        EXPECT_EQ(base.LogFolder, QStringLiteral("D:\\Log2\\"));
        // The sound folder is read from the chosen base's file too, not from the first base, whose
        // file has no sound section.
        EXPECT_EQ(base.SoundSeries[0].Folder[0], QStringLiteral("D:\\Nord\\Musique\\"));

        // The refresh of the configuration folders keeps the chosen base in use.
        Lib_Site::InitGeneralPath(-1);
        EXPECT_EQ(Site.BaseConfigFolders[0], QStringLiteral("D:\\B2\\"));
    }
}

TEST(SiteModel, LeavingTheBaseDialogEndsTheProgramWithoutWritingAnything) {
    for (int way : {-1, -2}) {
        SiteRun run;
        UseLogFolder(run.site);
        WriteTwoBaseSite(run.site);
        const SelectBaseModalScope modal(FrmSelectBase::OnShowModal);
        const DialogSeen& seen = AnswerDialog(way);
        Lib_Site::InitGeneralSite();
        EXPECT_EQ(seen.shows, 1);
        EXPECT_EQ(SiteRun::EndedWith(), 0) << way;
        // An empty data folder shows that the set-up stopped before it read the settings of any
        // base.
        EXPECT_TRUE(Site.Bases[0].DataFolder.isEmpty()) << way;
        // "<absent>" is what IniValue gives for a key that is not there, so leaving the dialog has
        // not written a choice.
        EXPECT_EQ(IniValue(kConfig, "Site", "NoBase"), QStringLiteral("<absent>"));
        // Unlike a cancel in the database check, this end leaves no text in today's log.
        EXPECT_TRUE(TodaysLog(run.site).isEmpty()) << way;
    }
}

TEST(SiteModel, ChoiceAfterABaseLeftOutOfTheListIsTheListedBase) {
    SiteRun run;
    // The second base has its key but no folder, so it is left out of the list. The list is then
    // "Un" and "Trois", and position 1 means base 3: a number worked out as position plus one
    // would wrongly give 2, so the listed entry has to carry its own number.
    WriteIni(run.site, kConfig,
             QStringLiteral("[Site]\nNbBase=3\n[Base_01]\nDossier_Config_Global=D:\\B1\\\n"
                            "[Base_02]\nDossier_Config_Global=\n"
                            "[Base_03]\nDossier_Config_Global=D:\\B3\\\n"));
    WriteIni(run.site, QStringLiteral("D:\\B1\\KX7_Systeme.ini"),
             QStringLiteral("[Base_01]\nLib=Un\n"));
    WriteIni(run.site, QStringLiteral("D:\\B3\\KX7_Systeme.ini"),
             QStringLiteral("[Base_03]\nLib=Trois\nDossier_Data=D:\\Data3\\\n"));
    PutDatabase(run.site, QStringLiteral("D:\\Data3\\"));
    const SelectBaseModalScope modal(FrmSelectBase::OnShowModal);
    const DialogSeen& seen = AnswerDialog(1);
    Lib_Site::InitGeneralSite();
    EXPECT_EQ(seen.labels, (QStringList{"Un", "Trois"}));
    EXPECT_EQ(IniValue(kConfig, "Site", "NoBase"), QStringLiteral("3"));
    EXPECT_EQ(Site.BaseConfigFolders[0], QStringLiteral("D:\\B3\\"));
    EXPECT_EQ(Site.Bases[0].Label, QStringLiteral("Trois"));
    EXPECT_EQ(Site.Bases[0].DataFolder, QStringLiteral("D:\\Data3\\"));
}

TEST(SiteModel, SiteOfMoreBasesThanTheTableListsTheFirstTwenty) {
    SiteRun run;
    QString ini = QStringLiteral("[Site]\nNbBase=25\n");
    for (int n = 1; n <= 25; ++n) {
        ini += QStringLiteral("[Base_%1]\nDossier_Config_Global=D:\\B%1\\\n")
                   .arg(n, 2, 10, QChar('0'));
    }
    WriteIni(run.site, kConfig, ini);
    // No base here has a file of its own, so the chosen one takes the default data folder
    // C:\KX_Data\. A database there keeps the check from asking.
    PutDatabase(run.site, QStringLiteral("C:\\KX_Data\\"));
    const SelectBaseModalScope modal(FrmSelectBase::OnShowModal);
    // Position 19 is the last entry of a full list, base 20, so the choice is tested at the
    // table's edge.
    const DialogSeen& seen = AnswerDialog(19);
    Lib_Site::InitGeneralSite();
    EXPECT_EQ(seen.labels.size(), 20);
    // A base whose file gives no label is listed under its number.
    EXPECT_EQ(seen.labels.last(), QStringLiteral("Base 20"));
    EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("NbBase 25 above 20")).size(), 1);
    EXPECT_EQ(Site.BaseConfigFolders[0], QStringLiteral("D:\\B20\\"));
}

// One-base sites: what the base's file says and what each key missing gives.
class OneBase : public ::testing::Test {
protected:
    // Writes the site file, the base's file and a database in the default data folder, then runs
    // the start-up. Because it ends with that run, a test has to write its other files before it
    // calls this. The count is text, so that a test can pass one that does not fit the site.
    void Start(const QString& system, const QString& count = QStringLiteral("1")) {
        WriteIni(run_.site, kConfig,
                 QStringLiteral("[Site]\nNbBase=") + count + u'\n' +
                     QStringLiteral("[Base_01]\nDossier_Config_Global=D:\\B1\\\n"));
        WriteIni(run_.site, QStringLiteral("D:\\B1\\KX7_Systeme.ini"), system);
        PutDatabase(run_.site, QStringLiteral("C:\\KX_Data\\"));
        const SelectBaseModalScope modal(FrmSelectBase::OnShowModal);
        // Keeps a dialog, should one come up, from waiting for an answer; what it records is not
        // used here.
        AnswerDialog(0);
        Lib_Site::InitGeneralSite();
    }
    SiteRun run_;
};

TEST_F(OneBase, SoundFoldersTakeTheFolderAfterTheirState) {
    Start(
        QStringLiteral("[Base_01_Sounds_Folders]\nMus_01=1:D:\\Music\nMus_02=2:D:\\Music\n"
                       "Tmp_10=0:E:\\Tmp\\\n"));
    EXPECT_EQ(Site.Bases[0].SoundSeries[0].Folder[0], QStringLiteral("D:\\Music\\"));
    EXPECT_EQ(Site.Bases[0].SoundSeries[1].Folder[0], QStringLiteral("C:\\KX_Sons\\Musique\\"));
    EXPECT_EQ(Site.Bases[0].SoundSeries[2].Folder[1], QStringLiteral("C:\\KX_Sons\\Autre\\"));
    EXPECT_EQ(Site.Bases[0].SoundSeries[9].Folder[7], QStringLiteral("E:\\Tmp\\"));
    // Folders taken from the file and default ones are both made on disk.
    EXPECT_TRUE(QFileInfo(run_.site.Native(QStringLiteral("D:\\Music\\"))).isDir());
    EXPECT_TRUE(QFileInfo(run_.site.Native(QStringLiteral("C:\\KX_Sons\\Autre\\"))).isDir());
}

TEST_F(OneBase, NotesFolderMissingComesFromTheOldFileAndIsKept) {
    WriteIni(
        run_.site, QStringLiteral("D:\\B1\\QZ_SYS.ini"),
        QStringLiteral("[UNC_Actif]\nREPBLOCNOTES=ON\n[Repertoires]\nREPBLOCNOTES=D:\\Local\\\n"
                       "[Repertoires_UNC]\nREPBLOCNOTES=D:\\Shared\\Notes\\\n"));
    Start(QStringLiteral("[Base_01]\nDossier_Notes=\n"));
    EXPECT_EQ(Site.Bases[0].NotesFolder, QStringLiteral("D:\\Shared\\Notes\\"));
    EXPECT_EQ(Site.Bases[0].ScheduleNotesFolder, QStringLiteral("D:\\Shared\\Notes\\"));
    const QString file = QStringLiteral("D:\\B1\\KX7_Systeme.ini");
    // The folder found is written back for the notes and for the schedule notes, so the base's own
    // file names it from now on.
    EXPECT_EQ(IniValue(file, "Base_01", "Dossier_Notes"), QStringLiteral("D:\\Shared\\Notes\\"));
    EXPECT_EQ(IniValue(file, "Base_01", "Dossier_Notes_Schedule"),
              QStringLiteral("D:\\Shared\\Notes\\"));
    EXPECT_TRUE(
        QFileInfo(run_.site.Native(QStringLiteral("D:\\Shared\\Notes\\Artiste\\"))).isDir());
    EXPECT_EQ(run_.site.LogLinesWith(QStringLiteral("Notes_Folder: D:\\Shared\\Notes\\")).size(),
              2);
}

TEST_F(OneBase, StationsAreReadUpToTheTablesSize) {
    struct Case {
        const char* count;
        int16_t expected;
        std::vector<const char*> labels;
    };
    // Stations 1 and 3 have a section; the others get a label made from their number. A count of
    // 12 is cut to the 10 places of the table, and "deux", which is no number, gives no station at
    // all.
    const Case cases[] = {
        {"3", 3, {"Un", "Station 2", "Trois"}},
        {"12",
         10,
         {"Un", "Station 2", "Trois", "Station 4", "Station 5", "Station 6", "Station 7",
          "Station 8", "Station 9", "Station 10"}},
        {"deux", 0, {}},
    };
    for (const Case& c : cases) {
        // A new run for each case, so that the stations and the log lines of the case before are
        // not counted in this one.
        run_.NewRun();
        Start(QStringLiteral("[Base_01]\nNbStation=") + QLatin1String(c.count) +
              QStringLiteral("\n[Base_01_Station_01]\nLib=Un\n[Base_01_Station_03]\nLib=Trois\n"));
        EXPECT_EQ(Site.Bases[0].StationCount, c.expected) << c.count;
        for (size_t k = 0; k < c.labels.size(); ++k) {
            EXPECT_EQ(Site.Bases[0].Stations[k].Label, QString::fromLatin1(c.labels[k])) << c.count;
        }
        // Only the count that was cut may leave this line; 3 and "deux" must leave none.
        EXPECT_EQ(run_.site.LogLinesWith(QStringLiteral("NbStation 12 above 10")).size(),
                  c.expected == 10 ? 1 : 0);
    }
}

TEST_F(OneBase, SiteThatCountsNoBaseStillBuildsItsBase) {
    // NbBase=0 is raised to 1 and logged, and the base is then built from its own file as on a
    // site that counts it.
    Start(QStringLiteral("[Base_01]\nLib=Seule\n"), QStringLiteral("0"));
    EXPECT_EQ(Site.SiteBaseCount, 1);
    EXPECT_EQ(Site.Bases[0].Label, QStringLiteral("Seule"));
    EXPECT_EQ(run_.site.LogLinesWith(QStringLiteral("NbBase 0 below 1")).size(), 1);
}

TEST(SiteModel, InitGeneralSiteWritesBothEntryTraces) {
    SiteRun run;
    const Traces traces = TracesOf(QStringLiteral("Lib_Site:InitGeneralSite"), [] {
        // With no site prepared, the start-up asks for its database. The answer is installed
        // inside the traced call, so that the question gets its No and the call can return.
        BoxAnswererScope answerer([](const MsgBox::Request&) { return MsgBox::Answer::No; });
        Lib_Site::InitGeneralSite();
    });
    EXPECT_TRUE(traces.log);
    EXPECT_TRUE(traces.screen);
}

}  // namespace
