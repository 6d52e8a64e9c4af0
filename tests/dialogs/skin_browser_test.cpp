// The Skin Browser under the plug-in: F5 records the shown skin, the Database Builder
// walks the whole list, closing takes the chosen skin, and F6 opens nothing but a skin
// folder. Driven with real key presses into the stand-in host's dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/win32/rect.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/app/plugin_state.h"
#include "plugin/zoradevo/skin_database.h"
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogtest;
using testsupport::pumpMessages;
using testsupport::pumpUntil;

namespace {

constexpr UINT kReloadMessage = settings::kReloadMessage;
// The timer id under which the builder's ticks reach the list box, where WindowCounter counts
// them.
constexpr UINT_PTR kBuilderTimer = 1045;

const std::vector<std::string> kSkins = {"Aurora", "Basalt", "Cobalt", "Dune", "Ember", "Frost"};

// A window that registers for the plug-in's skin-change notifications.
class Listener {
public:
    explicit Listener(HWND mainWindow) : main_(mainWindow) {
        // Registered once per process; a second RegisterClassA under the same name would fail.
        static ATOM atom = 0;
        if (!atom) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "DialogsTestListener";
            atom = RegisterClassA(&wc);
        }
        window_ = CreateWindowExA(0, "DialogsTestListener", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        // The object is attached before the window is registered with the plug-in, so proc can
        // find it from the first notification on. Messages sent during CreateWindowExA come before
        // this and go to DefWindowProcA.
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SendMessageA(main_, kReloadMessage, settings::kAddListener, reinterpret_cast<LPARAM>(window_));
    }
    ~Listener() {
        // Taken off the plug-in's list before the window is destroyed, so no notification goes to
        // a dead handle. The main window may already be gone, and then there is no one to tell.
        if (IsWindow(main_))
            SendMessageA(main_, kReloadMessage, settings::kRemoveListener, reinterpret_cast<LPARAM>(window_));
        DestroyWindow(window_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    const std::vector<std::string>& names() const { return names_; }

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Listener*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message == WM_COPYDATA) {
            auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (data->dwData == 10650 && data->cbData > 0)
                self->names_.push_back(std::string(static_cast<const char*>(data->lpData), data->cbData - 1));
            return TRUE;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND main_;
    HWND window_ = nullptr;
    std::vector<std::string> names_;
};

std::set<std::string> storedNames() {
    // A set hides a skin stored under two fingerprints, so tests that care also check
    // storedSkins().size().
    std::set<std::string> names;
    for (const auto& entry : storedSkins()) names.insert(entry.second);
    return names;
}

// Looks the skin on screen up in the database as the plug-in does on a title change.
std::string lookUpShownSkin(HWND mainWindow) {
    // The state is built here from the window, its rectangle and the colour depth, not taken from
    // the running plug-in, so a hit depends on what is stored and what the window shows. It leaves
    // the name in s.settings.skinName.
    app::PluginState s;
    s.mainWindow = mainWindow;
    GetWindowRect(mainWindow, &s.display.mainWindowRect);
    s.display.displayBitsPerPixel = screenBitsPerPixel();
    if (zoradevo::lookUpSkin(app::lookUpContextOf(s)) != zoradevo::SkinFound) return "(not found)";
    return s.settings.skinName;
}

std::string fontFaceOf(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA face = {};
    if (!font || !GetObjectA(font, sizeof face, &face)) return std::string();
    return face.lfFaceName;
}

}  // namespace

TEST(SkinBrowser, IsRetitledAndF5RecordsTheShownSkinForALaterLookUp) {
    PluginSettings settings;
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    SetActiveWindow(plugin.host().mainWindow());
    HWND browser = plugin.openSkinBrowser();
    ASSERT_EQ(kHookedTitle, windowTitle(browser));

    // Real Down keys make the host apply the skins passed, so Basalt, item 2, is the current skin
    // by now and not only the selected one.
    plugin.selectSkinItem(2);
    ASSERT_EQ("Basalt", plugin.host().currentSkin());
    pressKey(VK_F5);
    pumpUntil([&] { return windowTitle(browser) != kHookedTitle; }, 2000);
    EXPECT_EQ("Winamp - Skin Browser [Added - Basalt]", windowTitle(browser));
    EXPECT_EQ(std::set<std::string>{"Basalt"}, storedNames());

    // "<none>" is recorded as nothing, but the title still says it was added.
    SetFocus(plugin.skinList());
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the host is not told of the selection; F5 has to
    // read it from the list.
    SendMessageA(plugin.skinList(), LB_SETCURSEL, 0, 0);
    pressKey(VK_F5);
    EXPECT_EQ("Winamp - Skin Browser [Added - ]", windowTitle(browser));
    EXPECT_EQ(1u, storedSkins().size());

    SendMessageA(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    pumpMessages(50);
    // Cobalt was never recorded and must not be taken for Basalt; going back to Basalt shows that
    // the record outlives the dialog.
    plugin.host().applySkin("Cobalt");
    EXPECT_EQ("(not found)", lookUpShownSkin(plugin.host().mainWindow()));
    plugin.host().applySkin("Basalt");
    EXPECT_EQ("Basalt", lookUpShownSkin(plugin.host().mainWindow()));
}

TEST(SkinBrowser, OneAlreadyOpenAtStartUpIsTakenUp) {
    PluginSettings settings;
    HostExtras extras = skinBrowserHost();
    extras.skinBrowserOpenAtStart = true;
    PluginHost plugin(settings, {}, extras);
    ASSERT_TRUE(plugin.started());
    HWND browser = plugin.host().skinBrowser();
    ASSERT_TRUE(browser != nullptr);
    // No test step opened this dialog: the title and the list's font must already be changed once
    // the host has started. The font setting is not the default face, so a match shows the setting
    // was used.
    EXPECT_EQ(kHookedTitle, windowTitle(browser));
    EXPECT_EQ(settings.fontFaceDlg, fontFaceOf(plugin.skinList()));
    SetFocus(plugin.skinList());
    plugin.selectSkinItem(4);
    pressKey(VK_F5);
    EXPECT_EQ("Winamp - Skin Browser [Added - Dune]", windowTitle(browser));
    EXPECT_EQ(std::set<std::string>{"Dune"}, storedNames());
}

// The whole list in n steps plus one closing tick; a second Pause during the build
// changes nothing. Afterwards every skin is known and random choices are recognised.
TEST(SkinBrowser, PauseBuildsTheDatabaseOverEveryItem) {
    // Each round has a host, settings key and database of its own, so the counts of one do not add
    // to the other's.
    for (int pauses : {1, 2}) {
        PluginSettings settings;
        PluginHost plugin(settings,
                          {{"Alpha Song", "C:\\Music\\alpha.mp3", 200}, {"Beta Song", "C:\\Music\\beta.mp3", 95}},
                          skinBrowserHost());
        ASSERT_TRUE(plugin.started());
        Listener listener(plugin.host().mainWindow());
        SetActiveWindow(plugin.host().mainWindow());
        HWND browser = plugin.openSkinBrowser();
        ASSERT_EQ(kHookedTitle, windowTitle(browser));
        HWND list = plugin.skinList();
        const int items = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        ASSERT_EQ(static_cast<int>(kSkins.size()) + 1, items);

        {
            // Put on the list after the plug-in's own hook, it sees the messages first. It has to
            // be in place before Pause, or the first ticks would be missed.
            WindowCounter counter(list);
            for (int i = 0; i < pauses; ++i) pressKey(VK_PAUSE);
            ASSERT_TRUE(pumpUntil([&] { return plugin.host().skinBrowser() == nullptr; }, 30000))
                << "the build did not close the Skin Browser";
            // For 7 items that is 8 ticks, 7 Down keys and one Enter to close. A second builder
            // started by the second Pause would raise these numbers.
            EXPECT_EQ(items + 1, counter.timers(kBuilderTimer)) << pauses << " Pause";
            EXPECT_EQ(items, counter.keysDown(VK_DOWN)) << pauses << " Pause";
            EXPECT_EQ(1, counter.keysDown(VK_RETURN)) << pauses << " Pause";
        }
        EXPECT_EQ(std::set<std::string>(kSkins.begin(), kSkins.end()), storedNames()) << pauses << " Pause";
        EXPECT_EQ(kSkins.size(), storedSkins().size());
        // The closing takes the last item as the current skin and announces it.
        EXPECT_EQ("Frost", plugin.host().currentSkin());
        ASSERT_FALSE(listener.names().empty());
        EXPECT_EQ("Frost", listener.names().back());

        if (pauses == 1) {
            // The host's skin changes without telling anyone; the next song's title
            // makes the plug-in look the shown skin up and announce it.
            standin::StandInHost& host = plugin.host();
            host.sendCommand(winamp::kCommandPlay);
            pumpMessages(100);
            // The playlist has two songs, so Next and Previous take turns: each command moves to
            // the other song and changes the title.
            bool forward = true;
            // The build left Frost current. No name here equals the one before it, so each step is
            // a real change and must be announced exactly once.
            for (const char* name : {"Dune", "Aurora", "Frost", "Cobalt", "Ember", "Basalt"}) {
                size_t before = listener.names().size();
                host.applySkin(name);
                host.sendCommand(forward ? standin::kCommandNext : standin::kCommandPrevious);
                forward = !forward;
                pumpUntil([&] { return listener.names().size() > before; }, 2000);
                ASSERT_EQ(before + 1, listener.names().size()) << name;
                EXPECT_EQ(name, listener.names().back());
                EXPECT_EQ(name, lookUpShownSkin(host.mainWindow()));
            }
        }
    }
}

TEST(SkinBrowser, WithZoraDevoOffKeysF5AndF6DoNothingAndABuildOnlyWritesPledit) {
    PluginSettings settings;
    // With the tracer off nothing may be recorded, while writePlEdit stays on: F5 then has a
    // pledit.txt it could write, and the check on Aurora, item 1, shows that it does not.
    settings.randomSkinTracer = 0;
    settings.writePlEdit = 1;
    settings.fontFaceDlg = "Courier New";
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    SetActiveWindow(plugin.host().mainWindow());
    HWND browser = plugin.openSkinBrowser();
    ASSERT_EQ(kHookedTitle, windowTitle(browser));

    plugin.selectSkinItem(1);
    pressKey(VK_F5);
    pressKey(VK_F6);
    EXPECT_EQ(kHookedTitle, windowTitle(browser));
    EXPECT_EQ("", playlistEditorFont(plugin.skinsDirectory() + "\\Aurora"));

    pressKey(VK_PAUSE);
    ASSERT_TRUE(pumpUntil([&] { return plugin.host().skinBrowser() == nullptr; }, 30000));
    EXPECT_TRUE(storedSkins().empty());
    for (const std::string& name : kSkins)
        EXPECT_EQ("Courier New", playlistEditorFont(plugin.skinsDirectory() + "\\" + name)) << name;
    // "<none>" stands for the built-in skin: its pledit.txt is the skins directory's own.
    EXPECT_EQ("Courier New", playlistEditorFont(plugin.skinsDirectory()));
}

TEST(SkinBrowser, F5WritesPleditOnlyWhenAskedAndKeepsItsOtherEntries) {
    PluginSettings settings;
    settings.writePlEdit = 1;
    settings.fontFaceDlg = "Courier New";
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    const std::string pledit = plugin.skinsDirectory() + "\\Cobalt\\pledit.txt";
    // Set up before F5: Font must be replaced, and Normal must survive. The path is a full one,
    // since the profile functions look for a bare file name in the Windows directory.
    WritePrivateProfileStringA("Text", "Normal", "#00FF00", pledit.c_str());
    WritePrivateProfileStringA("Text", "Font", "Arial", pledit.c_str());
    SetActiveWindow(plugin.host().mainWindow());
    plugin.openSkinBrowser();
    plugin.selectSkinItem(3);
    pressKey(VK_F5);
    EXPECT_EQ("Courier New", playlistEditorFont(plugin.skinsDirectory() + "\\Cobalt"));
    char normal[32] = {};
    GetPrivateProfileStringA("Text", "Normal", "", normal, sizeof normal, pledit.c_str());
    EXPECT_STREQ("#00FF00", normal);
    EXPECT_EQ(std::set<std::string>{"Cobalt"}, storedNames());
}

// OK, Cancel and the close box all make the selected skin the current one.
TEST(SkinBrowser, ClosingTakesTheSelectedSkin) {
    struct Case {
        const char* label;
        int item;
        const char* skin;
    } cases[] = {{"OK", 4, "Dune"}, {"Cancel", 2, "Basalt"}, {"close box", 5, "Ember"}, {"close box on <none>", 0, ""}};
    PluginSettings settings;
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    // One host serves all the cases, so each gets a new Listener, whose list starts empty and must
    // end with exactly one name. Neighbouring cases choose different skins, so each closing
    // changes the current one.
    for (const Case& c : cases) {
        Listener listener(plugin.host().mainWindow());
        SetActiveWindow(plugin.host().mainWindow());
        HWND browser = plugin.openSkinBrowser();
        ASSERT_EQ(kHookedTitle, windowTitle(browser)) << c.label;
        SetFocus(plugin.skinList());
        // Only the list's selection moves here and the host gets no LBN_SELCHANGE for it, so the
        // announced name has to come from the closing.
        SendMessageA(plugin.skinList(), LB_SETCURSEL, static_cast<WPARAM>(c.item), 0);
        std::string label = c.label;
        if (label == "OK")
            SendMessageA(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        else if (label == "Cancel")
            SendMessageA(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        else
            SendMessageA(browser, WM_SYSCOMMAND, SC_CLOSE, 0);
        pumpUntil([&] { return !IsWindow(browser); }, 2000);
        EXPECT_FALSE(IsWindow(browser)) << c.label;
        ASSERT_EQ(1u, listener.names().size()) << c.label;
        EXPECT_EQ(c.skin, listener.names()[0]) << c.label;
    }
}

namespace {

LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window with the Skin Browser's title and a list box under id 1122, but a class of its own and
// none of the host's behaviour. That is enough for the plug-in to take it up, and its place and
// height can be chosen freely. It starts hidden, so the caller can activate the main window before
// showing it.
HWND makeSkinBrowserAt(int x, int y, int height) {
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = plainWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DialogsTestBrowser";
        atom = RegisterClassA(&wc);
    }
    HWND window = CreateWindowExA(0, "DialogsTestBrowser", kSkinBrowserTitle, WS_POPUP | WS_CAPTION, x, y, 250, height,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE, 5, 5, 200, 60, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(1122)), GetModuleHandleA(nullptr), nullptr);
    return window;
}

}  // namespace

TEST(SkinBrowser, IsMovedOffTheMainWindow) {
    PluginSettings settings;
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    HWND main = plugin.host().mainWindow();
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    RECT m;
    GetWindowRect(main, &m);
    const int mainHeight = win32::heightOf(m);

    // A rectangle's right and bottom edges lie just outside it, so a dialog starting exactly there
    // does not overlap and keeps its place.
    struct Case {
        const char* label;
        int mainTop;
        int dialogLeft;  // relative to the main window's left edge
        int dialogTop;   // relative to the main window's top edge
        int dialogHeight;
        int expectedTop;  // absolute
    };
    const int mainTopHigh = 40;
    // Leaves 20 pixels under the main window, too few for a dialog of 200 and the gap of 8.
    const int mainTopLow = screen - mainHeight - 20;
    // Only the top changes, with a gap of 8 pixels. A dialog of 200 goes above the low window, to
    // mainTopLow - 200 - 8. One of mainTopLow + 10 would start there at -18, so it goes below:
    // mainTopLow + mainHeight is screen - 20, and 8 more make screen - 12, even though it then
    // runs past the screen's bottom edge.
    Case cases[] = {
        {"beside it: not moved", mainTopHigh, win32::widthOf(m), 0, 200, mainTopHigh},
        {"overlapping, room below", mainTopHigh, 30, 10, 200, mainTopHigh + mainHeight + 8},
        {"touching edges do not overlap", mainTopHigh, 0, mainHeight, 200, mainTopHigh + mainHeight},
        {"near the bottom: above it", mainTopLow, 30, -20, 200, mainTopLow - 200 - 8},
        {"no room above either: below", mainTopLow, 30, -20, mainTopLow + 10, mainTopLow + mainHeight + 8},
    };
    for (const Case& c : cases) {
        SetWindowPos(main, nullptr, 40, c.mainTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pumpMessages(20);
        HWND browser = makeSkinBrowserAt(40 + c.dialogLeft, c.mainTop + c.dialogTop, c.dialogHeight);
        SetActiveWindow(main);
        pumpMessages(20);
        ShowWindow(browser, SW_SHOW);
        pumpUntil([&] { return windowTitle(browser) == kHookedTitle; }, 2000);
        EXPECT_EQ(kHookedTitle, windowTitle(browser)) << c.label;
        RECT after;
        GetWindowRect(browser, &after);
        EXPECT_EQ(c.expectedTop, after.top) << c.label;
        EXPECT_EQ(40 + c.dialogLeft, after.left) << c.label;
        EXPECT_EQ(c.dialogHeight, win32::heightOf(after)) << c.label;
        DestroyWindow(browser);  // unhooks, so that the next one is taken up
        pumpMessages(20);
    }
}

TEST(SkinBrowser, HostileListEntriesOpenNothingAndWriteNoPleditOutside) {
    PluginSettings settings;
    settings.writePlEdit = 1;
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    ScratchDir outside("dialog-outside");
    const std::string skins = plugin.skinsDirectory();
    // Each script leaves a file behind if anything runs it.
    auto script = [](const std::string& path, const std::string& marker) {
        if (FILE* f = fopen(path.c_str(), "w")) {
            fprintf(f, "@echo off\r\necho ran> \"%s\"\r\n", marker.c_str());
            fclose(f);
        }
    };
    // This one lies inside the skins directory, so only its being a file and not a folder keeps it
    // from being opened.
    script(skins + "\\inside.cmd", outside.path() + "\\inside-ran.txt");
    script(outside.path() + "\\outside.cmd", outside.path() + "\\outside-ran.txt");
    const std::vector<std::string> hostile = {
        "inside.cmd",                       // a file, not a folder
        "..\\dialog-outside\\outside.cmd",  // climbs out
        "..\\dialog-outside",
        outside.path() + "\\outside.cmd",  // absolute
        outside.path(),
    };

    SetActiveWindow(plugin.host().mainWindow());
    HWND browser = plugin.openSkinBrowser();
    ASSERT_EQ(kHookedTitle, windowTitle(browser));
    HWND list = plugin.skinList();
    for (const std::string& entry : hostile) {
        // LB_ADDSTRING returns where the entry went, which in a sorted list need not be the end.
        LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        SetFocus(list);
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // F6 comes first, then F5, whose title names the entry just selected. That proves the keys
        // reached the dialog, so missing files further down are not due to lost keys.
        pressKey(VK_F6);
        pressKey(VK_F5);
        EXPECT_EQ("Winamp - Skin Browser [Added - " + entry + "]", windowTitle(browser)) << entry;
    }
    // A script would run in a process of its own; without this wait the checks could pass before
    // it had written its marker.
    pumpMessages(3000);
    EXPECT_FALSE(testsupport::pathExists(outside.path() + "\\inside-ran.txt"));
    EXPECT_FALSE(testsupport::pathExists(outside.path() + "\\outside-ran.txt"));
    // pledit.txt goes nowhere but below the skins directory.
    EXPECT_FALSE(testsupport::pathExists(outside.path() + "\\pledit.txt"));
    EXPECT_FALSE(testsupport::pathExists(programDirectory() + "\\pledit.txt"));
    EXPECT_FALSE(testsupport::pathExists(skins + "\\inside.cmd\\pledit.txt"));
}

// The menu command asks, then opens the Skin Browser through the host and builds.
TEST(SkinBrowser, MenuCommandBuildsTheDatabase) {
    PluginSettings settings;
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    HWND main = plugin.host().mainWindow();
    SetActiveWindow(main);
    SetFocus(main);
    {
        auto boxes = plugin.watchBoxes();
        // The answer is queued before the command is sent, since SendMessageA does not return
        // until the message box has been closed.
        boxes->queueAnswer(IDYES);
        SendMessageA(main, WM_COMMAND, 18, 0);
        ASSERT_EQ(1u, boxes->seen().size());
        EXPECT_EQ("Create ZoraDevo Database, OK?", boxes->seen()[0].text);
    }
    // Two waits are needed: the dialog may open only after the command has returned, and without
    // the first wait the second would succeed at once, with no dialog open yet.
    ASSERT_TRUE(pumpUntil([&] { return plugin.host().skinBrowser() != nullptr; }, 5000)) << "Alt+S opened nothing";
    ASSERT_TRUE(pumpUntil([&] { return plugin.host().skinBrowser() == nullptr; }, 30000));
    EXPECT_EQ(std::set<std::string>(kSkins.begin(), kSkins.end()), storedNames());
}

// From 2.50 on Alt+S opens Preferences, whose skin list is not the Skin Browser: the menu
// command says so and sends no keys, and F5 and Pause there leave it as the host made it
// and record nothing.
TEST(SkinBrowser, IdleWhereTheHostKeepsItsSkinsInPreferences) {
    PluginSettings settings;
    HostExtras extras;
    // A run with a host older than that is raised to the default version, so the test has
    // Preferences to look at in each run.
    if (extras.version < standin::kVersionSkinsInPreferences) extras.version = standin::kDefaultVersion;
    PluginHost plugin(settings, {}, extras);
    ASSERT_TRUE(plugin.started());
    HWND main = plugin.host().mainWindow();
    SetActiveWindow(main);
    SetFocus(main);
    {
        auto boxes = plugin.watchBoxes();
        boxes->queueAnswer(IDYES);
        SendMessageA(main, WM_COMMAND, 18, 0);
        ASSERT_EQ(1u, boxes->seen().size());
        EXPECT_EQ("The Database Builder needs the Skin Browser of Winamp 2.24 or earlier", boxes->seen()[0].text);
        EXPECT_EQ(std::vector<int>{IDOK}, boxes->seen()[0].buttons);
    }
    // Gives keys sent by mistake the time to open Preferences before it is checked that none is
    // open.
    pumpMessages(500);
    EXPECT_EQ(nullptr, plugin.host().preferencesDialog()) << "Alt+S was sent";
    HWND preferences = plugin.host().openSkinBrowser();  // the user opens Preferences
    ASSERT_NE(nullptr, preferences);
    // The list here has the Skin Browser's id, 1122, so the id alone must not make the plug-in
    // hook it; title and font stay as they were.
    HWND list = GetDlgItem(preferences, 1122);
    SetFocus(list);
    for (BYTE key : {VK_F5, VK_PAUSE}) pressKey(key);
    pumpMessages(1000);
    EXPECT_EQ(nullptr, plugin.host().skinBrowser());
    EXPECT_EQ(standin::kPreferencesTitle, windowTitle(preferences));
    EXPECT_NE(settings.fontFaceDlg, fontFaceOf(list));
    EXPECT_TRUE(storedNames().empty());
    EXPECT_TRUE(IsWindow(main));
}
