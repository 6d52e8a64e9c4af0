/*
 * Passes the plug-in's state object on to the playlist functions as the narrower context and
 * settings they take.
 */
#include "plugin/playlist/plugin_playlist.h"

#include "plugin/playlist/playlist_snapshot.h"
#include "plugin/playlist/riff_title.h"

namespace playlist {

namespace {

// Holds the address of the state's own snapshot, so a load through this context updates the state
// directly.
PlaylistContext contextOf(core::PluginState& s) { return PlaylistContext{s.mainWindow, s.hostBasePath, &s.playlistSnapshot}; }

}  // namespace

int reloadSnapshot(core::PluginState& s) { return loadPlaylistSnapshot(contextOf(s)); }

int applyRiffTitle(core::PluginState& s) {
    RiffTitleSettings settings{s.settings.RmpSupport, s.settings.WritePlayList, s.settings.Information};
    // sizeof gives the title's capacity only while titleText is an array, not a pointer.
    return riffTitleForCurrentSong(contextOf(s), settings, s.titleText, sizeof s.titleText);
}

}  // namespace playlist
