// lumoenc against the ffmpeg tool: every output format converted by both with
// the same codecs, bitrates, sizes and rates, timed side by side (best of N
// runs, alternating), with the output size and the picture quality (PSNR
// against the source) of each. The ten classic formats convert a 30-second
// 640 x 480 clip, today's formats (H.264, H.265, VP9, AV1) a 30-second
// 1280 x 720 one.
//
//   encoder_benchmark [--runs N] [--seconds S] [--only classic|today] [--keep]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EncoderTestSupport.h"

using namespace lumotest;

namespace {

// One row of the comparison: the same conversion written once as lumoenc clauses and once as
// ffmpeg arguments. Both outputs get the extension given here.
struct BenchCase {
    const char* name;
    const char* extension;
    const char* lumoenc;   // the converter's clauses
    const char* ffmpeg;    // the same job for the ffmpeg tool (after -i <input>)
    // Rows that leave this out are the classic formats and convert the 640 x 480 source.
    bool today = false;    // one of today's formats: the 1280 x 720 source
};

// The first ten rows are the classic formats and leave today at false; the last four set it, which
// selects the 1280 x 720 source and its rate.
const BenchCase cases[] = {
    {"AVI (DivX, MP3)", "avi",
     "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
     "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
     "-af volume=+0db:0:channels=2 -ofps 25.000000",
     "-c:v mpeg4 -g 250 -b:v 1000k -mbd rd -qmin 1 -qmax 31 -vtag DX50 -r 25 -c:a libmp3lame -abr 1 -b:a 128k -ac 2 -f avi"},
    {"MPEG-1", "mpg",
     "-af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -oac lavc -ovc lavc "
     "-lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1152:vbitrate=1152:vrc_maxrate=1152:acodec=mp2:abitrate=192:autoaspect=1:aspect=4/3 "
     "-of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames -ofps 25.000000 -vf scale=352:288,harddup",
     "-vf scale=352:288 -aspect 4:3 -c:v mpeg1video -g 18 -bufsize 327k -minrate 1152k -b:v 1152k -maxrate 1152k -r 25 "
     "-c:a mp2 -b:a 192k -ar 44100 -ac 2 -f mpeg"},
    {"MPEG-2", "mpg",
     "-oac lavc -ovc lavc -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=3000:acodec=mp2:abitrate=224:autoaspect=1:aspect=4/3 "
     "-of lavf -lavfopts format=mpg:i_certify_that_my_video_stream_does_not_use_b_frames "
     "-af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 25.000000 -vf scale=720:576,harddup",
     "-vf scale=720:576 -aspect 4:3 -c:v mpeg2video -g 18 -bufsize 1835k -maxrate 9400k -b:v 3000k -r 25 "
     "-c:a mp2 -b:a 224k -ar 44100 -ac 2 -f mpeg"},
    {"DivX (AC3)", "avi",
     "-oac lavc -ovc lavc -lavcopts acodec=ac3:abitrate=128:vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:autoaspect=1 "
     "-ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
     "-af volume=+0db:0:channels=6:lavcresample=44100 -srate 44100 -ofps 25.000000",
     "-c:v mpeg4 -g 250 -b:v 1000k -mbd rd -qmin 1 -qmax 31 -vtag DX50 -r 25 -c:a ac3 -b:a 128k -ac 6 -ar 44100 -f avi"},
    {"Xvid (MP3)", "avi",
     "-oac mp3lame -ovc xvid -lameopts vbr=3:br=128:mode=3 -xvidencopts bitrate=1000:autoaspect=1 "
     "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi -sws 2 "
     "-af volume=+0db:0:channels=2 -ofps 25.000000",
     "-c:v libxvid -g 250 -b:v 1000k -vtag XVID -r 25 -c:a libmp3lame -abr 1 -b:a 128k -ac 2 -f avi"},
    {"VCD (PAL)", "mpg",
     "-oac lavc -ovc lavc -of mpeg "
     "-lavcopts vcodec=mpeg1video:keyint=15:vrc_buf_size=327:vrc_minrate=1152:vbitrate=1152:vrc_maxrate=1152:acodec=mp2:abitrate=224:autoaspect=1:aspect=4/3 "
     "-mpegopts format=xvcd -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 25.000000 -vf scale=352:288,harddup",
     "-vf scale=352:288 -aspect 4:3 -c:v mpeg1video -g 15 -bufsize 327k -minrate 1152k -b:v 1152k -maxrate 1152k -r 25 "
     "-c:a mp2 -b:a 224k -ar 44100 -ac 2 -f vcd -packetsize 2324 -muxrate 1411200 -muxpreload 0.44"},
    {"SVCD (PAL)", "mpg",
     "-oac lavc -ovc lavc -of mpeg "
     "-lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=917:vrc_minrate=600:vrc_maxrate=2050:vbitrate=1600:acodec=mp2:abitrate=224:autoaspect=1:aspect=4/3 "
     "-mpegopts format=xsvcd -af volume=+0db:0:channels=2:lavcresample=44100 -srate 44100 -ofps 25.000000 -vf scale=480:576,harddup",
     "-vf scale=480:576 -aspect 4:3 -c:v mpeg2video -g 15 -bufsize 917k -minrate 600k -maxrate 2050k -b:v 1600k -scan_offset 1 -r 25 "
     "-c:a mp2 -b:a 224k -ar 44100 -ac 2 -f svcd -packetsize 2324"},
    {"DVD (PAL, AC3)", "vob",
     "-oac lavc -ovc lavc -of mpeg "
     "-lavcopts vcodec=mpeg2video:keyint=15:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=5000:acodec=ac3:abitrate=224:autoaspect=1:aspect=4/3 "
     "-mpegopts format=dvd -af volume=+0db:0:lavcresample=48000 -srate 48000 -ofps 25.000000 -vf scale=720:576,harddup",
     "-vf scale=720:576 -aspect 4:3 -c:v mpeg2video -g 15 -bufsize 1835k -maxrate 9400k -b:v 5000k -r 25 "
     "-c:a ac3 -b:a 224k -ar 48000 -f dvd -muxrate 10080k -packetsize 2048"},
    {"WMV", "wmv",
     "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:acodec=wmav2:vqscale=16:abitrate=128:autoaspect=1 "
     "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=wmv -sws 2 "
     "-af volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000",
     "-c:v wmv2 -g 250 -q:v 16 -c:a wmav2 -b:a 128k -ar 44100 -ac 2 -f asf"},
    {"ASF (MS-MPEG4v3)", "asf",
     "-oac lavc -ovc lavc -lavcopts vcodec=msmpeg4:acodec=wmav1:vqscale=16:abitrate=128:autoaspect=1 "
     "-of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=asf -sws 2 "
     "-af volume=+0db:0:channels=2 -srate 44100 -ofps 1000.000000",
     "-c:v msmpeg4 -g 250 -q:v 16 -c:a wmav1 -b:a 128k -ar 44100 -ac 2 -f asf"},
    {"MP4 (H.264, AAC)", "mp4",
     "-oac aac -ovc x264 -aacopts br=160 -x264opts crf=22:preset=fast -of lavf -lavfopts format=mp4 -sws 2 "
     "-af volume=+0db:0:channels=2",
     "-c:v libx264 -crf 22 -preset fast -profile:v high -pix_fmt yuv420p -c:a aac -b:a 160k -ac 2 "
     "-movflags +faststart -f mp4",
     true},
    {"MP4 (H.265, AAC)", "mp4",
     "-oac aac -ovc x265 -aacopts br=160 -x265opts crf=24:preset=fast -of lavf -lavfopts format=mp4 -sws 2 "
     "-af volume=+0db:0:channels=2",
     "-c:v libx265 -crf 24 -preset fast -x265-params log-level=error -tag:v hvc1 -pix_fmt yuv420p -c:a aac "
     "-b:a 160k -ac 2 -movflags +faststart -f mp4",
     true},
    {"WebM (VP9, Opus)", "webm",
     "-oac opus -ovc vpx -opusopts br=128 -vpxopts crf=32:speed=4 -of lavf -lavfopts format=webm -sws 2 "
     "-af volume=+0db:0:channels=2",
     "-c:v libvpx-vp9 -crf 32 -b:v 0 -cpu-used 4 -deadline good -row-mt 1 -pix_fmt yuv420p -c:a libopus "
     "-b:a 128k -ac 2 -f webm",
     true},
    {"MKV (AV1, Opus)", "mkv",
     "-oac opus -ovc svtav1 -opusopts br=128 -svtav1opts crf=35:preset=8 -of lavf -lavfopts format=mkv -sws 2 "
     "-af volume=+0db:0:channels=2",
     "-c:v libsvtav1 -crf 35 -preset 8 -pix_fmt yuv420p -c:a libopus -b:a 128k -ac 2 -f matroska",
     true},
};

// Average luma PSNR of an output against the source (the output scaled back
// to the source's size). Pictures pair by their number, not their time:
// Matroska's millisecond clock would pair a picture with its neighbour.
double psnr(const std::string& output, const std::string& source, const std::string& size, const char* rate)
{
    // For rate "25", picture 50 is stamped 50/25 = 2 s in both inputs, so the psnr filter compares
    // pictures by index whatever the container's clock did.
    const std::string renumber = std::string("setpts=N/(") + rate + "*TB)";
    // Only the output is scaled, back to the source size with bicubic. Both sides get square
    // pixels and yuv420p so the psnr filter sees equal formats, and the null muxer discards the
    // pictures.
    const RunResult result = run({"ffmpeg", "-nostdin", "-hide_banner", "-i", output, "-i", source, "-lavfi",
                                  "[0:v]" + renumber + ",scale=" + size +
                                      ":flags=bicubic,setsar=1,format=yuv420p[a];"
                                  "[1:v]" + renumber + ",setsar=1,format=yuv420p[b];[a][b]psnr",
                                  "-f", "null", "-"},
                                 600);
    // The psnr filter's summary is read from stderr. The value starts right after the 7 characters
    // of "PSNR y:", and atof stops at the first character that is not part of the number.
    const std::size_t at = result.err.find("PSNR y:");
    // A missing summary, for example after a failed ffmpeg run, reports 0.
    return at == std::string::npos ? 0 : std::atof(result.err.c_str() + at + 7);
}

}  // namespace

