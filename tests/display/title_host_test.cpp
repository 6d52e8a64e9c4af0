// The built plug-in in the stand-in host with a generated skin: the title, the time
// digits and the info fields as the screen shows them through title changes, pause,
// stop, seeks and size changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/settings/settings_schema.h"
#include "common/win32/rect.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/support/win_test_support.h"

namespace {

const char* const kSettings = settings::kSettingsKey;
const char kSkin[] = "TitleLine";
// 日本語のタイトル in code page 932.
const char kJapanese[] = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x5e\x83\x43\x83\x67\x83\x8b";

std::string skinsDirectory() { return testsupport::tempPath("title_host_skins"); }

// Builds the same design on every call. The skin on disk, the expected images and the colours in
// lastTextColumn come from separate calls, so a value that changed between calls would make the
// comparisons disagree.
skingen::SkinDesign design() {
    skingen::SkinDesign d = skingen::builtInSkin();
    d.name = kSkin;
    const uint32_t title[6] = {skingen::rgb(0xF0, 0x20, 0x20), skingen::rgb(0xF0, 0x90, 0x20),
                               skingen::rgb(0xF0, 0xF0, 0x20), skingen::rgb(0x20, 0xF0, 0x20),
                               skingen::rgb(0x20, 0xF0, 0xF0), skingen::rgb(0x90, 0x90, 0xF0)};
    for (int i = 0; i < 6; ++i) d.text.title[i] = title[i];
    d.text.background = skingen::rgb(0x08, 0x08, 0x10);
    d.digits.lit = skingen::rgb(0xE0, 0xE0, 0x40);
    d.digits.unlit = skingen::rgb(0x40, 0x40, 0x20);
    d.digits.background = skingen::rgb(0x00, 0x00, 0x00);
    d.writeMain = d.writeText = d.writeNumbers = true;
    d.ini.clear();
    return d;
}

COLORREF at(const skingen::RgbImage& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

struct PanelFinder {
    HWND owner;
    HWND found = nullptr;
};

// Runs once for each window the enumeration offers. Both class name and owner have to match, so a
// panel owned by another window is passed over; FALSE ends the enumeration at the first match,
// TRUE goes on.
BOOL CALLBACK findPanel(HWND window, LPARAM data) {
    auto* finder = reinterpret_cast<PanelFinder*>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "Kestovan Glyphora Plug-In TimePanel") == 0 && GetWindow(window, GW_OWNER) == finder->owner) {
        finder->found = window;
        return FALSE;
    }
    return TRUE;
}

class TitleHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateDirectoryA(skinsDirectory().c_str(), nullptr);
        ASSERT_TRUE(skingen::writeSkin(skinsDirectory(), design()));
    }

    // The expected pixels depend on these values: without a shadow the title area holds just the
    // skin picture and the title colours, transparency lets the picture through, and with
    // scrolling off the text starts at the same column in every capture. They are stored before
    // startHost, and the expected images are made from the design that was written as the skin.
    void SetUp() override {
        testsupport::setDword(kSettings, "FontSizeLogical", 1);
        testsupport::setDword(kSettings, "FontSize", 12);
        testsupport::setDword(kSettings, "FontSizeDouble", 24);
        testsupport::setString(kSettings, "FontFace", "MS UI Gothic");
        testsupport::setString(kSettings, "FontFaceDouble", "MS UI Gothic");
        testsupport::setDword(kSettings, "Shadow", 0);
        testsupport::setDword(kSettings, "Transparent", 1);
        testsupport::setDword(kSettings, "TransparentTime", 1);
        testsupport::setDword(kSettings, "TransparentInfo", 1);
        testsupport::setDword(kSettings, "Scroll", 0);
        main_ = skingen::makeMainBitmap(design());
        numbers_ = skingen::makeNumbersBitmap(design().digits, false);
    }

    // Overwrites the caller's skin and skin directory, so tests set just the playlist and display
    // options. The short message pump lets host and plug-in handle what start-up posted before a
    // test looks at the window.
    bool startHost(standin::HostOptions options) {
        options.skin = kSkin;
        options.skinDir = skinsDirectory();
        host_.reset(new standin::StandInHost(options));
        if (!host_->start()) return false;
        testsupport::pumpMessages(100);
        return true;
    }
    void TearDown() override {
        if (host_) host_->shutdown();
        host_.reset();
    }

    // Looks among the windows of the calling thread, so it finds the panel as long as host and
    // plug-in run on the test's thread; null means there is none.
    HWND panel() {
        PanelFinder finder{host_->mainWindow()};
        EnumThreadWindows(GetCurrentThreadId(), findPanel, reinterpret_cast<LPARAM>(&finder));
        return finder.found;
    }

    // The extent of a text in the title font of the given size.
    int extent(const std::string& text, int height) {
        // A positive height asks for the cell height, not the character height. The old font is
        // selected back before the clean-up because a font should not be deleted while a DC still
        // has it selected.
        HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "MS UI Gothic");
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        return size.cx;
    }

    // Columns of the title area that carry text pixels: anything that is not main.bmp
    // must be one of the skin's title colours. Returns the last such column, or -1; -2
    // (a failure when `report`) for a pixel of neither.
    int lastTextColumn(bool doubleSize, bool report = true) {
        // At normal size the scan covers columns 109 to 265 and rows 24 to 35, at double size
        // columns 218 to 531 and rows 48 to 71. A screen pixel is compared with the picture pixel
        // it was enlarged from, so at double size (219, 49) is checked against (109, 24).
        int m = doubleSize ? 2 : 1;
        testsupport::WindowPixels p = testsupport::captureClient(host_->mainWindow());
        skingen::SkinDesign d = design();
        int last = -1;
        for (int y = 24 * m; y < 36 * m; ++y) {
            for (int x = 109 * m; x < 266 * m; ++x) {
                COLORREF c = p.at(x, y);
                if (c == at(main_, x / m, y / m)) continue;
                bool titleColour = false;
                for (uint32_t t : d.text.title) titleColour |= c == t;
                // Double-size glyphs may come with smoothed edges; normal size must not.
                if (!titleColour && !doubleSize) {
                    if (report)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is neither main.bmp nor text: " << std::hex
                                      << c;
                    return -2;
                }
                // Rows are scanned one after another, so the maximum is needed to find the
                // rightmost column over the whole height.
                last = std::max(last, x);
            }
        }
        return last;
    }

    // The panel shows the four digits composed over main.bmp's time area.
    bool panelShows(const int (&digits)[4]) {
        // Left edges of the two minute and two second digits, each nine columns wide. Columns
        // outside the digits, such as 21 to 29 between minutes and seconds, are not compared.
        static const int offsets[4] = {0, 12, 30, 42};
        HWND p = panel();
        if (!p) return false;
        testsupport::WindowPixels pixels = testsupport::captureClient(p);
        int m = pixels.width == 104 ? 2 : 1;
        // The colour at this point of the digit image counts as empty: where a digit has it, the
        // expected pixel comes from main.bmp's time area at (48, 26), elsewhere from the digit
        // itself. Digit 6, for instance, is read from column 54 on.
        uint32_t background = at(numbers_, 10, 1);
        for (int i = 0; i < 4; ++i) {
            for (int gy = 0; gy < 13; ++gy) {
                for (int gx = 0; gx < 9; ++gx) {
                    COLORREF glyph = at(numbers_, 9 * digits[i] + gx, gy);
                    COLORREF expected = glyph != background ? glyph : at(main_, 48 + offsets[i] + gx, 26 + gy);
                    if (pixels.at(m * (offsets[i] + gx), m * gy) != expected) return false;
                }
            }
        }
        return true;
    }

    bool waitForDigits(const int (&digits)[4]) {
        return testsupport::pumpUntil([&] { return panelShows(digits); }, 3000);
    }

    testsupport::CleanRegistry registry_;
    testsupport::MessageBoxWatcher boxes_;
    std::unique_ptr<standin::StandInHost> host_;
    skingen::RgbImage main_;
    skingen::RgbImage numbers_;
};

