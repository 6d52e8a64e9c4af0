/*
 * Repeats a section by driving the host with its own commands: once the position passes the end
 * second, it pauses, steps back to the start and plays. The volume hot keys likewise become host
 * commands.
 */
#include "plugin/app/repeat.h"

#include "plugin/core/winamp_interface.h"

namespace app {

namespace {

int hostPositionSeconds(HWND mainWindow) {
    return static_cast<int>(SendMessageA(mainWindow, winamp::kRequest, 0, winamp::kRequestPosition)) / 1000;
}

// Sent, not posted: the host has handled a step back before repeatStage reads the position again.
void sendCommand(HWND mainWindow, WORD id) { SendMessageA(mainWindow, WM_COMMAND, id, 0); }

}  // namespace

int repeatStage(PluginState& s, bool havePosition, int positionSeconds) {
    const settings::PluginSettings& p = s.settings;
    if (!p.EnableRepert) return 0;
    int position = havePosition ? positionSeconds : hostPositionSeconds(s.mainWindow);
    if (position < 0 || position <= p.RepertEndTime) return 0;

    sendCommand(s.mainWindow, winamp::kCommandPause);
    // Wind back in the host's five-second steps. A source that cannot seek leaves the
    // position where it is: stop then rather than loop for ever.
    while (position > p.RepertStartTime) {
        // With start 60 and end 90, second 91 steps through 86, 81 and so on to 61, then 56:
        // playback may resume up to five seconds early.
        sendCommand(s.mainWindow, winamp::kCommandBack5s);
        int next = hostPositionSeconds(s.mainWindow);
        if (next >= position) break;
        position = next;
    }
    sendCommand(s.mainWindow, winamp::kCommandPlay);
    return 1;
}

void registerVolumeHotKeys(PluginState& s) {
    const settings::PluginSettings& p = s.settings;
    if (p.volumeUp.modifiers)
        RegisterHotKey(s.mainWindow, kHotKeyVolumeUp, p.volumeUp.modifiers, p.volumeUp.virtualKey);
    if (p.volumeDown.modifiers)
        RegisterHotKey(s.mainWindow, kHotKeyVolumeDown, p.volumeDown.modifiers, p.volumeDown.virtualKey);
}

void onMainWindowHotKey(PluginState& s, int id) {
    // Every id other than volume up counts as volume down.
    WORD command = id == kHotKeyVolumeUp ? winamp::kCommandVolumeUp : winamp::kCommandVolumeDown;
    PostMessageA(s.mainWindow, WM_COMMAND, command, 0);
}

}  // namespace app
