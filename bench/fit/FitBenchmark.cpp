// Fit to size over a corpus: clips of five kinds (still, talking head, sport-
// like motion, noise, animation) made with the ffmpeg tool's lavfi sources,
// 10 s to 10 min, each with a target from 5 to 200 MB, converted to every
// format that takes a size. Per format: how many, the worst and the median
// size/target, corrective encodes per file, and the time against one plain
// encode at the quality's own rate.
//
//   fit_benchmark [--quick] [--up-to <seconds>] [--only <format name>]...
//
// The corpus is at 640 x 360, so that the slower encoders get through it in
// hours; --quick: six clips of 8 to 20 seconds at 320 x 240 with targets
// scaled to their length (0.4 to 4 MB), so the run takes minutes; --up-to
// leaves out the clips longer than that, for the slowest encoders.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EncoderTestSupport.h"

using namespace lumotest;

namespace {

struct Format {
    const char* name;
    const char* extension;
    const char* clauses;  // the converter's, with its default quality
};

const Format formats[] = {
    {"AVI", "avi",
     "-oac mp3lame -ovc lavc -lameopts vbr=3:br=128:mode=3 -lavcopts vcodec=mpeg4:vbitrate=1000:vhq:vqmin=1:vqmax=31:"
     "autoaspect=1 -ffourcc DX50 -of lavf -lavfopts i_certify_that_my_video_stream_does_not_use_b_frames:format=avi"},
    {"MPEG-1", "mpg",
     "-oac lavc -ovc lavc -lavcopts vcodec=mpeg1video:keyint=18:vrc_buf_size=327:vrc_minrate=1152:vbitrate=1152:"
     "vrc_maxrate=1152:acodec=mp2:abitrate=192:autoaspect=1:aspect=4/3 -of lavf -lavfopts format=mpg"},
    {"MPEG-2", "mpg",
     "-oac lavc -ovc lavc -lavcopts vcodec=mpeg2video:keyint=18:vrc_buf_size=1835:vrc_maxrate=9400:vbitrate=3000:"
     "acodec=mp2:abitrate=224:autoaspect=1:aspect=4/3 -of lavf -lavfopts format=mpg"},
    {"Xvid", "avi",
     "-oac mp3lame -ovc xvid -lameopts vbr=3:br=128:mode=3 -xvidencopts bitrate=1000:autoaspect=1 -of lavf "
     "-lavfopts format=avi"},
    {"WMV", "wmv",
     "-oac lavc -ovc lavc -lavcopts vcodec=wmv2:vbitrate=768:acodec=wmav2:abitrate=128 -of lavf -lavfopts format=wmv"},
    {"ASF", "asf",
     "-oac lavc -ovc lavc -lavcopts vcodec=msmpeg4:vbitrate=768:acodec=wmav2:abitrate=128 -of lavf "
     "-lavfopts format=asf"},
    {"MP4 H.264", "mp4", "-oac aac -aacopts br=128 -ovc x264 -x264opts crf=24:preset=fast -of lavf -lavfopts format=mp4"},
    {"MP4 H.265", "mp4", "-oac aac -aacopts br=128 -ovc x265 -x265opts crf=26:preset=fast -of lavf -lavfopts format=mp4"},
    {"WebM VP9", "webm", "-oac opus -opusopts br=128 -ovc vpx -vpxopts crf=32:speed=4 -of lavf -lavfopts format=webm"},
    {"MKV AV1", "mkv", "-oac opus -opusopts br=128 -ovc svtav1 -svtav1opts crf=35:preset=8 -of lavf -lavfopts format=mkv"},
};

struct Clip {
    const char* kind;
    std::string source;  // lavfi video graph, %s is the size
    int seconds;
    double megabytes;
};

std::string graph(const char* pattern, const char* size)
{
    char text[512];
    std::snprintf(text, sizeof text, pattern, size, size);
    return text;
}

// Still, talking head (a still frame with a small moving face-sized patch),
// sport-like motion (a fast turn), noise and animation.
std::vector<Clip> corpus(bool quick)
{
    const char* size = quick ? "320x240" : "640x360";
    const char* still = "smptehdbars=size=%s:rate=25";
    const char* talking = "smptehdbars=size=%s:rate=25[b];testsrc2=size=160x160:rate=25[f];[b][f]overlay=x='W/2-80+20*sin(t)':y=H/3";
    // A detailed picture turning fast: every block moves every picture.
    const char* sport = "testsrc2=size=%s:rate=25,rotate=a='0.7*t':c=black";
    // Noisy footage: grain that changes every picture over a moving scene.
    const char* noise = "testsrc2=size=%s:rate=25,noise=alls=20:allf=t+u";
    const char* animation = "life=size=%s:rate=25:mold=10:ratio=0.1:death_color=#C83232:life_color=#00ff00";
    if (quick)
        return {{"still", graph(still, size), 8, 0.4},         {"talking head", graph(talking, size), 12, 1},
                {"sport", graph(sport, size), 10, 2},          {"noise", graph(noise, size), 8, 1.5},
                {"animation", graph(animation, size), 20, 4},  {"noise", graph(noise, size), 15, 0.8}};
    // Four lengths per kind, the animation's longest ten minutes; targets
    // from 5 to 200 MB, 0.7 to 4 Mbit/s.
    const char* kinds[] = {"still", "talking head", "sport", "noise", "animation"};
    const char* graphs[] = {still, talking, sport, noise, animation};
    const int lengths[][4] = {{10, 30, 90, 240}, {10, 30, 90, 240}, {10, 30, 90, 240}, {10, 30, 90, 240},
                              {10, 30, 90, 600}};
    const double targets[][4] = {
        {5, 5, 10, 25}, {5, 10, 25, 50}, {5, 10, 25, 100}, {5, 10, 25, 50}, {5, 5, 25, 200}};
    std::vector<Clip> clips;
    for (int k = 0; k < 5; ++k)
        for (int l = 0; l < 4; ++l)
            clips.push_back({kinds[k], graph(graphs[k], size), lengths[k][l], targets[k][l]});
    return clips;
}

struct Result {
    double ratio;
    int corrections;
    double fitSeconds;
    double plainSeconds;
};

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The encoder's own last line: its reason, without the libraries' chatter.
std::string lastEncoderLine(const std::string& err)
{
    std::string last;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        if (end == std::string::npos)
            end = err.size();
        const std::string line = err.substr(start, end - start);
        if (line.rfind("lumoenc:", 0) == 0)
            last = line;
        start = end + 1;
    }
    return last;
}

}  // namespace

