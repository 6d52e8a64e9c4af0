#include "plugin/playlist/playlist_snapshot.h"
#include "common/text/bounded_format.h"

#include <climits>
#include <cstdio>

#include "plugin/core/winamp_interface.h"

namespace playlist {

namespace {

constexpr size_t kPathBuffer = 260;

// The position the host names in "WritePlayList" mode, after it rewrote the file.
int numberFromHost(const PlaylistContext& context) {
    LRESULT position = SendMessageA(context.mainWindow, winamp::kRequest, 0, winamp::kRequestWritePlaylist);
    loadPlaylistSnapshot(context);
    if (position < 0 || position >= INT_MAX) return 0;
    return static_cast<int>(position) + 1;
}

}  // namespace

bool playlistFilePath(const char* hostBasePath, char* path, size_t size) {
    if (!hostBasePath || size == 0) return false;
    if (!text::formatInto(path, size, "%s.m3u", hostBasePath)) {
        path[0] = '\0';
        return false;
    }
    return true;
}

int loadPlaylistSnapshot(const PlaylistContext& context) {
    char path[kPathBuffer];
    if (!context.snapshot || !playlistFilePath(context.hostBasePath, path, sizeof path)) return 0;
    return context.snapshot->load(path);
}

int currentSongPath(const PlaylistContext& context, int mode, const char* title, char* path, size_t size) {
    if (!context.snapshot) return 0;
    // The number comes from the title being taken, never from the main window: while the
    // host sets a title the window still holds the previous one, which may be a title the
    // plug-in handed back for another entry.
    int number = mode ? numberFromHost(context) : playlistNumberFromTitle(title);
    return context.snapshot->pathForNumber(number, path, size);
}

}  // namespace playlist
