// State of the time display in the TimePanel. Owned by the plug-in's single state object.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TIME_STATE_H
#define GLYPHORA_PLUGIN_DISPLAY_TIME_STATE_H

namespace display {

struct TimeState {
    int lastShownSecond = 0;     // the value last drawn (elapsed or remaining); -1 after a blank
    int lastPositionSecond = 0;  // previous tick's position, to notice seeks
    int pausedTicks = 0;         // display ticks since playback was paused, for the blinking
};

}  // namespace display

#endif
