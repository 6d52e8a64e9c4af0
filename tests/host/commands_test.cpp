// The stand-in host's commands, titles and timers.
#include <gtest/gtest.h>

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
    const Step steps[] = {
        {host::kCommandPlay, PlayState::Playing, "Alpha Song - Winamp"},
        {host::kCommandPause, PlayState::Paused, "Alpha Song - Winamp [Paused]"},
        {host::kCommandPause, PlayState::Playing, "Alpha Song - Winamp"},
        {host::kCommandStop, PlayState::Stopped, "Alpha Song - Winamp [Stopped]"},
        {standin::kCommandNext, PlayState::Stopped, "Beta Song - Winamp [Stopped]"},
        {host::kCommandPlay, PlayState::Playing, "Beta Song - Winamp"},
        {standin::kCommandPrevious, PlayState::Playing, "Alpha Song - Winamp"},
    };
    for (const Step& step : steps) {
        command(main, step.id);
        EXPECT_EQ(step.state, host.state()) << "after " << step.id;
        EXPECT_EQ(step.title, host.windowTitle()) << "after " << step.id;
        EXPECT_EQ(step.title, host.lastTitleSet()) << "after " << step.id;
    }
}

TEST(HostCommands, PlayWhilePausedResumesAtThePositionAndPlayWhilePlayingRestarts) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    command(main, host::kCommandPlay);
    host.advanceMs(30000);
    command(main, host::kCommandPause);
    command(main, host::kCommandPlay);
    EXPECT_EQ(PlayState::Playing, host.state());
    EXPECT_EQ(30000, request(main, 0, host::kRequestPosition));
    command(main, host::kCommandPlay);
    EXPECT_EQ(0, request(main, 0, host::kRequestPosition));
}

TEST(HostCommands, BackFiveSecondsStopsAtZeroAndNotWhenSeekingIsImpossible) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    command(main, host::kCommandPlay);
    host.setPositionMs(61200);
    command(main, host::kCommandPause);
    const int expected[] = {56200, 51200, 46200};
    for (int position : expected) {
        command(main, host::kCommandBack5s);
        EXPECT_EQ(position, request(main, 0, host::kRequestPosition));
    }
    host.setPositionMs(3000);
    command(main, host::kCommandBack5s);
    EXPECT_EQ(0, request(main, 0, host::kRequestPosition));

    host.setCannotSeek(true);
    host.setPositionMs(20000);
    command(main, host::kCommandBack5s);
    EXPECT_EQ(20000, request(main, 0, host::kRequestPosition));
}

TEST(HostCommands, VolumeStepsAndClamps) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    int start = host.volume();
    command(main, host::kCommandVolumeUp);
    EXPECT_EQ(start + standin::kVolumeStep, host.volume());
    command(main, host::kCommandVolumeDown);
    command(main, host::kCommandVolumeDown);
    EXPECT_EQ(start - standin::kVolumeStep, host.volume());
    for (int i = 0; i < 100; ++i) command(main, host::kCommandVolumeUp);
    EXPECT_EQ(255, host.volume());
    for (int i = 0; i < 100; ++i) command(main, host::kCommandVolumeDown);
    EXPECT_EQ(0, host.volume());
}

TEST(HostCommands, CommandsAreRecordedInOrderWhetherSentOrPosted) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    command(main, host::kCommandStop);
    PostMessageA(main, WM_COMMAND, host::kCommandPlay, 0);
    command(main, host::kCommandAbout);
    testsupport::pumpMessages(50);
    const std::vector<WORD> expected = {host::kCommandStop, host::kCommandAbout, host::kCommandPlay};
    EXPECT_EQ(expected, host.commands());
}

TEST(HostCommands, ClockReachingTheEndStartsTheNextSongAndStopsAfterTheLast) {
    standin::HostOptions options = quietOptions();
    options.playlist = {{"One", "C:\\one.mp3", 10}, {"Two", "C:\\two.mp3", 5}};
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    command(host.mainWindow(), host::kCommandPlay);
    host.advanceMs(9999);
    EXPECT_EQ(0, host.currentIndex());
    host.advanceMs(1);
    EXPECT_EQ(1, host.currentIndex());
    EXPECT_EQ(0, host.positionMs());
    EXPECT_EQ("Two - Winamp", host.windowTitle());
    host.advanceMs(5000);
    EXPECT_EQ(PlayState::Stopped, host.state());
    EXPECT_EQ("Two - Winamp [Stopped]", host.windowTitle());
}

TEST(HostTitles, NumberPrefixAndStartTitles) {
    struct Case {
        const char* label;
        bool number;
        bool bare;
        bool emptyPlaylist;
        const char* startTitle;
        const char* playingTitle;
    };
    const Case cases[] = {
        {"plain", false, false, false, "Alpha Song - Winamp [Stopped]", "Alpha Song - Winamp"},
        {"numbered", true, false, false, "1. Alpha Song - Winamp [Stopped]", "1. Alpha Song - Winamp"},
        {"bare start", false, true, false, "Winamp 2.91", "Alpha Song - Winamp"},
        {"no songs", false, false, true, "Winamp 2.91", "Winamp 2.91"},
    };
    for (const Case& c : cases) {
        standin::HostOptions options = quietOptions();
        options.showPlaylistNumber = c.number;
        options.bareStartTitle = c.bare;
        if (c.emptyPlaylist) options.playlist.clear();
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start()) << c.label;
        EXPECT_EQ(c.startTitle, host.windowTitle()) << c.label;
        command(host.mainWindow(), host::kCommandPlay);
        EXPECT_EQ(c.playingTitle, host.windowTitle()) << c.label;
    }
}

TEST(HostTitles, ASongStartSetsThePlainTitleTwiceThroughWmSetText) {
    standin::HostOptions options = quietOptions();
    options.showPlaylistNumber = true;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    command(host.mainWindow(), host::kCommandPlay);
    command(host.mainWindow(), host::kCommandPause);
    command(host.mainWindow(), host::kCommandStop);
    const std::vector<std::string> expected = {"1. Alpha Song - Winamp", "1. Alpha Song - Winamp",
                                               "1. Alpha Song - Winamp [Paused]", "1. Alpha Song - Winamp [Stopped]"};
    EXPECT_EQ(expected, spy.texts());
}

TEST(HostTimers, TickerRunsAndSongChangeTimerFiresOncePerSongStart) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(standin::kTickerTimer) >= 2; }, 5000));
    EXPECT_EQ(0, host.timerCount(standin::kSongChangeTimer));
    command(host.mainWindow(), host::kCommandPlay);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(standin::kSongChangeTimer) == 1; }, 5000));
    testsupport::pumpMessages(300);
    EXPECT_EQ(1, host.timerCount(standin::kSongChangeTimer));
    command(host.mainWindow(), standin::kCommandNext);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(standin::kSongChangeTimer) == 2; }, 5000));
}

TEST(HostTimers, ATimerSwallowedOnTheWayNeverReachesTheHost) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    hosttest::WindowSpy spy(host.mainWindow());
    spy.swallowTimer(standin::kTickerTimer);
    host.clearObservations();
    command(host.mainWindow(), host::kCommandPlay);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(standin::kSongChangeTimer) == 1; }, 5000));
    testsupport::pumpMessages(500);
    EXPECT_EQ(0, host.timerCount(standin::kTickerTimer));
    EXPECT_GE(std::count(spy.timers().begin(), spy.timers().end(), standin::kTickerTimer), 2);
}

}  // namespace
