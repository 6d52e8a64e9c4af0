// The main window: its messages, the requests plug-ins send, the commands, keys and mouse.
#include "host/standin_internal.h"

#include <string.h>

#include <algorithm>

#include "common/win32/dib.h"

namespace standin {

using namespace internal;

namespace {

// The time display's click area in window-shade mode (Ui.cpp:187-189), at normal size.
constexpr ClickArea kShadeTimeClickArea = {129, 3, 157, 9};
// Where a right click opens the time display's menu, at normal size (main_mouse.cpp:
// 125-127): x 36-95, y 26-38; in window-shade mode x 129-156, y 3-8.
constexpr ClickArea kTimeMenuArea = {36, 26, 95, 38};
constexpr ClickArea kShadeTimeMenuArea = {129, 3, 156, 8};
// Where Alt+W moves the main window when it closes it (Main.h OFFSCREEN_Y_POS).
constexpr int kOffscreenY = -30000;

}  // namespace

LRESULT CALLBACK StandInHost::mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        attachHost(window, lParam);
        if (StandInHost* self = hostOf(window)) self->mainWindow_ = window;
    }
    StandInHost* self = hostOf(window);
    if (!self || self->mainWindow_ != window) return DefWindowProcA(window, message, wParam, lParam);
    return self->onMainMessage(message, wParam, lParam);
}

