// What the stand-in host shows: the skin's picture, its text and digit glyphs at
// Winamp's positions, pixel-doubled in double size; its window sizes, region, menu and
// resources.
#include <gtest/gtest.h>

#include <stdio.h>

#include <set>
#include <string>
#include <vector>

#include "common/win32/rect.h"
#include "host/skingen/glyph_font.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/host/host_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using hosttest::command;
using hosttest::quietOptions;

// The list is static, so the returned reference stays valid after the call. An unknown name gives
// the first skin instead of failing, so a misspelt name shows up only as wrong pixels.
const skingen::SkinDesign& design(const std::string& name) {
    static const std::vector<skingen::SkinDesign> skins = skingen::standardSkins();
    for (const skingen::SkinDesign& d : skins)
        if (d.name == name) return d;
    return skins.front();
}

// Pixels are stored row by row from the top: (3, 100) in an image 275 wide is index 100 * 275 + 3
// = 27503. Nothing checks the range, so callers must stay inside the image.
uint32_t at(const skingen::RgbImage& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// UpdateWindow sends WM_PAINT straight away when there is an invalid area, so the capture that
// follows sees a finished full repaint and no message loop is needed. Tests about drawing without
// painting must call captureClient directly instead.
testsupport::WindowPixels shownPixels(standin::StandInHost& host) {
    InvalidateRect(host.mainWindow(), nullptr, FALSE);
    UpdateWindow(host.mainWindow());
    return testsupport::captureClient(host.mainWindow());
}

class HostPainting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(skingen::writeStandardSkins(hosttest::programDirectory() + "\\Skins")); }
};

TEST_F(HostPainting, WindowSizesFollowDoubleSizeAndWindowShade) {
    struct Case {
        bool doubleSize, shade;
        int width, height;
    };
    // The sizes come from 275 x 116 normally and 275 x 14 in window shade, with both sides doubled
    // in double size, so the two modes combine to 550 x 28.
    const Case cases[] = {
        {false, false, 275, 116}, {true, false, 550, 232}, {false, true, 275, 14}, {true, true, 550, 28}};
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    char className[64] = {};
    GetClassNameA(host.mainWindow(), className, sizeof className);
    EXPECT_STREQ("Winamp v1.x", className);
    GetClassNameA(host.playlistWindow(), className, sizeof className);
    EXPECT_STREQ("Winamp PE", className);
    for (const Case& c : cases) {
        host.setDoubleSize(c.doubleSize);
        host.setWindowShade(c.shade);
        RECT window, client;
        GetWindowRect(host.mainWindow(), &window);
        GetClientRect(host.mainWindow(), &client);
        EXPECT_EQ(c.width, win32::widthOf(window));
        EXPECT_EQ(c.height, win32::heightOf(window));
        // The client area must equal the whole window: there is no frame or caption, so client
        // coordinates are also skin coordinates.
        EXPECT_EQ(c.width, client.right);
        EXPECT_EQ(c.height, client.bottom);
    }
    // Commands and Winamp's keys toggle the same modes.
    host.setDoubleSize(false);
    // The last row of the table left both modes on. They are cleared so that the two commands
    // below switch them on and the keys then switch them off again.
    host.setWindowShade(false);
    command(host.mainWindow(), standin::kCommandDoubleSize);
    EXPECT_TRUE(host.doubleSize());
    command(host.mainWindow(), standin::kCommandWindowShade);
    EXPECT_TRUE(host.windowShade());
    // Simulated keys go to whichever window has the keyboard focus, so the main window must be in
    // front and focused first.
    SetForegroundWindow(host.mainWindow());
    SetFocus(host.mainWindow());
    for (BYTE key : {BYTE('D'), BYTE('W')}) {
        keybd_event(VK_CONTROL, 29, 0, 0);
        keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), 0, 0);
        keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), KEYEVENTF_KEYUP, 0);
        keybd_event(VK_CONTROL, 29, KEYEVENTF_KEYUP, 0);
        // The key events are only queued; they reach the host while messages are pumped, and each
        // combination is handled before the next is typed.
        testsupport::pumpMessages(100);
    }
    EXPECT_FALSE(host.doubleSize());
    EXPECT_FALSE(host.windowShade());
}

