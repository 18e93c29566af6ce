// The folder of the program, where lumoenc, option.ini, version.ini, tips.txt
// and the help pages lie.
#pragma once

#include <cstddef>
#include <string>

// The folder of the running executable, from its real path, with its final
// '/'. The first argument is never used: the converter changes its current
// folder while it works, and people start it through relative paths,
// symlinks and PATH. LUMO_PROGRAM_DIR names another (absolute) folder in its
// place, for code that runs the converter's parts inside another executable.
std::string programDirectory();

// The same into a buffer; empty when the folder does not fit, since a folder
// cut short would name another place.
void programDirectory(char* buffer, std::size_t size = 256);
