// The acceptance session: the plug-in as it is shipped, loaded by the stand-in host from
// the Plugins folder beside this program, through one whole session in one process:
// init, title changes with a transparent scrolling title, the control panel's reload
// requests, a skin change through the Skin Browser with its database entry, quit.
// The steps run in order on one host; each checks what the screen and the registry show.
// Under 32-bit Wine every step is slow, so every wait is generous.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "common/settings/settings_schema.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/support/win_test_support.h"

namespace {

const char* const kSettings = settings::kSettingsKey;
constexpr UINT kReloadRequest = settings::kReloadMessage;
constexpr DWORD kWaitMs = 30000;
constexpr const char* kFirstSkin = "Basalt";
constexpr const char* kSecondSkin = "Cobalt";  // the next one in the Skin Browser's list
constexpr const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";
// The title area of the main window at normal size.
constexpr RECT kTitleArea = {111, 24, 266, 36};

skingen::SkinDesign designOf(const std::string& name) {
    for (const skingen::SkinDesign& d : skingen::standardSkins())
        if (d.name == name) return d;
    ADD_FAILURE() << "no standard skin " << name;
    return skingen::builtInSkin();
}

COLORREF at(const skingen::RgbImage& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// The title area as the screen shows it, classified against a skin.
struct TitleArea {
    std::vector<COLORREF> pixels;
    int picture = 0;     // main.bmp shows through
    int text = 0;        // one of the skin's six title colours
    int background = 0;  // the skin's text background
    int other = 0;
};

TitleArea readTitleArea(HWND mainWindow, const std::string& skin) {
    const skingen::SkinDesign design = designOf(skin);
    const skingen::RgbImage main = skingen::makeMainBitmap(design);
    testsupport::WindowPixels screen = testsupport::captureClient(mainWindow);
    TitleArea area;
    if (screen.width < kTitleArea.right || screen.height < kTitleArea.bottom) return area;
    for (int y = kTitleArea.top; y < kTitleArea.bottom; ++y) {
        for (int x = kTitleArea.left; x < kTitleArea.right; ++x) {
            COLORREF c = screen.at(x, y);
            area.pixels.push_back(c);
            bool title = false;
            for (uint32_t t : design.text.title) title |= c == t;
            if (title)
                ++area.text;
            else if (c == at(main, x, y))
                ++area.picture;
            else if (c == design.text.background)
                ++area.background;
            else
                ++area.other;
        }
    }
    return area;
}

// Text over the skin's picture, nothing else.
bool transparentTitle(const TitleArea& a) {
    return a.text > 20 && a.picture > 200 && a.background == 0 && a.other == 0;
}

std::string describe(const TitleArea& a) {
    char text[160];
    snprintf(text, sizeof text, "picture %d, text %d, text background %d, other %d", a.picture, a.text, a.background,
             a.other);
    return text;
}

struct PanelFinder {
    HWND owner;
    HWND found;
};

BOOL CALLBACK findPanel(HWND window, LPARAM data) {
    auto* finder = reinterpret_cast<PanelFinder*>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, kTimePanelClass) == 0 && GetWindow(window, GW_OWNER) == finder->owner) {
        finder->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findTimePanel(HWND owner) {
    PanelFinder finder{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findPanel, reinterpret_cast<LPARAM>(&finder));
    return finder.found;
}

// Every value under the ZoraDevo database of the screen's colour depth.
std::vector<std::string> storedSkinNames() {
    HDC screen = GetDC(nullptr);
    int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    char path[128];
    snprintf(path, sizeof path, "Software\\Kestovan\\Glyphora Plug-In\\Skins\\%d", depth);
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        char data[300] = {};
        DWORD dataSize = sizeof data - 1;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &dataSize) !=
            ERROR_SUCCESS)
            break;
        names.push_back(data);
    }
    RegCloseKey(key);
    return names;
}

std::string programDirectory() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    if (char* slash = strrchr(path, '\\')) *slash = '\0';
    return path;
}

std::string skinsDirectory() { return programDirectory() + "\\Skins"; }

std::string machineString(const char* subkey, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
    char data[MAX_PATH + 8] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? data : "(no value)";
}

class AcceptanceSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::deleteKestovanKey();
        ASSERT_TRUE(skingen::writeStandardSkins(skinsDirectory()));
        // What a user would set in the control panel: a title of 12 pixels without shadow
        // over the skin's picture, scrolling one step of 2 pixels per display tick.
        testsupport::setDword(kSettings, "FontSizeLogical", 1);
        testsupport::setDword(kSettings, "FontSize", 12);
        testsupport::setDword(kSettings, "FontSizeDouble", 24);
        testsupport::setString(kSettings, "FontFace", "MS UI Gothic");
        testsupport::setDword(kSettings, "Shadow", 0);
        testsupport::setDword(kSettings, "Transparent", 1);
        testsupport::setDword(kSettings, "TransparentTime", 1);
        testsupport::setDword(kSettings, "Scroll", 1);
        testsupport::setDword(kSettings, "ScrollSpan", 1);
        testsupport::setDword(kSettings, "DotScroll", 2);
        testsupport::setDword(kSettings, "RandomSkinTracer", 0);
        boxes_ = new testsupport::MessageBoxWatcher;
        standin::HostOptions options;
        options.playlist = {
            {"Kestrel Lane - Evening Tide Over The Long Harbour Wall (Extended Version)", "C:\\Music\\tide.mp3", 200},
            {"Orbit Choir - Paper Moons Over The Harbour, Live At The Old Lighthouse", "C:\\Music\\moons.mp3", 245}};
        options.skin = kFirstSkin;
        options.skinDir = skinsDirectory();
        // The session changes skins in the top-level Skin Browser of the hosts before 2.50.
        if (options.version > standin::kLastSkinBrowserVersion) options.version = standin::kLastSkinBrowserVersion;
        host_ = new standin::StandInHost(options);
        started_ = host_->start();
        testsupport::pumpMessages(500);
    }
    static void TearDownTestSuite() {
        if (host_) host_->shutdown();
        delete host_;
        host_ = nullptr;
        delete boxes_;
        boxes_ = nullptr;
        testsupport::deleteKestovanKey();
    }

    void SetUp() override { ASSERT_TRUE(started_) << "the host did not start"; }

    standin::StandInHost& host() { return *host_; }
    HWND mainWindow() { return host_->mainWindow(); }

    void reload(WPARAM code) { SendMessageA(mainWindow(), kReloadRequest, code, 0); }

    // Waits for the title area to change from the given pixels; every frame seen on the
    // way must show the text over the picture.
    bool titleMoves(const TitleArea& from, const std::string& skin) {
        return testsupport::pumpUntil(
            [&] {
                TitleArea now = readTitleArea(mainWindow(), skin);
                EXPECT_TRUE(transparentTitle(now)) << describe(now);
                return now.pixels != from.pixels;
            },
            kWaitMs);
    }

    static standin::StandInHost* host_;
    static testsupport::MessageBoxWatcher* boxes_;
    static bool started_;
};

standin::StandInHost* AcceptanceSession::host_ = nullptr;
testsupport::MessageBoxWatcher* AcceptanceSession::boxes_ = nullptr;
bool AcceptanceSession::started_ = false;

// Run by scripts/acceptance32.sh after the silent install into this program's folder.
TEST_F(AcceptanceSession, Step0_InstallerRegisteredItsUninstaller) {
    if (!strstr(GetCommandLineA(), " --installed")) GTEST_SKIP() << "not started after an install";
    const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestovan Glyphora Plug-In";
    EXPECT_EQ("Kestovan Glyphora Plug-In", machineString(key, "DisplayName"));
    EXPECT_EQ(programDirectory(), machineString(key, "InstallLocation"));
    EXPECT_EQ("\"" + programDirectory() + "\\Plugins\\uninstall_glyphora.exe\"", machineString(key, "UninstallString"));
}

TEST_F(AcceptanceSession, Step1_PluginLoadsAndStartsWithoutAMessage) {
    ASSERT_EQ(1u, host().plugins().size());
    const standin::PluginRecord& plugin = host().plugins()[0];
    EXPECT_EQ("gen_orvi.dll", plugin.fileName);
    EXPECT_TRUE(plugin.exported);
    EXPECT_TRUE(plugin.initCalled);
    EXPECT_EQ(0, plugin.initResult);
    for (const testsupport::ObservedMessageBox& box : boxes_->seen())
        ADD_FAILURE() << "message box \"" << box.caption << "\": " << box.text;
    EXPECT_NE(nullptr, findTimePanel(mainWindow())) << "the TimePanel covers the time display";
}

TEST_F(AcceptanceSession, Step2_TitleChangesShowAScrollingTransparentTitle) {
    host().sendCommand(winamp::kCommandPlay);
    TitleArea first;
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] {
            first = readTitleArea(mainWindow(), kFirstSkin);
            return transparentTitle(first);
        },
        kWaitMs))
        << describe(first);
    EXPECT_EQ("1. Kestrel Lane - Evening Tide Over The Long Harbour Wall (Extended Version) - Winamp",
              host().windowTitle())
        << "the host keeps its own title";
    EXPECT_TRUE(titleMoves(first, kFirstSkin)) << "the long title scrolls";

    // The next song: a new title, still over the picture, still scrolling.
    host().sendCommand(standin::kCommandNext);
    testsupport::pumpMessages(500);
    EXPECT_NE(std::string::npos, host().windowTitle().find("Paper Moons"));
    TitleArea second = readTitleArea(mainWindow(), kFirstSkin);
    EXPECT_TRUE(transparentTitle(second)) << describe(second);
    EXPECT_TRUE(titleMoves(second, kFirstSkin));
}

