/*
 * Ties a held output's lifetime to a stop-signal guard. The constructor names the temporary path
 * from the output and the process id and guards it; publish() renames it into place; the
 * destructor drops the guard and removes an unpublished file.
 */
#include "encoder/HeldOutput.h"

#include <cstdio>

#include <unistd.h>

#include "common/EncoderProtocol.h"
#include "encoder/OutputMedia.h"
#include "encoder/StopSignal.h"

namespace lumoenc {

HeldOutput::HeldOutput(const std::string& output)
    : output_(output), path_(encoderHeldPath(output, static_cast<unsigned long>(::getpid())))
{
    // Guarded before it exists, so no moment is left unguarded.
    StopSignal::guardHeldFile(path_);
}

HeldOutput::~HeldOutput()
{
    StopSignal::releaseHeldFile();
    if (!published_)
        std::remove(path_.c_str());
}

void HeldOutput::publish()
{
    OutputMedia::publish(path_, output_);
    published_ = true;
    StopSignal::releaseHeldFile();
}

}  // namespace lumoenc
