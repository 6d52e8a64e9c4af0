// The title's way from the host's window text to the screen: the host's title changes,
// the ZoraDevo look-up and the RIFF INFO title they trigger, and the redraws of the
// title that the rest of the plug-in asks for.
#ifndef GLYPHORA_PLUGIN_APP_TITLE_FLOW_H
#define GLYPHORA_PLUGIN_APP_TITLE_FLOW_H

#include "plugin/app/plugin_state.h"
#include "plugin/display/title_line.h"

namespace app {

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