TEST_F(AcceptanceSession, Step3_DisplayRequestStopsAndExtendedRequestRestartsScrolling) {
    testsupport::setDword(kSettings, "Scroll", 0);
    reload(2);
    testsupport::pumpMessages(1500);
    TitleArea still = readTitleArea(mainWindow(), kFirstSkin);
    testsupport::pumpMessages(2000);
    TitleArea later = readTitleArea(mainWindow(), kFirstSkin);
    EXPECT_TRUE(transparentTitle(later)) << describe(later);
    EXPECT_TRUE(still.pixels == later.pixels) << "Scroll 0: the title stands still";

    testsupport::setDword(kSettings, "Scroll", 1);
    reload(8);
    EXPECT_TRUE(titleMoves(later, kFirstSkin)) << "Scroll 1: the title moves again";
}

TEST_F(AcceptanceSession, Step4_FontsRequestRedrawsTheTitleOverThePicture) {
    testsupport::setDword(kSettings, "Scroll", 0);
    reload(2);
    testsupport::setDword(kSettings, "FontSize", 11);
    reload(1);
    host().sendCommand(standin::kCommandPrevious);
    TitleArea area;
    EXPECT_TRUE(testsupport::pumpUntil(
        [&] {
            area = readTitleArea(mainWindow(), kFirstSkin);
            return transparentTitle(area);
        },
        kWaitMs))
        << describe(area);
    EXPECT_NE(std::string::npos, host().windowTitle().find("Kestrel Lane"));
}

TEST_F(AcceptanceSession, Step5_RepeatRequestWindsBackFromTheSectionEnd) {
    testsupport::setDword(kSettings, "EnableRepert", 1);
    testsupport::setDword(kSettings, "RepertStartTime", 10);
    testsupport::setDword(kSettings, "RepertEndTime", 20);
    reload(3);
    host().clearObservations();
    host().setPositionMs(25500);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return host().positionMs() < 11000; }, kWaitMs))
        << "position " << host().positionMs();
    EXPECT_GE(host().positionMs(), 6000);
    EXPECT_EQ(standin::PlayState::Playing, host().state());
    const std::vector<WORD>& commands = host().commands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(winamp::kCommandPause, commands.front());
    EXPECT_EQ(winamp::kCommandPlay, commands.back());

    testsupport::setDword(kSettings, "EnableRepert", 0);
    reload(3);
    testsupport::pumpMessages(300);
    host().setPositionMs(25500);
    testsupport::pumpMessages(1500);
    EXPECT_GE(host().positionMs(), 25500) << "repeat off: the position stays";
}

TEST_F(AcceptanceSession, Step6_SkinBrowserRecordsAndReloadsTheNextSkin) {
    testsupport::setDword(kSettings, "RandomSkinTracer", 1);
    reload(8);
    // The plug-in finds the Skin Browser when it takes the activation from the main window.
    SetActiveWindow(mainWindow());
    HWND browser = host().openSkinBrowser();
    ASSERT_NE(nullptr, browser);
    HWND list = GetDlgItem(browser, winamp::kListControl);
    ASSERT_NE(nullptr, list);
    char title[256] = "";
    EXPECT_TRUE(testsupport::pumpUntil(
        [&] {
            GetWindowTextA(browser, title, sizeof title);
            return strcmp(title, "Winamp - Skin Browser [F5-Add / F6-Open]") == 0;
        },
        kWaitMs))
        << "the Skin Browser's title: " << title;

    // One step down the list: the host applies the next skin at once.
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(list, WM_KEYUP, VK_DOWN, 0);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return host().currentSkin() == kSecondSkin; }, kWaitMs))
        << "skin " << host().currentSkin();
    testsupport::pumpMessages(300);

    // F5 enters the shown skin into the database.
    SendMessageA(list, WM_KEYDOWN, VK_F5, 0);
    SendMessageA(list, WM_KEYUP, VK_F5, 0);
    testsupport::pumpMessages(300);
    GetWindowTextA(browser, title, sizeof title);
    EXPECT_STREQ("Winamp - Skin Browser [Added - Cobalt]", title);
    EXPECT_EQ(std::vector<std::string>{kSecondSkin}, storedSkinNames());

    // OK: the plug-in takes the chosen skin and draws over its picture in its colours.
    SendMessageA(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    TitleArea area;
    EXPECT_TRUE(testsupport::pumpUntil(
        [&] {
            area = readTitleArea(mainWindow(), kSecondSkin);
            return transparentTitle(area);
        },
        kWaitMs))
        << describe(area);
}

TEST_F(AcceptanceSession, Step7_QuitReleasesEverything) {
    HWND panel = findTimePanel(mainWindow());
    ASSERT_NE(nullptr, panel);
    HMODULE module = host().plugins()[0].module;
    host().shutdown();
    testsupport::pumpMessages(200);
    EXPECT_FALSE(IsWindow(panel)) << "the TimePanel is destroyed";
    EXPECT_EQ(nullptr, GetModuleHandleA("gen_orvi.dll")) << "the host let the library go";
    WNDCLASSA unused;
    EXPECT_FALSE(GetClassInfoA(reinterpret_cast<HINSTANCE>(module), kTimePanelClass, &unused))
        << "the TimePanel class is unregistered";
    for (const testsupport::ObservedMessageBox& box : boxes_->seen())
        ADD_FAILURE() << "message box \"" << box.caption << "\": " << box.text;
}

}  // namespace
