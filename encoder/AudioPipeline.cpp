/*
 * Builds the audio half of the encoder. It opens an FFmpeg encoder whose channel count, layout,
 * rate and sample format are fitted to what the codec lists, then a filter graph running from an
 * abuffer source through optional gain and soft clipping, then resampling, format conversion and
 * an optional trim, to an abuffersink. Each pushed frame enters the source, and pull takes every
 * ready frame from the sink, restamps it on the encoder's sample clock and sends it to the
 * encoder, whose packets go to the OutputMedia. The encoder must be opened before the graph is
 * built, because the graph's target format is read from the encoder context.
 */
#include "encoder/AudioPipeline.h"

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

namespace lumoenc {
namespace {

// Takes the largest count in the codec's zero-terminated layout list. With no list it assumes 6
// channels for AC-3 and 2 for anything else.
int maxChannels(const AVCodec* codec)
{
    if (!codec->ch_layouts)
        return codec->id == AV_CODEC_ID_AC3 ? 6 : 2;
    int most = 0;
    for (const AVChannelLayout* layout = codec->ch_layouts; layout->nb_channels; ++layout)
        if (layout->nb_channels > most)
            most = layout->nb_channels;
    return most;
}

// Starts from FFmpeg's default layout for the count. It keeps that layout when the codec lists
// nothing or lists it exactly; otherwise it takes the first listed layout with the same count, and
// throws when none has that count.
void chooseLayout(const AVCodec* codec, int channels, AVChannelLayout* layout)
{
    av_channel_layout_default(layout, channels);
    if (!codec->ch_layouts)
        return;
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
        if (av_channel_layout_compare(l, layout) == 0)
            return;
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l) {
        if (l->nb_channels == channels) {
            av_channel_layout_uninit(layout);
            av_channel_layout_copy(layout, l);
            return;
        }
    }
    throw EncoderError(std::string("the ") + codec->name + " encoder cannot write " + std::to_string(channels) +
                       " channels");
}

// Returns the wanted rate when it is listed or when the codec lists none; otherwise it takes the
// nearest listed rate, and on a tie the earlier one wins. Example: 44100 against 32000 and 48000
// gives 48000.
int chooseRate(const AVCodec* codec, int wanted)
{
    if (!codec->supported_samplerates)
        return wanted;
    int best = 0;
    for (const int* rate = codec->supported_samplerates; *rate; ++rate) {
        if (*rate == wanted)
            return wanted;
        if (!best || std::abs(*rate - wanted) < std::abs(best - wanted))
            best = *rate;
    }
    // Opus: the next higher of its rates, so no band is lost (44100 to 48000).
    if (codec->id == AV_CODEC_ID_OPUS) {
        // The next higher rate overrides the nearest one. With 12000 and 16000 listed, a wanted
        // 13000 is nearest to 12000 but becomes 16000. With no higher rate, the nearest stays.
        int higher = 0;
        for (const int* rate = codec->supported_samplerates; *rate; ++rate)
            if (*rate > wanted && (!higher || *rate < higher))
                higher = *rate;
        if (higher)
            best = higher;
    }
    if (codec->id != AV_CODEC_ID_OPUS)  // documented: Opus always resamples
        std::fprintf(stderr, "lumoenc: %s has no %d Hz; using %d Hz\n", codec->name, wanted, best);
    return best;
}

// Prefers the source's own format or its planar form, then the codec's first listed format, and
// float planar when nothing is listed. Example: interleaved s16 against a list holding s16p gives
// s16p.
AVSampleFormat chooseFormat(const AVCodec* codec, int sourceFormat)
{
    if (!codec->sample_fmts)
        return AV_SAMPLE_FMT_FLTP;
    const AVSampleFormat source = static_cast<AVSampleFormat>(sourceFormat);
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == source || *f == av_get_planar_sample_fmt(source))
            return *f;
    return codec->sample_fmts[0];
}

}  // namespace

// nextPts is the first sample the next frame may start at, in encoder time base. silenceSamples
// counts generated silence at 48 kHz. position is the end, in seconds, of the last frame sent to
// the encoder.
struct AudioPipeline::Impl {
    EncoderOptions options;
    OutputMedia* output = nullptr;
    CodecContextPtr encoder;
    FilterGraphPtr graph;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    FramePtr filtered = makeFrame();
    PacketPtr packet = makePacket();
    int streamIndex = -1;
    AVRational sinkTimeBase{1, 1};
    std::int64_t nextPts = 0;
    std::int64_t silenceSamples = 0;
    double position = 0;