TEST_F(HostPainting, EveryStandardSkinIsShownWhateverItsEncoding) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    // Collects the same rectangle from every skin; a set drops duplicates, so its final size shows
    // whether two skins looked alike there.
    std::set<std::vector<COLORREF>> codeRectangles;
    for (const skingen::SkinDesign& d : skingen::standardSkins()) {
        host.applySkin(d.name);
        skingen::RgbImage expected = skingen::makeMainBitmap(d);
        testsupport::WindowPixels shown = shownPixels(host);
        ASSERT_EQ(275, shown.width) << d.name;
        // GDI widens 5-bit components by repeating their top bits, so a 16-bit file
        // is compared in its own precision.
        const COLORREF mask = d.mainEncoding.encoding == skingen::BmpEncoding::Rgb16 ? 0xF8F8F8 : 0xFFFFFF;
        std::vector<COLORREF> code;
        int mismatches = 0;
        for (int y = 82; y < 88; ++y)
            for (int x = 16; x < 128; ++x) {
                code.push_back(shown.at(x, y));
                // Only the shown colour is masked. A 5-bit component stored as 0x80 is shown as
                // 0x84, and the mask takes it back to 0x80; for the other encodings the mask
                // changes nothing in the colour.
                if ((shown.at(x, y) & mask) != at(expected, x, y)) ++mismatches;
            }
        EXPECT_EQ(0, mismatches) << d.name;
        // Outside the displays the window is main.bmp itself.
        EXPECT_EQ(at(expected, 3, 100), shown.at(3, 100) & mask) << d.name;
        EXPECT_EQ(at(expected, 150, 5), shown.at(150, 5) & mask) << d.name;
        codeRectangles.insert(code);
    }
    // Equal counts mean that no two skins share a code rectangle. This would catch a host that
    // kept showing the previous skin.
    EXPECT_EQ(skingen::standardSkins().size(), codeRectangles.size());
}

