// The plug-in follows what the host changes by its own ways, not only by those it hooks:
// a skin chosen in Preferences, in the skins menu, opened as a file or reloaded; stream
// titles; the time mode by keyboard and menu; its items chosen in the system menu. Each
// door is checked where the user sees it: the main window and the TimePanel look exactly
// as when the host is started with what the door chose.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/skin_archive.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/display/display_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

constexpr const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";
constexpr WORD kPluginDeleteSkin = 17;
constexpr WORD kPluginClearDatabase = 19;

struct Screen {
    testsupport::WindowPixels main;
    testsupport::WindowPixels timePanel;
    bool hasTimePanel = false;
};

int differing(const testsupport::WindowPixels& a, const testsupport::WindowPixels& b) {
    if (a.pixels.size() != b.pixels.size()) return -1;
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
}

// The title line's area at normal size.
int titleDiffering(const testsupport::WindowPixels& a, const testsupport::WindowPixels& b) {
    int count = 0;
    for (int y = 22; y < 36; ++y)
        for (int x = 110; x < 265; ++x) count += a.at(x, y) != b.at(x, y);
    return count;
}

HWND findTimePanel(HWND owner) {
    HWND panel = nullptr;
    while ((panel = FindWindowExA(nullptr, panel, kTimePanelClass, nullptr)) != nullptr)
        if (GetWindow(panel, GW_OWNER) == owner) return panel;
    return nullptr;
}

class HostDoors : public ::testing::Test {
public:  // the door table's steps reach the host and the skins
    void SetUp() override {
        testsupport::setDword(settings::kSettingsKey, "Scroll", 0);
        for (const char* name : {"Transparent", "TransparentInfo", "TransparentTime"})
            testsupport::setDword(settings::kSettingsKey, name, 1);
        std::vector<skingen::SkinDesign> designs = skingen::standardSkins();
        first = designs[0];
        second = designs[1];
        ASSERT_NE(first.name, second.name);
        ASSERT_TRUE(skingen::writeSkin(skins.directory(), first));
        ASSERT_TRUE(skingen::writeSkin(skins.directory(), second));
    }
    void TearDown() override {
        if (host) host->shutdown();
        host.reset();
    }

    standin::HostOptions options(const std::string& skin, int timeLeftMode = 0) {
        standin::HostOptions o;
        o.playlist = {{"Doors", "C:\\Music\\doors.mp3", 200}};
        o.skin = skin;
        o.skinDir = skins.directory();
        o.timeLeftMode = timeLeftMode;
        return o;
    }
    // A song playing at 1:01, everything painted.
    void start(const standin::HostOptions& o) {
        host.reset(new standin::StandInHost(o));
        ASSERT_TRUE(host->start());
        ASSERT_EQ(1u, host->plugins().size());
        ASSERT_EQ(0, host->plugins()[0].initResult);
        host->sendCommand(winamp::kCommandPlay);
        host->advanceMs(61000);
        testsupport::pumpMessages(300);
    }
    Screen capture() {
        testsupport::pumpMessages(300);
        InvalidateRect(host->mainWindow(), nullptr, FALSE);
        UpdateWindow(host->mainWindow());
        testsupport::pumpMessages(300);
        Screen screen;
        screen.main = testsupport::captureClient(host->mainWindow());
        HWND panel = findTimePanel(host->mainWindow());
        screen.hasTimePanel = panel && IsWindowVisible(panel);
        if (screen.hasTimePanel) screen.timePanel = testsupport::captureClient(panel);
        return screen;
    }
    // What a host started with these options shows.
    Screen startedWith(const standin::HostOptions& o) {
        start(o);
        Screen screen = capture();
        host->shutdown();
        host.reset();
        return screen;
    }
    void expectSame(const Screen& expected, const Screen& shown, const std::string& label) {
        EXPECT_EQ(0, differing(expected.main, shown.main)) << label << ": main-window pixels that differ";
        ASSERT_EQ(expected.hasTimePanel, shown.hasTimePanel) << label;
        if (expected.hasTimePanel) {
            EXPECT_EQ(0, differing(expected.timePanel, shown.timePanel)) << label << ": TimePanel";
        }
    }

    testsupport::CleanRegistry registry;
    testsupport::MessageBoxWatcher boxes;
    displaytest::SkinsFolder skins;
    skingen::SkinDesign first, second;
    std::unique_ptr<standin::StandInHost> host;
};

