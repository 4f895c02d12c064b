// Cursors kept in the position block: get next and previous go on from where the cursor stood
// when its record changed or went, through this handle or another, and an update of a record
// changed since it was read is a conflict.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths/path_mapper.h"
#include "recordmanager_site.h"
#include "support/temp_site.h"

namespace {

using namespace RmTest;

// --- cursors that outlive their record -------------------------------------------------------

struct CursorCase {
    const char* what;
    int keyNumber;
    QByteArray standOn;  // key 0 code of the current record
    std::function<void(Handle& same, Handle& other)> change;
    QByteArray next;      // code that get next gives afterwards ("" for end of file)
    QByteArray previous;  // code that get previous gives afterwards
};

TEST_P(RecordManagerEngineTest, GetNextAndPreviousContinueFromWhereTheCursorStood) {
    const auto recode = [](Handle& h, const char* code) {
        QByteArray record = h.record;
        record.replace(0, 8, KeyValue(code, 8));
        ASSERT_EQ(h.Update(record, 0), Status::Ok);
    };
    const auto regenre = [](Handle& h, const char* genre) {
        QByteArray record = h.record;
        record.replace(8, 5, KeyValue(genre, 5));
        ASSERT_EQ(h.Update(record, 1), Status::Ok);
    };
    const auto readOther = [](Handle& other, const char* code) {
        ASSERT_EQ(other.Get(Op::GetEqual, 0, KeyValue(code, 8)), Status::Ok);
    };
    const std::vector<CursorCase> cases = {
        {"deleted through the same handle", 0, "C",
         [](Handle& h, Handle&) { ASSERT_EQ(h.Delete(), Status::Ok); }, "D", "B"},
        {"key moved to the end through the same handle", 0, "C",
         [&](Handle& h, Handle&) { recode(h, "Z"); }, "D", "B"},
        {"key moved to the front through the same handle", 0, "C",
         [&](Handle& h, Handle&) { recode(h, "0"); }, "D", "B"},
        {"deleted through another handle", 0, "C",
         [&](Handle&, Handle& o) {
             readOther(o, "C");
             ASSERT_EQ(o.Delete(), Status::Ok);
         },
         "D", "B"},
        {"key moved through another handle", 0, "C",
         [&](Handle&, Handle& o) {
             readOther(o, "C");
             recode(o, "Z");
         },
         "D", "B"},
        {"last record deleted", 0, "E",
         [](Handle& h, Handle&) { ASSERT_EQ(h.Delete(), Status::Ok); }, "", "D"},
        {"duplicate deleted amid its duplicates", 1, "C",
         [](Handle& h, Handle&) { ASSERT_EQ(h.Delete(), Status::Ok); }, "D", "B"},
        {"duplicate moved to another value", 1, "C",
         [&](Handle& h, Handle&) { regenre(h, "AAAAA"); }, "D", "B"},
    };
    int fileNo = 0;
    for (const CursorCase& c : cases) {
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (forward ? ", next" : ", previous"));
            const std::string name =
                "C:\\BTRieve\\Data\\CURSOR" + std::to_string(fileNo++) + ".bt6";
            Handle same(kTracks), other(kTracks);
            CreateOpen(same, kTracks, name.c_str());
            ASSERT_EQ(other.Open(name.c_str()), Status::Ok);
            // Key 1 holds the same genre for all: its order is the insertion order A..E.
            for (const char* code : {"A", "B", "C", "D", "E"}) {
                ASSERT_EQ(same.Insert(Record(kTracks, {{1, code}, {9, "ROCK"}})), Status::Ok);
            }
            ASSERT_EQ(same.Get(Op::GetEqual, 0, KeyValue(c.standOn, 8)), Status::Ok);
            if (c.keyNumber != 0) {
                ASSERT_EQ(same.Get(Op::GetEqual, 1, KeyValue("ROCK", 5)), Status::Ok);
                for (int guard = 0; same.record.left(1) != c.standOn && guard < 10; ++guard) {
                    ASSERT_EQ(same.Get(Op::GetNext, 1), Status::Ok);
                }
            }
            c.change(same, other);
            const QByteArray expected = forward ? c.next : c.previous;
            const int16_t status = same.Get(forward ? Op::GetNext : Op::GetPrevious, c.keyNumber);
            if (expected.isEmpty()) {
                EXPECT_EQ(status, Status::EndOfFile);
            } else {
                ASSERT_EQ(status, Status::Ok);
                EXPECT_EQ(same.record.left(1), expected);
            }
            Stop();
        }
    }
}

