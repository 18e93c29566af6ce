// SIGINT, SIGTERM and SIGHUP end lumoenc at once, whatever it waits on (a
// window that does not answer, a slow disk): the unfinished output is removed
// from within the handler and lumoenc exits with 128 + the signal.
#pragma once

#include <string>
#include <vector>

namespace lumoenc {

class StopSignal {
public:
    static void install();
    // With a window to report to, lumoenc stops as soon as the process that
    // started it ends, so a converter that dies leaves no encoder behind.
    static void endWithParent();
    static bool raised();
    static int number();  // the signal that was raised, 0 if none

    // The unfinished output the handler removes; one at a time.
    static void guardFile(const std::string& path);
    static void releaseFile();
    // A finished output held back while another encode may replace it.
    static void guardHeldFile(const std::string& path);
    static void releaseHeldFile();
    // A folder of the analysis files, with the names that may be in it; the
    // handler removes those and the folder.
    static void guardFolder(const std::string& folder, const std::vector<std::string>& names);
    static void releaseFolder();
};

}  // namespace lumoenc
