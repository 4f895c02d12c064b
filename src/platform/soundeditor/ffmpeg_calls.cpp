// The loading of ffmpeg_calls.h: each library by the major version of the headers the engine was
// built with, so that the structures the engine reads are laid out as it expects.
#include "platform/soundeditor/ffmpeg_calls.h"

#include "platform/libraries/loaded_library.h"

namespace SoundEditor::Engine {
namespace {

using Libraries::Library;

// Fills one table of FFmpeg function pointers at run time and hands the same table to every
// caller. The first call to Av runs Load, which loads the four libraries, has ResolveAll look up
// each function by name in the library that exports it, checks that each library is usable, and
// only then marks the table loaded. A failure on the way returns the table with loaded still
// false, and that answer is kept for the rest of the run. Callers must therefore test loaded
// before they call through a pointer.
void ResolveAll(Library& avformat, Library& avcodec, Library& swresample, Library& avutil,
                FfmpegCalls& calls) {
    // The compiler does not compare the quoted name with the member beside it, so the two must be
    // kept alike by hand. A member added to FfmpegCalls without a line here would stay null even
    // though loaded becomes true.
    avformat.Resolve("avformat_alloc_context", calls.avformat_alloc_context);
    avformat.Resolve("avformat_open_input", calls.avformat_open_input);
    avformat.Resolve("avformat_find_stream_info", calls.avformat_find_stream_info);
    avformat.Resolve("avformat_close_input", calls.avformat_close_input);
    avformat.Resolve("avformat_alloc_output_context2", calls.avformat_alloc_output_context2);
    avformat.Resolve("avformat_new_stream", calls.avformat_new_stream);
    avformat.Resolve("avformat_write_header", calls.avformat_write_header);
    avformat.Resolve("avformat_free_context", calls.avformat_free_context);
    avformat.Resolve("av_find_best_stream", calls.av_find_best_stream);
    avformat.Resolve("av_read_frame", calls.av_read_frame);
    avformat.Resolve("av_seek_frame", calls.av_seek_frame);
    avformat.Resolve("av_write_frame", calls.av_write_frame);
    avformat.Resolve("av_write_trailer", calls.av_write_trailer);
    avformat.Resolve("avio_open2", calls.avio_open2);
    avformat.Resolve("avio_closep", calls.avio_closep);
    avformat.Resolve("avio_size", calls.avio_size);
    avformat.Resolve("avio_seek", calls.avio_seek);
    avcodec.Resolve("avcodec_version", calls.avcodec_version);
    avcodec.Resolve("avcodec_find_decoder", calls.avcodec_find_decoder);
    avcodec.Resolve("avcodec_find_encoder_by_name", calls.avcodec_find_encoder_by_name);
    avcodec.Resolve("avcodec_alloc_context3", calls.avcodec_alloc_context3);
    avcodec.Resolve("avcodec_free_context", calls.avcodec_free_context);
    avcodec.Resolve("avcodec_parameters_to_context", calls.avcodec_parameters_to_context);
    avcodec.Resolve("avcodec_parameters_from_context", calls.avcodec_parameters_from_context);
    avcodec.Resolve("avcodec_open2", calls.avcodec_open2);
    avcodec.Resolve("avcodec_flush_buffers", calls.avcodec_flush_buffers);
    avcodec.Resolve("avcodec_send_packet", calls.avcodec_send_packet);
    avcodec.Resolve("avcodec_receive_frame", calls.avcodec_receive_frame);
    avcodec.Resolve("avcodec_send_frame", calls.avcodec_send_frame);
    avcodec.Resolve("avcodec_receive_packet", calls.avcodec_receive_packet);
    // The packet functions carry the general av_ prefix but are exported by libavcodec, so they
    // are looked up there and not in libavutil.
    avcodec.Resolve("av_packet_alloc", calls.av_packet_alloc);
    avcodec.Resolve("av_packet_free", calls.av_packet_free);
    avcodec.Resolve("av_packet_unref", calls.av_packet_unref);
    avcodec.Resolve("av_new_packet", calls.av_new_packet);
    avcodec.Resolve("av_packet_rescale_ts", calls.av_packet_rescale_ts);
    avcodec.Resolve("av_packet_new_side_data", calls.av_packet_new_side_data);
    avcodec.Resolve("av_packet_get_side_data", calls.av_packet_get_side_data);
    swresample.Resolve("swr_alloc_set_opts2", calls.swr_alloc_set_opts2);
    swresample.Resolve("swr_set_matrix", calls.swr_set_matrix);
    swresample.Resolve("swr_init", calls.swr_init);
    swresample.Resolve("swr_convert", calls.swr_convert);
    swresample.Resolve("swr_get_out_samples", calls.swr_get_out_samples);
    swresample.Resolve("swr_free", calls.swr_free);
    avutil.Resolve("av_log_set_level", calls.av_log_set_level);
    avutil.Resolve("av_dict_set", calls.av_dict_set);
    avutil.Resolve("av_dict_free", calls.av_dict_free);
    avutil.Resolve("av_rescale", calls.av_rescale);
    avutil.Resolve("av_rescale_q", calls.av_rescale_q);
    avutil.Resolve("av_channel_layout_default", calls.av_channel_layout_default);
    avutil.Resolve("av_channel_layout_copy", calls.av_channel_layout_copy);
    avutil.Resolve("av_channel_layout_uninit", calls.av_channel_layout_uninit);
    avutil.Resolve("av_frame_alloc", calls.av_frame_alloc);
    avutil.Resolve("av_frame_free", calls.av_frame_free);
    avutil.Resolve("av_frame_get_buffer", calls.av_frame_get_buffer);
    avutil.Resolve("av_opt_set_double", calls.av_opt_set_double);
    avutil.Resolve("av_get_bytes_per_sample", calls.av_get_bytes_per_sample);
    avutil.Resolve("av_sample_fmt_is_planar", calls.av_sample_fmt_is_planar);
}

// Returns the table by value on every path; loaded tells a complete table from one given up
// partway.
FfmpegCalls Load() {
    FfmpegCalls calls;
    // The libraries stay loaded for the rest of the run: the objects go with the process.
    Library avformat("avformat", LIBAVFORMAT_VERSION_MAJOR);
    Library avcodec("avcodec", LIBAVCODEC_VERSION_MAJOR);
    Library swresample("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    Library avutil("avutil", LIBAVUTIL_VERSION_MAJOR);
    // Dependencies go first: the other three libraries rest on avutil, and avformat rests on
    // avcodec as well.
    for (Library* library : {&avutil, &swresample, &avcodec, &avformat}) {
        // Nothing has been resolved yet, so the table goes back with every pointer null.
        if (!library->Load()) return calls;
    }
    ResolveAll(avformat, avcodec, swresample, avutil, calls);
    // Checked only after ResolveAll, so that the lookups count as well as the loading. A table
    // returned from here may hold some valid pointers, which is why a single non-null pointer
    // proves nothing about the rest.
    for (const Library* library : {&avutil, &swresample, &avcodec, &avformat}) {
        if (!library->Usable()) return calls;
    }
    // FFmpeg's own messages would go to the terminal: the engine reports through its result
    // codes.
    calls.av_log_set_level(AV_LOG_QUIET);
    // Set last, once no step that can fail remains.
    calls.loaded = true;
    return calls;
}

}  // namespace

const FfmpegCalls& Av() {
    // C++ initialises a local static once: threads that arrive during the first call wait for Load
    // to finish, and later calls only read the constant table, without a lock of their own.
    static const FfmpegCalls calls = Load();
    return calls;
}

}  // namespace SoundEditor::Engine
