// The stand-in host's commands, titles and timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/host/host_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using hosttest::command;
using hosttest::quietOptions;
using hosttest::request;
using standin::PlayState;

TEST(HostCommands, PlayPauseStopDriveStateAndTitle) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    struct Step {
        WORD id;
        PlayState state;
        const char* title;
    };
    // One host runs these rows in order, so each row starts from the state the row before it left.
    // The second Pause resumes, because the command toggles. Next and Previous change the song but
    // keep the state: Next while stopped selects Beta Song without playing it, and Previous while
    // playing goes on playing.
    const Step steps[] = {
        {winamp::kCommandPlay, PlayState::Playing, "1. Alpha Song - Winamp"},
        {winamp::kCommandPause, PlayState::Paused, "1. Alpha Song - Winamp [Paused]"},
        {winamp::kCommandPause, PlayState::Playing, "1. Alpha Song - Winamp"},
        {winamp::kCommandStop, PlayState::Stopped, "1. Alpha Song - Winamp [Stopped]"},
        {standin::kCommandNext, PlayState::Stopped, "2. Beta Song - Winamp [Stopped]"},
        {winamp::kCommandPlay, PlayState::Playing, "2. Beta Song - Winamp"},
        {standin::kCommandPrevious, PlayState::Playing, "1. Alpha Song - Winamp"},
    };
    for (const Step& step : steps) {
        command(main, step.id);
        EXPECT_EQ(step.state, host.state()) << "after " << step.id;
        EXPECT_EQ(step.title, host.windowTitle()) << "after " << step.id;
        EXPECT_EQ(step.title, host.lastTitleSet()) << "after " << step.id;
    }
}

// Play has two meanings, chosen by the state it finds. Paused at 30000 ms it carries on from
// 30000; sent again while playing it starts the same song over at 0. The clock is moved by
// advanceMs, so the test need not wait for real time.
TEST(HostCommands, PlayWhilePausedResumesAtThePositionAndPlayWhilePlayingRestarts) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    command(main, winamp::kCommandPlay);
    host.advanceMs(30000);
    command(main, winamp::kCommandPause);
    command(main, winamp::kCommandPlay);
    EXPECT_EQ(PlayState::Playing, host.state());
    EXPECT_EQ(30000, request(main, 0, winamp::kRequestPosition));
    command(main, winamp::kCommandPlay);
    EXPECT_EQ(0, request(main, 0, winamp::kRequestPosition));
}

TEST(HostCommands, BackFiveSecondsStopsAtZeroAndNotWhenSeekingIsImpossible) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    command(main, winamp::kCommandPlay);
    host.setPositionMs(61200);
    // Paused, so that playback does not move the position between the steps and exact values can
    // be compared.
    command(main, winamp::kCommandPause);
    // Each step takes off 5000 ms and keeps the remainder: 61200 becomes 56200, not a rounded
    // second.
    const int expected[] = {56200, 51200, 46200};
    for (int position : expected) {
        command(main, winamp::kCommandBack5s);
        EXPECT_EQ(position, request(main, 0, winamp::kRequestPosition));
    }
    // Nearer to the start than one step: 3000 - 5000 would be -2000, and the host must report 0.
    host.setPositionMs(3000);
    command(main, winamp::kCommandBack5s);
    EXPECT_EQ(0, request(main, 0, winamp::kRequestPosition));

    // With seeking impossible the command leaves the position alone; otherwise 20000 would become
    // 15000.
    host.setCannotSeek(true);
    host.setPositionMs(20000);
    command(main, winamp::kCommandBack5s);
    EXPECT_EQ(20000, request(main, 0, winamp::kRequestPosition));
}

