#include "plugin/app/main_window_hook.h"

#include "plugin/app/commands.h"
#include "common/win32/rect.h"
#include "plugin/app/dialog_router.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/app/repeat.h"
#include "plugin/app/subclass.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/display/compositor.h"
#include "plugin/display/display_keeper.h"
#include "plugin/display/skin_display.h"

namespace app {

namespace {

// The previous procedures outlive the plug-in's state on purpose: unless quit puts
// them back, the host keeps calling the hook after the tear-down, and the hook must
// then pass everything straight through without touching freed state.
WNDPROC previousMainProc = nullptr;
WNDPROC previousPlaylistProc = nullptr;
HWND hookedMainWindow = nullptr;
HWND hookedPlaylistWindow = nullptr;

void dispatchPlaylistEditor(PluginState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE && lParam) onPlaylistEditorDeactivated(s, reinterpret_cast<HWND>(lParam));
        break;
    case WM_KEYUP:
        onPlaylistEditorKeyUp(s, wParam);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK playlistEditorHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (PluginState* s = state()) {
        dispatchPlaylistEditor(*s, message, wParam, lParam);
    }
    return CallWindowProcA(previousPlaylistProc, window, message, wParam, lParam);
}

bool within(int value, int from, int to) { return value >= from && value <= to; }

bool inBox(int x, int y, int left, int right, int top, int bottom, bool doubleSize) {
    int s = doubleSize ? 2 : 1;
    return within(x, left * s, right * s) && within(y, top * s, bottom * s);
}

// The host sends its timer 42 itself, inside play and on mode, shade, restore and
// playlist changes, not only at a song's start: the near-end redraw is armed again only
// while the position is outside the song's last buffer length, so it still happens once
// per song, and the jump detection starts from where the host really is.
void onTimeRedrawTimer(PluginState& s) {
    int position = static_cast<int>(SendMessageA(s.mainWindow, winamp::kRequest, 0, winamp::kRequestPosition));
    if (position < 0 || s.title.songLengthMs - position >= s.settings.outputBufferThreshold) s.nearEndRedrawn = false;
    s.time.lastPositionSecond = position > 0 ? position / 1000 : 0;
}

void onTimer(PluginState& s, UINT_PTR id) {
    switch (id) {
    case kTimerDisplayTick:
        onDisplayTick(s);
        break;
    case kTimerStartupLookUp:
        onStartupLookUpTimer(s);
        break;
    case kTimerSkinChangeLookUp:
        onSkinChangeLookUpTimer(s);
        break;
    case kTimerVorizEzove:
        onVorizEzoveTimer(s);
        break;
    case winamp::kTimerTimeRedraw:
        onTimeRedrawTimer(s);
        break;
    default:
        break;
    }
}

void onReloadRequest(PluginState& s, WPARAM code, LPARAM lParam) {
    switch (code) {
    case settings::kReloadFonts:
        display::eraseTitleArea(displayOf(s));
        display::reloadSkinDisplay(displayOf(s), true);
        refreshTitle(s);
        break;
    case settings::kReloadDisplay:
    case settings::kReloadExtended:
        settings::readGeneralSettings(s.settings, s.display.doubleSize);
        break;
    case settings::kReloadRepeat:
        settings::readRepeatSettings(s.settings);
        break;
    case settings::kAddListener:
        registerListener(s, reinterpret_cast<HWND>(lParam));
        break;
    case settings::kRemoveListener:
        removeListener(s, reinterpret_cast<HWND>(lParam));
        break;
    default:
        break;
    }
}

// The host flips its time mode on the button-down (and on a double click's second
// press), in the window-shade bar's time too; the plug-in's mode follows it there.
bool inTimeToggleArea(int x, int y, const display::DisplayState& d) {
    if (d.windowShaded) return inBox(x, y, 129, 157, 3, 9, d.doubleSize);
    return inTimeClickArea(x, y, d);
}

// The digits are drawn again in the new mode on the next tick.
void setTimeMode(PluginState& s, int mode) {
    s.settings.timeLeftMode = mode;
    s.time.lastShownSecond = -1;
}

void onTimeClick(PluginState& s, int x, int y) {
    if (inTimeToggleArea(x, y, s.display)) setTimeMode(s, !s.settings.timeLeftMode);
}

// The host's own time-mode commands, whatever their notification code: Ctrl+T is an
// accelerator (code 1), the time display's menu items are menu commands (code 0).
void onHostCommand(PluginState& s, WORD id) {
    switch (id) {
    case winamp::kCommandToggleTime:
        setTimeMode(s, !s.settings.timeLeftMode);
        break;
    case winamp::kCommandTimeElapsed:
        setTimeMode(s, 0);
        break;
    case winamp::kCommandTimeRemaining:
        setTimeMode(s, 1);
        break;
    default:
        break;
    }
}

void onButtonDown(PluginState& s, int x, int y) {
    s.buttonHeld = true;
    onTimeClick(s, x, y);
    bool doubleSize = s.display.doubleSize;
    if (inVolumeRegion(x, y, doubleSize) || inPositionBar(x, y, doubleSize)) {
        display::eraseTitleArea(displayOf(s));
        return;
    }
    if (inOptionColumn(x, y, doubleSize)) {
        s.optionColumnPressed = true;
        display::eraseTitleArea(displayOf(s));
    }
}

void onButtonUp(PluginState& s, int x, int y) {
    if (!s.buttonHeld) return;
    s.buttonHeld = false;
    display::invalidateTitle(displayOf(s));
    bool doubleSize = s.display.doubleSize;
    s.optionColumnPressed = s.optionColumnPressed && inOptionColumn(x, y, doubleSize);
}

void onActivate(PluginState& s, WORD activation, HWND other) {
    if (activation == WA_INACTIVE) {
        s.buttonHeld = false;
        if (other) dispatchActivatedWindow(s, other);
    } else if (activation == WA_ACTIVE && s.optionColumnPressed) {
        s.optionColumnPressed = false;
        display::invalidateTitle(displayOf(s));
    }
}

void onDestroy(PluginState& s) { display::destroyTimePanel(s.display); }

// A minimised window reports a size of 0 x 0: that is neither window-shade nor normal
// size, and the displays keep their mode for the restore.
void onSize(PluginState& s, WPARAM kind, LPARAM size) {
    if (kind == SIZE_MINIMIZED) return;
    display::onMainWindowSize(displayOf(s), LOWORD(size), HIWORD(size));
}

// The host's system menu holds its main menu: its time-mode items come as system
// commands, which the host hands to its command handler.
void onSysCommand(PluginState& s, WPARAM command) {
    if (command < 0xF000) onHostCommand(s, static_cast<WORD>(command));
    onMainWindowSysCommand(s, command);
}

// Minimised or moved away from every screen (Winamp's Alt+W puts the window at y -30000),
// nobody sees the displays: the tick skips their drawing and reading back.
bool displaysOutOfSight(const PluginState& s) {
    RECT window;
    return IsIconic(s.mainWindow) || !GetWindowRect(s.mainWindow, &window) || !win32::onAnyScreen(window);
}

}  // namespace

