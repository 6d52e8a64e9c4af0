// The host's own dialogs, recognised by their exact titles when they become active:
// the dialog font on their text controls, five extra genres in the ID3 tag editor, and
// the Skin Browser handed to its hooks. Dialogs are seen from the main window's and the
// playlist editor's activation messages.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_DIALOG_DECORATION_H
#define GLYPHORA_PLUGIN_PLAYLIST_DIALOG_DECORATION_H

#include <windows.h>

#include "plugin/core/plugin_state.h"

namespace playlist {

// Genres beyond the ID3v1 list, in the order they are added to the editor's combo box.
struct ExtraGenre {
    const char* text;
    unsigned char number;
};
constexpr ExtraGenre kExtraGenres[] = {
    {"Anime *", 255}, {"Moemoe *", 253}, {"Seiyu *", 251}, {"TechnoAmbient *", 252}, {"Tokusatsu *", 254},
};

// The main window lost activation to `window`: decorate it when it is one of the host's
// dialogs (tag editor, "Jump to file", Skin Browser).
void dispatchActivatedWindow(core::PluginState& s, HWND window);

// The playlist editor lost activation to `window`: the tag editor and "Edit Playlist Entry".
void onPlaylistEditorDeactivated(core::PluginState& s, HWND window);
// A key came up in the playlist editor: F5 refreshes the playlist snapshot.
void onPlaylistEditorKeyUp(core::PluginState& s, WPARAM key);

// Reads the last 128 bytes of the file; an ID3v1 tag there sets the remembered genre.
// Returns 1 when the bytes could be read (tag or not), 0 otherwise.
int readId3v1Genre(core::PluginState& s, const char* path);

// Adds the extra genres to the combo box and selects the remembered one, if it is one.
void addExtraGenres(const core::PluginState& s, HWND combo);

// The tag editor's genre extension: reads the tag of the file the editor shows (once
// per file name) and adds the extra genres.
void extendGenres(core::PluginState& s, HWND editor);

}  // namespace playlist

#endif
