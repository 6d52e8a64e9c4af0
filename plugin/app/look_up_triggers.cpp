#include "plugin/app/look_up_triggers.h"

#include <cstring>

#include "plugin/app/skin_browser.h"
#include "plugin/app/time_panel.h"
#include "plugin/app/title_flow.h"
#include "common/text/shift_jis.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/core/plugin_message.h"
#include "plugin/display/skin_display.h"
#include "plugin/display/skin_path.h"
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

namespace {

// HostSkinChange: after the host changed its skin, which a random pick does; it is
// followed as a title change is, but the skin the host names is the one to identify.
enum class LookUpTime { StartUp, DeferredStartUp, TitleChange, HostSkinChange };

// What request 201 tells of the skin shown (from host 2.04): whether it names a folder,
// and the folder's plain name when it lies in the skins directory (named).
struct HostSkinFolder {
    bool hasFolder = false;
    bool named = false;
    char name[settings::kPathText] = "";
};

HostSkinFolder askHostSkin(PluginState& s) {
    HostSkinFolder told;
    char folder[settings::kPathText];
    told.hasFolder = core::askHostSkinDirectory(s.mainWindow, folder);
    told.named =
        told.hasFolder && display::skinNameOfFolder(s.settings.skinsDirectory, folder, told.name, sizeof told.name);
    return told;
}

// The host already names the skin on screen: a fingerprint can add nothing to that.
bool hostNamesShownSkin(PluginState& s) {
    if (s.settings.skinWithoutName) return false;
    HostSkinFolder told = askHostSkin(s);
    return told.named && strcmp(told.name, s.settings.skinName) == 0;
}

// One look-up of the skin on screen and what its result asks for: a skin found is
// announced and its display settings applied (the deferred start-up first switches the
// displays on, so that the skin gets its TimePanel); an unknown one is VorizEzove's.
// At a title change, a skin found that is the one already shown (the host told of it
// when it changed) is neither announced nor applied again.
int lookUpAndFollow(PluginState& s, LookUpTime time) {
    char shown[settings::kPathText];
    text::copyBounded(shown, sizeof shown, s.settings.skinWithoutName ? "" : s.settings.skinName);
    // Only a picture of the skin identifies it: minimised, covered or off the screens the
    // window shows something else, and the skin shown is kept.
    // At a title change, a host that names its skin (2.04 on) has told of every change
    // since: a skin it still names is the one shown.
    if (!zoradevo::fingerprintAreaVisible(s.mainWindow, s.display) ||
        (time == LookUpTime::TitleChange && hostNamesShownSkin(s)))
        return zoradevo::SkinUnchanged;
    int result = zoradevo::lookUpSkin(lookUpContextOf(s));
    if (result == zoradevo::SkinNotFound) {
        // A name the host gives is not lost to a picture the database does not know.
        HostSkinFolder told = askHostSkin(s);
        if (told.named) text::copyBounded(s.settings.skinName, sizeof s.settings.skinName, told.name);
        vorizEzoveStep(s);
    }
    if (result != zoradevo::SkinFound) return result;
    bool followed = time == LookUpTime::TitleChange || time == LookUpTime::HostSkinChange;
    if (followed && shown[0] && strcmp(shown, s.settings.skinName) == 0) return result;
    s.settings.skinWithoutName = false;
    announceSkin(s);
    if (time == LookUpTime::DeferredStartUp) s.display.displayActive = true;
    reloadCurrentSkin(s);
    if (followed) {
        InvalidateRect(s.mainWindow, nullptr, FALSE);
        paintTimePanelBackground(s);
    }
    return result;
}

}  // namespace

void lookUpAtStartUp(PluginState& s) { lookUpAndFollow(s, LookUpTime::StartUp); }

void onStartupLookUpTimer(PluginState& s) {
    s.startupLookUp.stop();
    lookUpAndFollow(s, LookUpTime::DeferredStartUp);
    // The start-up left the displays off until now. Whatever the look-up found, they
    // start here: an unidentified skin keeps what the start-up loaded from the host's
    // ini rather than leaving the user without a title. Only a VorizEzove restart that
    // is about to happen keeps them paused; its timer switches them on again.
    if (!s.vorizEzove.running()) s.display.displayActive = true;
    // A skin identified while the displays were off (by the first song's title) gets
    // the TimePanel it could not get then.
    const settings::FontSettings& f = s.settings.effectiveFonts;
    if (s.display.displayActive && !s.display.timePanel && f.Transparent == 1 && f.TransparentTime == 1)
        createTimePanel(s);
    InvalidateRect(s.mainWindow, nullptr, FALSE);
    paintTimePanelBackground(s);
    refreshTitle(s);
    s.displayTick.start(s.mainWindow, kDisplayTickMs);
}

int lookUpOnTitleChange(PluginState& s) {
    if (!s.settings.RandomSkinTracer) return zoradevo::SkinUnchanged;
    return lookUpAndFollow(s, LookUpTime::TitleChange);
}

void showChosenSkin(PluginState& s) {
    reloadCurrentSkin(s);
    paintTimePanelBackground(s);
    s.time.lastShownSecond = -1;
    refreshTitle(s);
}

namespace {

enum class HostSkin { Untold, Same, Renamed };

// The skin the host now shows, as request 201 tells it; Untold by a host before 2.04.
HostSkin readHostSkin(PluginState& s) {
    if (SendMessageA(s.mainWindow, winamp::kRequest, 0, winamp::kRequestVersion) < winamp::kVersionSkinDirectory)
        return HostSkin::Untold;
    HostSkinFolder told = askHostSkin(s);
    bool renamed = strcmp(told.name, s.settings.skinName) != 0 || s.settings.skinWithoutName;
    text::copyBounded(s.settings.skinName, sizeof s.settings.skinName, told.name);
    s.settings.skinWithoutName = told.hasFolder && !told.named;
    return renamed ? HostSkin::Renamed : HostSkin::Same;
}

}  // namespace

void onHostSkinChange(PluginState& s) {
    if (skinBrowserHook().dialogHooked) return;
    HostSkin told = readHostSkin(s);
    // The listeners hear of a new name; a skin loaded again keeps its name.
    if (told == HostSkin::Renamed && !s.settings.skinWithoutName) announceSkin(s);
    if (told != HostSkin::Untold) showChosenSkin(s);
    if (!s.settings.randomSkin || !s.settings.RandomSkinTracer) return;
    s.skinChangeLookUp.start(s.mainWindow, kSkinChangeLookUpMs);
}

void onSkinChangeLookUpTimer(PluginState& s) {
    s.skinChangeLookUp.stop();
    if (!s.settings.RandomSkinTracer) return;
    if (lookUpAndFollow(s, LookUpTime::HostSkinChange) == zoradevo::SkinFound) refreshTitle(s);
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
    SendMessageA(s.mainWindow, WM_COMMAND, winamp::kCommandStop, 0);
    SendMessageA(s.mainWindow, WM_COMMAND, winamp::kCommandPlay, 0);
}

}  // namespace app
