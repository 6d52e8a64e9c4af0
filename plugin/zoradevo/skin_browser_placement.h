// Where the Skin Browser goes so that it does not cover the main window, whose pixels
// the fingerprints are taken from. Portable: no platform headers.
#ifndef GLYPHORA_PLUGIN_ZORADEVO_SKIN_BROWSER_PLACEMENT_H
#define GLYPHORA_PLUGIN_ZORADEVO_SKIN_BROWSER_PLACEMENT_H

namespace zoradevo {

struct Box {
    int left, top, right, bottom;
};

constexpr int kSkinBrowserGap = 8;

// True when the dialog overlaps the main window; `newTop` then gets the dialog's new top
// edge (left edge and size stay): below the main window when it fits on the screen,
// else above it when that stays below the screen's top, else below it anyway.
bool skinBrowserTop(const Box& main, const Box& dialog, int screenHeight, int* newTop);

}  // namespace zoradevo

#endif
