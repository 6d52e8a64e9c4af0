// What every part of the plug-in may use of the host's process: the plug-in's own
// message box and the host's folder.
#ifndef GLYPHORA_PLUGIN_CORE_PLUGIN_MESSAGE_H
#define GLYPHORA_PLUGIN_CORE_PLUGIN_MESSAGE_H

#include <windows.h>

namespace core {

constexpr const char* kPluginTitle = "Kestovan Glyphora Plug-In v2.99J";

// A message box of the plug-in: owned by the host's main window, with the plug-in's title.
int showPluginMessage(HWND owner, const char* text, UINT flags);

// The host's folder and its executable path without ".exe" (settings::kPathText bytes each).
void hostPaths(char* hostDirectory, char* hostBasePath);

}  // namespace core

#endif
