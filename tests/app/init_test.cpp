// Init as the host sees it: the descriptor, each check's message, what a declined or
// accepted init leaves hooked, and quit with and without ForceUnSubclass.
#include <gtest/gtest.h>

#include <string>

#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/support/in_process_plugin.h"
#include "tests/support/win_test_support.h"

using testsupport::CleanRegistry;
using testsupport::hostOptions;
using testsupport::MessageBoxIcon;
using testsupport::MessageBoxWatcher;
using testsupport::windowProc;

namespace {

// Expected message box caption. The description checks spell out the same text followed by the
// library's file name in parentheses, so a version change has to be made in those strings too.
constexpr const char* kCaption = "Kestovan Glyphora Plug-In v2.99J";

// With loadPlugins set, the host runs init itself during start(), and the results are read from
// host.plugins(). Tests that build an InProcessPlugin use plain hostOptions() and read the result
// from that object instead.
standin::HostOptions loadingOptions() {
    standin::HostOptions options = hostOptions();
    options.loadPlugins = true;
    return options;
}

}  // namespace

TEST(PluginInit, DescriptorAndDescriptionFromTheLibraryFileName) {
    CleanRegistry clean;
    standin::StandInHost host(loadingOptions());
    ASSERT_TRUE(host.start());
    // Stops the test before plugins()[0] is read from an empty list.
    ASSERT_EQ(1u, host.plugins().size());
    const standin::PluginRecord& record = host.plugins()[0];
    EXPECT_EQ(0x10, record.descriptor->version);
    EXPECT_EQ(0, record.initResult);
    ASSERT_NE(nullptr, record.descriptor->description);
    EXPECT_STREQ("Kestovan Glyphora Plug-In v2.99J (gen_orvi.dll)", record.descriptor->description);
    // An accepted init must leave both windows with a procedure other than the host's own. The
    // check is for inequality, so it does not depend on the address of the plug-in's procedure.
    EXPECT_NE(reinterpret_cast<WNDPROC>(standin::StandInHost::mainWindowProc), windowProc(host.mainWindow()));
    EXPECT_NE(reinterpret_cast<WNDPROC>(standin::StandInHost::playlistWindowProc), windowProc(host.playlistWindow()));
}

TEST(PluginInit, DisableDeclinesSilentlyAndHooksNothing) {
    CleanRegistry clean;
    // Has to be written before start(), because init runs in there and would otherwise not find
    // the value.
    testsupport::setDword(settings::kSettingsKey, "Disable", 1);
    // Built before the host starts, so that a box shown during init is seen as well.
    MessageBoxWatcher boxes;
    standin::StandInHost host(loadingOptions());
    ASSERT_TRUE(host.start());
    const standin::PluginRecord& record = host.plugins()[0];
    EXPECT_EQ(1, record.initResult);
    // A declined init still fills in the description.
    EXPECT_STREQ("Kestovan Glyphora Plug-In v2.99J (gen_orvi.dll)", record.descriptor->description);
    EXPECT_TRUE(boxes.seen().empty());
    EXPECT_EQ(reinterpret_cast<WNDPROC>(standin::StandInHost::mainWindowProc), windowProc(host.mainWindow()));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(standin::StandInHost::playlistWindowProc), windowProc(host.playlistWindow()));
    host.shutdown();  // quit after a declined init
    EXPECT_TRUE(boxes.seen().empty());
}

// The two cases sit on either side of the limit: 0x2002 (2.02) is the last version refused and
// 0x2003 (2.03) the first accepted.
TEST(PluginInit, HostVersionBelow2003IsRefused) {
    struct Case {
        int version;
        int initResult;
    } cases[] = {{0x2002, 1}, {0x2003, 0}};
    for (const Case& c : cases) {
        // Registry, watcher and host are new for each case, so the box from the refused version
        // cannot count against the accepted one.
        CleanRegistry clean;
        MessageBoxWatcher boxes;
        standin::HostOptions options = loadingOptions();
        options.version = c.version;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        EXPECT_EQ(c.initResult, host.plugins()[0].initResult) << std::hex << c.version;
        // The expected result also picks the checks: 1 needs exactly one box and an untouched main
        // window, 0 needs no box.
        if (c.initResult == 1) {
            ASSERT_EQ(1u, boxes.seen().size());
            const testsupport::ObservedMessageBox& box = boxes.seen()[0];
            EXPECT_EQ("Please use Winamp Version 2.03 or later", box.text);
            EXPECT_EQ(kCaption, box.caption);
            EXPECT_EQ(MessageBoxIcon::Exclamation, box.icon);
            EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
            EXPECT_EQ(host.mainWindow(), box.owner);
            EXPECT_EQ(reinterpret_cast<WNDPROC>(standin::StandInHost::mainWindowProc), windowProc(host.mainWindow()));
        } else {
            EXPECT_TRUE(boxes.seen().empty());
        }
    }
}

