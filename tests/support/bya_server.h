// A fake of the Bya download service on 127.0.0.1 (cpp-httplib on a thread of the test): the
// "/BROWSER" requests answered with the status, headers and body the test sets per path (or per
// id for "/BROWSER/GET"), late, held back until released, cut off halfway, endless or trickling,
// or echoing what it was sent (echo_memory.h); every request is logged with its target and cookie.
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

class ByaServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int delayMs = 0;
        bool stall = false;  // held until Release or the server's end, then cut off
        bool drop = false;   // half the body, then the connection is closed
        bool hold = false;   // held until Release, then answered in full
        LocalHttpServer::Flow flow = LocalHttpServer::Flow::Whole;
    };
    struct Logged {
        std::string target;  // path and query as sent
        std::string cookie;
    };

    ByaServer() {
        for (const char* path : {"/BROWSER/AUTHENTIFICATION", "/BROWSER/NEWS", "/BROWSER/SEARCH",
                                 "/BROWSER/INFOS", "/BROWSER/GET"}) {
            http_.Routes().Get(
                path, [this, path](const httplib::Request& request, httplib::Response& response) {
                    Handle(path, request, response);
                });
        }
        http_.Start();
    }
    ~ByaServer() { Stop(); }
    ByaServer(const ByaServer&) = delete;
    ByaServer& operator=(const ByaServer&) = delete;

    QString BaseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/BROWSER").arg(http_.Port());
    }

    // The answer of a path ("/BROWSER/NEWS"); for "/BROWSER/GET" by the id asked.
    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(http_.Mutex());
        answers_[path] = std::move(answer);
    }
    void SetGet(const std::string& id, Answer answer) { Set("/BROWSER/GET?" + id, answer); }

    std::vector<Logged> Log() {
        std::lock_guard lock(http_.Mutex());
        return log_;
    }
    size_t Count(const std::string& prefix) {
        size_t n = 0;
        for (const Logged& entry : Log()) n += entry.target.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // From now on every answer echoes what the service was sent, and fills its body's markers.
    void Echo() {
        std::lock_guard lock(http_.Mutex());
        echoing_ = true;
    }
    // Lets the answers held back go on: stalled ones cut off, held ones in full.
    void Release() { http_.Release(); }
    // The body bytes that endless and trickling answers have sent so far.
    size_t FlowedBytes() const { return http_.FlowedBytes(); }
    // The same once those answers have ended.
    size_t FlowedBytesOnceEnded() { return http_.FlowedBytesOnceEnded(); }
    void Stop() { http_.Stop(); }

private:
    void Handle(const std::string& path, const httplib::Request& request,
                httplib::Response& response) {
        Answer answer;
        {
            std::unique_lock lock(http_.Mutex());
            log_.push_back({request.target, request.get_header_value("Cookie")});
            std::string key = path;
            if (path == "/BROWSER/GET") key += "?" + request.get_param_value("id");
            const auto found = answers_.find(key);
            if (found != answers_.end()) answer = found->second;
            if (echoing_) {
                echo_.Seen(request);
                for (auto& header : echo_.Headers()) answer.headers.push_back(std::move(header));
                answer.body = echo_.Fill(answer.body);
            }
            if (answer.stall || answer.hold) {
                http_.Hold(lock);
                answer.drop = answer.stall;
            }
        }
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        if (!answer.drop) {
            http_.Send(response, answer.flow, answer.body, "text/xml");
            return;
        }
        LocalHttpServer::CutOff(response, answer.body, "text/xml");
    }

    std::map<std::string, Answer> answers_;
    std::vector<Logged> log_;
    bool echoing_ = false;
    EchoMemory echo_;
    LocalHttpServer http_;  // last: stopped before the data its handlers use
};
