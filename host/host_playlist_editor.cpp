// The playlist editor window: the playlist drawn, its keys.
#include "host/standin_internal.h"

namespace standin {

using namespace internal;

LRESULT CALLBACK StandInHost::playlistWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        attachHost(window, lParam);
        if (StandInHost* self = hostOf(window)) self->playlistWindow_ = window;
    }
    StandInHost* self = hostOf(window);
    if (!self || self->playlistWindow_ != window) return DefWindowProcA(window, message, wParam, lParam);
    return self->onPlaylistMessage(message, wParam, lParam);
}

LRESULT StandInHost::onPlaylistMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = playlistWindow_;
    switch (message) {
    case WM_PAINT:
        paintPlaylist(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ACTIVATE:
        onActivate(window, wParam, lParam);
        break;
    case WM_KEYDOWN:
        // The editor's accelerators (Winamp.rc IDR_ACCELERATOR_PL): Enter plays the entry
        // (IDC_PLAYLIST_PLAY), Ctrl+E edits it (ID_PE_ENTRY). The stand-in's selection is
        // the current entry.
        if (wParam == VK_RETURN) startSong(currentIndex_, true);
        if (wParam == 'E' && (GetKeyState(VK_CONTROL) & 0x8000)) openEditEntry(currentIndex_, window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == '3') {
            openFileInfo(currentIndex_, window);
            return 0;
        }
        if (wParam == 'S') {
            openSkinBrowser();
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (wParam == 's' || wParam == 'S' || wParam == '3') return 0;
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (playlistWindow_ == window) playlistWindow_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void StandInHost::paintPlaylist(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    Brush background(CreateSolidBrush(RGB(0, 0, 0)));
    FillRect(dc, &client, background.get());
    SetBkMode(dc, TRANSPARENT);
    int y = 2;
    for (size_t i = 0; i < playlist_.size() && y < client.bottom; ++i, y += 14) {
        SetTextColor(dc, static_cast<int>(i) == currentIndex_ ? RGB(255, 255, 255) : RGB(0, 200, 0));
        std::string line = std::to_string(i + 1) + ". " + playlist_[i].title;
        TextOutA(dc, 4, y, line.c_str(), static_cast<int>(line.size()));
    }
    EndPaint(window, &paint);
}

// The playlist edited from outside while Winamp runs (Explorer's "Play" and "Enqueue",
// other programs): IPC_DELETE empties it, answering 1 when it held entries, and the
// position goes back to the first (ipc.cpp:1065-1072, PlayList.cpp:891-914); IPC_PLAYFILE, sent as WM_COPYDATA,
// appends a file (main_wndproc.cpp:178-184), titled by its name without folder and
// extension while its input names nothing (PlayList.cpp:943-949); IPC_STARTPLAY plays
// the current entry (ipc.cpp:1074-1077, Play.cpp:315 BeginPlayback). What plays goes on.
LRESULT StandInHost::deletePlaylist() {
    LRESULT had = playlist_.empty() ? 0 : 1;
    playlist_.clear();
    currentIndex_ = 0;
    if (playlistWindow_) InvalidateRect(playlistWindow_, nullptr, FALSE);
    return had;
}

void StandInHost::appendFile(const std::string& path) {
    PlaylistEntry entry;
    entry.path = path;
    entry.title = path;
    if (path.find("://") == std::string::npos) {
        size_t slash = path.find_last_of("\\/");
        if (slash != std::string::npos) entry.title.erase(0, slash + 1);
        size_t dot = entry.title.find_last_of('.');
        if (dot != std::string::npos) entry.title.erase(dot);
    }
    playlist_.push_back(entry);
    if (playlistWindow_) InvalidateRect(playlistWindow_, nullptr, FALSE);
}

}  // namespace standin
