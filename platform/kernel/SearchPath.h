// Where programs and modules named without a folder are found: the folder of
// the executable, the platform's own system folder (stand-ins for the few
// system programs and modules the converter names), the current folder, and
// for programs the PATH.
#pragma once

#include <string>

namespace lumo {

class SearchPath {
public:
    // The folder of the running executable, without a final '/'.
    static std::string executableFolder();
    // LUMO_SYSTEM_DIR, or "system" beside the executable (or beside the
    // program directory's bin/ for tests that run from elsewhere).
    static std::string systemFolder();

    // A program name such as "regsvr32.exe" also matches "regsvr32".
    // Empty when nothing executable is found.
    static std::string findProgram(const std::string& name);
    // A module name such as "SkinLoom.dll" also matches "SkinLoom.so" and
    // "libSkinLoom.so". Empty when nothing is found.
    static std::string findLibrary(const std::string& name);
};

} // namespace lumo