LRESULT StandInHost::onMainMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = mainWindow_;
    switch (message) {
    case WM_USER:
        return onRequest(wParam, lParam);
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!data || data->dwData != winamp::kRequestPlayFile || !data->lpData) break;
        appendFile(std::string(static_cast<const char*>(data->lpData),
                               strnlen(static_cast<const char*>(data->lpData), data->cbData)));
        return TRUE;
    }
    case kMessageEndOfFile:
        if (state_ == PlayState::Stopped && currentIndex_ + 1 < static_cast<int>(playlist_.size())) {
            startSong(currentIndex_ + 1, false);
        } else if (state_ == PlayState::Stopped) {
            updateTitle();
        }
        return 0;
    case WM_TIMER:
        onTimer(wParam);
        return 0;
    case WM_PAINT:
        onPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
        onKeyDown(wParam, false);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == 'S' || wParam == '3' || wParam == 'W') {
            onKeyDown(wParam, true);
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (wParam == 's' || wParam == 'S' || wParam == '3' || wParam == 'w' || wParam == 'W') return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a double click is a second button-down
        onLeftButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONUP:
        onLeftButtonUp();
        return 0;
    case WM_MOUSEMOVE:
        if (volumeDragged_) dragVolume(static_cast<short>(LOWORD(lParam)));
        return 0;
    case WM_CAPTURECHANGED:
        mouseCaptured_ = false;
        volumeDragged_ = false;  // the slider lets go without a button-up
        return 0;
    case WM_GETTEXT:
        if (reportsAtLeast(kVersionWinamp5)) return onGetText(wParam, reinterpret_cast<char*>(lParam));
        break;
    case WM_DISPLAYCHANGE:
        // wParam 0: the host's own skin change (applySkin); otherwise a new screen mode.
        // The window's shape follows 250 ms later (main_display.cpp:103, timer 101 ->
        // set_aot in main_timer.cpp:29-35).
        if (wParam == 0) loadSkinPictures();
        SetTimer(window, kShapeTimer, kShapeDelayMs, nullptr);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED) onRestored();
        break;
    case WM_SYSCOMMAND:
        // An item of the main menu chosen in the system menu.
        if (wParam < 0xF000 && onCommand(static_cast<WORD>(wParam))) return 0;
        break;
    case WM_RBUTTONUP:
        onRightButtonUp(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_INITMENU:
        ++initMenuCount_;
        lastInitMenu_ = reinterpret_cast<HMENU>(wParam);
        return 0;
    case WM_ACTIVATE:
        onActivate(window, wParam, lParam);
        break;
    case WM_CLOSE:
        // This runs inside the plug-ins' hooks: their libraries stay loaded until
        // shutdown() is called from outside any window procedure.
        closeWindows();
        if (options_.quitOnClose) PostQuitMessage(0);
        return 0;
    case WM_DESTROY:
        KillTimer(window, winamp::kTimerTitleTicker);
        KillTimer(window, kTitleRestoreTimer);
        KillTimer(window, kDisplayTimer);
        KillTimer(window, kClockTimer);
        KillTimer(window, kShapeTimer);
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (mainWindow_ == window) mainWindow_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT StandInHost::onRequest(WPARAM wParam, LPARAM id) {
    LRESULT result = 0;
    switch (id) {
    case winamp::kRequestVersion:
        result = options_.version;
        break;
    case winamp::kRequestPlayingState:
        // FRONTEND.H IPC_ISPLAYING: 1 playing, 3 paused, 0 not playing (nor while a song
        // is opened, before its playing flag).
        if (state_ != PlayState::Stopped && !opening_) result = state_ == PlayState::Paused ? 3 : 1;
        break;
    case winamp::kRequestPosition:
        if (wParam == 0)
            result = state_ == PlayState::Stopped || opening_ ? -1 : positionMs_;
        else if (wParam == 1 && (state_ == PlayState::Stopped || opening_))
            result = reportsAtLeast(kVersionWinamp5) ? lengthSeconds() : -1;
        else if (wParam == 1)
            result = lengthKnown_ ? lengthSeconds() : -1;
        break;
    case winamp::kRequestDeletePlaylist:
        result = deletePlaylist();
        break;
    case winamp::kRequestStartPlay:
        startSong(currentIndex_, true);
        result = 1;
        break;
    case winamp::kRequestListLength:
        result = static_cast<LRESULT>(playlist_.size());
        break;
    case winamp::kRequestListPosition:
        if (reportsAtLeast(kVersionListPosition)) result = currentIndex_;
        break;
    case winamp::kRequestEntryPath:
    case winamp::kRequestEntryTitle:
        // Pointers into the host, valid until the playlist changes.
        if (reportsAtLeast(kVersionEntryRequests) && wParam < playlist_.size()) {
            const PlaylistEntry& entry = playlist_[wParam];
            result =
                reinterpret_cast<LRESULT>(id == winamp::kRequestEntryPath ? entry.path.c_str() : entry.title.c_str());
        }
        break;
    case winamp::kRequestSkinDirectory:
        // Only plug-ins can ask: the buffer is an address in the host's own process.
        if (!reportsAtLeast(kVersionZipSkins)) break;
        if (char* buffer = reinterpret_cast<char*>(wParam)) lstrcpynA(buffer, skinDirectory_.c_str(), MAX_PATH);
        if (reportsAtLeast(kVersionWinamp5)) result = reinterpret_cast<LRESULT>(currentSkin_.c_str());
        break;
    case winamp::kRequestWritePlaylist:
        writePlaylistFile();
        result = playlist_.empty() && reportsAtLeast(kVersionWinamp5) ? -1 : currentIndex_;
        break;
    default:
        break;
    }
    requests_.push_back({wParam, id, result});
    return result;
}

bool StandInHost::onCommand(WORD id) {
    commands_.push_back(id);
    switch (id) {
    case winamp::kCommandPlay:
        play();
        break;
    case winamp::kCommandPause:
        pause();
        break;
    case winamp::kCommandStop:
        stop();
        break;
    case winamp::kCommandVolumeUp:
    case winamp::kCommandVolumeDown: {
        volume_ =
            id == winamp::kCommandVolumeUp ? std::min(255, volume_ + kVolumeStep) : std::max(0, volume_ - kVolumeStep);
        showVolume(5);
        break;
    }
    case winamp::kCommandBack5s:
        if (!options_.cannotSeek && state_ != PlayState::Stopped) setPositionMs(std::max(0, positionMs_ - kBackStepMs));
        break;
    case kCommandPrevious:
        changeIndex(currentIndex_ - 1);
        break;
    case kCommandNext:
        changeIndex(currentIndex_ + 1);
        break;
    case kCommandDoubleSize:
        setDoubleSize(!doubleSize_);
        break;
    case kCommandWindowShade:
    case kCommandWindowShadeGlobal:  // the window in front; the stand-in's editor has no shade
        setWindowShade(!windowShade_);
        sendTimeRedraw();
        break;
    case kCommandMainWindow:
        toggleMainWindowOpen();
        break;
    case kCommandToggleTime:
        toggleTimeMode();
        break;
    case kCommandTimeElapsed:
    case kCommandTimeRemaining:
        setTimeMode(id == kCommandTimeRemaining ? 1 : 0);
        break;
    case kCommandRefreshSkin:
        if (mainWindow_) {
            SendMessageA(mainWindow_, WM_DISPLAYCHANGE, 0, 0);
            UpdateWindow(mainWindow_);
        }
        break;
    case kCommandSkinBrowser:
        openSkinBrowser();
        break;
    case kCommandFileInfo:
        openFileInfo(currentIndex_);
        break;
    case kCommandJumpToFile:
        openJumpToFile();
        break;
    case winamp::kCommandAbout:
        break;
    default:
        return false;
    }
    return true;
}

void StandInHost::onTimer(UINT_PTR id) {
    ++timerCounts_[id];
    if (id == winamp::kTimerTitleTicker) {
        if (volumeDragged_) return;
        std::string line = playlist_.empty() ? displayLine() : songLine();
        bool scrolls = static_cast<int>(line.size()) > kTitleChars;
        if (scrolls) tickerOffset_ = (tickerOffset_ + 1) % static_cast<int>(line.size() + 5);
        drawSongName();
    } else if (id == winamp::kTimerTimeRedraw) {
        drawDirect(kTimeArea);
    } else if (id == kDisplayTimer) {
        onDisplayTimer();
    } else if (id == kTitleRestoreTimer) {
        KillTimer(mainWindow_, kTitleRestoreTimer);
        restoreTitleDisplay();
    } else if (id == kClockTimer) {
        tickWallClock();
    } else if (id == kShapeTimer) {
        KillTimer(mainWindow_, kShapeTimer);
        applyRegion();
    }
}

int StandInHost::timerCount(UINT_PTR id) const {
    auto it = timerCounts_.find(id);
    return it == timerCounts_.end() ? 0 : it->second;
}

void StandInHost::onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RgbImage frame = renderFrame();
    // Window-shade mode shows the top rows only; the DIB holds exactly the rows shown, so
    // that the source rectangle is the whole DIB whatever the row-order conventions.
    int rows = windowShade_ ? winamp::kShadeHeight : frame.height;
    std::vector<uint32_t> bgrx(static_cast<size_t>(frame.width) * rows);
    for (size_t i = 0; i < bgrx.size(); ++i) {
        uint32_t v = frame.pixels[i];
        bgrx[i] = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    }
    BITMAPINFO header = win32::topDownBitmapInfo(frame.width, rows);
    int scale = doubleSize_ ? 2 : 1;
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, frame.width * scale, rows * scale, 0, 0, frame.width, rows, bgrx.data(), &header,
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    EndPaint(window, &paint);
}

