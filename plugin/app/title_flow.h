// The title's way from the host's window text to the screen. Everything about the host's
// titles is here: their suffixes, the first title, which titles are taken (the plain-
// title rule), the song's length asked once with each title, whether a song plays. The
// display gets the text and the length as data. Also the ZoraDevo look-up and the RIFF
// INFO title a new title triggers, and the redraws the rest of the plug-in asks for.
#ifndef GLYPHORA_PLUGIN_APP_TITLE_FLOW_H
#define GLYPHORA_PLUGIN_APP_TITLE_FLOW_H

#include <cstddef>

#include "plugin/app/plugin_state.h"
#include "plugin/display/title_line.h"

namespace app {

// The host's window-title suffixes, most specific first.
enum class TitleSuffix { None, Plain, Paused, Stopped };
// The suffix text ends with; *at points at it (null for None).
TitleSuffix findTitleSuffix(const char* text, const char** at);
// The first `length` bytes of source into destination, cut on a character boundary.
void copyTitlePrefix(char* destination, size_t size, const char* source, size_t length);

// Start-up: the main window's text as the first title (cut at its suffix, if any) and
// the song's length.
void takeFirstTitle(PluginState& s);

display::TitleContext titleOf(PluginState& s);
display::DisplayContext displayOf(PluginState& s);

// WM_SETTEXT of the main window: returns the text the host's procedure is to receive,
// either text itself or the plug-in's buffer (valid until the next call).
const char* onMainWindowSetText(PluginState& s, const char* text);

// The title rendered again from titleText, and its area and the info fields invalidated.
void refreshTitle(PluginState& s);

// A song's titles come before the host's playing flag (and the title update after them
// may never come): while the plain title stands and playback is not known to be on, each
// display tick asks the host, and playback found on brings the info fields back.
void checkPlaybackStarted(PluginState& s);

}  // namespace app

#endif
