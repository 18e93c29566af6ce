// Owning handles for the FFmpeg objects that the encoder's stages pass to each
// other. Only forward declarations here: the FFmpeg headers stay in the .cpp
// files that wrap the libraries.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVFilterGraph;
struct AVFilterInOut;
struct AVFilterContext;
struct AVDictionary;

namespace lumoenc {

struct InputFormatCloser {
    void operator()(AVFormatContext* context) const;
};
struct CodecContextFree {
    void operator()(AVCodecContext* context) const;
};
struct FrameFree {
    void operator()(AVFrame* frame) const;
};
struct PacketFree {
    void operator()(AVPacket* packet) const;
};
struct FilterGraphFree {
    void operator()(AVFilterGraph* graph) const;
};

struct FilterInOutFree {
    void operator()(AVFilterInOut* list) const;
};
struct DictionaryFree {
    void operator()(AVDictionary* dictionary) const;
};

using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphFree>;
using FilterInOutPtr = std::unique_ptr<AVFilterInOut, FilterInOutFree>;
using DictionaryPtr = std::unique_ptr<AVDictionary, DictionaryFree>;

// Links the graph description between a graph's source and sink filters
// (avfilter_graph_parse_ptr) and configures the graph.
void linkFilterGraph(AVFilterGraph* graph, const std::string& description, AVFilterContext* source, AVFilterContext* sink,
                     const std::string& what);

FramePtr makeFrame();
PacketPtr makePacket();

// Sets up the libraries' logging: their errors go to the standard error
// stream, their chatter does not (LUMOENC_LOGLEVEL=debug|verbose|info|warning
// shows more).
void configureLibraries();

// The text of an FFmpeg error code.
std::string ffmpegError(int code);

// A failure of a stage: the message says why, for the standard error stream.
class EncoderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EncoderError with "what: <FFmpeg's reason>" when code is negative.
int check(int code, const std::string& what);

// A rational number without the FFmpeg type, for the stage interfaces.
struct Ratio {
    int num = 0;
    int den = 1;
    bool valid() const { return num > 0 && den > 0; }
    double value() const { return den ? static_cast<double>(num) / den : 0.0; }
};

}  // namespace lumoenc
