// The song title as the title flow hands it over (the text and the song's length),
// rendered once per title into a normal-size and a double-size strip (six-band
// gradient, shadow, length suffix), and scrolled through the title area on the display
// tick.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TITLE_LINE_H
#define GLYPHORA_PLUGIN_DISPLAY_TITLE_LINE_H

#include <cstddef>

#include "plugin/display/display_context.h"
#include "plugin/display/display_state.h"
#include "plugin/display/title_state.h"

namespace display {

// What the title operations work on: the displays, the title's state and the title
// text to show (without the host's suffix).
struct TitleContext {
    DisplayContext display;
    TitleState& title;
    const char* titleText;
};

// Renders the title text with the song length of TitleState into both strips in the
// effective fonts and resets the scroll offset.
void buildTitleStrips(const TitleContext& c);

// buildTitleStrips, then the title and info fields are invalidated.
void refreshTitle(const TitleContext& c);

// The scroll step of the display tick; no step while the user holds a button down.
// True when it moved the title (keepDisplays draws it).
bool scrollTitleStep(const TitleContext& c, bool buttonHeld);

// --- Arithmetic behind the above, exposed for tests. ---------------------------------

// The title text followed by " <m:ss>" when the length is 0 or more, bounded to size.
void formatDisplayText(char* out, size_t size, const char* title, int lengthSeconds);

// Colour band (0 to 5) of a strip row for a text of the given height.
int titleBand(int row, int textHeight);

// Strip measurements from the text extent and the title area width; pad is 3 in normal
// size and 6 in double size.
StripMetrics measureStrip(int cx, int cy, int areaWidth, int areaHeight, int pad);

struct ScrollRules {
    int areaWidth = 0;   // title area width of the current size
    int step = 2;        // pixels per step
    int scrollSpan = 6;  // ticks between steps
    int scrollType = 0;  // 1: endless loop; anything else: back and forth
};

// One tick of the scroll state; true when the offset changed and the title is to be drawn.
bool advanceScroll(ScrollState& scroll, const StripMetrics& strip, const ScrollRules& rules);

}  // namespace display

#endif