RgbImage StandInHost::renderFrame() const {
    DisplayContent content;
    std::string line = displayLine();
    if (static_cast<int>(line.size()) > kTitleChars) {
        std::string loop = line + "  ***";
        loop += loop;
        content.titleLine = loop.substr(static_cast<size_t>(tickerOffset_) % (line.size() + 5), kTitleChars);
    } else {
        content.titleLine = line;
    }
    if (state_ != PlayState::Stopped) {
        int elapsed = positionMs_ / 1000;
        int length = lengthSeconds();
        content.showTime = !timeBlanked_;
        content.timeSeconds = elapsed;
        if (timeLeftMode_ && length >= 0) {
            content.timeSeconds = std::max(0, length - elapsed);
            content.timeNegative = true;
        }
        content.showInfo = true;
        content.kbps = kbps_;
        content.khz = kDefaultKhz;
    }
    return renderMainWindow(skin_, content);
}

void StandInHost::onKeyDown(WPARAM key, bool alt) {
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (alt) {
        // Accelerators of the main table (Alt+S, Alt+3) and of the global one (Alt+W),
        // Winamp.rc IDR_ACCELERATOR_MAIN / IDR_ACCELERATOR_GLOBAL.
        if (key == 'S') sendAccelerator(kCommandSkinBrowser);
        if (key == '3') sendAccelerator(kCommandFileInfo);
        if (key == 'W') sendAccelerator(kCommandMainWindow);
        return;
    }
    // The main window's accelerator table (Winamp.rc): each key arrives as a command.
    struct Accelerator {
        WPARAM key;
        bool control;
        WORD command;
    };
    static const Accelerator table[] = {
        {'D', true, kCommandDoubleSize},
        {'W', true, kCommandWindowShadeGlobal},
        {'T', true, kCommandToggleTime},
        {'X', false, winamp::kCommandPlay},
        {'C', false, winamp::kCommandPause},
        {'V', false, winamp::kCommandStop},
        {'Z', false, kCommandPrevious},
        {'B', false, kCommandNext},
        {'J', false, kCommandJumpToFile},
        {VK_UP, false, winamp::kCommandVolumeUp},
        {VK_DOWN, false, winamp::kCommandVolumeDown},
        {VK_LEFT, false, winamp::kCommandBack5s},
        {VK_F5, false, kCommandRefreshSkin},
    };
    for (const Accelerator& a : table) {
        if (a.key == key && a.control == control) {
            sendAccelerator(a.command);
            return;
        }
    }
}

