// plugin/app, the top layer: the entry points, start-up and tear-down, this state
// object, the window hooks and their dispatch, commands, A-B repeat and hot keys, and
// the adapters that hand each feature its part of the state. It may include every
// folder below it (the features, plugin/core, common); nothing includes it but tests.
//
// The plug-in's single state object: created by a successful init, destroyed by the
// tear-down at quit. Everything the plug-in owns lives here.
#ifndef GLYPHORA_PLUGIN_APP_PLUGIN_STATE_H
#define GLYPHORA_PLUGIN_APP_PLUGIN_STATE_H

#include <windows.h>

#include "plugin/app/time_panel.h"
#include "plugin/app/timers.h"
#include "plugin/core/handles.h"
#include "plugin/core/settings.h"
#include "plugin/display/display_state.h"
#include "plugin/display/time_state.h"
#include "plugin/display/title_state.h"
#include "plugin/playlist/dialog_decoration.h"
#include "plugin/playlist/snapshot_table.h"
#include "plugin/zoradevo/skin_fingerprint.h"

namespace app {

constexpr int kTitleText = display::kTitleText;
constexpr int kTitleSuffixText = 40;  // the saved window-title tail, at most 39 characters
constexpr int kListenerSlots = 32;

constexpr int kHotKeyVolumeUp = 1456;
constexpr int kHotKeyVolumeDown = 1678;

struct PluginState {
    HWND mainWindow = nullptr;
    HWND playlistWindow = nullptr;
    HINSTANCE pluginInstance = nullptr;
    int screenDpi = 96;

    char hostDirectory[settings::kPathText] = "";
    char hostBasePath[settings::kPathText] = "";
    char fingerprintText[zoradevo::kFingerprintText] = "";
    playlist::TagGenreMemory tagGenre;

    settings::PluginSettings settings;
    playlist::PlaylistSnapshot playlistSnapshot;
    handles::Font dialogFont;
    display::DisplayState display;
    display::TitleState title;
    display::TimeState time;
    StateTimePanelOwner timePanelOwner{*this};

    handles::Menu pluginSubmenu;
    bool menuItemsAdded = false;

    // Main-window hook flags.
    bool buttonHeld = false;
    bool optionColumnPressed = false;
    bool nearEndRedrawn = false;
    HWND listeners[kListenerSlots] = {};

    PluginTimer displayTick{kTimerDisplayTick};
    PluginTimer startupLookUp{kTimerStartupLookUp};
    PluginTimer skinChangeLookUp{kTimerSkinChangeLookUp};
    PluginTimer vorizEzove{kTimerVorizEzove};

    // The host's titles (title_flow): the current title without the host's suffix, the
    // text last handed to the host, the host's text of the title last taken without its
    // suffix, the suffix the host gave last, and the plain titles since one was taken.
    char titleText[kTitleText] = "";
    char handedText[kTitleText] = "";
    char givenText[kTitleText] = "";
    char titleSuffix[kTitleSuffixText] = "";
    int setTextCounter = 0;
    bool titleHadMarker = false;
};

// The running plug-in's state, or null before init and after the tear-down.
PluginState* state();

// Creates the state and runs the ordered start-up set-up; the state then belongs to
// the plug-in until tearDown. False, with nothing done, when memory for the state is short.
bool startUp(HWND mainWindow, HWND playlistWindow, HINSTANCE pluginInstance, bool compatible,
             const settings::PluginSettings& initSettings);
void tearDown();

}  // namespace app

#endif
