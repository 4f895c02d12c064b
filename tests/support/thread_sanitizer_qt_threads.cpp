// For the thread sanitizer's build only: the threads that Qt starts for itself run unwatched. The
// file dialog's file-information gatherer, the thread pool that draws and converts images, the
// D-Bus connection and the system proxy lookup hand their data to the GUI thread through Qt's own
// locks, which the sanitizer does not see, and the sanitizer keeps no name for the Qt functions
// those threads run; so each would read as a race. The project's code never runs on such a
// thread: its workers are its own (src/platform), started through the C++ library, and watched
// whole, as are the threads of every other library. Every start but Qt's goes on unchanged.
#if defined(__SANITIZE_THREAD__)

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <new>

// The sanitizer's own calls, which its public header does not declare.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

using CreateCall = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct Start {
    void* (*routine)(void*);
    void* argument;
};

void* RunUnwatched(void* given) {
    const Start start = *static_cast<Start*>(given);
    delete static_cast<Start*>(given);
    __tsan_ignore_thread_begin();
    void* const result = start.routine(start.argument);
    // The sanitizer wants the thread watched again before it ends.
    __tsan_ignore_thread_end();
    return result;
}

// Whether the call comes from one of Qt's libraries.
bool FromQt(const void* caller) {
    Dl_info where{};
    return ::dladdr(caller, &where) != 0 && where.dli_fname != nullptr &&
           std::strstr(where.dli_fname, "/libQt6") != nullptr;
}

}  // namespace

// The C library's own declaration. The next definition after the program's is the sanitizer's,
// which follows the thread as it always does.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) noexcept {
    static const auto real = reinterpret_cast<CreateCall>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (!FromQt(__builtin_return_address(0))) return real(thread, attributes, routine, argument);
    auto* start = new (std::nothrow) Start{routine, argument};
    if (start == nullptr) return EAGAIN;
    const int result = real(thread, attributes, &RunUnwatched, start);
    if (result != 0) delete start;
    return result;
}

#endif
