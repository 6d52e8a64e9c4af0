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

HWND findTimePanelOf(const standin::StandInHost& h) { return findTimePanel(h.mainWindow()); }

POINT timePanelCentre(const standin::StandInHost& h) {
    RECT r = {};
    GetWindowRect(findTimePanelOf(h), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The menu that the next click opens: the item `menuDowns` rows down is chosen by keys
// while it is up (from inside its modal loop).
int menuDowns = 0;
void CALLBACK chooseMenuItem(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    for (int i = 0; i < menuDowns; ++i) testsupport::typeKey(VK_DOWN);
    testsupport::typeKey(VK_RETURN);
}
void chooseFromNextMenu(int downs) {
    menuDowns = downs;
    SetTimer(nullptr, 0, 300, chooseMenuItem);
}

// Every way to set the time mode sets the TimePanel's as the host's: Ctrl+T (an
// accelerator: notification code 1), the time display's menu and the system menu's time
// items, and a user's click, double click and right click on the TimePanel itself, which
// never takes the keyboard from the host: the keys typed afterwards still reach it.
TEST_F(HostDoors, TheTimeModeFollowsTheKeyboardAndTheMenu) {
    const Screen elapsed = startedWith(options(first.name, 0));
    const Screen remaining = startedWith(options(first.name, 1));
    ASSERT_TRUE(elapsed.hasTimePanel);
    ASSERT_GT(differing(elapsed.timePanel, remaining.timePanel), 0);
    using Act = std::function<void(standin::StandInHost&)>;
    struct Step {
        const char* label;
        Act act;
        int mode;
        bool realInput;
    };
    auto systemCommand = [](WORD id) {
        return [id](standin::StandInHost& h) { SendMessageA(h.mainWindow(), WM_SYSCOMMAND, id, 0); };
    };
    auto rightClickChoosing = [](int downs) {
        return [downs](standin::StandInHost& h) {
            int menus = h.timeMenuCount();
            chooseFromNextMenu(downs);
            testsupport::clickAt(timePanelCentre(h), true);
            ASSERT_TRUE(testsupport::pumpUntil([&] { return h.timeMenuCount() > menus; }, 3000));
        };
    };
    const Step steps[] = {
        {"Ctrl+T", [](standin::StandInHost& h) { h.sendAccelerator(standin::kCommandToggleTime); }, 1, false},
        {"Ctrl+T again", [](standin::StandInHost& h) { h.sendAccelerator(standin::kCommandToggleTime); }, 0, false},
        {"menu: remaining", [](standin::StandInHost& h) { h.sendCommand(standin::kCommandTimeRemaining); }, 1, false},
        {"menu: remaining again", [](standin::StandInHost& h) { h.sendCommand(standin::kCommandTimeRemaining); }, 1,
         false},
        {"menu: elapsed", [](standin::StandInHost& h) { h.sendCommand(standin::kCommandTimeElapsed); }, 0, false},
        {"system menu: remaining", systemCommand(standin::kCommandTimeRemaining), 1, false},
        {"system menu: elapsed", systemCommand(standin::kCommandTimeElapsed), 0, false},
        {"a click on the TimePanel", [](standin::StandInHost& h) { testsupport::clickAt(timePanelCentre(h)); }, 1,
         true},
        {"Ctrl+T typed after it", [](standin::StandInHost&) { testsupport::typeKey('T', VK_CONTROL); }, 0, true},
        {"a double click on the TimePanel (two presses, as on the host's display)",
         [](standin::StandInHost& h) { testsupport::doubleClickAt(timePanelCentre(h)); }, 0, true},
        {"the TimePanel's right-click menu: remaining", rightClickChoosing(2), 1, true},
        {"the TimePanel's right-click menu: elapsed", rightClickChoosing(1), 0, true},
    };
    start(options(first.name, 0));
    SetForegroundWindow(host->mainWindow());
    for (const Step& step : steps) {
        if (step.realInput) {
            ASSERT_EQ(findTimePanelOf(*host), WindowFromPoint(timePanelCentre(*host))) << step.label;
        }
        step.act(*host);
        testsupport::pumpMessages(300);
        ASSERT_EQ(step.mode, host->timeLeftMode()) << step.label;
        Screen shown = capture();
        ASSERT_TRUE(shown.hasTimePanel) << step.label;
        EXPECT_EQ(0, differing((step.mode ? remaining : elapsed).timePanel, shown.timePanel)) << step.label;
        if (step.realInput) {
            EXPECT_EQ(host->mainWindow(), GetForegroundWindow()) << step.label;
        }
    }
}

// A panel destroyed by another hand is not drawn on again; the next reload of the skin's
// display settings (the control panel's, here) puts a new one over the time display,
// shown without taking the keyboard from the host.
TEST_F(HostDoors, ATimePanelDestroyedElsewhereComesBackWithTheNextReload) {
    const Screen expected = startedWith(options(first.name));
    start(options(first.name));
    DestroyWindow(findTimePanelOf(*host));
    testsupport::pumpMessages(300);
    SetForegroundWindow(host->mainWindow());
    SendMessageA(host->mainWindow(), settings::kReloadMessage, settings::kReloadFonts, 0);
    expectSame(expected, capture(), "after the reload");
    EXPECT_EQ(host->mainWindow(), GetForegroundWindow());
}

// The digits stay on the panel whatever repaints it (here a minimise and restore), while
// paused (the second does not change) as while playing.
TEST_F(HostDoors, TheTimeComesBackAfterEveryRepaint) {
    const Screen expected = startedWith(options(first.name));
    struct Case {
        const char* label;
        bool paused;
        std::function<void(standin::StandInHost&)> repaint;
    };
    auto minimiseAndRestore = [](standin::StandInHost& h) {
        h.minimize();
        testsupport::pumpMessages(200);
        h.restore();
    };
    const Case cases[] = {
        {"paused, minimised and restored", true, minimiseAndRestore},
        {"playing, minimised and restored", false, minimiseAndRestore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start(options(first.name));
        if (c.paused) host->sendCommand(winamp::kCommandPause);
        testsupport::pumpMessages(100);
        c.repaint(*host);
        // Two ticks, well inside the first second of a paused time's blinking.
        testsupport::pumpMessages(450);
        HWND panel = findTimePanelOf(*host);
        ASSERT_NE(nullptr, panel);
        EXPECT_EQ(0, differing(expected.timePanel, testsupport::captureClient(panel)));
        host->shutdown();
        host.reset();
    }
}

// A skin's region.txt shapes the host's window; the TimePanel over it takes the part of
// that shape it covers, in both sizes, and a skin without one leaves it whole. Here the
// shape leaves out a strip x 50-59 through the time display.
TEST_F(HostDoors, TheTimePanelTakesTheShapeOfTheWindowUnderIt) {
    skingen::SkinDesign shaped = first;
    shaped.name = "Shaped";
    ASSERT_TRUE(skingen::writeSkin(skins.directory(), shaped));
    std::string region = skins.directory() + "\\Shaped\\region.txt";
    ASSERT_TRUE(WritePrivateProfileStringA("Normal", "NumPoints", "4, 4", region.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Normal", "PointList",
                                           "0,0, 50,0, 50,116, 0,116, 60,0, 275,0, 275,116, 60,116", region.c_str()));
    struct Case {
        const char* skin;
        bool doubleSize;
        int cutFrom, cutTo;  // the columns of the panel left out; equal: none
    };
    const Case cases[] = {{"Shaped", false, 2, 12}, {"Shaped", true, 4, 24}, {first.name.c_str(), false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + (c.doubleSize ? ", double size" : ""));
        standin::HostOptions o = options(c.skin);
        o.doubleSize = c.doubleSize;
        start(o);
        testsupport::pumpMessages(300);
        HWND panel = findTimePanelOf(*host);
        ASSERT_NE(nullptr, panel);
        RECT size;
        GetClientRect(panel, &size);
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        bool hasShape = GetWindowRgn(panel, shape) != ERROR;
        for (int x = 0; x < size.right; ++x) {
            bool shown = !hasShape || PtInRegion(shape, x, size.bottom / 2);
            EXPECT_EQ(x < c.cutFrom || x >= c.cutTo, shown) << "column " << x;
        }
        DeleteObject(shape);
        host->shutdown();
        host.reset();
    }
}

// What the four digits show where the host's own rules apply: minutes past 99 keep their
// last two digits (the host draws the hundreds left of the panel); the remaining time of
// a stream, which has no length, is the elapsed time; a length the decoder refines while
// playing counts at once.
TEST_F(HostDoors, TheDigitsShowWhatTheHostsDisplayShows) {
    auto song = [this](int lengthSeconds, int mode) {
        standin::HostOptions o = options(first.name, mode);
        o.playlist = {{"Long", "C:\\Music\\long.mp3", lengthSeconds}};
        return o;
    };
    auto panelAt = [this](const standin::HostOptions& o, int positionMs) {
        start(o);
        host->setPositionMs(positionMs);
        testsupport::pumpMessages(450);
        testsupport::WindowPixels panel = testsupport::captureClient(findTimePanelOf(*host));
        host->shutdown();
        host.reset();
        return panel;
    };
    EXPECT_EQ(0, differing(panelAt(song(10000, 0), 1425000), panelAt(song(10000, 0), 7425000))) << "123:45 as 23:45";

    standin::HostOptions stream = song(-1, 1);
    stream.playlist[0].path = "http://radio.example:8000/";
    EXPECT_EQ(0, differing(panelAt(song(-1, 0), 61000), panelAt(stream, 61000))) << "a stream in remaining mode";

    const testsupport::WindowPixels refined = panelAt(song(260, 1), 61000);
    start(song(200, 1));
    host->setSongLength(260);
    testsupport::pumpMessages(450);
    EXPECT_EQ(0, differing(refined, testsupport::captureClient(findTimePanelOf(*host)))) << "a refined length";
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
