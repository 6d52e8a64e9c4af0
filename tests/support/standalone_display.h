// The plug-in's display state in double size on a window of the program's own, without a
// host: for the benchmarks and picture programs that compose titles directly.
#ifndef GLYPHORA_TESTS_SUPPORT_STANDALONE_DISPLAY_H
#define GLYPHORA_TESTS_SUPPORT_STANDALONE_DISPLAY_H

#include <windows.h>

#include <memory>
#include <vector>

#include "common/win32/dib.h"
#include "plugin/app/plugin_state.h"
#include "plugin/display/skin_bitmaps.h"

namespace testsupport {

// A 550 x 232 popup of class className answering through procedure, and a plug-in state
// whose main window it is, in double size with its display surfaces made. Null when the
// window or the surfaces could not be made.
inline std::unique_ptr<app::PluginState> standaloneDisplay(WNDPROC procedure, const char* className, DWORD style) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, className, "", WS_POPUP | style, 0, 0, 550, 232, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (!window) return nullptr;
    std::unique_ptr<app::PluginState> state(new app::PluginState);
    state->mainWindow = window;
    state->pluginInstance = windowClass.hInstance;
    state->display.doubleSize = true;
    if (!display::createDisplaySurfaces(state->display, window, false)) {
        DestroyWindow(window);
        return nullptr;
    }
    return state;
}

// Paints the top-left w x h pixels of a surface from COLORREF values, top row first.
inline void fillSurface(const handles::Surface& surface, int w, int h, const std::vector<uint32_t>& colours) {
    std::vector<DWORD> pixels(colours.size());
    for (size_t i = 0; i < colours.size(); ++i)  // COLORREF to 0x00RRGGBB
        pixels[i] = (GetRValue(colours[i]) << 16) | (GetGValue(colours[i]) << 8) | GetBValue(colours[i]);
    BITMAPINFO info = win32::topDownBitmapInfo(w, h);
    SetDIBitsToDevice(surface.dc(), 0, 0, w, h, 0, 0, 0, h, pixels.data(), &info, DIB_RGB_COLORS);
}

// The same from colour(x, y).
inline void fillSurface(const handles::Surface& surface, int w, int h, COLORREF (*colour)(int, int)) {
    std::vector<uint32_t> colours(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colours[static_cast<size_t>(y) * w + x] = colour(x, y);
    fillSurface(surface, w, h, colours);
}

}  // namespace testsupport

#endif
