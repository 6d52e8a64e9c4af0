// Titles from the RIFF INFO fields of the current song's file: the Win32 side, which
// finds the file through the playlist snapshot and opens it.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_RIFF_TITLE_H
#define GLYPHORA_PLUGIN_PLAYLIST_RIFF_TITLE_H

#include <windows.h>

#include <cstddef>

#include "plugin/playlist/playlist_snapshot.h"
#include "plugin/playlist/riff_info.h"

namespace playlist {

// The settings these titles follow ("RmpSupport", "WritePlayList", "Information").
struct RiffTitleSettings {
    int rmpSupport = 1;
    int writePlayList = 0;
    const char* information = "IART - INAM";
};

// Opens `path` and builds the title of playlist entry `number` from its INFO fields
// into `titleText` (`size` bytes). Returns 0 when the file cannot be opened or holds
// neither RIFF form, else 1; the title is replaced only when the form has a LIST chunk.
int buildRiffInfoTitle(const char* path, int number, const char* information, char* titleText, size_t size);

// Replaces `titleText` (which holds the host's title, whose number names the entry when
// "WritePlayList" is 0) by the INFO title of the current
// song when "RmpSupport" is on and the song's file is known and carries one. Returns
// what buildRiffInfoTitle returned, or 0 when it was not called.
int riffTitleForCurrentSong(const PlaylistContext& context, const RiffTitleSettings& settings, char* titleText,
                            size_t size);

}  // namespace playlist

#endif
