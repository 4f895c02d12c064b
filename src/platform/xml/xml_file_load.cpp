// The worker-thread load of xml_file_load.h. The worker owns a share of the load's state, so an
// abandoned load costs the caller nothing: the last of the two to let go frees the document.
#include "platform/xml/xml_file_load.h"

#include <QFile>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

namespace XmlFile {

struct Load::Shared {
    std::atomic<bool> done = false;
    Loaded loaded;  // the worker's until done, the caller's after
};

namespace {

void Read(const QString& nativePath, unsigned options, Loaded& loaded) {
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return;
    const pugi::xml_parse_result result =
        loaded.doc.load_buffer(bytes.constData(), size_t(bytes.size()), options);
    loaded.outcome = result && loaded.doc.document_element() ? Outcome::Parsed : Outcome::NotXml;
    if (loaded.outcome == Outcome::NotXml) loaded.doc.reset();
    loaded.bytes = std::move(bytes);
}

}  // namespace

Load::Load(const QString& nativePath, unsigned options) : shared_(std::make_shared<Shared>()) {
    auto work = [shared = shared_, nativePath, options] {
        Read(nativePath, options, shared->loaded);
        shared->done.store(true, std::memory_order_release);
    };
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the caller's thread does the work.
        work();
    }
}

Load::~Load() = default;

bool Load::Done() const {
    return shared_->done.load(std::memory_order_acquire);
}

Loaded& Load::Result() {
    return shared_->loaded;
}

}  // namespace XmlFile
