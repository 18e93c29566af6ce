// The root of everything that takes messages: it owns the search of the
// message maps up the class chain.
#pragma once

#include "framework/MessageMap.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    static const MessageMap* messageMap();
    virtual const MessageMap* GetMessageMap() const { return messageMap(); }

    // Runs the first entry, most derived class first, that matches the
    // message, code and id and does not decline; true when one took it.
    bool DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // A command (menu item, accelerator, control notification) by id and
    // code; the default searches this object's WM_COMMAND entries.
    virtual BOOL OnCmdMsg(UINT id, int code, HWND control);
};
