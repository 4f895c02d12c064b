// The record manager's statuses as the database layer reacts to them, the structure a create
// leaves in its file, transactions and stop.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/paths/path_mapper.h"
#include "recordmanager_site.h"
#include "support/temp_site.h"

namespace {

using namespace RmTest;

// --- statuses --------------------------------------------------------------------------------

struct StatusCase {
    // Shown with any failure in the case, through SCOPED_TRACE.
    const char* what;
    // Receives a handle just opened on a file holding keys A, B and C, with no record read through
    // it yet. The status it returns is the one compared; checks on the way there are made inside
    // it.
    std::function<int16_t(Handle& tracks)> run;
    int16_t expected;
    // The case is about a file on disk, which only the embedded engine has.
    bool diskFileOnly = false;
};

// Runs the TEST_P cases below once per engine. EngineName supplies the suffix, so the name of a
// failed test tells which engine misbehaved.
INSTANTIATE_TEST_SUITE_P(Engines, RecordManagerEngineTest,
                         ::testing::Values(Engine::Embedded, Engine::Server), EngineName);

// Walks a table of cases, each on a newly created file with the records A, B and C. A case may
// therefore delete, close or leave things open without affecting the next one.
TEST_P(RecordManagerEngineTest, GivesTheStatusTheLayerAboveExpects) {
    const char* const emptyName = "C:\\BTRieve\\Data\\EMPTY.bt6";
    // Gives the handle a current record on key 0, which get next, get previous, update and delete
    // work from. A failed lookup is reported here, so it isn't mistaken for the status under test.
    const auto positionedOn = [](Handle& h, const char* code) {
        EXPECT_EQ(h.Get(Op::GetEqual, 0, KeyValue(code, 8)), Status::Ok);
    };
    const std::vector<StatusCase> cases = {
        {"insert of a key that must be unique",
         [](Handle& h) {
             return h.Insert(Record(kTracks, {{1, "A"}}));
         },
         Status::DuplicateKey},
        {"update onto a key that must be unique",
         [&](Handle& h) {
             positionedOn(h, "B");
             return h.Update(Record(kTracks, {{1, "A"}}));
         },
         Status::DuplicateKey},
        {"get equal of a missing key",
         [](Handle& h) { return h.Get(Op::GetEqual, 0, KeyValue("Q", 8)); }, Status::KeyNotFound},
        {"get next past the last record",
         [&](Handle& h) {
             positionedOn(h, "C");
             return h.Get(Op::GetNext, 0);
         },
         Status::EndOfFile},
        {"get previous before the first record",
         [&](Handle& h) {
             positionedOn(h, "A");
             return h.Get(Op::GetPrevious, 0);
         },
         Status::EndOfFile},
        {"get greater past the last key",
         [](Handle& h) { return h.Get(Op::GetGreater, 0, KeyValue("C", 8)); }, Status::EndOfFile},
        {"get first in an empty file",
         [&](Handle&) {
             // A second file is needed because the handle passed in has three records. The end of
             // the file is the expected answer here, not a missing key: there is nothing to find,
             // but the call itself is valid.
             Handle empty(kTracks);
             EXPECT_EQ(Create(emptyName, kTracks), Status::Ok);
             EXPECT_EQ(empty.Open(emptyName), Status::Ok);
             return empty.Get(Op::GetFirst, 0);
         },
         Status::EndOfFile},
        {"get into a buffer shorter than the record",
         [](Handle& h) { return h.Get(Op::GetFirst, 0, {}, kTracks.recordLength - 1); },
         Status::DataBufferTooShort},
        {"insert of fewer bytes than the record",
         [](Handle& h) {
             // One byte short is the nearest length that must be refused, so the check has to
             // compare against the exact record length.
             return h.Insert(Record(kTracks, {{1, "N"}}).left(kTracks.recordLength - 1));
         },
         Status::DataBufferTooShort},
        {"key buffer shorter than the key",
         [](Handle& h) {
             // Calls the entry point directly to choose the key length passed: 5 bytes, where key
             // 0 takes 8. The data buffer has the full record length, so only the key buffer can
             // be at fault.
             char key[8] = {'A'};
             uint32_t length = kTracks.recordLength;
             QByteArray buffer(kTracks.recordLength, '\0');
             return RecordManager::BTRCALL(Op::GetEqual, h.block, buffer.data(), &length, key, 5,
                                           0);
         },
         21},
        {"open of a missing file",
         [](Handle&) {
             Handle missing(kTracks);
             return missing.Open("C:\\BTRieve\\Data\\FQDBJ22.bt6");
         },
         Status::FileNotFound},
        {"open of a file that is not a record-manager file",
         [](Handle&) {
             // 200 lines of 31 bytes make 6200 bytes, so this file has plenty of content to be
             // judged by, unlike the empty file in the next case.
             WriteBytes(Paths::ToNative(QStringLiteral("C:\\BTRieve\\Data\\TEXT.bt6")),
                        QByteArray("just some text, not a database\n").repeated(200));
             Handle text(kTracks);
             return text.Open("C:\\BTRieve\\Data\\TEXT.bt6");
         },
         Status::NotARecordManagerFile, true},
        {"open of an empty file",
         [](Handle&) {
             WriteBytes(Paths::ToNative(QStringLiteral("C:\\BTRieve\\Data\\ZERO.bt6")), {});
             Handle zero(kTracks);
             return zero.Open("C:\\BTRieve\\Data\\ZERO.bt6");
         },
         Status::NotARecordManagerFile, true},
        {"write through a read-only handle",
         [](Handle&) {
             // Mode -2 opens for reading only. The record is read first so that a missing position
             // can't be the reason for refusing the update and the delete; the insert needs none
             // and comes last as the case's result.
             Handle reader(kTracks);
             EXPECT_EQ(reader.Open(kTracksName, -2), Status::Ok);
             EXPECT_EQ(reader.Get(Op::GetEqual, 0, KeyValue("B", 8)), Status::Ok);
             EXPECT_EQ(reader.Update(reader.record), Status::AccessDenied);
             EXPECT_EQ(reader.Delete(), Status::AccessDenied);
             return reader.Insert(Record(kTracks, {{1, "R"}}));
         },
         Status::AccessDenied},
        {"call with a blank position block",
         [](Handle&) {
             // Never opened, so its position block refers to no file.
             Handle blank(kTracks);
             return blank.Get(Op::GetFirst, 0);
         },
         Status::FileNotOpen},
        {"call after the handle was closed",
         [](Handle& h) {
             // Puts the old block's bytes back after the close, as a caller holding a stale copy
             // would. Whatever Close does to the block, the record manager itself must know that
             // the handle has ended.
             char kept[RecordManager::kPositionBlockSize];
             std::memcpy(kept, h.block, sizeof kept);
             EXPECT_EQ(h.Close(), Status::Ok);
             std::memcpy(h.block, kept, sizeof kept);
             return h.Get(Op::GetFirst, 0);
         },
         Status::FileNotOpen},
        {"key number the file does not have", [](Handle& h) { return h.Get(Op::GetFirst, 6); },
         Status::InvalidKeyNumber},
        {"get next with no record read yet", [](Handle& h) { return h.Get(Op::GetNext, 0); },
         Status::InvalidPositioning},
        {"get next on another key than the one positioned",
         [&](Handle& h) {
             // The position was reached through key 0, and stepping on along key 1 from there is
             // refused. It takes a new lookup on key 1 to change the order walked.
             positionedOn(h, "A");
             return h.Get(Op::GetNext, 1);
         },
         Status::DifferentKeyNumber},
        {"update through another key than the one positioned",
         [&](Handle& h) {
             positionedOn(h, "A");
             // The record is passed back unchanged, so the key number 1 is the only thing that can
             // cause the refusal.
             return h.Update(h.record, 1);
         },
         Status::DifferentKeyNumber},
        {"update that changes a key created as not modifiable",
         [](Handle&) {
             // Two keys of 8 bytes, at bytes 1 to 8 and 9 to 16, differing in their flags: the one
             // with 0 must stay as inserted, the one with 3 may change.
             const FileDef fixedKey{50, 512, 2, {{1, 8, 0}, {9, 8, 3}}};
             const char* const name = "C:\\BTRieve\\Data\\FIXED.bt6";
             EXPECT_EQ(Create(name, fixedKey), Status::Ok);
             Handle fixed(fixedKey);
             EXPECT_EQ(fixed.Open(name), Status::Ok);
             // No Get follows: the insert itself leaves the handle positioned on the new record,
             // and the updates below rely on that.
             EXPECT_EQ(fixed.Insert(Record(fixedKey, {{1, "KEPT"}})), Status::Ok);
             // The other key may change.
             EXPECT_EQ(fixed.Update(Record(fixedKey, {{1, "KEPT"}, {9, "MOVED"}})), Status::Ok);
             // Only now does key 0 differ from the stored KEPT, so the refusal comes from that key
             // and not from updating as such.
             return fixed.Update(Record(fixedKey, {{1, "CHANGED"}}));
         },
         10},
        {"update of a record this handle deleted",
         [&](Handle& h) {
             // The delete takes the position with it. The record's bytes are still in the handle's
             // buffer, but the update finds no current record, just as if none had been read.
             positionedOn(h, "A");
             EXPECT_EQ(h.Delete(), Status::Ok);
             return h.Update(h.record);
         },
         Status::InvalidPositioning},
        {"delete with no record read yet", [](Handle& h) { return h.Delete(); },
         Status::InvalidPositioning},
        {"end of a transaction never begun",
         [](Handle&) { return Transaction(Op::EndTransaction); }, Status::NoTransaction},
        {"begin inside a transaction",
         [](Handle&) {
             // The refused second begin must leave the first transaction running, which the
             // abort's Ok proves. The status is kept in a variable because the abort has to come
             // before the return.
             EXPECT_EQ(Transaction(Op::BeginTransaction), Status::Ok);
             const int16_t status = Transaction(Op::BeginConcurrentTransaction);
             EXPECT_EQ(Transaction(Op::AbortTransaction), Status::Ok);
             return status;
         },
         Status::TransactionError},
        {"create that must not replace an existing file",
         [](Handle&) { return Create(kTracksName, kTracks, -1); }, 59},
        {"create over a file this process holds open",
         [](Handle&) { return Create(kTracksName, kTracks); }, Status::FileInUse},
        {"an operation the record manager does not know", [](Handle& h) { return h.Get(99, 0); },
         Status::InvalidOperation},
    };
    for (const StatusCase& c : cases) {
        // The skipped cases write raw bytes to a local path, which has no counterpart on the
        // server.
        if (c.diskFileOnly && GetParam() == Engine::Server) continue;
        SCOPED_TRACE(c.what);
        Handle tracks(kTracks);
        // This handle stays open while the case runs, so the file is held by two handles. The case
        // that creates over an open file depends on it.
        CreateOpen(tracks, kTracks, kTracksName);
        // Key 0 then runs from A to C, the two ends that the get next, get previous and get
        // greater cases step past.
        for (const char* code : {"A", "B", "C"}) {
            ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, code}, {9, "POP"}})), Status::Ok);
        }
        // The inserts leave their own handle positioned on a record. The cases with no record read
        // yet need a handle without a position, hence a second one.
        Handle fresh(kTracks);
        ASSERT_EQ(fresh.Open(kTracksName), Status::Ok);
        EXPECT_EQ(c.run(fresh), c.expected);
        // Closes the handles of this round, including those a case opened itself. Without it the
        // next round's create would meet an open file and return FileInUse.
        Stop();
    }
}