// Display tick, every 200 ms: the time step, the A-B repeat step, the scroll step. Then
// the title and info fields come back wherever the host drew over them straight on its
// window (Winamp does, from its own timers and commands, with no paint to follow).
void onDisplayTick(PluginState& s) {
    int positionSeconds = 0;
    bool havePosition = timeStep(s, positionSeconds);
    if (repeatStage(s, havePosition, positionSeconds)) return;
    checkPlaybackStarted(s);
    if (displaysOutOfSight(s)) return;
    // The host sets its window's shape after size and skin changes, after its own
    // handling of them: the panel follows on the next tick.
    display::shapeTimePanel(displayOf(s));
    bool titleMoved = display::scrollTitleStep(titleOf(s), s.buttonHeld);
    display::keepDisplays(displayOf(s), titleMoved, s.buttonHeld);
}

bool inVolumeRegion(int x, int y, bool doubleSize) { return inBox(x, y, 107, 215, 58, 69, doubleSize); }
bool inPositionBar(int x, int y, bool doubleSize) { return inBox(x, y, 16, 265, 72, 82, doubleSize); }
bool inOptionColumn(int x, int y, bool doubleSize) { return inBox(x, y, 10, 18, 22, 65, doubleSize); }
bool inTimeClickArea(int x, int y, const display::DisplayState& d) {
    // Not an exact doubling: the double-size area reaches one row further down.
    const display::DisplayArea& area = d.geometry.forSize(d.doubleSize).timeClick;
    return within(x, area.left, area.right()) && within(y, area.top, area.bottom());
}

