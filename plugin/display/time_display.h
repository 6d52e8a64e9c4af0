// The time digits in the TimePanel (a small window of the plug-in's own over the host's
// time display), the time step of the display tick, and the transparent bitrate and
// sample-rate fields.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TIME_DISPLAY_H
#define GLYPHORA_PLUGIN_DISPLAY_TIME_DISPLAY_H

#include <windows.h>

#include "plugin/display/display_state.h"
#include "plugin/display/time_state.h"

namespace core {
struct PluginState;
}

namespace display {

constexpr const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";

// Once at start-up; sets DisplayState::timePanelClassRegistered. Returns 1 or 0.
int registerTimePanelClass(core::PluginState& s);
// The panel over the host's time display of the current size, visible only when the
// main window is at least 116 high; its background is painted. Returns 1 or 0.
int createTimePanel(core::PluginState& s);
// main.bmp's time area into the whole panel. Returns 0 when there is no panel.
int paintTimePanelBackground(core::PluginState& s);
// The four digits m m s s of seconds; a negative value blanks the panel.
void drawTime(core::PluginState& s, int seconds);
// The time step of the display tick. False when skipped (no TimePanel); otherwise the
// position in whole seconds is stored in positionSeconds.
bool timeStep(core::PluginState& s, int& positionSeconds);
// After a host paint: the host-drawn bitrate and sample-rate digits over main.bmp.
void drawInfoFields(core::PluginState& s);

// The digit values shown for a number of seconds: the first four characters of
// "%02d%02d" of minutes and seconds.
void timeDigits(int seconds, int digits[4]);

// The work that skin changes and paints hand to the time and info displays.
class TimeDisplayHooks : public DisplayHooks {
public:
    explicit TimeDisplayHooks(core::PluginState& s) : s_(s) {}
    void createTimePanel() override;
    void paintTimePanelBackground() override;
    void drawInfoFields() override;

private:
    core::PluginState& s_;
};

}  // namespace display

#endif
