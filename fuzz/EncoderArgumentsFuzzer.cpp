// lumoenc's option parser: whatever the arguments, it accepts them or says
// why with an OptionError; anything else is a fault.
#include "encoder/ArgumentParser.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    try {
        lumoenc::EncoderOptions options = lumoenc::ArgumentParser::parse(arguments);
        if (options.mode == EncoderRunMode::Convert)
            options.validateForConvert();
    } catch (const lumoenc::OptionError&) {
    } catch (const std::exception&) {
        std::abort();
    }
    return 0;
}
