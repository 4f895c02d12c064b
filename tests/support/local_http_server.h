// An HTTP server of a test on 127.0.0.1 (cpp-httplib on a thread of its own), with a gate where a
// handler holds its answer until the test releases it (at most 20 s), so that a test can act while
// a request is under way, and the bodies of a hostile server: endless, or trickling, the bytes they
// sent counted, and told whole once those answers have ended. The owner sets its routes, then
// starts it; it stops it before the data its handlers use goes.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class LocalHttpServer {
public:
    // An answer cut off halfway: half the body (or of 64 bytes when it has none) is sent, then the
    // connection is closed.
    static void CutOff(httplib::Response& response, const std::string& answerBody,
                       const std::string& contentType) {
        const std::string body = answerBody.empty() ? std::string(64, 'x') : answerBody;
        response.set_content_provider(body.size(), contentType,
                                      [body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset > 0) return false;
                                          sink.write(body.data(), body.size() / 2);
                                          return true;
                                      });
    }

    // How a body goes out: whole; its text sent again and again until the client goes (or 1 GiB);
    // or a few bytes every 100 ms (40 bytes a second) until it is all sent or the client goes.
    enum class Flow { Whole, Endless, Trickle };
    static constexpr size_t kEndlessBound = size_t(1) << 30;
    static constexpr size_t kTrickleBytes = 4;
    static constexpr auto kTrickleStep = std::chrono::milliseconds(100);

    void Send(httplib::Response& response, Flow flow, const std::string& body,
              const std::string& contentType) {
        if (flow == Flow::Whole || body.empty()) {
            response.set_content(body, contentType);
            return;
        }
        const bool endless = flow == Flow::Endless;
        {
            std::lock_guard lock(flowMutex_);
            ++flowing_;
        }
        // The server lets the answer go once its body has ended, whichever way; a copy of the
        // answer, if one is made, does not end it twice.
        auto ended = std::make_shared<std::atomic<bool>>(false);
        response.set_chunked_content_provider(
            contentType,
            [this, body, endless](size_t offset, httplib::DataSink& sink) {
                const size_t bound = endless ? kEndlessBound : body.size();
                if (stopping_ || offset >= bound) {
                    sink.done();
                    return true;
                }
                const size_t size =
                    endless ? body.size() : std::min(kTrickleBytes, body.size() - offset);
                if (!endless) std::this_thread::sleep_for(kTrickleStep);
                if (!sink.write(body.data() + (endless ? 0 : offset), size)) return false;
                flowed_ += size;
                return true;
            },
            [this, ended](bool) {
                if (ended->exchange(true)) return;
                {
                    std::lock_guard lock(flowMutex_);
                    --flowing_;
                }
                flowEnded_.notify_all();
            });
    }
    // The body bytes that endless and trickling answers have sent so far.
    size_t FlowedBytes() const { return flowed_; }
    // The same once every such answer has ended (the client gone, or the body all out), so that
    // no write that reached the client is still to be counted; waited for at most 20 s.
    size_t FlowedBytesOnceEnded() {
        std::unique_lock lock(flowMutex_);
        flowEnded_.wait_for(lock, std::chrono::seconds(20), [this] { return flowing_ == 0; });
        return flowed_;
    }

    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return server_; }

    // Answers from now on, on a free port of 127.0.0.1.
    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    int Port() const { return port_; }

    // The handlers' shared data is guarded by this mutex; Hold waits at the gate with it.
    std::mutex& Mutex() { return mutex_; }
    void Hold(std::unique_lock<std::mutex>& lock) {
        released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    void Stop() {
        if (!thread_.joinable()) return;
        stopping_ = true;
        Release();
        server_.stop();
        thread_.join();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::atomic<bool> stopping_ = false;  // the bodies still flowing end
    std::atomic<size_t> flowed_ = 0;
    // The endless and trickling answers not ended yet.
    std::mutex flowMutex_;
    std::condition_variable flowEnded_;
    int flowing_ = 0;
};
