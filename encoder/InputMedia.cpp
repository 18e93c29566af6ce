/*
 * Opens a media file with libavformat, picks its best video stream and one audio stream, and
 * decodes their packets into frames that a FrameSink receives one at a time. The constructor only
 * opens and probes the file. facts() reports size, rate and length, and may read the whole file
 * and then seek back. openDecoders() must run before videoInfo() or audioInfo(), and before step()
 * delivers any frames. Each step() reads one packet, takes clock jumps out of discontinuous
 * containers, decodes the packet and hands every frame on with its time made relative to the
 * input's start.
 */
#include "encoder/InputMedia.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "encoder/PictureLimits.h"
#include "encoder/StopSignal.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace lumoenc {
namespace {

// Installed as the demuxer's interrupt callback: a nonzero return makes blocking libavformat
// operations give up once a stop signal is raised.
int interruptCallback(void*)
{
    return StopSignal::raised() ? 1 : 0;
}

Ratio toRatio(AVRational r)
{
    return Ratio{r.num, r.den};
}

// The clockwise turn that shows the stream's picture upright, from its
// display matrix, to the nearest quarter turn (as the ffmpeg tool reads it).
int displayRotation(const AVStream* stream)
{
    size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // A missing display matrix, or side data shorter than its nine 32-bit entries, means no turn.
    if (!data || size < 9 * sizeof(std::int32_t))
        return 0;
    const double angle = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(data));
    // A degenerate matrix gives NaN and is treated as upright.
    if (std::isnan(angle))
        return 0;
    // The matrix turns counter-clockwise; the picture is turned back.
    const long quarter = std::lround(-angle / 90.0);
    // Normalises any count of quarter turns to 0..270. An angle of 90 gives quarter −1 and ((−1 %
    // 4) + 4) % 4 = 3, so 270; an angle of −90 gives 90.
    return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

// Per-stream decoding state. A streamIndex of −1 with a null stream means the input has no such
// stream, or that it was dropped. A null context means the decoder is not open, and decode() then
// does nothing.
struct Decoder {
    int streamIndex = -1;
    AVStream* stream = nullptr;
    CodecContextPtr context;
    std::int64_t offset = 0;        // the input's start, in the stream's time base
    // Stream-time-base time at which the next frame is expected. It stands in for missing
    // timestamps and, for audio, for timestamps that run backwards.
    std::int64_t nextPts = AV_NOPTS_VALUE;
    std::int64_t lastDts = AV_NOPTS_VALUE;  // AV_TIME_BASE units, after the clock fix
    // Counts failures of sending and receiving; only the first ten are printed.
    int errors = 0;
    // Set once the null end-of-stream packet has been sent; later decode() calls return at once.
    bool draining = false;
};

}  // namespace

// Holds the demuxer, both decoders, and one packet and one frame that are reused for every read
// and decode and unreferenced after each use.
struct InputMedia::Impl {
    std::string path;
    InputFormatPtr format;
    Decoder video;
    Decoder audio;
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    // Once set, step() returns false without reading again.
    bool ended = false;
    // Counts only the video frames handed to a sink.
    long long videoFrames = 0;
    int readErrors = 0;

