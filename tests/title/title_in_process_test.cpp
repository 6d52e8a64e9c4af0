// The title and time display inside the running plug-in (linked into the test and
// started against the stand-in host), where their state can be looked at: the set-text
// counter and playback flag through the host's titles, and the near-end redraw flag
// that the host's timer 42 clears.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/settings/settings_schema.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/core/in_process_plugin.h"
#include "tests/support/win_test_support.h"

namespace {

const char* const kSettings = settings::kSettingsKey;

std::string skinsDirectory() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "title_in_process_skins";
}

// Each test runs a fresh host and plug-in on a cleaned registry, while the skin on disk is written
// once for the whole suite.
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
        // The fixture's members are already constructed here, so the registry has been cleaned;
        // the values must be in place before the plug-in starts.
        testsupport::setDword(kSettings, "TransparentTime", 1);
        testsupport::setDword(kSettings, "Scroll", 0);
        standin::HostOptions options = coretest::hostOptions();
        options.playlist = {{"Alpha Song", "C:\\Music\\alpha.mp3", 20}, {"Beta Song", "C:\\Music\\beta.mp3", 20}};
        options.skin = "InProcess";
        options.skinDir = skinsDirectory();
        options.bufferLengthMs = 2000;
        host_.reset(new standin::StandInHost(options));
        ASSERT_TRUE(host_->start());
        // The plug-in is built on the running host, which must be started first and outlive it.
        plugin_.reset(new coretest::InProcessPlugin(*host_));
        ASSERT_EQ(0, plugin_->initResult());
        testsupport::pumpMessages(100);
    }
    void TearDown() override {
        // The plug-in goes before the host it refers to. This also runs after a failed SetUp, when
        // host_ may still be null.
        plugin_.reset();
        if (host_) host_->shutdown();
        host_.reset();
    }

    // The reference is valid only while plugin_ exists, so it must not be kept past TearDown.
    app::PluginState& s() const { return plugin_->state(); }

    // Declared first and so destroyed last: the registry is cleaned again after the other members
    // are gone.
    testsupport::CleanRegistry registry_;
    testsupport::MessageBoxWatcher boxes_;
    std::unique_ptr<standin::StandInHost> host_;
    std::unique_ptr<coretest::InProcessPlugin> plugin_;
};

// Follows one song through play, pause and stop: playing sets the flag, a pause changes only the
// suffix, and stopping clears it.
TEST_F(TitleInProcessTest, HostTitlesDriveTheTitleAndThePlaybackFlag) {
    EXPECT_FALSE(s().title.playbackActive);
    host_->sendCommand(host::kCommandPlay);
    testsupport::pumpMessages(200);
    EXPECT_TRUE(s().title.playbackActive);
    EXPECT_STREQ(s().titleText, "Alpha Song");
    EXPECT_EQ(s().title.songLengthSeconds, 20);

    host_->sendCommand(host::kCommandPause);
    testsupport::pumpMessages(100);
    EXPECT_TRUE(s().title.playbackActive) << "a pause leaves it";
    EXPECT_STREQ(s().title.suffix, " - Winamp [Paused]");

    host_->sendCommand(host::kCommandStop);
    testsupport::pumpMessages(100);
    EXPECT_FALSE(s().title.playbackActive);
    EXPECT_STREQ(s().title.suffix, " - Winamp [Stopped]");
    EXPECT_EQ(host_->windowTitle(), "Alpha Song - Winamp [Stopped]");
}

TEST_F(TitleInProcessTest, NearEndFlagHoldsUntilTheHostsTimer42) {
    host_->sendCommand(host::kCommandPlay);
    testsupport::pumpMessages(200);
    ASSERT_NE(s().display.timePanel, nullptr);
    host_->setPositionMs(18500);  // 1500 ms before the end, within 2000 - 300
    EXPECT_TRUE(testsupport::pumpUntil([&] { return s().nearEndRedrawn; }, 2000));
    // 18500 ms is shown as whole second 18.
    EXPECT_EQ(s().time.lastPositionSecond, 18);

    // The count is taken before the song changes, so that the wait below recognises a new tick by
    // a higher number.
    int timer42 = host_->timerCount(host::kHostTimerB);
    testsupport::pumpMessages(400);
    EXPECT_TRUE(s().nearEndRedrawn) << "set until the next song";
    // The song lasts 20000 ms, so 2000 ms more from 18500 carries the position past its end.
    host_->advanceMs(2000);  // the next song starts, and 50 ms later the host's timer 42
    EXPECT_TRUE(testsupport::pumpUntil([&] { return host_->timerCount(host::kHostTimerB) > timer42; }, 2000));
    EXPECT_FALSE(s().nearEndRedrawn);
    // The new song may already have reached its first second while messages were pumped, so 0 and
    // 1 both pass.
    EXPECT_LE(s().time.lastPositionSecond, 1);
    EXPECT_EQ(host_->currentIndex(), 1);
}

}  // namespace
