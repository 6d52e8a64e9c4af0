// Display state shared by the skin loaders, the geometry, the title, the compositor
// and the time display. Owned by the plug-in's single state object.
#ifndef GLYPHORA_PLUGIN_DISPLAY_DISPLAY_STATE_H
#define GLYPHORA_PLUGIN_DISPLAY_DISPLAY_STATE_H

#include <windows.h>

#include <cstdint>

#include "plugin/core/handles.h"
#include "plugin/display/display_geometry.h"

namespace display {

// The title's scroll position: the strip column shown at the title area's left edge.
struct ScrollState {
    int offset = 0;
    bool forward = true;
    int tickCounter = 0;
};

// Work of the title and time displays that skin changes and paints set off. The owner
// of those displays installs an implementation in DisplayState::hooks; without one
// the calls are skipped.
class DisplayHooks {
public:
    // A skin wants the time digits over its picture and there is no TimePanel yet.
    virtual void createTimePanel() = 0;
    // The TimePanel was shown or moved to a new size: paint its background.
    virtual void paintTimePanelBackground() = 0;
    // The host has painted the bitrate and sample-rate fields.
    virtual void drawInfoFields() = 0;

protected:
    ~DisplayHooks() = default;
};

// The off-screen surfaces, created once at start-up. Loaders replace the bitmaps
// inside them, never the surfaces themselves.
struct DisplaySurfaces {
    handles::Surface mainSurface;       // the skin's main.bmp
    handles::Surface digitGrid;         // digit glyphs (Compatible: the digit bitmap as read)
    handles::Surface digitGridDouble;
    handles::Surface timeGrid;          // time digits over main.bmp, one row per position
    handles::Surface timeGridDouble;
    handles::Surface infoScratch;       // bitrate and sample-rate work area
    handles::Surface titleStrip;        // pre-rendered title
    handles::Surface titleStripDouble;
};

// The compositor's 32-bit work image, kept from one composition to the next and grown
// when a larger one comes: under Wine, making a context and a section costs some 150 us,
// many times the composition itself, and compositions run on every paint and scroll step.
struct CompositorScratch {
    handles::Surface surface;
    uint32_t* pixels = nullptr;  // top row first, 0x00RRGGBB
    int width = 0, height = 0;
};

struct DisplayState {
    bool doubleSize = false;
    bool windowShaded = false;
    bool displayActive = true;
    int displayBitsPerPixel = 0;
    bool timePanelClassRegistered = false;
    HWND timePanel = nullptr;
    RECT mainWindowRect = {};

    // Compatible mode as the surfaces were created: screen-compatible work surfaces.
    bool compatible = false;
    bool surfacesCreated = false;
    DisplaySurfaces surfaces;
    // Header of the digit bitmap last read (its width and height size the glyphs).
    BITMAPINFOHEADER digitBitmapHeader = {};

    TitleOffsets titleOffsets;
    ZoraDevoRect zoraDevoSource;        // as the skin's ini gives it
    ZoraDevoRect zoraDevoRect;          // normal size, with width and height
    ZoraDevoRect zoraDevoRectDouble;
    DisplayGeometry geometry;

    ScrollState scroll;

    // A failed composition is reported once per plug-in run: it runs on every paint
    // and timer tick, and under GDI exhaustion boxes would otherwise pile up.
    bool compositionFailureReported = false;
    CompositorScratch compositorScratch;

    DisplayHooks* hooks = nullptr;
};

}  // namespace display

#endif
