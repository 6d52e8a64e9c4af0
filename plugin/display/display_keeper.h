// The plug-in's title and info fields kept on screen over a host that draws its own
// displays straight onto its window: Winamp draws its song name, temporary texts,
// bitrate and sample rate from its timers and input handlers and invalidates the window
// almost only for skin and size changes, so no paint gives the plug-in its turn. On
// every display tick an area that no longer shows what the plug-in left there is drawn
// again, from the strip and the host's fresh drawing it already has.
#ifndef GLYPHORA_PLUGIN_DISPLAY_DISPLAY_KEEPER_H
#define GLYPHORA_PLUGIN_DISPLAY_DISPLAY_KEEPER_H

#include "plugin/display/display_context.h"

namespace display {

// The display tick's drawing, after the scroll step (titleMoved: it moved the title),
// through one device context of the window. The title: drawn where it moved, and where
// the window shows anything else; not while the left button is held on the main window,
// where the host's texts for its sliders show. The bitrate and sample-rate fields:
// composed again when the host has drawn them since the plug-in last did, while a song
// plays.
void keepDisplays(const DisplayContext& c, bool titleMoved, bool buttonHeld);

// What the info fields show now is the plug-in's: called after it drew them, with the
// main window's context it drew through.
void rememberInfoFields(const DisplayContext& c, HDC window);

}  // namespace display

#endif
