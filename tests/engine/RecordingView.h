// Stands in for the main dialog and the progress window: records every call
// the engine makes on the windows and answers message boxes as told.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/BatchView.h"

// Each override appends a Call tagged with the method's role, and tests read the calls back in
// order with named and find. readRowPath and reportWindow are the only overrides that record
// nothing.
class RecordingView : public BatchView {
public:
    // what is the tag. text holds a string argument, or the low end for "range". value holds the
    // numeric one: the message type, the bar position, the high end of a range, or 1/0 for enable
    // and show.
    struct Call {
        std::string what;
        std::string text;
        long long value = 0;
    };

    int showMessage(const char* text, UINT type) override
    {
        calls.push_back({"message", text, type});
        // With no answer callback set, every message box is answered AnswerOk.
        return answer ? answer(text, type) : AnswerOk;
    }
    void setStatusText(const char* text) override
    {
        calls.push_back({"status", text, 0});
        // Lets a test act while a batch is running, each time the status line changes.
        if (onStatus)
            onStatus(text);
    }
    void setBarPosition(int position) override { calls.push_back({"position", "", position}); }
    void readOutputFolder(char* buffer, std::size_t size) override
    {
        calls.push_back({"readFolder", "", 0});
        // snprintf cuts the folder to size - 1 characters and always terminates the buffer.
        std::snprintf(buffer, size, "%s", outputFolder.c_str());
    }
    void readRowPath(int row, char* buffer, std::size_t size) override
    {
        // rows.at throws for a row that was never added instead of reading past the list.
        std::snprintf(buffer, size, "%s", rows.at(static_cast<std::size_t>(row)).c_str());
    }
    HWND reportWindow() override { return window; }
    void enableMainWindow(bool enable) override { calls.push_back({"enable", "", enable}); }
    void setBarRange(int low, int high) override
    {
        calls.push_back({"range", std::to_string(low), high});
    }
    void showProgressWindow(bool show) override { calls.push_back({"show", "", show}); }

    std::vector<Call> named(const std::string& what) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.what == what)
                found.push_back(call);
        return found;
    }
    // Index of the first call with that name at or after from, or -1.
    int find(const std::string& what, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].what == what)
                return static_cast<int>(i);
        return -1;
    }

    std::vector<Call> calls;
    std::function<int(const char*, UINT)> answer;
    std::function<void(const char*)> onStatus;
    std::string outputFolder;
    std::vector<std::string> rows;
    HWND window = nullptr;
};
