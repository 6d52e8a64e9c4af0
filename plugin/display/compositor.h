// Transparent composition over the skin's picture, the title's drawing into the host's
// main window, the paint handling that restores it after the host has painted, and the
// invalidation of the plug-in's areas.
#ifndef GLYPHORA_PLUGIN_DISPLAY_COMPOSITOR_H
#define GLYPHORA_PLUGIN_DISPLAY_COMPOSITOR_H

#include <windows.h>

#include <cstdint>

#include "plugin/display/display_context.h"

namespace display {

inline RECT toRect(const DisplayArea& a) { return RECT{a.left, a.top, a.right(), a.bottom()}; }

// Where the picture under a composed image comes from.
enum class BackgroundArea {
    Title,           // mainSurface at the normal title area, 1:1
    Bitrate,         // mainSurface (111, 43) 16 x 7, stretched
    SampleRate,      // mainSurface (156, 43) 11 x 7, stretched
    TimeGrid,        // timeGrid at (0, 0), 1:1
    TitleDouble,     // normal title area of mainSurface, stretched
    TimeDisplay,     // mainSurface (48, 26) 52 x 14, stretched
    TimeGridDouble,  // timeGridDouble at (0, 0), 1:1
};

// What composeTransparent lays an image over, and whether the image first gets a
// one-pixel shadow: the info fields' and the digits' shadow (ShadowInfo). The title has
// its shadow in its strip; a title background with a shadow draws nothing.
struct Background {
    BackgroundArea area = BackgroundArea::Title;
    bool shadow = false;
};

// Lays the w x h source area at (sx, sy) over the code's background, source pixels
// equal to key showing the background, and copies the result to dst at (x, y). Shadow
// codes give the opaque pixels a one-pixel shadow below and to the right in the result;
// the source is only read. dst and src may be the same context. A 32-bit source is read
// in place and must be bottom-up (createSourceImage32); any other is copied first. A
// title strip of the state read in place is composed once per picture, key and colours
// (KeyedStrip), and then only its spans are swept.
// Returns 0 when either context is missing or the background takes no shadow.
int composeTransparent(const DisplayContext& c, HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy,
                       COLORREF key, Background background);

// Lays the w x h area at column sx of a strip's coverage over the code's background
// (no shadow): a smoothed glyph edge blends with the background itself. With its
// spans found, the columns no span reaches are copied from the background. Returns 0,
// drawing nothing, when the area is not wholly inside the strip or there is no work image.
int composeCoverage(const DisplayContext& c, HDC dst, int x, int y, int w, int h, const StripCoverage& strip, int sx,
                    Background background);

// Finds the strip's covered spans (StripCoverage::spans) once its coverage is complete.
void findCoverageSpans(StripCoverage& strip);

// The title strip of the current size.
const handles::Surface& currentTitleStrip(const DisplayContext& c);

// What composeTitleImage leaves for the title area: the work image, the strip as it is
// (opaque, or transparent without a work image), or nothing.
enum class TitleImage { Composed, Strip, None };

// All of the title's composition from strip column offset that needs no destination:
// done before the window's context is taken, so that the context is held only for the
// copy (copyTitle). The work image holds it, from its first row, until the next
// composition.
TitleImage composeTitleImage(const DisplayContext& c, int offset);

// What composeTitleImage left, into the title area of dst.
void copyTitle(const DisplayContext& c, HDC dst, TitleImage image, int offset);

// The visible window of the current size's title strip, from strip column offset, into
// the title area of dst (the main window's context, or a copy of the window).
void composeTitle(const DisplayContext& c, HDC dst, int offset);

// composeTitle into the main window; the window's context is taken only for the copy.
void drawTitle(const DisplayContext& c, int offset);

// A 32-bit top-down DIB section; *bits receives its pixels (0x00RRGGBB).
HBITMAP createImage32(int width, int height, uint32_t** bits);

// A 32-bit bottom-up DIB section: a source composeTransparent reads in place.
HBITMAP createSourceImage32(int width, int height);

// A 32-bit DIB section, bottom-up for a positive height, top-down for a negative one.
HBITMAP createDib32(int width, int height, uint32_t** bits);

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
