// The host's own ways of changing its skin, titles and time mode, as Winamp's sources
// show them: Preferences' delayed skin choice, the skins menu, a skin file opened, the
// accelerators, the time display's menu, the system menu, the steps of a song start, an
// entry that cannot be opened, and a stream's titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/skingen/skin_generator.h"
#include "tests/host/host_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using hosttest::command;
using hosttest::quietOptions;

bool seen(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

std::vector<std::string> withoutTicker(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const std::string& event : events)
        if (event != "timer 39" && event != "timer 38") out.push_back(event);
    return out;
}

class HostDoorsModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(skingen::writeStandardSkins(hosttest::programDirectory() + "\\Skins")); }
};

// Preferences applies the skin chosen in its list 250 ms later, through 40291 and the
// display change; choosing the skin already shown does nothing.
TEST_F(HostDoorsModel, PreferencesAppliesItsChoiceLaterThroughTheRefreshCommand) {
    standin::HostOptions options = quietOptions();
    options.skin = "Aurora";
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    HWND dialog = host.openSkinBrowser();
    ASSERT_EQ(host.preferencesDialog(), dialog);
    HWND list = GetDlgItem(dialog, winamp::kListControl);
    struct Choice {
        const char* label;
        bool applied;
    };
    for (Choice choice : {Choice{"another skin", true}, Choice{"the same skin again", false}}) {
        spy.clear();
        SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Basalt"));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(winamp::kListControl, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        EXPECT_FALSE(seen(spy.events(), "display change 0")) << choice.label << ": not at once";
        testsupport::pumpMessages(400);
        EXPECT_EQ("Basalt", host.currentSkin()) << choice.label;
        EXPECT_EQ(choice.applied ? std::vector<std::string>{"command 40291 0"} : std::vector<std::string>{},
                  spy.commands())
            << choice.label;
        EXPECT_EQ(choice.applied, seen(spy.events(), "display change 0")) << choice.label;
    }
}

// Every other way ends in 40291 and the display change: the skins menu (2.50+), a skin
// file opened (copied into the skins folder first), F5 (an accelerator, code 1).
TEST_F(HostDoorsModel, TheSkinsMenuAFileOpenedAndF5SendTheRefreshCommand) {
    standin::HostOptions options = quietOptions();
    options.skin = "Aurora";
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());

    host.chooseSkinFromMenu("Cobalt");
    EXPECT_EQ(std::vector<std::string>{"command 40291 0"}, spy.commands());
    EXPECT_EQ("Cobalt", host.currentSkin());
    EXPECT_TRUE(seen(spy.events(), "display change 0"));

    spy.clear();
    const std::string file = testsupport::tempPath("Opened.zip");
    const std::string copy = host.skinsDirectory() + "\\Opened.zip";
    DeleteFileA(copy.c_str());
    FILE* out = fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fputs("PK", out);
    fclose(out);
    ASSERT_TRUE(host.installSkinFile(file));
    EXPECT_TRUE(testsupport::pathExists(copy));
    EXPECT_EQ("Opened.zip", host.currentSkin());
    EXPECT_EQ(std::vector<std::string>{"command 40291 0"}, spy.commands());
    DeleteFileA(copy.c_str());
    DeleteFileA(file.c_str());

    spy.clear();
    SendMessageA(host.mainWindow(), WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(std::vector<std::string>{"command 40291 1"}, spy.commands());
    EXPECT_TRUE(seen(spy.events(), "display change 0"));
}

// Ctrl+T arrives as 40242 with notification code 1; the time display's menu sets each
// mode; all three redraw the time at once.
TEST_F(HostDoorsModel, TheTimeModeByKeyboardAndMenu) {
    standin::HostOptions options = quietOptions();
    options.timeLeftMode = 0;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(host.mainWindow(), WM_KEYDOWN, 'T', 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(std::vector<std::string>{"command 40242 1"}, spy.commands());
    EXPECT_EQ(1, host.timeLeftMode());
    struct Step {
        WORD id;
        int mode;
    };
    for (Step step : {Step{standin::kCommandTimeRemaining, 1}, Step{standin::kCommandTimeElapsed, 0},
                      Step{standin::kCommandTimeElapsed, 0}, Step{standin::kCommandTimeRemaining, 1}}) {
        spy.clear();
        command(host.mainWindow(), step.id);
        EXPECT_EQ(step.mode, host.timeLeftMode()) << step.id;
        EXPECT_EQ(std::vector<std::string>{"timer 42"}, withoutTicker(spy.events())) << step.id;
    }
}

// The main menu sits at the top of the system menu; its items chosen there arrive as
// WM_SYSCOMMAND and are carried out; a system command goes to the system.
TEST_F(HostDoorsModel, TheSystemMenuHoldsTheMainMenu) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HMENU system = host.systemMenu();
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(host.mainMenu(), GetSubMenu(system, 0));
    char text[32] = {};
    GetMenuStringA(system, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("Winamp", text);
    EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), GetMenuState(system, 1, MF_BYPOSITION) & MF_SEPARATOR);
    SendMessageA(host.mainWindow(), WM_SYSCOMMAND, winamp::kCommandPlay, 0);
    EXPECT_EQ(standin::PlayState::Playing, host.state());
    EXPECT_EQ(std::vector<WORD>{winamp::kCommandPlay}, host.commands());
}

