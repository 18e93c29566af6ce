/*
 * Turns decoded pictures into encoded packets. The constructor builds a libavfilter chain (upright
 * rotation, the -vf scale and expand steps, an even size, frame rate, trim, aspect and pixel
 * format), opens the encoder sized from the chain's sink, adds the output stream and starts a
 * worker thread. push() runs on the caller's thread, clones each frame into a bounded queue and
 * tracks where the stream ends. The worker feeds the queue into the graph, renumbers the filtered
 * pictures in the encoder's time base and sends them on, draining packets to the output. flush()
 * marks the end, joins the worker and rethrows any failure it caught; the destructor abandons the
 * queue instead.
 */
#include "encoder/VideoPipeline.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "encoder/PictureLimits.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libavutil/pixdesc.h>
}

namespace lumoenc {
namespace {

// Rounds down to an even size of at least 2: 7 gives 6, and 1 gives 2.
int evenDown(int value)
{
    return value < 2 ? 2 : value & ~1;
}

int evenNearest(double value)
{
    // Rounds to the nearest even number of at least 2: 853.33 halves to 426.67, rounds to 427 and
    // gives 854.
    const int even = static_cast<int>(std::lround(value / 2.0)) * 2;
    return even < 2 ? 2 : even;
}

std::string ratioText(AVRational r)
{
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

int encoderThreads()
{
    // Slice threads for the classic encoders: the core count capped at 16, or 2 when the count is
    // unknown and reported as 0.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 2 : static_cast<int>(cores > 16 ? 16 : cores);
}

}  // namespace

struct VideoPipeline::Impl {
    EncoderOptions options;
    OutputMedia* output = nullptr;
    FilterGraphPtr graph;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    CodecContextPtr encoder;
    FramePtr filtered = makeFrame();
    PacketPtr packet = makePacket();
    int streamIndex = -1;
    AVRational sinkTimeBase{1, 1};
    std::int64_t lastPts = AV_NOPTS_VALUE;
    // Written by the worker and read by the calling thread, hence atomic.
    std::atomic<double> position{0};
    std::atomic<long long> frames{0};

    // Filtering and encoding run on a worker thread, so that they overlap
    // with demuxing, decoding and the audio on the calling thread.
    static constexpr std::size_t QueueLimit = 8;
    // Started last in the constructor and joined by flush() or the destructor.
    std::thread worker;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<FramePtr> queue;
    // endOfStream is set by flush() and abandon by the destructor; both are read by the worker
    // under the mutex.
    bool endOfStream = false;
    bool abandon = false;
    std::int64_t endPts = AV_NOPTS_VALUE;   // source time base, set by push()
    std::int64_t sourceFrameTicks = 0;      // one source frame in its time base
    // The previous timestamp given to push(), used to record the gaps in spacing.
    std::int64_t lastPushedPts = AV_NOPTS_VALUE;
    std::int64_t spacing[3] = {0, 0, 0};    // the last gaps between pictures, source time base

    // How long the last picture lasts: its stated duration, or the usual
    // spacing of the pictures before it when that is longer (a variable-rate
    // source states one frame of its nominal rate), as the ffmpeg tool
    // repeats the last picture.
    std::int64_t lastPictureTicks(std::int64_t stated) const
    {
        // The median of the last three gaps. With gaps 3003, 1001 and 3003 the median is 3003, so
        // a stated 1001 gives 3003. While only one gap has been seen, the zeros make the median 0
        // and the stated duration wins.
        std::int64_t a = spacing[0], b = spacing[1], c = spacing[2];
        const std::int64_t median = std::max(std::min(a, b), std::min(std::max(a, b), c));
        // Without a stated duration, one nominal source frame is used.
        const std::int64_t ticks = stated > 0 ? stated : sourceFrameTicks;
        return std::max(ticks, median);
    }
    // Set by the worker under the mutex and taken by push() or flush().
    std::exception_ptr failure;

    void work()
    {
        try {
            for (;;) {
                FramePtr frame;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    // Wakes for a queued picture, for the end of the stream or for abandonment.
                    changed.wait(lock, [&] { return !queue.empty() || endOfStream || abandon; });
                    // Abandonment wins over queued pictures: nothing more is filtered or encoded.
                    if (abandon)
                        return;
                    if (queue.empty())
                        break;  // end of stream
                    frame = std::move(queue.front());
                    queue.pop_front();
                }
                // Wakes a push() that is waiting for room in the queue.
                changed.notify_all();
                check(av_buffersrc_add_frame_flags(source, frame.get(), 0), "video filtering failed");
                pull();
            }
            // The stream ends where its last picture ends, so the frame-rate
            // conversion gives that picture its full time.
            if (endPts != AV_NOPTS_VALUE)
                check(av_buffersrc_close(source, endPts, 0), "video filtering failed");
            else
                check(av_buffersrc_add_frame_flags(source, nullptr, 0), "video filtering failed");
            pull();
            // Flushing the encoder writes out the packets it still holds.
            drainEncoder(true);
        } catch (...) {
            // Any error ends the worker. It stores the error for the calling thread and drops the
            // queued pictures; push() or flush() then rethrows it.
            std::lock_guard<std::mutex> lock(mutex);
            failure = std::current_exception();
            queue.clear();
        }
        // Wakes push() or flush() however the worker ended.
        changed.notify_all();
    }

    void rethrow()
    {
        if (failure) {
            // Cleared before rethrowing, so each error is thrown only once.
            std::exception_ptr error = failure;
            failure = nullptr;
            std::rethrow_exception(error);
        }
    }

    // The filter description and the output frame rate it produces.
    std::string describe(const VideoSourceInfo& s, AVRational& rate, const AVCodec* codec)
    {
        // A missing sample aspect counts as square.
        AVRational sar = s.sampleAspect.valid() ? AVRational{s.sampleAspect.num, s.sampleAspect.den}
                                                : AVRational{1, 1};
        int w = s.width;
        int h = s.height;
        std::string chain;
        auto add = [&](const std::string& filter) {
            if (!chain.empty())
                chain += ",";
            chain += filter;
        };
        // Upright first: the converter's sizes and letterbox are for the
        // picture as displayed.
        if (s.rotation == 90 || s.rotation == 270) {
            add(s.rotation == 90 ? "transpose=clock" : "transpose=cclock");
            std::swap(w, h);
            // A quarter turn also swaps the terms of the sample aspect.
            sar = AVRational{sar.den, sar.num};
        } else if (s.rotation == 180) {
            add("hflip,vflip");
        }
        // sourceDar is the upright picture's display aspect; dar follows it through any
        // expansions.
        const double sourceDar = static_cast<double>(w) * sar.num / (static_cast<double>(h) * sar.den);
        double dar = sourceDar;
        const std::string scaler = options.scalerName();
        const std::vector<VideoFilterStep>& steps = options.videoFilters;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const VideoFilterStep& step = steps[i];
            if (step.kind == VideoFilterStep::Kind::Scale) {
                int sw = step.width;
                int sh = step.height;
                // 0 and -1 keep the current side. -3 derives the side from the source aspect, and
                // -2 from the aspect after earlier expansions.
                if (sw == 0 || sw == -1)
                    sw = w;
                if (sh == 0 || sh == -1)
                    sh = h;
                if (sw == -3 || sw == -2)
                    sw = evenNearest(sh * (sw == -3 ? sourceDar : dar));
                if (sh == -3 || sh == -2)
                    sh = evenNearest(sw / (sh == -3 ? sourceDar : dar));
                // A derived side that would not fit the expansion that
                // follows: fit the picture into that box, keeping its aspect.
                const bool derived = step.width <= -2 || step.height <= -2;
                // Only the first expansion after this scale bounds it, and none past another
                // scale. For example, -2:480 on a 16:9 source gives 854x480, and a following
                // 720x576 expansion brings it to 720x404.
                for (std::size_t j = i + 1; derived && j < steps.size(); ++j) {
                    if (steps[j].kind == VideoFilterStep::Kind::Scale)
                        break;
                    if (steps[j].kind != VideoFilterStep::Kind::Expand)
                        continue;
                    const double aspect = static_cast<double>(sw) / sh;
                    if (sh > steps[j].height) {
                        sh = steps[j].height & ~1;
                        sw = evenNearest(sh * aspect);
                    }
                    if (sw > steps[j].width) {
                        sw = steps[j].width & ~1;
                        sh = evenNearest(sw / aspect);
                    }
                    break;
                }
                // Checked against MaxOutputSide after fitting, so a derived side is checked too.
                if (sw > MaxOutputSide || sh > MaxOutputSide)
                    throw EncoderError("-vf scale: picture size " + std::to_string(sw) + "x" + std::to_string(sh) +
                                       " is too large");
                add("scale=" + std::to_string(sw) + ":" + std::to_string(sh) + ":flags=" + scaler);
                w = sw;
                h = sh;  // the scale filter keeps the display aspect
            } else if (step.kind == VideoFilterStep::Kind::Expand) {
                // An expansion never shrinks: a box side smaller than the picture keeps the
                // picture's side.
                const int ew = step.width < w ? w : step.width;
                const int eh = step.height < h ? h : step.height;
                // A negative offset centres the picture; offsets are then pulled back inside the
                // box and made even. For example, 640x360 in a 720x576 box is placed at 40,108.
                int x = step.x >= 0 ? step.x : (ew - w) / 2;
                int y = step.y >= 0 ? step.y : (eh - h) / 2;
                if (x + w > ew)
                    x = ew - w;
                if (y + h > eh)
                    y = eh - h;
                x &= ~1;
                y &= ~1;
                add("pad=" + std::to_string(ew) + ":" + std::to_string(eh) + ":" + std::to_string(x) + ":" +
                    std::to_string(y) + ":black");
                // Padding changes the display aspect: 16:9 padded from 640x360 to 720x576 becomes
                // 1.778 x 1.125 / 1.6 = 1.25.
                dar = dar * (static_cast<double>(ew) / w) / (static_cast<double>(eh) / h);
                w = ew;
                h = eh;
            }
        }
        // The encoder always gets an even width and height.
        if ((w & 1) || (h & 1)) {
            add("scale=" + std::to_string(evenDown(w)) + ":" + std::to_string(evenDown(h)) + ":flags=" + scaler);
            w = evenDown(w);
            h = evenDown(h);
        }

        // Output frame rate.
        AVRational source = AVRational{s.frameRate.num, s.frameRate.den};
        // A stated rate outside 1 to 120 per second is treated as unknown.
        const bool sourceKnown = source.num > 0 && source.den > 0 && av_q2d(source) <= 120.0 && av_q2d(source) >= 1.0;
        bool useFpsFilter = false;
        // A requested output rate applies only when source timing is not kept, and then always
        // goes through the fps filter.
        if (options.outputFps && !options.keepSourceTiming) {
            rate = AVRational{options.outputFps->num, options.outputFps->den};
            useFpsFilter = true;
        } else if (sourceKnown) {
            rate = source;
            // Today's formats at a constant rate, as the ffmpeg tool writes
            // MP4: a variable-rate source (phones) gets pictures repeated or
            // dropped on the way, so sound and picture stay together.
            useFpsFilter = options.video.encoderDefaults;
        } else {
            // Unknown source rate: 25 per second, enforced by the fps filter.
            rate = AVRational{25, 1};
            useFpsFilter = true;
        }
        // Codec time bases hold 16-bit numbers (MPEG-4 insists).
        if (rate.num > 65535 || rate.den > 65535)
            rate = av_d2q(av_q2d(rate), 65535);
        // An encoder with a fixed list of rates gets the nearest one, and the fps filter then
        // makes the pictures fit it.
        if (codec->supported_framerates) {
            const int index = av_find_nearest_q_idx(rate, codec->supported_framerates);
            const AVRational nearest = codec->supported_framerates[index];
            if (av_cmp_q(nearest, rate) != 0) {
                std::fprintf(stderr, "lumoenc: %s has no %.3f frames per second; using %.3f\n", codec->name,
                             av_q2d(rate), av_q2d(nearest));
                rate = nearest;
                useFpsFilter = true;
            }
        }
        if (useFpsFilter)
            add("fps=fps=" + ratioText(rate) + ":start_time=0");
        // Pictures past the end position are cut here.
        if (options.endPosition)
            add("trim=end=" + std::to_string(*options.endPosition));
        // An aspect option overrides the source: squarePixels sets square samples, otherwise the
        // given display aspect is set.
        if (options.video.aspect) {
            if (options.video.squarePixels)
                add("setsar=1");
            else
                add("setdar=" + std::to_string(options.video.aspect->num) + "/" +
                    std::to_string(options.video.aspect->den));
        } else if (!s.sampleAspect.valid()) {
            // Unknown source aspect: square samples, so players show what the scaling made.
            if (options.videoFilters.empty())
                add("setsar=1");
        }
        // The encoder's first listed pixel format, or YUV 4:2:0 when it lists none.
        const AVPixelFormat format = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        add(std::string("format=pix_fmts=") + av_get_pix_fmt_name(format));
        return chain;
    }

    void buildGraph(const VideoSourceInfo& s, AVRational& rate, const AVCodec* codec)
    {
        graph.reset(avfilter_graph_alloc());
        if (!graph)
            throw EncoderError("out of memory (video filters)");
        // The graph's automatic conversions use the same scaler as the scale steps.
        graph->scale_sws_opts = av_strdup(("flags=" + options.scalerName()).c_str());
        const AVRational sar = s.sampleAspect.valid() ? AVRational{s.sampleAspect.num, s.sampleAspect.den}
                                                      : AVRational{1, 1};
        // The buffer source describes the decoded frames as they arrive, before any rotation.
        const char* pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(s.pixelFormat));
        if (!pixelFormat)
            throw EncoderError("the input's picture format is unknown");
        const std::string args = "video_size=" + std::to_string(s.width) + "x" + std::to_string(s.height) +
                                 ":pix_fmt=" + pixelFormat + ":time_base=" + std::to_string(s.timeBase.num) + "/" +
                                 std::to_string(s.timeBase.den) + ":pixel_aspect=" + ratioText(sar);
        check(avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr,
                                           graph.get()),
              "cannot set up the video source");
        check(avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                           graph.get()),
              "cannot set up the video sink");
        const std::string description = describe(s, rate, codec);
        linkFilterGraph(graph.get(), description, source, sink, "video filters");
        // Filtered pictures carry timestamps in this time base; pull() rescales them.
        sinkTimeBase = av_buffersink_get_time_base(sink);
    }

    // Today's encoders: their own defaults, as the ffmpeg tool leaves them,
    // with the clause's options; the colour description where the
    // container carries it.
    void configureModern(AVCodecContext* c, const VideoSourceInfo& s, AVDictionary** settings)
    {
        av_dict_set(settings, "threads", "auto", 0);
        for (const auto& [key, value] : options.video.codecOptions)
            av_dict_set(settings, key.c_str(), value.c_str(), 0);
        // Colour tags are set only for these muxers; other muxers leave the encoder's defaults.
        const bool carriesColour =
            options.muxer == "mp4" || options.muxer == "webm" || options.muxer == "matroska";
        if (carriesColour) {
            c->color_primaries = static_cast<AVColorPrimaries>(s.colorPrimaries);
            c->color_trc = static_cast<AVColorTransferCharacteristic>(s.colorTransfer);
            // An RGB source leaves the scaler in BT.601 YUV.
            c->colorspace = s.colorSpace == AVCOL_SPC_RGB ? AVCOL_SPC_SMPTE170M : static_cast<AVColorSpace>(s.colorSpace);
            // The scaler keeps a tagged range, but turns the full-range "j"
            // formats and RGB into studio range.
            const AVPixFmtDescriptor* source = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(s.pixelFormat));
            const bool rgb = source && (source->flags & AV_PIX_FMT_FLAG_RGB);
            const bool fullRangeFormat = s.pixelFormat == AV_PIX_FMT_YUVJ420P || s.pixelFormat == AV_PIX_FMT_YUVJ422P ||
                                         s.pixelFormat == AV_PIX_FMT_YUVJ444P || s.pixelFormat == AV_PIX_FMT_YUVJ440P ||
                                         s.pixelFormat == AV_PIX_FMT_YUVJ411P;
            // An RGB source or a full-range J format is tagged as studio range; otherwise the
            // source's range tag is kept.
            c->color_range = rgb || fullRangeFormat ? AVCOL_RANGE_MPEG : static_cast<AVColorRange>(s.colorRange);
        }
    }

    void configureClassic(AVCodecContext* c, const AVCodec* codec)
    {
        const VideoOptions& v = options.video;
        if (v.qscale) {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            // A fixed quantiser is given in lambda units; pull() also copies it onto each picture.
            c->global_quality = FF_QP2LAMBDA * *v.qscale;
        } else {
            c->bit_rate = v.bitrate;
        }
        c->rc_min_rate = v.minRate;
        c->rc_max_rate = v.maxRate;
        c->rc_buffer_size = static_cast<int>(v.bufferSize);
        // A maximum rate without a buffer size gets a fixed default buffer, one value for MPEG-1
        // and another for all other codecs.
        if (c->rc_max_rate > 0 && c->rc_buffer_size == 0)
            c->rc_buffer_size = codec->id == AV_CODEC_ID_MPEG1VIDEO ? 327000 : 1835000;
        // The average bitrate never exceeds the maximum rate.
        if (!v.qscale && c->rc_max_rate > 0 && c->bit_rate > c->rc_max_rate)
            c->bit_rate = c->rc_max_rate;
        c->qmin = v.qmin;
        c->qmax = v.qmax;
        c->mb_decision = v.mbDecision;
        c->max_b_frames = v.maxBFrames;
        c->trellis = v.trellis ? 1 : 0;
        c->gop_size = v.keyint;
        c->thread_count = encoderThreads();
        c->thread_type = FF_THREAD_SLICE;
        if (options.disc == DiscFormat::Svcd && codec->id == AV_CODEC_ID_MPEG2VIDEO)
            av_opt_set_int(c->priv_data, "scan_offset", 1, 0);
    }

    // Returning 0 leaves the choice of tag to the muxer.
    std::uint32_t streamTag(const AVCodec* codec) const
    {
        if (options.muxer == "avi")
            return options.video.fourcc;
        // Apple's players and phones take H.265 in MP4 only as hvc1.
        if (options.muxer == "mp4" && codec->id == AV_CODEC_ID_HEVC)
            return MKTAG('h', 'v', 'c', '1');
        return 0;
    }

    void openEncoder(const AVCodec* codec, AVRational rate, const VideoSourceInfo& s)
    {
        encoder.reset(avcodec_alloc_context3(codec));
        if (!encoder)
            throw EncoderError("out of memory (video encoder)");
        AVCodecContext* c = encoder.get();
        const VideoOptions& v = options.video;
        // Size, format and sample aspect come from the end of the filter chain, so buildGraph()
        // must run before this.
        c->width = av_buffersink_get_w(sink);
        c->height = av_buffersink_get_h(sink);
        c->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(sink));
        AVRational sar = av_buffersink_get_sample_aspect_ratio(sink);
        if (sar.num <= 0 || sar.den <= 0)
            sar = AVRational{1, 1};
        // Both terms of the sample aspect are reduced to at most 255.
        av_reduce(&sar.num, &sar.den, sar.num, sar.den, 255);
        c->sample_aspect_ratio = sar;
        // One tick per output picture: at 25 per second the time base is 1/25.
        c->time_base = av_inv_q(rate);
        c->framerate = rate;
        AVDictionary* settings = nullptr;
        if (v.encoderDefaults)
            configureModern(c, s, &settings);
        else
            configureClassic(c, codec);
        // Set before avcodec_open2 so that the encoder produces extradata for muxers that need a
        // global header.
        if (output->wantsGlobalHeader())
            c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (codec->id == AV_CODEC_ID_AV1 && (c->width < 64 || c->height < 64))
            throw EncoderError("AV1 needs a picture of at least 64x64; the output would be " +
                               std::to_string(c->width) + "x" + std::to_string(c->height));
        const int opened = avcodec_open2(c, codec, &settings);
        // The settings the encoder left unused are freed here, before the open result is checked
        // and possibly thrown.
        const DictionaryPtr leftOver(settings);
        check(opened, std::string("cannot open the ") + codec->name + " encoder");
        streamIndex = output->addStream(c, streamTag(codec));
    }

    void drainEncoder(bool flushing)
    {
        output->drain(encoder.get(), packet.get(), streamIndex, flushing, "video encoding failed");
    }

    void pull()
    {
        for (;;) {
            const int result = av_buffersink_get_frame(sink, filtered.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result, "video filtering failed");
            // A picture with no timestamp takes the slot after the last one; otherwise its sink
            // timestamp is rescaled to output ticks.
            std::int64_t pts = filtered->pts == AV_NOPTS_VALUE
                                   ? (lastPts == AV_NOPTS_VALUE ? 0 : lastPts + 1)
                                   : av_rescale_q(filtered->pts, sinkTimeBase, encoder->time_base);
            // Timestamps must rise strictly, so a picture landing on or before the last slot is
            // dropped.
            if (lastPts != AV_NOPTS_VALUE && pts <= lastPts) {
                av_frame_unref(filtered.get());  // two source frames in one output slot
                continue;
            }
            lastPts = pts;
            filtered->pts = pts;
            // Clearing the type leaves the choice of picture type to the encoder.
            filtered->pict_type = AV_PICTURE_TYPE_NONE;
            // A fixed quantiser travels with each picture.
            if (encoder->flags & AV_CODEC_FLAG_QSCALE)
                filtered->quality = encoder->global_quality;
            // The position is the end of this picture: pts 249 at 1/25 gives 10.0 s.
            position.store((pts + 1) * av_q2d(encoder->time_base));
            ++frames;
            check(avcodec_send_frame(encoder.get(), filtered.get()), "video encoding failed");
            av_frame_unref(filtered.get());
            drainEncoder(false);
        }
    }
};

VideoPipeline::VideoPipeline(const VideoSourceInfo& source, const EncoderOptions& options, OutputMedia& output)
    : impl_(std::make_unique<Impl>())
{
    impl_->options = options;
    // The output is kept by pointer and must outlive the pipeline.
    impl_->output = &output;
    const AVCodec* codec = avcodec_find_encoder_by_name(options.video.encoder.c_str());
    if (!codec)
        throw EncoderError("the video encoder " + options.video.encoder + " is not available in this FFmpeg");
    if (source.width <= 0 || source.height <= 0)
        throw EncoderError("the input's picture size is unknown");
    AVRational rate{25, 1};
    impl_->buildGraph(source, rate, codec);
    impl_->openEncoder(codec, rate, source);
    // One source frame in source ticks: 30000/1001 frames per second in a 1/90000 time base gives
    // 3003.
    if (source.frameRate.valid() && source.timeBase.valid())
        impl_->sourceFrameTicks = av_rescale_q(1, AVRational{source.frameRate.den, source.frameRate.num},
                                               AVRational{source.timeBase.num, source.timeBase.den});
    // The worker starts only after the graph and encoder are ready, so a throw above leaves no
    // thread running.
    impl_->worker = std::thread([this] { impl_->work(); });
}

VideoPipeline::~VideoPipeline()
{
    // The worker is not joinable after flush(). Otherwise it is told to abandon its work, and
    // queued pictures are dropped without being encoded.
    if (impl_->worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            impl_->abandon = true;
            impl_->queue.clear();
        }
        impl_->changed.notify_all();
        impl_->worker.join();
    }
}