TEST_F(TitleHostTest, PlayingSongShowsThePluginTitleAndTime) {
    standin::HostOptions options;
    options.playlist = {{"Alpha Song", "C:\\Music\\alpha.mp3", 200}, {kJapanese, "C:\\Music\\jp.mp3", 125}};
    options.showPlaylistNumber = true;
    ASSERT_TRUE(startHost(options));
    ASSERT_EQ(1u, host_->plugins().size());
    ASSERT_EQ(0, host_->plugins()[0].initResult);

    host_->sendCommand(winamp::kCommandPlay);
    testsupport::pumpMessages(300);
    EXPECT_EQ(host_->windowTitle(), "1. Alpha Song - Winamp") << "the host keeps its title";
    int last = lastTextColumn(false);
    // The text starts at 112, three columns into the area at 109, so a text of width e ends at 112
    // + e - 1. The song's 200 seconds show as <3:20>.
    EXPECT_NEAR(last, 112 + extent("1. Alpha Song <3:20>", 12) - 1, 2);

    HWND p = panel();
    ASSERT_NE(p, nullptr);
    RECT r, w;
    GetWindowRect(p, &r);
    GetWindowRect(host_->mainWindow(), &w);
    EXPECT_EQ(r.left - w.left, 48);
    EXPECT_EQ(r.top - w.top, 26);
    host_->setPositionMs(61000);
    EXPECT_TRUE(waitForDigits({0, 1, 0, 1}));

    // The bitrate and sample-rate fields: the host's glyphs stay, their background shows
    // main.bmp.
    {
        testsupport::WindowPixels pixels = testsupport::captureClient(host_->mainWindow());
        int glyphs = 0, picture = 0;
        for (int y = 43; y < 49; ++y) {
            for (int x : {111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
                          124, 125, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165}) {
                COLORREF c = pixels.at(x, y);
                // Finding the skin's text background here would mean the field was not made
                // transparent. The two fields have 25 columns by 6 rows, 150 pixels, and the
                // counts below make sure that both glyph and picture pixels were seen.
                EXPECT_NE(c, design().text.background) << "(" << x << ", " << y << ")";
                if (c == at(main_, x, y))
                    ++picture;
                else
                    ++glyphs;
            }
        }
        EXPECT_GT(glyphs, 10);
        EXPECT_GT(picture, 40);
    }

    // A seek and a pause: the digits follow, the title stays the plug-in's.
    host_->setPositionMs(125000);
    EXPECT_TRUE(waitForDigits({0, 2, 0, 5}));
    host_->sendCommand(winamp::kCommandPause);
    testsupport::pumpMessages(300);
    EXPECT_EQ(host_->windowTitle(), "1. Alpha Song - Winamp [Paused]");
    // No tolerance this time: pausing must not move the title by a single column.
    EXPECT_NEAR(lastTextColumn(false), last, 0);

    // Next song, a Japanese title: measured and drawn in the chosen font.
    host_->sendCommand(standin::kCommandNext);
    host_->sendCommand(winamp::kCommandPlay);
    testsupport::pumpMessages(400);
    std::string japanese = std::string("2. ") + kJapanese + " <2:05>";
    EXPECT_EQ(host_->windowTitle(), std::string("2. ") + kJapanese + " - Winamp");
    EXPECT_NEAR(lastTextColumn(false), 112 + extent(japanese, 12) - 1, 2);

    host_->sendCommand(winamp::kCommandStop);
    testsupport::pumpMessages(400);
    EXPECT_TRUE(testsupport::pumpUntil(
        [&] {
            // Looks the panel up again in every round and compares its full 52 x 14 pixels, so a
            // digit left over anywhere keeps the wait going.
            testsupport::WindowPixels pixels = testsupport::captureClient(panel());
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 52; ++x)
                    if (pixels.at(x, y) != at(main_, 48 + x, 26 + y)) return false;
            return true;
        },
        3000))
        << "stopped: the panel shows the bare skin picture";
}

