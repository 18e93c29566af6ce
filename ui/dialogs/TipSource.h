// The tips file and the reader's place in it, kept in the application
// profile (section "Tip": "FilePos", "TimeStamp") between runs.
#pragma once

#include "framework/CString.h"

#include <cstdio>
#include <functional>
#include <string>

class CWinApp;

class TipSource {
public:
    // Opens the tips file and moves to the stored position, or to the start
    // when the file is not the one the position belongs to. `onReadTrouble`
    // is called when a seek fails (the dialog shows its fixed text).
    TipSource(CWinApp& app, const std::string& path, std::function<void()> onReadTrouble);
    // Saves the position after the last tip read.
    ~TipSource();
    TipSource(const TipSource&) = delete;
    TipSource& operator=(const TipSource&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // False when the move to the stored position failed; reading then goes
    // on from wherever the file stands.
    bool isPositioned() const { return positioned_; }

    // The next tip line, with its line feed if it has one. Lines starting
    // with a blank, a tab, a line feed or ';' are skipped; after the last
    // line the file starts again. A file without any tip ends the search
    // after one full pass: false.
    bool readNextTip(CString& tip);

    // tips.txt beside the executable whose full path is given.
    static std::string pathBeside(const char* executablePath);
    // The file's creation stamp as the profile keeps it.
    static std::string stampOf(std::FILE* file);

private:
    CWinApp& app_;
    std::FILE* file_ = nullptr;
    std::function<void()> onReadTrouble_;
    bool positioned_ = false;
};