    void openEncoder(const AudioSourceInfo& s)
    {
        const AVCodec* codec = avcodec_find_encoder_by_name(options.audio.encoder.c_str());
        if (!codec)
            throw EncoderError("the audio encoder " + options.audio.encoder + " is not available in this FFmpeg");
        encoder.reset(avcodec_alloc_context3(codec));
        if (!encoder)
            throw EncoderError("out of memory (audio encoder)");
        AVCodecContext* c = encoder.get();
        const int most = maxChannels(codec);
        // Channel precedence is the source count (2 if unknown), then an explicit
        // audioFilter.channels; failing that, lameMode 3 on libmp3lame forces mono. The codec
        // maximum then caps the result, with a warning only when the count was explicit.
        int channels = s.channels > 0 ? s.channels : 2;
        if (options.audioFilter.channels > 0)
            channels = options.audioFilter.channels;  // the explicit count wins over the codec's mode
        else if (options.audio.encoder == "libmp3lame" && options.audio.lameMode == 3)
            channels = 1;
        if (channels > most) {
            if (options.audioFilter.channels > 0)
                std::fprintf(stderr, "lumoenc: %s writes at most %d channels; using %d\n", codec->name, most, most);
            channels = most;
        }
        chooseLayout(codec, channels, &c->ch_layout);
        // options.sampleRate beats resampleRate, which beats the source rate (44100 if unknown).
        // chooseRate may still move the result.
        int rate = s.sampleRate > 0 ? s.sampleRate : 44100;
        if (options.audioFilter.resampleRate > 0)
            rate = options.audioFilter.resampleRate;
        if (options.sampleRate > 0)
            rate = options.sampleRate;
        c->sample_rate = chooseRate(codec, rate);
        c->sample_fmt = chooseFormat(codec, s.sampleFormat);
        // A 1/sample_rate time base makes pts count samples, which pull relies on when it adds
        // nb_samples.
        c->time_base = AVRational{1, c->sample_rate};
        c->bit_rate = options.audio.bitrate;
        if (output->wantsGlobalHeader())
            c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (codec->id == AV_CODEC_ID_MP3) {
            // lameVbr 3 selects ABR and keeps bit_rate. Any other nonzero value encodes at quality
            // scale lameQuality with the bitrate cleared. lameMode 0 or 2 turns joint stereo off.
            const int vbr = options.audio.lameVbr;
            if (vbr == 3) {
                av_opt_set_int(c->priv_data, "abr", 1, 0);
            } else if (vbr != 0) {
                c->flags |= AV_CODEC_FLAG_QSCALE;
                c->global_quality = FF_QP2LAMBDA * options.audio.lameQuality;
                c->bit_rate = 0;
            }
            if (options.audio.lameMode == 0 || options.audio.lameMode == 2)
                av_opt_set_int(c->priv_data, "joint_stereo", 0, 0);
        }
        check(avcodec_open2(c, codec, nullptr), std::string("cannot open the ") + codec->name + " encoder");
        streamIndex = output->addStream(c, 0);
    }

