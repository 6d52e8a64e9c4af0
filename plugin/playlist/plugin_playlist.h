// The plug-in's own playlist snapshot and RIFF INFO titles, over its state object.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_PLUGIN_PLAYLIST_H
#define GLYPHORA_PLUGIN_PLAYLIST_PLUGIN_PLAYLIST_H

#include "plugin/core/plugin_state.h"

namespace playlist {

// Reads the host's playlist file into the snapshot; 0 when it cannot be opened.
int reloadSnapshot(core::PluginState& s);

// Replaces titleText with the current song's RIFF INFO title when it has one.
int applyRiffTitle(core::PluginState& s);

}  // namespace playlist

#endif