// --- creation --------------------------------------------------------------------------------

TEST_F(RecordManagerTest, ADamagedFileIsToldApartFromAMissingOne) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    const auto noise = [&random](int size) {
        QByteArray bytes(size, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
        return bytes;
    };
    // One of our files with records, as it lies on disk once closed.
    const auto ours = [] {
        // Stop comes before the read because recent writes may still be in the journal beside the
        // file. The next call can create over the same name for the same reason: nothing holds it
        // open any more.
        const char* const name = "C:\\BTRieve\\Data\\FQDBA20.bt6";
        EXPECT_EQ(Create(name, kTracks), Status::Ok);
        Handle tracks(kTracks);
        EXPECT_EQ(tracks.Open(name), Status::Ok);
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, QByteArray::number(i)}})), Status::Ok);
        }
        Stop();
        return ReadBytes(Paths::ToNative(QString::fromLatin1(name)));
    };
    struct Damage {
        const char* what;
        // A function and not the bytes themselves, so that the file is built only when its turn
        // comes in the loop.
        std::function<QByteArray()> bytes;
    };
    const std::vector<Damage> damages = {
        {"random bytes", [&] { return noise(64 * 1024); }},
        {"a few random bytes", [&] { return noise(10); }},
        {"our file with its first page overwritten",
         [&] {
             // 4096 bytes are exchanged for 4096 others, so the size stays right and only the
             // content gives the damage away.
             QByteArray file = ours();
             return file.replace(0, 4096, noise(4096));
         }},
        {"our file with all but its header overwritten",
         [&] {
             // The first 100 bytes stay and the noise fills the rest up to the old size. A look at
             // the header alone would accept this file, so the open has to check further.
             QByteArray file = ours();
             return file.left(100) + noise(int(file.size()) - 100);
         }},
        {"our file cut short", [&] { return ours().left(3000); }},
    };
    const QString name = QStringLiteral("C:\\BTRieve\\Data\\FQDBB20.bt6");
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        WriteBytes(Paths::ToNative(name), d.bytes());
        Handle damaged(kTracks);
        // Each kind of damage must give this status and not FileNotFound, which the missing file
        // below gets, so that the caller can tell a broken base from an absent one.
        EXPECT_EQ(damaged.Open(name.toLatin1().constData()), Status::NotARecordManagerFile);
        Stop();
    }
    Handle missing(kTracks);
    EXPECT_EQ(missing.Open("C:\\BTRieve\\Data\\FQDBC20.bt6"), Status::FileNotFound);
}