    void buildGraph(const AudioSourceInfo& s)
    {
        graph.reset(avfilter_graph_alloc());
        if (!graph)
            throw EncoderError("out of memory (audio filters)");
        AVCodecContext* c = encoder.get();
        const char* format = av_get_sample_fmt_name(static_cast<AVSampleFormat>(s.sampleFormat));
        // abuffer needs a fully known input, so an unnamed sample format or a nonpositive rate or
        // channel count is rejected here.
        if (!format || s.sampleRate <= 0 || s.channels <= 0)
            throw EncoderError("the input's audio format is unknown");
        const std::string args = "time_base=" + std::to_string(s.timeBase.num) + "/" + std::to_string(s.timeBase.den) +
                                 ":sample_rate=" + std::to_string(s.sampleRate) + ":sample_fmt=" + format +
                                 ":channel_layout=" + s.channelLayout;
        check(avfilter_graph_create_filter(&source, avfilter_get_by_name("abuffer"), "in", args.c_str(), nullptr,
                                           graph.get()),
              "cannot set up the audio source");
        check(avfilter_graph_create_filter(&sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                           graph.get()),
              "cannot set up the audio sink");
        char layout[128] = {};
        av_channel_layout_describe(&c->ch_layout, layout, sizeof layout);
        // Example chain for +3 dB, soft clip and 48 kHz float planar stereo:
        // volume=volume=3.000dB:precision=float,asoftclip=type=tanh,aresample=48000:async=1:first_pts=0,aformat=sample_fmts=fltp:sample_rates=48000:channel_layouts=stereo.
        std::string chain;
        if (options.audioFilter.gainDb != 0.0) {
            char gain[64];
            std::snprintf(gain, sizeof gain, "volume=volume=%.3fdB:precision=float,", options.audioFilter.gainDb);
            chain += gain;
        }
        if (options.audioFilter.softClip)
            chain += "asoftclip=type=tanh,";
        chain += "aresample=" + std::to_string(c->sample_rate) + ":async=1:first_pts=0";
        chain += std::string(",aformat=sample_fmts=") + av_get_sample_fmt_name(c->sample_fmt) +
                 ":sample_rates=" + std::to_string(c->sample_rate) + ":channel_layouts=" + layout;
        // atrim drops everything after endPosition seconds; std::to_string writes the value with
        // six decimals.
        if (options.endPosition)
            chain += ",atrim=end=" + std::to_string(*options.endPosition);
        linkFilterGraph(graph.get(), chain, source, sink, "audio filters");
        // Encoders without variable frame size need frame_size samples per frame, so the sink
        // regroups samples into frames of that size.
        if (c->frame_size > 0 && !(c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
            av_buffersink_set_frame_size(sink, static_cast<unsigned>(c->frame_size));
        // Read after linking, since the sink's time base is only set once the graph is configured.
        sinkTimeBase = av_buffersink_get_time_base(sink);
    }

    void drainEncoder(bool flushing)
    {
        output->drain(encoder.get(), packet.get(), streamIndex, flushing, "audio encoding failed");
    }

    void pull()
    {
        for (;;) {
            // EAGAIN (more input needed) and EOF end this pass; any other error throws.
            const int result = av_buffersink_get_frame(sink, filtered.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result, "audio filtering failed");
            // A frame without pts continues at nextPts, and an earlier pts is clamped up, so pts
            // never go backwards. Example: at 1/48000, a 1024-sample frame at pts 0 sets nextPts
            // to 1024 and position to about 0.0213 s.
            std::int64_t pts = filtered->pts == AV_NOPTS_VALUE
                                   ? nextPts
                                   : av_rescale_q(filtered->pts, sinkTimeBase, encoder->time_base);
            if (pts < nextPts)
                pts = nextPts;
            filtered->pts = pts;
            nextPts = pts + filtered->nb_samples;
            position = nextPts * av_q2d(encoder->time_base);
            check(avcodec_send_frame(encoder.get(), filtered.get()), "audio encoding failed");
            // Unreferencing leaves filtered empty for the next av_buffersink_get_frame.
            av_frame_unref(filtered.get());
            drainEncoder(false);
        }
    }
};

AudioPipeline::AudioPipeline(const AudioSourceInfo& source, const EncoderOptions& options, OutputMedia& output)
    : impl_(std::make_unique<Impl>())
{
    impl_->options = options;
    impl_->output = &output;
    // Order matters: buildGraph reads the rate, format and layout that openEncoder settled.
    impl_->openEncoder(source);
    impl_->buildGraph(source);
}

AudioPipeline::~AudioPipeline() = default;

// Matches the frames pushSilenceUntil builds (48000 Hz, float planar, stereo), so both must change
// together.
AudioSourceInfo AudioPipeline::silenceSource()
{
    AudioSourceInfo info;
    info.sampleRate = 48000;
    info.sampleFormat = AV_SAMPLE_FMT_FLTP;
    info.channels = 2;
    info.channelLayout = "stereo";
    info.timeBase = Ratio{1, 48000};
    return info;
}

void AudioPipeline::pushSilenceUntil(double seconds)
{
    Impl& m = *impl_;
    // Generates silence from silenceSamples up to the target, in frames of at most 1024 samples.
    // Example: 0.05 s gives a target of 2400, sent as 1024, 1024 and 352. A target at or below the
    // count already made adds nothing.
    const std::int64_t target = static_cast<std::int64_t>(seconds * 48000.0);
    while (m.silenceSamples < target) {
        FramePtr frame = makeFrame();
        const int count = static_cast<int>(target - m.silenceSamples > 1024 ? 1024 : target - m.silenceSamples);
        frame->nb_samples = count;
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = 48000;
        av_channel_layout_default(&frame->ch_layout, 2);
        check(av_frame_get_buffer(frame.get(), 0), "out of memory (silence)");
        av_samples_set_silence(frame->extended_data, 0, count, 2, AV_SAMPLE_FMT_FLTP);
        // pts counts samples at 48 kHz, which matches the 1/48000 time base of silenceSource.
        frame->pts = m.silenceSamples;
        m.silenceSamples += count;
        push(frame.get());
    }
}

void AudioPipeline::push(AVFrame* frame)
{
    // KEEP_REF makes the graph take its own reference, so the caller still owns and frees frame.
    check(av_buffersrc_add_frame_flags(impl_->source, frame, AV_BUFFERSRC_FLAG_KEEP_REF),
          "audio filtering failed");
    impl_->pull();
}

void AudioPipeline::flush()
{
    // A null frame marks end of input. pull then collects the filter's last frames before the
    // encoder is flushed with drainEncoder(true).
    check(av_buffersrc_add_frame_flags(impl_->source, nullptr, 0), "audio filtering failed");
    impl_->pull();
    impl_->drainEncoder(true);
}

double AudioPipeline::position() const
{
    return impl_->position;
}

int AudioPipeline::channels() const
{
    // Reports the channel count the encoder settled on, which may differ from the source's.
    return impl_->encoder->ch_layout.nb_channels;
}

int AudioPipeline::sampleRate() const
{
    // Reports the encoder's chosen rate, after chooseRate, not the requested one.
    return impl_->encoder->sample_rate;
}

}  // namespace lumoenc
