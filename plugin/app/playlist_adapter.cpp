/*
 * Each call builds a fresh context from the state's main window, host base path and snapshot
 * address, so the playlist functions work on the plug-in's own snapshot without knowing
 * PluginState.
 */
#include "plugin/app/playlist_adapter.h"

#include "plugin/playlist/playlist_snapshot.h"
#include "plugin/playlist/riff_title.h"

namespace app {

namespace {

playlist::PlaylistContext contextOf(PluginState& s) {
    return playlist::PlaylistContext{s.mainWindow, s.hostBasePath, &s.playlistSnapshot};
}

}  // namespace

int reloadSnapshot(PluginState& s) { return playlist::loadPlaylistSnapshot(contextOf(s)); }

int currentEntryPath(PluginState& s, char* path, size_t size) {
    return playlist::currentSongPath(contextOf(s), 1, "", path, size);
}

int applyRiffTitle(PluginState& s) {
    // Filled by position, so the order must match the fields of RiffTitleSettings.
    playlist::RiffTitleSettings settings{s.settings.RmpSupport, s.settings.WritePlayList, s.settings.Information};
    return playlist::riffTitleForCurrentSong(contextOf(s), settings, s.titleText, sizeof s.titleText);
}

}  // namespace app
