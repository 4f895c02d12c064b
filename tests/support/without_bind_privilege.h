// The calling thread without the privilege of listening on ports below 1024 while an instance
// lives, so that a test run as root sees what another user sees. Linux keeps capabilities per
// thread and the programs bind their sockets on the GUI thread: only the test's own thread loses
// it, and it gets it back at the end, since the privilege stays permitted.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class WithoutBindPrivilege {
public:
    WithoutBindPrivilege() {
        if (syscall(SYS_capget, &header_, had_) != 0) {
            why_ = std::string("capget: ") + strerror(errno);
            return;
        }
        __user_cap_data_struct without[kWords];
        memcpy(without, had_, sizeof without);
        without[CAP_NET_BIND_SERVICE / 32].effective &= ~(1u << (CAP_NET_BIND_SERVICE % 32));
        if (syscall(SYS_capset, &header_, without) != 0) {
            why_ = std::string("capset: ") + strerror(errno);
            return;
        }
        dropped_ = true;
    }
    ~WithoutBindPrivilege() {
        if (dropped_) syscall(SYS_capset, &header_, had_);
    }
    WithoutBindPrivilege(const WithoutBindPrivilege&) = delete;
    WithoutBindPrivilege& operator=(const WithoutBindPrivilege&) = delete;

    // Why the privilege could not be dropped; empty when it was.
    const std::string& Why() const { return why_; }

private:
    static constexpr int kWords = _LINUX_CAPABILITY_U32S_3;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct had_[kWords] = {};
    bool dropped_ = false;
    std::string why_;
};