    // Opens the decoder for decoder.stream and sets offset, which deliver() subtracts from every
    // frame's time. Throws EncoderError when no decoder exists for the codec or it cannot be
    // opened.
    void openDecoder(Decoder& decoder)
    {
        AVStream* stream = decoder.stream;
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec)
            throw EncoderError(std::string("no decoder for the ") +
                               av_get_media_type_string(stream->codecpar->codec_type) + " codec '" +
                               avcodec_get_name(stream->codecpar->codec_id) + "'");
        decoder.context.reset(avcodec_alloc_context3(codec));
        if (!decoder.context)
            throw EncoderError("out of memory (decoder)");
        check(avcodec_parameters_to_context(decoder.context.get(), stream->codecpar),
              "cannot set up the decoder");
        // Packet times arrive in the stream's time base, and the decoder is told so.
        decoder.context->pkt_timebase = stream->time_base;
        decoder.context->thread_count = 0;  // one per core
        decoder.context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        check(avcodec_open2(decoder.context.get(), codec, nullptr),
              std::string("cannot open the ") + codec->name + " decoder");
        const std::int64_t start = format->start_time;
        // The container's start is in AV_TIME_BASE units and is rescaled into this stream's time
        // base. Without a start time, nothing is subtracted.
        decoder.offset = start == AV_NOPTS_VALUE ? 0 : av_rescale_q(start, AV_TIME_BASE_Q, stream->time_base);
        // Video that starts less than a frame after the earliest stream (the
        // priming of an audio codec, for instance) starts at 0 itself, so
        // that the frame-rate conversion does not repeat its first picture;
        // the audio keeps its place within that frame.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && start != AV_NOPTS_VALUE &&
            stream->start_time != AV_NOPTS_VALUE) {
            const AVRational rate = av_guess_frame_rate(format.get(), stream, nullptr);
            // Without a usable frame rate, a frame is taken to last 0.04 s.
            const double frame = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
            const double lead = av_q2d(stream->time_base) * (stream->start_time - decoder.offset);
            // Example: with a container start of 0 and a video stream that starts at 1800 in a
            // 1/90000 time base at 25 frames per second, the lead is 0.02 s. That is below 1.1 ×
            // 0.04 = 0.044 s, so the offset becomes 1800 and the first picture gets time 0.
            if (lead > 0 && lead < 1.1 * frame)
                decoder.offset = stream->start_time;
        }
    }

    // Containers whose clock may jump (MPEG program and transport streams,
    // joined VOBs): a jump of more than ten seconds, or backwards, is taken
    // out, as the ffmpeg tool does, so the frame-rate conversion neither
    // fills nor drops the gap.
    std::int64_t clockOffset = 0;  // AV_TIME_BASE units
    // Applies only to formats flagged AVFMT_TS_DISCONT and to the two chosen streams. lastDts
    // keeps each stream's last corrected time (dts, else pts). When the next time lies more than
    // 10 s later or more than 1 s earlier, the difference is folded into clockOffset, which both
    // streams share. Example: last time 5 s, next packet at 20 s: delta is 15 s, clockOffset
    // becomes −15 s, and the packet lands at 5 s.
    void keepContinuous(AVPacket* pkt)
    {
        if (!(format->iformat->flags & AVFMT_TS_DISCONT))
            return;
        Decoder* decoder = pkt->stream_index == video.streamIndex   ? &video
                           : pkt->stream_index == audio.streamIndex ? &audio
                                                                    : nullptr;
        if (!decoder)
            return;
        const AVRational tb = decoder->stream->time_base;
        const std::int64_t ts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
        if (ts != AV_NOPTS_VALUE) {
            const std::int64_t at = av_rescale_q(ts, tb, AV_TIME_BASE_Q) + clockOffset;
            if (decoder->lastDts != AV_NOPTS_VALUE) {
                const std::int64_t delta = at - decoder->lastDts;
                if (delta > 10 * AV_TIME_BASE || delta < -AV_TIME_BASE) {
                    std::fprintf(stderr, "lumoenc: the input's clock jumps by %.3f s; taken out\n",
                                 delta / static_cast<double>(AV_TIME_BASE));
                    clockOffset -= delta;
                }
            }
            decoder->lastDts = av_rescale_q(ts, tb, AV_TIME_BASE_Q) + clockOffset;
        }
        // Once an offset exists, every later packet of either stream is shifted, not only the one
        // at the jump.
        if (clockOffset != 0) {
            const std::int64_t shift = av_rescale_q(clockOffset, AV_TIME_BASE_Q, tb);
            if (pkt->pts != AV_NOPTS_VALUE)
                pkt->pts += shift;
            if (pkt->dts != AV_NOPTS_VALUE)
                pkt->dts += shift;
        }
    }

    // Receives every frame the decoder has ready, sets its pts relative to the input's start and
    // passes it to sink. The frame is unreferenced after the sink returns, so its data is only
    // valid during the call. Returns when the decoder wants more input or has ended.
    void deliver(Decoder& decoder, StreamType type, const FrameSink& sink)
    {
        for (;;) {
            const int result = avcodec_receive_frame(decoder.context.get(), frame.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            // Other errors are counted and the first ten printed. Only running out of memory stops
            // the run; any other error ends this round of receiving.
            if (result < 0) {
                if (++decoder.errors <= 10)
                    std::fprintf(stderr, "lumoenc: decoding error in %s: %s\n", path.c_str(),
                                 ffmpegError(result).c_str());
                if (result == AVERROR(ENOMEM))
                    throw EncoderError("out of memory while decoding");
                return;
            }
            std::int64_t pts = frame->best_effort_timestamp;
            // A frame without a time continues from the previous frame's end. A time from the
            // decoder is shifted by the start offset. A first frame with no time at all gets 0.
            if (pts == AV_NOPTS_VALUE)
                pts = decoder.nextPts;
            else
                pts -= decoder.offset;
            if (pts == AV_NOPTS_VALUE)
                pts = 0;
            frame->pts = pts;
            if (type == StreamType::Video) {
                // A frame with no size, or with a side above MaxSourceSide, is dropped without
                // advancing nextPts or the frame count.
                if (frame->width <= 0 || frame->height <= 0 || frame->width > MaxSourceSide ||
                    frame->height > MaxSourceSide) {
                    av_frame_unref(frame.get());
                    continue;
                }
                AVRational rate = av_guess_frame_rate(format.get(), decoder.stream, nullptr);
                // The frame's length is its packet duration, else one frame at the guessed rate in
                // the stream's time base, else one tick; it is never less than one tick.
                std::int64_t step = frame->pkt_duration > 0 ? frame->pkt_duration
                                    : rate.num > 0           ? av_rescale_q(1, av_inv_q(rate), decoder.stream->time_base)
                                                             : 1;
                decoder.nextPts = pts + (step > 0 ? step : 1);
                ++videoFrames;
            } else {
                // Audio timestamps that go backwards (streams that stamp
                // every packet alike, such as RealAudio in RealMedia) give
                // way to the running sample count.
                const std::int64_t length = av_rescale_q(frame->nb_samples,
                                                         AVRational{1, frame->sample_rate > 0 ? frame->sample_rate : 1},
                                                         decoder.stream->time_base);
                // Example at 48 kHz in a 1/48000 time base with 1152-sample frames and nextPts
                // 2304: a frame stamped 1152 is below 2304 − 576 and moves to 2304, while one
                // stamped 2000 keeps its time.
                if (decoder.nextPts != AV_NOPTS_VALUE && pts < decoder.nextPts - length / 2) {
                    pts = decoder.nextPts;
                    frame->pts = pts;
                }
                decoder.nextPts = pts + av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate > 0 ? frame->sample_rate : 1},
                                                     decoder.stream->time_base);
            }
            sink(type, frame.get());
            av_frame_unref(frame.get());
        }
    }

    // Sends one packet, or null at end of stream, and then receives what it yields. If the decoder
    // is full (EAGAIN), its ready frames are taken first and the packet is sent again. A failed
    // send other than end of file is counted and reported, and the packet is skipped; only running
    // out of memory throws.
    void decode(Decoder& decoder, StreamType type, const AVPacket* pkt, const FrameSink& sink)
    {
        if (!decoder.context || decoder.draining)
            return;
        int result = avcodec_send_packet(decoder.context.get(), pkt);
        if (result == AVERROR(EAGAIN)) {
            deliver(decoder, type, sink);
            result = avcodec_send_packet(decoder.context.get(), pkt);
        }
        if (!pkt)
            decoder.draining = true;
        if (result < 0 && result != AVERROR_EOF) {
            if (++decoder.errors <= 10)
                std::fprintf(stderr, "lumoenc: damaged %s data in %s: %s\n",
                             type == StreamType::Video ? "video" : "audio", path.c_str(),
                             ffmpegError(result).c_str());
            if (result == AVERROR(ENOMEM))
                throw EncoderError("out of memory while decoding");
        }
        deliver(decoder, type, sink);
    }
};