TEST_P(RecordManagerEngineTest, AKeyLongerThanThePositionBlockKeepsStillWalksPastADeletedRecord) {
    // 120 bytes of key: more than the position block holds whole.
    const FileDef longKeys{300, 1024, 2, {{1, 120, 2}, {121, 150, 3}}};
    Handle h(longKeys);
    CreateOpen(h, longKeys, "C:\\BTRieve\\Data\\LONG.bt6");
    const auto code = [](char c) { return QByteArray(119, 'K') + c; };
    for (const char c : {'A', 'B', 'C', 'D'}) {
        ASSERT_EQ(h.Insert(Record(longKeys, {{1, code(c)}, {121, QByteArray(150, 'S')}})),
                  Status::Ok);
    }
    ASSERT_EQ(h.Get(Op::GetEqual, 0, code('B')), Status::Ok);
    EXPECT_EQ(h.Key(120), code('B'));
    ASSERT_EQ(h.Get(Op::GetNext, 0), Status::Ok);
    EXPECT_EQ(h.record.mid(119, 1), "C");
    ASSERT_EQ(h.Delete(), Status::Ok);
    // Every record is met again after the deleted one, none is passed over.
    std::vector<QByteArray> after;
    for (int16_t s = h.Get(Op::GetNext, 0); s == Status::Ok && after.size() < 10;
         s = h.Get(Op::GetNext, 0)) {
        after.push_back(h.record.mid(119, 1));
    }
    EXPECT_NE(std::find(after.begin(), after.end(), QByteArray("D")), after.end());
    EXPECT_EQ(std::find(after.begin(), after.end(), QByteArray("C")), after.end());
    // The duplicate key of 150 bytes walks in insertion order.
    ASSERT_EQ(h.Get(Op::GetFirst, 1), Status::Ok);
    EXPECT_EQ(h.record.mid(119, 1), "A");
    ASSERT_EQ(h.Get(Op::GetNext, 1), Status::Ok);
    EXPECT_EQ(h.record.mid(119, 1), "B");
    ASSERT_EQ(h.Get(Op::GetNext, 1), Status::Ok);
    EXPECT_EQ(h.record.mid(119, 1), "D");
}

TEST_P(RecordManagerEngineTest, AnUpdateOfARecordChangedThroughAnotherHandleIsAConflict) {
    Handle first(kTracks), second(kTracks);
    CreateOpen(first, kTracks, kTracksName);
    ASSERT_EQ(second.Open(kTracksName), Status::Ok);
    ASSERT_EQ(first.Insert(Record(kTracks, {{1, "A"}, {100, "v1"}})), Status::Ok);

    ASSERT_EQ(first.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    ASSERT_EQ(second.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    QByteArray changed = second.record;
    changed.replace(99, 2, "v2");
    ASSERT_EQ(second.Update(changed), Status::Ok);
    // A handle may update its own record again: its version follows its writes.
    ASSERT_EQ(second.Update(changed), Status::Ok);

    EXPECT_EQ(first.Update(first.record), Status::Conflict);
    EXPECT_EQ(first.Delete(), Status::Conflict);
    // Read again, the record can be written.
    ASSERT_EQ(first.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    EXPECT_EQ(first.record.mid(99, 2), "v2");
    EXPECT_EQ(first.Update(first.record), Status::Ok);
    // The record deleted through the other handle: a conflict as well.
    ASSERT_EQ(second.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    ASSERT_EQ(first.Delete(), Status::Ok);
    EXPECT_EQ(second.Update(second.record), Status::Conflict);
}

}  // namespace
