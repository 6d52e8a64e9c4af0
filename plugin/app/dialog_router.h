// The host's own dialogs, recognised by their exact titles when they become active and
// handed to what decorates or hooks them: the tag editor, "Jump to file", "Edit
// Playlist Entry" and the Skin Browser. Dialogs are seen from the main window's and the
// playlist editor's activation messages.
#ifndef GLYPHORA_PLUGIN_APP_DIALOG_ROUTER_H
#define GLYPHORA_PLUGIN_APP_DIALOG_ROUTER_H

#include <windows.h>

#include "plugin/app/plugin_state.h"

namespace app {

// The main window lost activation to `window`: decorate it when it is one of the host's
// dialogs (tag editor, "Jump to file", Skin Browser).
void dispatchActivatedWindow(PluginState& s, HWND window);

// The playlist editor lost activation to `window`: the tag editor and "Edit Playlist Entry".
void onPlaylistEditorDeactivated(PluginState& s, HWND window);
// A key came up in the playlist editor: F5 refreshes the playlist snapshot.
void onPlaylistEditorKeyUp(PluginState& s, WPARAM key);

}  // namespace app

#endif
