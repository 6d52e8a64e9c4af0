// Hostile input through the host's main window and the skin's ini: a 10 000-character
// title, title offsets and ZoraDevo rectangles that empty, invert or blow up the areas,
// a listener table asked for a 33rd window and holding destroyed ones, and skin names
// that point out of the skins folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "host/skingen/skin_generator.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/zoradevo/skin_notify.h"
#include "tests/hostile/hostile_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

std::string skinsDirectory() { return hostile::tempFolder("hostile_window_skins"); }

// True when no double-byte character of the Shift-JIS text is cut.
bool wholeCharacters(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (i + 1 >= text.size()) return false;
            ++i;
        }
    }
    return true;
}

// The whole title of a window, however long.
std::string fullTitle(HWND window) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

class HostileWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(skingen::writeStandardSkins(skinsDirectory())); }
    standin::HostOptions options(const std::string& skin = skingen::standardSkins()[0].name) const {
        return hostile::sessionOptions(skinsDirectory(), skin);
    }
    testsupport::CleanRegistry registry_;
    testsupport::MessageBoxWatcher boxes_;
};

TEST_F(HostileWindowTest, ATitleOf10000CharactersKeepsItsSuffix) {
    struct Case {
        const char* label;
        std::string title;
        const char* suffix;
    };
    std::string doubleBytes;
    while (doubleBytes.size() < 10000) doubleBytes += "\x83\x5E\x83\x43\x83\x67\x83\x8B";  // "タイトル"
    const Case cases[] = {
        {"single bytes", "1. " + std::string(10000, 'A') + " - Winamp", " - Winamp"},
        {"double bytes, paused", "2. " + doubleBytes + " - Winamp [Paused]", " - Winamp [Paused]"},
        {"odd start, stopped", "3. x" + doubleBytes + " - Winamp [Stopped]", " - Winamp [Stopped]"},
    };
    hostile::Session session(options());
    ASSERT_TRUE(session.started());
    session.exercise(10);
    testsupport::pumpMessages(300);  // the song's own title update comes first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Twice, as the host sets a new song's title: the second one is rendered and cut.
        ASSERT_TRUE(SetWindowTextA(session.main(), c.title.c_str()));
        ASSERT_TRUE(SetWindowTextA(session.main(), c.title.c_str()));
        hostile::drainMessages();
        for (int t = 0; t < 20; ++t) SendMessageA(session.main(), WM_TIMER, app::kTimerDisplayTick, 0);
        hostile::drainMessages();
        std::string shown = fullTitle(session.main());
        ASSERT_GE(shown.size(), strlen(c.suffix));
        EXPECT_LT(shown.size(), static_cast<size_t>(app::kTitleText));
        EXPECT_EQ(c.suffix, shown.substr(shown.size() - strlen(c.suffix)));
        EXPECT_EQ(0, c.title.compare(0, shown.size() - strlen(c.suffix), shown, 0, shown.size() - strlen(c.suffix)))
            << "the title is cut, not changed";
        EXPECT_TRUE(wholeCharacters(shown));
        EXPECT_LT(strnlen(session.state().titleText, app::kTitleText), static_cast<size_t>(app::kTitleText));
    }
    // Without a suffix the text is the host's own business: it goes through untouched.
    std::string bare(10000, 'D');
    ASSERT_TRUE(SetWindowTextA(session.main(), bare.c_str()));
    EXPECT_EQ(bare, fullTitle(session.main()));
}

TEST_F(HostileWindowTest, OffsetsThatEmptyInvertOrBlowUpTheAreas) {
    struct Case {
        const char* label;
        const char* ini;
    };
    const Case cases[] = {
        {"empty", "OffsetTop=-3\r\nOffsetBottom=-3\r\nOffsetLeft=-76\r\nOffsetRight=-77\r\n"},
        {"inverted", "OffsetTop=-50\r\nOffsetBottom=-50\r\nOffsetLeft=-300\r\nOffsetRight=-300\r\n"},
        {"inverted with shadow and growth", "OffsetTop=-20\r\nOffsetBottom=-40\r\nAutoAdjust=1\r\nShade=3\r\n"},
        {"beyond the window", "OffsetTop=500\r\nOffsetBottom=500\r\nOffsetLeft=900\r\nOffsetRight=900\r\n"},
        {"huge", "OffsetTop=1000000\r\nOffsetBottom=1000000\r\nOffsetLeft=1000000\r\nOffsetRight=1000000\r\n"},
        {"ZoraDevo inverted", "ZoraDevoLeft=200\r\nZoraDevoRight=-5\r\nZoraDevoTop=90\r\nZoraDevoBottom=-90\r\n"},
        {"ZoraDevo outside",
         "ZoraDevoLeft=-4000\r\nZoraDevoRight=4000\r\nZoraDevoTop=-3000\r\nZoraDevoBottom=3000\r\n"},
    };
    testsupport::setDword(hostile::kSettings, "RandomSkinTracer", 1);
    testsupport::setDword(hostile::kSettings, "ScrollSpan", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        skingen::SkinDesign design = skingen::standardSkins()[1];
        design.name = "Offsets";
        design.ini = std::string("[Kestovan Glyphora Plug-In]\r\nTransparent=1\r\nTransparentTime=1\r\n") + c.ini;
        ASSERT_TRUE(skingen::writeSkin(skinsDirectory(), design));
        hostile::Session session(options("Offsets"));
        ASSERT_TRUE(session.started());
        session.exercise(40);
        const display::DisplayGeometry& g = session.state().display.geometry;
        for (const display::SizeGeometry* size : {&g.normal, &g.doubled}) {
            EXPECT_GE(size->title.width, 0);
            EXPECT_GE(size->title.height, 0);
        }
        std::string title = session.host().windowTitle();
        EXPECT_NE(std::string::npos, title.find(" - Winamp")) << title;
    }
}

