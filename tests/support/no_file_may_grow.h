// A full disk, as far as this process is concerned: while an instance lives, every write that
// would make a file longer fails (EFBIG), whoever runs the test (permissions do not stop root).
// Keep it to the one call under test: the log cannot be written meanwhile either.
#pragma once

#include <sys/resource.h>

#include <csignal>

class NoFileMayGrow {
public:
    NoFileMayGrow() {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit none = previous_;
        none.rlim_cur = 0;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        active_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoFileMayGrow() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    NoFileMayGrow(const NoFileMayGrow&) = delete;
    NoFileMayGrow& operator=(const NoFileMayGrow&) = delete;

    // Whether the limit is in force.
    bool Active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};
