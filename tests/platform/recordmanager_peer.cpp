// A second process on a record-manager file, started by the record manager's tests to share a
// file with them: it writes, holds locks or keeps the file open on command, and reports each
// step on its standard output so the test knows where it stands.
//   recordmanager_peer insert-loop NAME FIRST   insert records with keys from FIRST on,
//                                               printing each key once written
//   recordmanager_peer hold-write NAME    write inside a transaction, hold it until a line comes
//   recordmanager_peer hold-open NAME     keep the file open until a line comes
//   recordmanager_peer update NAME CODE   rewrite the record CODE once, printing the status
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recordmanager_fixture.h"

namespace {

using namespace RmTest;
namespace Op = RecordManager::Op;

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void WaitForLine() {
    char line[64];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return;  // the test went away
}

int InsertLoop(Handle& tracks, int first) {
    // Bounded: the test kills this process long before the end.
    for (int i = first; i < first + 1000000; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%08d", i);
        const int16_t status = tracks.Insert(Record(kTracks, {{1, code}, {24, "killed mid-run"}}));
        if (status != 0) {
            std::fprintf(stderr, "insert %s: status %d\n", code, status);
            return 2;
        }
        Say(code);
    }
    return 0;
}

int HoldWrite(Handle& tracks) {
    if (Transaction(Op::BeginTransaction) != 0 ||
        tracks.Insert(Record(kTracks, {{1, "HOLDER"}})) != 0) {
        return 2;
    }
    Say("holding");
    WaitForLine();
    const int16_t status = Transaction(Op::EndTransaction);
    Say(status == 0 ? "released" : "failed");
    return status == 0 ? 0 : 2;
}

int Update(Handle& tracks, const char* code) {
    int16_t status = tracks.Get(Op::GetEqual, 0, KeyValue(code, 8));
    if (status == 0) {
        QByteArray record = tracks.record;
        record[99] = 'P';
        status = tracks.Update(record, 0);
    }
    Say(std::to_string(status).c_str());
    return status == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    const std::string command = argv[1];
    Handle tracks(kTracks);
    const int16_t opened = tracks.Open(argv[2]);
    if (opened != 0) {
        std::fprintf(stderr, "open: status %d\n", opened);
        return 2;
    }
    int result = 1;
    if (command == "insert-loop" && argc > 3) result = InsertLoop(tracks, std::atoi(argv[3]));
    if (command == "hold-write") result = HoldWrite(tracks);
    if (command == "update" && argc > 3) result = Update(tracks, argv[3]);
    if (command == "hold-open") {
        Say("open");
        WaitForLine();
        result = 0;
    }
    Stop();
    return result;
}
