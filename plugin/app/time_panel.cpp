#include "plugin/app/time_panel.h"

#include "plugin/app/plugin_state.h"
#include "plugin/app/title_flow.h"
#include "plugin/display/skin_display.h"
#include "plugin/display/time_display.h"

namespace app {

namespace {

constexpr int kMinimumShownHeight = 116;

// Where a click on the panel reaches the host: its own time display.
LPARAM timeClickPoint(const PluginState& s) {
    const display::DisplayArea& click = s.display.geometry.forSize(s.display.doubleSize).timeClick;
    return MAKELPARAM(click.left, click.top);
}

void onTimePanelLButtonUp(PluginState& s) {
    paintTimePanelBackground(s);
    // The host sees a click on its own time display; the hook toggles the time mode.
    LPARAM at = timeClickPoint(s);
    PostMessageA(s.mainWindow, WM_LBUTTONDOWN, 0, at);
    PostMessageA(s.mainWindow, WM_LBUTTONUP, 0, at);
}

// The host opens its time display's menu (elapsed / remaining) on a right click there.
void onTimePanelRButtonUp(PluginState& s) {
    LPARAM at = timeClickPoint(s);
    PostMessageA(s.mainWindow, WM_RBUTTONDOWN, 0, at);
    PostMessageA(s.mainWindow, WM_RBUTTONUP, 0, at);
}

// Destroyed by whoever (the tear-down, the host's exit, Alt+F4): the handle is never
// used again, so no later call can reach a window that reuses it.
void onTimePanelDestroyed(PluginState& s, HWND panel) {
    if (s.display.timePanel == panel) {
        s.display.timePanel = nullptr;
        s.display.timePanelShape.reset();
    }
    SetWindowLongPtrA(panel, GWLP_USERDATA, 0);
}

LRESULT dispatchTimePanel(PluginState& s, HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // Default processing validates the panel and lets the class brush erase it, so
        // the skin's picture goes on afterwards or the brush would cover it.
        LRESULT result = DefWindowProcA(panel, message, wParam, lParam);
        paintTimePanelBackground(s);
        return result;
    }
    case WM_MOUSEACTIVATE:
        // The panel is part of the host's display: a click on it leaves the host's
        // window active, so the keyboard stays with the host's accelerators.
        return MA_NOACTIVATE;
    case WM_LBUTTONUP:
        onTimePanelLButtonUp(s);
        break;
    case WM_RBUTTONUP:
        onTimePanelRButtonUp(s);
        return 0;
    case WM_NCDESTROY:
        onTimePanelDestroyed(s, panel);
        break;
    default:
        break;
    }
    return DefWindowProcA(panel, message, wParam, lParam);
}

LRESULT CALLBACK timePanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // The tear-down destroys the panel before the state it points at goes.
    auto* s = reinterpret_cast<PluginState*>(GetWindowLongPtrA(panel, GWLP_USERDATA));
    if (!s) return DefWindowProcA(panel, message, wParam, lParam);
    return dispatchTimePanel(*s, panel, message, wParam, lParam);
}

}  // namespace

int registerTimePanelClass(PluginState& s) {
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = timePanelProcedure;
    wc.hInstance = s.pluginInstance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kTimePanelClass;
    s.display.timePanelClassRegistered = RegisterClassA(&wc) != 0;
    return s.display.timePanelClassRegistered ? 1 : 0;
}

void unregisterTimePanelClass(PluginState& s) {
    display::destroyTimePanel(s.display);
    if (!s.display.timePanelClassRegistered) return;
    UnregisterClassA(kTimePanelClass, s.pluginInstance);
    s.display.timePanelClassRegistered = false;
}

int createTimePanel(PluginState& s) {
    display::DisplayState& d = s.display;
    GetWindowRect(s.mainWindow, &d.mainWindowRect);
    const display::DisplayArea& area = d.geometry.forSize(d.doubleSize).timePanel;
    // Created hidden and then shown without activation: a pop-up created visible is
    // activated, which would take the keyboard from the host at every skin change.
    d.timePanel = CreateWindowExA(WS_EX_TOOLWINDOW, kTimePanelClass, nullptr, WS_POPUP,
                                  d.mainWindowRect.left + area.left, d.mainWindowRect.top + area.top, area.width,
                                  area.height, s.mainWindow, nullptr, s.pluginInstance, &s);
    if (!d.timePanel) return 0;
    display::shapeTimePanel(displayOf(s));
    if (d.mainWindowRect.bottom - d.mainWindowRect.top >= kMinimumShownHeight) ShowWindow(d.timePanel, SW_SHOWNA);
    paintTimePanelBackground(s);
    return 1;
}

int paintTimePanelBackground(PluginState& s) { return display::paintTimePanelBackground(s.display); }

bool timeStep(PluginState& s, int& positionSeconds) {
    return display::timeStep(display::TimeContext{displayOf(s), s.time, s.title, s.nearEndRedrawn}, positionSeconds);
}

void StateTimePanelOwner::createTimePanel() { app::createTimePanel(s_); }
void StateTimePanelOwner::paintTimePanelBackground() { app::paintTimePanelBackground(s_); }

}  // namespace app
