// State of the title line: the host's window-title suffix, the set-text counter, the
// playback flag, the song length and the measurements of both pre-rendered strips.
// Owned by the plug-in's single state object.
#ifndef GLYPHORA_PLUGIN_DISPLAY_TITLE_STATE_H
#define GLYPHORA_PLUGIN_DISPLAY_TITLE_STATE_H

namespace display {

// Room for a title with its suffix, as the host hands it over and as it is shown.
constexpr int kTitleText = 2048;

constexpr int kTitleSuffixText = 40;  // the saved window-title tail, at most 39 characters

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
    char suffix[kTitleSuffixText] = "";
    int setTextCounter = 0;       // plain " - Winamp" titles since the last processed one
    bool playbackActive = false;  // the info fields are drawn only while this is set
    int songLengthSeconds = -1;   // -1: the host does not know it
    long long songLengthMs = -1000;
    StripMetrics normal;
    StripMetrics doubled;

    const StripMetrics& forSize(bool doubleSize) const { return doubleSize ? doubled : normal; }
};

}  // namespace display

#endif