TEST_F(HostPainting, TitleTimeAndInfoUseTheSkinsGlyphsOnItsTextBackground) {
    standin::HostOptions options = quietOptions();
    options.skin = "Aurora";
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    command(host.mainWindow(), winamp::kCommandPlay);
    host.setPositionMs(61500);  // 01:01
    testsupport::WindowPixels shown = shownPixels(host);
    const skingen::SkinDesign& aurora = design("Aurora");
    const uint32_t background = aurora.text.background;
    skingen::RgbImage text = skingen::makeTextBitmap(aurora.text);
    skingen::RgbImage digits = skingen::makeNumbersBitmap(aurora.digits, true);

    // Title line "1. Alpha Song (3:20)": each character is its 5 x 6 cell of text.bmp.
    const std::string line = "1. Alpha Song (3:20)";
    // Mismatches are counted and checked once, so a misplaced glyph gives one failure with a
    // number instead of one for each pixel.
    int wrong = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        skingen::GlyphCell cell = skingen::glyphCellOf(line[i]);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x)
                if (shown.at(111 + 5 * static_cast<int>(i) + x, 27 + y) != at(text, cell.x + x, cell.y + y)) ++wrong;
    }
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(aurora.text.title[0], shown.at(112, 27));  // the top of the '1'
    // The line has 20 characters of 5 pixels and ends before x = 211, so x = 236 lies in the
    // unused rest of the title field.
    EXPECT_EQ(background, shown.at(111 + 5 * 25, 30));   // past the end of the line
    EXPECT_EQ(background, shown.at(264, 32));

    // Time 01:01: four 9 x 13 digits of nums_ex.bmp at x 48, 60, 78, 90, y 26.
    const int offsets[4] = {0, 12, 30, 42};
    // Digit n starts at column 9 * n of the digit bitmap, so the 1 is read from columns 9 to 17.
    // The wider step in the offsets, 18 instead of 12, leaves room between minutes and seconds.
    const int values[4] = {0, 1, 0, 1};
    wrong = 0;
    for (int d = 0; d < 4; ++d)
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 9; ++x)
                if (shown.at(48 + offsets[d] + x, 26 + y) != at(digits, 9 * values[d] + x, y)) ++wrong;
    EXPECT_EQ(0, wrong);

    // Bitrate "128" at (111, 43), 15 x 6, and sample rate "44" at (156, 43), 10 x 6; the
    // last column of each field is text background.
    wrong = 0;
    const char* fields[2] = {"128", "44"};
    const int fieldX[2] = {111, 156};
    for (int f = 0; f < 2; ++f)
        for (int i = 0; fields[f][i]; ++i) {
            // The glyphs come from the same text bitmap as the title, so each character again
            // takes 5 columns: "128" fills x 111 to 125 and "44" fills x 156 to 165.
            skingen::GlyphCell cell = skingen::glyphCellOf(fields[f][i]);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 5; ++x)
                    if (shown.at(fieldX[f] + 5 * i + x, 43 + y) != at(text, cell.x + x, cell.y + y)) ++wrong;
        }
    EXPECT_EQ(0, wrong);
    for (int y = 43; y < 49; ++y) {
        EXPECT_EQ(background, shown.at(125, y));
        EXPECT_EQ(background, shown.at(165, y));
    }

    // Remaining time: 200 - 61 = 139 s, 02:19.
    host.setDoubleSize(false);
    // A press and release inside the time display switches to remaining time. The point (40, 30)
    // only lies in that area at normal size.
    SendMessageA(host.mainWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30));
    SendMessageA(host.mainWindow(), WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    shown = shownPixels(host);
    const int remaining[4] = {0, 2, 1, 9};
    wrong = 0;
    for (int d = 0; d < 4; ++d)
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 9; ++x)
                if (shown.at(48 + offsets[d] + x, 26 + y) != at(digits, 9 * remaining[d] + x, y)) ++wrong;
    EXPECT_EQ(0, wrong);

    // Stopped: no time and no stream info, main.bmp shows there.
    command(host.mainWindow(), winamp::kCommandStop);
    shown = shownPixels(host);
    skingen::RgbImage main = skingen::makeMainBitmap(aurora);
    // The first point lies inside the first time digit and the second inside the bitrate field, so
    // both would differ from main.bmp if old text were left behind.
    EXPECT_EQ(at(main, 52, 30), shown.at(52, 30));
    EXPECT_EQ(at(main, 112, 44), shown.at(112, 44));
}

TEST_F(HostPainting, DoubleSizeIsAnExactPixelDoublingAndWindowShadeShowsTheTopRows) {
    standin::HostOptions options = quietOptions();
    options.skin = "Cobalt";
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    command(host.mainWindow(), winamp::kCommandPlay);
    host.setPositionMs(75000);
    // This normal-size capture is the reference for everything below, both the doubled picture and
    // the window shade at each scale.
    testsupport::WindowPixels normal = shownPixels(host);
    host.setDoubleSize(true);
    testsupport::WindowPixels doubled = shownPixels(host);
    ASSERT_EQ(550, doubled.width);
    ASSERT_EQ(232, doubled.height);
    int wrong = 0;
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 275; ++x) {
            COLORREF c = normal.at(x, y);
            // Each source pixel must fill a 2 x 2 block without smoothing: (10, 5) has to appear
            // at (20, 10), (21, 10), (20, 11) and (21, 11).
            if (doubled.at(2 * x, 2 * y) != c || doubled.at(2 * x + 1, 2 * y) != c ||
                doubled.at(2 * x, 2 * y + 1) != c || doubled.at(2 * x + 1, 2 * y + 1) != c)
                ++wrong;
        }
    EXPECT_EQ(0, wrong);

    // Integer division maps a shade pixel back to the reference: at scale 2 the last one, (549,
    // 27), becomes (274, 13). Window shade is switched off after each round so that the next
    // change of size starts from the full window.
    for (int scale : {1, 2}) {
        host.setDoubleSize(scale == 2);
        host.setWindowShade(true);
        testsupport::WindowPixels shade = shownPixels(host);
        ASSERT_EQ(14 * scale, shade.height);
        wrong = 0;
        for (int y = 0; y < 14 * scale; ++y)
            for (int x = 0; x < 275 * scale; ++x)
                if (shade.at(x, y) != normal.at(x / scale, y / scale)) ++wrong;
        EXPECT_EQ(0, wrong) << "scale " << scale;
        host.setWindowShade(false);
    }
}

