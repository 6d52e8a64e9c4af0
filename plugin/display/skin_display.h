// Applying a skin to the displays, and the displays' reactions to the main window
// being moved, resized and to a change of the screen's colour depth.
#ifndef GLYPHORA_PLUGIN_DISPLAY_SKIN_DISPLAY_H
#define GLYPHORA_PLUGIN_DISPLAY_SKIN_DISPLAY_H

#include <windows.h>

#include "plugin/display/display_context.h"

namespace display {

// Applies the current skin (settings.skinName below settings.skinsDirectory) to the
// effective FontSettings, the surfaces, the TimePanel and the geometry; with reread
// the registry's font settings are read first. Draws nothing.
void reloadSkinDisplay(const DisplayContext& c, bool reread);

// WM_MOVE: x and y are the client origin's signed screen coordinates.
void onMainWindowMove(const DisplayContext& c, int x, int y);
// WM_SIZE: client width and height.
void onMainWindowSize(const DisplayContext& c, int width, int height);
// WM_DISPLAYCHANGE: wParam, the new bits per pixel (0 keeps the last known value).
void onDisplayChange(DisplayState& state, WPARAM bitsPerPixel);

// Destroys the TimePanel window, if any, and forgets it.
void destroyTimePanel(DisplayState& state);
// The panel takes the part of the main window's shape (a skin's region.txt) that lies
// over it, so that the desktop shows where the window has none; done only when it changed.
void shapeTimePanel(const DisplayContext& c);

}  // namespace display

#endif
