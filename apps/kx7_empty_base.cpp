// KX7_EmptyBase: makes an empty station database for a number of stations in a data folder given
// in Windows form (under KX7_ROOT, as every path of the suite), optionally with a few sample
// records, and prints what it made.
//   KX7_EmptyBase <data folder> <stations> [--samples]
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include "database/empty_base.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"

namespace {

int Usage(QTextStream& err) {
    err << "Usage: KX7_EmptyBase <data folder, Windows form> <stations 1-10> [--samples]\n"
        << "  example: KX7_EmptyBase \"C:\\BTRieve\\Data\\\" 2 --samples\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = QCoreApplication::arguments().mid(1);
    const bool withSamples = args.removeAll(QStringLiteral("--samples")) > 0;
    if (args.size() != 2) return Usage(err);
    bool isNumber = false;
    const int stations = args[1].toInt(&isNumber);
    if (!isNumber) return Usage(err);

    // Nobody answers a box here: a report is printed and the work goes on.
    MsgBox::SetAnswerer([&err](const MsgBox::Request& request) {
        err << request.title << ": " << request.text << "\n";
        err.flush();
        return MsgBox::Answer::Abort;
    });

    const EmptyBase::Outcome outcome = EmptyBase::Create(args[0], stations, withSamples);
    out << "Root: " << Paths::Root() << "\n";
    for (const QString& file : outcome.Files) {
        // A file kept by a database server has no file of its own on this computer.
        const QString native = Paths::ToNative(file);
        out << "Created: " << file << "  ("
            << (QFile::exists(native) ? native : QStringLiteral("on its database server")) << ")\n";
    }
    for (const QString& record : outcome.Records) out << "Sample: " << record << "\n";
    out.flush();
    if (!outcome.Ok) {
        err << "Error: " << outcome.Error << "\n";
        return 1;
    }
    out << outcome.Files.size() << " files made for " << stations << " station(s)"
        << (withSamples ? ", with samples" : "") << "\n";
    return 0;
}
