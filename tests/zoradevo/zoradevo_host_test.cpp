// ZoraDevo in the built plug-in, loaded by the stand-in host with generated skins that
// differ inside the fingerprint rectangle: the start-up look-ups, the notification to
// a registered listener and VorizEzove's restart reaching the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/settings/settings_schema.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/support/win_test_support.h"
#include "tests/zoradevo/fingerprint_picture.h"
#include "tests/zoradevo/host_fingerprints.h"

namespace {

const char* const kSettings = settings::kSettingsKey;
constexpr UINT kReloadMessage = settings::kReloadMessage;

std::vector<standin::PlaylistEntry> songs() {
    return {{"Alpha Song", "C:\\Music\\alpha.mp3", 200}, {"Beta Song", "C:\\Music\\beta.mp3", 95}};
}

std::string skinsDirectory() { return testsupport::tempPath("zoradevo_host_skins"); }

std::string databaseKey() {
    return "Software\\Kestovan\\Glyphora Plug-In\\Skins\\" + std::to_string(testsupport::screenBitsPerPixel());
}

std::vector<std::pair<std::string, std::string>> skinFingerprints() {
    return zoradevotest::standardSkinFingerprints(skinsDirectory());
}

// Sees what reaches the main window after the plug-in's hook: the skin-change post.
class PostSpy {
public:
    explicit PostSpy(HWND window) : window_(window) {
        self = this;
        previous_ =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    }
    ~PostSpy() {
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        self = nullptr;
    }
    PostSpy(const PostSpy&) = delete;
    PostSpy& operator=(const PostSpy&) = delete;
    std::vector<std::string> names;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The post carries the address of the plug-in's skin name, valid in this process.
        if (message == kReloadMessage && wParam == settings::kSkinChanged && lParam)
            self->names.push_back(reinterpret_cast<const char*>(lParam));
        return CallWindowProcA(self->previous_, window, message, wParam, lParam);
    }
    static PostSpy* self;
    HWND window_;
    WNDPROC previous_;
};
PostSpy* PostSpy::self = nullptr;

struct Copied {
    WPARAM from;
    ULONG_PTR dwData;
    std::string bytes;
};
std::vector<Copied> copied;

LRESULT CALLBACK listenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        copied.push_back({wParam, data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData)});
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ZoraDevoHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateDirectoryA(skinsDirectory().c_str(), nullptr);
        ASSERT_TRUE(skingen::writeStandardSkins(skinsDirectory()));
        fingerprints = skinFingerprints();
        ASSERT_EQ(skingen::standardSkins().size(), fingerprints.size());
        WNDCLASSA c = {};
        c.lpfnWndProc = listenerProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "ZoraDevo Host Test Listener";
        RegisterClassA(&c);
    }

    void SetUp() override {
        testsupport::setDword(kSettings, "RandomSkinTracer", 1);
        testsupport::setDword(kSettings, "StartupDelay", 3);  // 300 ms
        copied.clear();
        listener = CreateWindowA("ZoraDevo Host Test Listener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override { DestroyWindow(listener); }

    // Every standard skin known under its name, except `unknown`.
    void storeSkins(const std::string& unknown = "") {
        for (const auto& entry : fingerprints)
            if (entry.first != unknown)
                testsupport::setString(databaseKey().c_str(), entry.second.c_str(), entry.first.c_str());
    }

    standin::HostOptions hostOptions(const std::string& skin, bool songTitle, int randSkin = 1) {
        standin::HostOptions options;
        options.playlist = songs();
        options.skinDir = skinsDirectory();
        options.skin = skin;
        options.randSkin = randSkin;
        options.songTitleBeforePlugins = songTitle;
        // The test's skin is the one at launch, and each pick shows before the titles.
        options.randomSkinAsWinamp = false;
        return options;
    }

    static std::vector<std::pair<std::string, std::string>> fingerprints;
    testsupport::CleanRegistry registry;
    testsupport::MessageBoxWatcher boxes;
    HWND listener = nullptr;
};
std::vector<std::pair<std::string, std::string>> ZoraDevoHostTest::fingerprints;

TEST_F(ZoraDevoHostTest, StartUpWithASongTitleLooksTheSkinUpAtOnce) {
    struct Case {
        const char* label;
        int randSkin;
        bool known;
        size_t posts;
    };
    const Case cases[] = {
        {"random skins, known skin", 1, true, 1},
        {"random skins, unknown skin", 1, false, 0},
        {"no random skins", 0, true, 0},
    };
    const std::string skin = fingerprints[1].first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::deleteKestovanKey();
        SetUp();
        if (c.known) storeSkins();
        standin::StandInHost host(hostOptions(skin, true, c.randSkin));
        ASSERT_TRUE(host.start());
        ASSERT_NE(std::string::npos, host.windowTitle().find(" - Winamp"));
        PostSpy spy(host.mainWindow());
        testsupport::pumpMessages(300);
        ASSERT_EQ(c.posts, spy.names.size());
        if (c.posts) {
            EXPECT_EQ(skin, spy.names[0]);
        }
        EXPECT_TRUE(host.commands().empty());  // no restart: VorizEzove is off
        host.shutdown();
    }
}