// The exact steps hold only if the starting volume is at least one step away from both ends, since
// a clamp would otherwise shorten the move.
TEST(HostCommands, VolumeStepsAndClamps) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    int start = host.volume();
    command(main, winamp::kCommandVolumeUp);
    EXPECT_EQ(start + standin::kVolumeStep, host.volume());
    command(main, winamp::kCommandVolumeDown);
    command(main, winamp::kCommandVolumeDown);
    EXPECT_EQ(start - standin::kVolumeStep, host.volume());
    // A hundred steps must cover the whole range from 0 to 255 for the loops to reach the ends, so
    // the step has to be at least 3: a step of 2 would move only 200.
    for (int i = 0; i < 100; ++i) command(main, winamp::kCommandVolumeUp);
    EXPECT_EQ(255, host.volume());
    for (int i = 0; i < 100; ++i) command(main, winamp::kCommandVolumeDown);
    EXPECT_EQ(0, host.volume());
}

TEST(HostCommands, CommandsAreRecordedInOrderWhetherSentOrPosted) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    command(main, winamp::kCommandStop);
    // A posted command waits in the queue until messages are pumped, so the About sent after it is
    // handled first. The record therefore holds the order of arrival, Stop, About, Play, and not
    // the order of the calls.
    PostMessageA(main, WM_COMMAND, winamp::kCommandPlay, 0);
    command(main, winamp::kCommandAbout);
    testsupport::pumpMessages(50);
    const std::vector<WORD> expected = {winamp::kCommandStop, winamp::kCommandAbout, winamp::kCommandPlay};
    EXPECT_EQ(expected, host.commands());
}

TEST(HostCommands, ClockReachingTheEndStartsTheNextSongAndStopsAfterTheLast) {
    standin::HostOptions options = quietOptions();
    // Song lengths are in seconds and the clock is in milliseconds. At 9999 the ten-second song is
    // still current; one more millisecond reaches 10000 and starts the second song at position 0.
    options.playlist = {{"One", "C:\\one.mp3", 10}, {"Two", "C:\\two.mp3", 5}};
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    command(host.mainWindow(), winamp::kCommandPlay);
    host.advanceMs(9999);
    EXPECT_EQ(0, host.currentIndex());
    host.advanceMs(1);
    EXPECT_EQ(1, host.currentIndex());
    EXPECT_EQ(0, host.positionMs());
    EXPECT_EQ("2. Two - Winamp", host.windowTitle());
    // The second song began at 0, so exactly 5000 ms end it. With no song after it the host stops
    // and keeps this song in the title, and does not go back to the first.
    host.advanceMs(5000);
    EXPECT_EQ(PlayState::Stopped, host.state());
    EXPECT_EQ("2. Two - Winamp [Stopped]", host.windowTitle());
}

TEST(HostTitles, NumberPrefixAndStartTitles) {
    struct Case {
        const char* label;
        bool number;
        bool stoppedStart;
        bool emptyPlaylist;
        const char* startTitle;
        const char* playingTitle;
    };
    // Without the stopped title at start, the bare program title stays until the first Play. An
    // empty playlist overrides that option: the last row asks for a stopped title but has no song
    // to name, and Play leaves the title as it was.
    const Case cases[] = {
        {"plain", false, true, false, "Alpha Song - Winamp [Stopped]", "Alpha Song - Winamp"},
        {"numbered", true, true, false, "1. Alpha Song - Winamp [Stopped]", "1. Alpha Song - Winamp"},
        {"Winamp's launch", false, false, false, "Winamp 2.91", "Alpha Song - Winamp"},
        {"no songs", false, true, true, "Winamp 2.91", "Winamp 2.91"},
    };
    for (const Case& c : cases) {
        standin::HostOptions options = quietOptions();
        options.showPlaylistNumber = c.number;
        options.stoppedTitleAtStart = c.stoppedStart;
        if (c.emptyPlaylist) options.playlist.clear();
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start()) << c.label;
        EXPECT_EQ(c.startTitle, host.windowTitle()) << c.label;
        command(host.mainWindow(), winamp::kCommandPlay);
        EXPECT_EQ(c.playingTitle, host.windowTitle()) << c.label;
    }
}

