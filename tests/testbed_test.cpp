// Checks that the Wine test bed gives what the plug-in's tests rely on.
#include <gtest/gtest.h>

#include "tests/support/win_test_support.h"

using namespace testsupport;

TEST(TestBed, JapaneseSystemLocale) {
    // 0x0411 is the language id for Japanese, and 932 is the Shift-JIS code page that the ANSI
    // calls convert with.
    EXPECT_EQ(0x0411, LANGIDFROMLCID(GetSystemDefaultLCID()) & 0xFFFF);
    EXPECT_EQ(932u, GetACP());
}

TEST(TestBed, ReportedWindowsVersion) {
    OSVERSIONINFOA version = {};
    // GetVersionExA fails unless the structure's size is filled in beforehand.
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExA(&version));
    std::string requested = requestedWindowsVersion();
    if (requested == "win95") {
        EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS), version.dwPlatformId);
        EXPECT_EQ(4u, version.dwMajorVersion);
        EXPECT_EQ(0u, version.dwMinorVersion);
    } else if (requested == "win98") {
        EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS), version.dwPlatformId);
        // Windows 95 is version 4.0 and Windows 98 is 4.10, so the minor version tells them apart.
        // Every other request, including none, has to report the NT platform.
        EXPECT_EQ(10u, version.dwMinorVersion);
    } else {
        EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), version.dwPlatformId);
    }
}

TEST(TestBed, JapaneseFontSubstituteHasKana) {
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    HGDIOBJ old = SelectObject(dc, font);
    WORD glyph = 0;
    // U+3042 is the hiragana letter A. The flag makes a missing glyph come back as 0xFFFF; without
    // it the font's default glyph would hide the gap.
    EXPECT_EQ(1u, GetGlyphIndicesW(dc, L"\x3042", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS));
    EXPECT_NE(0xFFFF, glyph);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // The character set is that of the font actually selected, so a substitute without Japanese
    // support shows up here even though the requested face name was accepted.
    EXPECT_EQ(SHIFTJIS_CHARSET, metrics.tmCharSet);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

TEST(TestBed, MessageBoxIsObservedAndAnswered) {
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
    // Has to exist before MessageBoxA, which blocks until the box is closed and would otherwise
    // wait for a user.
    MessageBoxWatcher watcher;
    watcher.queueAnswer(IDNO);
    int result = MessageBoxA(owner, "Clear it, OK?", "Caption", MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(IDNO, result);
    // The queue is empty after the first box, so this one gets its first button, IDOK.
    EXPECT_EQ(IDOK, MessageBoxA(owner, "line one\nline two", "Other", MB_OK | MB_ICONEXCLAMATION));
    // Stops the test here if a box was missed, since the entries are indexed below.
    ASSERT_EQ(2u, watcher.seen().size());
    const ObservedMessageBox& first = watcher.seen()[0];
    EXPECT_EQ(owner, first.owner);
    EXPECT_EQ("Caption", first.caption);
    EXPECT_EQ("Clear it, OK?", first.text);
    EXPECT_EQ(MessageBoxIcon::Information, first.icon);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), first.buttons);
    const ObservedMessageBox& second = watcher.seen()[1];
    EXPECT_EQ("line one\nline two", second.text);
    EXPECT_EQ(MessageBoxIcon::Exclamation, second.icon);
    EXPECT_EQ(std::vector<int>{IDOK}, second.buttons);
    DestroyWindow(owner);
}

namespace {
LRESULT CALLBACK paintRed(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // FillRect leaves out the right and bottom edges, so this rectangle is the single pixel
        // (3, 4).
        RECT corner = {3, 4, 4, 5};
        FillRect(dc, &corner, red);
        DeleteObject(red);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

// A lone red pixel on white exposes several mistakes: a shifted or flipped copy misses (3, 4) or
// colours its neighbour (4, 4), and swapped red and blue channels would turn it blue.
TEST(TestBed, WindowPixelsReadBack) {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = paintRed;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = "TestBedPixels";
    ASSERT_TRUE(RegisterClassA(&cls));
    // A pop-up without a border has a client area as large as the window, hence the 30 by 20
    // expected below.
    HWND window = CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP | WS_VISIBLE, 20, 20, 30, 20, nullptr, nullptr,
                                  cls.hInstance, nullptr);
    UpdateWindow(window);
    pumpMessages(100);
    WindowPixels pixels = captureClient(window);
    ASSERT_EQ(30, pixels.width);
    ASSERT_EQ(20, pixels.height);
    EXPECT_EQ(RGB(255, 0, 0), pixels.at(3, 4));
    EXPECT_EQ(RGB(255, 255, 255), pixels.at(4, 4));
    DestroyWindow(window);
}
