// The title and time display inside the running plug-in (linked into the test and
// started against the stand-in host), where their state can be looked at: the set-text
// counter and playback flag through the host's titles, and the near-end redraw flag
// that the host's timer 42 clears.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/settings/settings_schema.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/support/in_process_plugin.h"
#include "tests/support/win_test_support.h"

namespace {

const char* const kSettings = settings::kSettingsKey;

std::string skinsDirectory() { return testsupport::tempPath("title_in_process_skins"); }

class TitleInProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateDirectoryA(skinsDirectory().c_str(), nullptr);
        skingen::SkinDesign skin = skingen::builtInSkin();
        skin.name = "InProcess";
        skin.ini.clear();
        ASSERT_TRUE(skingen::writeSkin(skinsDirectory(), skin));
    }

    void SetUp() override {
        testsupport::setDword(kSettings, "TransparentTime", 1);
        testsupport::setDword(kSettings, "Scroll", 0);
        standin::HostOptions options = testsupport::hostOptions();
        options.playlist = {{"Alpha Song", "C:\\Music\\alpha.mp3", 20}, {"Beta Song", "C:\\Music\\beta.mp3", 20}};
        options.skin = "InProcess";
        options.skinDir = skinsDirectory();
        options.bufferLengthMs = 2000;
        options.lengthKnownAfterMs = lengthKnownAfterMs_;
        options.showPlaylistNumber = false;  // the titles are the songs' own
        host_.reset(new standin::StandInHost(options));
        ASSERT_TRUE(host_->start());
        plugin_.reset(new testsupport::InProcessPlugin(*host_));
        ASSERT_EQ(0, plugin_->initResult());
        testsupport::pumpMessages(100);
    }
    void TearDown() override {
        plugin_.reset();
        if (host_) host_->shutdown();
        host_.reset();
    }

    app::PluginState& s() const { return plugin_->state(); }

    // Each script on a fresh host and plug-in.
    template <typename Script>
    void runScripts(const std::vector<Script>& scripts) {
        for (const Script& script : scripts) {
            TearDown();
            lengthKnownAfterMs_ = script.lengthKnownAfterMs;
            SetUp();
            script.run(*host_);
            testsupport::pumpMessages(300);  // the first display tick and the song's title update
            EXPECT_STREQ(script.title, s().titleText) << script.label;
            EXPECT_EQ(script.lengthSeconds, s().title.songLengthSeconds) << script.label;
            EXPECT_EQ(script.playbackActive, s().display.playbackActive != 0) << script.label;
        }
        lengthKnownAfterMs_ = 0;
    }

    testsupport::CleanRegistry registry_;
    testsupport::MessageBoxWatcher boxes_;
    std::unique_ptr<standin::StandInHost> host_;
    std::unique_ptr<testsupport::InProcessPlugin> plugin_;
    int lengthKnownAfterMs_ = 0;
};

TEST_F(TitleInProcessTest, HostTitlesDriveTheTitleAndThePlaybackFlag) {
    EXPECT_FALSE(s().display.playbackActive);
    host_->sendCommand(winamp::kCommandPlay);
    testsupport::pumpMessages(200);
    EXPECT_TRUE(s().display.playbackActive);
    EXPECT_STREQ(s().titleText, "Alpha Song");
    EXPECT_EQ(s().title.songLengthSeconds, 20);

    host_->sendCommand(winamp::kCommandPause);
    testsupport::pumpMessages(100);
    EXPECT_TRUE(s().display.playbackActive) << "a pause leaves it";
    EXPECT_STREQ(s().titleSuffix, " - Winamp [Paused]");

    host_->sendCommand(winamp::kCommandStop);
    testsupport::pumpMessages(100);
    EXPECT_FALSE(s().display.playbackActive);
    EXPECT_STREQ(s().titleSuffix, " - Winamp [Stopped]");
    EXPECT_EQ(host_->windowTitle(), "Alpha Song - Winamp [Stopped]");
}

TEST_F(TitleInProcessTest, NearEndFlagHoldsUntilTheHostsTimer42) {
    host_->sendCommand(winamp::kCommandPlay);
    testsupport::pumpMessages(200);
    ASSERT_NE(s().display.timePanel, nullptr);
    host_->setPositionMs(18500);  // 1500 ms before the end, within 2000 - 300
    EXPECT_TRUE(testsupport::pumpUntil([&] { return s().nearEndRedrawn; }, 2000));
    EXPECT_EQ(s().time.lastPositionSecond, 18);

    int timer42 = host_->timerCount(winamp::kTimerTimeRedraw);
    testsupport::pumpMessages(400);
    EXPECT_TRUE(s().nearEndRedrawn) << "set until the next song";
    host_->advanceMs(2000);  // the next song starts and sends the host's timer 42 on its way
    EXPECT_GT(host_->timerCount(winamp::kTimerTimeRedraw), timer42);
    EXPECT_FALSE(s().nearEndRedrawn);
    EXPECT_LE(s().time.lastPositionSecond, 1);
    EXPECT_EQ(host_->currentIndex(), 1);
}

