// Transparent composition over the skin's picture, the title's drawing into the host's
// main window, the paint handling that restores it after the host has painted, and the
// invalidation of the plug-in's areas.
#ifndef GLYPHORA_PLUGIN_DISPLAY_COMPOSITOR_H
#define GLYPHORA_PLUGIN_DISPLAY_COMPOSITOR_H

#include <windows.h>

#include "plugin/display/display_context.h"

namespace display {

// Background codes of composeTransparent. An even code from the shadow set first gives
// the image a one-pixel shadow, then continues as the odd code below it.
constexpr int kBackgroundTitle = 0;          // mainSurface at the normal title area, 1:1
constexpr int kBackgroundBitrate = 1;        // mainSurface (111, 43) 16 x 7, stretched
constexpr int kBackgroundSampleRate = 3;     // mainSurface (156, 43) 11 x 7, stretched
constexpr int kBackgroundTimeGrid = 5;       // timeGrid at (0, 0), 1:1
constexpr int kBackgroundTitleDouble = 7;    // normal title area of mainSurface, stretched
constexpr int kBackgroundTimeDisplay = 9;    // mainSurface (48, 26) 52 x 14, stretched
constexpr int kBackgroundTimeGridDouble = 13;  // timeGridDouble at (0, 0), 1:1

// What ShadowInfo adds to a base code: any non-zero value asks for the shadow.
inline int shadowCodeStep(int shadowInfo) { return shadowInfo ? 1 : 0; }

// Lays the w x h source area at (sx, sy) over the code's background, source pixels
// equal to key showing the background, and copies the result to dst at (x, y). Shadow
// codes rewrite the source area in place. dst and src may be the same context.
// Returns 0 when either context is missing or the code has no background.
int composeTransparent(const DisplayContext& c, HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy,
                       COLORREF key, int code);

// The visible window of the current size's title strip, from strip column offset, into
// the title area of the main window.
void drawTitle(const DisplayContext& c, int offset);

// WM_PAINT of the main window: the host paints first (through hostProcedure), then the
// plug-in redraws the title and the info fields that the update rectangle touches.
LRESULT onMainWindowPaint(const DisplayContext& c, WNDPROC hostProcedure, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam);

void invalidateTitle(const DisplayContext& c);
void invalidateInfoFields(const DisplayContext& c);

// Covers the title area on screen with the title's background and no text.
void eraseTitleArea(const DisplayContext& c);

}  // namespace display

#endif
