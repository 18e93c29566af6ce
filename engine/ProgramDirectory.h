// The folder of the program, where lumoenc, option.ini and version.ini lie.
#pragma once

#include <cstddef>

// The first command-line argument up to and including its last '/'; empty
// when it holds none. The argument is cut to the buffer before the folder is
// taken from it.
void programDirectory(char* buffer, std::size_t size = 256);