// The Fonts page's request redraws the title in the new font at once, without waiting
// for the next song.
TEST_F(TitleHostTest, FontsRequestRedrawsTheTitleInTheNewSize) {
    standin::HostOptions options;
    options.playlist = {{"Alpha", "C:\\Music\\alpha.mp3", 200}};
    options.showPlaylistNumber = true;
    ASSERT_TRUE(startHost(options));
    host_->sendCommand(winamp::kCommandPlay);
    const std::string shown = "1. Alpha <3:20>";
    // A 2.x host names the length with the title update after the song's first titles.
    testsupport::pumpUntil([&] { return std::abs(lastTextColumn(false, false) - (112 + extent(shown, 12) - 1)) <= 2; },
                           3000);
    // Reporting is off during the wait, when the title may still be changing, and -2 simply counts
    // as not there yet. This final reading reports, so a stray pixel fails the test now.
    EXPECT_NEAR(lastTextColumn(false), 112 + extent(shown, 12) - 1, 2);
    const std::string hostTitle = host_->windowTitle();

    // The new size has to be stored before the message is sent, because the request is handled
    // before SendMessage returns.
    testsupport::setDword(kSettings, "FontSize", 16);
    SendMessageA(host_->mainWindow(), settings::kReloadMessage, settings::kReloadFonts, 0);
    // With a tolerance of 2 on both sides, a difference above 4 keeps the two expected ranges
    // apart, so the old title cannot pass for the new one.
    ASSERT_GT(extent(shown, 16), extent(shown, 12) + 4);
    EXPECT_TRUE(testsupport::pumpUntil(
        [&] { return std::abs(lastTextColumn(false) - (112 + extent(shown, 16) - 1)) <= 2; }, 3000))
        << "last text column " << lastTextColumn(false);
    EXPECT_EQ(hostTitle, host_->windowTitle()) << "no song change was needed";
}

TEST_F(TitleHostTest, DoubleSizeMovesTitleAndPanelAndForwardsClicks) {
    standin::HostOptions options;
    options.playlist = {{"Alpha Song", "C:\\Music\\alpha.mp3", 200}};
    ASSERT_TRUE(startHost(options));
    host_->sendCommand(winamp::kCommandPlay);
    host_->setPositionMs(61000);
    testsupport::pumpMessages(300);
    host_->setDoubleSize(true);
    testsupport::pumpMessages(300);

    HWND p = panel();
    ASSERT_NE(p, nullptr);
    RECT r, w;
    GetWindowRect(p, &r);
    GetWindowRect(host_->mainWindow(), &w);
    // Twice the normal offset of 48 and 26; the panel's 52 x 14 becomes 104 x 28.
    EXPECT_EQ(r.left - w.left, 96);
    EXPECT_EQ(r.top - w.top, 52);
    EXPECT_EQ(win32::widthOf(r), 104);
    EXPECT_EQ(win32::heightOf(r), 28);
    host_->setPositionMs(62000);
    EXPECT_TRUE(waitForDigits({0, 1, 0, 2}));
    EXPECT_NEAR(lastTextColumn(true), 218 + 6 + extent("1. Alpha Song <3:20>", 24) - 1, 3);

    // A click on the panel reaches the host's time display: remaining time.
    int mode = host_->timeLeftMode();
    SendMessageA(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(p, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    testsupport::pumpMessages(100);
    EXPECT_EQ(host_->timeLeftMode(), !mode);
    host_->setPositionMs(64000);
    // The mode is now remaining time: 136 seconds are 2 minutes 16, so the digits read 02:16.
    EXPECT_TRUE(waitForDigits({0, 2, 1, 6})) << "200 - 64 = 136 s remaining";

    // Window-shade hides the panel, back to normal size shows it at the normal place.
    host_->setDoubleSize(false);
    host_->setWindowShade(true);
    testsupport::pumpMessages(200);
    // The same handle is tested before and after, so the panel has to be hidden and shown again,
    // not destroyed and created anew.
    EXPECT_FALSE(IsWindowVisible(p));
    host_->setWindowShade(false);
    testsupport::pumpMessages(200);
    EXPECT_TRUE(IsWindowVisible(p));
    GetWindowRect(p, &r);
    GetWindowRect(host_->mainWindow(), &w);
    EXPECT_EQ(r.left - w.left, 48);
    EXPECT_EQ(win32::widthOf(r), 52);
}

}  // namespace
