// A fake of the radio group's podcast server on 127.0.0.1 (cpp-httplib on a thread of the test):
// it records the form fields of every post in the order they arrive and answers each with the
// given status and body; a silent server holds its answer back until the test ends.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "support/local_http_server.h"

class GieServer {
public:
    struct Field {
        std::string name;
        std::string filename;
        std::string content;
    };

    explicit GieServer(int status, std::string answer = "OK", bool silent = false)
        : status_(status), answer_(std::move(answer)), silent_(silent) {
        http_.Routes().Post("/gie", [this](const httplib::Request&, httplib::Response& response,
                                           const httplib::ContentReader& reader) {
            std::vector<Field> fields;
            reader(
                [&](const httplib::MultipartFormData& field) {
                    fields.push_back({field.name, field.filename, {}});
                    return true;
                },
                [&](const char* data, size_t length) {
                    fields.back().content.append(data, length);
                    return true;
                });
            std::unique_lock lock(http_.Mutex());
            posts_.push_back(fields);
            if (silent_) http_.Hold(lock);
            response.status = status_;
            response.set_content(answer_, "text/plain; charset=utf-8");
        });
        http_.Start();
    }
    ~GieServer() { http_.Stop(); }
    GieServer(const GieServer&) = delete;
    GieServer& operator=(const GieServer&) = delete;

    int Port() const { return http_.Port(); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/gie").arg(Port()); }
    // The fields of every post so far, in the order the posts came.
    std::vector<std::vector<Field>> Posts() {
        std::lock_guard lock(http_.Mutex());
        return posts_;
    }

private:
    int status_;
    std::string answer_;
    bool silent_;
    std::vector<std::vector<Field>> posts_;
    LocalHttpServer http_;  // last: stopped before the data its handlers use
};
