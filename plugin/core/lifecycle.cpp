// The ordered start-up set-up that creates everything the plug-in owns, and the
// tear-down that releases it at quit.
#include <cstring>
#include <memory>

#include "common/text/shift_jis.h"
#include "plugin/core/host_interface.h"
#include "plugin/core/main_window_hook.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/repeat.h"
#include "plugin/playlist/plugin_playlist.h"
#include "plugin/display/skin_bitmaps.h"
#include "plugin/display/skin_display.h"
#include "plugin/display/time_display.h"
#include "plugin/display/title_line.h"
#include "plugin/zoradevo/look_up_triggers.h"
#include "plugin/zoradevo/skin_browser.h"

namespace core {

namespace {

std::unique_ptr<PluginState> current;

void startTimer(PluginState& s, UINT_PTR id, UINT period, bool& running) {
    if (SetTimer(s.mainWindow, id, period, nullptr)) running = true;
}

void stopTimer(PluginState& s, UINT_PTR id, bool& running) {
    if (running) KillTimer(s.mainWindow, id);
    running = false;
}

// The first title: the main window's text cut at the first " - Winamp".
void readFirstTitle(PluginState& s) {
    char title[kTitleText] = "";
    GetWindowTextA(s.mainWindow, title, sizeof title);
    char* marker = strstr(title, host::kTitleSuffix);
    s.titleHadMarker = marker != nullptr;
    if (marker) *marker = '\0';
    text::copyBounded(s.titleText, sizeof s.titleText, title);
}

}  // namespace

PluginState* state() { return current.get(); }

void hostPaths(char* hostDirectory, char* hostBasePath) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    size_t length = strlen(path);
    text::copyBounded(hostBasePath, settings::kPathText, path);
    if (length >= 4 && length - 4 < settings::kPathText) hostBasePath[length - 4] = '\0';
    text::copyBounded(hostDirectory, settings::kPathText, path);
    if (char* slash = strrchr(hostDirectory, '\\')) *slash = '\0';
}

int showPluginMessage(HWND owner, const char* text, UINT flags) {
    return MessageBoxA(owner, text, kPluginTitle, flags);
}

void startUp(HWND mainWindow, HWND playlistWindow, HINSTANCE pluginInstance, bool compatible,
             const settings::PluginSettings& initSettings) {
    current.reset(new PluginState);
    PluginState& s = *current;
    s.mainWindow = mainWindow;
    s.playlistWindow = playlistWindow;
    s.pluginInstance = pluginInstance;
    s.settings.Disable = initSettings.Disable;
    s.settings.ForceUnSubclass = initSettings.ForceUnSubclass;
    s.settings.Compatible = compatible ? 1 : 0;

    // Buffers live in the state object; the paths come from the host's executable.
    hostPaths(s.hostDirectory, s.hostBasePath);

    // The host writes its playlist file now; the snapshot is read once the settings are in.
    SendMessageA(mainWindow, host::kRequest, 0, host::kRequestWritePlaylist);

    s.pluginSubmenu.attach(CreatePopupMenu());
    display::registerTimePanelClass(s);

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
    s.display.doubleSize = window.right - window.left >= 550;

    s.display.hooks = &s.timeDisplayHooks;
    display::loadDefaultTextColours(display::DisplayContext{s.display, s.settings, mainWindow});
    settings::readHostIni(s.settings, s.hostBasePath, s.hostDirectory);
    settings::readStartupKeyValues(s.settings);
    s.dialogFont.attach(settings::createDialogFont(s.settings, s.screenDpi));

    display::reloadSkinDisplay(display::DisplayContext{s.display, s.settings, mainWindow}, true);

    settings::readRepeatSettings(s.settings);
    settings::readGeneralSettings(s.settings, s.display.doubleSize);

    s.playlistSnapshot.reset(s.settings.MaxPlaylistCount);
    playlist::reloadSnapshot(s);
    readFirstTitle(s);

    bool deferred = s.settings.randomSkin && s.settings.RandomSkinTracer && !s.titleHadMarker;
    if (s.settings.randomSkin && s.settings.RandomSkinTracer && s.titleHadMarker) zoradevo::lookUpAtStartUp(s);
    if (deferred) {
        s.display.displayActive = false;
        startTimer(s, kTimerStartupLookUp, static_cast<UINT>(s.settings.StartupDelay), s.startupLookUpRunning);
    }

    zoradevo::findSkinBrowserAtStartup(s);
    registerVolumeHotKeys(s);

    if (deferred) return;
    playlist::applyRiffTitle(s);
    display::refreshTitle(s);
    startTimer(s, kTimerDisplayTick, kDisplayTickMs, s.displayTickRunning);
}

void tearDown() {
    if (!current) return;
    PluginState& s = *current;
    stopTimer(s, kTimerDisplayTick, s.displayTickRunning);
    stopTimer(s, kTimerStartupLookUp, s.startupLookUpRunning);
    stopTimer(s, kTimerVorizEzove, s.vorizEzoveRunning);
    // A Skin Browser left open must not call into a plug-in that is gone.
    zoradevo::releaseSkinBrowser();
    display::destroyDisplaySurfaces(s.display);
    s.dialogFont.reset();
    s.pluginSubmenu.reset();
    UnregisterHotKey(s.mainWindow, kHotKeyVolumeUp);
    UnregisterHotKey(s.mainWindow, kHotKeyVolumeDown);
    current.reset();
}

}  // namespace core
