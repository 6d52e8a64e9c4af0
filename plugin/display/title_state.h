// State of the title line: the song length the title is shown with and the measurements
// of both pre-rendered strips. Owned by the plug-in's single state object.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TITLE_STATE_H
#define GLYPHORA_PLUGIN_DISPLAY_TITLE_STATE_H

namespace display {

// Room for a title with its suffix, as the host hands it over and as it is shown.
constexpr int kTitleText = 2048;

// One strip's measurements. Normal size pads the text by 3 pixels, double size by 6.
struct StripMetrics {
    int cx = 0;       // text width
    int cy = 1;       // text height, at least 1
    int textEnd = 0;  // scroll limit of the back-and-forth style
    int period = 0;   // distance between the two text copies of a scrolling strip
    int stripWidth = 1;
    int stripHeight = 1;
    bool needsScrolling = false;
};

struct TitleState {
    int songLengthSeconds = -1;  // as the host told it with the title; -1: unknown
    long long songLengthMs = -1000;
    StripMetrics normal;
    StripMetrics doubled;

    const StripMetrics& forSize(bool doubleSize) const { return doubleSize ? doubled : normal; }
};

}  // namespace display

#endif
