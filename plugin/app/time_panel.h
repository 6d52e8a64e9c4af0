// The TimePanel: a small window of the plug-in's own over the host's time display, in
// which the time digits are drawn. Its class, its creation and its procedure live here
// because the panel acts on the whole plug-in (a click toggles the host's time mode).
#ifndef GLYPHORA_PLUGIN_APP_TIME_PANEL_H
#define GLYPHORA_PLUGIN_APP_TIME_PANEL_H

#include <windows.h>

#include "plugin/display/display_state.h"

namespace app {

struct PluginState;

constexpr const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";

// Once at start-up; sets DisplayState::timePanelClassRegistered. Returns 1 or 0.
int registerTimePanelClass(PluginState& s);
// Quit: destroys a panel left and unregisters the class, so that no window of it
// outlives the plug-in's code and the next load can register it again.
void unregisterTimePanelClass(PluginState& s);
// The panel over the host's time display of the current size, visible only when the
// main window is at least 116 high; its background is painted. Returns 1 or 0.
int createTimePanel(PluginState& s);
// main.bmp's time area into the whole panel. Returns 0 when there is no panel.
int paintTimePanelBackground(PluginState& s);
// The time step of the display tick (see display::timeStep).
bool timeStep(PluginState& s, int& positionSeconds);

// The work that skin changes and paints hand to the time and info displays.
class StateTimePanelOwner : public display::TimePanelOwner {
public:
    explicit StateTimePanelOwner(PluginState& s) : s_(s) {}
    void createTimePanel() override;
    void paintTimePanelBackground() override;

private:
    PluginState& s_;
};

}  // namespace app

#endif