// Checks that the path is a non-empty regular file, then opens and probes it and chooses the
// streams; no decoder is opened yet. Each failure throws EncoderError.
InputMedia::InputMedia(const std::string& path) : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    // Only files: a device or a pipe could feed the demuxer for ever.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        throw EncoderError("cannot open " + path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw EncoderError("cannot open " + path + ": not a regular file");
    if (info.st_size == 0)
        throw EncoderError("cannot open " + path + ": the file is empty");
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        throw EncoderError("out of memory (input)");
    // Set before opening, so a stop signal can also cut short the opening and the probing.
    context->interrupt_callback.callback = interruptCallback;
    const int opened = avformat_open_input(&context, path.c_str(), nullptr, nullptr);
    if (opened < 0)  // avformat_open_input frees the context on failure
        throw EncoderError("cannot open " + path + ": " + ffmpegError(opened));
    // Owned from here on, so a failed probe still closes the input.
    impl_->format.reset(context);
    check(avformat_find_stream_info(context, nullptr), "cannot read the streams of " + path);

    int video = -1;
    // Streams of attached pictures are never read. If one of them is chosen as the best video
    // stream, it is not taken as video.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
            context->streams[i]->discard = AVDISCARD_ALL;
    video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0 && !(context->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        impl_->video.streamIndex = video;
        impl_->video.stream = context->streams[video];
    }
    // Audio is picked with the video result passed as the related stream.
    const int audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
    if (audio >= 0) {
        impl_->audio.streamIndex = audio;
        impl_->audio.stream = context->streams[audio];
    }
}

