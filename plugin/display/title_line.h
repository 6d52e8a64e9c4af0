// The song title: taken from the host's window-title changes, rendered once per title
// into a normal-size and a double-size strip (six-band gradient, shadow, length
// suffix), and scrolled through the title area on the display tick.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TITLE_LINE_H
#define GLYPHORA_PLUGIN_DISPLAY_TITLE_LINE_H

#include <cstddef>

#include "plugin/display/display_state.h"
#include "plugin/display/title_state.h"

namespace core {
struct PluginState;
}

namespace display {

// WM_SETTEXT of the main window: returns the text the host's procedure is to receive,
// either text itself or the plug-in's buffer (valid until the next call).
const char* onMainWindowSetText(core::PluginState& s, const char* text);

// Renders titleText into both strips in the effective fonts, resets the scroll offset
// and takes the song length from the host.
void buildTitleStrips(core::PluginState& s);

// buildTitleStrips, then the title and info fields are invalidated.
void refreshTitle(core::PluginState& s);

// The scroll step of the display tick.
void scrollTitleStep(core::PluginState& s);

// --- Arithmetic behind the above, exposed for tests. ---------------------------------

// The title text followed by " <m:ss>" when the length is 0 or more, bounded to size.
void formatDisplayText(char* out, size_t size, const char* title, int lengthSeconds);

// Colour band (0 to 5) of a strip row for a text of the given height.
int titleBand(int row, int textHeight);

// Strip measurements from the text extent and the title area width; pad is 3 in normal
// size and 6 in double size.
StripMetrics measureStrip(int cx, int cy, int areaWidth, int areaHeight, int pad);

struct ScrollRules {
    int areaWidth = 0;     // title area width of the current size
    int step = 2;          // pixels per step
    int scrollSpan = 6;    // ticks between steps
    int scrollType = 0;    // 1: endless loop; anything else: back and forth
};

// One tick of the scroll state; true when the offset changed and the title is to be drawn.
bool advanceScroll(ScrollState& scroll, const StripMetrics& strip, const ScrollRules& rules);

}  // namespace display

#endif