// The button-down captures the mouse and flips elapsed / remaining time when it lies on
// the time display, wherever the button is released afterwards.
void StandInHost::onLeftButtonDown(int x, int y) {
    SetCapture(mainWindow_);
    mouseCaptured_ = GetCapture() == mainWindow_;
    if (inVolumeSlider(x, y)) {
        int scale = doubleSize_ ? 2 : 1;
        int knob = 107 + volume_ * 51 / 255;
        volumeGrip_ = x / scale >= knob && x / scale < knob + 15 ? x / scale - knob : 7;
        volumeDragged_ = true;
        dragVolume(x);
        return;
    }
    bool inside = false;
    if (windowShade_) {
        int scale = doubleSize_ ? 2 : 1;
        inside = kShadeTimeClickArea.contains(x / scale, y / scale);
    } else {
        inside = (doubleSize_ ? kTimeClickAreaDouble : kTimeClickArea).contains(x, y);
    }
    if (inside) toggleTimeMode();
}

void StandInHost::onLeftButtonUp() {
    if (volumeDragged_) {
        volumeDragged_ = false;
        drawSongName();
    }
    if (mouseCaptured_) ReleaseCapture();
    mouseCaptured_ = false;
}

// The mode stays in memory until the host exits.
void StandInHost::toggleTimeMode() { setTimeMode(timeLeftMode_ ? 0 : 1); }

void StandInHost::setTimeMode(int mode) {
    timeLeftMode_ = mode;
    sendTimeRedraw();
}

LRESULT StandInHost::onGetText(WPARAM size, char* text) const {
    if (!text || size == 0) return 0;
    size_t count = std::min(lastTitleSet_.size(), static_cast<size_t>(size) - 1);
    memcpy(text, lastTitleSet_.data(), count);
    text[count] = '\0';
    return static_cast<LRESULT>(count);
}