TEST_P(RecordManagerEngineTest, AReopenedFileHasTheKeysItWasCreatedWith) {
    const char* const name = "C:\\BTRieve\\Data\\FQDBA21.bt6";
    ASSERT_EQ(Create(name, kCodes), Status::Ok);
    // Stopping between create and open makes the open read the structure back from the file, not
    // from anything remembered since the create.
    ASSERT_EQ(Stop(), Status::Ok);

    Handle codes(kCodes);
    ASSERT_EQ(codes.Open(name), Status::Ok);
    ASSERT_EQ(codes.Insert(Record(kCodes, {{1, "VOIX 00001"}, {11, "Zed"}})), Status::Ok);
    ASSERT_EQ(codes.Insert(Record(kCodes, {{1, "voix 00002"}, {11, "alpha"}})), Status::Ok);
    // Only the code at byte 1 repeats; the text at byte 11 is new. The refusal therefore comes
    // from key 0 alone.
    EXPECT_EQ(codes.Insert(Record(kCodes, {{1, "VOIX 00001"}, {11, "other"}})),
              Status::DuplicateKey);
    // Key 1 is case-insensitive on both its segments.
    ASSERT_EQ(codes.Get(Op::GetEqual, 1, QByteArray("VOIX ALPHA     ")), Status::Ok);
    // Key 1 joins the first 5 bytes of the code to the 10 bytes at position 11: "voix 00002" and
    // "alpha" give "voix " plus "alpha     ", 15 bytes. The search in capitals finds it, and the
    // key handed back has the case of the stored record.
    EXPECT_EQ(codes.record.left(10), "voix 00002");
    EXPECT_EQ(codes.Key(15), "voix alpha     ");
    EXPECT_EQ(codes.dataLength, kCodes.recordLength);
    // The file has keys 0 and 1, so 2 is the first number out of range.
    EXPECT_EQ(codes.Get(Op::GetFirst, 2), Status::InvalidKeyNumber);
    EXPECT_EQ(codes.Get(Op::GetFirst, 0, {}, kCodes.recordLength - 1), Status::DataBufferTooShort);
}

