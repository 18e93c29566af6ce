// The demultiplexing and decoding stage: opens the input, reports its media
// facts, and hands decoded video and audio frames to the next stages, with
// timestamps that start at 0 for the earliest stream.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "encoder/FFmpegHandles.h"

namespace lumoenc {

struct MediaFacts {
    double duration = 0;     // seconds, 0 when unknown
    int width = 0;           // as displayed: after the source's rotation
    int height = 0;
    double frameRate = 0;    // frames per second, 0 when unknown
    bool hasVideo = false;
    bool hasAudio = false;
};

struct VideoSourceInfo {
    int width = 0;
    int height = 0;
    int pixelFormat = -1;    // AVPixelFormat
    Ratio sampleAspect;      // 0/1 when unknown
    Ratio timeBase;
    Ratio frameRate;         // guessed; invalid when unknown
    int rotation = 0;        // degrees to turn clockwise for display: 0, 90, 180, 270
    // Colour description (AVColorPrimaries, AVColorTransferCharacteristic,
    // AVColorSpace, AVColorRange); the libraries' "unspecified" when unknown.
    int colorPrimaries = 2;
    int colorTransfer = 2;
    int colorSpace = 2;
    int colorRange = 0;
};

struct AudioSourceInfo {
    int sampleRate = 0;
    int sampleFormat = -1;   // AVSampleFormat
    int channels = 0;
    std::string channelLayout;  // FFmpeg's description ("stereo", "5.1", "3 channels")
    Ratio timeBase;
};

enum class StreamType { Video, Audio };

class InputMedia {
public:
    // Opens the input and reads its stream information. Throws EncoderError.
    explicit InputMedia(const std::string& path);
    ~InputMedia();
    InputMedia(const InputMedia&) = delete;
    InputMedia& operator=(const InputMedia&) = delete;

    // The facts a probe run reports; scans the packets when the container
    // does not state its length.
    MediaFacts facts();

    // Probe check: true when at least one video frame decodes.
    bool decodesVideo();

    // Opens the decoders (threaded). Audio only when wanted and present.
    void openDecoders(bool withAudio);
    bool hasAudio() const;
    VideoSourceInfo videoInfo() const;
    AudioSourceInfo audioInfo() const;

    // Work: reads one packet and passes every frame it decodes to the sink
    // (timestamps in the stream's time base, starting at 0). At the end of
    // the input flushes the decoders and returns false.
    using FrameSink = std::function<void(StreamType, AVFrame*)>;
    bool step(const FrameSink& sink);

    // The timestamp of a frame the sink received.
    static std::int64_t frameTime(const AVFrame* frame);

    // Number of video frames decoded so far.
    long long videoFramesDecoded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumoenc
