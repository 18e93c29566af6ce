#include "encoder/OutputMedia.h"

#include "common/EncoderProtocol.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "encoder/StopSignal.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
}

namespace lumoenc {
namespace {

struct OutputFormatFree {
    void operator()(AVFormatContext* context) const
    {
        if (context && context->pb && !(context->oformat->flags & AVFMT_NOFILE))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

int interruptCallback(void*)
{
    return StopSignal::raised() ? 1 : 0;
}

void syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The rename itself reaches the disk with its folder.
void syncFolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    syncPath(slash == std::string::npos ? "." : path.substr(0, slash + 1), O_RDONLY | O_DIRECTORY);
}

// Removes what crashed runs left in the folder: temporary files of any
// output whose process is gone.
void removeStaleTemporaries(const std::string& folder)
{
    const std::string suffix = EncoderTemporarySuffix;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        // ".<name>.<pid>.lumoenc-part"
        if (entryName.size() <= suffix.size() + 3 || entryName[0] != '.' ||
            entryName.compare(entryName.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string stem = entryName.substr(0, entryName.size() - suffix.size());
        const auto dot = stem.rfind('.');
        if (dot == std::string::npos || dot == 0)
            continue;
        const std::string pid = stem.substr(dot + 1);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9)
            continue;
        struct stat info {};
        const std::string path = folder + entryName;
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH &&
            ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            std::remove(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

struct OutputMedia::Impl {
    std::string finalPath;
    std::string tempPath;
    EncoderOptions options;
    std::unique_ptr<AVFormatContext, OutputFormatFree> format;
    std::mutex writing;  // the video stage writes from its own thread
    std::vector<std::int64_t> payload;  // bytes per stream
    // Per stream: the sum and count of the encoders' quantisers (lambda),
    // where the encoder reports them with its packets.
    std::vector<std::pair<double, std::int64_t>> quantisers;
    bool headerWritten = false;
    bool finished = false;
    bool fileCreated = false;

    void removeTemp()
    {
        format.reset();
        if (fileCreated) {
            std::remove(tempPath.c_str());
            fileCreated = false;
        }
        StopSignal::releaseFile();
    }
};

OutputMedia::OutputMedia(const std::string& outputPath, const EncoderOptions& options)
    : impl_(std::make_unique<Impl>())
{
    impl_->finalPath = outputPath;
    impl_->options = options;
    // The temporary file lies beside the output, so the rename stays on one
    // file system; the process id keeps two runs apart.
    const auto slash = outputPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : outputPath.substr(0, slash + 1);
    impl_->tempPath = encoderTemporaryPath(outputPath, static_cast<unsigned long>(::getpid()));
    removeStaleTemporaries(folder);

    AVFormatContext* context = nullptr;
    check(avformat_alloc_output_context2(&context, nullptr, options.muxer.c_str(), nullptr),
          "cannot set up the " + options.muxer + " muxer");
    impl_->format.reset(context);
    context->interrupt_callback.callback = interruptCallback;
    context->max_delay = 700000;  // 0.7 s, as the MPEG program stream muxers like it
}

OutputMedia::~OutputMedia()
{
    if (!impl_->finished)
        discard();
}

bool OutputMedia::wantsGlobalHeader() const
{
    return impl_->format->oformat->flags & AVFMT_GLOBALHEADER;
}

int OutputMedia::addStream(const AVCodecContext* encoder, std::uint32_t codecTag)
{
    const AVOutputFormat* container = impl_->format->oformat;
    if (avformat_query_codec(container, encoder->codec_id, FF_COMPLIANCE_NORMAL) == 0)
        throw EncoderError(std::string("the ") + container->name + " format cannot hold " +
                           avcodec_get_name(encoder->codec_id));
    AVStream* stream = avformat_new_stream(impl_->format.get(), nullptr);
    if (!stream)
        throw EncoderError("out of memory (output stream)");
    check(avcodec_parameters_from_context(stream->codecpar, encoder), "cannot describe the output stream");
    stream->time_base = encoder->time_base;
    if (encoder->codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->sample_aspect_ratio = encoder->sample_aspect_ratio;
        stream->avg_frame_rate = encoder->framerate;
        stream->r_frame_rate = encoder->framerate;
    }
    stream->codecpar->codec_tag = codecTag;
    return stream->index;
}

void OutputMedia::open()
{
    Impl& m = *impl_;
    AVFormatContext* context = m.format.get();
    // Create the file ourselves so that an existing file of that name (a
    // leftover of a crash of the same process id) is replaced, never appended.
    std::remove(m.tempPath.c_str());
    StopSignal::guardFile(m.tempPath);
    check(avio_open2(&context->pb, m.tempPath.c_str(), AVIO_FLAG_WRITE, &context->interrupt_callback, nullptr),
          "cannot create a file in the folder of " + m.finalPath);
    m.fileCreated = true;
    // The MP4 muxer reopens the file by this name to move its index to the front.
    av_freep(&context->url);
    context->url = av_strdup(m.tempPath.c_str());
    if (!context->url)
        throw EncoderError("out of memory (output)");
    // AVI places audio by its byte position, not its timestamps: the
    // negative start of an audio codec's priming must not shift the video
    // by a frame there.
    if (m.options.muxer == "avi")
        context->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    AVDictionary* muxerOptions = nullptr;  // owned by the guard below
    if (m.options.muxRate > 0)
        av_dict_set_int(&muxerOptions, "muxrate", m.options.muxRate, 0);
    else if (m.options.muxer == "dvd")
        av_dict_set_int(&muxerOptions, "muxrate", 10080000, 0);
    // The index at the front, so the file plays while it downloads.
    if (m.options.muxer == "mp4")
        av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    if (m.options.muxer == "vcd" || m.options.muxer == "svcd")
        context->packet_size = 2324;  // one CD-ROM XA Mode 2 Form 2 sector
    else if (m.options.muxer == "dvd")
        context->packet_size = 2048;  // one DVD sector
    if (m.options.muxer == "vcd") {
        av_dict_set_int(&muxerOptions, "preload", 440000, 0);
        // The VCD standard's rate (75 sectors of 2352 bytes a second), when
        // the streams fit in it; extended VCDs above it get the muxer's.
        std::int64_t total = 0;
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            const AVCodecParameters* par = context->streams[i]->codecpar;
            total += par->bit_rate;
        }
        if (m.options.muxRate <= 0 && total <= 1150000 + 224000 + 4000)
            av_dict_set_int(&muxerOptions, "muxrate", 1411200, 0);
    }
    const int result = avformat_write_header(context, &muxerOptions);
    const DictionaryPtr leftOver(muxerOptions);
    check(result, "cannot write the " + m.options.muxer + " header");
    m.headerWritten = true;
}

void OutputMedia::drain(AVCodecContext* encoder, AVPacket* packet, int streamIndex, bool flushing, const char* what)
{
    if (flushing)
        check(avcodec_send_frame(encoder, nullptr), what);
    for (;;) {
        const int result = avcodec_receive_packet(encoder, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        check(result, what);
        write(packet, streamIndex, Ratio{encoder->time_base.num, encoder->time_base.den});
        av_packet_unref(packet);
    }
}

void OutputMedia::write(AVPacket* packet, int streamIndex, Ratio encoderTimeBase)
{
    std::lock_guard<std::mutex> lock(impl_->writing);
    AVStream* stream = impl_->format->streams[streamIndex];
    packet->stream_index = streamIndex;
    if (impl_->payload.size() <= static_cast<std::size_t>(streamIndex))
        impl_->payload.resize(streamIndex + 1);
    impl_->payload[streamIndex] += packet->size;
    std::size_t statsSize = 0;
    if (const std::uint8_t* stats = av_packet_get_side_data(packet, AV_PKT_DATA_QUALITY_STATS, &statsSize);
        stats && statsSize >= 4) {
        if (impl_->quantisers.size() <= static_cast<std::size_t>(streamIndex))
            impl_->quantisers.resize(streamIndex + 1);
        impl_->quantisers[streamIndex].first += AV_RL32(stats);
        ++impl_->quantisers[streamIndex].second;
    }
    av_packet_rescale_ts(packet, AVRational{encoderTimeBase.num, encoderTimeBase.den}, stream->time_base);
    check(av_interleaved_write_frame(impl_->format.get(), packet), "cannot write " + impl_->finalPath);
}

void OutputMedia::finish()
{
    close();
    commit();
}

std::int64_t OutputMedia::close()
{
    Impl& m = *impl_;
    AVFormatContext* context = m.format.get();
    check(av_write_trailer(context), "cannot finish " + m.finalPath);
    avio_flush(context->pb);
    if (context->pb->error < 0)
        check(context->pb->error, "cannot write " + m.finalPath);
    check(avio_closep(&context->pb), "cannot write " + m.finalPath);
    m.format.reset();
    struct stat info = {};
    if (::stat(m.tempPath.c_str(), &info) != 0)
        throw EncoderError("cannot measure " + m.tempPath + ": " + std::strerror(errno));
    return static_cast<std::int64_t>(info.st_size);
}

void OutputMedia::commit(const std::string& held)
{
    Impl& m = *impl_;
    const std::string& target = held.empty() ? m.finalPath : held;
    // On the disk first, then under its name: the output path never holds a
    // half-written file, even after a power loss.
    syncPath(m.tempPath, O_RDONLY);
    if (std::rename(m.tempPath.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        m.removeTemp();
        throw EncoderError("cannot put " + m.finalPath + " in place: " + reason);
    }
    m.fileCreated = false;
    StopSignal::releaseFile();
    m.finished = true;
    if (held.empty())
        syncFolderOf(m.finalPath);
}

void OutputMedia::publish(const std::string& held, const std::string& path)
{
    if (std::rename(held.c_str(), path.c_str()) != 0)
        throw EncoderError("cannot put " + path + " in place: " + std::strerror(errno));
    syncFolderOf(path);
}

void OutputMedia::discard()
{
    impl_->removeTemp();
}

std::int64_t OutputMedia::payloadBytes(int streamIndex) const
{
    std::lock_guard<std::mutex> lock(impl_->writing);
    return streamIndex >= 0 && static_cast<std::size_t>(streamIndex) < impl_->payload.size()
               ? impl_->payload[streamIndex]
               : 0;
}

std::optional<double> OutputMedia::averageQuantiser(int streamIndex) const
{
    std::lock_guard<std::mutex> lock(impl_->writing);
    if (streamIndex < 0 || static_cast<std::size_t>(streamIndex) >= impl_->quantisers.size())
        return std::nullopt;
    const auto& [sum, count] = impl_->quantisers[streamIndex];
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<double>(count) / FF_QP2LAMBDA;
}

std::int64_t OutputMedia::payloadBytes() const
{
    std::lock_guard<std::mutex> lock(impl_->writing);
    std::int64_t total = 0;
    for (const std::int64_t bytes : impl_->payload)
        total += bytes;
    return total;
}

const std::string& OutputMedia::temporaryPath() const
{
    return impl_->tempPath;
}

}  // namespace lumoenc
