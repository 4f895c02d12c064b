// The libraries taken at their first use instead of being linked (libpq, libcurl, FFmpeg, SDL):
// their loading, and one account of a library that cannot be used, so that every loader says the
// same things the same way: the user what to install, the log why the loader refused.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace Libraries {

// When this environment variable names a folder, the libraries are looked for there instead of
// in the system's folders: the tests name an empty one to run as on a computer without them.
inline constexpr char kFolderVariable[] = "KX7_LIBRARY_DIR";

// A library that could not be used.
struct LoadFailure {
    QString library;  // its file: "libpq.so.5"
    QString package;  // the Debian package that installs it: "libpq5"
    QString loss;     // what the program cannot do without it, in French; may be empty
    QString reason;   // the loader's words (dlerror()), or the start-up call that failed
};

// What the user is told, in French: the library, what cannot be done and the package to install.
QString UserText(const LoadFailure& failure);
// The technical account: "Library libpq.so.5 not loaded (Debian package libpq5): " and the reason.
QString TechnicalText(const LoadFailure& failure);

// One library, by the soname "lib<name>.so.<version>". Once loaded it stays loaded for the rest
// of the run: the objects made with it live in it. Its first failure is kept among Failures().
class Library {
public:
    Library(const char* name, int version);

    // False when the library cannot be loaded.
    bool Load();
    // The function named symbol, nullptr when the library lacks it (which makes it unusable).
    template <class Function>
    void Resolve(const char* symbol, Function& function) {
        function = reinterpret_cast<Function>(Symbol(symbol));
    }
    // Makes the library unusable for a reason found by its caller (its start-up call failed).
    void Fail(const QString& reason);
    // Loaded, every function asked for found, and not failed since.
    bool Usable() const { return handle_ != nullptr && !failed_; }
    // The first failure; empty texts while there is none.
    const LoadFailure& Failure() const { return failure_; }

private:
    void* Symbol(const char* symbol);

    QString name_;
    int version_;
    QString file_;
    void* handle_ = nullptr;
    bool failed_ = false;
    LoadFailure failure_;
};

// The libraries of the run that could not be used, each once, in the order found.
std::vector<LoadFailure> Failures();

// Runs on the application's thread, through its event loop, after each failure found, whatever
// thread found it: the program's teller of the failures. Returns the notice replaced.
using FailureNotice = std::function<void()>;
FailureNotice SetFailureNotice(FailureNotice notice);

}  // namespace Libraries
