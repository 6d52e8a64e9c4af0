// The main-window hook: timers, reload requests, the listener table, the mouse and
// activation handling, and the display tick driving the A-B repeat.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/support/in_process_plugin.h"
#include "tests/support/win_test_support.h"

using testsupport::CleanRegistry;
using testsupport::hostOptions;
using testsupport::pumpMessages;
using testsupport::pumpUntil;
using testsupport::setDword;

namespace {

// wParam names the request. Requests 7 and 9 add and remove a listener window passed in lParam;
// the others used here re-read settings.
constexpr UINT kReload = settings::kReloadMessage;

// Every test begins with a plug-in already running on default options, so settings written in a
// test take effect only through a reload request or a second start().
class HookTest : public ::testing::Test {
protected:
    void SetUp() override { start(hostOptions()); }

    // May be called again within a test. The old plug-in goes before its host is replaced, and the
    // new host is constructed before reset() destroys the old one, so two hosts exist for a
    // moment.
    void start(const standin::HostOptions& options) {
        plugin_.reset();
        host_.reset(new standin::StandInHost(options));
        ASSERT_TRUE(host_->start());
        plugin_.reset(new testsupport::InProcessPlugin(*host_));
        ASSERT_EQ(0, plugin_->initResult());
    }
    void TearDown() override {
        plugin_.reset();
        host_.reset();
    }

    HWND main() const { return host_->mainWindow(); }
    app::PluginState& s() const { return plugin_->state(); }
    // Sent, not posted: the request has been carried out when this returns, and the state can be
    // checked immediately.
    LRESULT reload(WPARAM code, LPARAM lParam = 0) const { return SendMessageA(main(), kReload, code, lParam); }
    void click(UINT message, int x, int y) const { SendMessageA(main(), message, 0, MAKELPARAM(x, y)); }

