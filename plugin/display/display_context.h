// What the display operations work on: the display state, the settings (both
// FontSettings copies among them) and the host's main window. The plug-in's state
// object hands one of these to each call.
#ifndef GLYPHORA_PLUGIN_DISPLAY_DISPLAY_CONTEXT_H
#define GLYPHORA_PLUGIN_DISPLAY_DISPLAY_CONTEXT_H

#include <windows.h>

#include "plugin/core/settings.h"
#include "plugin/display/display_state.h"

namespace display {

struct DisplayContext {
    DisplayState& state;
    settings::PluginSettings& settings;
    HWND mainWindow;

    settings::FontSettings& effective() const { return settings.effectiveFonts; }
    const SizeGeometry& currentGeometry() const { return state.geometry.forSize(state.doubleSize); }
};

}  // namespace display

#endif
