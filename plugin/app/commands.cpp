/*
 * Adds the plug-in's items to the host's main menu and carries out the commands they send.
 * onMainWindowInitMenu recognises that menu by the text of its first item and appends the items
 * once per PluginState. Choices come back through onMainWindowCommand, either directly or
 * forwarded by onMainWindowSysCommand. Both database commands need a Yes before they go ahead,
 * while the control panel is started as a program of its own.
 */
#include "plugin/app/commands.h"
#include "common/text/bounded_format.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "plugin/app/skin_browser.h"
#include "plugin/core/plugin_message.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/zoradevo/skin_database.h"
#include "plugin/zoradevo/skin_deletion.h"

namespace app {

namespace {

// The whole text has to match, ampersand included. A menu without a first item leaves the buffer
// empty and so does not match.
bool isHostMainMenu(HMENU menu) {
    char first[81] = "";
    GetMenuStringA(menu, 0, first, sizeof first, MF_BYPOSITION);
    return strcmp(first, "&Winamp...") == 0;
}

// Both refusals come before the question, so the user is only asked to confirm a build that will
// then be requested.
void onBuildDatabase(PluginState& s) {
    // From 2.50 Winamp has no Skin Browser: Alt+S opens its Preferences, where the builder
    // would record nothing and its keys would reach whatever has the focus.
    if (SendMessageA(s.mainWindow, winamp::kRequest, 0, winamp::kRequestVersion) >=
        winamp::kVersionSkinsInPreferences) {
        core::showPluginMessage(s.mainWindow, "The Database Builder needs the Skin Browser of Winamp 2.24 or earlier",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!s.settings.RandomSkinTracer) {
        core::showPluginMessage(s.mainWindow, "Please Enable ZoraDevo Function", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (core::showPluginMessage(s.mainWindow, "Create ZoraDevo Database, OK?", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    requestDatabaseBuild();
}

void onClearDatabase(PluginState& s) {
    if (core::showPluginMessage(s.mainWindow, "Clear ZoraDevo Database, OK?", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    zoradevo::clearZoraDevoDatabase(s.display.displayBitsPerPixel);
    core::showPluginMessage(s.mainWindow, "ZoraDevo Database was cleared", MB_OK | MB_ICONINFORMATION);
}

// The menu itself, or the main menu at the top of the system menu.
HMENU hostMainMenuIn(HMENU menu) {
    if (!menu) return nullptr;
    if (isHostMainMenu(menu)) return menu;
    // GetSubMenu returns null when the item at position 0 opens no submenu, as in an ordinary
    // system menu; the caller then adds nothing.
    HMENU first = GetSubMenu(menu, 0);
    return first && isHostMainMenu(first) ? first : nullptr;
}

}  // namespace

void onMainWindowInitMenu(PluginState& s, HMENU opened) {
    if (s.menuItemsAdded) return;
    HMENU menu = hostMainMenuIn(opened);
    // Leaving without setting menuItemsAdded matters: other menus may open first, and the main
    // menu must still get its items later.
    if (!menu) return;
    AppendMenuA(s.pluginSubmenu.get(), MF_STRING, kCommandControlPanel, "Glyphora Plug-In &Control Panel...");
    AppendMenuA(s.pluginSubmenu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuA(s.pluginSubmenu.get(), MF_STRING, kCommandBuildDatabase, "Create ZoraDevo Database...");
    AppendMenuA(s.pluginSubmenu.get(), MF_STRING, kCommandClearDatabase, "Clear ZoraDevo Database");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the third argument is the submenu's handle, not a command id.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(s.pluginSubmenu.get()), "Glyphora Plug-In");
    AppendMenuA(menu, MF_STRING, kCommandDeleteSkin, "&Delete Skin...");
    s.menuItemsAdded = true;
}

void onMainWindowCommand(PluginState& s, WORD notificationCode, WORD id) {
    // A menu choice has 0 here; an accelerator has 1 and is ignored even when its id matches.
    if (notificationCode != 0) return;
    switch (id) {
    case kCommandControlPanel:
        startControlPanel(s.mainWindow);
        break;
    case kCommandDeleteSkin:
        if (!zoradevo::deleteCurrentSkin(s.mainWindow, s.settings.skinsDirectory, s.settings.skinName))
            core::showPluginMessage(s.mainWindow, "Remove Skin was cancelled", MB_OK | MB_ICONEXCLAMATION);
        break;
    case kCommandBuildDatabase:
        onBuildDatabase(s);
        break;
    case kCommandClearDatabase:
        onClearDatabase(s);
        break;
    default:
        break;
    }
}

void onMainWindowSysCommand(PluginState& s, WPARAM command) {
    switch (command) {
    case kCommandControlPanel:
    case kCommandDeleteSkin:
    case kCommandBuildDatabase:
    case kCommandClearDatabase:
        // The 0 marks this as a menu choice; with another value onMainWindowCommand would return
        // at once. Windows' own system commands start at 0xF000, well clear of ids 16 to 19.
        onMainWindowCommand(s, 0, static_cast<WORD>(command));
        break;
    default:
        break;
    }
}

void startControlPanel(HWND mainWindow) {
    // The control panel lies beside the host's executable, not beside the plug-in.
    char hostDirectory[settings::kPathText];
    char hostBasePath[settings::kPathText];
    core::hostPaths(hostDirectory, hostBasePath);
    char path[settings::kPathText];
    text::formatInto(path, sizeof path, "%s\\%s", hostDirectory, "glyphora.exe");
    HINSTANCE result = ShellExecuteA(mainWindow, "open", path, nullptr, nullptr, SW_SHOW);
    // ShellExecuteA signals success by a value above 32, not by a real handle: 2, for a missing
    // file, brings up the message.
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        core::showPluginMessage(mainWindow, "Control Panel not found", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace app
