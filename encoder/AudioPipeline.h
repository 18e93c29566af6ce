// The audio stage: a libavfilter graph for -af (volume, channels,
// lavcresample), -srate and the encoder's sample format and frame size,
// followed by the audio encoder. Without an input audio stream it encodes
// silence for the length of the video, so disc formats keep their audio.
#pragma once

#include <memory>

#include "encoder/EncoderOptions.h"
#include "encoder/FFmpegHandles.h"
#include "encoder/InputMedia.h"
#include "encoder/OutputMedia.h"

namespace lumoenc {

class AudioPipeline {
public:
    // Init: opens the encoder, builds the graph, adds the output stream.
    AudioPipeline(const AudioSourceInfo& source, const EncoderOptions& options, OutputMedia& output);
    ~AudioPipeline();
    AudioPipeline(const AudioPipeline&) = delete;
    AudioPipeline& operator=(const AudioPipeline&) = delete;

    // Work: one decoded frame (timestamp in the source's time base).
    void push(AVFrame* frame);
    // The source description of generated silence (stereo, 48 kHz).
    static AudioSourceInfo silenceSource();
    // Work without an input audio stream: silence up to that many seconds.
    void pushSilenceUntil(double seconds);

    // End of stream: drains the graph and the encoder.
    void flush();

    // Seconds of audio encoded so far.
    double position() const;
    int channels() const;
    int sampleRate() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumoenc
