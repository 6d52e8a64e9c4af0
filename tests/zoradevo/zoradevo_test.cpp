// ZoraDevo under Wine with a window that paints known pictures: the fingerprint's
// pixels, the database per colour depth, the look-up results, the notifications and
// VorizEzove's restarts.
#include <gtest/gtest.h>

#include <functional>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "plugin/app/look_up_triggers.h"
#include "plugin/app/plugin_state.h"
#include "plugin/core/handles.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/zoradevo/skin_database.h"
#include "plugin/zoradevo/skin_fingerprint.h"
#include "plugin/zoradevo/skin_notify.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_test_support.h"
#include "tests/zoradevo/painted_window.h"

using namespace zoradevotest;

namespace {

// Size of the painted picture at scale 1. The rectangles whose pixels are digested below lie
// inside it, so a fingerprint never needs pixels beyond the window's edge.
constexpr int kWidth = 275;
constexpr int kHeight = 116;
// The last key component is the colour depth. useWindow records 16 unless told otherwise, so tests
// that seed the database by hand write to the 16-bit key.
const char* kDatabase16 = "Software\\Kestovan\\Glyphora Plug-In\\Skins\\16";
const char* kDatabase32 = "Software\\Kestovan\\Glyphora Plug-In\\Skins\\32";

bool keyExists(const char* path) {
    HKEY key = nullptr;
    // Any failure to open counts as absent, not only a missing key.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Writes exactly `bytes` as the REG_SZ data, terminator or not. The byte after the
// data is not NUL: NT would otherwise count a terminator that follows in memory.
void writeRawName(const char* keyPath, const char* valueName, const std::string& bytes) {
    HKEY key = nullptr;
    // Creates the key when it is missing and opens it when it is there, so a test can seed a name
    // before anything was stored. ASSERT returns from this helper only; the calling test runs on.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    // The size passed below leaves the extra byte out: "Winter Night" is written as 12 bytes, with
    // the X as the 13th byte in memory.
    std::string guarded = bytes + 'X';
    RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(guarded.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

class ZoraDevoTest : public ::testing::Test {
protected:
    // Also called by hand inside loops that need a fresh state for each case. The old state is
    // destroyed here, so pointers and references into it end with the call.
    void SetUp() override { state.reset(new app::PluginState); }

    // Points the state at a painted window, as the start-up does with the host's.
    void useWindow(PaintedWindow& painted, bool doubleSize = false, int bits = 16) {
        // The handle and the rectangle are copied once. A window moved, replaced or destroyed
        // later is not followed, so every new PaintedWindow needs its own call. The fingerprint
        // text, the skin name and the fingerprint rectangle are left as they were, and a test that
        // depends on them sets them itself.
        state->mainWindow = painted.window();
        state->display.mainWindowRect = painted.rect();
        state->display.doubleSize = doubleSize;
        state->display.displayBitsPerPixel = bits;
        painted.attach(state.get());
    }

    // Declared before the state, so it is constructed first and destroyed last: the state never
    // outlives it.
    testsupport::CleanRegistry registry;
    std::unique_ptr<app::PluginState> state;
};

// ---- Fingerprint ----

struct RectCase {
    const char* label;
    // Right and bottom are exclusive: 16 to 128 is 112 pixels wide and 82 to 88 is 6 rows high.
    int left, top, right, bottom;
};

TEST_F(ZoraDevoTest, FingerprintDigestsTheRectangleAsBottomUpRows) {
    // The odd case is 27 pixels wide. That is 54 bytes at two bytes a pixel and 81 at three,
    // neither a multiple of four, so its bitmap rows end in padding. The default width of 112
    // needs none and would not show a mistake there.
    const RectCase cases[] = {
        {"default 112 x 6", 16, 82, 128, 88},
        {"odd width needs row padding", 10, 20, 37, 29},
        {"one pixel", 200, 100, 201, 101},
    };
    Picture picture = skinPicture(1);
    PaintedWindow painted(picture, kWidth, kHeight, 1);
    useWindow(painted);
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The last two members are width and height and must agree with the edges: 10, 20, 37, 29
        // gives 27 and 9.
        state->display.zoraDevoRect = {c.left, c.top, c.right, c.bottom, c.right - c.left, c.bottom - c.top};
        // An empty text makes the next computation a change, whatever the previous case left
        // behind.
        state->fingerprintText[0] = '\0';
        // Counted around both calls, so the changed and the unchanged path must each release what
        // they create.
        long gdiBefore = handles::liveGdiObjects();
        EXPECT_EQ(zoradevo::kFingerprintChanged,
                  zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText));
        EXPECT_EQ(expectedFingerprint(picture, c.left, c.top, c.right, c.bottom), state->fingerprintText);
        // The text now holds the result of the first call, and the same pixels must compare equal
        // to it.
        EXPECT_EQ(zoradevo::kFingerprintUnchanged,
                  zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText));
        EXPECT_EQ(gdiBefore, handles::liveGdiObjects());
    }
}

// The fingerprint rectangle stays in normal-size coordinates in both halves. Only the painting
// scale and the doubleSize flag change, so the doubled window must be brought back to the same
// pixels before the digest.
TEST_F(ZoraDevoTest, DoubleSizeGivesTheNormalSizeFingerprint) {
    for (int seed : {2, 3}) {
        SCOPED_TRACE(seed);
        Picture picture = skinPicture(seed);
        std::string normal, doubled;
        {
            PaintedWindow painted(picture, kWidth, kHeight, 1);
            useWindow(painted, false);
            // In the second round the text still holds the fingerprint of seed 2. The new picture
            // has to replace it without being cleared first.
            zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText);
            normal = state->fingerprintText;
        }
        {
            PaintedWindow painted(picture, kWidth, kHeight, 2);
            useWindow(painted, true);
            // Without this, a computation that did nothing would leave the normal-size text in
            // place and the comparison below would pass for the wrong reason.
            state->fingerprintText[0] = '\0';
            zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText);
            doubled = state->fingerprintText;
        }
        EXPECT_EQ(expectedFingerprint(picture, 16, 82, 128, 88), normal);
        EXPECT_EQ(normal, doubled);
    }
}