// Titles, time redraws (timer 42) and skin changes as they reach the main window, without
// the ticker's timer 39.
std::vector<std::string> seenWithoutTicker(const hosttest::WindowSpy& spy) {
    // The ticker runs on real time, so the number of its messages in the record varies from run to
    // run. Dropping them allows exact comparison, and the remaining events keep their order.
    std::vector<std::string> out;
    for (const std::string& event : spy.events())
        if (event != "timer 39") out.push_back(event);
    return out;
}

// No messages are pumped here, so the whole sequence has to come from inside the sent commands.
// Only Play sets the title twice and redraws the time; Pause and Stop set it once each.
TEST(HostTitles, ASongStartSetsThePlainTitleTwiceWithTheTimeRedrawBetween) {
    standin::HostOptions options = quietOptions();
    options.showPlaylistNumber = true;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    command(host.mainWindow(), winamp::kCommandPlay);
    command(host.mainWindow(), winamp::kCommandPause);
    command(host.mainWindow(), winamp::kCommandStop);
    const std::vector<std::string> expected = {"text 1. Alpha Song - Winamp", "timer 42", "text 1. Alpha Song - Winamp",
                                               "text 1. Alpha Song - Winamp [Paused]",
                                               "text 1. Alpha Song - Winamp [Stopped]"};
    EXPECT_EQ(expected, seenWithoutTicker(spy));
}

// Winamp 5 answers WM_GETTEXT from its caption buffer, which already holds the title on
// its way; earlier hosts show the previous one until the window has taken it.
TEST(HostTitles, TheWindowTextDuringWmSetTextFollowsTheVersion) {
    for (int version : {standin::kDefaultVersion, standin::kVersionWinamp5}) {
        standin::HostOptions options = quietOptions();
        options.version = version;
        options.stoppedTitleAtStart = true;  // a song's caption before the play
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        hosttest::WindowSpy spy(host.mainWindow());
        command(host.mainWindow(), winamp::kCommandPlay);
        const std::string before = "1. Alpha Song - Winamp [Stopped]", after = "1. Alpha Song - Winamp";
        // One entry for each of the two title sets of a song start. During the first, an earlier
        // host still shows the stopped caption. By the second the plain title is already in place,
        // so both versions give the same text.
        const std::vector<std::string> expected = {version >= standin::kVersionWinamp5 ? after : before, after};
        EXPECT_EQ(expected, spy.windowTexts()) << std::hex << version;
        EXPECT_EQ(after, host.windowTitle());
    }
}

