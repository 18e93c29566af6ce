// SIGINT, SIGTERM and SIGHUP end a run cleanly: the stages see the flag, the
// unfinished output is removed and lumoenc exits with a non-zero status.
#pragma once

namespace lumoenc {

class StopSignal {
public:
    static void install();
    static bool raised();
    static int number();  // the signal that was raised, 0 if none
};

}  // namespace lumoenc