InputMedia::~InputMedia() = default;

// Takes the container's duration, else the first positive stream duration. When no duration is
// known, or the clock may jump in a file of at most 1 GiB, every packet is read to find the latest
// end time, and the input is then sought back to its start. Width and height are swapped for a
// picture turned by a quarter turn.
MediaFacts InputMedia::facts()
{
    MediaFacts facts;
    AVFormatContext* context = impl_->format.get();
    facts.hasVideo = impl_->video.stream != nullptr;
    facts.hasAudio = impl_->audio.stream != nullptr;
    if (context->duration > 0 && context->duration != AV_NOPTS_VALUE)
        facts.duration = context->duration / static_cast<double>(AV_TIME_BASE);
    for (const Decoder* d : {&impl_->video, &impl_->audio}) {
        if (facts.duration <= 0 && d->stream && d->stream->duration > 0 &&
            d->stream->duration != AV_NOPTS_VALUE)
            facts.duration = d->stream->duration * av_q2d(d->stream->time_base);
    }
    // A container whose clock may jump takes its length from the first and
    // last time stamps, so a jump counts as playing time (two joined
    // recordings hours apart). Its packets are read with the jumps taken out,
    // as a conversion reads them; very large files keep the container's
    // figure so that adding them stays quick.
    // FIXME: a jump in a file above that size is still counted.
    constexpr std::int64_t LargestScannedFile = std::int64_t(1) << 30;
    const bool clockMayJump = (context->iformat->flags & AVFMT_TS_DISCONT) && context->pb &&
                              avio_size(context->pb) > 0 && avio_size(context->pb) <= LargestScannedFile;
    if (facts.duration <= 0 || clockMayJump) {
        // The container does not say, or may be wrong: read the packets to the end.
        const std::int64_t start = context->start_time == AV_NOPTS_VALUE ? 0 : context->start_time;
        std::int64_t last = AV_NOPTS_VALUE;
        PacketPtr packet = makePacket();
        while (!StopSignal::raised() && av_read_frame(context, packet.get()) >= 0) {
            if (clockMayJump) {
                // Other streams are skipped, so their times neither count nor feed keepContinuous.
                if (packet->stream_index != impl_->video.streamIndex && packet->stream_index != impl_->audio.streamIndex) {
                    av_packet_unref(packet.get());
                    continue;
                }
                impl_->keepContinuous(packet.get());
            }
            AVStream* stream = context->streams[packet->stream_index];
            std::int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (ts != AV_NOPTS_VALUE) {
                // A packet counts by its end (its time plus its duration), in microseconds after
                // the container's start.
                ts += packet->duration > 0 ? packet->duration : 0;
                const std::int64_t us = av_rescale_q(ts, stream->time_base, AV_TIME_BASE_Q) - start;
                if (last == AV_NOPTS_VALUE || us > last)
                    last = us;
            }
            av_packet_unref(packet.get());
        }
        if (last != AV_NOPTS_VALUE && last > 0)
            facts.duration = last / static_cast<double>(AV_TIME_BASE);
        // The scan's corrections are cleared, so the packets read again after the seek find the
        // jumps afresh.
        impl_->clockOffset = 0;
        impl_->video.lastDts = impl_->audio.lastDts = AV_NOPTS_VALUE;
        av_seek_frame(context, -1, 0, AVSEEK_FLAG_BACKWARD);
    }
    if (AVStream* stream = impl_->video.stream) {
        // Example: a 1920x1080 stream turned by 90 reports width 1080 and height 1920.
        const bool sideways = displayRotation(stream) % 180 != 0;
        facts.width = sideways ? stream->codecpar->height : stream->codecpar->width;
        facts.height = sideways ? stream->codecpar->width : stream->codecpar->height;
        AVRational rate = av_guess_frame_rate(context, stream, nullptr);
        // Falls back to the stream's real base frame rate when the guess is unusable.
        if (rate.num <= 0 || rate.den <= 0)
            rate = stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            facts.frameRate = av_q2d(rate);
    }
    return facts;
}

