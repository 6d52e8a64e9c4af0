// What every part of the plug-in may use of the host's process: the plug-in's own
// message box, the host's folder and the folder of the skin it shows.
#ifndef GLYPHORA_PLUGIN_CORE_PLUGIN_MESSAGE_H
#define GLYPHORA_PLUGIN_CORE_PLUGIN_MESSAGE_H

#include <windows.h>

namespace core {

constexpr const char* kPluginTitle = "Kestovan Glyphora Plug-In v2.99J";

// A message box of the plug-in: owned by the host's main window, with the plug-in's title.
int showPluginMessage(HWND owner, const char* text, UINT flags);

// The host's folder and its executable path without ".exe" (settings::kPathText bytes each).
void hostPaths(char* hostDirectory, char* hostBasePath);

// The folder the host reads the current skin's files from (request 201, from 2.04):
// for a zipped skin the folder it unpacked it into. False, with out empty, on an older
// host, for the built-in skin, or when the answer does not fit (settings::kPathText bytes).
bool askHostSkinDirectory(HWND mainWindow, char* out);

}  // namespace core

#endif