// Timer 42 is never started: the host sends it at once, inside the action that needs the
// time display redrawn, and only then.
TEST(HostTimers, TheTimeRedrawIsSentInsideTheActionsThatNeedIt) {
    struct Case {
        const char* label;
        std::function<void(standin::StandInHost&)> action;
        int redraws;
    };
    // Captures by value, because the action runs long after this call has returned and its
    // parameters are gone.
    auto click = [](UINT message, int x, int y) {
        return [=](standin::StandInHost& h) { SendMessageA(h.mainWindow(), message, 0, MAKELPARAM(x, y)); };
    };
    // The rows share one host and run in order. The clicks come before the window shade row
    // because they use the normal layout's coordinates, and the time display sits elsewhere in the
    // shade.
    const Case cases[] = {
        {"play", [](standin::StandInHost& h) { command(h.mainWindow(), winamp::kCommandPlay); }, 1},
        {"next song", [](standin::StandInHost& h) { command(h.mainWindow(), standin::kCommandNext); }, 1},
        {"pause", [](standin::StandInHost& h) { command(h.mainWindow(), winamp::kCommandPause); }, 0},
        {"time mode", [](standin::StandInHost& h) { command(h.mainWindow(), standin::kCommandToggleTime); }, 1},
        {"press on the time display", click(WM_LBUTTONDOWN, 40, 30), 1},
        {"release there", click(WM_LBUTTONUP, 40, 30), 0},
        {"press elsewhere", click(WM_LBUTTONDOWN, 200, 90), 0},
        // The command's own redraw, and the restored size's (every SIZE_RESTORED sends one).
        {"window shade", [](standin::StandInHost& h) { command(h.mainWindow(), standin::kCommandWindowShade); }, 2},
        {"minimise and restore",
         [](standin::StandInHost& h) {
             h.minimize();
             h.restore();
         },
         1},
        {"playlist entry edited",
         [](standin::StandInHost& h) {
             HWND dialog = h.openEditEntry(0);
             // OK is sent, not posted, so the dialog has handled it before the redraws are
             // counted.
             SendMessageA(dialog, WM_COMMAND, IDOK, 0);
         },
         1},
        {"stop", [](standin::StandInHost& h) { command(h.mainWindow(), winamp::kCommandStop); }, 0},
    };
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    testsupport::pumpMessages(100);
    // The window is sized as it is created: that SIZE_RESTORED sends one.
    EXPECT_EQ(1, host.timerCount(winamp::kTimerTimeRedraw));
    for (const Case& c : cases) {
        // Makes the count belong to this row alone, without the launch or earlier rows.
        host.clearObservations();
        c.action(host);
        EXPECT_EQ(c.redraws, host.timerCount(winamp::kTimerTimeRedraw)) << c.label;
        // Releases the button for rows that only press it, so that the mouse capture does not
        // carry over into the next row. Anything this causes is cleared before the next count.
        SendMessageA(host.mainWindow(), WM_LBUTTONUP, 0, 0);
    }
    // An idle stretch must bring no time redraw. The ticker count above zero proves that timer
    // messages were being delivered meanwhile, so the zero is not just an empty queue.
    host.clearObservations();
    testsupport::pumpMessages(300);
    EXPECT_EQ(0, host.timerCount(winamp::kTimerTimeRedraw));
    EXPECT_GT(host.timerCount(winamp::kTimerTitleTicker), 0);
}

// The time display flips on the button-down, with the mouse captured, wherever the button
// comes up; a double click is a second button-down.
TEST(HostTimeDisplay, ClicksFlipTheModeOnTheButtonDown) {
    struct Press {
        UINT message;
        int x, y;
    };
    struct Case {
        const char* label;
        bool shade;
        std::vector<Press> presses;
        int mode;
    };
    // The display's left edge is tested to the pixel: a press at x = 36 flips the mode, one at x =
    // 35 does not, even if the button comes up inside. The double click flips twice, 0 to 1 and
    // back to 0.
    const Case cases[] = {
        {"press and release inside", false, {{WM_LBUTTONDOWN, 36, 26}, {WM_LBUTTONUP, 96, 39}}, 1},
        {"press inside, release outside", false, {{WM_LBUTTONDOWN, 50, 30}, {WM_LBUTTONUP, 200, 100}}, 1},
        {"press outside, release inside", false, {{WM_LBUTTONDOWN, 35, 30}, {WM_LBUTTONUP, 50, 30}}, 0},
        {"double click",
         false,
         {{WM_LBUTTONDOWN, 50, 30}, {WM_LBUTTONUP, 50, 30}, {WM_LBUTTONDBLCLK, 50, 30}, {WM_LBUTTONUP, 50, 30}},
         0},
        {"window shade", true, {{WM_LBUTTONDOWN, 130, 5}, {WM_LBUTTONUP, 130, 5}}, 1},
        {"window shade, normal area", true, {{WM_LBUTTONDOWN, 50, 10}, {WM_LBUTTONUP, 50, 10}}, 0},
    };
    for (const Case& c : cases) {
        standin::HostOptions options = quietOptions();
        // A fixed starting mode, so that one flip reads as 1 and none or two read as 0.
        options.timeLeftMode = 0;
        options.windowShade = c.shade;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        for (const Press& p : c.presses) {
            SendMessageA(host.mainWindow(), p.message, 0, MAKELPARAM(p.x, p.y));
            // Holds for presses outside the time display too: any button-down in these cases
            // captures the mouse. GetCapture sees only the calling thread's capture, so the host
            // window must belong to the test's thread.
            if (p.message != WM_LBUTTONUP) {
                EXPECT_EQ(host.mainWindow(), GetCapture()) << c.label;
            }
        }
        EXPECT_EQ(nullptr, GetCapture()) << c.label;
        EXPECT_EQ(c.mode, host.timeLeftMode()) << c.label;
    }
}