TEST_F(ZoraDevoHostTest, DeferredStartUpTellsARegisteredListenerWhichSkinShows) {
    storeSkins();
    const std::string skin = fingerprints[2].first;
    standin::StandInHost host(hostOptions(skin, false));
    ASSERT_TRUE(host.start());
    ASSERT_EQ(std::string::npos, host.windowTitle().find(" - Winamp"));
    SendMessageA(host.mainWindow(), kReloadMessage, settings::kAddListener, reinterpret_cast<LPARAM>(listener));

    ASSERT_TRUE(testsupport::pumpUntil([] { return !copied.empty(); }, 5000));
    testsupport::pumpMessages(300);
    ASSERT_EQ(1u, copied.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(host.mainWindow()), copied[0].from);
    EXPECT_EQ(10650u, copied[0].dwData);
    EXPECT_EQ(skin + '\0', copied[0].bytes);
    host.shutdown();
}

TEST_F(ZoraDevoHostTest, AnUnknownSkinMakesVorizEzoveRestartPlayback) {
    testsupport::setDword(kSettings, "ZoraDevoVorizEzove", 1);
    const std::string skin = fingerprints[3].first;
    // Every other skin is known: the host's next random choice is either known or the
    // same unknown skin again, and either ends the restarts.
    storeSkins(skin);
    standin::StandInHost host(hostOptions(skin, false));
    ASSERT_TRUE(host.start());
    SendMessageA(host.mainWindow(), kReloadMessage, settings::kAddListener, reinterpret_cast<LPARAM>(listener));

    auto restarts = [&host] {
        std::vector<WORD> seen;
        for (WORD id : host.commands())
            if (id == winamp::kCommandStop || id == winamp::kCommandPlay) seen.push_back(id);
        return seen;
    };
    ASSERT_TRUE(testsupport::pumpUntil([&] { return restarts().size() >= 2; }, 5000));
    testsupport::pumpMessages(1000);
    EXPECT_EQ((std::vector<WORD>{winamp::kCommandStop, winamp::kCommandPlay}), restarts());
    EXPECT_EQ(standin::PlayState::Playing, host.state());
    host.shutdown();
}

// ---- The host's random skins followed while it plays ----

const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";
const char* kClockIni = "[Kestovan Glyphora Plug-In]\r\nTransparent=1\r\nTransparentTime=1\r\n";

std::string loopSkinsDirectory() { return testsupport::tempPath("zoradevo_loop_skins"); }

// Three skins: "Clock" asks for the time digits over its picture (a TimePanel), the
// two others bring no ini.
std::vector<skingen::SkinDesign> loopSkins() {
    std::vector<skingen::SkinDesign> designs = skingen::standardSkins();
    designs.resize(3);
    const char* names[] = {"Clock", "Plain One", "Plain Two"};
    for (size_t i = 0; i < designs.size(); ++i) {
        designs[i].name = names[i];
        designs[i].ini = i == 0 ? kClockIni : "";
    }
    return designs;
}

