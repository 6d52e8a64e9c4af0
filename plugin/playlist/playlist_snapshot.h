// plugin/playlist, a feature: the playlist snapshot, RIFF INFO titles and the
// tag-editor extensions. It includes plugin/core and common/ only; plugin/app decides
// when each runs.
//
// The playlist snapshot on the host's side: the host's playlist file ("%s.m3u" on the
// host base path), written by the host on request, and the current song's path.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_PLAYLIST_SNAPSHOT_H
#define GLYPHORA_PLUGIN_PLAYLIST_PLAYLIST_SNAPSHOT_H

#include <windows.h>

#include <cstddef>

#include "plugin/playlist/snapshot_table.h"

namespace playlist {

// What the snapshot functions work on; the plug-in's state owns all of it.
struct PlaylistContext {
    HWND mainWindow = nullptr;
    const char* hostBasePath = nullptr;  // the host executable's path without ".exe"
    PlaylistSnapshot* snapshot = nullptr;
};

// "%s.m3u" on the host base path into `path` (`size` bytes); false when it does not fit.
bool playlistFilePath(const char* hostBasePath, char* path, size_t size);

// Reads the host's playlist file into the snapshot: 1 when it was read, 0 when it cannot
// be opened (the snapshot is then left as it was).
int loadPlaylistSnapshot(const PlaylistContext& context);

// The current song's 1-based playlist number with its path in `path` (`size` bytes,
// normally 260), or 0 when no path is known. With `mode` (the "WritePlayList" setting)
// non-zero the host is asked to rewrite its playlist and name the current position;
// with 0 the host names the current entry's path from 2.05, and before that the number at
// the start of `title`, the host's title being taken, is looked up in the snapshot, read
// again when the host's playlist length differs from it.
int currentSongPath(const PlaylistContext& context, int mode, const char* title, char* path, size_t size);

}  // namespace playlist

#endif
