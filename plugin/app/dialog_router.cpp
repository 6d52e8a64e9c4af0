#include "plugin/app/dialog_router.h"

#include <cstring>

#include "plugin/app/playlist_adapter.h"
#include "plugin/app/skin_browser.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/playlist/dialog_decoration.h"

namespace app {

namespace {

// Titles are compared in full, so a dialog that merely begins with one of these titles
// (the Skin Browser once it carries our key hints, for one) is not taken for it.
constexpr int kDispatchTitle = 40;   // the main window's route reads 39 characters
constexpr int kPlaylistTitle = 260;  // the playlist editor's route reads 259

bool titleIs(const char* title, const char* expected) { return strcmp(title, expected) == 0; }

}  // namespace

void dispatchActivatedWindow(PluginState& s, HWND window) {
    char title[kDispatchTitle] = "";
    GetWindowTextA(window, title, sizeof title);

    enum class Branch { None, SkinBrowser, TagEditor, JumpToFile } branch = Branch::None;
    if (titleIs(title, winamp::kSkinBrowserTitle)) {
        hookSkinBrowser(s, window);
        branch = Branch::SkinBrowser;
    } else if (titleIs(title, winamp::kTagEditorTitle)) {
        branch = Branch::TagEditor;
    } else if (titleIs(title, winamp::kJumpToFileTitle)) {
        branch = Branch::JumpToFile;
    }
    if (branch == Branch::None || s.settings.DialogFontDisable) return;

    if (branch == Branch::TagEditor) {
        playlist::decorateTagEditorFields(s.dialogFont.get(), window);
        if (s.settings.EnhancedID3Tag) playlist::extendGenres(s.tagGenre, window);
    } else {
        playlist::setDialogFont(s.dialogFont.get(), window, winamp::kListControl);
    }
}

void onPlaylistEditorDeactivated(PluginState& s, HWND window) {
    char title[kPlaylistTitle] = "";
    GetWindowTextA(window, title, sizeof title);
    if (titleIs(title, winamp::kTagEditorTitle)) {
        if (!s.settings.DialogFontDisable) playlist::decorateTagEditorFields(s.dialogFont.get(), window);
        // This route extends the genres whatever the dialog-font switch says.
        if (s.settings.EnhancedID3Tag) playlist::extendGenres(s.tagGenre, window);
    } else if (titleIs(title, winamp::kEditEntryTitle) && !s.settings.DialogFontDisable) {
        playlist::setDialogFont(s.dialogFont.get(), window, winamp::kEditEntryFirst);
        playlist::setDialogFont(s.dialogFont.get(), window, winamp::kEditEntrySecond);
    }
}

void onPlaylistEditorKeyUp(PluginState& s, WPARAM key) {
    if (key != VK_F5) return;
    // The host writes its playlist file first, so the snapshot sees the playlist as shown.
    SendMessageA(s.mainWindow, winamp::kRequest, 0, winamp::kRequestWritePlaylist);
    reloadSnapshot(s);
}

}  // namespace app
