// Display state shared by the skin loaders, the geometry, the title, the compositor
// and the time display. Owned by the plug-in's single state object.
#ifndef GLYPHORA_PLUGIN_DISPLAY_DISPLAY_STATE_H
#define GLYPHORA_PLUGIN_DISPLAY_DISPLAY_STATE_H

#include <windows.h>

namespace display {

struct DisplayState {
    bool doubleSize = false;
    bool windowShaded = false;
    bool displayActive = true;
    int displayBitsPerPixel = 0;
    bool timePanelClassRegistered = false;
    HWND timePanel = nullptr;
};

}  // namespace display

#endif
