// Where option.ini is kept. Beside the program while that folder can be
// written (a build tree, a copied folder); for a program installed into a
// folder the user cannot write, in the user's configuration folder
// ($XDG_CONFIG_HOME/lumo/), starting from the copy beside the program.
#pragma once

#include <string>

class SettingsLocation {
public:
    // programDir ends with '/'.
    explicit SettingsLocation(const std::string& programDir);

    // The file settings are read from: the user's copy once there is one,
    // else the one beside the program.
    std::string readPath() const;
    // The file settings are written to.
    const std::string& writePath() const { return writePath_; }
    bool besideProgram() const { return writePath_ == besideFile_; }

    // Makes the user's folder and seeds the user's copy from the one beside
    // the program, so that sections the program does not know are kept.
    // False with the reason when the file cannot be written.
    bool prepareForWriting(std::string& reason) const;

    // $XDG_CONFIG_HOME/lumo/ when that is an absolute path, else
    // ~/.config/lumo/.
    static std::string userFolder();

private:
    std::string besideFile_;
    std::string writePath_;
};
