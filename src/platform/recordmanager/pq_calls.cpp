// The loading of pq_calls.h, from the library of libpq's soname ("libpq.so.5").
#include "platform/recordmanager/pq_calls.h"

#include <QLibrary>
#include <type_traits>

namespace RecordManager {
namespace {

// The major version of libpq's soname, the same for every server version since 8.
constexpr int kPqSoname = 5;

PqCalls Load() {
    PqCalls calls;
    // The library stays loaded for the rest of the run: the connections live in it.
    QLibrary pq(QStringLiteral("pq"), kPqSoname);
    if (!pq.load()) return calls;
    bool found = true;
    const auto resolve = [&pq, &found](const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(pq.resolve(name));
        found = found && call != nullptr;
    };
    resolve("PQconnectdbParams", calls.PQconnectdbParams);
    resolve("PQfinish", calls.PQfinish);
    resolve("PQstatus", calls.PQstatus);
    resolve("PQsocket", calls.PQsocket);
    resolve("PQsetNoticeProcessor", calls.PQsetNoticeProcessor);
    resolve("PQsendQuery", calls.PQsendQuery);
    resolve("PQsendQueryParams", calls.PQsendQueryParams);
    resolve("PQsendPrepare", calls.PQsendPrepare);
    resolve("PQsendQueryPrepared", calls.PQsendQueryPrepared);
    resolve("PQconsumeInput", calls.PQconsumeInput);
    resolve("PQisBusy", calls.PQisBusy);
    resolve("PQgetResult", calls.PQgetResult);
    resolve("PQresultStatus", calls.PQresultStatus);
    resolve("PQresultErrorField", calls.PQresultErrorField);
    resolve("PQntuples", calls.PQntuples);
    resolve("PQgetvalue", calls.PQgetvalue);
    resolve("PQgetlength", calls.PQgetlength);
    resolve("PQcmdTuples", calls.PQcmdTuples);
    resolve("PQclear", calls.PQclear);
    calls.loaded = found;
    return calls;
}

}  // namespace

const PqCalls& Pq() {
    static const PqCalls calls = Load();
    return calls;
}

}  // namespace RecordManager
