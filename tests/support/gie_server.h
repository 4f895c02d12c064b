// A fake of the radio group's podcast server on 127.0.0.1 (cpp-httplib on a thread of the test):
// it records the form fields of every post in the order they arrive and answers each with the
// given status and body; a silent server holds its answer back until the test ends.
#pragma once

#include <httplib.h>

#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class GieServer {
public:
    struct Field {
        std::string name;
        std::string filename;
        std::string content;
    };

    explicit GieServer(int status, std::string answer = "OK", bool silent = false)
        : status_(status), answer_(std::move(answer)), silent_(silent) {
        server_.Post("/gie", [this](const httplib::Request&, httplib::Response& response,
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
            std::unique_lock lock(mutex_);
            posts_.push_back(fields);
            if (silent_) {
                released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
            }
            response.status = status_;
            response.set_content(answer_, "text/plain; charset=utf-8");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~GieServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    GieServer(const GieServer&) = delete;
    GieServer& operator=(const GieServer&) = delete;

    int Port() const { return port_; }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/gie").arg(port_); }
    // The fields of every post so far, in the order the posts came.
    std::vector<std::vector<Field>> Posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    int status_;
    std::string answer_;
    bool silent_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::vector<std::vector<Field>> posts_;
};
