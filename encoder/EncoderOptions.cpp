/*
 * Turns the -sws number into an FFmpeg scaler name and checks a convert run's options before any
 * work is done. Each failed check throws OptionError with a message that names the option to give.
 */
#include "encoder/EncoderOptions.h"

#include "encoder/PictureLimits.h"

namespace lumoenc {

std::string EncoderOptions::scalerName() const
{
    // Indexed by the -sws value 0..10. Any value outside that range falls back to bicubic, which
    // is also the entry for the default value 2.
    static const char* const names[] = {"fast_bilinear", "bilinear", "bicubic", "experimental",
                                         "neighbor",      "area",     "bicublin", "gauss",
                                         "sinc",          "lanczos",  "spline"};
    if (swsType < 0 || swsType > 10)
        return "bicubic";
    return names[swsType];
}

// The checks run in this order and the first failure throws, so each message names one problem at
// a time.
void EncoderOptions::validateForConvert() const
{
    if (output.empty())
        throw OptionError("no output file: give -o <file>");
    if (!hasVideoCodec)
        throw OptionError("no video codec: give -ovc lavc, xvid, x264, x265, vpx or svtav1");
    if (!hasAudioCodec)
        throw OptionError("no audio codec: give -oac mp3lame, lavc, aac or opus");
    if (video.encoder.empty())
        throw OptionError("-ovc lavc needs a video codec: give -lavcopts vcodec=<name>");
    if (audio.encoder.empty())
        throw OptionError("-oac lavc needs an audio codec: give -lavcopts acodec=<name>");
    if (muxer.empty())
        throw OptionError("no output format: give -of lavf -lavfopts format=<name> or -of mpeg");
    // A rate of 0 means not given, so the two rates are compared only when both are given.
    if (video.minRate > 0 && video.maxRate > 0 && video.minRate > video.maxRate)
        throw OptionError("vrc_minrate is above vrc_maxrate");
    if (video.qmin > video.qmax)
        throw OptionError("vqmin is above vqmax");
    // The 240 limit does not apply when the source's timing is kept.
    if (outputFps && !keepSourceTiming && outputFps->value() > 240.0)
        throw OptionError("-ofps: frame rate above 240 frames per second");
    for (const VideoFilterStep& step : videoFilters) {
        // Only sizes above the limit are refused; the negative markers of Scale and Expand always
        // pass.
        if (step.width > MaxOutputSide || step.height > MaxOutputSide)
            throw OptionError("-vf: picture size " + std::to_string(step.width) + "x" +
                              std::to_string(step.height) + " is too large (at most " + std::to_string(MaxOutputSide) + "x" +
                              std::to_string(MaxOutputSide) + ")");
    }
    const bool mpegVideo = video.encoder == "mpeg1video" || video.encoder == "mpeg2video";
    // Disc and MPEG program stream muxers first need either MPEG video codec. The checks below
    // then narrow vcd to MPEG-1, and svcd and dvd to MPEG-2.
    if ((muxer == "vcd" || muxer == "svcd" || muxer == "dvd" || muxer == "mpeg") && !mpegVideo)
        throw OptionError("the MPEG program stream formats need vcodec=mpeg1video or mpeg2video");
    if (muxer == "vcd" && video.encoder != "mpeg1video")
        throw OptionError("-mpegopts format=xvcd needs vcodec=mpeg1video");
    if (muxer == "webm" && ((video.encoder != "libvpx-vp9" && video.encoder != "libsvtav1") || audio.encoder != "libopus"))
        throw OptionError("-lavfopts format=webm needs -ovc vpx or svtav1 and -oac opus");
    if ((muxer == "svcd" || muxer == "dvd") && video.encoder != "mpeg2video")
        throw OptionError("-mpegopts format=xsvcd and format=dvd need vcodec=mpeg2video");
}

}  // namespace lumoenc