TEST(PluginInit, ConflictingWindowOnNtIsRefused) {
    CleanRegistry clean;
    WNDCLASSA cls = {};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "Tzephrin";
    ASSERT_TRUE(RegisterClassA(&cls));
    // The window must exist before the host starts, since init makes the check. It is created
    // without WS_VISIBLE, so a hidden window is enough for the refusal.
    HWND conflicting =
        CreateWindowExA(0, "Tzephrin", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance, nullptr);
    MessageBoxWatcher boxes;
    standin::StandInHost host(loadingOptions());
    ASSERT_TRUE(host.start());
    EXPECT_EQ(1, host.plugins()[0].initResult);
    ASSERT_EQ(1u, boxes.seen().size());
    EXPECT_EQ("Instance of Zephrin or Mirelle exists!!\nYou can't use Glyphora Plug-In with them at the same time.",
              boxes.seen()[0].text);
    EXPECT_EQ(MessageBoxIcon::Exclamation, boxes.seen()[0].icon);
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    // Left behind, it would make init refuse in later tests of the same process.
    DestroyWindow(conflicting);
    UnregisterClassA("Tzephrin", cls.hInstance);
}

TEST(PluginInit, WithoutPlaylistEditorOnlyTheMainWindowIsHooked) {
    CleanRegistry clean;
    standin::HostOptions options = hostOptions();
    options.playlistEditor = false;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    // Confirms the precondition: there is no playlist window for init to hook, and init must still
    // succeed with the main window alone.
    ASSERT_EQ(nullptr, host.playlistWindow());
    testsupport::InProcessPlugin plugin(host);
    EXPECT_EQ(0, plugin.initResult());
    EXPECT_NE(reinterpret_cast<WNDPROC>(standin::StandInHost::mainWindowProc), windowProc(host.mainWindow()));
}

TEST(PluginQuit, ForceUnSubclassDecidesWhetherTheHostProceduresComeBack) {
    for (int force : {0, 1}) {
        CleanRegistry clean;
        testsupport::setDword(settings::kSettingsKey, "ForceUnSubclass", static_cast<DWORD>(force));
        standin::StandInHost host(hostOptions());
        ASSERT_TRUE(host.start());
        testsupport::InProcessPlugin plugin(host);
        // The checks after quit mean something only if init was accepted and the hooks were
        // placed.
        ASSERT_EQ(0, plugin.initResult());
        plugin.quit();
        EXPECT_EQ(nullptr, plugin.descriptor()->description);
        bool mainBack =
            windowProc(host.mainWindow()) == reinterpret_cast<WNDPROC>(standin::StandInHost::mainWindowProc);
        bool listBack =
            windowProc(host.playlistWindow()) == reinterpret_cast<WNDPROC>(standin::StandInHost::playlistWindowProc);
        // Both directions are required: with 1 the host's procedure must be back, and with 0 it
        // must not be, so a quit that always restored would fail the first round.
        EXPECT_EQ(force == 1, mainBack) << "ForceUnSubclass " << force;
        EXPECT_EQ(force == 1, listBack) << "ForceUnSubclass " << force;
    }
}

TEST(PluginQuit, HostWindowsStillWorkThroughTheLeftHookAfterTearDown) {
    CleanRegistry clean;
    standin::StandInHost host(hostOptions());
    ASSERT_TRUE(host.start());
    testsupport::InProcessPlugin plugin(host);
    ASSERT_EQ(0, plugin.initResult());
    plugin.quit();
    // From here on the plug-in's state is gone while its procedure is still called, so each
    // message below has to get through without it.
    ASSERT_EQ(nullptr, app::state());
    // Everything now passes through the hook to the host untouched.
    SetWindowTextA(host.mainWindow(), "1. Alpha Song - Winamp");
    EXPECT_EQ("1. Alpha Song - Winamp", host.windowTitle());
    InvalidateRect(host.mainWindow(), nullptr, TRUE);
    UpdateWindow(host.mainWindow());
    testsupport::pumpMessages(300);
    EXPECT_GT(host.timerCount(winamp::kTimerTitleTicker), 0);  // timer 39 reaches the host again
    // The plug-in's own reload message, sent when there is no state left to reload into; it must
    // do no harm.
    SendMessageA(host.mainWindow(), settings::kReloadMessage, settings::kReloadFonts, 0);
    host.shutdown();  // WM_DESTROY and WM_NCDESTROY through the hook
    EXPECT_FALSE(host.running());
}