int main(int argc, char** argv)
{
    // The defaults are two runs per tool and a 30-second source.
    int runs = 2;
    int seconds = 30;
    bool keep = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        // --runs and --seconds are clamped to at least 1, so a value atoi cannot read, which
        // yields 0, still gives one run or a one-second clip.
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--keep"))
            keep = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc &&
                 (!std::strcmp(argv[i + 1], "classic") || !std::strcmp(argv[i + 1], "today")))
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: encoder_benchmark [--runs N] [--seconds S] [--only classic|today] [--keep]\n");
            return 2;
        }
    }
    // All sources and outputs are written inside this folder.
    TempDir folder;
    // The classic formats' source and today's.
    const std::string sizes[2] = {"640x480", "1280x720"};
    const char* rates[2] = {"25", "30"};
    std::string sources[2];
    // With --only, the source that no selected case uses is not made; its sources entry stays
    // empty and is never read, because the case loop skips with the same test.
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 && only == "today") || (i == 1 && only == "classic"))
            continue;
        sources[i] = folder.file("source" + sizes[i] + ".mp4");
        std::printf("Making a %d-second %s clip (H.264 + AAC, %s fps)...\n", seconds, sizes[i].c_str(), rates[i]);
        // The source is testsrc2 pictures with a 440 Hz sine at 48 kHz, cut to the chosen length
        // and encoded as high-quality H.264 (crf 18) with AAC. Any ffmpeg failure here ends the
        // program with status 1.
        const RunResult made = run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                    "testsrc2=size=" + sizes[i] + ":rate=" + rates[i], "-f", "lavfi", "-i",
                                    "sine=frequency=440:sample_rate=48000", "-t", std::to_string(seconds), "-c:v",
                                    "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a",
                                    "aac", "-ac", "2", sources[i]},
                                   600);
        if (made.exitCode != 0) {
            std::fprintf(stderr, "cannot make the clip: %s\n", made.err.c_str());
            return 1;
        }
    }
    // The results are printed as a Markdown table; the second line right-aligns every numeric
    // column.
    std::printf("\n| format | lumoenc s | ffmpeg s | ratio | CPU s lumoenc / ffmpeg | lumoenc KiB | ffmpeg KiB | lumoenc PSNR-Y | ffmpeg PSNR-Y |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    // Worst stays 0 if every case fails.
    double worst = 0;
    int failures = 0;
    for (const BenchCase& c : cases) {
        if ((c.today && only == "classic") || (!c.today && only == "today"))
            continue;
        const std::string& source = sources[c.today ? 1 : 0];
        const std::string& size = sizes[c.today ? 1 : 0];
        const std::string ours = folder.file(std::string("lumoenc.") + c.extension);
        const std::string theirs = folder.file(std::string("ffmpeg.") + c.extension);
        // The 1e9 starting values let the first successful run replace them through min.
        double best[2] = {1e9, 1e9};
        double cpu[2] = {1e9, 1e9};
        bool ok = true;
        // Each run does lumoenc and then ffmpeg, so any slow drift in machine load touches both
        // tools alike. Each run writes over the previous run's outputs.
        for (int r = 0; r < runs && ok; ++r) {
            const RunResult a = run(encoderArgs(source, ours, c.lumoenc, 0, 0), 600);
            // The ffmpeg command is the fixed prefix, the case's arguments split into words, and
            // finally the output path.
            std::vector<std::string> args = {"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", source};
            for (const std::string& word : words(c.ffmpeg))
                args.push_back(word);
            args.push_back(theirs);
            const RunResult b = run(args, 600);
            // A failure of either tool drops the whole case, prints both exit codes and error
            // texts, and counts toward the exit status.
            if (a.exitCode != 0 || b.exitCode != 0) {
                std::fprintf(stderr, "%s failed: lumoenc %d %s / ffmpeg %d %s\n", c.name, a.exitCode, a.err.c_str(),
                             b.exitCode, b.err.c_str());
                ok = false;
                break;
            }
            // Wall time and CPU time are each minimised on their own, so the two figures for one
            // tool may come from different runs.
            best[0] = std::min(best[0], a.seconds);
            best[1] = std::min(best[1], b.seconds);
            cpu[0] = std::min(cpu[0], a.cpuSeconds);
            cpu[1] = std::min(cpu[1], b.cpuSeconds);
        }
        if (!ok) {
            ++failures;
            std::printf("| %s | failed | | | | | | | |\n", c.name);
            continue;
        }
        // For example, 10.5 s for lumoenc against 10.0 s for ffmpeg gives 1.050, just at the goal
        // printed at the end.
        const double ratio = best[0] / best[1];
        worst = std::max(worst, ratio);
        // Sizes are whole KiB, truncated by the integer division. PSNR is measured against the
        // case's own source at that source's size and rate.
        std::printf("| %s | %.2f | %.2f | %.3f | %.2f / %.2f | %lld | %lld | %.2f | %.2f |\n", c.name, best[0], best[1], ratio,
                    cpu[0], cpu[1],
                    static_cast<long long>(fileSize(ours) / 1024), static_cast<long long>(fileSize(theirs) / 1024),
                    psnr(ours, source, size, rates[c.today ? 1 : 0]), psnr(theirs, source, size, rates[c.today ? 1 : 0]));
        std::fflush(stdout);
        // Only lumoenc's output is kept, moved to lumoenc-<extension> in the current directory.
        if (keep) {
            std::rename(ours.c_str(), (std::string("lumoenc-") + c.extension).c_str());
        }
    }
    // The goal is printed for reading only; the exit status depends on failures alone.
    std::printf("\nWorst ratio (lumoenc time / ffmpeg time, best of %d runs each): %.3f; goal: at most 1.05\n", runs, worst);
    return failures ? 1 : 0;
}
