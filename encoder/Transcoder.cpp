#include "encoder/Transcoder.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "encoder/AudioPipeline.h"
#include "encoder/InputMedia.h"
#include "encoder/OutputMedia.h"
#include "encoder/VideoPipeline.h"

namespace lumoenc {

Transcoder::Transcoder(const EncoderOptions& options, Reporter& reporter) : options_(options), reporter_(reporter)
{
}

Transcoder::Outcome Transcoder::run()
{
    InputMedia input(options_.input);
    input.openDecoders(true);
    OutputMedia output(options_.output, options_);
    VideoPipeline video(input.videoInfo(), options_, output);
    const bool sourceAudio = input.hasAudio();
    AudioSourceInfo audioSource;
    if (sourceAudio) {
        audioSource = input.audioInfo();
    } else {
        audioSource = AudioPipeline::silenceSource();
    }
    AudioPipeline audio(audioSource, options_, output);
    output.open();

    if (reporter_.progress(0))
        return Outcome::Stopped;  // output's destructor removes the file

    const double endPosition = options_.endPosition.value_or(-1.0);
    const VideoSourceInfo videoSource = input.videoInfo();
    const double videoTimeBase = videoSource.timeBase.value();
    const double audioTimeBase = sourceAudio ? audioSource.timeBase.value() : 0.0;
    double videoRead = 0;
    double audioRead = sourceAudio ? 0 : 1e300;
    const InputMedia::FrameSink sink = [&](StreamType type, AVFrame* frame) {
        if (type == StreamType::Video) {
            videoRead = InputMedia::frameTime(frame) * videoTimeBase;
            video.push(frame);
        } else {
            audioRead = InputMedia::frameTime(frame) * audioTimeBase;
            audio.push(frame);
        }
    };
    while (input.step(sink)) {
        if (!sourceAudio)
            audio.pushSilenceUntil(video.position());
        if (reporter_.progress(static_cast<std::int64_t>(std::floor(video.position()))))
            return Outcome::Stopped;
        if (endPosition >= 0 && videoRead > endPosition + 1.0 && audioRead > endPosition + 1.0)
            break;
    }
    video.flush();
    if (input.videoFramesDecoded() == 0 || video.framesEncoded() == 0)
        throw EncoderError(options_.input + ": no video frame could be decoded");
    if (!sourceAudio)
        audio.pushSilenceUntil(video.position());
    audio.flush();
    if (reporter_.progress(static_cast<std::int64_t>(std::floor(video.position()))))
        return Outcome::Stopped;
    output.finish();
    return Outcome::Completed;
}

}  // namespace lumoenc