std::vector<std::string> copied;

LRESULT CALLBACK listenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        copied.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(HostileWindowTest, ThirtyThreeListenersAndDestroyedOnes) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = listenerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Hostile Listener";
    RegisterClassA(&windowClass);
    std::vector<HWND> windows;
    for (int i = 0; i < 33; ++i)
        windows.push_back(CreateWindowA("Hostile Listener", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr));

    hostile::Session session(options());
    ASSERT_TRUE(session.started());
    HWND main = session.main();
    // Junk first: a null handle and one that is no window.
    SendMessageA(main, hostile::kReloadMessage, 7, 0);
    SendMessageA(main, hostile::kReloadMessage, 7, 0x7FFF1234);
    for (HWND w : windows) SendMessageA(main, hostile::kReloadMessage, 7, reinterpret_cast<LPARAM>(w));
    for (HWND w : windows) SendMessageA(main, hostile::kReloadMessage, 7, reinterpret_cast<LPARAM>(w));  // again

    app::PluginState& s = session.state();
    for (int i = 0; i < app::kListenerSlots; ++i) EXPECT_EQ(windows[static_cast<size_t>(i)], s.listeners[i]) << i;

    // Five go away; the table keeps them, and the notification reaches the other 27.
    for (int i = 0; i < 5; ++i) DestroyWindow(windows[static_cast<size_t>(i * 6)]);
    copied.clear();
    app::announceSkin(s);
    hostile::drainMessages();
    EXPECT_EQ(27u, copied.size());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(windows[static_cast<size_t>(i * 6)], s.listeners[i * 6]);
    session.exercise(20);

    // Removing a destroyed one frees its slot for the 33rd window.
    SendMessageA(main, hostile::kReloadMessage, 9, reinterpret_cast<LPARAM>(windows[6]));
    SendMessageA(main, hostile::kReloadMessage, 7, reinterpret_cast<LPARAM>(windows[32]));
    EXPECT_EQ(windows[32], s.listeners[1 * 6]);
    copied.clear();
    app::announceSkin(s);
    EXPECT_EQ(28u, copied.size());

    session.exercise(10);
    for (HWND w : windows) DestroyWindow(w);
    app::announceSkin(s);
}

// Skin names that lead out of the skins folder are not followed: the folder beside it,
// with an ini that would make the title font 99 pixels high and a picture, stays unread
// and unchanged.
TEST_F(HostileWindowTest, SkinNamesThatLeaveTheSkinsFolder) {
    std::string root = hostile::tempFolder("hostile_traversal");
    std::string skins = root + "\\Skins";
    CreateDirectoryA(skins.c_str(), nullptr);
    skingen::SkinDesign inside = skingen::standardSkins()[2];
    inside.name = "Inside";
    ASSERT_TRUE(skingen::writeSkin(skins, inside));
    skingen::SkinDesign outside = skingen::standardSkins()[3];
    outside.name = "Outside";
    outside.ini = "[Kestovan Glyphora Plug-In]\r\nFontSizeLogical=1\r\nFontSize=99\r\nFontSizeDouble=99\r\n";
    ASSERT_TRUE(skingen::writeSkin(root, outside));
    std::string outsideFolder = root + "\\Outside";
    std::vector<std::string> before = hostile::filesIn(outsideFolder);
    ASSERT_FALSE(before.empty());

    const std::string names[] = {
        "..\\Outside",
        "..",
        ".",
        "Inside\\..\\..\\Outside",
        "..\\..\\hostile_traversal\\Outside",
        outsideFolder,
        "Z:" + outsideFolder.substr(2),
        "/Outside",
        "..//Outside",
        "Inside/../../Outside",
        "\\\\localhost\\C$\\Outside",
        std::string(300, 'N'),
    };
    testsupport::setDword(hostile::kSettings, "RandomSkinTracer", 1);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        standin::HostOptions o = hostile::sessionOptions(skins, name);
        hostile::Session session(o);
        ASSERT_TRUE(session.started());
        session.exercise(20);
        const settings::FontSettings& f = session.state().settings.effectiveFonts;
        EXPECT_NE(99, f.FontSize);
        EXPECT_NE(99, f.FontSizeDouble);
        // The inside skin still works after the hostile one.
        session.host().applySkin("Inside");
        SendMessageA(session.main(), hostile::kReloadMessage, 1, 0);
        session.exercise(10);
        EXPECT_NE(99, session.state().settings.effectiveFonts.FontSize);
    }
    EXPECT_EQ(before, hostile::filesIn(outsideFolder));
}

}  // namespace
