#include "plugin/playlist/dialog_decoration.h"

#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/core/host_interface.h"
#include "plugin/playlist/id3v1_tag.h"
#include "plugin/playlist/plugin_playlist.h"
#include "plugin/zoradevo/skin_browser.h"

namespace playlist {

namespace {

// Titles are compared in full, so a dialog that merely begins with one of these titles
// (the Skin Browser once it carries our key hints, for one) is not taken for it.
constexpr int kDispatchTitle = 40;   // the main window's route reads 39 characters
constexpr int kPlaylistTitle = 260;  // the playlist editor's route reads 259

void setDialogFont(const core::PluginState& s, HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && s.dialogFont) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(s.dialogFont.get()), TRUE);
}

void decorateTagEditorFields(const core::PluginState& s, HWND editor) {
    for (int id = host::kTagEditorFirstField; id <= host::kTagEditorLastField; ++id) setDialogFont(s, editor, id);
    setDialogFont(s, editor, host::kTagEditorFileName);
}

bool titleIs(const char* title, const char* expected) { return strcmp(title, expected) == 0; }

}  // namespace

void dispatchActivatedWindow(core::PluginState& s, HWND window) {
    char title[kDispatchTitle] = "";
    GetWindowTextA(window, title, sizeof title);

    enum class Branch { None, SkinBrowser, TagEditor, JumpToFile } branch = Branch::None;
    if (titleIs(title, host::kSkinBrowserTitle)) {
        zoradevo::hookSkinBrowser(s, window);
        branch = Branch::SkinBrowser;
    } else if (titleIs(title, host::kTagEditorTitle)) {
        branch = Branch::TagEditor;
    } else if (titleIs(title, host::kJumpToFileTitle)) {
        branch = Branch::JumpToFile;
    }
    if (branch == Branch::None || s.settings.DialogFontDisable) return;

    if (branch == Branch::TagEditor) {
        decorateTagEditorFields(s, window);
        if (s.settings.EnhancedID3Tag) extendGenres(s, window);
    } else {
        setDialogFont(s, window, host::kListControl);
    }
}

void onPlaylistEditorDeactivated(core::PluginState& s, HWND window) {
    char title[kPlaylistTitle] = "";
    GetWindowTextA(window, title, sizeof title);
    if (titleIs(title, host::kTagEditorTitle)) {
        if (!s.settings.DialogFontDisable) decorateTagEditorFields(s, window);
        // This route extends the genres whatever the dialog-font switch says.
        if (s.settings.EnhancedID3Tag) extendGenres(s, window);
    } else if (titleIs(title, host::kEditEntryTitle) && !s.settings.DialogFontDisable) {
        setDialogFont(s, window, host::kEditEntryFirst);
        setDialogFont(s, window, host::kEditEntrySecond);
    }
}

void onPlaylistEditorKeyUp(core::PluginState& s, WPARAM key) {
    if (key != VK_F5) return;
    // The host writes its playlist file first, so the snapshot sees the playlist as shown.
    SendMessageA(s.mainWindow, host::kRequest, 0, host::kRequestWritePlaylist);
    reloadSnapshot(s);
}

int readId3v1Genre(core::PluginState& s, const char* path) {
    handles::File file;
    if (!file.openForReading(path, FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL)) return 0;
    if (SetFilePointer(file.get(), -static_cast<LONG>(kId3v1Size), nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
        return 0;
    unsigned char tail[kId3v1Size];
    DWORD read = 0;
    if (!ReadFile(file.get(), tail, sizeof tail, &read, nullptr) || read != sizeof tail) return 0;
    id3v1Genre(tail, read, &s.rememberedGenre);
    return 1;
}

void addExtraGenres(const core::PluginState& s, HWND combo) {
    const char* selected = nullptr;
    for (const ExtraGenre& genre : kExtraGenres) {
        // The editor can become active more than once while it is open; the genres are
        // then already in its list and are not added a second time.
        LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(genre.text));
        if (index == CB_ERR) index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(genre.text));
        if (index < 0) continue;
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), genre.number);
        if (genre.number == s.rememberedGenre) selected = genre.text;
    }
    if (!selected) return;
    // Looked up once all are in: in a sorted list a later insertion can move an item.
    LRESULT index =
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(selected));
    if (index != CB_ERR) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void extendGenres(core::PluginState& s, HWND editor) {
    char fileName[settings::kPathText] = "";
    GetDlgItemTextA(editor, host::kTagEditorFileName, fileName, sizeof fileName);
    if (strcmp(fileName, s.lastTagFileName) != 0) {
        // A file without a readable tag must not inherit the previous file's genre: the
        // host would save that genre into it.
        s.rememberedGenre = 0;
        readId3v1Genre(s, fileName);
        text::copyBounded(s.lastTagFileName, sizeof s.lastTagFileName, fileName);
    }
    addExtraGenres(s, GetDlgItem(editor, host::kTagEditorGenre));
}

}  // namespace playlist