TEST_F(HostPainting, BuiltInSkinUsesTheProgramsTextBitmap134) {
    HINSTANCE program = GetModuleHandleA(nullptr);
    HBITMAP bitmap =
        static_cast<HBITMAP>(LoadImageA(program, MAKEINTRESOURCEA(134), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, bitmap);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    // The minimum holds 31 cells of 5 pixels across and 3 rows of 6 down; (154, 17), read below,
    // is the last pixel of that area.
    EXPECT_GE(info.bmWidth, 155);
    EXPECT_GE(info.bmHeight, 18);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    skingen::TextColours colours = skingen::builtInTextColours();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(colours.title[i], GetPixel(dc, 5, i)) << "row " << i;
    EXPECT_EQ(colours.background, GetPixel(dc, 154, 17));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back before both are released.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);

    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    testsupport::WindowPixels shown = shownPixels(host);
    // No skin is set in the options, so the host draws its built-in one; this point is in the
    // title field, past any text, and must show the resource's background colour.
    EXPECT_EQ(colours.background, shown.at(264, 30));
}

TEST_F(HostPainting, MainMenuStartsWithWinampAndARightClickShowsIt) {
    HMENU resource = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    ASSERT_NE(nullptr, resource);
    char text[80] = {};
    GetMenuStringA(resource, 40041, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ("&Winamp...", text);
    // LoadMenuA creates a separate menu that belongs to the caller. The host's own menu, fetched
    // below, is not destroyed here because the host still uses it.
    DestroyMenu(resource);

    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HMENU menu = host.mainMenu();
    ASSERT_NE(nullptr, menu);
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("&Winamp...", text);
    EXPECT_EQ(40041u, GetMenuItemID(menu, 0));

    // The menu loop ends from a timer once the menu is up.
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        // Killing the timer first makes it fire only once. It has no window, so the menu's own
        // message loop dispatches it, which is why it can end a menu that is blocking this thread.
        KillTimer(nullptr, id);
        EndMenu();
    });
    // This call does not return until the menu closes, so the timer has to be set before it.
    SendMessageA(host.mainWindow(), WM_RBUTTONUP, 0, MAKELPARAM(100, 60));
    EXPECT_EQ(1, host.initMenuCount());
    EXPECT_EQ(menu, host.lastInitMenu());
}

TEST_F(HostPainting, MainWindowReportsTheProgramOrTheGivenModuleAsItsInstance) {
    {
        standin::StandInHost host(quietOptions());
        ASSERT_TRUE(host.start());
        EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)),
                  GetWindowLongPtrA(host.mainWindow(), GWLP_HINSTANCE));
    }
    standin::HostOptions options = quietOptions();
    // Any loaded module other than the program would do here; the LoadMenuA check below confirms
    // that this one has no menu 101, so the host's menu cannot have come from it.
    options.windowInstance = GetModuleHandleA("kernel32.dll");
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(options.windowInstance), GetWindowLongPtrA(host.mainWindow(), GWLP_HINSTANCE));
    EXPECT_EQ(nullptr, LoadMenuA(options.windowInstance, MAKEINTRESOURCEA(101)));
    // The host's own menu is unaffected.
    ASSERT_NE(nullptr, host.mainMenu());
    char text[80] = {};
    GetMenuStringA(host.mainMenu(), 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("&Winamp...", text);
}

TEST_F(HostPainting, PaintingSkinChangesAndScreenshotsLeaveNoGdiObjectsBehind) {
    // Later counts are compared with this starting value and not with zero, since other handles
    // may already be held.
    const int before = standin::liveGdiHandles();
    {
        // This proves that the counter moves at all. Without it, a count that never changed would
        // let every check below pass.
        standin::Brush brush(CreateSolidBrush(RGB(1, 2, 3)));
        EXPECT_EQ(before + 1, standin::liveGdiHandles());  // the count sees what owners hold
    }
    {
        standin::StandInHost host(quietOptions());
        ASSERT_TRUE(host.start());
        command(host.mainWindow(), winamp::kCommandPlay);
        const std::string shot = hosttest::programDirectory() + "\\gdi_check.bmp";
        // The first round runs at normal size and the second in double size, so both drawing paths
        // are covered for every skin.
        for (int round = 0; round < 2; ++round) {
            for (const skingen::SkinDesign& d : skingen::standardSkins()) {
                host.applySkin(d.name);
                host.setDoubleSize(round == 1);
                shownPixels(host);
                InvalidateRect(host.playlistWindow(), nullptr, FALSE);
                UpdateWindow(host.playlistWindow());
                ASSERT_TRUE(host.saveScreenshot(shot));
                // The check is made while the host is still open, so nothing counted may be held
                // between paintings, and the message names the skin and round where a handle first
                // stays behind.
                EXPECT_EQ(before, standin::liveGdiHandles()) << d.name << " round " << round;
            }
        }
        remove(shot.c_str());
    }
    EXPECT_EQ(before, standin::liveGdiHandles());
}

TEST_F(HostPainting, WindowRegionIsSettable) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(host.setWindowRegion(CreateRectRgn(0, 0, 200, 100)));
    // GetWindowRgn copies into a region that must already exist, so an empty one is made to
    // receive it, and this copy is the test's own to delete.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // SIMPLEREGION means that the region is a single rectangle, so the bounding box below
    // describes it completely.
    EXPECT_EQ(SIMPLEREGION, GetWindowRgn(host.mainWindow(), copy));
    RECT box;
    GetRgnBox(copy, &box);
    EXPECT_EQ(200, box.right);
    EXPECT_EQ(100, box.bottom);
    DeleteObject(copy);
    EXPECT_TRUE(host.setWindowRegion(nullptr));
}

}  // namespace

