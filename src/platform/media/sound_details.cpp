// The sound details of sound_details.h, read with libavformat: the container's tags (or, where a
// format keeps them on the stream, the sound stream's), its duration and the sound stream's bit
// rate. A short synchronous read: the header and the first packets only.
//
// FFmpeg is loaded at the first read rather than linked: linked, its hundred-odd libraries would
// be loaded (and would cost a good part of the start-up time) at every start of every program.
#include "platform/media/sound_details.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

#include <QFile>
#include <QStringDecoder>
#include <memory>

#include "platform/libraries/loaded_library.h"
#include "platform/text/cp1252.h"

namespace Media {
namespace {

// The sound containers worth opening; a playlist or concatenation format, which would open the
// files it names, is never chosen.
constexpr const char* kSoundFormats =
    "mp3,wav,w64,asf,ogg,flac,mov,aac,aiff,matroska,wv,ape,au,amr,ac3,eac3,dts,caf,mpc,mpc8,tta,"
    "voc";

// The FFmpeg calls this layer makes, from the libraries of the major versions it was built with.
struct Ffmpeg {
    decltype(&avformat_open_input) open_input = nullptr;
    decltype(&avformat_find_stream_info) find_stream_info = nullptr;
    decltype(&av_find_best_stream) find_best_stream = nullptr;
    decltype(&avformat_close_input) close_input = nullptr;
    decltype(&av_dict_set) dict_set = nullptr;
    decltype(&av_dict_get) dict_get = nullptr;
    decltype(&av_dict_free) dict_free = nullptr;
    decltype(&av_strerror) strerror = nullptr;
    decltype(&av_rescale_q) rescale_q = nullptr;
    // Why the libraries could not be used; empty when they can.
    QString error;
};

Ffmpeg Load() {
    Ffmpeg api;
    // The libraries stay loaded for the rest of the run.
    Libraries::Library format("avformat", LIBAVFORMAT_VERSION_MAJOR);
    Libraries::Library util("avutil", LIBAVUTIL_VERSION_MAJOR);
    for (Libraries::Library* library : {&format, &util}) {
        if (!library->Load()) {
            api.error = Libraries::TechnicalText(library->Failure());
            return api;
        }
    }
    format.Resolve("avformat_open_input", api.open_input);
    format.Resolve("avformat_find_stream_info", api.find_stream_info);
    format.Resolve("av_find_best_stream", api.find_best_stream);
    format.Resolve("avformat_close_input", api.close_input);
    util.Resolve("av_dict_set", api.dict_set);
    util.Resolve("av_dict_get", api.dict_get);
    util.Resolve("av_dict_free", api.dict_free);
    util.Resolve("av_strerror", api.strerror);
    util.Resolve("av_rescale_q", api.rescale_q);
    for (const Libraries::Library* library : {&format, &util}) {
        if (!library->Usable()) {
            api.error = Libraries::TechnicalText(library->Failure());
            break;
        }
    }
    return api;
}

const Ffmpeg& Av() {
    static const Ffmpeg api = Load();
    return api;
}

struct ContextCloser {
    void operator()(AVFormatContext* context) const { Av().close_input(&context); }
};
using Context = std::unique_ptr<AVFormatContext, ContextCloser>;

QString ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Tags written by Windows programs are often Windows-1252 rather than UTF-8.
QString TagText(const char* value) {
    const QByteArray bytes(value);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = Cp1252::Decode(bytes);
    return text;
}

QString Tag(const AVFormatContext* context, const AVStream* stream, const char* key) {
    for (const AVDictionary* tags : {context->metadata, stream->metadata}) {
        const AVDictionaryEntry* entry = Av().dict_get(tags, key, nullptr, 0);
        if (entry != nullptr && entry->value != nullptr && entry->value[0] != '\0') {
            return TagText(entry->value);
        }
    }
    return {};
}

}  // namespace

bool ReadSoundDetails(const QString& nativePath, SoundDetails& details, QString& error) {
    details = SoundDetails();
    if (!Av().error.isEmpty()) {
        error = Av().error;
        return false;
    }
    AVDictionary* options = nullptr;
    Av().dict_set(&options, "protocol_whitelist", "file", 0);
    Av().dict_set(&options, "format_whitelist", kSoundFormats, 0);
    // "file:" keeps a colon in the name from being taken for another protocol.
    const QByteArray url = "file:" + QFile::encodeName(nativePath);
    AVFormatContext* raw = nullptr;
    const int opened = Av().open_input(&raw, url.constData(), nullptr, &options);
    Av().dict_free(&options);
    if (opened < 0) {
        error = ErrorText(opened);
        return false;
    }
    const Context context(raw);
    const int found = Av().find_stream_info(context.get(), nullptr);
    if (found < 0) {
        error = ErrorText(found);
        return false;
    }
    const int index = Av().find_best_stream(context.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        error = QStringLiteral("No sound stream");
        return false;
    }
    const AVStream* stream = context->streams[index];
    details.Title = Tag(context.get(), stream, "title");
    details.Artist = Tag(context.get(), stream, "artist");
    details.Album = Tag(context.get(), stream, "album");
    details.Date = Tag(context.get(), stream, "date");
    details.Track = Tag(context.get(), stream, "track");
    details.Genre = Tag(context.get(), stream, "genre");
    details.Comment = Tag(context.get(), stream, "comment");
    details.Copyright = Tag(context.get(), stream, "copyright");
    if (context->duration != AV_NOPTS_VALUE && context->duration >= 0) {
        details.DurationMs = context->duration / (AV_TIME_BASE / 1000);
    } else if (stream->duration != AV_NOPTS_VALUE && stream->duration >= 0) {
        details.DurationMs =
            Av().rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    }
    details.BitRate =
        stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : context->bit_rate;
    if (details.BitRate < 0) details.BitRate = 0;
    return true;
}

}  // namespace Media
