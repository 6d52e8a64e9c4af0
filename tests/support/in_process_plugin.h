// The plug-in linked into the test program and started against a stand-in host the way
// the host starts it, so that tests can look at its state while it runs.
#ifndef GLYPHORA_TESTS_SUPPORT_IN_PROCESS_PLUGIN_H
#define GLYPHORA_TESTS_SUPPORT_IN_PROCESS_PLUGIN_H

#include <windows.h>

#include "host/standin_host.h"
#include "plugin/app/plugin_state.h"
#include "plugin/core/winamp_interface.h"

extern "C" winamp::GeneralPurposePlugin* winampGetGeneralPurposePlugin();

namespace testsupport {

class InProcessPlugin {
public:
    explicit InProcessPlugin(standin::StandInHost& host) : descriptor_(winampGetGeneralPurposePlugin()) {
        descriptor_->parent = host.mainWindow();
        descriptor_->instance = GetModuleHandleA(nullptr);
        initResult_ = descriptor_->init();
    }
    ~InProcessPlugin() { quit(); }
    InProcessPlugin(const InProcessPlugin&) = delete;
    InProcessPlugin& operator=(const InProcessPlugin&) = delete;

    void quit() {
        if (!quit_) descriptor_->quit();
        quit_ = true;
    }
    int initResult() const { return initResult_; }
    winamp::GeneralPurposePlugin* descriptor() const { return descriptor_; }
    app::PluginState& state() const { return *app::state(); }

private:
    winamp::GeneralPurposePlugin* descriptor_;
    int initResult_ = -1;
    bool quit_ = false;
};

// Options for a host that loads nothing itself, with three songs.
inline standin::HostOptions hostOptions() {
    standin::HostOptions options;
    options.loadPlugins = false;
    options.playlist = {{"Alpha Song", "C:\\Music\\alpha.mp3", 200},
                        {"Beta Song", "C:\\Music\\beta.mp3", 95},
                        {"Gamma Song", "C:\\Music\\gamma.mp3", -1}};
    return options;
}

inline WNDPROC windowProc(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

}  // namespace testsupport

#endif