void VideoPipeline::push(AVFrame* frame)
{
    // The clone holds its own reference to the picture, so the caller may reuse its frame once
    // push() returns.
    FramePtr copy(av_frame_clone(frame));
    if (!copy)
        throw EncoderError("out of memory (video frame)");
    Impl& m = *impl_;
    // Frames without a timestamp neither update the spacing nor move the end.
    if (frame->pts != AV_NOPTS_VALUE) {
        // Only rising timestamps count as gaps.
        if (m.lastPushedPts != AV_NOPTS_VALUE && frame->pts > m.lastPushedPts) {
            m.spacing[0] = m.spacing[1];
            m.spacing[1] = m.spacing[2];
            m.spacing[2] = frame->pts - m.lastPushedPts;
        }
        m.lastPushedPts = frame->pts;
        const std::int64_t ticks = m.lastPictureTicks(frame->pkt_duration);
        // The end is the furthest picture end seen, always at least one tick past that picture's
        // pts.
        const std::int64_t end = frame->pts + (ticks > 0 ? ticks : 1);
        if (m.endPts == AV_NOPTS_VALUE || end > m.endPts)
            m.endPts = end;
    }
    std::unique_lock<std::mutex> lock(m.mutex);
    // Blocks while the queue holds QueueLimit pictures, unless the worker has failed or is gone. A
    // stored failure is rethrown here instead of queuing the picture.
    m.changed.wait(lock, [&] { return m.queue.size() < Impl::QueueLimit || m.failure || !m.worker.joinable(); });
    m.rethrow();
    m.queue.push_back(std::move(copy));
    lock.unlock();
    m.changed.notify_all();
}

void VideoPipeline::flush()
{
    Impl& m = *impl_;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        m.endOfStream = true;
    }
    m.changed.notify_all();
    if (m.worker.joinable())
        m.worker.join();
    // Locking after the join reads the failure the worker stored.
    std::lock_guard<std::mutex> lock(m.mutex);
    m.rethrow();
}

double VideoPipeline::position() const
{
    // May be read while the worker is updating it.
    return impl_->position.load();
}

long long VideoPipeline::framesEncoded() const
{
    return impl_->frames;
}

}  // namespace lumoenc
