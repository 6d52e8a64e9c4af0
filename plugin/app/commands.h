// The plug-in's items in the host's main menu and the commands they send.
#ifndef GLYPHORA_PLUGIN_APP_COMMANDS_H
#define GLYPHORA_PLUGIN_APP_COMMANDS_H

#include <windows.h>

#include "plugin/app/plugin_state.h"

namespace app {

constexpr WORD kCommandControlPanel = 16;
constexpr WORD kCommandDeleteSkin = 17;
constexpr WORD kCommandBuildDatabase = 18;
constexpr WORD kCommandClearDatabase = 19;

void onMainWindowInitMenu(PluginState& s, HMENU menu);
void onMainWindowCommand(PluginState& s, WORD notificationCode, WORD id);
void startControlPanel(HWND mainWindow);

}  // namespace app

#endif
