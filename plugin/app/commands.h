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

// WM_INITMENU and WM_INITMENUPOPUP: the items go into the host's main menu the first time
// it opens, as the right click's menu or inside the system menu (the taskbar button's
// menu), where the host puts it at the top.
void onMainWindowInitMenu(PluginState& s, HMENU menu);
void onMainWindowCommand(PluginState& s, WORD notificationCode, WORD id);
// An item chosen in the system menu arrives as WM_SYSCOMMAND with its id; system
// commands are left alone.
void onMainWindowSysCommand(PluginState& s, WPARAM command);
void startControlPanel(HWND mainWindow);

}  // namespace app

#endif
