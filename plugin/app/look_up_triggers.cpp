#include "plugin/app/look_up_triggers.h"

#include "plugin/app/skin_browser.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "plugin/core/host_interface.h"
#include "plugin/display/skin_display.h"
#include "plugin/zoradevo/skin_database.h"
#include "plugin/zoradevo/skin_notify.h"

namespace app {

void reloadCurrentSkin(PluginState& s) { display::reloadSkinDisplay(displayOf(s), false); }

zoradevo::LookUpContext lookUpContextOf(PluginState& s) {
    return zoradevo::LookUpContext{s.mainWindow, s.display, s.fingerprintText, s.settings.skinName};
}

void announceSkin(PluginState& s) {
    zoradevo::notifySkinChange(s.mainWindow, s.settings.skinName, s.listeners, kListenerSlots);
}

void lookUpAtStartUp(PluginState& s) {
    switch (zoradevo::lookUpSkin(lookUpContextOf(s))) {
    case zoradevo::SkinFound:
        announceSkin(s);
        reloadCurrentSkin(s);
        break;
    case zoradevo::SkinNotFound:
        vorizEzoveStep(s);
        break;
    default:
        break;
    }
}

void onStartupLookUpTimer(PluginState& s) {
    s.startupLookUp.stop();
    switch (zoradevo::lookUpSkin(lookUpContextOf(s))) {
    case zoradevo::SkinFound:
        announceSkin(s);
        s.display.displayActive = true;
        reloadCurrentSkin(s);
        break;
    case zoradevo::SkinNotFound:
        vorizEzoveStep(s);
        break;
    default:
        break;
    }
    // The start-up left the displays off until now. Whatever the look-up found, they
    // start here: an unidentified skin keeps what the start-up loaded from the host's
    // ini rather than leaving the user without a title. Only a VorizEzove restart that
    // is about to happen keeps them paused; its timer switches them on again.
    if (!s.vorizEzove.running()) s.display.displayActive = true;
    InvalidateRect(s.mainWindow, nullptr, FALSE);
    paintTimePanelBackground(s);
    refreshTitle(s);
    s.displayTick.start(s.mainWindow, kDisplayTickMs);
}

int lookUpOnTitleChange(PluginState& s) {
    if (!s.settings.RandomSkinTracer) return zoradevo::SkinUnchanged;
    int result = zoradevo::lookUpSkin(lookUpContextOf(s));
    if (result == zoradevo::SkinFound) {
        announceSkin(s);
        reloadCurrentSkin(s);
        InvalidateRect(s.mainWindow, nullptr, FALSE);
        paintTimePanelBackground(s);
    } else if (result == zoradevo::SkinNotFound) {
        vorizEzoveStep(s);
    }
    return result;
}

void onHostSkinChange(PluginState& s) {
    if (!s.settings.randomSkin || !s.settings.RandomSkinTracer || skinBrowserHook().dialogHooked) return;
    s.skinChangeLookUp.start(s.mainWindow, kSkinChangeLookUpMs);
}

void onSkinChangeLookUpTimer(PluginState& s) {
    s.skinChangeLookUp.stop();
    if (lookUpOnTitleChange(s) == zoradevo::SkinFound) refreshTitle(s);
}

void vorizEzoveStep(PluginState& s) {
    if (!s.settings.ZoraDevoVorizEzove || s.display.windowShaded) {
        display::destroyTimePanel(s.display);
        return;
    }
    s.display.displayActive = false;
    if (!s.vorizEzove.start(s.mainWindow, static_cast<UINT>(s.settings.StartupDelay))) s.display.displayActive = true;
}

void onVorizEzoveTimer(PluginState& s) {
    s.vorizEzove.stop();
    // The displays come back before the commands: the host sets its new title while it
    // handles play, and a skin identified then must get its TimePanel. An unknown one
    // pauses them again for the next restart.
    s.display.displayActive = true;
    SendMessageA(s.mainWindow, WM_COMMAND, host::kCommandStop, 0);
    SendMessageA(s.mainWindow, WM_COMMAND, host::kCommandPlay, 0);
}

}  // namespace app