// With Winamp's timing a random skin is chosen at launch, and at a song start applied
// through a posted command after the titles; the ini keeps the skin it had.
TEST(HostSkins, RandomSkinsAtLaunchAndPostedAfterTheTitles) {
    // The skins must be on disk before the host starts, since it already picks one at launch.
    ASSERT_TRUE(skingen::writeStandardSkins(hosttest::programDirectory() + "\\Skins"));
    standin::HostOptions options = quietOptions();
    options.skin = "Basalt";
    options.randSkin = 1;
    options.randomSeed = 3;
    options.randomSkinAsWinamp = true;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    const std::vector<std::string> names = host.skinNames();
    // Tests membership only, so the checks do not depend on which skin the seed leads to.
    auto listed = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(listed(host.currentSkin()));
    hosttest::WindowSpy spy(host.mainWindow());
    for (int song = 0; song < 3; ++song) {
        spy.clear();
        command(host.mainWindow(), song == 0 ? winamp::kCommandPlay : standin::kCommandNext);
        std::vector<std::string> seen = seenWithoutTicker(spy);
        ASSERT_FALSE(seen.empty());
        // A song start ends with title, redraw, title, which puts the redraw next to last. The
        // skin command is still in the queue here, so no display change may have been seen yet.
        EXPECT_EQ("timer 42", seen[seen.size() - 2]) << song;
        EXPECT_EQ(0, std::count(seen.begin(), seen.end(), "display change 0")) << song;
        // Lets the posted skin command run. The events are then fetched again, because the earlier
        // vector is a copy that does not grow.
        testsupport::pumpMessages(50);
        seen = seenWithoutTicker(spy);
        EXPECT_EQ("display change 0", seen.back()) << song;
        EXPECT_TRUE(listed(host.currentSkin())) << song;
    }
    char ini[MAX_PATH] = {};
    // Reads the ini itself instead of asking the host, whose current skin is now a random one.
    GetPrivateProfileStringA("Winamp", "skin", "", ini, sizeof ini, host.iniPath().c_str());
    EXPECT_STREQ("Basalt", ini);
}

TEST(HostSkins, ASkinChangeReachesTheMainWindowAsADisplayChange) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    // Applied directly, so the change arrives without pumping. The comparison is exact: a skin
    // change alone sets no title and sends no time redraw.
    host.applySkin("Anything");
    EXPECT_EQ(std::vector<std::string>{"display change 0"}, seenWithoutTicker(spy));
    EXPECT_EQ("Anything", host.currentSkin());
}

TEST(HostTimers, ATimerSwallowedOnTheWayNeverReachesTheHost) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    // The spy still records the ticker's messages but does not pass them on, which is what lets
    // the two counts below differ.
    spy.swallowTimer(winamp::kTimerTitleTicker);
    // Ticks that reached the host before the spy was in place must not count.
    host.clearObservations();
    command(host.mainWindow(), winamp::kCommandPlay);
    // The time redraw still gets through, which shows that only the chosen timer is held back.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(winamp::kTimerTimeRedraw) == 1; }, 5000));
    testsupport::pumpMessages(500);
    EXPECT_EQ(0, host.timerCount(winamp::kTimerTitleTicker));
    // At least two ticks seen by the spy prove that the timer kept firing, so the host's zero
    // comes from the swallowing and not from a silent timer.
    EXPECT_GE(std::count(spy.timers().begin(), spy.timers().end(), winamp::kTimerTitleTicker), 2);
}

}  // namespace
