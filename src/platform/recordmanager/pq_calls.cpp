// The loading of pq_calls.h, from the library of libpq's soname ("libpq.so.5").
#include "platform/recordmanager/pq_calls.h"

#include <atomic>

#include "platform/libraries/loaded_library.h"
#include "platform/recordmanager/btrcall.h"

namespace RecordManager {
namespace {

// The major version of libpq's soname, the same for every server version since 8.
constexpr int kPqSoname = 5;

// Set once the loading has found libpq missing or unusable; it is looked for once a run.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<bool> missing{false};

void ResolveAll(Libraries::Library& pq, PqCalls& calls) {
    pq.Resolve("PQconnectdbParams", calls.PQconnectdbParams);
    pq.Resolve("PQfinish", calls.PQfinish);
    pq.Resolve("PQstatus", calls.PQstatus);
    pq.Resolve("PQsocket", calls.PQsocket);
    pq.Resolve("PQsetNoticeProcessor", calls.PQsetNoticeProcessor);
    pq.Resolve("PQsendQuery", calls.PQsendQuery);
    pq.Resolve("PQsendQueryParams", calls.PQsendQueryParams);
    pq.Resolve("PQsendPrepare", calls.PQsendPrepare);
    pq.Resolve("PQsendQueryPrepared", calls.PQsendQueryPrepared);
    pq.Resolve("PQconsumeInput", calls.PQconsumeInput);
    pq.Resolve("PQisBusy", calls.PQisBusy);
    pq.Resolve("PQgetResult", calls.PQgetResult);
    pq.Resolve("PQresultStatus", calls.PQresultStatus);
    pq.Resolve("PQresultErrorField", calls.PQresultErrorField);
    pq.Resolve("PQntuples", calls.PQntuples);
    pq.Resolve("PQgetvalue", calls.PQgetvalue);
    pq.Resolve("PQgetlength", calls.PQgetlength);
    pq.Resolve("PQcmdTuples", calls.PQcmdTuples);
    pq.Resolve("PQclear", calls.PQclear);
}

PqCalls Load() {
    PqCalls calls;
    // The library stays loaded for the rest of the run: the connections live in it.
    Libraries::Library pq("pq", kPqSoname);
    if (pq.Load()) ResolveAll(pq, calls);
    calls.loaded = pq.Usable();
    missing = !calls.loaded;
    return calls;
}

}  // namespace

const PqCalls& Pq() {
    static const PqCalls calls = Load();
    return calls;
}

bool ServerEngineMissing() {
    return missing;
}

}  // namespace RecordManager