TEST_F(ZoraDevoTest, WindowRegionBlacksOutWhatLiesOutsideIt) {
    // A red window lies behind; the test window's shape leaves out x 40..69 and the
    // rows below 85, so the red would show through there on screen.
    Picture red = [](int, int) { return RGB(255, 0, 0); };
    // Placed at the same position as the test window, so that it lies exactly under the parts the
    // shape leaves out.
    PaintedWindow behind(red, kWidth, kHeight, 1, 100, 100);
    Picture picture = skinPicture(4);
    for (bool doubleSize : {false, true}) {
        SCOPED_TRACE(doubleSize ? "double size" : "normal size");
        int s = doubleSize ? 2 : 1;
        PaintedWindow painted(picture, kWidth, kHeight, s, 100, 100);
        // Region coordinates are window pixels, so they grow with the scale. At normal size the
        // two parts cover x 0..39 and 70..274 in rows 0..84; at double size x 0..79 and 140..549
        // in rows 0..169.
        HRGN shape = CreateRectRgn(0, 0, 40 * s, 85 * s);
        HRGN right = CreateRectRgn(70 * s, 0, kWidth * s, 85 * s);
        // The union is written into the first region, which leaves the second one free to be
        // deleted at once.
        CombineRgn(shape, shape, right, RGN_OR);
        DeleteObject(right);
        SetWindowRgn(painted.window(), shape, TRUE);  // the window owns the region now
        // Gives the window time to repaint in its new shape before its pixels are taken.
        testsupport::pumpMessages(100);
        useWindow(painted, doubleSize);
        state->fingerprintText[0] = '\0';
        long gdiBefore = handles::liveGdiObjects();
        ASSERT_EQ(zoradevo::kFingerprintChanged,
                  zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText));
        // The mask is in normal-size coordinates for both scales. Of the 112 x 6 rectangle, rows
        // 82 to 84 keep the 82 pixels outside x 40..69 and rows 85 to 87 are black throughout, so
        // 246 of 672 pixels keep their colour.
        EXPECT_EQ(
            expectedFingerprint(picture, 16, 82, 128, 88, [](int x, int y) { return (x >= 40 && x < 70) || y >= 85; }),
            state->fingerprintText);
        EXPECT_EQ(gdiBefore, handles::liveGdiObjects());
    }
}