void selectInPreferences(standin::StandInHost& h, const std::string& name) {
    HWND dialog = h.openSkinBrowser();
    ASSERT_NE(nullptr, dialog);
    HWND list = GetDlgItem(dialog, winamp::kListControl);
    LRESULT index =
        SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_NE(LB_ERR, index);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(winamp::kListControl, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    testsupport::pumpMessages(400);  // the host applies the choice 250 ms later
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Each of the host's own ways to change its skin shows the new skin exactly as a host
// started with it; the old skin's picture and colours are gone.
TEST_F(HostDoors, EveryWayTheHostChangesItsSkinShowsTheNewSkin) {
    if (!standin::StandInHost(options(first.name)).reportsAtLeast(standin::kVersionZipSkins))
        GTEST_SKIP() << "a host before 2.04 does not tell plug-ins its skin";
    struct Door {
        const char* label;
        int since;
        std::function<void(HostDoors&)> change;  // from the first skin
        std::string shows;                       // the skin a fresh host is started with
    };
    const std::string archive = skins.root() + "\\Opened.zip";
    const Door doors[] = {
        {"chosen in Preferences", standin::kVersionSkinsInPreferences,
         [](HostDoors& t) { selectInPreferences(*t.host, t.second.name); }, second.name},
        {"chosen in the skins menu", standin::kVersionSkinsInPreferences,
         [](HostDoors& t) { t.host->chooseSkinFromMenu(t.second.name); }, second.name},
        {"a skin file opened", standin::kVersionZipSkins,
         [archive](HostDoors& t) { ASSERT_TRUE(t.host->installSkinFile(archive)); }, "Opened.zip"},
        {"reloaded with F5 after its files changed", 0,
         [](HostDoors& t) {
             skingen::SkinDesign replaced = t.second;
             replaced.name = t.first.name;
             ASSERT_TRUE(skingen::writeSkin(t.skins.directory(), replaced));
             SendMessageA(t.host->mainWindow(), WM_KEYDOWN, VK_F5, 0);
         },
         first.name},
    };
    std::vector<standin::ArchiveEntry> entries;
    for (const char* file : {"main.bmp", "text.bmp", "nums_ex.bmp", "numbers.bmp", "glyphora.ini"}) {
        std::vector<uint8_t> data = testsupport::readFileBytes(skins.directory() + "\\" + second.name + "\\" + file);
        if (!data.empty()) entries.push_back({file, data});
    }
    ASSERT_TRUE(standin::writeArchive(archive, entries));

    const Screen before = startedWith(options(first.name));
    for (const Door& door : doors) {
        start(options(first.name));
        if (!host->reportsAtLeast(door.since)) continue;
        door.change(*this);
        Screen shown = capture();
        host->shutdown();
        host.reset();
        EXPECT_GT(titleDiffering(before.main, shown.main), 0) << door.label << ": the first skin's title stays";
        expectSame(startedWith(options(door.shows)), shown, door.label);
        skingen::writeSkin(skins.directory(), first);
    }
    EXPECT_TRUE(boxes.seen().empty());
}

// The commands that need the skin's name act on the skin the host changed to: a folder
// skin is named, a zipped one unpacked outside the skins folder has no name and nothing
// is deleted.
TEST_F(HostDoors, DeleteSkinActsOnTheSkinTheHostChangedTo) {
    if (!standin::StandInHost(options(first.name)).reportsAtLeast(standin::kVersionSkinsInPreferences))
        GTEST_SKIP() << "skins are chosen in Preferences from 2.50";
    start(options(first.name));
    selectInPreferences(*host, second.name);
    boxes.queueAnswer(IDNO);
    SendMessageA(host->mainWindow(), WM_COMMAND, kPluginDeleteSkin, 0);
    ASSERT_EQ(2u, boxes.seen().size());
    EXPECT_EQ("Remove " + skins.directory() + "\\" + second.name + " OK?", boxes.seen()[0].text);
    EXPECT_EQ("Remove Skin was cancelled", boxes.seen()[1].text);

    const std::string archive = skins.root() + "\\Opened.zip";
    std::vector<uint8_t> main = testsupport::readFileBytes(skins.directory() + "\\" + second.name + "\\main.bmp");
    ASSERT_TRUE(standin::writeArchive(archive, {{"main.bmp", main}}));
    ASSERT_TRUE(host->installSkinFile(archive));
    testsupport::pumpMessages(200);
    boxes.clear();
    SendMessageA(host->mainWindow(), WM_COMMAND, kPluginDeleteSkin, 0);
    ASSERT_EQ(1u, boxes.seen().size()) << "no question is asked";
    EXPECT_EQ("Remove Skin was cancelled", boxes.seen()[0].text);
    EXPECT_TRUE(testsupport::pathExists(skins.directory() + "\\Opened.zip"));
    EXPECT_TRUE(testsupport::pathExists(skins.directory() + "\\" + second.name + "\\main.bmp"));
    EXPECT_TRUE(testsupport::pathExists(skins.directory() + "\\" + first.name + "\\main.bmp"));
}

// Ctrl+T (an accelerator: notification code 1) and the time display's menu set the
// TimePanel's mode as the host's.
TEST_F(HostDoors, TheTimeModeFollowsTheKeyboardAndTheMenu) {
    const Screen elapsed = startedWith(options(first.name, 0));
    const Screen remaining = startedWith(options(first.name, 1));
    ASSERT_TRUE(elapsed.hasTimePanel);
    ASSERT_GT(differing(elapsed.timePanel, remaining.timePanel), 0);
    struct Step {
        const char* label;
        std::function<void(standin::StandInHost&)> act;
        int mode;
    };
    const Step steps[] = {
        {"Ctrl+T", [](standin::StandInHost& h) { h.sendAccelerator(standin::kCommandToggleTime); }, 1},
        {"Ctrl+T again", [](standin::StandInHost& h) { h.sendAccelerator(standin::kCommandToggleTime); }, 0},
        {"menu: remaining", [](standin::StandInHost& h) { h.sendCommand(standin::kCommandTimeRemaining); }, 1},
        {"menu: remaining again", [](standin::StandInHost& h) { h.sendCommand(standin::kCommandTimeRemaining); }, 1},
        {"menu: elapsed", [](standin::StandInHost& h) { h.sendCommand(standin::kCommandTimeElapsed); }, 0},
    };
    start(options(first.name, 0));
    for (const Step& step : steps) {
        step.act(*host);
        ASSERT_EQ(step.mode, host->timeLeftMode()) << step.label;
        Screen shown = capture();
        ASSERT_TRUE(shown.hasTimePanel) << step.label;
        EXPECT_EQ(0, differing((step.mode ? remaining : elapsed).timePanel, shown.timePanel)) << step.label;
    }
}

// The plug-in's items are in the system menu (the taskbar button's menu) when it is
// opened first, and chosen there they act as from the main menu; system commands whose
// low word happens to equal an item's id do nothing of the plug-in's.
TEST_F(HostDoors, ItemsChosenInTheSystemMenuAct) {
    start(options(first.name));
    HMENU system = host->systemMenu();
    ASSERT_NE(nullptr, system);
    HMENU main = GetSubMenu(system, 0);
    ASSERT_EQ(host->mainMenu(), main);
    SendMessageA(host->mainWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(system), 0);
    SendMessageA(host->mainWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(main), MAKELPARAM(0, TRUE));
    bool found = false;
    char text[64];
    for (int i = 0; i < GetMenuItemCount(main); ++i) {
        GetMenuStringA(main, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        found |= strcmp(text, "Glyphora Plug-In") == 0;
    }
    EXPECT_TRUE(found) << "the plug-in's submenu in the system menu's main menu";

    SendMessageA(host->mainWindow(), WM_SYSCOMMAND, 0x10000 | kPluginClearDatabase, 0);
    EXPECT_TRUE(boxes.seen().empty());
    boxes.queueAnswer(IDNO);
    SendMessageA(host->mainWindow(), WM_SYSCOMMAND, kPluginClearDatabase, 0);
    ASSERT_EQ(1u, boxes.seen().size());
    EXPECT_EQ("Clear ZoraDevo Database, OK?", boxes.seen()[0].text);
}

// An internet stream: the host sets one plain title for each new song on the station and
// for each buffer status; every one of them is drawn. An entry that cannot be opened
// between two songs leaves the next song's title.
TEST_F(HostDoors, EveryStreamTitleIsDrawn) {
    standin::HostOptions o = options(first.name);
    o.playlist = {{"Radio", "http://radio.example:8000/", -1}};
    host.reset(new standin::StandInHost(o));
    ASSERT_TRUE(host->start());
    host->sendCommand(winamp::kCommandPlay);
    testsupport::pumpMessages(300);
    testsupport::WindowPixels previous = capture().main;
    const char* titles[] = {"[Buffer: 40%] Radio", "Artist - First Song", "[Buffer: 80%] Artist - First Song",
                            "Someone Else - Second Song", "III"};
    for (const char* title : titles) {
        host->advanceMs(5000);
        host->setStreamTitle(title);
        testsupport::WindowPixels shown = capture().main;
        EXPECT_GT(titleDiffering(previous, shown), 0) << title;
        previous = shown;
    }
}

TEST_F(HostDoors, AnEntryThatCannotBeOpenedLeavesTheNextSongsTitle) {
    standin::HostOptions o = options(first.name);
    o.playlist = {
        {"One", "C:\\Music\\one.mp3", 200}, {"Two", "C:\\Music\\two.mp3", 200}, {"Three", "C:\\three.mp3", 200}};
    o.playlist[1].unplayable = true;
    o.currentIndex = 2;
    const Screen third = startedWith(o);
    o.currentIndex = 0;
    start(o);
    host->sendCommand(standin::kCommandNext);
    testsupport::pumpMessages(300);
    ASSERT_EQ(2, host->currentIndex());
    host->advanceMs(61000);
    EXPECT_EQ(0, titleDiffering(third.main, capture().main));
}

}  // namespace
