// A stand-in for the host's main window in ZoraDevo tests: a top-most pop-up that
// paints a known picture, records the WM_COMMANDs it receives and hands the ZoraDevo
// timers to the plug-in's handlers the way the main-window hook does.
#ifndef GLYPHORA_TESTS_ZORADEVO_PAINTED_WINDOW_H
#define GLYPHORA_TESTS_ZORADEVO_PAINTED_WINDOW_H

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugin/app/plugin_state.h"
#include "tests/zoradevo/fingerprint_picture.h"

namespace zoradevotest {

class PaintedWindow {
public:
    // width x height at normal size, shown at the given scale (1 or 2) at (left, top).
    PaintedWindow(const Picture& picture, int width, int height, int scale, int left = 120, int top = 120);
    ~PaintedWindow();
    PaintedWindow(const PaintedWindow&) = delete;
    PaintedWindow& operator=(const PaintedWindow&) = delete;

    HWND window() const { return window_; }
    // Shows another picture (a new skin) and paints it at once.
    void show(const Picture& picture);
    // Hands WM_TIMER 1041/1044 to the plug-in handlers for this state.
    void attach(app::PluginState* state) { state_ = state; }
    // Called for every play command (40045) after it was recorded.
    void onPlay(std::function<void()> action) { onPlay_ = std::move(action); }

    const std::vector<WORD>& commands() const { return commands_; }
    // The window's rectangle as the display records it.
    RECT rect() const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint();

    HWND window_ = nullptr;
    int width_, height_, scale_;
    std::vector<uint32_t> pixels_;  // top-down BGRX
    app::PluginState* state_ = nullptr;
    std::vector<WORD> commands_;
    std::function<void()> onPlay_;
};

}  // namespace zoradevotest

#endif