// Opens the decoders without audio if none is open, then reads up to 2000 packets and stops at the
// first video frame. The packets read are consumed, so later step() calls continue after them.
// Without a video stream it returns false.
bool InputMedia::decodesVideo()
{
    if (!impl_->video.stream)
        return false;
    if (!impl_->video.context)
        openDecoders(false);
    bool decoded = false;
    int packets = 0;
    const FrameSink sink = [&](StreamType type, AVFrame*) {
        if (type == StreamType::Video)
            decoded = true;
    };
    while (!decoded && packets++ < 2000 && step(sink)) {
    }
    return decoded;
}

// Throws when there is no video stream, or when the coded size exceeds MaxSourceSide or the
// libraries' image size check; a missing side is checked as 1. An audio decoder that fails to open
// is dropped with a notice, so hasAudio() is false and the output gets silence.
void InputMedia::openDecoders(bool withAudio)
{
    if (!impl_->video.stream)
        throw EncoderError(impl_->path + " has no video stream");
    const AVCodecParameters* par = impl_->video.stream->codecpar;
    if (par->width > MaxSourceSide || par->height > MaxSourceSide ||
        av_image_check_size(par->width > 0 ? par->width : 1, par->height > 0 ? par->height : 1, 0, nullptr) < 0)
        throw EncoderError(impl_->path + ": picture size " + std::to_string(par->width) + "x" +
                           std::to_string(par->height) + " is not supported");
    impl_->openDecoder(impl_->video);
    if (withAudio && impl_->audio.stream) {
        try {
            impl_->openDecoder(impl_->audio);
        } catch (const EncoderError& error) {
            std::fprintf(stderr, "lumoenc: %s; the output gets silence instead\n", error.what());
            impl_->audio.context.reset();
            impl_->audio.stream = nullptr;
            impl_->audio.streamIndex = -1;
        }
    }
    AVFormatContext* context = impl_->format.get();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const int index = static_cast<int>(i);
        // Every other stream is discarded so the demuxer skips its packets. This includes the
        // audio stream when withAudio is false or its decoder is not open.
        if (index != impl_->video.streamIndex && (index != impl_->audio.streamIndex || !impl_->audio.context))
            context->streams[i]->discard = AVDISCARD_ALL;
    }
}