// A fingerprint is taken only of what the screen shows of the window: not while it is
// minimised or moved partly off the screens; a shape that leaves part of the rectangle
// out does not hide it. (A window covering it counts too where the system clips a
// covered window's drawing; Wine, as Windows with desktop composition, keeps each
// window's own pixels, so a test cannot show it here.)
TEST_F(ZoraDevoTest, TheRectangleCountsAsVisibleOnlyWhenTheScreenShowsAllOfIt) {
    Picture picture = skinPicture(6);
    struct Case {
        const char* label;
        // Applied after useWindow, so the recorded window rectangle still describes the untouched
        // window. The answer has to come from the window itself.
        std::function<void(HWND)> change;
        bool visible;
    };
    // At x -60 the fingerprint rectangle begins at screen x -44 and ends at 68, so only a part of
    // it is lost, and that is enough to make it not visible. The shaped window keeps just columns
    // 16 to 39 of the rectangle and still counts as visible.
    const Case cases[] = {
        {"shown whole", [](HWND) {}, true},
        {"minimised", [](HWND window) { ShowWindow(window, SW_MINIMIZE); }, false},
        {"partly off the screens",
         [](HWND window) { SetWindowPos(window, nullptr, -60, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, false},
        {"moved to y -30000",
         [](HWND window) { SetWindowPos(window, nullptr, 100, -30000, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, false},
        {"shaped to leave part of the rectangle out",
         [](HWND window) { SetWindowRgn(window, CreateRectRgn(0, 0, 40, 116), TRUE); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new window for each case keeps a minimised, moved or shaped state from carrying over
        // to the next one.
        PaintedWindow painted(picture, kWidth, kHeight, 1, 100, 100);
        useWindow(painted);
        c.change(painted.window());
        testsupport::pumpMessages(100);
        EXPECT_EQ(c.visible, zoradevo::fingerprintAreaVisible(painted.window(), state->display));
    }
}

// The counterpart of the region test: a window that was never given a shape must not have any
// pixel blacked out, so the expected value is computed without a mask.
TEST_F(ZoraDevoTest, WindowWithoutRegionKeepsEveryPixel) {
    Picture picture = skinPicture(5);
    PaintedWindow painted(picture, kWidth, kHeight, 1);
    useWindow(painted);
    zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText);
    EXPECT_EQ(expectedFingerprint(picture, 16, 82, 128, 88), state->fingerprintText);
}

TEST_F(ZoraDevoTest, AnUnusableRectangleIdentifiesNoSkin) {
    struct Case {
        const char* label;
        display::ZoraDevoRect rect;
        bool recordWindow;
    };
    // The sizes follow from the edges. The inverted rectangle has 16 - 128 = -112 and 82 - 88 =
    // -6, so negative sizes have to be refused as well as zero. The last case has a good rectangle
    // but an empty window rectangle.
    const Case cases[] = {
        {"empty width", {16, 82, 16, 88, 0, 6}, true},
        {"empty height", {16, 82, 128, 82, 112, 0}, true},
        {"inverted", {128, 88, 16, 82, -112, -6}, true},
        {"no window size recorded", {16, 82, 128, 88, 112, 6}, false},
    };
    PaintedWindow painted(skinPicture(6), kWidth, kHeight, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Restores the window rectangle that the case without a recorded size clears.
        useWindow(painted);
        if (!c.recordWindow) state->display.mainWindowRect = RECT{};
        // A known skin is current and the database would match an empty fingerprint.
        strcpy(state->settings.skinName, "Known Skin");
        // A stale but well-formed fingerprint. It must be emptied, or a later store would file the
        // current name under a picture that was not taken.
        strcpy(state->fingerprintText, "0123456789abcdef0123456789abcdef");
        // An empty value name addresses the key's default value, which is where a look-up with an
        // empty fingerprint would end up.
        writeRawName(kDatabase16, "", "Empty Fingerprint");
        state->display.zoraDevoRect = c.rect;
        long gdiBefore = handles::liveGdiObjects();
        // The result is "unchanged" and not "not found", because "not found" clears the skin name
        // and the known skin would be lost.
        EXPECT_EQ(zoradevo::SkinUnchanged, zoradevo::lookUpSkin(app::lookUpContextOf(*state)));
        EXPECT_STREQ("", state->fingerprintText);
        EXPECT_STREQ("Known Skin", state->settings.skinName);
        // Nothing is stored for a picture that could not be taken.
        zoradevo::storeSkinFingerprint(app::lookUpContextOf(*state));
        std::string stored;
        EXPECT_TRUE(testsupport::readString(kDatabase16, "", &stored));
        // The current name is "Known Skin", so a store under the empty fingerprint would have
        // replaced this text.
        EXPECT_EQ("Empty Fingerprint", stored);
        EXPECT_EQ(gdiBefore, handles::liveGdiObjects());
    }
}

// ---- Database and look-up ----

TEST_F(ZoraDevoTest, StoredSkinIsFoundAndTheSameSkinTwiceIsUnchanged) {
    Picture picture = skinPicture(7);
    PaintedWindow painted(picture, kWidth, kHeight, 1);
    useWindow(painted);
    zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText);
    strcpy(state->settings.skinName, "Blue Steel");
    // Files the current skin name under the current fingerprint text, so the fingerprint has to be
    // computed first.
    zoradevo::storeSkinFingerprint(app::lookUpContextOf(*state));

    // With both texts empty, the name can come back only through a new fingerprint and the
    // database entry.
    state->fingerprintText[0] = '\0';
    state->settings.skinName[0] = '\0';
    EXPECT_EQ(zoradevo::SkinFound, zoradevo::lookUpSkin(app::lookUpContextOf(*state)));
    EXPECT_STREQ("Blue Steel", state->settings.skinName);

    // A name that differs from the stored one shows that an unchanged picture leaves the name
    // alone and does not read it again.
    strcpy(state->settings.skinName, "changed meanwhile");
    EXPECT_EQ(zoradevo::SkinUnchanged, zoradevo::lookUpSkin(app::lookUpContextOf(*state)));
    EXPECT_STREQ("changed meanwhile", state->settings.skinName);

    // The window stays the same and only its picture changes. A new picture without an entry
    // clears the name, so the old skin's name does not stay on.
    painted.show(skinPicture(8));
    EXPECT_EQ(zoradevo::SkinNotFound, zoradevo::lookUpSkin(app::lookUpContextOf(*state)));
    EXPECT_STREQ("", state->settings.skinName);
}

TEST_F(ZoraDevoTest, EachColourDepthHasItsOwnDatabaseAndClearingTakesOnlyTheCurrent) {
    Picture picture = skinPicture(9);
    PaintedWindow painted(picture, kWidth, kHeight, 1);
    useWindow(painted, false, 16);
    zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText);
    std::string fingerprint = state->fingerprintText;
    strcpy(state->settings.skinName, "Sixteen");
    zoradevo::storeSkinFingerprint(app::lookUpContextOf(*state));

    // Known at 16 bits, not at 32 bits.
    state->display.displayBitsPerPixel = 32;
    // Needed because the picture is the same. With the old text in place the look-up would report
    // "unchanged" and would not tell the two databases apart.
    state->fingerprintText[0] = '\0';
    EXPECT_EQ(zoradevo::SkinNotFound, zoradevo::lookUpSkin(app::lookUpContextOf(*state)));
    strcpy(state->settings.skinName, "ThirtyTwo");
    // The look-up left the computed fingerprint in the state, and the name is stored under it. The
    // digest is the same as at 16 bits; only the key differs, as the two reads below show.
    zoradevo::storeSkinFingerprint(app::lookUpContextOf(*state));

    std::string stored;
    ASSERT_TRUE(testsupport::readString(kDatabase16, fingerprint.c_str(), &stored));
    EXPECT_EQ("Sixteen", stored);
    ASSERT_TRUE(testsupport::readString(kDatabase32, fingerprint.c_str(), &stored));
    EXPECT_EQ("ThirtyTwo", stored);

    // The depth is passed in and not taken from the state. The whole key goes, not only its
    // values.
    zoradevo::clearZoraDevoDatabase(32);
    EXPECT_FALSE(keyExists(kDatabase32));
    ASSERT_TRUE(testsupport::readString(kDatabase16, fingerprint.c_str(), &stored));
    EXPECT_EQ("Sixteen", stored);

    state->display.displayBitsPerPixel = 16;
    state->fingerprintText[0] = '\0';
    EXPECT_EQ(zoradevo::SkinFound, zoradevo::lookUpSkin(app::lookUpContextOf(*state)));
    EXPECT_STREQ("Sixteen", state->settings.skinName);
}

TEST_F(ZoraDevoTest, NamesAreStoredWithoutTerminatorAndReadBackWhole) {
    // The last byte has the value of an ASCII backslash but is the second half of a two-byte
    // character. Code that looks at single bytes would take it for a path separator.
    const std::string sjisName = "\x83\x58\x83\x4c\x83\x93 \x95\x5c";  // katakana and a trail byte 0x5C
    // No window is needed: the fingerprint is set by hand, and the store gets everything it needs
    // from the state.
    strcpy(state->fingerprintText, "00112233445566778899aabbccddeeff");
    state->display.displayBitsPerPixel = 16;
    strcpy(state->settings.skinName, "Blue Steel");
    zoradevo::storeSkinFingerprint(app::lookUpContextOf(*state));

    char stored[settings::kPathText];
    EXPECT_EQ(zoradevo::StoredName::Read, zoradevo::readStoredSkinName(16, state->fingerprintText, stored));
    EXPECT_STREQ("Blue Steel", stored);

    strcpy(state->settings.skinName, sjisName.c_str());
    // The same fingerprint again: the new name replaces the old entry.
    zoradevo::storeSkinFingerprint(app::lookUpContextOf(*state));
    EXPECT_EQ(zoradevo::StoredName::Read, zoradevo::readStoredSkinName(16, state->fingerprintText, stored));
    EXPECT_EQ(sjisName, std::string(stored));

    struct Case {
        const char* label;
        std::string data;
        zoradevo::StoredName result;
        std::string name;
    };
    // With its terminator this fills 260 bytes, the longest name that is still read.
    const std::string longest(259, 'a');
    // The explicit length 13 keeps the terminator of the 12 letters in the data. One letter more
    // than the longest name is reported as missing and is not cut short, since a shortened name
    // would point to another skin.
    const Case cases[] = {
        {"without terminator", "Winter Night", zoradevo::StoredName::Read, "Winter Night"},
        {"with terminator", std::string("Winter Night", 13), zoradevo::StoredName::Read, "Winter Night"},
        {"Shift-JIS", sjisName, zoradevo::StoredName::Read, sjisName},
        {"259 characters", longest, zoradevo::StoredName::Read, longest},
        {"259 characters and terminator", longest + '\0', zoradevo::StoredName::Read, longest},
        {"260 characters", longest + 'b', zoradevo::StoredName::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeRawName(kDatabase16, "fingerprint", c.data);
        // Eight bytes beyond the permitted size, all filled with a marker, make a write past the
        // end visible. The marker also means there is no terminator in the buffer, so even a
        // missing name must be written as an empty string.
        char name[settings::kPathText + 8];
        memset(name, 0x5A, sizeof name);
        EXPECT_EQ(c.result, zoradevo::readStoredSkinName(16, "fingerprint", name));
        EXPECT_EQ(c.name, std::string(name));
        EXPECT_EQ(0x5A, static_cast<unsigned char>(name[settings::kPathText]));  // guard byte untouched
    }

    char name[settings::kPathText];
    EXPECT_EQ(zoradevo::StoredName::Missing, zoradevo::readStoredSkinName(16, "not there", name));
    // A value that exists but is not a string is treated like one that does not exist.
    testsupport::setDword(kDatabase16, "dword", 5);
    EXPECT_EQ(zoradevo::StoredName::Missing, zoradevo::readStoredSkinName(16, "dword", name));
}

TEST_F(ZoraDevoTest, AHostileNameInTheDatabaseIsRefused) {
    // Each entry holds a separator or two dots in a row, or is empty. A skin name becomes a folder
    // name below the skins directory, so it has to be a single path component. "a..b" shows that
    // the two dots are refused inside a name too.
    const char* hostile[] = {"..\\..\\Windows", "..",   "C:\\Windows",       "sub\\dir",
                             "sub/dir",         "a..b", "\\\\server\\share", ""};
    Picture picture = skinPicture(10);
    PaintedWindow painted(picture, kWidth, kHeight, 1);
    useWindow(painted);
    // The names are filed under the fingerprint the window really gives, so the look-up reaches
    // the entry and turns it down because of the name.
    std::string fingerprint = expectedFingerprint(picture, 16, 82, 128, 88);
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        writeRawName(kDatabase16, fingerprint.c_str(), name);
        strcpy(state->settings.skinName, "Before");
        state->fingerprintText[0] = '\0';
        // A refused name gives the same result as no entry at all, and the previous name is
        // cleared.
        EXPECT_EQ(zoradevo::SkinNotFound, zoradevo::lookUpSkin(app::lookUpContextOf(*state)));
        EXPECT_STREQ("", state->settings.skinName);
    }
}

// ---- Notification ----

struct Received {
    HWND listener;
    WPARAM from;
    ULONG_PTR dwData;
    DWORD cbData;
    // A copy, because the sender's data may be used only while WM_COPYDATA is being handled.
    std::string bytes;
};
// Filled by listenerProc and shared by the tests that create listeners, so each of them clears it
// before the notification.
std::vector<Received> received;

LRESULT CALLBACK listenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        received.push_back({window, wParam, data->dwData, data->cbData,
                            std::string(static_cast<const char*>(data->lpData), data->cbData)});
        // Tells the sender that the message was handled.
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND createListener() {
    // A class name can be registered only once in a process, and several tests create listeners.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c = {};
        c.lpfnWndProc = listenerProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "ZoraDevo Test Listener";
        registered = RegisterClassA(&c) != 0;
    }
    return CreateWindowA("ZoraDevo Test Listener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

TEST_F(ZoraDevoTest, ListenersReceiveTheSkinNameInSlotOrder) {
    PaintedWindow painted(skinPicture(11), kWidth, kHeight, 1);
    useWindow(painted);
    // Created in this order but placed in slots 20 and 3, so delivery in creation order would fail
    // the test.
    HWND first = createListener(), second = createListener();
    HWND gone = createListener();
    // Leaves a handle to a window that no longer exists. Its slot must be passed over without
    // stopping the later slots.
    DestroyWindow(gone);
    state->listeners[3] = second;
    state->listeners[7] = gone;
    state->listeners[20] = first;
    strcpy(state->settings.skinName, "Aqua \x95\x5c");
    received.clear();
    // Removes reload messages already waiting, so that the one found after the call comes from
    // this notification.
    MSG stale;
    while (PeekMessageA(&stale, painted.window(), settings::kReloadMessage, settings::kReloadMessage, PM_REMOVE)) {
    }

    app::announceSkin(*state);

    ASSERT_EQ(2u, received.size());
    // Five characters, the two bytes of the last character and the terminator make 8. The explicit
    // length keeps the terminator in the comparison.
    const std::string expected("Aqua \x95\x5c", 8);  // name and terminator
    EXPECT_EQ(second, received[0].listener);
    EXPECT_EQ(first, received[1].listener);
    for (const Received& r : received) {
        EXPECT_EQ(reinterpret_cast<WPARAM>(painted.window()), r.from);
        EXPECT_EQ(10650u, r.dwData);
        EXPECT_EQ(8u, r.cbData);
        EXPECT_EQ(expected, r.bytes);
    }

    MSG posted = {};
    // The reload message is posted, not sent, so it is still in the queue when the call has
    // returned.
    ASSERT_TRUE(PeekMessageA(&posted, painted.window(), settings::kReloadMessage, settings::kReloadMessage, PM_REMOVE));
    // The filter already admits kReloadMessage alone, so this line pins down the number behind the
    // constant.
    EXPECT_EQ(1126u, posted.message);
    EXPECT_EQ(6u, posted.wParam);
    // The message carries the address of the state's own buffer and not a copy, so the text has to
    // stay in place until the message is handled.
    EXPECT_EQ(reinterpret_cast<LPARAM>(state->settings.skinName), posted.lParam);
    DestroyWindow(first);
    DestroyWindow(second);
}

// ---- VorizEzove ----

HWND createTimePanelStandIn() {
    // Any real window will do here, because the tests only ask whether it still exists.
    return CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 52, 14, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

TEST_F(ZoraDevoTest, WithoutRestartAnUnknownSkinOnlyRemovesTheTimePanel) {
    struct Case {
        const char* label;
        int vorizEzove;
        bool shaded;
    };
    // Each case has one reason against a restart and is otherwise allowed: switched off with the
    // window open, and switched on with the window rolled up.
    const Case cases[] = {{"VorizEzove off", 0, false}, {"window rolled up", 1, true}};
    PaintedWindow painted(skinPicture(12), kWidth, kHeight, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useWindow(painted);
        state->settings.ZoraDevoVorizEzove = c.vorizEzove;
        state->settings.StartupDelay = 100;
        state->display.windowShaded = c.shaded;
        HWND panel = createTimePanelStandIn();
        state->display.timePanel = panel;
        app::vorizEzoveStep(*state);
        EXPECT_FALSE(IsWindow(panel));
        // The handle has to be cleared together with the window, or the state would keep one that
        // is no longer valid.
        EXPECT_EQ(nullptr, state->display.timePanel);
        EXPECT_FALSE(state->vorizEzove.running());
        EXPECT_TRUE(state->display.displayActive);
        // Three times the start-up delay, so a restart wrongly left pending would have sent its
        // commands by then.
        testsupport::pumpMessages(300);
        EXPECT_TRUE(painted.commands().empty());
    }
}

TEST_F(ZoraDevoTest, RestartStopsAndPlaysAfterTheDelay) {
    PaintedWindow painted(skinPicture(13), kWidth, kHeight, 1);
    useWindow(painted);
    state->settings.ZoraDevoVorizEzove = 1;
    state->settings.StartupDelay = 100;
    HWND panel = createTimePanelStandIn();
    state->display.timePanel = panel;

    // The displays are back on by the time the host starts the next song, so that a
    // skin identified from its title gets its TimePanel.
    std::vector<bool> activeOnPlay;
    // Records whether the displays are active at the moment of the play command; after the restart
    // is over it would be too late to tell.
    painted.onPlay([&] { activeOnPlay.push_back(state->display.displayActive); });

    app::vorizEzoveStep(*state);
    EXPECT_TRUE(state->vorizEzove.running());
    EXPECT_FALSE(state->display.displayActive);
    EXPECT_TRUE(IsWindow(panel));  // the panel stays while the restart is pending

    // The first half only sets a timer, so the commands arrive while messages are being pumped.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return painted.commands().size() >= 2; }, 5000));
    testsupport::pumpMessages(300);  // one shot: no further commands
    EXPECT_EQ((std::vector<WORD>{winamp::kCommandStop, winamp::kCommandPlay}), painted.commands());
    EXPECT_FALSE(state->vorizEzove.running());
    EXPECT_TRUE(state->display.displayActive);
    // Exactly one entry: one play, with the displays active.
    EXPECT_EQ(std::vector<bool>{true}, activeOnPlay);
    DestroyWindow(panel);
}

// The host's random skin: every play shows the next skin of a list and sets a new title,
// whose processing runs the title-change look-up.
TEST_F(ZoraDevoTest, RestartsUntilAKnownSkinShowsOrTheSameUnknownSkinComesBack) {
    struct Case {
        const char* label;
        std::vector<int> skinsOnPlay;  // seeds shown on the successive plays
        int knownSeed;                 // stored in the database (0: none)
        size_t plays;                  // restarts expected
        int result;                    // the last look-up
    };
    // Both start from seed 20. In the first case plays show 21, 22 and then 30, which is stored.
    // In the second the third play shows 22 again, which matches the fingerprint just taken and
    // gives "unchanged". Seed 23 is there for a restart too many, which would raise the count.
    const Case cases[] = {
        {"known skin on the third play", {21, 22, 30, 23}, 30, 3, zoradevo::SkinFound},
        {"the same unknown skin twice", {21, 22, 22, 23}, 0, 3, zoradevo::SkinUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The skin stored by the first case would otherwise still be known in the second, and the
        // old state would bring its fingerprint along.
        testsupport::deleteKestovanKey();
        SetUp();
        PaintedWindow painted(skinPicture(20), kWidth, kHeight, 1);
        useWindow(painted);
        state->settings.RandomSkinTracer = 1;
        state->settings.ZoraDevoVorizEzove = 1;
        state->settings.StartupDelay = 100;
        if (c.knownSeed) {
            // Takes the known skin's fingerprint from the picture alone, without showing it, so
            // the window still starts with an unknown skin.
            strcpy(state->fingerprintText, expectedFingerprint(skinPicture(c.knownSeed), 16, 82, 128, 88).c_str());
            strcpy(state->settings.skinName, "Known");
            zoradevo::storeSkinFingerprint(app::lookUpContextOf(*state));
            // The store needed this text, but as the current fingerprint it would make the known
            // skin "unchanged" when it appears.
            state->fingerprintText[0] = '\0';
        }
        size_t plays = 0;
        // Marks that no play has been processed yet.
        int last = -1;
        painted.onPlay([&] {
            // The picture has to change before the look-up, as with a host that draws the new skin
            // before the title is processed. The first play shows the first seed of the list.
            painted.show(skinPicture(c.skinsOnPlay[plays++]));
            last = app::lookUpOnTitleChange(*state);
        });

        // The first title: an unknown skin.
        ASSERT_EQ(zoradevo::SkinNotFound, app::lookUpOnTitleChange(*state));
        // "Not found" starts another restart, so pumping goes on until a different result ends the
        // chain.
        ASSERT_TRUE(testsupport::pumpUntil([&] { return last != -1 && last != zoradevo::SkinNotFound; }, 10000));
        // Four times the delay, to catch a restart that goes on after the final result.
        testsupport::pumpMessages(400);
        EXPECT_EQ(c.plays, plays);
        EXPECT_EQ(c.result, last);
        EXPECT_FALSE(state->vorizEzove.running());
        EXPECT_TRUE(state->display.displayActive);
        std::vector<WORD> expected;
        // One stop and one play for each restart, so three restarts give six commands in strict
        // alternation.
        for (size_t i = 0; i < c.plays; ++i) {
            expected.push_back(winamp::kCommandStop);
            expected.push_back(winamp::kCommandPlay);
        }
        EXPECT_EQ(expected, painted.commands());
        // In the unknown case the name was cleared by the first "not found", and "unchanged"
        // leaves it empty.
        EXPECT_STREQ(c.knownSeed ? "Known" : "", state->settings.skinName);
    }
}

TEST_F(ZoraDevoTest, TitleChangeLooksUpOnlyWithZoraDevoOn) {
    PaintedWindow painted(skinPicture(24), kWidth, kHeight, 1);
    useWindow(painted);
    state->settings.RandomSkinTracer = 0;
    strcpy(state->settings.skinName, "Kept");
    // This picture has no entry, so a real look-up would give "not found" and clear the name. The
    // empty fingerprint shows that no pixels were taken either.
    EXPECT_EQ(zoradevo::SkinUnchanged, app::lookUpOnTitleChange(*state));
    EXPECT_STREQ("", state->fingerprintText);
    EXPECT_STREQ("Kept", state->settings.skinName);
}

// A skins directory with one skin folder whose glyphora.ini moves the fingerprint
// rectangle; removed again at the end.
class SkinsDirectory {
public:
    // path_ is filled from temp_, which works because temp_ is declared first and so is
    // constructed first.
    SkinsDirectory(const char* skinName, const char* iniBody) : path_(temp_.path()) {
        CreateDirectoryA(temp_.file(skinName).c_str(), nullptr);
        temp_.write(std::string(skinName) + "\\glyphora.ini", iniBody);
    }
    // The pointer is good only as long as this object lives; the tests copy the text into the
    // settings.
    const char* path() const { return path_.c_str(); }

private:
    TempDir temp_{"zoradevo"};  // removed with everything in it
    std::string path_;
};

// All four edges differ from the default rectangle, and the width is 61 - 20 = 41, so a
// fingerprint taken from the wrong rectangle cannot pass unnoticed.
const char* kMovedRectangleIni =
    "[Kestovan Glyphora Plug-In]\r\nZoraDevoLeft=20\r\nZoraDevoTop=30\r\nZoraDevoRight=61\r\nZoraDevoBottom=34\r\n";

TEST_F(ZoraDevoTest, AnIdentifiedSkinBringsItsOwnIniOnATitleChange) {
    SkinsDirectory skins("Identified", kMovedRectangleIni);
    Picture picture = skinPicture(26);
    PaintedWindow painted(picture, kWidth, kHeight, 1);
    useWindow(painted);
    strcpy(state->settings.skinsDirectory, skins.path());
    state->settings.RandomSkinTracer = 1;
    // Filed under the fingerprint of the default rectangle, which is the one in force until the
    // skin's own ini has been read.
    writeRawName(kDatabase16, expectedFingerprint(picture, 16, 82, 128, 88).c_str(), "Identified");
    HWND listener = createListener();
    state->listeners[0] = listener;
    received.clear();

    EXPECT_EQ(zoradevo::SkinFound, app::lookUpOnTitleChange(*state));
    EXPECT_STREQ("Identified", state->settings.skinName);
    ASSERT_EQ(1u, received.size());
    // Ten letters and the terminator.
    EXPECT_EQ(std::string("Identified", 11), received[0].bytes);
    const display::ZoraDevoRect& r = state->display.zoraDevoRect;
    EXPECT_EQ(20, r.left);
    EXPECT_EQ(30, r.top);
    EXPECT_EQ(61, r.right);
    EXPECT_EQ(34, r.bottom);
    // The next fingerprint is taken from the skin's own rectangle.
    zoradevo::computeSkinFingerprint(painted.window(), state->display, state->fingerprintText);
    EXPECT_EQ(expectedFingerprint(picture, 20, 30, 61, 34), state->fingerprintText);
    DestroyWindow(listener);
}

// ---- Deferred start-up ----

TEST_F(ZoraDevoTest, DeferredStartUpStartsTheDisplaysWhateverItFinds) {
    struct Case {
        const char* label;
        bool known;
        const char* skinName;
    };
    const Case cases[] = {
        {"known skin", true, "Identified"},
        {"unknown skin", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::deleteKestovanKey();
        // A fresh state for each case brings back the default rectangle, which the known skin's
        // ini replaces.
        SetUp();
        SkinsDirectory skins("Identified", kMovedRectangleIni);
        Picture picture = skinPicture(25);
        PaintedWindow painted(picture, kWidth, kHeight, 1);
        useWindow(painted);
        strcpy(state->settings.skinsDirectory, skins.path());
        state->settings.RandomSkinTracer = 1;
        state->settings.randomSkin = 1;
        // With restarts on, the unknown skin would switch the displays off again and wait for the
        // next song.
        state->settings.ZoraDevoVorizEzove = 0;
        if (c.known) writeRawName(kDatabase16, expectedFingerprint(picture, 16, 82, 128, 88).c_str(), "Identified");
        // A name set before the look-up. It must give way in both cases: to the identified name,
        // or to an empty one.
        strcpy(state->settings.skinName, "From Host Ini");
        HWND listener = createListener();
        state->listeners[0] = listener;
        received.clear();

        // What the start-up does when the title shows no song yet.
        state->display.displayActive = false;
        // The look-up runs from a timer on the painted window, so nothing happens until messages
        // are pumped below.
        ASSERT_TRUE(state->startupLookUp.start(painted.window(), 100));
        ASSERT_TRUE(testsupport::pumpUntil([&] { return !state->startupLookUp.running(); }, 5000));

        EXPECT_TRUE(state->display.displayActive);
        EXPECT_TRUE(state->displayTick.running());
        EXPECT_STREQ(c.skinName, state->settings.skinName);
        // Listeners hear of an identified skin; an unknown one is not announced.
        EXPECT_EQ(c.known ? 1u : 0u, received.size());
        // Only an identified skin replaces the display settings the start-up loaded.
        EXPECT_EQ(c.known ? 20 : 16, state->display.zoraDevoRect.left);
        // Stops the tick that the start-up began, so it does not fire while this case is being
        // taken down.
        KillTimer(painted.window(), app::kTimerDisplayTick);
        DestroyWindow(listener);
    }
}

// A listener whose thread hangs does not hold the host's thread: the notification passes
// it over and reaches the next listener. A watchdog frees the hung thread in any case, so
// that a notification waiting for it comes back, and the test sees it came back too late.
namespace notify {

// Separate from the list of the same name outside this namespace and filled by the listenerProc
// here. It keeps only the text, read up to its terminator.
std::vector<std::string> received;

LRESULT CALLBACK listenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        received.push_back(static_cast<const char*>(data->lpData));
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The hung listener's own procedure: by the time it answers, the sender is gone, and so
// is the text it sent.
LRESULT CALLBACK hungProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answers without looking at the message's data.
    if (message == WM_COPYDATA) return TRUE;
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Hung {
    // Both events are manual-reset. That matters for release, on which two threads wait: one
    // SetEvent has to let both of them through.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Written by the hung thread before it sets ready, and read by the test only after waiting for
    // ready.
    HWND window = nullptr;
    volatile LONG watchdogFired = 0;
};

DWORD WINAPI hungThread(void* parameter) {
    auto* hung = static_cast<Hung*>(parameter);
    // A window belongs to the thread that creates it, and messages sent from another thread wait
    // until that thread handles them. Creating it here is what makes the listener hang.
    hung->window = CreateWindowA("ZoraDevo Notify Test Hung Listener", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetEvent(hung->ready);
    WaitForSingleObject(hung->release, INFINITE);  // hung: no messages handled
    // After the release the pending messages are worked off first. The window is then destroyed on
    // this thread, since no other thread may destroy it.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    DestroyWindow(hung->window);
    return 0;
}

DWORD WINAPI watchdogThread(void* parameter) {
    auto* hung = static_cast<Hung*>(parameter);
    // A timeout means the test has not come back from the notification after 20 seconds. If the
    // test sets release first, the wait ends normally and the flag stays 0.
    if (WaitForSingleObject(hung->release, 20000) == WAIT_TIMEOUT) {
        // Set before the release, so that the flag is already visible when the freed notification
        // returns.
        InterlockedExchange(&hung->watchdogFired, 1);
        SetEvent(hung->release);
    }
    return 0;
}

}  // namespace notify

TEST(SkinNotify, AHungListenerDoesNotHoldTheHost) {
    WNDCLASSA c = {};
    c.lpfnWndProc = notify::listenerProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "ZoraDevo Notify Test Listener";
    RegisterClassA(&c);
    WNDCLASSA hungClass = c;
    hungClass.lpfnWndProc = notify::hungProc;
    hungClass.lpszClassName = "ZoraDevo Notify Test Hung Listener";
    // Registered before the thread starts, because the thread creates its window from this class
    // at once.
    RegisterClassA(&hungClass);
    // Serves both as the sending window and as the second listener. It belongs to the test's own
    // thread, so it can answer without a message loop.
    HWND own = CreateWindowA(c.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, c.hInstance, nullptr);
    ASSERT_NE(own, nullptr);
    notify::Hung hung;
    HANDLE listenerThread = CreateThread(nullptr, 0, notify::hungThread, &hung, 0, nullptr);
    // From here on the window handle is valid and its thread handles no messages.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hung.ready, 20000));
    HANDLE watchdog = CreateThread(nullptr, 0, notify::watchdogThread, &hung, 0, nullptr);

    notify::received.clear();
    // The hung window comes first, so the second listener is reached only if the notification
    // gives up on it.
    HWND listeners[] = {hung.window, own};
    zoradevo::notifySkinChange(own, "Basalt", listeners, 2);
    EXPECT_EQ(0, hung.watchdogFired) << "the notification waited for the hung listener";
    EXPECT_EQ(std::vector<std::string>{"Basalt"}, notify::received);

    SetEvent(hung.release);
    // Both threads use the Hung object on this stack, so they must have ended before the test
    // returns and before the events are closed.
    WaitForSingleObject(watchdog, INFINITE);
    WaitForSingleObject(listenerThread, INFINITE);
    for (HANDLE h : {watchdog, listenerThread, hung.ready, hung.release}) CloseHandle(h);
    DestroyWindow(own);
}

}  // namespace