// What the host does around a song start and after a temporary text, as scripts; each
// ends with the plug-in's title, song length and playback flag.
struct TitleScript {
    const char* label;
    int lengthKnownAfterMs;
    std::function<void(standin::StandInHost&)> run;
    const char* title;
    int lengthSeconds;
    bool playbackActive;
};

void command(standin::StandInHost& host, WORD id) { host.sendCommand(id); }

// Timer 40 as the host's clock would fire it, a second after the temporary text.
void restoreTitle(standin::StandInHost& host) {
    SendMessageA(host.mainWindow(), WM_TIMER, standin::kTitleRestoreTimer, 0);
}

TEST_F(TitleInProcessTest, HostScriptsEndWithTheRightTitleLengthAndFlag) {
    const std::vector<TitleScript> scripts = {
        {"play", 0, [](standin::StandInHost& h) { command(h, winamp::kCommandPlay); }, "Alpha Song", 20, true},
        {"next song while playing: stopped, then two plain titles", 0,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             command(h, standin::kCommandNext);
         },
         "Beta Song", 20, true},
        {"the song's end starts the next one", 0,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             h.advanceMs(20000);
         },
         "Beta Song", 20, true},
        {"a volume change while playing, then timer 40", 0,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             command(h, winamp::kCommandVolumeUp);
             restoreTitle(h);
         },
         "Alpha Song", 20, true},
        {"a volume change while paused, then timer 40", 0,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             command(h, winamp::kCommandPause);
             command(h, winamp::kCommandVolumeDown);
             restoreTitle(h);
         },
         "Alpha Song", 20, true},
        {"two volume changes while playing, then the next song", 0,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             command(h, winamp::kCommandVolumeUp);
             restoreTitle(h);
             command(h, winamp::kCommandVolumeUp);
             restoreTitle(h);
             command(h, standin::kCommandNext);
         },
         "Beta Song", 20, true},
        {"the length learned at once after a late start", 0,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             command(h, winamp::kCommandStop);
             command(h, standin::kCommandNext);
             command(h, winamp::kCommandPlay);
         },
         "Beta Song", 20, true},
    };
    runScripts(scripts);
}

// A plain title from timer 40 while stopped leaves the playback flag off, and a length
// the decoder learns after the song's titles reaches the title.
TEST_F(TitleInProcessTest, HostScriptsThatNeedThePlainTitleRules) {
    const std::vector<TitleScript> scripts = {
        {"a volume change while stopped, then timer 40", 0,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             command(h, winamp::kCommandStop);
             command(h, winamp::kCommandVolumeUp);
             restoreTitle(h);
         },
         // A 2.x host (this program runs against 2.91 and 2.03) names no length while stopped.
         "Alpha Song", -1, false},
        {"the decoder learns the length 3 s into the song", 3000,
         [](standin::StandInHost& h) {
             command(h, winamp::kCommandPlay);
             h.advanceMs(4000);
         },
         "Alpha Song", 20, true},
    };
    runScripts(scripts);
}

// The host sends timer 42 on every time-mode toggle and window-shade toggle, not only at
// a song start; the near-end redraw and the jump detection stay once per song, and a press
// on the time display that is released elsewhere leaves the host and the plug-in in the
// same mode (the host flips on the button-down).
TEST_F(TitleInProcessTest, TimeRedrawsAndClicksBetweenSongStarts) {
    host_->sendCommand(winamp::kCommandPlay);
    testsupport::pumpMessages(200);
    host_->setPositionMs(18500);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return s().nearEndRedrawn; }, 2000));
    for (int shade = 0; shade < 2; ++shade) {
        host_->sendCommand(standin::kCommandWindowShade);
        EXPECT_TRUE(s().nearEndRedrawn) << "one near-end redraw per song";
    }
    testsupport::pumpMessages(200);
    ASSERT_EQ(host_->timeLeftMode(), s().settings.timeLeftMode);

    struct Press {
        POINT down, up;
    } presses[] = {{{50, 30}, {200, 100}}, {{200, 100}, {50, 30}}};
    for (const Press& p : presses) {
        SendMessageA(host_->mainWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.down.x, p.down.y));
        SendMessageA(host_->mainWindow(), WM_LBUTTONUP, 0, MAKELPARAM(p.up.x, p.up.y));
        testsupport::pumpMessages(100);
        EXPECT_EQ(host_->timeLeftMode(), s().settings.timeLeftMode)
            << "down at " << p.down.x << "," << p.down.y << ", up at " << p.up.x << "," << p.up.y;
    }
}

}  // namespace
