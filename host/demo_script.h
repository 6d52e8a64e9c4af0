// The demo's scripted session: songs, pause, stop, double size, window-shade, a skin
// change through the Skin Browser and the time display, with screenshots of the main
// window written as BMP files along the way.
#ifndef GLYPHORA_HOST_DEMO_SCRIPT_H
#define GLYPHORA_HOST_DEMO_SCRIPT_H

#include <string>

#include "host/standin_host.h"

namespace standin {

// While it lives, every message box of this thread (a plug-in's) is answered with OK and
// reported on standard output, so that an unattended session never waits.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

private:
    HHOOK hook_;
};

// Runs the session inside the calling thread's message loop and returns the loop's exit
// code.
int runDemoSession(StandInHost& host, const std::string& screenshotDirectory);

// The same for a host from 2.50 on: a song, then another skin chosen in Preferences,
// which the host applies on its own a moment later.
int runPreferencesDemoSession(StandInHost& host, const std::string& screenshotDirectory);

}  // namespace standin

#endif
