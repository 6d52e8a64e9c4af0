#include "plugin/playlist/playlist_snapshot.h"
#include "common/text/bounded_format.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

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

LRESULT ask(const PlaylistContext& context, WPARAM wParam, LPARAM id) {
    return SendMessageA(context.mainWindow, winamp::kRequest, wParam, id);
}

// From 2.05 the host names the playing entry and its path itself, whatever the playlist
// became since the snapshot was read.
int pathFromHost(const PlaylistContext& context, char* path, size_t size) {
    LRESULT position = ask(context, 0, winamp::kRequestListPosition);
    if (position < 0 || position >= INT_MAX || size == 0) return 0;
    const char* entry =
        reinterpret_cast<const char*>(ask(context, static_cast<WPARAM>(position), winamp::kRequestEntryPath));
    if (!entry || strlen(entry) >= size) return 0;
    memcpy(path, entry, strlen(entry) + 1);
    return static_cast<int>(position) + 1;
}

// Before 2.05 only the playlist file names the paths: it is written and read again when
// the playlist's length changed since the snapshot, or when the title names an entry the
// snapshot lacks (within what it can hold).
void refreshSnapshotFor(const PlaylistContext& context, int number) {
    const PlaylistSnapshot& snapshot = *context.snapshot;
    LRESULT listed = ask(context, 0, winamp::kRequestListLength);
    LRESULT held = std::min<LRESULT>(std::max<LRESULT>(listed, 0), snapshot.capacity());
    bool missing = number > snapshot.count() && number <= held;
    if (held == snapshot.count() && !missing) return;
    ask(context, 0, winamp::kRequestWritePlaylist);
    loadPlaylistSnapshot(context);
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
    if (mode) return context.snapshot->pathForNumber(numberFromHost(context), path, size);
    if (ask(context, 0, winamp::kRequestVersion) >= winamp::kVersionListPosition)
        return pathFromHost(context, path, size);
    int number = playlistNumberFromTitle(title);
    refreshSnapshotFor(context, number);
    return context.snapshot->pathForNumber(number, path, size);
}

}  // namespace playlist