    CleanRegistry clean_;
    std::unique_ptr<standin::StandInHost> host_;
    std::unique_ptr<testsupport::InProcessPlugin> plugin_;
};

// Small hidden windows that serve only as live handles; the caller destroys them.
std::vector<HWND> makeWindows(size_t count) {
    std::vector<HWND> windows;
    for (size_t i = 0; i < count; ++i)
        windows.push_back(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    return windows;
}

// Counts slots instead of stopping at the first match, so a window registered twice gives 2.
size_t registered(const app::PluginState& s, HWND window) {
    size_t count = 0;
    for (HWND slot : s.listeners) count += slot == window;
    return count;
}

}  // namespace

// With multiple instances allowed, another Winamp's playlist editor may be the first
// found: the plug-in hooks the one this Winamp's main window owns, and leaves the other.
TEST_F(HookTest, TheEditorHookedIsThisWinampsOwn) {
    standin::StandInHost other(hostOptions());
    ASSERT_TRUE(other.start());
    // FindWindow searches in stacking order, so making the other editor topmost puts it ahead of
    // the one created by the next start().
    SetWindowPos(other.playlistWindow(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    start(hostOptions());
    // Checks the setup itself: if the other editor were not found first, a plain search by class
    // would pass the test too.
    ASSERT_EQ(other.playlistWindow(), FindWindowA(winamp::kPlaylistClass, nullptr)) << "the other editor is first";
    EXPECT_NE(&standin::StandInHost::playlistWindowProc, testsupport::windowProc(host_->playlistWindow()));
    EXPECT_EQ(&standin::StandInHost::playlistWindowProc, testsupport::windowProc(other.playlistWindow()));
    plugin_.reset();
    host_.reset();
    other.shutdown();
}

TEST_F(HookTest, HostTimer39IsSwallowedWhileTimer42ArrivesAfterItsResets) {
    // Set beforehand so that its clearing can be seen. By the time the host has counted timer 42,
    // the hook must already have reset the flag.
    s().nearEndRedrawn = true;
    host_->clearObservations();
    SendMessageA(main(), WM_COMMAND, winamp::kCommandPlay, 0);
    ASSERT_TRUE(pumpUntil([&] { return host_->timerCount(winamp::kTimerTimeRedraw) > 0; }, 3000));
    EXPECT_FALSE(s().nearEndRedrawn);
    // Long enough for the ticker to have fired, so the zero count means the messages were held
    // back and not merely late.
    pumpMessages(600);
    EXPECT_EQ(0, host_->timerCount(winamp::kTimerTitleTicker));
}

TEST_F(HookTest, ReloadRequestsReReadTheirGroups) {
    // The plug-in is already running, so these values lie unread in the registry until a request
    // fetches their group.
    setDword(settings::kSettingsKey, "ScrollSpan", 2);
    setDword(settings::kSettingsKey, "EnableRepert", 1);
    setDword(settings::kSettingsKey, "RepertEndTime", 60);
    setDword(settings::kSettingsKey, "FontSize", 9);
    setDword(settings::kSettingsKey, "VolumeUpVkey", 33);

    reload(2);
    EXPECT_EQ(2, s().settings.ScrollSpan);
    EXPECT_EQ(0, s().settings.EnableRepert);  // not this request's group
    reload(3);
    EXPECT_EQ(1, s().settings.EnableRepert);
    EXPECT_EQ(60, s().settings.RepertEndTime);
    // Changed again because request 2 has already loaded the value 2; only a fresh read by request
    // 8 can give 4.
    setDword(settings::kSettingsKey, "ScrollSpan", 4);
    reload(8);
    EXPECT_EQ(4, s().settings.ScrollSpan);
    reload(1);
    EXPECT_EQ(settings::pointsToPixels(9, s().settings.registryFonts.DPI), s().settings.registryFonts.FontSize);
    // The remaining requests are sent too, so the check below covers every re-reading request: the
    // key value 33 written above must not get in through any of them.
    for (WPARAM other : {4, 5, 6, 10}) reload(other);
    EXPECT_EQ(0u, s().settings.volumeUp.virtualKey);  // start-up values are never re-read
}

TEST_F(HookTest, ListenerTableHoldsThirtyTwoLiveWindowsOnce) {
    // One window more than the table has slots: indices 0 to 31 fill it, and index 32 is turned
    // away without displacing another.
    std::vector<HWND> windows = makeWindows(33);
    reload(7, reinterpret_cast<LPARAM>(windows[0]));
    reload(7, reinterpret_cast<LPARAM>(windows[0]));
    EXPECT_EQ(1u, registered(s(), windows[0]));
    for (size_t i = 1; i < windows.size(); ++i) reload(7, reinterpret_cast<LPARAM>(windows[i]));
    EXPECT_EQ(1u, registered(s(), windows[31]));
    EXPECT_EQ(0u, registered(s(), windows[32]));  // the 33rd finds no slot

    // Removing a window that was never registered must leave every slot as it was, so the whole
    // table is compared.
    std::vector<HWND> before(std::begin(s().listeners), std::end(s().listeners));
    reload(9, reinterpret_cast<LPARAM>(windows[32]));
    EXPECT_EQ(before, std::vector<HWND>(std::begin(s().listeners), std::end(s().listeners)));
    // Removal empties the slot in place and the later entries do not move up, which is why the
    // next registration lands in slot 5.
    reload(9, reinterpret_cast<LPARAM>(windows[5]));
    EXPECT_EQ(nullptr, s().listeners[5]);
    reload(7, reinterpret_cast<LPARAM>(windows[32]));
    EXPECT_EQ(windows[32], s().listeners[5]);  // the first free slot

    // Frees a slot first. With a full table the made-up handle would be turned away for lack of
    // room, and the check that it is a live window would go untested.
    reload(9, reinterpret_cast<LPARAM>(windows[6]));
    HWND junk = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7654321));
    reload(7, reinterpret_cast<LPARAM>(junk));
    EXPECT_EQ(0u, registered(s(), junk));  // only live windows are registered
    for (HWND window : windows) DestroyWindow(window);
}

TEST_F(HookTest, ButtonDownAt300By120HoldsTheButtonInBothSizes) {
    for (bool doubleSize : {false, true}) {
        host_->setDoubleSize(doubleSize);
        // The size change reaches the plug-in through messages, so they are pumped before the
        // state is checked.
        pumpMessages(50);
        ASSERT_EQ(doubleSize, s().display.doubleSize);
        click(WM_LBUTTONDOWN, 300, 120);
        EXPECT_TRUE(s().buttonHeld);
        EXPECT_FALSE(s().optionColumnPressed);
        click(WM_LBUTTONUP, 300, 120);
        EXPECT_FALSE(s().buttonHeld);
    }
}

TEST_F(HookTest, TimeClickFlipsOnThePressAsTheHostDoes) {
    // The stored mode is 0 or 1, so the negation below gives exactly the other value.
    int before = s().settings.timeLeftMode;
    click(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(before, s().settings.timeLeftMode);
    click(WM_LBUTTONDOWN, 50, 30);
    EXPECT_EQ(!before, s().settings.timeLeftMode);
    click(WM_LBUTTONUP, 200, 100);  // released outside: the press has counted
    EXPECT_EQ(!before, s().settings.timeLeftMode);
    click(WM_LBUTTONDOWN, 200, 100);  // pressed outside, released inside: nothing
    click(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(!before, s().settings.timeLeftMode);
    host_->setDoubleSize(true);
    pumpMessages(50);
    // Halved, this point is about 96 by 39 in normal size. It is the second press that counts, so
    // the mode returns to where it began.
    click(WM_LBUTTONDOWN, 192, 79);  // the double-size area's far corner counts
    click(WM_LBUTTONUP, 192, 79);
    EXPECT_EQ(before, s().settings.timeLeftMode);
}

TEST_F(HookTest, OptionColumnPressStaysOnlyWhenReleasedInside) {
    click(WM_LBUTTONDOWN, 12, 30);
    EXPECT_TRUE(s().optionColumnPressed);
    click(WM_LBUTTONUP, 100, 100);
    EXPECT_FALSE(s().optionColumnPressed);

    click(WM_LBUTTONDOWN, 12, 30);
    // A different point from the press, yet still inside the column: the release need not hit the
    // same spot for the press to stay.
    click(WM_LBUTTONUP, 18, 65);
    EXPECT_TRUE(s().optionColumnPressed);
    SendMessageA(main(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(s().optionColumnPressed);
}

TEST_F(HookTest, DeactivationReleasesTheHeldButton) {
    // No button-up follows, as happens when another window takes over in mid-press; deactivation
    // alone has to clear the flag.
    click(WM_LBUTTONDOWN, 150, 100);
    ASSERT_TRUE(s().buttonHeld);
    SendMessageA(main(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(s().buttonHeld);
}

TEST_F(HookTest, DisplayTickWindsARepeatedSectionBack) {
    setDword(settings::kSettingsKey, "EnableRepert", 1);
    setDword(settings::kSettingsKey, "RepertStartTime", 30);
    setDword(settings::kSettingsKey, "RepertEndTime", 60);
    reload(3);
    SendMessageA(main(), WM_COMMAND, winamp::kCommandPlay, 0);
    // Past the end at 60 s. Steps of 5 s pass 31200 after the sixth, still beyond the start at 30
    // s, and reach 26200 after the seventh. The winding stops at the first position before the
    // start, not exactly on it.
    host_->setPositionMs(61200);
    // Drops the play command sent above, so the list holds only what the repeat itself sends.
    host_->clearObservations();
    ASSERT_TRUE(pumpUntil([&] { return !host_->commands().empty(); }, 2000));
    pumpMessages(50);
    EXPECT_EQ(26200, host_->positionMs());
    std::vector<WORD> expected = {winamp::kCommandPause};
    for (int i = 0; i < 7; ++i) expected.push_back(winamp::kCommandBack5s);
    expected.push_back(winamp::kCommandPlay);
    EXPECT_EQ(expected, host_->commands());
    EXPECT_EQ(standin::PlayState::Playing, host_->state());
}

TEST_F(HookTest, RepeatFromZeroToZeroAndAHostThatCannotSeek) {
    setDword(settings::kSettingsKey, "EnableRepert", 1);
    reload(3);
    SendMessageA(main(), WM_COMMAND, winamp::kCommandPlay, 0);
    // With start and end both 0, any position past 0 is beyond the end, so playback is wound back
    // to the beginning.
    host_->setPositionMs(1300);
    ASSERT_TRUE(pumpUntil([&] { return host_->positionMs() == 0; }, 2000));

    setDword(settings::kSettingsKey, "RepertStartTime", 10);
    setDword(settings::kSettingsKey, "RepertEndTime", 20);
    reload(3);
    host_->setCannotSeek(true);
    // Beyond the end at 20 s, and it stays there because the host refuses to seek. Later ticks may
    // therefore send the same three commands again, so only the first three are compared.
    host_->setPositionMs(25000);
    host_->clearObservations();
    ASSERT_TRUE(pumpUntil([&] { return !host_->commands().empty(); }, 2000));
    pumpMessages(50);
    // One step back that does not move, then play: the loop ends.
    EXPECT_EQ((std::vector<WORD>{winamp::kCommandPause, winamp::kCommandBack5s, winamp::kCommandPlay}),
              std::vector<WORD>(host_->commands().begin(), host_->commands().begin() + 3));
}

TEST_F(HookTest, RepeatOffLeavesPlaybackAlone) {
    SendMessageA(main(), WM_COMMAND, winamp::kCommandPlay, 0);
    // The same position that starts the winding when the repeat is on, so the setting is the only
    // difference.
    host_->setPositionMs(61200);
    host_->clearObservations();
    pumpMessages(600);
    EXPECT_TRUE(host_->commands().empty());
    EXPECT_EQ(61200, host_->positionMs());
}
