/*
 * Finds the program's folder: LUMO_PROGRAM_DIR when it is set and not empty, else the target of
 * /proc/self/exe cut after its last '/'. The buffer overload copies the result whole or leaves the
 * buffer empty.
 */
#include "engine/ProgramDirectory.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

std::string programDirectory()
{
    std::string folder;
    if (const char* chosen = std::getenv("LUMO_PROGRAM_DIR"); chosen && *chosen) {
        folder = chosen;
    } else {
        char path[4096];
        const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
        // readlink adds no terminator and does not report a cut, so a result that fills the buffer
        // counts as failure and gives an empty folder.
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path)
            return {};
        folder.assign(path, static_cast<std::size_t>(n));
        folder.erase(folder.find_last_of('/') + 1);
    }
    // Adds the final '/' that a LUMO_PROGRAM_DIR value may lack.
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

void programDirectory(char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    const std::string folder = programDirectory();
    if (folder.size() >= size) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
}