// Play.cpp's order: both plain titles and the time redraw come before the playing flag,
// so the position is -1 while they are set; timer 38's first tick sets the title once
// more, now playing.
TEST_F(HostDoorsModel, ASongStartSetsItsTitlesBeforeThePlayingFlag) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    command(host.mainWindow(), winamp::kCommandPlay);
    const std::vector<std::string> start = {"text 1. Alpha Song - Winamp", "timer 42", "text 1. Alpha Song - Winamp"};
    EXPECT_EQ(start, withoutTicker(spy.events()));
    EXPECT_EQ((std::vector<LRESULT>{-1, -1}), spy.positions());
    EXPECT_EQ(200, hosttest::request(host.mainWindow(), 1, 105)) << "the length while the titles are set";
    ASSERT_TRUE(testsupport::pumpUntil([&] { return spy.texts().size() == 3; }, 1000));
    EXPECT_EQ("1. Alpha Song - Winamp", spy.texts().back());
    EXPECT_EQ(0, spy.positions().back());
    testsupport::pumpMessages(300);
    EXPECT_EQ(3u, spy.texts().size()) << "one title update per song start";
}

// An entry the input cannot open gets its plain title only, no time redraw, and the
// host goes on to the next entry; after the last one it stops.
TEST_F(HostDoorsModel, AnEntryThatCannotBeOpenedIsPassedOver) {
    standin::HostOptions options = quietOptions();
    options.playlist[1].unplayable = true;
    options.playlist[2].unplayable = true;
    options.currentIndex = 1;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    command(host.mainWindow(), winamp::kCommandPlay);
    EXPECT_EQ(std::vector<std::string>{"text 2. Beta Song - Winamp"}, withoutTicker(spy.events()));
    testsupport::pumpMessages(100);
    const std::vector<std::string> passed = {"text 2. Beta Song - Winamp", "text 3. Gamma Song - Winamp",
                                             "text 3. Gamma Song - Winamp [Stopped]"};
    EXPECT_EQ(passed, withoutTicker(spy.events()));
    EXPECT_EQ(standin::PlayState::Stopped, host.state());

    options.playlist[2].unplayable = false;
    standin::StandInHost next(options);
    ASSERT_TRUE(next.start());
    command(next.mainWindow(), winamp::kCommandPlay);
    testsupport::pumpMessages(100);
    EXPECT_EQ(standin::PlayState::Playing, next.state());
    EXPECT_EQ(2, next.currentIndex());
}

// A stream: the length stays unknown, the position grows, and each title the station
// sends becomes one plain title on timer 38's next tick.
TEST_F(HostDoorsModel, AStreamSetsOnePlainTitlePerTitleItSends) {
    standin::HostOptions options = quietOptions();
    options.playlist = {{"Radio", "http://radio.example:8000/", -1}};
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    command(host.mainWindow(), winamp::kCommandPlay);
    testsupport::pumpMessages(300);
    hosttest::WindowSpy spy(host.mainWindow());
    for (const char* title : {"[Buffer: 50%] Radio", "Artist - Song", "Artist - Song"}) {
        spy.clear();
        host.advanceMs(60000);
        host.setStreamTitle(title);
        EXPECT_TRUE(spy.texts().empty()) << "on the next tick";
        ASSERT_TRUE(testsupport::pumpUntil([&] { return !spy.texts().empty(); }, 1000)) << title;
        testsupport::pumpMessages(200);
        EXPECT_EQ(std::vector<std::string>{std::string("1. ") + title + " - Winamp"}, spy.texts());
    }
    EXPECT_EQ(-1, hosttest::request(host.mainWindow(), 1, 105));
    EXPECT_EQ(180000, hosttest::request(host.mainWindow(), 0, 105));
}

}  // namespace