// True only once an audio decoder is open, not merely when the file has an audio stream.
bool InputMedia::hasAudio() const
{
    return impl_->audio.context != nullptr;
}

// Reads the open decoder's values, so openDecoders() must have run. An unknown sample aspect is
// reported as 0/1.
VideoSourceInfo InputMedia::videoInfo() const
{
    VideoSourceInfo info;
    const AVCodecContext* c = impl_->video.context.get();
    AVStream* stream = impl_->video.stream;
    info.width = c->width;
    info.height = c->height;
    info.pixelFormat = c->pix_fmt;
    AVRational sar = av_guess_sample_aspect_ratio(impl_->format.get(), stream, nullptr);
    info.sampleAspect = sar.num > 0 && sar.den > 0 ? toRatio(sar) : Ratio{0, 1};
    info.timeBase = toRatio(stream->time_base);
    info.frameRate = toRatio(av_guess_frame_rate(impl_->format.get(), stream, nullptr));
    info.rotation = displayRotation(stream);
    info.colorPrimaries = c->color_primaries;
    info.colorTransfer = c->color_trc;
    info.colorSpace = c->colorspace;
    info.colorRange = c->color_range;
    return info;
}

// Needs an open audio decoder, as hasAudio() reports. The layout is the libraries' text
// description of it.
AudioSourceInfo InputMedia::audioInfo() const
{
    AudioSourceInfo info;
    const AVCodecContext* c = impl_->audio.context.get();
    info.sampleRate = c->sample_rate;
    info.sampleFormat = c->sample_fmt;
    info.channels = c->ch_layout.nb_channels;
    char layout[128] = {};
    av_channel_layout_describe(&c->ch_layout, layout, sizeof layout);
    info.channelLayout = layout;
    info.timeBase = toRatio(impl_->audio.stream->time_base);
    return info;
}

// Reads and decodes one packet. Returns false at the end of input, after draining both decoders,
// and on every later call. A read error other than end of file is reported and treated as the end;
// a raised stop signal throws instead.
bool InputMedia::step(const FrameSink& sink)
{
    Impl& m = *impl_;
    if (m.ended)
        return false;
    if (StopSignal::raised())
        throw EncoderError("stopped by signal");
    const int result = av_read_frame(m.format.get(), m.packet.get());
    if (result < 0) {
        if (result != AVERROR_EOF && !StopSignal::raised())
            std::fprintf(stderr, "lumoenc: %s ends early (%s); converting what was read\n",
                         m.path.c_str(), ffmpegError(result).c_str());
        if (StopSignal::raised())
            throw EncoderError("stopped by signal");
        m.decode(m.video, StreamType::Video, nullptr, sink);
        m.decode(m.audio, StreamType::Audio, nullptr, sink);
        m.ended = true;
        return false;
    }
    // Corrected before dispatch, so the decoders see continuous times.
    m.keepContinuous(m.packet.get());
    if (m.packet->stream_index == m.video.streamIndex)
        m.decode(m.video, StreamType::Video, m.packet.get(), sink);
    else if (m.packet->stream_index == m.audio.streamIndex)
        m.decode(m.audio, StreamType::Audio, m.packet.get(), sink);
    // Every packet is released here, including those of streams that are not decoded.
    av_packet_unref(m.packet.get());
    return true;
}

// A frame without a time counts as 0.
std::int64_t InputMedia::frameTime(const AVFrame* frame)
{
    return frame->pts == AV_NOPTS_VALUE ? 0 : frame->pts;
}

// Counts only the video frames delivered to a sink; frames dropped for their size are not
// included.
long long InputMedia::videoFramesDecoded() const
{
    return impl_->videoFrames;
}

}  // namespace lumoenc
