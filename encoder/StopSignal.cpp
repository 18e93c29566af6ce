#include "encoder/StopSignal.h"

#include <csignal>

namespace lumoenc {
namespace {

volatile std::sig_atomic_t raisedSignal = 0;

void onSignal(int signal)
{
    raisedSignal = signal;
}

}  // namespace

void StopSignal::install()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A closed standard error must not kill the run.
    std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignal::raised()
{
    return raisedSignal != 0;
}

int StopSignal::number()
{
    return raisedSignal;
}

}  // namespace lumoenc