namespace {

// Whether the window shows the host's own picture over a rectangle (normal size).
int differingPixels(const testsupport::WindowPixels& shown, const skingen::RgbImage& frame, int left, int top,
                    int right, int bottom) {
    // Right and bottom are exclusive: the time area 36, 26, 99, 39 covers x 36 to 98 and y 26 to
    // 38, 819 pixels in all. Zero means identical; callers that expect a difference only ask for
    // more than zero.
    int wrong = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (shown.at(x, y) != frame.pixels[static_cast<size_t>(y) * frame.width + x]) ++wrong;
    return wrong;
}

// Paints a colour over the window's displays, as a plug-in would, without invalidating.
void coverDisplays(HWND window) {
    // GetDC gives direct access to the client area and leaves the update region alone, so no
    // WM_PAINT follows to wipe the colour out.
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    RECT displays = {30, 20, 270, 52};
    FillRect(dc, &displays, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

}  // namespace

// Drawing as Winamp does: timer 38 puts the new time straight onto the window, a volume
// command its temporary text, and the song name comes back once five drawings of it
// have been held back (timer 39's) and timer 40 fires; nothing is invalidated, so what a
// plug-in painted elsewhere stays.
TEST_F(HostPainting, DirectDrawingOverwritesTheDisplaysWithoutPainting) {
    standin::HostOptions options = quietOptions();
    options.skin = "Aurora";
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    command(host.mainWindow(), winamp::kCommandPlay);
    // Timer 38's first tick draws the song name once more, for the decoder's title update.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(standin::kDisplayTimer) > 0; }, 3000));
    // The cover goes on only after the first tick, whose extra drawing of the song name would
    // otherwise overwrite the title part of it.
    coverDisplays(host.mainWindow());
    host.setPositionMs(61500);
    RECT update;
    // Neither the cover nor the new position may have invalidated anything; a pending paint would
    // redraw everything and hide whether the timer did the drawing.
    EXPECT_FALSE(GetUpdateRect(host.mainWindow(), &update, FALSE));
    {
        // The ticker (timer 39) draws the song name too; here only timer 38 draws.
        hosttest::WindowSpy spy(host.mainWindow());
        // Real ticker messages keep arriving while messages are pumped below, so they are held
        // back from the host until the spy goes out of scope.
        spy.swallowTimer(winamp::kTimerTitleTicker);
        const int ticks = host.timerCount(standin::kDisplayTimer);
        // Waits for at least three further ticks, so the new position has surely been drawn; after
        // 3000 ms without them the test fails.
        ASSERT_TRUE(testsupport::pumpUntil([&] { return host.timerCount(standin::kDisplayTimer) > ticks + 2; }, 3000));
    }
    testsupport::WindowPixels shown = testsupport::captureClient(host.mainWindow());
    // renderFrame() gives the complete picture the host would paint, so comparing it with the
    // window tells which parts were really drawn: the time matches, while the title still shows
    // the cover colour.
    skingen::RgbImage frame = host.renderFrame();
    EXPECT_EQ(0, differingPixels(shown, frame, 36, 26, 99, 39)) << "the time";
    EXPECT_GT(differingPixels(shown, frame, 111, 27, 265, 33), 0) << "the title is left alone";
    EXPECT_EQ(RGB(1, 2, 3), shown.at(40, 45)) << "no repaint";

    // Keeps the picture with the song name, because frame is replaced once the volume command has
    // put its temporary text in the title.
    const skingen::RgbImage songName = frame;
    command(host.mainWindow(), winamp::kCommandVolumeUp);
    shown = testsupport::captureClient(host.mainWindow());
    frame = host.renderFrame();
    EXPECT_EQ(0, differingPixels(shown, frame, 111, 27, 265, 33)) << "the temporary text";
    EXPECT_GT(differingPixels(shown, songName, 111, 27, 265, 33), 0) << "the temporary text";
    // No ticker message has been held back since the volume command, so this restore must not yet
    // bring the song name back.
    SendMessageA(host.mainWindow(), WM_TIMER, standin::kTitleRestoreTimer, 0);
    shown = testsupport::captureClient(host.mainWindow());
    EXPECT_GT(differingPixels(shown, songName, 111, 27, 265, 33), 0) << "timer 40 held back";
    command(host.mainWindow(), winamp::kCommandVolumeUp);
    // Messages are sent directly and nothing is pumped in between, so the host gets exactly five
    // ticks, each of which must leave the temporary text standing.
    for (int i = 0; i < 5; ++i) SendMessageA(host.mainWindow(), WM_TIMER, winamp::kTimerTitleTicker, 0);
    shown = testsupport::captureClient(host.mainWindow());
    EXPECT_GT(differingPixels(shown, songName, 111, 27, 265, 33), 0) << "timer 39 held back";
    // With the five drawings used up, the same timer message that had no effect before now
    // restores the song name.
    SendMessageA(host.mainWindow(), WM_TIMER, standin::kTitleRestoreTimer, 0);
    shown = testsupport::captureClient(host.mainWindow());
    EXPECT_EQ(0, differingPixels(shown, songName, 111, 27, 265, 33)) << "the song name again";
    // (40, 45) is inside the cover but outside the time, title and stream info, so it keeps the
    // colour only if no full repaint happened at any step.
    EXPECT_EQ(RGB(1, 2, 3), shown.at(40, 45)) << "no repaint";
    EXPECT_FALSE(GetUpdateRect(host.mainWindow(), &update, FALSE));
}
