/*
 * Records the messages that reach a window before its own procedure handles them, and finds the
 * running program's folder. Constructing a spy subclasses the window and destroying it puts the
 * previous procedure back. The static callback finds its object through one file-wide pointer, so
 * only the spy constructed last records.
 */
#include "tests/host/host_fixture.h"

namespace hosttest {

namespace {
WindowSpy* activeSpy = nullptr;
}

WindowSpy::WindowSpy(HWND window) : window_(window) {
    activeSpy = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowSpy::proc)));
}

WindowSpy::~WindowSpy() {
    if (IsWindow(window_)) SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    if (activeSpy == this) activeSpy = nullptr;
}

LRESULT CALLBACK WindowSpy::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSpy* spy = activeSpy;
    if (!spy) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_SETTEXT && lParam) {
        spy->texts_.push_back(reinterpret_cast<const char*>(lParam));
        spy->events_.push_back(std::string("text ") + reinterpret_cast<const char*>(lParam));
        char shown[512] = {};
        // The message has not been passed on yet, so this reads the title from before the change;
        // the query itself comes back through proc as another message.
        GetWindowTextA(window, shown, sizeof shown);
        spy->windowTexts_.push_back(shown);
        spy->positions_.push_back(SendMessageA(window, WM_USER, 0, 105));
    }
    if (message == WM_COMMAND)
        spy->commands_.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
    if (message == WM_SYSCOMMAND) spy->commands_.push_back("syscommand " + std::to_string(wParam));
    if (message == WM_DISPLAYCHANGE) spy->events_.push_back("display change " + std::to_string(wParam));
    if (message == WM_TIMER) {
        spy->timers_.push_back(wParam);
        spy->events_.push_back("timer " + std::to_string(wParam));
        // Returning here keeps the tick from the previous procedure, so it is recorded but the
        // host never acts on it.
        if (wParam == spy->swallowed_) return 0;
    }
    return CallWindowProcA(spy->previous_, window, message, wParam, lParam);
}

std::string programDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string text(path);
    return text.substr(0, text.find_last_of('\\'));
}

}  // namespace hosttest
