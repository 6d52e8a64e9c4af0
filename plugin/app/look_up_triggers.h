// When ZoraDevo looks the skin up while the plug-in runs, and what follows: the
// start-up look-up (now, or deferred to timer 1041), the look-up on a new song title,
// and VorizEzove, which restarts playback (timer 1044) so that the host's random skin
// choice moves on until a skin the database knows comes up.
#ifndef GLYPHORA_PLUGIN_APP_LOOK_UP_TRIGGERS_H
#define GLYPHORA_PLUGIN_APP_LOOK_UP_TRIGGERS_H

#include "plugin/app/plugin_state.h"
#include "plugin/zoradevo/skin_database.h"

namespace app {

// The state's part that a ZoraDevo look-up works on.
zoradevo::LookUpContext lookUpContextOf(PluginState& s);

// The current skin's per-skin ini and bitmaps, loaded again without re-reading the
// registry (the skin identified by ZoraDevo, or chosen in the Skin Browser).
void reloadCurrentSkin(PluginState& s);

// The current skin name told to the main window and every registered listener.
void announceSkin(PluginState& s);

// Start-up, when the host picks random skins, ZoraDevo is on and the main window's
// title shows a song. SkinFound: notifySkinChange, then the skin's display settings are
// applied without re-reading the registry. SkinNotFound: vorizEzoveStep.
void lookUpAtStartUp(PluginState& s);

// Timer 1041, the deferred start-up look-up. Whatever the result, the displays start
// (timer 1040 and the title): on SkinFound with the identified skin, otherwise with the
// skin the start-up loaded from the host's ini.
void onStartupLookUpTimer(PluginState& s);

// The title change: to be called by onMainWindowSetText when it processes a title,
// before it builds the new title. Does nothing when ZoraDevo is off. SkinFound:
// notifySkinChange, the skin's display settings applied, the whole main window
// invalidated (no erase) and the TimePanel's background painted; the caller then
// composes and refreshes the title as usual. SkinNotFound: vorizEzoveStep. Returns the
// look-up's result (SkinUnchanged when ZoraDevo is off).
int lookUpOnTitleChange(PluginState& s);

// A skin the user chose, shown as the Skin Browser's choice is: its display settings and
// bitmaps loaded, the TimePanel painted for it with the digits following on the next
// tick, and the title drawn again. The caller announces it.
void showChosenSkin(PluginState& s);

// The host changed its skin (WM_DISPLAYCHANGE with wParam 0): chosen in Preferences, in
// the skins menu, a skin file opened, a reload, or the host's random pick. From 2.04 the
// host tells the new skin's folder (request 201), and that skin is shown at once: a
// folder inside the skins directory names it, any other (a zipped skin's unpacking
// folder) leaves it without a name. Winamp applies the random skin it picks at a song
// start only after the song's titles, so the look-up of the title change still saw the
// old skin: when the host picks random skins and ZoraDevo is on, timer 1042 looks again
// once the new skin has been painted. Neither while the Skin Browser is open, where the
// user or the Database Builder chooses the skins.
void onHostSkinChange(PluginState& s);

// Timer 1042: the look-up of a title change, with the title refreshed after it.
void onSkinChangeLookUpTimer(PluginState& s);

// After SkinNotFound: with VorizEzove off or the window rolled up, only the TimePanel
// goes; otherwise the displays pause and timer 1044 is armed for StartupDelay.
void vorizEzoveStep(PluginState& s);

// Timer 1044: stop and play (the host picks its next random skin on play).
void onVorizEzoveTimer(PluginState& s);

}  // namespace app

#endif
