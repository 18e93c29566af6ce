// lumoenc: the external encoder of Lumo Video Converter.
#include <cstdio>
#include <string>
#include <vector>

#include "encoder/ArgumentParser.h"
#include "encoder/FFmpegHandles.h"
#include "encoder/Prober.h"
#include "encoder/Reporter.h"
#include "encoder/StopSignal.h"
#include "encoder/Transcoder.h"

using namespace lumoenc;

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (ArgumentParser::wantsHelp(args)) {
        std::fputs(ArgumentParser::helpText().c_str(), stdout);
        return 0;
    }
    StopSignal::install();
    configureLibraries();
    EncoderOptions options;
    try {
        options = ArgumentParser::parse(args);
        if (options.mode == EncoderRunMode::Convert)
            options.validateForConvert();
    } catch (const OptionError& error) {
        std::fprintf(stderr, "lumoenc: %s\n", error.what());
        return 2;
    }
    Reporter reporter(options.window);
    try {
        if (options.mode == EncoderRunMode::Probe) {
            Prober(options, reporter).run();
            return 0;
        }
        const Transcoder::Outcome outcome = Transcoder(options, reporter).run();
        if (outcome == Transcoder::Outcome::Stopped)
            std::fprintf(stderr, "lumoenc: stopped at the window's request; %s was not written\n",
                         options.output.c_str());
        return 0;
    } catch (const EncoderError& error) {
        std::fprintf(stderr, "lumoenc: %s\n", error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumoenc: %s\n", error.what());
    }
    if (StopSignal::raised())
        return 128 + StopSignal::number();
    return 1;
}
