// Opening, creating and closing station database files: the names per station, the create
// layout, which missing files are created, what a failed open leaves in the call history
// and the report, and the close. The record manager is a recording stand-in here, so every call
// handed to it can be checked byte by byte.
#include "database/db_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <array>
#include <vector>

#include "database/file_table.h"
#include "platform/msgbox/msgbox.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

using namespace Lib_Data_BTrieve;

// Runs the opening, creating and closing of station files twice over: FilesTest puts Record in
// place of the record manager and checks what it was handed, FilesOnDiskTest lets the calls
// through to the real one. In both, the look for a file goes to the disk under the temporary site,
// where site.Native maps the Windows names. The functions work on the global Db, so a run starts
// with ClearDatabaseState, then InitGeneralData to fill the file table again, then the data
// folder. Stations count from 1 in the opens and closes, but from 0 where a file name is built.
const QString kFolder = QStringLiteral("C:\\BTRieve\\Data\\");

struct Call {
    int16_t op;
    QByteArray positionBlock;
    QByteArray data;  // the bytes of the data buffer the call was allowed to read
    uint32_t dataLength;
    QString name;       // the key buffer up to its zero byte
    int keyBufferSize;  // bytes readable in the key buffer as the call saw them
    uint8_t keyLength;
    int16_t keyNumber;
};

// Puts back what the tests read or change in Db. It empties the file table too, so InitGeneralData
// has to run before the next open.
void ClearDatabaseState() {
    Db.DbOp = 0;
    Db.DbStatus = 0;
    for (auto& history : Db.DbCallHistory) history.fill(QString());
    Db.FileTable.fill(DefinitionFichierBTR());
    for (auto& base : Db.DbFileOpen) {
        for (auto& station : base) station.fill(false);
    }
    for (auto& base : Db.DbPositionBlock) {
        for (auto& station : base) station.fill(QByteArray());
    }
    for (auto& base : Db.DbFileName) {
        for (auto& file : base) file.fill(QString());
    }
    Db.DbDataLength.fill(0);
    // A name left in this list makes a missing file an error with status 12 instead of one to
    // create, so a list from an earlier test would change the outcome.
    Db.DbOpenedFileList.clear();
    // A folder left here would keep the box about a full disk from being shown in a later test.
    Db.DiskFullToldFolder.clear();
    for (auto& buffer : Db.DbRecordBuffer) buffer.clear();
    Db.DbCreateSpec.clear();
}

// The stand-in record manager: answers each operation with the status the test chose, gives every
// successful open a position block of its own, and makes the file on disk when it creates one.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDatabaseState();
        Lib_Data_BTrieve_2::InitGeneralData();
        Settings.ZoneDataFolder[0] = kFolder;
        recordManager_.Set([this](int16_t op, char* pb, void* data, uint32_t* length, char* key,
                                  uint8_t keyLength, int16_t keyNumber) {
            return Record(op, pb, data, length, key, keyLength, keyNumber);
        });
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return MsgBox::Answer::Abort;
        });
    }
    void TearDown() override { ClearDatabaseState(); }

    // Notes the call first and then answers it, so refused calls are found in calls as well. Only
    // opens and stops can be made to fail; the other operations return 0.
    int16_t Record(int16_t op, char* pb, void* data, uint32_t* length, char* key, uint8_t keyLength,
                   int16_t keyNumber) {
        // The key buffer of an open or close holds 255 bytes; a create reads the name's length.
        const int keyBytes = op == RecordManager::Op::Create ? keyLength + 1 : 255;
        // This reads keyBytes bytes whatever the name's length, so an open or close has to pass a
        // buffer of at least 255. For a create of C:\BTRieve\Data\FQDBB44.bt6, 27 characters long,
        // it reads 28, the zero byte included.
        const QByteArray keyBuffer(key, keyBytes);
        Call call{op,
                  QByteArray(pb, RecordManager::kPositionBlockSize),
                  QByteArray(static_cast<const char*>(data), static_cast<int>(*length)),
                  *length,
                  Cp1252::Decode(keyBuffer.left(keyBuffer.indexOf('\0'))),
                  keyBytes,
                  keyLength,
                  keyNumber};
        calls.push_back(call);
        const int16_t status = op == RecordManager::Op::Open   ? openStatus
                               : op == RecordManager::Op::Stop ? stopStatus
                                                               : 0;
        if (status != 0) return status;
        if (op == RecordManager::Op::Open) {
            // The call has just been added to calls, so its count gives the block a number of its
            // own: the first call writes POS1, the next open a higher number. Only the first few
            // bytes are overwritten.
            const QByteArray block = QByteArray("POS") + QByteArray::number(int(calls.size()));
            std::copy(block.begin(), block.end(), pb);
        }
        if (op == RecordManager::Op::Create) WriteBytes(site.Native(call.name), "structure");
        return 0;
    }

    void MakeFile(const QString& name, const QByteArray& bytes = "records") {
        WriteBytes(site.Native(kFolder + name), bytes);
    }
    // Keeps the order in which the calls were made, so the first open found belongs to the first
    // station.
    std::vector<Call> CallsOf(int16_t op) const {
        std::vector<Call> found;
        for (const Call& c : calls) {
            if (c.op == op) found.push_back(c);
        }
        return found;
    }

    TempSite site;
    std::vector<Call> calls;
    std::vector<MsgBox::Request> boxes;
    int16_t openStatus = 0;
    int16_t stopStatus = 0;
    // The two hooks are declared after the vectors and statuses they use, so they are taken away
    // before those are destroyed.
    FileRecordManagerScope recordManager_;
    BoxAnswererScope answerer_;
};

