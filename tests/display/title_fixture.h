// A window of the tests' own that answers the host's position and length requests and
// paints a known picture, with a plug-in state around it whose surfaces hold a
// synthetic main.bmp and synthetic time grids.
#ifndef GLYPHORA_TESTS_DISPLAY_TITLE_FIXTURE_H
#define GLYPHORA_TESTS_DISPLAY_TITLE_FIXTURE_H

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugin/app/plugin_state.h"
#include "plugin/app/title_flow.h"
#include "plugin/display/display_context.h"
#include "plugin/display/title_line.h"
#include "tests/support/win_test_support.h"

namespace titletest {

struct PostedClick {
    UINT message;
    int x, y;
};

// What the test host answers and what it has seen.
struct HostScript {
    int positionMs = 0;
    int lengthSeconds = -1;
    int playingState = 1;                   // request 104: 1 playing, 3 paused
    COLORREF face = RGB(0x20, 0x30, 0x40);  // the host's window background
    bool drawInfo = false;                  // bitrate and sample-rate fields
    COLORREF infoBackground = RGB(0x10, 0x10, 0x10);
    COLORREF infoGlyph = RGB(0x00, 0xE0, 0x00);
    bool infoOddPixel = false;  // one different pixel in the bitrate field's last column
    std::vector<PostedClick> clicks;
};

HostScript& script();

// The synthetic main.bmp: every pixel differs from its neighbours and from the colours
// the tests draw with.
COLORREF mainPicture(int x, int y);
// The synthetic time grid cell colour for digit d of row i (normal and double alike).
COLORREF gridCell(int d, int i);

class TitleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    app::PluginState& s() { return *state_; }
    // The song's length as the title flow hands it over with a title (the host answers
    // the same), and the strips built with it.
    void showWithLength(int seconds) {
        script().lengthSeconds = seconds;
        s().title.songLengthSeconds = seconds;
        s().title.songLengthMs = 1000LL * seconds;
        display::buildTitleStrips(app::titleOf(s()));
    }
    display::DisplayContext context() { return display::DisplayContext{state_->display, state_->settings, window_}; }
    HWND window() const { return window_; }

    // Resizes the host window (275 x 116 normal, 550 x 232 double) and sets the size flag.
    void setDoubleSize(bool on);
    // The host paints the whole window; the plug-in's paint handling is not involved.
    void hostRepaint();
    testsupport::WindowPixels capture() { return testsupport::captureClient(window_); }
    // Fills the title area of the current size on screen with a colour nothing else uses.
    void markTitleArea();
    bool titleAreaMarked();

    static constexpr COLORREF kMark = RGB(0xFE, 0x01, 0xFE);

private:
    HWND window_ = nullptr;
    long gdiBaseline_ = 0;
    std::unique_ptr<app::PluginState> state_;
    testsupport::MessageBoxWatcher boxes_;
};

}  // namespace titletest

#endif
