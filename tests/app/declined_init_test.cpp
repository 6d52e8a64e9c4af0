// A declined init under a Winamp 5 host, which frees the library at once and never calls
// quit: nothing the plug-in did before declining may outlive its code. Each kind of
// decline is followed by traffic on both host windows that would run any hook, timer or
// window procedure left behind.
#include <gtest/gtest.h>

#include <string>

#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/support/win_test_support.h"

using testsupport::CleanRegistry;
using testsupport::MessageBoxWatcher;

namespace {

// Used for both the class check and the window search. If it stopped matching the name the plug-in
// registers, both checks would pass without testing anything.
constexpr const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";

// Returns the procedure in force now, so a subclass left on the window shows up as a difference
// from the host's own function.
WNDPROC windowProc(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

std::string besideProgram(const char* fileName) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\') + 1) + fileName;
}

// What would reach a hook, a timer or a panel of the plug-in's.
void exerciseWindows(standin::StandInHost& host) {
    HWND main = host.mainWindow();
    HWND playlist = host.playlistWindow();
    host.sendCommand(winamp::kCommandPlay);
    for (HWND window : {main, playlist}) {
        // Sending WM_TIMER by hand reaches the window procedure whether or not such a timer is
        // running, so a leftover hook would be entered at once.
        for (UINT_PTR timer : {1040, 1041, 1044, 1045, 39, 42}) SendMessageA(window, WM_TIMER, timer, 0);
        SendMessageA(window, WM_USER + 102, 1, 0);
        SendMessageA(window, WM_HOTKEY, 1, 0);
        SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(50, 30));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(50, 30));
        SendMessageA(window, WM_KEYDOWN, VK_F5, 0);
        SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
        SendMessageA(window, WM_DISPLAYCHANGE, 0, 0);
        // UpdateWindow sends the paint message straight away for the invalidated area instead of
        // leaving it for a later pump.
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
    host.sendCommand(standin::kCommandNext);
    host.advanceMs(3000);
    host.sendCommand(winamp::kCommandPause);
    host.sendCommand(winamp::kCommandStop);
    // Real timers only fire while messages are pumped; one still pointing into the freed library
    // would be called during this wait.
    testsupport::pumpMessages(600);
}

}  // namespace

TEST(DeclinedInit, AWinamp5HostFreesTheLibraryAndNothingOfItRemains) {
    // Loaded as a data file, the library offers its resources without running any code. It stays
    // loaded for the whole loop because a row hands it to the host as the window instance.
    HMODULE foreignMenu = LoadLibraryExA(besideProgram("foreign_menu.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, foreignMenu);
    // Each row switches on exactly one reason to decline, so a failure names the check that was
    // responsible.
    struct Case {
        const char* label;
        bool disable;
        HINSTANCE windowInstance;
        bool conflictingWindow;
    } cases[] = {
        {"the Disable setting", true, nullptr, false},
        {"another program's menu 101", false, foreignMenu, false},
        {"a conflicting program's window", false, nullptr, true},
    };
    for (const Case& c : cases) {
        // Created anew for each row and ahead of the Disable value, which belongs to the first row
        // only.
        CleanRegistry clean;
        if (c.disable) testsupport::setDword(settings::kSettingsKey, "Disable", 1);
        HWND conflicting = nullptr;
        if (c.conflictingWindow) {
            WNDCLASSA windowClass = {};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.lpszClassName = "Tzephrin";
            RegisterClassA(&windowClass);
            // The window has to exist before host.start(), because the plug-in is initialised and
            // declines within that call.
            conflicting = CreateWindowA("Tzephrin", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(nullptr, conflicting);
        }
        MessageBoxWatcher boxes;
        standin::HostOptions options;
        options.version = standin::kVersionWinamp5;
        options.windowInstance = c.windowInstance;
        options.playlist = {{"Alpha Song", "C:\\Music\\alpha.mp3", 200}, {"Beta Song", "C:\\Music\\beta.mp3", 95}};
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start()) << c.label;
        ASSERT_EQ(1u, host.plugins().size()) << c.label;
        const standin::PluginRecord& record = host.plugins()[0];
        EXPECT_EQ(1, record.initResult) << c.label;
        EXPECT_TRUE(record.freedAfterDecline) << c.label;
        // A null handle means that the last reference to the library is gone, not just the one the
        // host released.
        EXPECT_EQ(nullptr, GetModuleHandleA("gen_orvi.dll")) << c.label;
        EXPECT_EQ(reinterpret_cast<WNDPROC>(standin::StandInHost::mainWindowProc), windowProc(host.mainWindow()))
            << c.label;
        EXPECT_EQ(reinterpret_cast<WNDPROC>(standin::StandInHost::playlistWindowProc),
                  windowProc(host.playlistWindow()))
            << c.label;
        WNDCLASSA panelClass;
        // Windows does not unregister a library's window classes when the library is unloaded, so
        // a class left behind would still be found under the old instance.
        EXPECT_FALSE(GetClassInfoA(record.instanceGiven, kTimePanelClass, &panelClass)) << c.label;
        EXPECT_EQ(nullptr, FindWindowA(kTimePanelClass, nullptr)) << c.label;
        exerciseWindows(host);
        EXPECT_TRUE(IsWindow(host.mainWindow())) << c.label;
        // Counted after the traffic, so it also shows that nothing opened a further box. The
        // Disable setting declines silently; the other two reasons show one box each.
        EXPECT_EQ(c.disable ? 0u : 1u, boxes.seen().size()) << c.label;
        host.shutdown();
        // Checked after the shutdown, the last point at which the host could have called quit on
        // the declined plug-in.
        EXPECT_FALSE(record.quitCalled) << c.label;
        if (conflicting) DestroyWindow(conflicting);
    }
    FreeLibrary(foreignMenu);
}