TEST_F(RecordManagerTest, CreateReplacesAnExistingEmptyForeignOrOwnFile) {
    struct Before {
        const char* what;
        std::function<void(const char* name)> make;
    };
    const std::vector<Before> befores = {
        {"empty file",
         [](const char* name) { WriteBytes(Paths::ToNative(QString::fromLatin1(name)), {}); }},
        {"foreign file",
         [](const char* name) {
             WriteBytes(Paths::ToNative(QString::fromLatin1(name)), QByteArray(4096, 'x'));
         }},
        {"one of our files with records and another structure",
         [](const char* name) {
             // This file has other keys and a record X, so both its structure and its content must
             // be gone after the create. It is stopped at the end because a create over an open
             // file is refused.
             ASSERT_EQ(Create(name, kCodes), Status::Ok);
             Handle codes(kCodes);
             ASSERT_EQ(codes.Open(name), Status::Ok);
             ASSERT_EQ(codes.Insert(Record(kCodes, {{1, "X"}})), Status::Ok);
             ASSERT_EQ(Stop(), Status::Ok);
         }},
    };
    int fileNo = 0;
    for (const Before& b : befores) {
        SCOPED_TRACE(b.what);
        const std::string name = "C:\\BTRieve\\Data\\FQDBA4" + std::to_string(fileNo++) + ".bt6";
        b.make(name.c_str());
        ASSERT_EQ(Create(name.c_str(), kTracks), Status::Ok);
        Handle tracks(kTracks);
        ASSERT_EQ(tracks.Open(name.c_str()), Status::Ok);
        // Key 5 exists only in the new structure: the old one would answer InvalidKeyNumber.
        // EndOfFile says both that the key is there and that no old record was carried over.
        EXPECT_EQ(tracks.Get(Op::GetFirst, 5), Status::EndOfFile);
        ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "X"}})), Status::Ok);
        EXPECT_EQ(tracks.Get(Op::GetFirst, 5), Status::Ok);
        Stop();
    }
}

