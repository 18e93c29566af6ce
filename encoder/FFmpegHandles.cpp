#include "encoder/FFmpegHandles.h"

#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace lumoenc {

void InputFormatCloser::operator()(AVFormatContext* context) const
{
    avformat_close_input(&context);
}

void CodecContextFree::operator()(AVCodecContext* context) const
{
    // The libraries leave a second pass's analysis text to whoever set it.
    if (context)
        av_freep(&context->stats_in);
    avcodec_free_context(&context);
}

void FrameFree::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void PacketFree::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FilterGraphFree::operator()(AVFilterGraph* graph) const
{
    avfilter_graph_free(&graph);
}

void FilterInOutFree::operator()(AVFilterInOut* list) const
{
    avfilter_inout_free(&list);
}

void DictionaryFree::operator()(AVDictionary* dictionary) const
{
    av_dict_free(&dictionary);
}

void linkFilterGraph(AVFilterGraph* graph, const std::string& description, AVFilterContext* source, AVFilterContext* sink,
                     const std::string& what)
{
    FilterInOutPtr outputs(avfilter_inout_alloc());
    FilterInOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        throw EncoderError("out of memory (" + what + ")");
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    AVFilterInOut* in = inputs.release();
    AVFilterInOut* out = outputs.release();
    const int result = avfilter_graph_parse_ptr(graph, description.c_str(), &in, &out, nullptr);
    // The parser hands back what it did not link; ours to free either way.
    inputs.reset(in);
    outputs.reset(out);
    check(result, "cannot set up the " + what + " '" + description + "'");
    check(avfilter_graph_config(graph, nullptr), "cannot set up the " + what + " '" + description + "'");
}

FramePtr makeFrame()
{
    FramePtr frame(av_frame_alloc());
    if (!frame)
        throw EncoderError("out of memory (frame)");
    return frame;
}

PacketPtr makePacket()
{
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        throw EncoderError("out of memory (packet)");
    return packet;
}

namespace {

// Some library messages come once a packet (the MPEG muxer's buffer
// underflows): the first few of each kind are shown, the rest left out, so
// standard error stays readable and small. FFmpeg's callback has no user
// data, so the counts live here.
void logSomeOfEachKind(void* context, int level, const char* format, va_list arguments)
{
    constexpr int Kinds = 64;
    constexpr int Shown = 5;
    static std::mutex counting;
    static const char* kinds[Kinds] = {};
    static int counts[Kinds] = {};
    if (level > av_log_get_level())
        return;
    {
        std::lock_guard<std::mutex> lock(counting);
        int slot = 0;
        while (slot < Kinds && kinds[slot] && kinds[slot] != format)
            ++slot;
        if (slot < Kinds) {
            kinds[slot] = format;
            const int seen = ++counts[slot];
            if (seen == Shown + 1)
                std::fprintf(stderr, "(more library messages like the last are left out)\n");
            if (seen > Shown)
                return;
        }
    }
    av_log_default_callback(context, level, format, arguments);
}

}  // namespace

void configureLibraries()
{
    int level = AV_LOG_ERROR;
    if (const char* wanted = std::getenv("LUMOENC_LOGLEVEL")) {
        const std::string name = wanted;
        level = name == "debug" ? AV_LOG_DEBUG
                : name == "verbose" ? AV_LOG_VERBOSE
                : name == "info"    ? AV_LOG_INFO
                : name == "warning" ? AV_LOG_WARNING
                : name == "quiet"   ? AV_LOG_QUIET
                                    : AV_LOG_ERROR;
    }
    av_log_set_level(level);
    if (level <= AV_LOG_WARNING)
        av_log_set_callback(logSomeOfEachKind);
    // SVT-AV1 logs on its own, from its environment variable: errors only,
    // unless asked for more.
    const char* svtLevel = level >= AV_LOG_INFO ? "3" : level >= AV_LOG_WARNING ? "2" : "1";
    ::setenv("SVT_LOG", svtLevel, 0);
}

std::string ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int check(int code, const std::string& what)
{
    if (code < 0)
        throw EncoderError(what + ": " + ffmpegError(code));
    return code;
}

}  // namespace lumoenc
