// Where the output of an input file goes: its name in the output folder with
// the format's extension, never overwriting a file of the same plain name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Room for an output path, terminator included.
constexpr std::size_t OutputPathSize = 256;

// "avi", "mpeg", "vob", "wmv" or "asf" for an OutputFormat index; "avi" for
// any other number.
const char* outputExtension(int outputFormat);

// Writes the output path of inputPath into outPath (OutputPathSize
// characters): the folder, the input's file name with the format's extension
// in place of its own (appended to a name without one), or, when a file of
// that name exists, "<name>_<input extension>.<format extension>". That
// suffixed name is replaced by every later batch, so when it is one of
// listedInputs a numbered name that does not exist is taken instead. -1, with
// outPath empty, when the path would not fit.
int outputPathFor(const char* inputPath, char* outPath, const char* outputFolder, int outputFormat,
                  const std::vector<std::string>& listedInputs = {});

// True when the two paths name the same file, however they are spelt.
bool isSameFile(const std::string& first, const std::string& second);
