// An XML file read and parsed on a worker thread, so that the thread that asked for it keeps
// turning its event loop while a large answer is read. The caller polls Done() from its own
// thread (through its wait that keeps the loop running) and then takes the result.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <pugixml.hpp>

namespace XmlFile {

enum class Outcome {
    Parsed,      // a document with a root element
    Unreadable,  // the file could not be opened or read
    NotXml,      // read, but not a document with a root element
};

struct Loaded {
    Outcome outcome = Outcome::Unreadable;
    pugi::xml_document doc;  // when Parsed
    QByteArray bytes;        // the file's bytes, once read
};

// One load: the worker starts with the object, reads only the path and the options it was handed,
// and shares nothing else with the caller. An object destroyed before its load is done abandons
// it: the worker stops at its next step and drops what it read, and the caller is not held.
class Load {
public:
    // What the worker and the caller share.
    struct Shared;

    // nativePath: a path of this system; options: pugixml's parse options.
    Load(const QString& nativePath, unsigned options);
    ~Load();
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // The worker has finished; Result() may be read from then on.
    bool Done() const;
    // Only once Done(): the caller's to use or move from.
    Loaded& Result();

private:
    std::shared_ptr<Shared> shared_;
};

// Stops every load under way, abandoned or not, and waits for their workers to end: a load still
// waited for is then done, its file unread. True when all ended within boundMs; a worker that did
// not (it was in the parser, which cannot be stopped) is left running. The program's end does
// this on its own once main has returned, so that no worker outlives the program's objects.
bool EndAllLoads(int boundMs);

}  // namespace XmlFile
