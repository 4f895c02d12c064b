// The RTF reader on hostile shapes of text at 1, 2 and 4 MiB: the time of a whole read into a
// detached document (a note of ours), and the longest stop of the event loop while a shown
// rich-text box takes the text as a text from outside (a news text) and lays it out, beside the
// same figures for an ordinary note of the same size. A time that keeps step with the size is
// linear; the loop's stop is what a user would feel.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/rtf/rich_text_box.h"
#include "platform/rtf/rtf_reader.h"

namespace {

QByteArray Filled(const QByteArray& head, const QByteArray& piece, qsizetype bytes,
                  const QByteArray& tail = "}") {
    QByteArray text = head;
    text.reserve(bytes + piece.size());
    while (text.size() + tail.size() < bytes) text += piece;
    return text + tail;
}

QByteArray Nested(const QByteArray& inner, qsizetype bytes) {
    const qsizetype depth = bytes / (inner.size() + 2);
    return "{\\rtf1 " + ("{" + inner).repeated(depth) + QByteArray(depth, '}') + "}";
}

struct Shape {
    const char* name;
    std::function<QByteArray(qsizetype)> make;
};

const std::vector<Shape> kShapes = {
    {"ordinary note (reference)",
     [](qsizetype n) {
         return Filled("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}",
                       "\\pard\\qj Le titre {\\b phare} de l'album, {\\i sorti} en 2024.\\par ", n);
     }},
    {"nested groups with text", [](qsizetype n) { return Nested("a", n); }},
    {"nested groups with formats", [](qsizetype n) { return Nested("\\b a\\b0 b", n); }},
    {"format at each character", [](qsizetype n) { return Filled("{\\rtf1 ", "{\\b a}{c}", n); }},
    {"paragraph at each character", [](qsizetype n) { return Filled("{\\rtf1 ", "a\\par ", n); }},
    {"one paragraph of words", [](qsizetype n) { return Filled("{\\rtf1 ", "word ", n); }},
    {"plain words, not RTF", [](qsizetype n) { return Filled("", "word ", n, ""); }},
    {"huge control word", [](qsizetype n) { return Filled("{\\rtf1 \\", "a", n); }},
    {"endless \\bin", [](qsizetype n) { return Filled("{\\rtf1 x\\bin999999999 ", "{", n, ""); }},
    {"unbalanced braces", [](qsizetype n) { return Filled("{\\rtf1 x", "{", n, ""); }},
    {"many fonts in turn",
     [](qsizetype n) {
         QByteArray text = "{\\rtf1{\\fonttbl";
         int fonts = 0;
         while (text.size() < n / 2) {
             text += "{\\f" + QByteArray::number(fonts) + " F" + QByteArray::number(fonts) + ";}";
             ++fonts;
         }
         text += "}";
         for (int i = 0; text.size() < n; ++i) text += "\\f" + QByteArray::number(i % fonts) + " a";
         return text + "}";
     }},
};

// The whole read into a detached document, in ms.
qint64 ReadMs(const QByteArray& rtf) {
    QTextDocument doc;
    QElapsedTimer clock;
    clock.start();
    Rtf::Read(rtf, &doc, Rtf::Extent::Whole);
    return clock.elapsed();
}

// The longest stop of the event loop while a shown box takes the text from outside and lays it
// out, in ms.
qint64 LoopStopMs(const QByteArray& rtf) {
    RichTextBox box;
    box.resize(500, 400);
    box.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start();
    QTimer::singleShot(0, [&] { box.SetTextRTF(rtf, Rtf::Extent::Outside); });
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    return std::max(longest, clock.elapsed() - last);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype sizes[] = {qsizetype(1) << 20, qsizetype(2) << 20, qsizetype(4) << 20};
    std::printf("%-30s %26s   %26s\n", "", "whole read (ms), 1/2/4 MiB",
                "loop stop (ms), from outside");
    for (const Shape& shape : kShapes) {
        std::printf("%-30s", shape.name);
        std::vector<qint64> stops;
        for (const qsizetype size : sizes) {
            const QByteArray rtf = shape.make(size);
            std::printf(" %8lld", static_cast<long long>(ReadMs(rtf)));
            stops.push_back(LoopStopMs(rtf));
        }
        std::printf("   ");
        for (const qint64 stop : stops) std::printf(" %8lld", static_cast<long long>(stop));
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
