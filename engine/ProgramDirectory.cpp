#include "engine/ProgramDirectory.h"

#include <cstdio>
#include <cstring>

#include "platform/kernel/Kernel.h"

void programDirectory(char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (__argc < 1 || !__argv || !__argv[0])
        return;
    std::snprintf(buffer, size, "%s", __argv[0]);
    char* slash = std::strrchr(buffer, '/');
    if (slash)
        slash[1] = '\0';
    else
        buffer[0] = '\0';
}
