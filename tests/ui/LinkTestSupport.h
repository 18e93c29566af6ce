// A window on the headless display that hosts links, with a registry store,
// a PATH and a stand-in desktop opener of its own.
#pragma once

#include "UiTestSupport.h"

#include "framework/CDC.h"
#include "framework/CWnd.h"
#include "platform/display/Headless.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace lumo::test {

// Links draw no background of their own; the host's is black, so a text
// pixel is the link's colour scaled by how much of it the glyph covers.
class LinkHost : public CWnd {
public:
    static const MessageMap* messageMap()
    {
        static constexpr MessageMapEntry entries[] = {On::EraseBkgnd<&LinkHost::onEraseBkgnd>()};
        static constexpr MessageMap map {&CWnd::messageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return messageMap(); }

private:
    BOOL onEraseBkgnd(CDC* dc)
    {
        RECT client {};
        ::GetClientRect(m_hWnd, &client);
        dc->FillRect(&client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    }
};

class LinkTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool opened = display::Headless::open();
        ASSERT_TRUE(opened);
        InitCommonControls();
    }

    void SetUp() override
    {
        bin = folder.file("bin");
        makeFolders(bin);
        env.set("XDG_CONFIG_HOME", folder.file("config"));
        env.set("XDG_DATA_HOME", folder.file("data"));
        // Nothing on PATH but what a test puts there: no desktop opener.
        env.set("PATH", bin);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Links", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 420, 300,
                                  nullptr, nullptr));
        display::Headless::mouseMove(1000, 700);
        display::Headless::runUntilIdle();
    }

    void TearDown() override
    {
        host.DestroyWindow();
        display::Headless::runUntilIdle();
    }

    // A static control of the host, as a dialog template would make it.
    HWND makeStatic(const char* text, DWORD style, RECT rect, int id = 1047)
    {
        return CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, host.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // The desktop's opener, standing in: records what it was asked to open.
    std::unique_ptr<RecordingProgram> installOpener()
    {
        return std::make_unique<RecordingProgram>(bin, "xdg-open");
    }

    static void registerBrowserCommand(const std::string& command)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                 static_cast<DWORD>(command.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Pixels of the window drawn in the colour at a coverage of at least a
    // third (over the black background).
    static int inkOf(HWND window, COLORREF colour)
    {
        const int wanted[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
        const int strongest = std::max({wanted[0], wanted[1], wanted[2]});
        const int channel = strongest == wanted[0] ? 0 : strongest == wanted[1] ? 1 : 2;
        int count = 0;
        forEachPixel(window, [&](int, int, COLORREF p) {
            const int seen[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
            const double coverage = static_cast<double>(seen[channel]) / strongest;
            if (coverage < 0.33 || coverage > 1.05)
                return;
            bool matches = true;
            for (int i = 0; i < 3; ++i)
                matches = matches && std::abs(seen[i] - coverage * wanted[i]) <= 16;
            count += matches;
        });
        return count;
    }

    static POINT centreOf(HWND window)
    {
        RECT r {};
        GetWindowRect(window, &r);
        return POINT {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    TempFolder folder;
    std::string bin;
    ScopedEnvironment env;
    LinkHost host;
};

} // namespace lumo::test
