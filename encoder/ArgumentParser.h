// Parses lumoenc's argument list (the converter's argument string, split by
// the platform's command-line rules) into EncoderOptions. Unknown options and
// unknown keys inside an option clause are rejected with a clear message.
#pragma once

#include <string>
#include <vector>

#include "encoder/EncoderOptions.h"

namespace lumoenc {

class ArgumentParser {
public:
    // args excludes the program name. Throws OptionError.
    static EncoderOptions parse(const std::vector<std::string>& args);

    // True when the arguments ask for the help text (--help, -help, -h).
    static bool wantsHelp(const std::vector<std::string>& args);

    // The text of lumoenc --help: every option and what it does.
    static std::string helpText();
};

}  // namespace lumoenc
