// Settings files as a person's editor or a broken disk may leave them.
#include "platform/kernel/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    lumo::IniFile file = lumo::IniFile::parse(text);
    // What is written reads back as itself.
    const std::string once = file.text();
    if (lumo::IniFile::parse(once).text() != once)
        std::abort();
    for (const std::string& section : file.sectionNames())
        for (const std::string& key : file.keyNames(section))
            (void)file.value(section, key);
    // A value set is the value read, whatever surrounds it.
    file.setValue("Destinate", "Volume", "17");
    if (file.value("Destinate", "Volume") != "17")
        std::abort();
    // Removing every section of that name leaves none of its keys.
    const std::size_t sections = file.sectionNames().size();
    for (std::size_t i = 0; i <= sections; ++i)
        file.removeSection("Destinate");
    if (file.value("Destinate", "Volume"))
        std::abort();
    return 0;
}
