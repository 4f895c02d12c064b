// A fake of the Music Story forwarding relay on 127.0.0.1 (cpp-httplib on a thread of the test):
// the token script answers the token answer the test sets, the execute script answers by the
// "query" field it receives (or a default), each with its status, body and content type, late,
// held back until released, cut off halfway, endless or trickling, or echoing what it was sent
// (echo_memory.h); every request is logged with its form fields.
#pragma once

#include <QString>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/echo_memory.h"
#include "support/local_http_server.h"

class MsRelay {
public:
    static constexpr const char* kTokenPath = "/QKV/MusicStory/recuperer-jetons.php";
    static constexpr const char* kExecutePath = "/QKV/MusicStory/execute.php";

    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/xml";
        int delayMs = 0;
        bool stall = false;  // held until Release or the relay's end, then cut off
        bool drop = false;   // half the body, then the connection is closed
        LocalHttpServer::Flow flow = LocalHttpServer::Flow::Whole;
    };
    struct Logged {
        std::string method;
        std::string path;
        std::map<std::string, std::string> fields;  // the query's or the form body's
    };

    MsRelay() {
        http_.Routes().Post(kTokenPath,
                            [this](const httplib::Request& request, httplib::Response& response) {
                                Handle(request, response);
                            });
        http_.Routes().Get(kExecutePath,
                           [this](const httplib::Request& request, httplib::Response& response) {
                               Handle(request, response);
                           });
        http_.Start();
    }
    ~MsRelay() { Stop(); }
    MsRelay(const MsRelay&) = delete;
    MsRelay& operator=(const MsRelay&) = delete;

    QString BaseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/QKV/MusicStory").arg(http_.Port());
    }
    // The body bytes that endless and trickling answers have sent so far.
    size_t FlowedBytes() const { return http_.FlowedBytes(); }
    // The same once those answers have ended.
    size_t FlowedBytesOnceEnded() { return http_.FlowedBytesOnceEnded(); }
    // The API's base URL the queries name; the relay never goes there.
    static QString ApiUrl() { return QStringLiteral("http://127.0.0.1:9/fr/"); }

    // A data answer of the service: its header and items.
    static std::string DataAnswer(int pageCount, const std::string& items) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><version>1</version>"
               "<code>0</code><count>1</count><pageCount>" +
               std::to_string(pageCount) + "</pageCount><currentPage>1</currentPage><data>" +
               items + "</data></root>";
    }

    void SetTokens(Answer answer) { Set(kTokenPath, std::move(answer)); }
    // The answer to a query field, in full ("http://127.0.0.1:9/fr/artist/search?...").
    void SetQuery(const std::string& query, Answer answer) {
        Set(std::string(kExecutePath) + "?" + query, std::move(answer));
    }
    // The answer to any query without an answer of its own.
    void SetQueries(Answer answer) { Set(kExecutePath, std::move(answer)); }

    std::vector<Logged> Log() {
        std::lock_guard lock(http_.Mutex());
        return log_;
    }
    std::vector<Logged> Requests(const char* path) {
        std::vector<Logged> found;
        for (const Logged& entry : Log()) {
            if (entry.path == path) found.push_back(entry);
        }
        return found;
    }
    // From now on every answer echoes what the relay was sent, and fills its body's markers.
    void Echo() {
        std::lock_guard lock(http_.Mutex());
        echoing_ = true;
    }
    // Lets the answers held back go on, cut off.
    void Release() { http_.Release(); }
    void Stop() { http_.Stop(); }

private:
    void Set(const std::string& key, Answer answer) {
        std::lock_guard lock(http_.Mutex());
        answers_[key] = std::move(answer);
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        Answer answer;
        std::vector<std::pair<std::string, std::string>> headers;
        {
            std::unique_lock lock(http_.Mutex());
            Logged entry{request.method, request.path, {}};
            for (const auto& [name, value] : request.params) entry.fields[name] = value;
            log_.push_back(entry);
            auto found = answers_.find(request.path + "?" + request.get_param_value("query"));
            if (found == answers_.end()) found = answers_.find(request.path);
            if (found != answers_.end()) answer = found->second;
            if (echoing_) {
                echo_.Seen(request);
                headers = echo_.Headers();
                answer.body = echo_.Fill(answer.body);
            }
            if (answer.stall) {
                http_.Hold(lock);
                answer.drop = true;
            }
        }
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        response.status = answer.status;
        for (const auto& [name, value] : headers) response.set_header(name, value);
        if (!answer.drop) {
            http_.Send(response, answer.flow, answer.body, answer.contentType);
            return;
        }
        LocalHttpServer::CutOff(response, answer.body, answer.contentType);
    }

    std::map<std::string, Answer> answers_;
    std::vector<Logged> log_;
    bool echoing_ = false;
    EchoMemory echo_;
    LocalHttpServer http_;  // last: stopped before the data its handlers use
};