TEST_F(RecordManagerTest, ANewFileDoesNotTakeInTheJournalACrashLeftBesideItsName) {
    const QString native = Paths::ToNative(QString::fromLatin1(kTracksName));
    Handle tracks(kTracks);
    CreateOpen(tracks, kTracks, kTracksName);
    for (const char* code : {"A", "B", "C"}) {
        ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, code}})), Status::Ok);
    }
    // The journal as a process killed now would leave it, its writes not yet in the file.
    const QByteArray journal = ReadBytes(native + "-wal");
    // An empty journal would let the test pass without proving anything.
    ASSERT_FALSE(journal.isEmpty());
    Stop();
    // The order matters: stop first so nothing holds the file, then remove it, and only then put
    // the journal back, out of reach of the closing. What remains is a journal with no file.
    QFile::remove(native);
    WriteBytes(native + "-wal", journal);

    ASSERT_EQ(Create(kTracksName, kTracks), Status::Ok);
    Handle fresh(kTracks);
    ASSERT_EQ(fresh.Open(kTracksName), Status::Ok);
    // A, B or C found here would mean that the old journal had been replayed into the new file.
    EXPECT_EQ(fresh.Get(Op::GetFirst, 0), Status::EndOfFile);
}

TEST_F(RecordManagerTest, ACreateLayoutThatDescribesNoUsableFileIsRefused) {
    struct Bad {
        const char* what;
        std::function<void(FileDef&)> change;
        // The length announced for the layout buffer. The last case leaves the layout intact and
        // announces only 40 bytes, which end among the segments.
        uint32_t length;
        int16_t expected;
    };
    // Each change breaks one rule of a layout that is otherwise usable. For a segment past the
    // end, position recordLength - 3 leaves 4 bytes: in a record of 100, bytes 97 to 100.
    const std::vector<Bad> bads = {
        {"record length 0", [](FileDef& d) { d.recordLength = 0; }, 160, 28},
        {"no keys", [](FileDef& d) { d.keyCount = 0; }, 160, 26},
        {"segment before the record", [](FileDef& d) { d.segments[0].position = 0; }, 160, 27},
        {"segment past the record's end",
         [](FileDef& d) { d.segments[1].position = d.recordLength - 3; }, 160, 27},
        {"segment of no bytes", [](FileDef& d) { d.segments[0].length = 0; }, 160, 29},
        {"key of 256 bytes",
         [](FileDef& d) {
             // Flag 16 says that the key goes on in the next segment, so the two add up to 200 +
             // 56 = 256 bytes. The record is lengthened to 400 so that both fit and the key's
             // length is the only fault.
             d.recordLength = 400;
             d.segments[0].length = 200;
             d.segments[0].flags |= 16;
             d.segments[1] = {201, 56, 3};
         },
         160, 29},
        {"descending segment", [](FileDef& d) { d.segments[0].flags |= 64; }, 160, 45},
        {"segments of one key disagree on duplicates",
         [](FileDef& d) { d.segments[3].flags = 1026; }, 160, 45},
        {"more keys announced than segments given", [](FileDef& d) { d.keyCount = 4; }, 160, 29},
        {"the last segment announces another", [](FileDef& d) { d.segments[3].flags |= 16; }, 160,
         29},
        {"buffer ends inside the segments", [](FileDef&) {}, 40, Status::DataBufferTooShort},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        // A fresh copy for each case, so that one change doesn't carry over into the next.
        FileDef def = kSubjectStacks;
        b.change(def);
        QByteArray layout = CreateLayout(def);
        char block[RecordManager::kPositionBlockSize] = {};
        char key[RecordManager::kMaxKeyLength] = "C:\\BTRieve\\Data\\BAD.bt6";
        uint32_t length = b.length;
        // Called directly, not through the Create helper, so that the announced length can be
        // chosen apart from the layout's real size.
        EXPECT_EQ(RecordManager::BTRCALL(Op::Create, block, layout.data(), &length, key,
                                         RecordManager::kMaxKeyLength, 0),
                  b.expected);
        // A refused create must leave nothing on disk. The cases share this name, so a leftover
        // would also disturb those that follow.
        EXPECT_FALSE(QFile::exists(Paths::ToNative(QStringLiteral("C:\\BTRieve\\Data\\BAD.bt6"))));
    }
}