// Compared with whole position blocks, so its length has to equal
// RecordManager::kPositionBlockSize.
const QByteArray kBlankBlock(128, ' ');

struct NameCase {
    int16_t file;
    int16_t stationIndex;
    const char* name;
};

TEST_F(FilesTest, PerStationFilesCarryTheStationLetter) {
    // The letter is A plus the index: 0 gives A, 1 gives B, 9 gives J. Files 36 and 37 have a 0 in
    // its place, so file 37 has the same name for index 0 and index 9.
    const std::vector<NameCase> cases{
        {22, 1, "FQDBB22.bt6"}, {22, 9, "FQDBJ22.bt6"}, {20, 0, "FQDBA20.bt6"},
        {20, 1, "FQDBB20.bt6"}, {37, 0, "FQDB037.bt6"}, {37, 9, "FQDB037.bt6"},
        {36, 0, "FQDB036.bt6"}, {47, 2, "FQDBC47.bt6"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(NomFichierBTR(c.file, c.stationIndex), QString::fromLatin1(c.name))
            << c.file << " " << c.stationIndex;
        // The opening ahead names the files from the definitions alone, before the table is read.
        EXPECT_EQ(Lib_Data_BTrieve_2::DefinedFileName(c.file, c.stationIndex),
                  QString::fromLatin1(c.name))
            << c.file << " " << c.stationIndex;
    }
}

TEST_F(FilesTest, FolderWithoutBackslashGetsOneBeforeTheName) {
    Settings.ZoneDataFolder[0] = QStringLiteral("C:\\BTRieve\\Data");
    // No file was made, yet the name is stored: it is worked out before the file is looked for.
    // Station 2 has index 1, hence the letter B.
    FichierPervasiveOuvrir(0, 2, 2, 22, 0);
    EXPECT_EQ(Db.DbFileName[0][22][2], QStringLiteral("C:\\BTRieve\\Data\\FQDBB22.bt6"));
}

TEST_F(FilesTest, CreateLayoutOfFile44MatchesTheRecordManagerLayout) {
    InitStructureFichierBTR(44, true);
    // The expected layout is 160 bytes: a head of 16, then three entries at 16, 32 and 48. Bytes
    // not set here must be zero.
    QByteArray expected(160, '\0');
    const QByteArray head = QByteArray::fromHex("A00F0010030000000000080000000000");
    expected.replace(0, head.size(), head);
    expected.replace(16, 6, QByteArray::fromHex("010008000200"));
    expected.replace(32, 6, QByteArray::fromHex("090015000300"));
    expected.replace(48, 6, QByteArray::fromHex("1E003C000304"));
    EXPECT_EQ(Db.DbCreateSpec.toHex(' '), expected.toHex(' '));

    InitStructureFichierBTR(44, false);
    // The second argument shows in bytes 10 and 11: 00 08 with true, as in the head above, and two
    // zeros with false.
    EXPECT_EQ(Db.DbCreateSpec.mid(10, 2), QByteArray(2, '\0'));
}

TEST_F(FilesTest, MissingCreatableFileIsCreatedOnceAndEveryStationOpened) {
    MakeFile("FQDBA44.bt6");
    MakeFile("FQDBC44.bt6");
    // Stations 1 and 3 have their file and station 2 has not, so the create has to happen in the
    // middle of the range without disturbing the opens around it.
    FichierPervasiveOuvrir(0, 1, 3, 44, -2);

    const QString created = kFolder + "FQDBB44.bt6";
    EXPECT_EQ(site.LogLinesWith("File: " + created + " not found |Create empty structure").size(),
              1);
    EXPECT_EQ(site.LogLinesWith("not found").size(), 1);
    const auto creates = CallsOf(RecordManager::Op::Create);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].name, created);
    // A create passes the length of the name as key length, while the opens below pass 255.
    EXPECT_EQ(creates[0].keyLength, created.size());
    EXPECT_EQ(creates[0].keyNumber, 0);
    EXPECT_EQ(creates[0].dataLength, 160u);
    EXPECT_EQ(creates[0].data.left(2), QByteArray::fromHex("A00F"));
    EXPECT_EQ(creates[0].positionBlock, kBlankBlock);

    const auto opens = CallsOf(RecordManager::Op::Open);
    // Three opens for one create: the new file is opened like the two that were there.
    ASSERT_EQ(opens.size(), 3u);
    for (int s = 1; s <= 3; ++s) {
        const Call& open = opens[s - 1];
        const QString name = kFolder + "FQDB" + QChar(u'A' + s - 1) + "44.bt6";
        EXPECT_EQ(open.name, name);
        EXPECT_EQ(open.keyLength, 255);
        // The last argument of FichierPervasiveOuvrir reaches the record manager unchanged as the
        // key number.
        EXPECT_EQ(open.keyNumber, -2);
        EXPECT_EQ(open.dataLength, 4000u);
        EXPECT_EQ(open.positionBlock, kBlankBlock);
        EXPECT_TRUE(Db.DbFileOpen[0][s][44]) << s;
        EXPECT_EQ(Db.DbFileName[0][44][s], name);
        EXPECT_TRUE(Db.DbPositionBlock[0][s][44].startsWith("POS"));
    }
    // The names follow the order of the stations, and each ends in "::", the last one too.
    EXPECT_EQ(Db.DbOpenedFileList,
              kFolder + "FQDBA44.bt6::" + created + "::" + kFolder + "FQDBC44.bt6::");
    EXPECT_EQ(Db.DbDataLength[44], 4000);
    EXPECT_TRUE(boxes.empty());
}

