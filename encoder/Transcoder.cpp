/*
 * Runs one encode from start to finish. It opens the input's decoders and builds the video and
 * audio pipelines on one output. It then steps the input, handing each decoded frame to its
 * pipeline through a sink callback and reporting the video position after each step. Once the
 * input ends, or both streams are past the end position, it flushes video before audio and reads
 * sizes and the quantiser from the output. It then discards the output (analysis, over the limit,
 * not above the floor) or commits it. A true reply from report() stops the run at any reporting
 * point.
 */
#include "encoder/Transcoder.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "encoder/AudioPipeline.h"
#include "encoder/InputMedia.h"
#include "encoder/OutputMedia.h"
#include "encoder/VideoPipeline.h"

namespace lumoenc {

Transcoder::Transcoder(const EncoderOptions& options, Reporter& reporter, TranscodePass pass)
    : options_(options), reporter_(reporter), pass_(pass)
{
}

bool Transcoder::report(double position)
{
    // Maps this pass's position onto the window's single scale: with offset 50 and scale 0.5, a
    // position of 10.4 s reports floor(55.2) = 55.
    return reporter_.progress(static_cast<std::int64_t>(std::floor(pass_.offset + position * pass_.scale)));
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
        // Without source audio the pipeline gets a silence source, and the loop below pads that
        // silence up to the video's position.
        audioSource = AudioPipeline::silenceSource();
    }
    AudioPipeline audio(audioSource, options_, output);
    output.open();

    if (report(0))
        return Outcome::Stopped;  // output's destructor removes the file

    const double endPosition = options_.endPosition.value_or(-1.0);
    const VideoSourceInfo videoSource = input.videoInfo();
    const double videoTimeBase = videoSource.timeBase.value();
    const double audioTimeBase = sourceAudio ? audioSource.timeBase.value() : 0.0;
    double videoRead = 0;
    // With no source audio the audio read mark starts huge, so the end check below waits on video
    // alone.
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
        if (report(video.position()))
            return Outcome::Stopped;
        // Reading stops only once both streams have been decoded more than a second past the end
        // position.
        if (endPosition >= 0 && videoRead > endPosition + 1.0 && audioRead > endPosition + 1.0)
            break;
    }
    // Video is flushed first so its final position is known before the silence is padded up to it.
    video.flush();
    if (input.videoFramesDecoded() == 0 || video.framesEncoded() == 0)
        throw EncoderError(options_.input + ": no video frame could be decoded");
    if (!sourceAudio)
        audio.pushSilenceUntil(video.position());
    audio.flush();
    if (report(video.position()))
        return Outcome::Stopped;
    videoBytes_ = output.payloadBytes(video.streamIndex());
    otherBytes_ = output.payloadBytes() - videoBytes_;
    videoQuantiser_ = output.averageQuantiser(video.streamIndex());
    if (pass_.analysis) {
        // Finished only to be measured: what the container adds.
        measured_ = output.close();
        output.discard();
        return Outcome::Completed;
    }
    measured_ = output.close();
    // Once the file is closed, everything but the picture packets counts as other bytes, container
    // overhead included.
    otherBytes_ = measured_ - videoBytes_;
    if (pass_.sizeLimit > 0 && measured_ > pass_.sizeLimit) {
        output.discard();
        return Outcome::OverSize;
    }
    if (measured_ <= pass_.sizeFloor) {
        output.discard();
        return Outcome::NotLarger;
    }
    output.commit(pass_.holdAs);
    return Outcome::Completed;
}

}  // namespace lumoenc
