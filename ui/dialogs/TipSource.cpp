#include "ui/dialogs/TipSource.h"

#include "framework/CWinApp.h"
#include "platform/kernel/Kernel.h"

#include <cstring>
#include <ctime>

namespace {

constexpr const char* Section = "Tip";
// Lines are read in pieces of at most 999 characters.
constexpr int LineBuffer = 1000;

bool isTip(const char* line)
{
    return line[0] != ' ' && line[0] != '\t' && line[0] != '\n' && line[0] != ';' && line[0] != '\0';
}

} // namespace

std::string TipSource::pathBeside(const char* executablePath)
{
    std::string path = executablePath ? executablePath : "";
    // The search for the separator stops at the second character, as the
    // original's does; without one the name is appended to the whole path.
    for (std::size_t i = path.size(); i-- > 1;) {
        if (path[i] == '/') {
            path.resize(i + 1);
            break;
        }
    }
    return path + "tips.txt";
}

std::string TipSource::stampOf(std::FILE* file)
{
    struct _stat info {};
    if (_fstat(fileno(file), &info) != 0)
        return {};
    const time_t created = static_cast<time_t>(info.st_ctime);
    const char* text = std::ctime(&created);
    std::string stamp = text ? text : "";
    while (!stamp.empty() && std::strchr(" \t\r\n", stamp.back()))
        stamp.pop_back();
    return stamp;
}

TipSource::TipSource(CWinApp& app, const std::string& path, std::function<void()> onReadTrouble)
    : app_(app), onReadTrouble_(std::move(onReadTrouble))
{
    long position = static_cast<int>(app_.GetProfileInt(Section, "FilePos", 0));
    file_ = std::fopen(path.c_str(), "r");
    if (!file_)
        return;
    const std::string stamp = stampOf(file_);
    if (stamp != static_cast<const char*>(app_.GetProfileString(Section, "TimeStamp", ""))) {
        app_.WriteProfileString(Section, "TimeStamp", stamp.c_str());
        position = 0;
    }
    positioned_ = std::fseek(file_, position, SEEK_SET) == 0;
    if (!positioned_ && onReadTrouble_)
        onReadTrouble_();
}

TipSource::~TipSource()
{
    if (!file_)
        return;
    app_.WriteProfileInt(Section, "FilePos", static_cast<int>(std::ftell(file_)));
    std::fclose(file_);
}

bool TipSource::readNextTip(CString& tip)
{
    if (!file_)
        return false;
    char line[LineBuffer];
    // A file that holds no tip would be searched for ever; one wrap past
    // a whole pass is enough to know.
    int wraps = 0;
    for (;;) {
        if (!std::fgets(line, sizeof line, file_)) {
            if (++wraps > 1)
                return false;
            std::clearerr(file_);
            if (std::fseek(file_, 0, SEEK_SET) != 0 && onReadTrouble_)
                onReadTrouble_();
            continue;
        }
        if (isTip(line)) {
            tip = line;
            return true;
        }
    }
}
