#include "plugin/zoradevo/look_up_triggers.h"

#include "plugin/core/host_interface.h"
#include "plugin/display/skin_display.h"
#include "plugin/display/time_display.h"
#include "plugin/display/title_line.h"
#include "plugin/zoradevo/skin_database.h"
#include "plugin/zoradevo/skin_notify.h"

namespace zoradevo {

namespace {

// The identified skin's per-skin ini and bitmaps, without re-reading the registry.
void reloadIdentifiedSkin(core::PluginState& s) {
    display::reloadSkinDisplay(display::DisplayContext{s.display, s.settings, s.mainWindow}, false);
}

void stopOneShot(core::PluginState& s, UINT_PTR id, bool& running) {
    KillTimer(s.mainWindow, id);
    running = false;
}

void startDisplayTick(core::PluginState& s) {
    if (SetTimer(s.mainWindow, core::kTimerDisplayTick, core::kDisplayTickMs, nullptr)) s.displayTickRunning = true;
}

}  // namespace

void lookUpAtStartUp(core::PluginState& s) {
    switch (lookUpSkin(s)) {
    case SkinFound:
        notifySkinChange(s);
        reloadIdentifiedSkin(s);
        break;
    case SkinNotFound:
        vorizEzoveStep(s);
        break;
    default:
        break;
    }
}

void onStartupLookUpTimer(core::PluginState& s) {
    stopOneShot(s, core::kTimerStartupLookUp, s.startupLookUpRunning);
    switch (lookUpSkin(s)) {
    case SkinFound:
        notifySkinChange(s);
        s.display.displayActive = true;
        reloadIdentifiedSkin(s);
        break;
    case SkinNotFound:
        vorizEzoveStep(s);
        break;
    default:
        break;
    }
    // The start-up left the displays off until now. Whatever the look-up found, they
    // start here: an unidentified skin keeps what the start-up loaded from the host's
    // ini rather than leaving the user without a title. Only a VorizEzove restart that
    // is about to happen keeps them paused; its timer switches them on again.
    if (!s.vorizEzoveRunning) s.display.displayActive = true;
    InvalidateRect(s.mainWindow, nullptr, FALSE);
    display::paintTimePanelBackground(s);
    display::refreshTitle(s);
    startDisplayTick(s);
}

int lookUpOnTitleChange(core::PluginState& s) {
    if (!s.settings.RandomSkinTracer) return SkinUnchanged;
    int result = lookUpSkin(s);
    if (result == SkinFound) {
        notifySkinChange(s);
        reloadIdentifiedSkin(s);
        InvalidateRect(s.mainWindow, nullptr, FALSE);
        display::paintTimePanelBackground(s);
    } else if (result == SkinNotFound) {
        vorizEzoveStep(s);
    }
    return result;
}

void vorizEzoveStep(core::PluginState& s) {
    if (!s.settings.ZoraDevoVorizEzove || s.display.windowShaded) {
        display::destroyTimePanel(s.display);
        return;
    }
    s.display.displayActive = false;
    if (SetTimer(s.mainWindow, core::kTimerVorizEzove, static_cast<UINT>(s.settings.StartupDelay), nullptr))
        s.vorizEzoveRunning = true;
    else
        s.display.displayActive = true;
}

void onVorizEzoveTimer(core::PluginState& s) {
    stopOneShot(s, core::kTimerVorizEzove, s.vorizEzoveRunning);
    // The displays come back before the commands: the host sets its new title while it
    // handles play, and a skin identified then must get its TimePanel. An unknown one
    // pauses them again for the next restart.
    s.display.displayActive = true;
    SendMessageA(s.mainWindow, WM_COMMAND, host::kCommandStop, 0);
    SendMessageA(s.mainWindow, WM_COMMAND, host::kCommandPlay, 0);
}

}  // namespace zoradevo