// An empty file is there: it is handed to the record manager's open, never made anew.
TEST_F(FilesTest, EmptyFilesAreOpenedAsTheyStandNotCreated) {
    for (const int16_t file : {int16_t(40), int16_t(20)}) {
        SCOPED_TRACE(file);
        // The calls of the turn before must go, or the second file would count two opens.
        calls.clear();
        MakeFile(QStringLiteral("FQDBA%1.bt6").arg(file), QByteArray());
        FichierPervasiveOuvrir(0, 1, 1, file, 0);
        EXPECT_TRUE(CallsOf(RecordManager::Op::Create).empty());
        EXPECT_EQ(CallsOf(RecordManager::Op::Open).size(), 1u);
    }
    EXPECT_TRUE(site.LogLinesWith("Create empty structure").isEmpty());
}

TEST_F(FilesTest, MissingFileTwentyIsPassedOverWithoutAMessage) {
    // Set beforehand so that the false below shows the open clearing a stale flag, and not merely
    // leaving it alone.
    Db.DbFileOpen[0][1][20] = true;
    FichierPervasiveOuvrir(0, 1, 1, 20, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Db.DbFileOpen[0][1][20]);
    EXPECT_EQ(Db.DbFileName[0][20][1], kFolder + "FQDBA20.bt6");
    EXPECT_TRUE(site.LogLines().isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FilesTest, SharedFileIsOpenedOncePerStationWithItsOwnPositionBlock) {
    MakeFile("FQDB037.bt6");
    FichierPervasiveOuvrir(0, 1, 10, 37, 0);
    const auto opens = CallsOf(RecordManager::Op::Open);
    ASSERT_EQ(opens.size(), 10u);
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(opens[s - 1].name, kFolder + "FQDB037.bt6");
        EXPECT_TRUE(Db.DbFileOpen[0][s][37]);
        // Each station is compared with those before it, 45 pairs for ten stations. One block used
        // twice would mix up the positions of two stations in the same file.
        for (int other = 1; other < s; ++other) {
            EXPECT_NE(Db.DbPositionBlock[0][s][37], Db.DbPositionBlock[0][other][37]);
        }
    }
}

TEST_F(FilesTest, KnownNameWhoseFileWasDeletedFailsWithStatusTwelve) {
    const QString name = kFolder + "FQDBA44.bt6";
    // A name in this list was opened earlier in the run, so its absence now means a lost file.
    // Creating it again would hide the loss, and the open fails instead.
    Db.DbOpenedFileList = name + "::";
    Db.DbCallHistory[0][0] = QStringLiteral("S:00000 an earlier call");
    FichierPervasiveOuvrir(0, 1, 1, 44, 0);

    // The status comes from the database layer itself, since the record manager is never called.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(site.LogLinesWith("Create empty structure").isEmpty());
    EXPECT_EQ(Db.DbStatus, 12);
    EXPECT_FALSE(Db.DbFileOpen[0][1][44]);
    // A missing file is named twice, in round brackets after its number and in square ones as the
    // key. The line goes into slot 0 and moves the earlier call to slot 1.
    const QString line =
        "File:44 (C:\\BTRieve\\Data\\FQDBA44.bt6) Station:1 OP:00 K:00 "
        "[C:\\BTRieve\\Data\\FQDBA44.bt6]";
    EXPECT_EQ(Db.DbCallHistory[0][0], "S:00012 " + line);
    EXPECT_EQ(Db.DbCallHistory[0][1], QStringLiteral("S:00000 an earlier call"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Err: 12: The MicroKernel cannot find the specified file (" +
                                       name + ")\n\n 0>S:00012 " + line + "\n"));
}

TEST_F(FilesTest, RefusedOpenNamesTheFileOnlyInBrackets) {
    MakeFile("FQDBA44.bt6");
    openStatus = RecordManager::Status::AccessDenied;
    // Marker values: a refused open must leave the position block and the data length as they
    // were, and must not add the name to the opened files.
    Db.DbPositionBlock[0][1][44] = "before";
    Db.DbDataLength[44] = 77;
    FichierPervasiveOuvrir(0, 1, 1, 44, 0);

    EXPECT_EQ(Db.DbCallHistory[0][0],
              "S:00046 File:44 Station:1 OP:00 K:00 [C:\\BTRieve\\Data\\FQDBA44.bt6]");
    EXPECT_FALSE(Db.DbFileOpen[0][1][44]);
    EXPECT_EQ(Db.DbPositionBlock[0][1][44], QByteArray("before"));
    EXPECT_EQ(Db.DbDataLength[44], 77);
    EXPECT_TRUE(Db.DbOpenedFileList.isEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Err: 46: Access to the requested file is denied"));
}

// A full disk keeps every file of its folder closed: the user hears of it once, from the site's
// question or the first file, and the log names every file; another folder's disk is another one.
TEST_F(FilesTest, AFullDiskIsSaidOnceForAllTheFilesItKeepsClosed) {
    struct Case {
        const char* what;
        const char* toldFolder;  // the full disk the user was told of before
        size_t boxes;
    };
    // The folder told of is compared without regard to case: the first one differs from kFolder
    // only in that, and no box follows.
    const Case cases[] = {
        {"told by the site's question", "c:\\btrieve\\data\\", 0},
        {"not told yet", "", 1},
        {"told of another folder's disk", "D:\\Autre\\", 1},
    };
    const std::array<int16_t, 3> files{20, 21, 22};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearDatabaseState();
        Lib_Data_BTrieve_2::InitGeneralData();
        boxes.clear();
        for (int16_t file : files) {
            for (const char* station : {"A", "B"}) {
                MakeFile(QStringLiteral("FQDB%1%2.bt6").arg(QLatin1String(station)).arg(file));
            }
        }
        // The log runs on through the three cases, so the lines of one case are counted as a
        // difference.
        const qsizetype loggedBefore = site.LogLinesWith("its disk is full").size();
        Db.DiskFullToldFolder = QString::fromLatin1(c.toldFolder);
        openStatus = RecordManager::Status::DiskFull;
        for (int16_t file : files) FichierPervasiveOuvrir(0, 1, 2, file, 0);

        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes == 1) {
            EXPECT_TRUE(boxes[0].text.contains("Err: 18: The disk is full"));
        }
        const QStringList logged =
            site.LogLinesWith("Err: Database file not opened, its disk is full: ");
        // Three files for two stations make 6 refused opens. The one that shows the box is not
        // logged with this text, so 6 lines are expected when the user knew already and 5 in the
        // other two cases.
        EXPECT_EQ(logged.size() - loggedBefore, qsizetype(2 * files.size() - c.boxes));
        EXPECT_TRUE(logged.last().endsWith(kFolder + "FQDBB22.bt6"));
        for (int16_t file : files) EXPECT_FALSE(Db.DbFileOpen[0][1][size_t(file)]);
    }
    // Any other refusal is still said for its own file.
    boxes.clear();
    // The folder is still the one told of, so this box shows that only a full disk is kept quiet.
    openStatus = RecordManager::Status::AccessDenied;
    FichierPervasiveOuvrir(0, 1, 1, 20, 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(FilesTest, ClosingStopsEachOpenStationAndBlanksItsPositionBlock) {
    MakeFile("FQDBA47.bt6");
    MakeFile("FQDBB47.bt6");
    FichierPervasiveOuvrir(0, 1, 2, 47, 0);
    calls.clear();
    // Station 2 is marked as closed by hand, so the close must pass it over and make one stop
    // call, not two.
    Db.DbFileOpen[0][2][47] = false;
    FichierPervasiveFermer(0, 1, 2, 47);

    ASSERT_EQ(calls.size(), 1u);
    const Call& stop = calls[0];
    EXPECT_EQ(stop.op, RecordManager::Op::Stop);
    // The stop carries the full file name in the key buffer, and its position block is already
    // blank when the call is made.
    EXPECT_EQ(stop.name, kFolder + "FQDBA47.bt6");
    EXPECT_EQ(stop.positionBlock, kBlankBlock);
    EXPECT_EQ(stop.keyLength, 255);
    EXPECT_EQ(stop.keyNumber, 0);
    EXPECT_EQ(stop.dataLength, 4082u);
    EXPECT_FALSE(Db.DbFileOpen[0][1][47]);
    EXPECT_EQ(Db.DbPositionBlock[0][1][47], kBlankBlock);
    EXPECT_TRUE(site.LogLinesWith("Unable to close").isEmpty());
}

TEST_F(FilesTest, FailedCloseIsReportedAndTheFileStaysMarkedOpen) {
    MakeFile("FQDBA47.bt6");
    FichierPervasiveOuvrir(0, 1, 1, 47, 0);
    stopStatus = RecordManager::Status::IoError;
    FichierPervasiveFermer(0, 1, 1, 47);

    // The flag stays because the file was not closed; a later close goes by it and would try
    // again.
    EXPECT_TRUE(Db.DbFileOpen[0][1][47]);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Err: 2: The application encountered an I/O error"));
    EXPECT_EQ(site.LogLinesWith("Unable to close: " + kFolder + "FQDBA47.bt6").size(), 1);
}

TEST_F(FilesTest, ClosingAFileNotOpenMakesNoCallAndWritesNothing) {
    // A known name is not enough for a stop: the close goes by the open flag, which is false here
    // for the ten stations.
    Db.DbFileName[0][44][1] = kFolder + "FQDBA44.bt6";
    FichierPervasiveFermer(0, 1, 10, 44);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(site.LogLines().isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FilesTest, RangeEndingBelowItsStartDoesNothing) {
    // The file exists and is marked open for station 2, so both the open and the close would have
    // something to do there if a range from 3 to 2 were not taken as empty.
    MakeFile("FQDBB44.bt6");
    Db.DbFileOpen[0][2][44] = true;
    FichierPervasiveOuvrir(0, 3, 2, 44, 0);
    FichierPervasiveFermer(0, 3, 2, 44);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Db.DbFileName[0][44][2].isEmpty());
    EXPECT_TRUE(Db.DbFileOpen[0][2][44]);
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST_F(FilesTest, FileWithoutARecordBufferIsNeverHandedToTheRecordManager) {
    MakeFile("FQDB038.bt6");
    // No call is made for this file, so nothing sets a status during the open; it is put to 0 here
    // so that the open counts as a success.
    Db.DbStatus = 0;
    FichierPervasiveOuvrir(0, 1, 1, 38, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Db.DbFileOpen[0][1][38]);
    EXPECT_EQ(Db.DbPositionBlock[0][1][38], kBlankBlock);

    // The status left by the previous call decides for such a file.
    Db.DbStatus = RecordManager::Status::IoError;
    FichierPervasiveFermer(0, 1, 1, 38);
    EXPECT_TRUE(calls.empty());
    // The status left over is an error, so the close is taken as failed: the file stays marked
    // open and a box is shown, without a call having been made.
    EXPECT_TRUE(Db.DbFileOpen[0][1][38]);
    EXPECT_EQ(boxes.size(), 1u);
}

// The same opening on the real record manager, files on disk under the temporary site.
class FilesOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        NewRun();
        // The real record manager creates its files in this folder, so it has to exist before the
        // first open.
        QDir().mkpath(site.Native(kFolder));
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return MsgBox::Answer::Abort;
        });
    }
    void TearDown() override { ClearDatabaseState(); }

    // The state of a new start of the program.
    void NewRun() {
        // Only the memory of the run is cleared. The files stay on the disk, but the list of
        // opened names is empty again, so a file missing now is created and not reported as lost.
        ClearDatabaseState();
        Lib_Data_BTrieve_2::InitGeneralData();
        Settings.ZoneDataFolder[0] = kFolder;
    }
    // Opens stations 1 to last of every file in kCreatable; those not on the disk yet are created
    // on the way.
    void OpenAll(int16_t last) {
        for (int16_t file : kCreatable) FichierPervasiveOuvrir(0, 1, last, file, 0);
    }
    void CloseAll(int16_t last) {
        for (int16_t file : kCreatable) FichierPervasiveFermer(0, 1, last, file);
    }

    static constexpr std::array<int16_t, 11> kCreatable{37, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
    TempSite site;
    std::vector<MsgBox::Request> boxes;
    BoxAnswererScope answerer_;
};

TEST_F(FilesOnDiskTest, OneMissingFileOfTheCreatableSetIsCreatedAndAllAreOpened) {
    OpenAll(3);
    // Has to come before NewRun: the close goes by the open flags, and once those are cleared the
    // files could no longer be closed.
    CloseAll(3);
    NewRun();
    const QString missing = kFolder + "FQDBB44.bt6";
    const QString native = site.Native(missing);
    // The empty suffix removes the database itself. SQLite's own two files go with it if they are
    // there, as a log left behind would belong to the old database and not to the new one.
    for (const QString& sidecar : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(native + sidecar);
    }
    // The first OpenAll created the whole set and logged it, so only the lines added after this
    // point count.
    const qsizetype createdBefore = site.LogLinesWith("Create empty structure").size();

    OpenAll(3);

    const QStringList created = site.LogLinesWith("Create empty structure");
    ASSERT_EQ(created.size(), createdBefore + 1);
    EXPECT_TRUE(created.last().endsWith("File: " + missing + " not found |Create empty structure"));
    EXPECT_GT(QFileInfo(native).size(), 0);
    for (int16_t file : kCreatable) {
        for (int s = 1; s <= 3; ++s) EXPECT_TRUE(Db.DbFileOpen[0][s][file]) << file << " " << s;
    }
    EXPECT_TRUE(boxes.empty());
    CloseAll(3);
    EXPECT_FALSE(Db.DbFileOpen[0][2][44]);
}

