// ZoraDevo in the built plug-in, loaded by the stand-in host with generated skins that
// differ inside the fingerprint rectangle: the start-up look-ups, the notification to
// a registered listener and VorizEzove's restart reaching the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/support/win_test_support.h"
#include "tests/zoradevo/fingerprint_picture.h"

namespace {

const char* kSettings = "Software\\Kestovan\\Glyphora Plug-In\\Settings";
constexpr UINT kReloadMessage = WM_USER + 102;

std::vector<standin::PlaylistEntry> songs() {
    return {{"Alpha Song", "C:\\Music\\alpha.mp3", 200}, {"Beta Song", "C:\\Music\\beta.mp3", 95}};
}

std::string skinsDirectory() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "zoradevo_host_skins";
}

int screenBits() {
    HDC screen = GetDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits;
}

std::string databaseKey() {
    return "Software\\Kestovan\\Glyphora Plug-In\\Skins\\" + std::to_string(screenBits());
}

// The fingerprint of every standard skin as the host draws it, from a host without plug-ins.
std::vector<std::pair<std::string, std::string>> skinFingerprints() {
    standin::HostOptions options;
    options.loadPlugins = false;
    options.skinDir = skinsDirectory();
    standin::StandInHost host(options);
    std::vector<std::pair<std::string, std::string>> result;
    if (!host.start()) return result;
    for (const skingen::SkinDesign& design : skingen::standardSkins()) {
        host.applySkin(design.name);
        skingen::RgbImage frame = host.renderFrame();
        zoradevotest::Picture picture = [&frame](int x, int y) {
            return static_cast<COLORREF>(frame.pixels[static_cast<size_t>(y) * frame.width + x]);
        };
        result.emplace_back(design.name, zoradevotest::expectedFingerprint(picture, 16, 82, 128, 88));
    }
    host.shutdown();
    return result;
}

// Sees what reaches the main window after the plug-in's hook: the skin-change post.
class PostSpy {
public:
    explicit PostSpy(HWND window) : window_(window) {
        self = this;
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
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
        if (message == kReloadMessage && wParam == 6 && lParam)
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
        options.bareStartTitle = !songTitle;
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
    SendMessageA(host.mainWindow(), kReloadMessage, 7, reinterpret_cast<LPARAM>(listener));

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
    SendMessageA(host.mainWindow(), kReloadMessage, 7, reinterpret_cast<LPARAM>(listener));

    auto restarts = [&host] {
        std::vector<WORD> seen;
        for (WORD id : host.commands())
            if (id == host::kCommandStop || id == host::kCommandPlay) seen.push_back(id);
        return seen;
    };
    ASSERT_TRUE(testsupport::pumpUntil([&] { return restarts().size() >= 2; }, 5000));
    testsupport::pumpMessages(1000);
    EXPECT_EQ((std::vector<WORD>{host::kCommandStop, host::kCommandPlay}), restarts());
    EXPECT_EQ(standin::PlayState::Playing, host.state());
    host.shutdown();
}

}  // namespace
