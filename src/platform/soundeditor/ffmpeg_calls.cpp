// The loading of ffmpeg_calls.h: each library by the major version of the headers the engine was
// built with, so that the structures the engine reads are laid out as it expects.
#include "platform/soundeditor/ffmpeg_calls.h"

#include <QLibrary>
#include <type_traits>

namespace SoundEditor::Engine {
namespace {

FfmpegCalls Load() {
    FfmpegCalls calls;
    // The libraries stay loaded for the rest of the run: the objects go with the process.
    QLibrary avformat(QStringLiteral("avformat"), LIBAVFORMAT_VERSION_MAJOR);
    QLibrary avcodec(QStringLiteral("avcodec"), LIBAVCODEC_VERSION_MAJOR);
    QLibrary swresample(QStringLiteral("swresample"), LIBSWRESAMPLE_VERSION_MAJOR);
    QLibrary avutil(QStringLiteral("avutil"), LIBAVUTIL_VERSION_MAJOR);
    for (QLibrary* library : {&avutil, &swresample, &avcodec, &avformat}) {
        if (!library->load()) return calls;
    }
    bool found = true;
    const auto resolve = [&found](QLibrary& library, const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
        found = found && call != nullptr;
    };
    resolve(avformat, "avformat_alloc_context", calls.avformat_alloc_context);
    resolve(avformat, "avformat_open_input", calls.avformat_open_input);
    resolve(avformat, "avformat_find_stream_info", calls.avformat_find_stream_info);
    resolve(avformat, "avformat_close_input", calls.avformat_close_input);
    resolve(avformat, "avformat_alloc_output_context2", calls.avformat_alloc_output_context2);
    resolve(avformat, "avformat_new_stream", calls.avformat_new_stream);
    resolve(avformat, "avformat_write_header", calls.avformat_write_header);
    resolve(avformat, "avformat_free_context", calls.avformat_free_context);
    resolve(avformat, "av_find_best_stream", calls.av_find_best_stream);
    resolve(avformat, "av_read_frame", calls.av_read_frame);
    resolve(avformat, "av_seek_frame", calls.av_seek_frame);
    resolve(avformat, "av_write_frame", calls.av_write_frame);
    resolve(avformat, "av_write_trailer", calls.av_write_trailer);
    resolve(avformat, "avio_open2", calls.avio_open2);
    resolve(avformat, "avio_closep", calls.avio_closep);
    resolve(avformat, "avio_size", calls.avio_size);
    resolve(avformat, "avio_seek", calls.avio_seek);
    resolve(avcodec, "avcodec_version", calls.avcodec_version);
    resolve(avcodec, "avcodec_find_decoder", calls.avcodec_find_decoder);
    resolve(avcodec, "avcodec_find_encoder_by_name", calls.avcodec_find_encoder_by_name);
    resolve(avcodec, "avcodec_alloc_context3", calls.avcodec_alloc_context3);
    resolve(avcodec, "avcodec_free_context", calls.avcodec_free_context);
    resolve(avcodec, "avcodec_parameters_to_context", calls.avcodec_parameters_to_context);
    resolve(avcodec, "avcodec_parameters_from_context", calls.avcodec_parameters_from_context);
    resolve(avcodec, "avcodec_open2", calls.avcodec_open2);
    resolve(avcodec, "avcodec_flush_buffers", calls.avcodec_flush_buffers);
    resolve(avcodec, "avcodec_send_packet", calls.avcodec_send_packet);
    resolve(avcodec, "avcodec_receive_frame", calls.avcodec_receive_frame);
    resolve(avcodec, "avcodec_send_frame", calls.avcodec_send_frame);
    resolve(avcodec, "avcodec_receive_packet", calls.avcodec_receive_packet);
    resolve(avcodec, "av_packet_alloc", calls.av_packet_alloc);
    resolve(avcodec, "av_packet_free", calls.av_packet_free);
    resolve(avcodec, "av_packet_unref", calls.av_packet_unref);
    resolve(avcodec, "av_new_packet", calls.av_new_packet);
    resolve(avcodec, "av_packet_rescale_ts", calls.av_packet_rescale_ts);
    resolve(avcodec, "av_packet_new_side_data", calls.av_packet_new_side_data);
    resolve(avcodec, "av_packet_get_side_data", calls.av_packet_get_side_data);
    resolve(swresample, "swr_alloc_set_opts2", calls.swr_alloc_set_opts2);
    resolve(swresample, "swr_set_matrix", calls.swr_set_matrix);
    resolve(swresample, "swr_init", calls.swr_init);
    resolve(swresample, "swr_convert", calls.swr_convert);
    resolve(swresample, "swr_get_out_samples", calls.swr_get_out_samples);
    resolve(swresample, "swr_free", calls.swr_free);
    resolve(avutil, "av_log_set_level", calls.av_log_set_level);
    resolve(avutil, "av_dict_set", calls.av_dict_set);
    resolve(avutil, "av_dict_free", calls.av_dict_free);
    resolve(avutil, "av_rescale", calls.av_rescale);
    resolve(avutil, "av_rescale_q", calls.av_rescale_q);
    resolve(avutil, "av_channel_layout_default", calls.av_channel_layout_default);
    resolve(avutil, "av_channel_layout_copy", calls.av_channel_layout_copy);
    resolve(avutil, "av_channel_layout_uninit", calls.av_channel_layout_uninit);
    resolve(avutil, "av_frame_alloc", calls.av_frame_alloc);
    resolve(avutil, "av_frame_free", calls.av_frame_free);
    resolve(avutil, "av_frame_get_buffer", calls.av_frame_get_buffer);
    resolve(avutil, "av_opt_set_double", calls.av_opt_set_double);
    resolve(avutil, "av_get_bytes_per_sample", calls.av_get_bytes_per_sample);
    resolve(avutil, "av_sample_fmt_is_planar", calls.av_sample_fmt_is_planar);
    if (!found) return calls;
    // FFmpeg's own messages would go to the terminal: the engine reports through its result
    // codes.
    calls.av_log_set_level(AV_LOG_QUIET);
    calls.loaded = true;
    return calls;
}

}  // namespace

const FfmpegCalls& Av() {
    static const FfmpegCalls calls = Load();
    return calls;
}

}  // namespace SoundEditor::Engine