// Records the host's skin after every play command has gone through the plug-in and the host.
class PlaySpy {
public:
    PlaySpy(standin::StandInHost& host) : host_(host) {
        self = this;
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(host.mainWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    }
    ~PlaySpy() {
        SetWindowLongPtrA(host_.mainWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        self = nullptr;
    }
    PlaySpy(const PlaySpy&) = delete;
    PlaySpy& operator=(const PlaySpy&) = delete;
    std::vector<std::string> skinsAfterPlay;
    std::vector<WORD> commands;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        PlaySpy* spy = self;
        if (message == WM_COMMAND) spy->commands.push_back(LOWORD(wParam));
        LRESULT result = CallWindowProcA(spy->previous_, window, message, wParam, lParam);
        if (message == WM_COMMAND && LOWORD(wParam) == winamp::kCommandPlay)
            spy->skinsAfterPlay.push_back(spy->host_.currentSkin());
        return result;
    }
    static PlaySpy* self;
    standin::StandInHost& host_;
    WNDPROC previous_;
};
PlaySpy* PlaySpy::self = nullptr;

class ZoraDevoLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateDirectoryA(loopSkinsDirectory().c_str(), nullptr);
        for (const skingen::SkinDesign& design : loopSkins())
            ASSERT_TRUE(skingen::writeSkin(loopSkinsDirectory(), design));
        standin::HostOptions options;
        options.loadPlugins = false;
        options.skinDir = loopSkinsDirectory();
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        for (const skingen::SkinDesign& design : loopSkins()) {
            host.applySkin(design.name);
            skingen::RgbImage frame = host.renderFrame();
            zoradevotest::Picture picture = [&frame](int x, int y) {
                return static_cast<COLORREF>(frame.pixels[static_cast<size_t>(y) * frame.width + x]);
            };
            loopFingerprints[design.name] = zoradevotest::expectedFingerprint(picture, 16, 82, 128, 88);
        }
        host.shutdown();
        WNDCLASSA c = {};
        c.lpfnWndProc = listenerProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "ZoraDevo Loop Test Listener";
        RegisterClassA(&c);
    }

    void SetUp() override {
        testsupport::setDword(kSettings, "RandomSkinTracer", 1);
        testsupport::setDword(kSettings, "StartupDelay", 2);  // 200 ms
        copied.clear();
        listener = CreateWindowA("ZoraDevo Loop Test Listener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override { DestroyWindow(listener); }

    void know(const std::string& name) {
        testsupport::setString(databaseKey().c_str(), loopFingerprints[name].c_str(), name.c_str());
    }

    standin::HostOptions hostOptions(const std::string& skin, int randSkin, uint32_t seed) {
        standin::HostOptions options;
        options.playlist = songs();
        options.skinDir = loopSkinsDirectory();
        options.skin = skin;
        options.randSkin = randSkin;
        options.randomSeed = seed;
        // The test's skin is the one at launch, the song's title shows when the plug-in
        // starts, and each pick shows before the titles (Winamp's own timing has a test
        // of its own below).
        options.randomSkinAsWinamp = false;
        options.songTitleBeforePlugins = true;
        return options;
    }

    static bool timePanelExists() { return FindWindowA(kTimePanelClass, nullptr) != nullptr; }

    static std::map<std::string, std::string> loopFingerprints;
    testsupport::CleanRegistry registry;
    testsupport::MessageBoxWatcher boxes;
    HWND listener = nullptr;
};
std::map<std::string, std::string> ZoraDevoLoopTest::loopFingerprints;

TEST_F(ZoraDevoLoopTest, RandomSkinChangesBringEachSkinsOwnDisplaySettings) {
    for (const skingen::SkinDesign& design : loopSkins()) know(design.name);
    standin::StandInHost host(hostOptions("Plain One", 1, 7));
    ASSERT_TRUE(host.start());
    SendMessageA(host.mainWindow(), kReloadMessage, settings::kAddListener, reinterpret_cast<LPARAM>(listener));
    EXPECT_FALSE(timePanelExists());

    std::string previous = host.currentSkin();
    bool sawClock = false, sawPlain = false;
    for (int play = 0; play < 8; ++play) {
        SCOPED_TRACE(play);
        size_t before = copied.size();
        host.sendCommand(winamp::kCommandStop);
        host.sendCommand(winamp::kCommandPlay);
        testsupport::pumpMessages(100);
        const std::string skin = host.currentSkin();
        if (skin != previous) {
            ASSERT_EQ(before + 1, copied.size());
            EXPECT_EQ(skin + '\0', copied.back().bytes);
        } else {
            EXPECT_EQ(before, copied.size());
        }
        EXPECT_EQ(skin == "Clock", timePanelExists());
        sawClock = sawClock || skin == "Clock";
        sawPlain = sawPlain || skin != "Clock";
        previous = skin;
    }
    EXPECT_TRUE(sawClock && sawPlain);          // the seed visits both kinds
    EXPECT_EQ(8u * 2, host.commands().size());  // the test's own commands only: no restarts
    host.shutdown();
}

// Winamp's own timing: a random skin at launch, before the plug-in starts, and at every
// song start one that is applied through a posted message after the song's titles. The
// skin identified is still the one on screen: the look-up at the titles sees the old skin,
// the one after the host's skin change (WM_DISPLAYCHANGE with wParam 0) the new one.
TEST_F(ZoraDevoLoopTest, RandomSkinsAtLaunchAndAfterTheTitlesAreIdentified) {
    for (const skingen::SkinDesign& design : loopSkins()) know(design.name);
    standin::HostOptions options = hostOptions("Plain One", 1, 7);
    options.randomSkinAsWinamp = true;
    options.songTitleBeforePlugins = false;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    SendMessageA(host.mainWindow(), kReloadMessage, 7, reinterpret_cast<LPARAM>(listener));
    testsupport::pumpMessages(400);
    std::string previous = host.currentSkin();
    EXPECT_EQ(previous == "Clock", timePanelExists()) << "launch skin " << previous;
    bool changed = false;
    for (int play = 0; play < 6; ++play) {
        SCOPED_TRACE(play);
        size_t before = copied.size();
        host.sendCommand(winamp::kCommandStop);
        host.sendCommand(winamp::kCommandPlay);
        testsupport::pumpMessages(400);
        const std::string skin = host.currentSkin();
        if (skin != previous) {
            changed = true;
            ASSERT_EQ(before + 1, copied.size());
            EXPECT_EQ(skin + '\0', copied.back().bytes);
        }
        EXPECT_EQ(skin == "Clock", timePanelExists());
        previous = skin;
    }
    EXPECT_TRUE(changed);  // the seed changes the skin at least once
    host.shutdown();
}

TEST_F(ZoraDevoLoopTest, VorizEzoveRestartsUntilAKnownSkinOrTheSameUnknownSkinAgain) {
    struct Case {
        const char* label;
        bool clockKnown;
        uint32_t seed;
    };
    // The host's choices with these seeds: 8 picks "Plain Two", then "Clock"; 12 picks
    // "Clock", "Plain One", "Plain Two" and "Plain Two" again.
    const Case cases[] = {{"ends on the known skin", true, 8}, {"ends on a repeated unknown skin", false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::deleteKestovanKey();
        SetUp();
        testsupport::setDword(kSettings, "ZoraDevoVorizEzove", 1);
        if (c.clockKnown) know("Clock");
        // Deferred start-up: the first look-up comes with timer 1041 and finds "Plain One" unknown.
        standin::HostOptions options = hostOptions("Plain One", 1, c.seed);
        options.songTitleBeforePlugins = false;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        SendMessageA(host.mainWindow(), kReloadMessage, settings::kAddListener, reinterpret_cast<LPARAM>(listener));
        PlaySpy spy(host);

        auto ended = [&spy] {
            const std::vector<std::string>& p = spy.skinsAfterPlay;
            if (p.empty()) return false;
            const std::string& last = p.back();
            const std::string& before = p.size() > 1 ? p[p.size() - 2] : std::string("Plain One");
            return last == "Clock" || last == before;
        };
        ASSERT_TRUE(testsupport::pumpUntil(ended, 15000));
        testsupport::pumpMessages(1000);  // no restart after the loop has ended

        const std::vector<std::string>& picks = spy.skinsAfterPlay;
        std::string before = "Plain One";
        // Every pick before the last was a new unknown skin, which restarted playback.
        for (size_t i = 0; i + 1 < picks.size(); ++i) {
            if (c.clockKnown) {
                EXPECT_NE("Clock", picks[i]) << i;
            }
            EXPECT_NE(before, picks[i]) << i;
            before = picks[i];
        }
        std::vector<WORD> expected;
        for (size_t i = 0; i < picks.size(); ++i) {
            expected.push_back(winamp::kCommandStop);
            expected.push_back(winamp::kCommandPlay);
        }
        EXPECT_EQ(expected, spy.commands);
        if (c.clockKnown) {
            ASSERT_FALSE(copied.empty());
            EXPECT_EQ(std::string("Clock") + '\0', copied.back().bytes);
            EXPECT_TRUE(timePanelExists());
        } else if (host.reportsAtLeast(standin::kVersionZipSkins)) {
            // From 2.04 the host tells the skin it changed to, and its name is announced.
            ASSERT_FALSE(copied.empty());
            EXPECT_EQ(picks.back() + '\0', copied.back().bytes);
        } else {
            EXPECT_TRUE(copied.empty());
        }
        EXPECT_EQ(c.clockKnown, picks.back() == "Clock");
        EXPECT_GE(picks.size(), 2u);  // the seed makes the loop run more than once
        host.shutdown();
    }
}

TEST_F(ZoraDevoLoopTest, ARolledUpWindowIsNotTakenForAnUnknownSkin) {
    struct Case {
        const char* label;
        bool shaded;
        size_t commands;  // what reached the host: the test's play, and a restart when not rolled up
    };
    const Case cases[] = {{"rolled up", true, 1}, {"full window", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::deleteKestovanKey();
        SetUp();
        testsupport::setDword(kSettings, "ZoraDevoVorizEzove", 1);
        know("Clock");
        standin::StandInHost host(hostOptions("Clock", 0, 1));
        ASSERT_TRUE(host.start());
        ASSERT_TRUE(timePanelExists());
        if (c.shaded) host.setWindowShade(true);
        host.clearObservations();

        host.applySkin("Plain One");  // not in the database
        host.sendCommand(winamp::kCommandPlay);
        testsupport::pumpMessages(1000);
        // Rolled up, the window shows no skin to fingerprint: nothing is looked up, and the
        // panel stays. A full window keeps it for the restart. Unless the host told the
        // plug-in of its new skin (from 2.04), which has none; such a host names its skin,
        // the plug-in shows it without a look-up at the song's title, nothing restarts.
        bool told = host.reportsAtLeast(standin::kVersionZipSkins);
        EXPECT_EQ(!told, timePanelExists());
        const std::vector<WORD>& seen = host.commands();
        EXPECT_EQ(told ? 1u : c.commands, static_cast<size_t>(std::count_if(seen.begin(), seen.end(), [](WORD id) {
                      return id != standin::kCommandRefreshSkin;
                  })));
        host.shutdown();
    }
}

// A song change while the window is minimised or moved off the screens (Alt+W) shows no
// skin to fingerprint: the skin shown stays, with its TimePanel, and is over the
// time display again once the window is back.
TEST_F(ZoraDevoLoopTest, ASongChangeOutOfSightKeepsTheSkin) {
    struct Case {
        const char* label;
        std::function<void(standin::StandInHost&)> hide;
        std::function<void(standin::StandInHost&)> show;
    };
    const Case cases[] = {
        {"minimised", [](standin::StandInHost& h) { h.minimize(); }, [](standin::StandInHost& h) { h.restore(); }},
        {"moved off the screens by Alt+W",
         [](standin::StandInHost& h) {
             SetForegroundWindow(h.mainWindow());
             testsupport::pumpMessages(100);
             testsupport::typeKey('W', VK_MENU);
             ASSERT_TRUE(testsupport::pumpUntil([&h] { return !h.mainWindowOpen(); }, 2000));
         },
         [](standin::StandInHost& h) { h.sendAccelerator(standin::kCommandMainWindow); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::deleteKestovanKey();
        SetUp();
        know("Clock");
        standin::StandInHost host(hostOptions("Clock", 0, 1));
        ASSERT_TRUE(host.start());
        host.sendCommand(winamp::kCommandPlay);
        testsupport::pumpMessages(300);
        ASSERT_TRUE(timePanelExists());
        c.hide(host);
        testsupport::pumpMessages(200);
        host.clearObservations();
        host.sendCommand(standin::kCommandNext);
        testsupport::pumpMessages(600);
        EXPECT_TRUE(timePanelExists());
        c.show(host);
        testsupport::pumpMessages(400);
        HWND panel = FindWindowA(kTimePanelClass, nullptr);
        RECT main = {}, shown = {};
        GetWindowRect(host.mainWindow(), &main);
        GetWindowRect(panel, &shown);
        EXPECT_TRUE(panel && IsWindowVisible(panel));
        EXPECT_EQ(main.left + 48, shown.left);
        EXPECT_EQ(main.top + 26, shown.top);
        host.shutdown();
    }
}

}  // namespace
