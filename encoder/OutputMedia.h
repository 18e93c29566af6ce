// The multiplexing stage: a muxer (avi, mpeg, vcd, svcd, dvd, asf, mp4, webm,
// matroska) writing to a temporary file beside the output, renamed into place only when the
// output is complete. Destroyed without finish(), it removes the temporary
// file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "encoder/EncoderOptions.h"
#include "encoder/FFmpegHandles.h"

namespace lumoenc {

class OutputMedia {
public:
    // Init: allocates the muxer for the options' container.
    OutputMedia(const std::string& outputPath, const EncoderOptions& options);
    ~OutputMedia();
    OutputMedia(const OutputMedia&) = delete;
    OutputMedia& operator=(const OutputMedia&) = delete;

    // True when encoders must put their headers out of band.
    bool wantsGlobalHeader() const;

    // Adds a stream for an opened encoder; returns its index.
    int addStream(const AVCodecContext* encoder, std::uint32_t codecTag);

    // Creates the temporary file and writes the header.
    void open();

    // Work: writes one encoded packet (timestamps in the encoder's time base).
    void write(AVPacket* packet, int streamIndex, Ratio encoderTimeBase);
    // Writes every packet the encoder has ready; with `flushing`, first
    // tells it that no more frames come. `what` names the stage in errors.
    void drain(AVCodecContext* encoder, AVPacket* packet, int streamIndex, bool flushing, const char* what);

    // End of stream: trailer, flush to disk, rename into place.
    void finish();
    // finish() in two steps, so the size can be checked before the output
    // takes its name: close() writes the trailer and returns the file's size.
    std::int64_t close();
    // Renames the closed output into place, or to `held` where a later
    // encode may still replace it (see publish()).
    void commit(const std::string& held = {});
    // Puts an output committed as `held` into place under `path`.
    static void publish(const std::string& held, const std::string& path);

    // Removes the unfinished output.
    void discard();

    const std::string& temporaryPath() const;

    // Bytes of encoded packets written so far, of one stream and of all.
    std::int64_t payloadBytes(int streamIndex) const;
    std::int64_t payloadBytes() const;
    // The mean quantiser of a stream's packets, where its encoder says.
    std::optional<double> averageQuantiser(int streamIndex) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumoenc
