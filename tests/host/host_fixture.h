// Shared by the stand-in host's tests: a host with a known playlist, and a subclass that
// records what reaches the main window before the host sees it, as a plug-in's hook would.
#ifndef GLYPHORA_TESTS_HOST_HOST_FIXTURE_H
#define GLYPHORA_TESTS_HOST_HOST_FIXTURE_H

#include <windows.h>

#include <string>
#include <vector>

#include "host/standin_host.h"

namespace hosttest {

inline std::vector<standin::PlaylistEntry> threeSongs() {
    return {{"Alpha Song", "C:\\Music\\alpha.mp3", 200},
            {"Beta Song", "C:\\Music\\beta.mp3", 95},
            {"Gamma Song", "C:\\Music\\gamma.mp3", -1}};
}

// Options for a host without plug-ins and with three songs.
inline standin::HostOptions quietOptions() {
    standin::HostOptions options;
    options.loadPlugins = false;
    options.playlist = threeSongs();
    return options;
}

inline LRESULT request(HWND window, WPARAM wParam, LPARAM id) { return SendMessageA(window, WM_USER, wParam, id); }

inline void command(HWND window, WORD id) { SendMessageA(window, WM_COMMAND, id, 0); }

// Records every WM_SETTEXT text and timer id on their way to the host, then passes them on;
// events() holds them in order with the WM_DISPLAYCHANGE messages, and windowTexts() what
// GetWindowTextA answered while each WM_SETTEXT was on its way.
class WindowSpy {
public:
    explicit WindowSpy(HWND window);
    ~WindowSpy();
    WindowSpy(const WindowSpy&) = delete;
    WindowSpy& operator=(const WindowSpy&) = delete;

    const std::vector<std::string>& texts() const { return texts_; }
    const std::vector<UINT_PTR>& timers() const { return timers_; }
    const std::vector<std::string>& events() const { return events_; }
    const std::vector<std::string>& windowTexts() const { return windowTexts_; }
    // WM_COMMAND and WM_SYSCOMMAND as "command <id> <notification code>" and
    // "syscommand <wParam>".
    const std::vector<std::string>& commands() const { return commands_; }
    // What request 105 mode 0 (the position) answered while each WM_SETTEXT was on its way.
    const std::vector<LRESULT>& positions() const { return positions_; }
    void clear() {
        commands_.clear();
        positions_.clear();
        texts_.clear();
        timers_.clear();
        events_.clear();
        windowTexts_.clear();
    }
    void swallowTimer(UINT_PTR id) { swallowed_ = id; }

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_;
    WNDPROC previous_;
    std::vector<std::string> texts_;
    std::vector<UINT_PTR> timers_;
    std::vector<std::string> events_;
    std::vector<std::string> windowTexts_;
    std::vector<std::string> commands_;
    std::vector<LRESULT> positions_;
    UINT_PTR swallowed_ = 0;
};

// The folder of the running test program.
std::string programDirectory();

}  // namespace hosttest

#endif
