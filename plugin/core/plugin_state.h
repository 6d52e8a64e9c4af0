// The plug-in's single state object: created by a successful init, destroyed by the
// tear-down at quit. Everything the plug-in owns lives here.
#ifndef GLYPHORA_PLUGIN_CORE_PLUGIN_STATE_H
#define GLYPHORA_PLUGIN_CORE_PLUGIN_STATE_H

#include <windows.h>

#include "plugin/core/handles.h"
#include "plugin/core/settings.h"
#include "plugin/display/display_state.h"
#include "plugin/playlist/snapshot_table.h"
#include "plugin/display/time_display.h"
#include "plugin/display/time_state.h"
#include "plugin/display/title_state.h"

namespace core {

constexpr int kTitleText = 2048;
constexpr int kListenerSlots = 32;

constexpr UINT_PTR kTimerDisplayTick = 1040;
constexpr UINT_PTR kTimerStartupLookUp = 1041;
constexpr UINT_PTR kTimerVorizEzove = 1044;
constexpr UINT kDisplayTickMs = 200;

constexpr int kHotKeyVolumeUp = 1456;
constexpr int kHotKeyVolumeDown = 1678;

constexpr const char* kPluginTitle = "Kestovan Glyphora Plug-In v2.99J";

struct PluginState {
    HWND mainWindow = nullptr;
    HWND playlistWindow = nullptr;
    HINSTANCE pluginInstance = nullptr;
    int screenDpi = 96;

    char hostDirectory[settings::kPathText] = "";
    char hostBasePath[settings::kPathText] = "";
    char lastTagFileName[settings::kPathText] = "";
    char fingerprintText[40] = "";
    unsigned char rememberedGenre = 0;

    settings::PluginSettings settings;
    playlist::PlaylistSnapshot playlistSnapshot;
    handles::Font dialogFont;
    display::DisplayState display;
    display::TitleState title;
    display::TimeState time;
    display::TimeDisplayHooks timeDisplayHooks{*this};

    HMENU pluginSubmenu = nullptr;
    bool menuItemsAdded = false;

    // Main-window hook flags.
    bool buttonHeld = false;
    bool optionColumnPressed = false;
    bool nearEndRedrawn = false;
    HWND listeners[kListenerSlots] = {};

    bool displayTickRunning = false;
    bool startupLookUpRunning = false;
    bool vorizEzoveRunning = false;

    // Title texts: the current title without the host's suffix, the text last handed
    // to the host, and the copy of the text the host gave us.
    char titleText[kTitleText] = "";
    char handedText[kTitleText] = "";
    char givenText[kTitleText] = "";
    bool titleHadMarker = false;
};

// The running plug-in's state, or null before init and after the tear-down.
PluginState* state();

// Creates the state and runs the ordered start-up set-up; the state then belongs to
// the plug-in until tearDown.
void startUp(HWND mainWindow, HWND playlistWindow, HINSTANCE pluginInstance, bool compatible,
             const settings::PluginSettings& initSettings);
void tearDown();

// The host's folder and its executable path without ".exe" (260 bytes each).
void hostPaths(char* hostDirectory, char* hostBasePath);

// A message box of the plug-in: owned by the host's main window, with the plug-in's title.
int showPluginMessage(HWND owner, const char* text, UINT flags);

}  // namespace core

#endif
