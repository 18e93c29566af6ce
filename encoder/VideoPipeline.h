// The video stage: a libavfilter graph for the -vf chain (scale, expand,
// harddup), the output frame rate (-ofps), the aspect ratio and the
// encoder's pixel format, followed by the video encoder. Frames go in with
// push(); packets go out to the OutputMedia; flush() ends the stream.
#pragma once

#include <memory>

#include "encoder/EncoderOptions.h"
#include "encoder/FFmpegHandles.h"
#include "encoder/InputMedia.h"
#include "encoder/OutputMedia.h"

namespace lumoenc {

class VideoPipeline {
public:
    // Init: builds the graph, opens the encoder, adds the output stream.
    VideoPipeline(const VideoSourceInfo& source, const EncoderOptions& options, OutputMedia& output);
    ~VideoPipeline();
    VideoPipeline(const VideoPipeline&) = delete;
    VideoPipeline& operator=(const VideoPipeline&) = delete;

    // Work: one decoded frame (timestamp in the source's time base).
    void push(AVFrame* frame);
    // End of stream: drains the graph and the encoder.
    void flush();

    // Seconds of output encoded so far.
    double position() const;
    long long framesEncoded() const;
    // The output stream the pictures go to.
    int streamIndex() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumoenc
