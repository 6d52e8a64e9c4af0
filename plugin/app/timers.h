// Every timer of the plug-in: the ids, and one owner that starts and stops a timer and
// knows whether it runs. The main window's timers arrive through the hook; the Database
// Builder's through the Skin Browser's list.
#ifndef GLYPHORA_PLUGIN_APP_TIMERS_H
#define GLYPHORA_PLUGIN_APP_TIMERS_H

#include <windows.h>

namespace app {

constexpr UINT_PTR kTimerDisplayTick = 1040;
constexpr UINT_PTR kTimerStartupLookUp = 1041;
constexpr UINT_PTR kTimerSkinChangeLookUp = 1042;
constexpr UINT_PTR kTimerVorizEzove = 1044;
constexpr UINT_PTR kTimerBuilder = 1045;
constexpr UINT kDisplayTickMs = 200;
// Timers come after the paint the host's skin change asked for: the shortest delay is
// enough for the new skin to be on screen.
constexpr UINT kSkinChangeLookUpMs = 10;

class PluginTimer {
public:
    explicit PluginTimer(UINT_PTR id) : id_(id) {}
    PluginTimer(const PluginTimer&) = delete;
    PluginTimer& operator=(const PluginTimer&) = delete;

    // (Re)arms the timer on window; false when the system refused it.
    bool start(HWND window, UINT periodMs) {
        stop();
        running_ = SetTimer(window, id_, periodMs, nullptr) != 0;
        if (running_) window_ = window;
        return running_;
    }
    void stop() {
        if (running_) KillTimer(window_, id_);
        running_ = false;
        window_ = nullptr;
    }
    bool running() const { return running_; }
    UINT_PTR id() const { return id_; }

private:
    UINT_PTR id_;
    HWND window_ = nullptr;
    bool running_ = false;
};

}  // namespace app

#endif