int main(int argc, char** argv)
{
    bool quick = false;
    std::vector<std::string> only;
    int upTo = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick"))
            quick = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--up-to") && i + 1 < argc)
            upTo = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: fit_benchmark [--quick] [--up-to <seconds>] [--only <format name>]...\n");
            return 2;
        }
    }
    TempDir folder;
    std::vector<Clip> clips = corpus(quick);
    if (upTo > 0)
        std::erase_if(clips, [&](const Clip& c) { return c.seconds > upTo; });
    std::printf("corpus: %zu clips (%s%s)\n", clips.size(), quick ? "quick: 320x240, 8-20 s" : "640x360, 10 s-10 min",
                upTo > 0 ? (", up to " + std::to_string(upTo) + " s").c_str() : "");
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const Clip& c = clips[i];
        const std::string path = folder.file("clip" + std::to_string(i) + ".mkv");
        const RunResult made =
            run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", c.source, "-f", "lavfi", "-i",
                 "sine=frequency=330:beep_factor=4", "-t", std::to_string(c.seconds), "-c:v", "ffv1", "-c:a", "flac",
                 path},
                3600);
        if (made.exitCode != 0) {
            std::fprintf(stderr, "cannot make the %s clip: %s\n", c.kind, made.err.c_str());
            return 1;
        }
        inputs.push_back(path);
        std::printf("  %-12s %4d s  target %6.1f MB\n", c.kind, c.seconds, c.megabytes);
        std::fflush(stdout);
    }
    std::printf("\n%-10s %5s %7s %7s %6s %7s %s\n", "format", "files", "worst", "median", "extra", "time", "over");
    for (const Format& f : formats) {
        if (!only.empty() && std::find(only.begin(), only.end(), f.name) == only.end())
            continue;
        std::vector<Result> results;
        int over = 0;
        int failed = 0;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const std::string output = folder.file(std::string("out.") + f.extension);
            const std::string size = std::to_string(clips[i].megabytes);
            const RunResult fit = run(encoderArgs(inputs[i], output, std::string(f.clauses) + " -fitopts size=" + size, 0, 0), 36000);
            const std::int64_t bytes = fileSize(output);
            std::remove(output.c_str());
            const RunResult plain = run(encoderArgs(inputs[i], output, f.clauses, 0, 0), 36000);
            std::remove(output.c_str());
            if (fit.exitCode != 0) {
                ++failed;
                std::printf("  %-10s %-12s %4d s %6.1f MB  failed: %s\n", f.name, clips[i].kind, clips[i].seconds,
                            clips[i].megabytes, lastEncoderLine(fit.err).c_str());
                continue;
            }
            const double ratio = bytes / (clips[i].megabytes * 1000000.0);
            over += ratio > 1.0;
            std::printf("  %-10s %-12s %4d s %6.1f MB  %6.1f%%  %d extra  %.2fx\n", f.name, clips[i].kind,
                        clips[i].seconds, clips[i].megabytes, ratio * 100, count(fit.err, "encoding again"),
                        plain.seconds > 0 ? fit.seconds / plain.seconds : 0.0);
            std::fflush(stdout);
            results.push_back({ratio, count(fit.err, "encoding again"), fit.seconds, plain.seconds});
        }
        if (results.empty()) {
            std::printf("%-10s %5d failed\n", f.name, failed);
            continue;
        }
        std::vector<double> ratios;
        double extra = 0, fitTime = 0, plainTime = 0;
        for (const Result& r : results) {
            ratios.push_back(r.ratio);
            extra += r.corrections;
            fitTime += r.fitSeconds;
            plainTime += r.plainSeconds;
        }
        std::sort(ratios.begin(), ratios.end());
        const double median = ratios.size() % 2 ? ratios[ratios.size() / 2]
                                                : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
        std::printf("%-10s %5zu %6.1f%% %6.1f%% %6.2f %6.2fx %d%s\n", f.name, results.size(), ratios.back() * 100,
                    median * 100, extra / results.size(), plainTime > 0 ? fitTime / plainTime : 0.0, over,
                    failed ? (" (" + std::to_string(failed) + " failed)").c_str() : "");
        std::fflush(stdout);
    }
    std::printf("\nworst/median: output size against the target; extra: corrective encodes per file; time: the fit "
                "run against one encode at the quality's own rate; over: outputs above the target.\n");
    return 0;
}