// An empty file is what a failed copy or a full disk leaves of one: it is reported as damaged, as
// a file of garbage is, and left as it is; a file made anew would hide that its records are gone.
TEST_F(FilesOnDiskTest, AnEmptyFileIsReportedAsDamagedNotMadeAnew) {
    // Files 44 and 40 are created when missing and 20 is not; an empty one has to end the same way
    // for both kinds.
    for (const int16_t file : {int16_t(44), int16_t(40), int16_t(20)}) {
        SCOPED_TRACE(file);
        boxes.clear();
        const QString name = kFolder + QStringLiteral("FQDBA%1.bt6").arg(file);
        WriteBytes(site.Native(name), QByteArray());
        FichierPervasiveOuvrir(0, 1, 1, file, 0);
        EXPECT_FALSE(Db.DbFileOpen[0][1][file]);
        EXPECT_EQ(Db.DbStatus, 30);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(
            boxes[0].text.contains("Err: 30: The file specified is not a MicroKernel file"));
        EXPECT_TRUE(Db.DbCallHistory[0][0].contains(
            QStringLiteral("File:%1 Station:1 OP:00 K:00 [").arg(file)));
        // Still empty: the failed open wrote nothing into it.
        EXPECT_EQ(QFileInfo(site.Native(name)).size(), 0);
    }
    EXPECT_TRUE(site.LogLinesWith("Create empty structure").isEmpty());
}

// Another program reading the base through plain SQLite while the program runs (the sqlite3 tool,
// a script) leaves the program's next write working.
TEST_F(FilesOnDiskTest, AnotherProgramReadingAFileThroughSqliteLeavesItWritable) {
    const QString name = kFolder + "FQDBA44.bt6";
    // This first opening only makes the file. Once it is closed SQLite takes its shared index
    // away, which is what lets the wait below tell when the file is open again.
    FichierPervasiveOuvrir(0, 1, 1, 44, 0);
    FichierPervasiveFermer(0, 1, 1, 44);
    NewRun();
    // Opened as the start-up opens it: ahead, then, once the options dialog has loaded (the file
    // is open by then, its shared index made again), taken over by the opening.
    const QString native = site.Native(name);
    ASSERT_FALSE(QFile::exists(native + "-shm"));
    PrefetchRange(kFolder, 1, 1, std::array{int16_t(44)});
    // Waits up to 2000 times 5 ms, 10 s, for the shared index that shows the opening ahead has
    // reached the file. Without the wait the ordinary open could get there first and there would
    // be nothing to take over.
    for (int turn = 0; turn < 2000 && !QFile::exists(native + "-shm"); ++turn) QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(native + "-shm"));
    FichierPervasiveOuvrir(0, 1, 1, 44, 0);
    ASSERT_TRUE(Db.DbFileOpen[0][1][44]);
    // Writes a record of 4000 bytes, the code first and blanks after it, and returns the status of
    // the insert (operation 2).
    const auto insert = [](const char* code) {
        Db.DbRecordBuffer[44] = QByteArray(code).leftJustified(4000, ' ');
        QString key = QString::fromLatin1(code);
        return Lib_Data_BTrieve::BTRieveStatus(0, 2, key, 0, 44, 1, QStringLiteral("Test:Write"));
    };
    ASSERT_EQ(insert("ART00001"), 0);

    // The reader is a process of its own because SQLite's file locks are held per process; a
    // connection inside this one would not act as another program. An exit code other than 0 fails
    // the test, so a reader that could not read is noticed.
    ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sqlite3, sys\n"
                                                "db = sqlite3.connect(sys.argv[1])\n"
                                                "db.execute('SELECT count(*) FROM records')\n"
                                                "db.close()\n"),
                                 native}),
              0);

    // Goes through the opening made before the reader came, with another code so that it cannot be
    // a duplicate of the first record.
    EXPECT_EQ(insert("ART00002"), 0);
    EXPECT_TRUE(boxes.empty());
    FichierPervasiveFermer(0, 1, 1, 44);
}

