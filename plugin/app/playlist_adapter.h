// The plug-in's own playlist snapshot and RIFF INFO titles, over its state object.
#ifndef GLYPHORA_PLUGIN_APP_PLAYLIST_ADAPTER_H
#define GLYPHORA_PLUGIN_APP_PLAYLIST_ADAPTER_H

#include "plugin/app/plugin_state.h"

namespace app {

// Reads the host's playlist file into the snapshot; 0 when it cannot be opened.
int reloadSnapshot(PluginState& s);

constexpr size_t kEntryPathText = 260;
// The current entry's 1-based number and its path, from the playlist file the host is
// asked to write; 0 when no path is known.
int currentEntryPath(PluginState& s, char* path, size_t size);

// Replaces titleText with the current song's RIFF INFO title when it has one.
int applyRiffTitle(PluginState& s);

}  // namespace app

#endif