namespace {

// A third program's subclass on top of the plug-in's: it counts what passes and hands
// everything on to the procedure it replaced.
struct ThirdSubclasser {
    // Static because a window procedure is given no object pointer, so this hook can serve one
    // window at a time.
    static WNDPROC previous;
    static int seen;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Counts just the two messages sendSequence sends; paints and timers would make the total
        // unpredictable.
        if (message == WM_USER || message == WM_COMMAND) ++seen;
        // What SetWindowLongPtr returns may be a handle instead of a plain address, so it has to
        // be called through CallWindowProc.
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
};
WNDPROC ThirdSubclasser::previous = nullptr;
int ThirdSubclasser::seen = 0;

// Requests (wParam marks the order) and commands the plug-in does not act on, interleaved.
void sendSequence(HWND window, int first) {
    for (int i = first; i < first + 4; ++i) {
        // SendMessage returns after the window has handled the message, so arrival order is
        // sending order and no pumping is needed. With first 10, the requests carry 10 to 13 and
        // the commands 40110 to 40113.
        SendMessageA(window, WM_USER, static_cast<WPARAM>(i), 0);
        SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(40100 + i), 0);
    }
}

void expectSequenceOnce(const standin::StandInHost& host, int first, int count) {
    // The exact size catches both a lost message and one delivered twice, and keeps the indexing
    // below in range. A failed ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(static_cast<size_t>(count), host.requests().size());
    ASSERT_EQ(static_cast<size_t>(count), host.commands().size());
    for (int i = 0; i < count; ++i) {
        // Order is checked within each kind; requests and commands are kept in separate lists, so
        // their interleaving is not compared.
        EXPECT_EQ(static_cast<WPARAM>(first + i), host.requests()[i].wParam);
        EXPECT_EQ(40100 + first + i, host.commands()[i]);
    }
}

}  // namespace

TEST(PluginQuit, MessagesReachTheHostOnceInOrderWithAThirdSubclasserOnTop) {
    CleanRegistry clean;
    // Set to 1, the case where quit would restore the host's procedure if nothing sat on top.
    testsupport::setDword(settings::kSettingsKey, "ForceUnSubclass", 1);
    standin::StandInHost host(hostOptions());
    ASSERT_TRUE(host.start());
    testsupport::InProcessPlugin plugin(host);
    ASSERT_EQ(0, plugin.initResult());
    HWND main = host.mainWindow();
    WNDPROC ours = windowProc(main);
    ThirdSubclasser::seen = 0;
    ThirdSubclasser::previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ThirdSubclasser::procedure)));
    // Proves that the third hook sits directly on the plug-in's, so the chain is third program,
    // plug-in, host.
    ASSERT_EQ(ours, ThirdSubclasser::previous);

    // Drops what the host recorded during start and init. Each round also begins at another number
    // (1, 10, 20), so leftovers from an earlier round cannot pass for new messages.
    host.clearObservations();
    sendSequence(main, 1);
    expectSequenceOnce(host, 1, 4);

    // Quit cannot take its hook out from under the third program: the chain stays whole
    // and the plug-in's procedure passes everything through.
    plugin.quit();
    EXPECT_EQ(reinterpret_cast<WNDPROC>(ThirdSubclasser::procedure), windowProc(main));
    host.clearObservations();
    sendSequence(main, 10);
    expectSequenceOnce(host, 10, 4);

    // The third program leaves; what it put back still reaches the host once.
    SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ThirdSubclasser::previous));
    host.clearObservations();
    sendSequence(main, 20);
    expectSequenceOnce(host, 20, 4);
    // Two rounds passed through the third hook, each with 4 requests and 4 commands: 2 * 8 = 16.
    // The last round came after its removal and must add nothing.
    EXPECT_EQ(16, ThirdSubclasser::seen);
}
