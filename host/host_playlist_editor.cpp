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

}  // namespace standin
