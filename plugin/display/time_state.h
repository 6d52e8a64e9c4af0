// State of the time display in the TimePanel. Owned by the plug-in's single state object.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TIME_STATE_H
#define GLYPHORA_PLUGIN_DISPLAY_TIME_STATE_H

namespace display {

struct TimeState {
    int lastShownSecond = 0;     // -1 after the panel was blanked
    int lastPositionSecond = 0;  // previous tick's position, to notice seeks
};

}  // namespace display

#endif
