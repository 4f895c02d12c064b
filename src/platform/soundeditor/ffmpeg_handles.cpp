// Opening files through libavformat with the local file protocol only: a sound file name that
// came from a datagram must never make the engine open a URL, a device or a playlist's entries.
#include "platform/soundeditor/ffmpeg_handles.h"

#include <QFile>

namespace SoundEditor::Engine {
namespace {

// The sound containers worth opening; a playlist or concatenation format, which would open the
// files it names, is never chosen.
constexpr const char* kSoundFormats =
    "mp3,wav,w64,asf,ogg,flac,mov,aac,aiff,matroska,wv,ape,au,amr,ac3,eac3,dts,caf,mpc,mpc8,tta,"
    "voc";

constexpr unsigned kIndexBytes = 4096;

}  // namespace

void OutputCloser::operator()(AVFormatContext* context) const {
    if (context->pb != nullptr) Av().avio_closep(&context->pb);
    Av().avformat_free_context(context);
}

QByteArray FileUrl(const QString& nativePath) {
    return "file:" + QFile::encodeName(nativePath);
}

InputPtr OpenInput(const QString& nativePath) {
    if (!Av().loaded) return nullptr;
    AVDictionary* options = nullptr;
    Av().av_dict_set(&options, "protocol_whitelist", "file", 0);
    Av().av_dict_set(&options, "format_whitelist", kSoundFormats, 0);
    AVFormatContext* raw = Av().avformat_alloc_context();
    if (raw == nullptr) {
        Av().av_dict_free(&options);
        return nullptr;
    }
    // The files are read straight through: an index of where their packets lie would only grow.
    raw->max_index_size = kIndexBytes;
    const int opened =
        Av().avformat_open_input(&raw, FileUrl(nativePath).constData(), nullptr, &options);
    Av().av_dict_free(&options);
    if (opened < 0) return nullptr;
    InputPtr input(raw);
    if (Av().avformat_find_stream_info(input.get(), nullptr) < 0) return nullptr;
    return input;
}

AVIOContext* OpenOutputFile(const QString& nativePath, int* error) {
    if (!Av().loaded) return nullptr;
    AVDictionary* options = nullptr;
    Av().av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVIOContext* io = nullptr;
    const int opened =
        Av().avio_open2(&io, FileUrl(nativePath).constData(), AVIO_FLAG_WRITE, nullptr, &options);
    Av().av_dict_free(&options);
    if (opened < 0 && error != nullptr) *error = opened;
    return opened < 0 ? nullptr : io;
}

}  // namespace SoundEditor::Engine
