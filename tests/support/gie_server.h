// A fake of the radio group's podcast server on 127.0.0.1 (cpp-httplib on a thread of the test):
// it records the form fields of every post in the order they arrive and answers each with the
// given status and body; a silent server holds its answer back until the test ends. It may read a
// post slowly but steadily, or stop reading it, through a narrow receive buffer that lets the
// client see its pace.
#pragma once

#include <sys/socket.h>

#include <QString>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/local_http_server.h"

// How the server reads the body of a post: at once; with a pause after each piece; or not at all
// after its first piece, until the test ends.
struct GieReading {
    int pauseMs = 0;
    bool stops = false;
};

class GieServer {
public:
    struct Field {
        std::string name;
        std::string filename;
        std::string content;
    };

    explicit GieServer(int status, std::string answer = "OK", bool silent = false,
                       GieReading reading = {})
        : status_(status), answer_(std::move(answer)), silent_(silent) {
        if (reading.pauseMs > 0 || reading.stops) {
            http_.Routes().set_socket_options([](socket_t sock) {
                httplib::default_socket_options(sock);
                const int bytes = 32 * 1024;
                setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
            });
        }
        http_.Routes().Post(
            "/gie", [this, reading](const httplib::Request&, httplib::Response& response,
                                    const httplib::ContentReader& reader) {
                std::vector<Field> fields;
                const bool read = reader(
                    [&](const httplib::MultipartFormData& field) {
                        fields.push_back({field.name, field.filename, {}});
                        return true;
                    },
                    [&](const char* data, size_t length) {
                        fields.back().content.append(data, length);
                        if (reading.stops) {
                            std::unique_lock lock(http_.Mutex());
                            http_.Hold(lock);
                            return false;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(reading.pauseMs));
                        return true;
                    });
                if (!read) return;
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
