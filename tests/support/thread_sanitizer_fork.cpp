// For the thread sanitizer's build only: the child in which Qt starts a program, made a child
// that the sanitizer knows. Qt starts every program in a child that shares the parent's memory
// until the program runs (clone with CLONE_VM and CLONE_VFORK). The sanitizer knows nothing of
// such a child: the library calls the child makes run the sanitizer's bookkeeping on the state of
// the parent's thread, which the parent finds changed when it goes on, and from then on it misses
// the locks that order the parent's threads and reports races where there are none. Here such a
// clone becomes a fork, which the sanitizer follows: the child works on its own copy of memory and
// reports a failed start through Qt's pipe as before, and the parent gets the descriptor of the
// child's process it asked for. Every other clone goes to the C library unchanged.
#if defined(__SANITIZE_THREAD__)

#include <dlfcn.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace {

using CloneCall = int (*)(int (*)(void*), void*, int, void*, ...);

// The memory-sharing child Qt asks for, and nothing beyond what a fork and a process descriptor
// give.
bool IsSharedChild(int flags) {
    constexpr int kShared = CLONE_VM | CLONE_VFORK;
    return (flags & kShared) == kShared && (flags & CSIGNAL) == SIGCHLD &&
           (flags & ~(kShared | CLONE_PIDFD | CSIGNAL)) == 0;
}

}  // namespace

// The C library's own declaration, with the arguments that follow arg (the parent's and the
// child's thread id places, the child's thread storage) read as the library would; a caller that
// passes fewer leaves them unread by the flags it gives.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) noexcept {
    va_list more;
    va_start(more, arg);
    auto* parentTid = va_arg(more, pid_t*);
    void* tls = va_arg(more, void*);
    auto* childTid = va_arg(more, pid_t*);
    va_end(more);
    if (!IsSharedChild(flags)) {
        static const auto real = reinterpret_cast<CloneCall>(::dlsym(RTLD_NEXT, "clone"));
        return real(fn, stack, flags, arg, parentTid, tls, childTid);
    }
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(fn(arg));
    if (pid < 0 || (flags & CLONE_PIDFD) == 0) return pid;
    const auto descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0) {
        // The caller could not see the child end: it is ended here and the start fails.
        const int why = errno;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        errno = why;
        return -1;
    }
    *parentTid = descriptor;
    return pid;
}

#endif