void registerListener(PluginState& s, HWND window) {
    // Only a live window gets a slot, so junk handles cannot fill the table.
    if (!window || !IsWindow(window)) return;
    for (HWND slot : s.listeners)
        if (slot == window) return;
    for (HWND& slot : s.listeners) {
        if (!slot) {
            slot = window;
            return;
        }
    }
}

void removeListener(PluginState& s, HWND window) {
    for (HWND& slot : s.listeners)
        if (slot == window) slot = nullptr;
}

LRESULT callHostMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(previousMainProc, window, message, wParam, lParam);
}

namespace {

LRESULT dispatchMainWindow(PluginState* s, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        onDestroy(*s);
        break;
    case WM_ACTIVATE:
        onActivate(*s, LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_MOVE:
        display::onMainWindowMove(displayOf(*s), static_cast<short>(LOWORD(lParam)),
                                  static_cast<short>(HIWORD(lParam)));
        break;
    case WM_SIZE:
        onSize(*s, wParam, lParam);
        break;
    case WM_DISPLAYCHANGE: {
        display::onDisplayChange(s->display, wParam);
        LRESULT result = callHostMainProc(window, message, wParam, lParam);
        // wParam 0: not a new screen mode but the host's own skin change, handled above.
        if (wParam == 0) onHostSkinChange(*s);
        return result;
    }
    case WM_SETTEXT:
        return callHostMainProc(
            window, message, wParam,
            reinterpret_cast<LPARAM>(onMainWindowSetText(*s, reinterpret_cast<const char*>(lParam))));
    case WM_PAINT:
        // The host paints first, inside the call; the plug-in's areas follow.
        return display::onMainWindowPaint(displayOf(*s), previousMainProc, window, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == winamp::kTimerTitleTicker) return 0;  // the host's timer 39 never reaches it
        onTimer(*s, wParam);
        break;
    case WM_LBUTTONDOWN:
        onButtonDown(*s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case WM_LBUTTONUP:
        onButtonUp(*s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case WM_LBUTTONDBLCLK:
        onTimeClick(*s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case WM_COMMAND:
        onHostCommand(*s, LOWORD(wParam));
        onMainWindowCommand(*s, HIWORD(wParam), LOWORD(wParam));
        break;
    case WM_SYSCOMMAND:
        onSysCommand(*s, wParam);
        break;
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        onMainWindowInitMenu(*s, reinterpret_cast<HMENU>(wParam));
        break;
    case WM_HOTKEY:
        onMainWindowHotKey(*s, static_cast<int>(wParam));
        break;
    case settings::kReloadMessage:
        onReloadRequest(*s, wParam, lParam);
        break;
    default:
        break;
    }
    return callHostMainProc(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK mainWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PluginState* s = state();
    if (!s) return callHostMainProc(window, message, wParam, lParam);
    return dispatchMainWindow(s, window, message, wParam, lParam);
}

void installHooks(HWND mainWindow, HWND playlistWindow) {
    hookedMainWindow = mainWindow;
    previousMainProc = subclassWindow(mainWindow, mainWindowHook);
    hookedPlaylistWindow = playlistWindow;
    if (playlistWindow) previousPlaylistProc = subclassWindow(playlistWindow, playlistEditorHook);
}

void removeHooks() {
    // A hook that another program has subclassed over stays in its chain and passes
    // everything through (the state is gone); the module then stays loaded for it.
    bool left = false;
    if (hookedPlaylistWindow && previousPlaylistProc)
        left |= !restoreProcedure(hookedPlaylistWindow, playlistEditorHook, previousPlaylistProc);
    if (hookedMainWindow && previousMainProc)
        left |= !restoreProcedure(hookedMainWindow, mainWindowHook, previousMainProc);
    if (left) keepModuleLoaded();
    hookedPlaylistWindow = hookedMainWindow = nullptr;
}

}  // namespace app
