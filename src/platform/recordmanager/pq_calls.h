// The libpq functions the server engine calls, taken from libpq at their first use instead of
// being linked: linked, libpq and what it needs (Kerberos, LDAP, TLS, ...) would be loaded at every
// start of every program that holds the record manager, though a site on one computer never
// reaches a server.
#pragma once

#include <libpq-fe.h>

namespace RecordManager {

struct PqCalls {
    decltype(&::PQconnectdbParams) PQconnectdbParams = nullptr;
    decltype(&::PQfinish) PQfinish = nullptr;
    decltype(&::PQstatus) PQstatus = nullptr;
    decltype(&::PQsocket) PQsocket = nullptr;
    decltype(&::PQsetNoticeProcessor) PQsetNoticeProcessor = nullptr;
    decltype(&::PQsendQuery) PQsendQuery = nullptr;
    decltype(&::PQsendQueryParams) PQsendQueryParams = nullptr;
    decltype(&::PQsendPrepare) PQsendPrepare = nullptr;
    decltype(&::PQsendQueryPrepared) PQsendQueryPrepared = nullptr;
    decltype(&::PQconsumeInput) PQconsumeInput = nullptr;
    decltype(&::PQisBusy) PQisBusy = nullptr;
    decltype(&::PQgetResult) PQgetResult = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQresultErrorField) PQresultErrorField = nullptr;
    decltype(&::PQntuples) PQntuples = nullptr;
    decltype(&::PQgetvalue) PQgetvalue = nullptr;
    decltype(&::PQgetlength) PQgetlength = nullptr;
    decltype(&::PQcmdTuples) PQcmdTuples = nullptr;
    decltype(&::PQclear) PQclear = nullptr;
    // Every call was found in the library of the soname the engine was built against. When not,
    // none may be made: no connection is made, and every server file gives the status of a
    // record manager that is not running (btrcall.h's ServerEngineMissing).
    bool loaded = false;
};

// The calls, loaded at the first use from whatever thread comes first; they stay loaded for the
// rest of the run.
const PqCalls& Pq();

}  // namespace RecordManager
