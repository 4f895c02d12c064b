// The loading of loaded_library.h, with dlopen: the loader's own words (dlerror()) are what the
// log keeps of a library that cannot be loaded or lacks a function.
#include "platform/libraries/loaded_library.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <utility>

#include "platform/eventloop/handed_over.h"

namespace Libraries {
namespace {

// What the program cannot do without each library, by the name of its soname.
struct Loss {
    const char* name;
    const char* text;
};
constexpr const char* kSoundLoss = "les fichiers son ne peuvent être ni lus ni écrits";
constexpr Loss kLosses[] = {
    {"pq", "les bases de données gardées sur un serveur ne sont pas accessibles"},
    {"curl", "aucun envoi ni téléchargement (FTP, HTTP) n'est possible"},
    {"avformat", kSoundLoss},
    {"avcodec", kSoundLoss},
    {"swresample", kSoundLoss},
    {"avutil", kSoundLoss},
    {"SDL2-2.0", "aucun son ne peut être écouté"},
};

QString LossOf(const QString& name) {
    for (const Loss& loss : kLosses) {
        if (name == QLatin1String(loss.name)) return QString::fromUtf8(loss.text);
    }
    return {};
}

// Debian names a library's package after its soname: "lib<name><version>", with a hyphen
// between them when the name ends in a digit ("libsdl2-2.0-0").
QString PackageOf(const QString& name, int version) {
    const bool hyphen = !name.isEmpty() && name.back().isDigit();
    return QStringLiteral("lib") + name.toLower() + (hyphen ? QStringLiteral("-") : QString()) +
           QString::number(version);
}

struct Registry {
    std::mutex mutex;
    std::vector<LoadFailure> failures;
    FailureNotice notice;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void Record(const LoadFailure& failure) {
    Registry& registry = TheRegistry();
    FailureNotice notice;
    {
        std::lock_guard lock(registry.mutex);
        for (const LoadFailure& known : registry.failures) {
            if (known.library == failure.library) return;
        }
        registry.failures.push_back(failure);
        notice = registry.notice;
    }
    // Queued even on the application's thread: a library is loaded in the middle of a call (the
    // record manager's, under its lock), where a box and the events it runs have no place.
    QCoreApplication* application = QCoreApplication::instance();
    // The teller is the one in place when the application's thread takes the news.
    if (notice && application != nullptr) {
        EventLoop::PostTo(application, [] {
            FailureNotice teller;
            {
                std::lock_guard lock(TheRegistry().mutex);
                teller = TheRegistry().notice;
            }
            if (teller) teller();
        });
    }
}

}  // namespace

QString UserText(const LoadFailure& failure) {
    QString text = QStringLiteral("La bibliothèque ") + failure.library +
                   QStringLiteral(" est absente ou inutilisable");
    if (!failure.loss.isEmpty()) text += QStringLiteral(" : ") + failure.loss;
    return text + QStringLiteral(".\n\nInstallez le paquet Debian « ") + failure.package +
           QStringLiteral(" », puis relancez le programme.");
}

QString TechnicalText(const LoadFailure& failure) {
    return QStringLiteral("Library ") + failure.library +
           QStringLiteral(" not loaded (Debian package ") + failure.package +
           QStringLiteral("): ") + failure.reason;
}

Library::Library(const char* name, int version)
    : name_(QString::fromLatin1(name)),
      version_(version),
      file_(QStringLiteral("lib") + name_ + QStringLiteral(".so.") + QString::number(version)) {}

bool Library::Load() {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    const QString path = folder.isEmpty() ? file_ : folder + u'/' + file_;
    handle_ = ::dlopen(path.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
    if (handle_ == nullptr) Fail(QString::fromLocal8Bit(::dlerror()));
    return handle_ != nullptr;
}

void* Library::Symbol(const char* symbol) {
    if (handle_ == nullptr) return nullptr;
    ::dlerror();
    void* found = ::dlsym(handle_, symbol);
    if (found == nullptr) Fail(QString::fromLocal8Bit(::dlerror()));
    return found;
}

void Library::Fail(const QString& reason) {
    if (failed_) return;
    failed_ = true;
    failure_.library = file_;
    failure_.package = PackageOf(name_, version_);
    failure_.loss = LossOf(name_);
    failure_.reason = reason;
    Record(failure_);
}

std::vector<LoadFailure> Failures() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.failures;
}

FailureNotice SetFailureNotice(FailureNotice notice) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return std::exchange(registry.notice, std::move(notice));
}

}  // namespace Libraries
