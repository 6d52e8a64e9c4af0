// The time digits in the TimePanel (a small window of the plug-in's own over the host's
// time display, created and hooked by the plug-in's top layer), the time step of the
// display tick, and the transparent bitrate and sample-rate fields.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TIME_DISPLAY_H
#define GLYPHORA_PLUGIN_DISPLAY_TIME_DISPLAY_H

#include <windows.h>

#include "plugin/display/display_context.h"
#include "plugin/display/display_state.h"
#include "plugin/display/time_state.h"
#include "plugin/display/title_state.h"

namespace display {

// What the time step works on besides the displays: the time and title states, and
// the flag that the title was redrawn once near the song's end.
struct TimeContext {
    DisplayContext display;
    TimeState& time;
    const TitleState& title;
    bool& nearEndRedrawn;
};

// main.bmp's time area into the whole panel. Returns 0 when there is no panel.
int paintTimePanelBackground(DisplayState& d);
// The four digits m m s s of seconds; a negative value blanks the panel.
void drawTime(const DisplayContext& c, int seconds);
// The time step of the display tick. False when skipped (no TimePanel); otherwise the
// position in whole seconds is stored in positionSeconds.
bool timeStep(const TimeContext& c, int& positionSeconds);
// After a host paint: the host-drawn bitrate and sample-rate digits over main.bmp,
// while a song plays (DisplayState::playbackActive).
void drawInfoFields(const DisplayContext& c);

// The digit values shown for a number of seconds: minutes modulo 100 and seconds, two
// digits each.
void timeDigits(int seconds, int digits[4]);

// What the four digits show: the elapsed seconds, or in remaining-time mode the time
// left, when the length is known and above zero (a stream has none: elapsed).
int shownTimeSeconds(int elapsed, int lengthSeconds, bool remaining);

// While paused the time blinks as the host's does: shown and blanked by turns, for
// kPausedBlinkTicks display ticks each (the host: 12 ticks of its 100 ms timer).
constexpr int kPausedBlinkTicks = 6;
bool pausedTimeBlankedOut(int pausedTicks);

}  // namespace display

#endif