TEST_F(FilesOnDiskTest, FileThatIsNotADatabaseFailsToOpenAndIsReported) {
    WriteBytes(site.Native(kFolder + "FQDBA20.bt6"), "not a database file at all");
    FichierPervasiveOuvrir(0, 1, 1, 20, 0);
    EXPECT_FALSE(Db.DbFileOpen[0][1][20]);
    // The file is there, so it is handed to the record manager, which refuses its content with
    // status 30 and not with the 12 of a missing file.
    EXPECT_EQ(Db.DbStatus, 30);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Err: 30: The file specified is not a MicroKernel file"));
    EXPECT_TRUE(Db.DbCallHistory[0][0].contains("File:20 Station:1 OP:00 K:00 ["));
}

// The open of the whole range looks for each file once: a file gone by the time its open is made
// gets from the record manager the status and report the database layer gives a missing one.
TEST_F(FilesOnDiskTest, FileGoneBetweenItsLookAndItsOpenFailsAsAMissingOne) {
    const QString name = kFolder + "FQDBA44.bt6";
    // Creates the file, so that after NewRun the look finds it and the open goes on to the record
    // manager.
    FichierPervasiveOuvrir(0, 1, 1, 44, 0);
    FichierPervasiveFermer(0, 1, 1, 44);
    ASSERT_TRUE(QFileInfo::exists(site.Native(name)));
    NewRun();
    FileRecordManagerScope recordManager;
    recordManager.Set([&](int16_t op, char* pb, void* data, uint32_t* length, char* key,
                          uint8_t keyLength, int16_t keyNumber) {
        // Removes the file after the database layer has looked and just before the real open runs,
        // which always falls between the two.
        if (op == RecordManager::Op::Open) QFile::remove(site.Native(name));
        return RecordManager::BTRCALL(op, pb, data, length, key, keyLength, keyNumber);
    });

    FichierPervasiveOuvrir(0, 1, 1, 44, 0);

    EXPECT_FALSE(Db.DbFileOpen[0][1][44]);
    EXPECT_EQ(Db.DbStatus, 12);
    // The same line as for a file found missing by the look: the name is in round brackets too,
    // although the status came from the record manager this time.
    EXPECT_EQ(Db.DbCallHistory[0][0],
              "S:00012 File:44 (" + name + ") Station:1 OP:00 K:00 [" + name + "]");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Err: 12: The MicroKernel cannot find the specified file (" +
                                       name + ")"));
}

// The label is both the entry name looked for in the traces and the text shown on a failure;
// screen says whether that entry must appear on the debug screen.
struct TraceCase {
    const char* label;
    std::function<void()> call;
    bool screen;
};

TEST(FilesEntryTraces, OnlyTheOpenAndCloseTraceTheirEntryOnTheDebugScreen) {
    int32_t length = 0;
    const std::vector<TraceCase> cases{
        {"Lib_Data_BTrieve:FichierPervasiveOuvrir", [] { FichierPervasiveOuvrir(0, 1, 1, 20, 0); },
         true},
        {"Lib_Data_BTrieve:FichierPervasiveFermer", [] { FichierPervasiveFermer(0, 1, 1, 20); },
         true},
        {"Lib_Data_BTrieve:OuvertureFichierBTrieve",
         [&] { OuvertureFichierBTrieve(0, 20, "C:\\none.bt6", length, 1, 0); }, true},
        {"Lib_Data_BTrieve:FermetureFichierBTrieve",
         [&] { FermetureFichierBTrieve(0, 8, "C:\\none.bt6", length, 1); }, true},
        {"Lib_Data_BTrieve:InitStructureFichierBTR", [] { InitStructureFichierBTR(20, true); },
         false},
        {"Lib_Data_BTrieve:NomFichierBTR", [] { NomFichierBTR(20, 0); }, false},
    };
    for (const TraceCase& c : cases) {
        // An open or close of a file that does not exist may report an error, and its box needs an
        // answer for the call to return.
        const BoxAnswererScope answerer(
            [](const MsgBox::Request&) { return MsgBox::Answer::Abort; });
        const Traces traces = TracesOf(QString::fromLatin1(c.label), c.call);
        EXPECT_FALSE(traces.log) << c.label;
        EXPECT_EQ(traces.screen, c.screen) << c.label;
    }
    // This test has no fixture to clean up after it, so the lines its calls left in the history
    // are cleared here.
    Db.DbCallHistory[0].fill(QString());
}

}  // namespace
