// The skin's bitmaps: the drawing surfaces that hold them, the four skin-file loaders,
// the host's default text colours and the choice of the transparency key.
#ifndef GLYPHORA_PLUGIN_DISPLAY_SKIN_BITMAPS_H
#define GLYPHORA_PLUGIN_DISPLAY_SKIN_BITMAPS_H

#include <windows.h>

#include "plugin/core/settings.h"
#include "plugin/display/display_context.h"
#include "plugin/display/display_state.h"

namespace display {

// Every surface, in the pixel format of the mode (compatible: screen-compatible work
// surfaces). Once per plug-in run; false when any could not be created.
bool createDisplaySurfaces(DisplayState& state, HWND mainWindow, bool compatible);
// Each surface gets its original bitmap back, then its DC and our bitmap go.
void destroyDisplaySurfaces(DisplayState& state);

// text.bmp: the six title colours and the text background into the effective copy.
int loadTextColours(const DisplayContext& c, const char* path);
// main.bmp into mainSurface; in normal mode also the time grids' backgrounds.
int loadMainBitmap(const DisplayContext& c, const char* path);
// nums_ex.bmp or numbers.bmp: the digit surfaces and, in normal mode, the digits
// composed over the time grids.
int loadDigitBitmap(const DisplayContext& c, const char* path);
// The host's text bitmap into the registry copy. A host without it gets white text on
// black (key 000080) and 0 is returned.
int loadDefaultTextColours(const DisplayContext& c);

// KeyColour of the effective copy: the first candidate no compared colour is near.
void chooseKeyColour(settings::FontSettings& effective, bool compatible);

// Pixels of the rectangle equal to colour become key (left/top inclusive,
// right/bottom exclusive), row by row.
void replaceColourInRect(HDC surface, COLORREF colour, const RECT& rect, COLORREF key);

}  // namespace display

#endif
