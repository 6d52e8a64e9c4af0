// A-B repeat of a section of the current track, and the two volume hot keys.
#ifndef GLYPHORA_PLUGIN_APP_REPEAT_H
#define GLYPHORA_PLUGIN_APP_REPEAT_H

#include "plugin/app/plugin_state.h"

namespace app {

// The repeat step of the display tick: 1 when it wound the track back, else 0.
// Without a position from the time step it asks the host itself.
int repeatStage(PluginState& s, bool havePosition, int positionSeconds);

void registerVolumeHotKeys(PluginState& s);
void onMainWindowHotKey(PluginState& s, int id);

}  // namespace app

#endif
