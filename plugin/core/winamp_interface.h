// plugin/core, the base layer: the host interface, settings, paths,
// handle owners and the plug-in's message box. It includes only itself and common/;
// every other folder of the plug-in builds on it.
//
// What the plug-in relies on from a Winamp 2.x host: the general-purpose plug-in
// descriptor, the WM_USER requests, the command ids, window classes and titles.
#ifndef GLYPHORA_PLUGIN_CORE_WINAMP_INTERFACE_H
#define GLYPHORA_PLUGIN_CORE_WINAMP_INTERFACE_H

#include <windows.h>

namespace winamp {

// The record returned by winampGetGeneralPurposePlugin. The host reads and fills it
// field by field, so its layout is fixed: seven pointer-sized fields in this order.
struct GeneralPurposePlugin {
    int version;        // kPluginVersion
    char* description;  // shown in the host's plug-in list
    int (*init)();      // 0: running, 1: declined
    void (*config)();
    void (*quit)();
    HWND parent;         // filled in by the host before init
    HINSTANCE instance;  // filled in by the host before init
};

constexpr int kPluginVersion = 0x10;
constexpr const char* kExportName = "winampGetGeneralPurposePlugin";
using GetPluginProc = GeneralPurposePlugin* (*)();

// WM_USER requests: the request id travels in lParam.
constexpr UINT kRequest = WM_USER;
constexpr LPARAM kRequestVersion = 0;         // wParam 0: host version, 0x2003 or later
constexpr LPARAM kRequestPlayingState = 104;  // 1 playing, 3 paused, 0 otherwise
constexpr LRESULT kPlayingStatePaused = 3;
constexpr LPARAM kRequestPosition = 105;       // wParam 0: position in ms; wParam 1: length in s
constexpr LPARAM kRequestWritePlaylist = 120;  // writes "%s.m3u"; returns the current index from 0
// Requests a front end sends to edit the playlist; IPC_PLAYFILE travels as WM_COPYDATA.
constexpr LPARAM kRequestPlayFile = 100;
constexpr LPARAM kRequestDeletePlaylist = 101;
constexpr LPARAM kRequestStartPlay = 102;
constexpr LPARAM kRequestListLength = 124;  // the number of playlist entries
// From 2.05: the current index from 0, without writing the playlist.
constexpr LPARAM kRequestListPosition = 125;
constexpr int kVersionListPosition = 0x2005;
// From 2.04, from plug-ins only: wParam an index from 0; answers a pointer to that entry's
// path or title in the host's memory, or null.
constexpr LPARAM kRequestEntryPath = 211;
constexpr LPARAM kRequestEntryTitle = 212;
constexpr int kVersionEntryRequests = 0x2004;
// From 2.04, from plug-ins only: wParam is a MAX_PATH buffer the host fills with the
// folder the current skin's files are in (for a zipped skin, where it unpacked it).
constexpr LPARAM kRequestSkinDirectory = 201;
constexpr int kVersionSkinDirectory = 0x2004;
// From 2.50 skins are chosen in Preferences; there is no Skin Browser.
constexpr int kVersionSkinsInPreferences = 0x2050;

// WM_COMMAND ids of the host's main window.
constexpr WORD kCommandAbout = 40041;  // "&Winamp..." in menu 101
constexpr WORD kCommandPlay = 40045;
constexpr WORD kCommandPause = 40046;
constexpr WORD kCommandStop = 40047;
constexpr WORD kCommandVolumeUp = 40058;
constexpr WORD kCommandVolumeDown = 40059;
constexpr WORD kCommandBack5s = 40061;
constexpr WORD kCommandTimeElapsed = 40037;  // the time display's menu
constexpr WORD kCommandTimeRemaining = 40038;
constexpr WORD kCommandToggleTime = 40242;   // Ctrl+T
constexpr WORD kCommandRefreshSkin = 40291;  // sent by every skin change of the host's own

constexpr UINT kMenuMain = 101;
constexpr UINT kBitmapText = 134;  // the built-in skin's text.bmp, in the host's module

// The host's own timers on its main window.
constexpr UINT_PTR kTimerTitleTicker = 39;  // draws the song name, scrolled, every 200 ms
constexpr UINT_PTR kTimerTimeRedraw = 42;   // never set: sent to redraw the time at once

constexpr const char* kMainClass = "Winamp v1.x";
constexpr const char* kPlaylistClass = "Winamp PE";
constexpr const char* kTitleSuffix = " - Winamp";
constexpr const char* kTitleSuffixPaused = " - Winamp [Paused]";
constexpr const char* kTitleSuffixStopped = " - Winamp [Stopped]";

constexpr int kMainWidth = 275;
constexpr int kMainHeight = 116;
constexpr int kShadeHeight = 14;

constexpr const char* kSkinBrowserTitle = "Winamp - Skin Browser";
constexpr const char* kTagEditorTitle = "MPEG File Info Box + ID3 Tag Editor";
constexpr const char* kJumpToFileTitle = "Jump to file";
constexpr const char* kEditEntryTitle = "Edit Playlist Entry";

// Dialog control ids.
constexpr int kTagEditorFirstField = 1078;  // 1078 to 1081
constexpr int kTagEditorLastField = 1081;
constexpr int kTagEditorGenre = 1083;
constexpr int kTagEditorFileName = 1084;
constexpr int kEditEntryFirst = 1167;
constexpr int kEditEntrySecond = 1168;
constexpr int kListControl = 1122;  // Skin Browser and Jump to file

}  // namespace winamp

#endif