// Over the time display the time menu opens, elsewhere the main menu; at the mouse's
// place, not the message's (main_mouse.cpp:26-33, 125-130, 191).
void StandInHost::onRightButtonUp(int x, int y) {
    int scale = doubleSize_ ? 2 : 1;
    const ClickArea& timeArea = windowShade_ ? kShadeTimeMenuArea : kTimeMenuArea;
    POINT point;
    GetCursorPos(&point);
    if (timeArea.contains(x / scale, y / scale)) {
        showTimeMenu(point);
        return;
    }
    if (HMENU menu = mainMenu())
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, mainWindow_, nullptr);
}

// The time display's menu (Winamp.rc, the main menu's "Time" items), with the mode in
// effect checked; the item chosen arrives as WM_COMMAND.
void StandInHost::showTimeMenu(POINT at) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING | (timeLeftMode_ ? MF_UNCHECKED : MF_CHECKED), kCommandTimeElapsed,
                "Time &elapsed\tCtrl+T toggles");
    AppendMenuA(menu, MF_STRING | (timeLeftMode_ ? MF_CHECKED : MF_UNCHECKED), kCommandTimeRemaining,
                "Time re&maining\tCtrl+T toggles");
    ++timeMenuCount_;
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, mainWindow_, nullptr);
    DestroyMenu(menu);
}

// Every SIZE_RESTORED (a restore from minimised, and any size change of a window that is
// not minimised): the time drawn at once through timer 42, the window brought to the front
// and its place in the z-order set again (main_wndproc.cpp:90-113; set_aot with "always on
// top" off puts it among the normal windows).
void StandInHost::onRestored() {
    sendTimeRedraw();
    // On the window already in front this changes nothing on Windows; Wine would raise
    // it over the windows it owns.
    if (GetForegroundWindow() != mainWindow_) SetForegroundWindow(mainWindow_);
    applyRegion();
    // HWND_NOTOPMOST changes nothing for a window that is not topmost: only then is it
    // passed on (Wine would raise the window above the windows it owns).
    if (GetWindowLongPtrA(mainWindow_, GWL_EXSTYLE) & WS_EX_TOPMOST)
        SetWindowPos(mainWindow_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Alt+W closes the main window by moving it off the screens, and opens it again
// (main_command.cpp:414-430, main.cpp:1033-1038 MoveOffscreen). Where it goes back to is
// not in the sources read: the stand-in puts it where it was.
void StandInHost::toggleMainWindowOpen() {
    RECT r;
    GetWindowRect(mainWindow_, &r);
    mainWindowOpen_ = !mainWindowOpen_;
    if (!mainWindowOpen_) openPosition_ = {r.left, r.top};
    int y = mainWindowOpen_ ? openPosition_.y : kOffscreenY;
    int x = mainWindowOpen_ ? openPosition_.x : r.left;
    SetWindowPos(mainWindow_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

void StandInHost::minimize() {
    if (mainWindow_) SendMessageA(mainWindow_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void StandInHost::restore() {
    if (mainWindow_) SendMessageA(mainWindow_, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void StandInHost::onActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    activations_.push_back({window, LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
}

std::string StandInHost::windowTitle() const {
    char text[2048] = {};
    if (mainWindow_) GetWindowTextA(mainWindow_, text, sizeof text);
    return text;
}

void StandInHost::clearObservations() {
    commands_.clear();
    requests_.clear();
    activations_.clear();
    timerCounts_.clear();
    initMenuCount_ = 0;
    lastInitMenu_ = nullptr;
}

void StandInHost::sendCommand(WORD id) const {
    if (mainWindow_) SendMessageA(mainWindow_, WM_COMMAND, id, 0);
}

void StandInHost::sendAccelerator(WORD id) const {
    if (mainWindow_) SendMessageA(mainWindow_, WM_COMMAND, MAKEWPARAM(id, 1), 0);
}

void StandInHost::setStreamTitle(const std::string& title) {
    if (playlist_.empty()) return;
    playlist_[static_cast<size_t>(currentIndex_)].title = title;
    captionDue_ = true;
}

}  // namespace standin