// --- transactions and stop -------------------------------------------------------------------

TEST_P(RecordManagerEngineTest, ATransactionKeepsOrDropsEveryWriteMadeInIt) {
    // Two files, because a transaction covers the whole session: the begin and end calls name no
    // handle, and writes through either one belong to it.
    Handle tracks(kTracks), codes(kCodes);
    CreateOpen(tracks, kTracks, kTracksName);
    CreateOpen(codes, kCodes, "C:\\BTRieve\\Data\\FQDBA21.bt6");

    ASSERT_EQ(Transaction(Op::BeginTransaction), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "DROPPED"}})), Status::Ok);
    ASSERT_EQ(codes.Insert(Record(kCodes, {{1, "DROPPED"}})), Status::Ok);
    ASSERT_EQ(Transaction(Op::AbortTransaction), Status::Ok);
    // Both files are checked, since an abort that reached only one of them would leave the two out
    // of step.
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("DROPPED", 8)), Status::KeyNotFound);
    EXPECT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("DROPPED", 10)), Status::KeyNotFound);

    // The other kind of begin, this time ended normally, so that both kinds and both outcomes are
    // covered.
    ASSERT_EQ(Transaction(Op::BeginConcurrentTransaction), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "KEPT"}})), Status::Ok);
    // A handle closed inside the transaction does not take its writes with it.
    ASSERT_EQ(codes.Insert(Record(kCodes, {{1, "KEPT"}})), Status::Ok);
    ASSERT_EQ(codes.Close(), Status::Ok);
    ASSERT_EQ(Transaction(Op::EndTransaction), Status::Ok);
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("KEPT", 8)), Status::Ok);
    // The closed handle can't look for its record, so a new one does, after the transaction has
    // ended.
    Handle reopened(kCodes);
    ASSERT_EQ(reopened.Open("C:\\BTRieve\\Data\\FQDBA21.bt6"), Status::Ok);
    EXPECT_EQ(reopened.Get(Op::GetEqual, 0, KeyValue("KEPT", 10)), Status::Ok);
    // The end has already finished the transaction, so there is nothing left to abort.
    EXPECT_EQ(Transaction(Op::AbortTransaction), Status::NoTransaction);
}

TEST_P(RecordManagerEngineTest, StopClosesEveryHandleAndAbandonsAnOpenTransaction) {
    Handle first(kTracks), second(kTracks);
    CreateOpen(first, kTracks, kTracksName);
    // One handle for writing and one for reading only, since Stop has to close both kinds.
    ASSERT_EQ(second.Open(kTracksName, -2), Status::Ok);
    ASSERT_EQ(Transaction(Op::BeginTransaction), Status::Ok);
    ASSERT_EQ(first.Insert(Record(kTracks, {{1, "LOST"}})), Status::Ok);

    ASSERT_EQ(Stop(), Status::Ok);
    // FileNotOpen, not an end of file: the handles themselves are dead, and each must be opened
    // again before use.
    EXPECT_EQ(first.Get(Op::GetFirst, 0), Status::FileNotOpen);
    EXPECT_EQ(second.Get(Op::GetFirst, 0), Status::FileNotOpen);
    EXPECT_EQ(Transaction(Op::EndTransaction), Status::NoTransaction);
    // The file can be opened again after a stop, and the missing record shows that the open
    // transaction was dropped, not completed on the way out.
    Handle again(kTracks);
    ASSERT_EQ(again.Open(kTracksName), Status::Ok);
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("LOST", 8)), Status::KeyNotFound);
}

}  // namespace
