// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#pragma once

#include <string>
#include <vector>

namespace lumo::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder without a final '/'.
    const std::string& path() const { return path_; }
    // The folder with its final '/', as the converter names folders.
    std::string withSlash() const { return path_ + "/"; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& text) const;
    // The file's bytes; empty when it cannot be read.
    std::string read(const std::string& name) const;
    // Names of the entries in the folder.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

} // namespace lumo::test
