// The ordered start-up set-up that creates everything the plug-in owns, and the
// tear-down that releases it at quit.
#include <cstring>
#include <memory>
#include <new>

#include "common/text/shift_jis.h"
#include "common/win32/rect.h"
#include "plugin/app/look_up_triggers.h"
#include "plugin/app/main_window_hook.h"
#include "plugin/app/playlist_adapter.h"
#include "plugin/app/plugin_state.h"
#include "plugin/app/repeat.h"
#include "plugin/app/skin_browser.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/core/plugin_message.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/skin_display.h"

namespace app {

namespace {

std::unique_ptr<PluginState> current;

}  // namespace

PluginState* state() { return current.get(); }

bool startUp(HWND mainWindow, HWND playlistWindow, HINSTANCE pluginInstance, bool compatible,
             const settings::PluginSettings& initSettings) {
    current.reset(new (std::nothrow) PluginState);
    if (!current) return false;
    PluginState& s = *current;
    s.mainWindow = mainWindow;
    s.playlistWindow = playlistWindow;
    s.pluginInstance = pluginInstance;
    s.settings.Disable = initSettings.Disable;
    s.settings.ForceUnSubclass = initSettings.ForceUnSubclass;
    s.settings.Compatible = compatible ? 1 : 0;

    // Buffers live in the state object; the paths come from the host's executable.
    core::hostPaths(s.hostDirectory, s.hostBasePath);

    // The host writes its playlist file now; the snapshot is read once the settings are in.
    SendMessageA(mainWindow, winamp::kRequest, 0, winamp::kRequestWritePlaylist);

    s.pluginSubmenu.attach(CreatePopupMenu());
    registerTimePanelClass(s);

    {
        handles::WindowDc screen(mainWindow);
        SetStretchBltMode(screen.get(), COLORONCOLOR);
        s.display.displayBitsPerPixel = GetDeviceCaps(screen.get(), BITSPIXEL);
        s.screenDpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
        s.settings.registryFonts.DPI = s.screenDpi;
        display::createDisplaySurfaces(s.display, mainWindow, s.settings.Compatible != 0);
    }

    RECT window = {};
    GetWindowRect(mainWindow, &window);
    s.display.mainWindowRect = window;  // the skin fingerprint takes the window size from it
    s.display.doubleSize = win32::widthOf(window) >= 550;

    s.display.timePanelOwner = &s.timePanelOwner;
    display::loadDefaultTextColours(displayOf(s));
    settings::readHostIni(s.settings, s.hostBasePath, s.hostDirectory);
    settings::readStartupKeyValues(s.settings);
    s.dialogFont.attach(settings::createDialogFont(s.settings, s.screenDpi));

    display::reloadSkinDisplay(displayOf(s), true);

    settings::readRepeatSettings(s.settings);
    settings::readGeneralSettings(s.settings, s.display.doubleSize);

    s.playlistSnapshot.reset(s.settings.MaxPlaylistCount);
    reloadSnapshot(s);
    takeFirstTitle(s);

    bool deferred = s.settings.randomSkin && s.settings.RandomSkinTracer && !s.titleHadMarker;
    if (s.settings.randomSkin && s.settings.RandomSkinTracer && s.titleHadMarker) lookUpAtStartUp(s);
    if (deferred) {
        s.display.displayActive = false;
        s.startupLookUp.start(mainWindow, static_cast<UINT>(s.settings.StartupDelay));
    }

    findSkinBrowserAtStartup(s);
    registerVolumeHotKeys(s);

    if (deferred) return true;
    applyRiffTitle(s);
    refreshTitle(s);
    s.displayTick.start(mainWindow, kDisplayTickMs);
    return true;
}

void tearDown() {
    if (!current) return;
    PluginState& s = *current;
    s.displayTick.stop();
    s.startupLookUp.stop();
    s.skinChangeLookUp.stop();
    s.vorizEzove.stop();
    // A Skin Browser left open must not call into a plug-in that is gone.
    releaseSkinBrowser();
    // The panel goes before the state it points at, and its class with it.
    unregisterTimePanelClass(s);
    display::destroyDisplaySurfaces(s.display);
    s.dialogFont.reset();
    s.pluginSubmenu.reset();
    UnregisterHotKey(s.mainWindow, kHotKeyVolumeUp);
    UnregisterHotKey(s.mainWindow, kHotKeyVolumeDown);
    current.reset();
}

}  // namespace app
