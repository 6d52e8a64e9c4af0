// The stand-in Winamp 2.x host: a main window of class "Winamp v1.x" and a playlist
// editor of class "Winamp PE" that answer the WM_USER requests and the WM_COMMAND ids a
// general-purpose plug-in uses, write titles, an ini file and a playlist file as Winamp
// does, paint the current skin, open the dialogs a plug-in recognises, and load every
// Plugins\gen_*.dll beside the program the way Winamp loads them.
//
// The class lives in rooms, one source file per concern: standin_host.cpp (start, paths,
// windows, plug-in loading), host_files.cpp (ini and playlist files), host_main_window.cpp
// (messages, requests, commands, keys, mouse), host_playlist_editor.cpp, host_playback.cpp
// (song starts, titles, timers, direct drawing), host_skins.cpp (skins, pictures, display
// modes, screenshots) and host_dialogs.cpp. The version table below is the one place that
// says which Winamp version does what.
//
// Tests create one StandInHost on their own thread and pump messages; the playback clock
// moves only through commands and advanceMs / setPositionMs unless wallClock is set,
// so every position a test sees is exact. A plug-in test (glyphora_plugin_test in
// host/HostTest.cmake puts gen_orvi.dll into Plugins beside the test program):
//
//     standin::HostOptions options;
//     options.playlist = {{"Song", "C:\\song.mp3", 200}};
//     options.skin = "Aurora";                       // written to the host ini first
//     standin::StandInHost host(options);
//     ASSERT_TRUE(host.start());                     // windows, then the plug-ins' init
//     host.sendCommand(winamp::kCommandPlay);
//     host.advanceMs(61000);
//     ... host.plugins(), host.windowTitle(), testsupport::captureClient(host.mainWindow())
//
// skingen::writeStandardSkins(host.programDirectory() + "\\Skins") before start() writes
// the generated test skins (host/skingen/skin_generator.h); a design of one's own goes
// through skingen::writeSkin.
#ifndef GLYPHORA_HOST_STANDIN_HOST_H
#define GLYPHORA_HOST_STANDIN_HOST_H

#include <windows.h>

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/gdi_owners.h"
#include "host/host_frame.h"
#include "plugin/core/winamp_interface.h"

namespace standin {

// The version reported for WM_USER request 0, 0x20yx for Winamp 2.yx (FRONTEND.H,
// IPC_GETVERSION). Every behaviour below that changed between Winamp versions follows
// the version the host reports. "whatsnew" is Winamp/whatsnew.txt of the 5.7 tree
// (Nullsoft's changelog back to 1.x); every other file is Src/Winamp/ of the released
// 5.9x sources. No 2.x host code is published: a behaviour only 5.x code shows is marked
// "5.x only" and takes effect from 5.0, unless it belongs to the classic main window that
// 5.x inherited unchanged from 2.x (marked "5.x code, 2.x lineage"), which applies to all.
//
//   Behaviour                                         From   Source
//   Skin Browser: a top-level dialog titled           2.00   whatsnew 2.01 ("sorting in
//     "Winamp - Skin Browser" (Alt+S, 40219)          -2.24  skin selection box")
//   Skins in Preferences instead: Alt+S and 40219     2.50   whatsnew 2.50 ("Skin selection
//     open "Winamp Preferences" at its skins page,           menu in main menu, browser in
//     list 1122 (IDC_SELBOX); no Skin Browser                preferences"); main_command.cpp
//                                                            :368-371; Winamp.rc IDD_NEWSKIN
//   Zipped skins (.zip) in the skins folder           2.04   whatsnew 2.04; FRONTEND.H
//                                                            IPC_SETSKIN/IPC_GETSKIN "2.04+"
//   A zipped skin is unpacked into one temporary      2.04   Skins.cpp:106-124,618-619
//     folder "WASnnnn.tmp", emptied at every skin            (Skin_Load, make_skin_dir),
//     load and at exit; only its .bmp, .txt, .cur            Config.cpp:1080-1082,
//     and .ini files, each under its own name                main_close.cpp:80
//     without the archive's folders
//   Request 201 (IPC_GETSKIN) fills the MAX_PATH      2.04   FRONTEND.H IPC_GETSKIN
//     buffer in wParam with the skin's folder: the           ("2.04+, only usable from
//     unpacking folder for a zipped skin, empty for          plug-ins"); ipc.cpp:693-700
//     the built-in skin; from 5.0 it also answers a          (the answer 5.x only)
//     pointer to the skin's name
//   .wsz skins in the skins folder                    2.61   whatsnew 2.61
//   Request 120 writes extended M3U: "#EXTM3U", then  2.50   whatsnew 2.50 ("Added extended-
//     "#EXTINF:seconds,title" before the path of             M3U/PLS support"); M3u.cpp:29,
//     every entry whose details are known                    49-65
//   Request 120 on an empty playlist answers -1       5.0    ipc.cpp:795-802 (5.x only)
//   WM_GETTEXT answered from the host's own caption   5.0    main.cpp:1500, main_display.cpp
//     buffer, which holds the new title while the            :15-21, Set.cpp:45-57 (5.x only)
//     window is still receiving WM_SETTEXT
//   A declined init (1): the library is freed at      5.0    gen.cpp:117-137, CVS gen.cpp:59-65
//     once and quit is never called; before 5.0 the          (5.x only; 2.x defined no init
//     plug-in stays loaded and gets quit at exit             results, GEN.H's GEN_INIT_* are 5.x)
//
// Behaviours of every version (5.x code, 2.x lineage unless marked):
//   The song title in the window title starts with its playlist number and ". " unless
//     the ini's "dotasknum" is 0; it is on by default (Play.cpp:57,89,178,254 choose
//     FileTitleNum by config_dotasknum, PlayList.cpp:1526 formats it; config.h:140,
//     Config.cpp:599).
//   Request 105 mode 0 answers -1 when not playing (FRONTEND.H IPC_GETOUTPUTTIME, 2000;
//     ipc.cpp:1080-1085). Mode 1 while not playing (stopped, or a song start before its
//     playing flag): -1 before 5.0 (FRONTEND.H: "Returns -1 if not playing"); from 5.0
//     the current entry's length (ipc.cpp:1086-1089, 5.x only).
//   The playlist can be edited while a song plays: IPC_DELETE (101), IPC_PLAYFILE (100, as
//     WM_COPYDATA) and IPC_STARTPLAY (102); see host_playlist_editor.cpp for the sources.
//   Request 124 (IPC_GETLISTLENGTH, "2.0+") answers the playlist's length (ipc.cpp:775-
//     776); from 2.04 requests 211 and 212 (IPC_GETPLAYLISTFILE / IPC_GETPLAYLISTTITLE,
//     "2.04+, only usable from plug-ins") a pointer to an entry's path or title, null for
//     no such entry (ipc.cpp:704-717); from 2.05 request 125 (IPC_GETLISTPOS, "2.05+") the
//     playlist position (ipc.cpp:655-656).
//   Volume commands 40058/40059 step by 4 of 255 (main_command.cpp:724-735) and show
//     "Volume: NN%" (NN = volume * 100 / 255, draw_main.cpp:646-653) in the title display:
//     timer 40, armed for 1000 ms by every temporary text (draw_main.cpp:524-529), draws
//     the song name again unless a slider is held and sets the plain title "... - Winamp"
//     once more, also while paused or stopped (main_timer.cpp:83-96).
//   A temporary text holds back the next song-name drawings (draw_main.cpp:487-520,
//     "hold"): 5 after a command's text, 1 after a slider's, with title scrolling on; each
//     held drawing (timer 39's, timer 40's, a song start's) only counts the hold down. So
//     when timer 39 never arrives, timer 40 leaves a command's text on the display.
//   Dragging the volume slider (Ui.cpp:1045-1094, at 107-175 x 58-66) sets the volume and
//     draws "Volume: NN%" at every move, the button-up tries the song name (held once).
//   Winamp draws its displays straight onto the window (draw.cpp update_area): the
//     song name on song changes, stop, timers 39 and 40 and the slider's release; timer
//     38 (100 ms from a song start to its stop, Play.cpp:92,166) draws the time when its
//     second or the song's length changes, and every 12th tick while paused to blink it
//     (main_timer.cpp:59-79, Ui.cpp:1024-1043 ui_drawtime), the bitrate and sample rate
//     after the song start (main_timer.cpp:98-115), and the song name once the length is
//     known (main_timer.cpp:83-96); timer 39 (200 ms) draws the song name on every tick,
//     one character on when it is longer than the display (Ui.cpp:1155-1163,
//     main_timer.cpp:117-121). It invalidates the window only for skin, palette, size and
//     shade changes (main_display.cpp:51-105); the stand-in draws so, its WM_PAINT the
//     whole picture. Not modelled: the balance slider's and the position bar's texts
//     ("Balance: ...", "Seek to: ...", Ui.cpp:924-1022, 1097-1150), drawn the same way.
//   A song started while another plays is first announced stopped, under its own title:
//     "... - Winamp [Stopped]", then the two plain titles of the start (main_buttons.cpp
//     :164-199, PlayQueue.cpp:35-60 -> Play.cpp:130-157 StartPlaying -> StopPlaying ->
//     Play.cpp:174-178, then Play.cpp:57,89).
//   Random skins (randskin=1), unless HostOptions::randomSkinAsWinamp is off: one pick at launch,
//     before the plug-ins start (main_init.cpp:196 Skin_Random, then Skin_Load), and one
//     at every song start whose application is posted as WM_COMMAND 40291 (WINAMP_
//     REFRESHSKIN), so that it comes after the song's titles (Play.cpp:48, Skins.cpp:877-
//     931). The ini is not written: Winamp keeps the choice in memory until it exits.
//     With the option off (for tests that need the launch skin they name) the pick comes
//     with play commands only, applied before the titles.
//   Request 105 mode 1 while playing is the decoder's length, -1 until it knows it
//     (ipc.cpp:1086-1090); when it learns it the host sets the plain title again
//     (main_timer.cpp:83-96, g_need_titleupd). HostOptions::lengthKnownAfterMs models it.
//   A skin change reaches the main window as WM_DISPLAYCHANGE with wParam 0, whose handler
//     loads the skin and invalidates the window (main_command.cpp:343-350,
//     main_display.cpp:51-105).
//   A skin chosen in Preferences is applied 250 ms later: the list's selection arms the
//     dialog's timer 1, whose tick sends WM_COMMAND 40291 (WINAMP_REFRESHSKIN) when the
//     name changed (options_skin.cpp:370-377, 640-661); the skins menu of the main menu
//     (2.50+) sends 40291 at once (main_command.cpp:170-199); F5 is an accelerator for
//     40291 (Winamp.rc:1927), so it arrives with notification code 1; a skin file opened
//     or dropped on Winamp is copied into the skins folder and named to the running
//     Winamp, which sends 40291 (cmdline.cpp:1007-1090 CheckFileBase, main_wndproc.cpp
//     Main_OnCopyData IPC_SETSKIN). 40291 sends WM_DISPLAYCHANGE with wParam 0
//     (main_command.cpp:343-350).
//   The ini's "skin" and "timeleftmode" are written only at exit (Config.cpp config_write,
//     main_close.cpp); the running host keeps both in memory.
//   Ctrl+T is an accelerator for 40242 (WINAMP_OPTIONS_TOGTIME, Winamp.rc:2085), so it
//     arrives with notification code 1; the time display's menu items 40037 (elapsed)
//     and 40038 (remaining) set the mode; all three redraw the time through timer 42
//     (main_command.cpp:706-723). The other keys of the main window are accelerators too.
//   The main menu is inserted at the top of the main window's system menu (the taskbar
//     button's menu) with a separator below it (main_init.cpp:225-226); an item chosen
//     there arrives as WM_SYSCOMMAND with the item's id, which goes to the command
//     handler without a WM_COMMAND, and to DefWindowProc when that does not know it
//     (main.cpp:1700-1714 Main_OnSysCommand).
//   A song start orders its steps as Play.cpp:39-90 does: the plain title, the file
//     opened, timer 42 sent, the plain title again, timer 38 armed, and only then the
//     playing flag, so request 105 mode 0 answers -1 while both titles are set. The
//     decoder's first report of its bitrate and sample rate asks for a title update
//     (In.cpp:1029-1032 g_need_titleupd), which timer 38's first tick carries out: the
//     plain title once more, about 100 ms later (main_timer.cpp:83-97).
//   An entry that cannot be opened gets its plain title only; no timer 42 follows, and
//     the host goes on to the next entry (WM_WA_MPEG_EOF posted, Play.cpp:57-70,
//     PlayQueue.cpp) or stops after the last.
//   An internet stream plays with length -1 (request 105 mode 1) and its position grows.
//     Each new song on the station, and each "[Buffer: N%]" status of in_mp3, asks for a
//     title update (IPC_UPDTITLE, FRONTEND.H "2.2+", ipc.cpp:587-589): timer 38 sets ONE
//     plain title for it (main_timer.cpp:83-97).
//   At launch the caption is "Winamp x.y" (main.cpp:178, main_init.cpp:112) and stays so
//     after the plug-ins are loaded (main.cpp:946) until a song is played or stopped
//     (Play.cpp:57,178): HostOptions::stoppedTitleAtStart is not Winamp's.
//   Timer 42 is never started: WM_TIMER 42 is sent synchronously inside play before the
//     last title (Play.cpp:83), on time-mode toggles (main_command.cpp:704-723, Ui.cpp:203),
//     window-shade toggles (main_command.cpp:50-55), restore (main_wndproc.cpp:106) and
//     playlist edits (Pledit.cpp:461,504). It redraws the time at once (main_timer.cpp:59-79).
//   A click on the time display flips elapsed / remaining on the button-down, with the mouse
//     captured until the button-up (Ui.cpp:183-205, main_mouse.cpp:255-271); a double click
//     counts as a second button-down (main_mouse.cpp:200-246).
//   A right click on the time display opens its menu, "Time elapsed" (40037) and "Time
//     remaining" (40038) with the mode checked, at the mouse's place (main_mouse.cpp:26-33,
//     125-130, 191; Winamp.rc); elsewhere the main menu.
//   Keys reach the window that has the focus; the host translates its accelerators for
//     its own windows only (application.cpp:399-418), so a key typed while another
//     program's window is active does nothing of Winamp's. Alt+S (40219) and Alt+3
//     (40188) are accelerators of the main window, arriving with code 1; Ctrl+W (40065,
//     window-shade of the window in front) and Alt+W (40258, the main window closed by
//     moving it to y -30000, and opened again) of the global table (Winamp.rc
//     IDR_ACCELERATOR_MAIN, IDR_ACCELERATOR_GLOBAL; main_command.cpp:402-430; Main.h
//     OFFSCREEN_Y_POS; main.cpp:1033-1038).
//   The main window has a minimise box (main.cpp:229). Every WM_SIZE with SIZE_RESTORED
//     sends timer 42, brings the window to the front and sets its z-order again
//     (main_wndproc.cpp:90-113).
//   Request 104 (IPC_ISPLAYING) answers 1 playing, 3 paused, 0 otherwise (FRONTEND.H).
//   A bitrate the decoder reports anew (VBR) is drawn straight on by timer 38
//     (main_timer.cpp:80-81); a length it refines shows in the time display, which
//     timer 38 draws again when the length changes (main_timer.cpp:59-79).
constexpr int kDefaultVersion = 0x2091;  // "Winamp 2.91", the last 2.x release
constexpr int kEarlyVersion = 0x2003;    // the oldest host the plug-in runs on
constexpr int kVersionZipSkins = 0x2004;
constexpr int kVersionEntryRequests = winamp::kVersionEntryRequests;  // requests 211 and 212
constexpr int kVersionListPosition = winamp::kVersionListPosition;    // request 125
constexpr int kVersionSkinsInPreferences = winamp::kVersionSkinsInPreferences;
constexpr int kVersionExtendedM3u = 0x2050;
constexpr int kVersionWszSkins = 0x2061;
constexpr int kVersionWinamp5 = 0x5000;
// The newest version with a top-level Skin Browser, for tests of the plug-in's hooks on it.
constexpr int kLastSkinBrowserVersion = 0x2024;
// GLYPHORA_HOST_VERSION in the environment (hexadecimal, "0x2003" or "2003") is the
// default version of every HostOptions, so that one test program runs against an early
// and a late host; kDefaultVersion when unset or not a version.
int versionFromEnvironment();
constexpr const char* kVersionVariable = "GLYPHORA_HOST_VERSION";

constexpr int kDefaultBufferLengthMs = 2000;

// Host commands beyond those of winamp_interface.h.
constexpr WORD kCommandPrevious = 40044;
constexpr WORD kCommandNext = 40048;
constexpr WORD kCommandWindowShade = 40064;
constexpr WORD kCommandWindowShadeGlobal = 40065;  // Ctrl+W: the window in front
constexpr WORD kCommandMainWindow = 40258;         // Alt+W: the main window closed / opened
constexpr WORD kCommandDoubleSize = 40165;
constexpr WORD kCommandFileInfo = 40188;
constexpr WORD kCommandJumpToFile = 40194;
constexpr WORD kCommandSkinBrowser = 40219;
constexpr WORD kCommandRefreshSkin = winamp::kCommandRefreshSkin;      // resource.h WINAMP_REFRESHSKIN
constexpr WORD kCommandToggleTime = winamp::kCommandToggleTime;        // resource.h WINAMP_OPTIONS_TOGTIME
constexpr WORD kCommandTimeElapsed = winamp::kCommandTimeElapsed;      // resource.h WINAMP_OPTIONS_ELAPSED
constexpr WORD kCommandTimeRemaining = winamp::kCommandTimeRemaining;  // resource.h WINAMP_OPTIONS_REMAINING
// WM_WA_MPEG_EOF: the input reached the end of its file, or could not open it.
constexpr UINT kMessageEndOfFile = WM_USER + 2;
// The Preferences dialog's timer that applies the skin chosen in its list.
constexpr UINT_PTR kPreferencesSkinTimer = 1;
constexpr UINT kPreferencesSkinDelayMs = 250;

// Timers of the host's own on its main window (39 and 42 are winamp::kTimerTitleTicker and
// winamp::kTimerTimeRedraw).
//   39: the title ticker, every 200 ms: draws the song name, scrolled by one character
//       when it is longer than the display. A plug-in that swallows it freezes the line.
//   40: one-shot, 1000 ms after a temporary text in the title display (see above).
//   42: never started; sent as WM_TIMER 42 (see above). It counts and repaints the time.
//   38: every 100 ms from a song start to its stop:
//       draws the time, the bitrate and sample rate and the known length (see above).
//   kClockTimer: only with wallClock, every 100 ms: moves the playback clock.
//   101: one-shot, 250 ms after a skin or screen change: the window's shape is set again.
constexpr UINT_PTR kTitleRestoreTimer = 40;
constexpr UINT_PTR kShapeTimer = 101;
constexpr UINT kShapeDelayMs = 250;
constexpr UINT_PTR kDisplayTimer = 38;
constexpr UINT kDisplayPeriodMs = 100;
constexpr UINT kTitleRestoreDelayMs = 1000;
constexpr UINT kTickerPeriodMs = 200;
constexpr UINT_PTR kClockTimer = 45;

constexpr int kVolumeStep = 4;  // per volume command, over 0-255
constexpr int kBackStepMs = 5000;
constexpr int kDefaultKbps = 128;
constexpr int kDefaultKhz = 44;

// Dialog control ids besides those of winamp_interface.h.
constexpr int kTagEditorYear = 1082;
constexpr int kJumpSearchEdit = 1123;
constexpr const char* kPreferencesTitle = "Winamp Preferences";

struct PlaylistEntry {
    std::string title;
    std::string path;
    int lengthSeconds = -1;   // -1: unknown
    bool unplayable = false;  // the input cannot open it
};

enum class PlayState { Stopped, Playing, Paused };

struct HostOptions {
    int version = versionFromEnvironment();
    bool playlistEditor = true;
    bool doubleSize = false;
    bool windowShade = false;
    // "N. " in front of the song title in the caption: the ini's "dotasknum", on unless it
    // says 0 (config.h:140, Play.cpp:57); a value given is written there first.
    std::optional<bool> showPlaylistNumber;
    std::vector<PlaylistEntry> playlist;
    int currentIndex = 0;
    // When empty, the playlist is read from "%s.m3u" on the host base path.
    bool readPlaylistFile = false;
    // Host ini values written before start; unset ones are read from the file as it is.
    std::optional<std::string> skin;
    std::optional<std::string> skinDir;
    std::optional<int> timeLeftMode;
    std::optional<int> randSkin;
    std::optional<int> bufferLengthMs;
    bool resetIni = true;  // delete the ini file first
    bool loadPlugins = true;
    bool wallClock = false;
    bool cannotSeek = false;  // back five seconds does nothing
    uint32_t randomSeed = 1;  // random skin choice
    // How long after a song starts playing the decoder knows its length; until then
    // request 105 mode 1 answers -1. 0: known at once.
    int lengthKnownAfterMs = 0;
    bool randomSkinAsWinamp = true;  // random skins at launch and posted at play; off: at play, first
    // Not Winamp's launch, whose caption stays "Winamp x.y" until a song is played or
    // stopped: the current entry's "[Stopped]" caption set after the plug-ins' init, for
    // tests that need a song title from the start.
    bool stoppedTitleAtStart = false;
    // The same caption set before the plug-ins start, as for a plug-in started later.
    bool songTitleBeforePlugins = false;
    bool quitOnClose = false;  // WM_CLOSE ends the thread's message loop
    int x = 40, y = 40;
    // Where dialogs open (screen coordinates of their top-left corner); unset: beside the
    // main window, clear of it.
    std::optional<POINT> dialogPosition;
    // The module the main window reports as its instance (GWLP_HINSTANCE), whose menu 101
    // and bitmap 134 a plug-in loads; unset: the program, which carries the host's own.
    HINSTANCE windowInstance = nullptr;
    bool skinBrowserOpenAtStart = false;  // opened before the plug-ins are loaded
};

// What the host saw of one plug-in file.
struct PluginRecord {
    std::string fileName;  // e.g. "gen_orvi.dll"
    HMODULE module = nullptr;
    winamp::GeneralPurposePlugin* descriptor = nullptr;
    bool exported = false;       // winampGetGeneralPurposePlugin found and returned a record
    HWND parentGiven = nullptr;  // what the host wrote into the record before init
    HINSTANCE instanceGiven = nullptr;
    bool initCalled = false;
    int initResult = -1;
    int configCalls = 0;
    bool quitCalled = false;
    bool freedAfterDecline = false;  // a 5.x host freed the library when init declined
};

struct ActivationSeen {
    HWND window = nullptr;  // main window or playlist editor
    WORD state = 0;         // WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE
    HWND other = nullptr;
};

struct RequestSeen {
    WPARAM wParam = 0;
    LPARAM id = 0;
    LRESULT result = 0;
};

class StandInHost {
public:
    explicit StandInHost(HostOptions options = HostOptions());
    ~StandInHost();
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    // Writes the ini values given, creates the windows, then loads the plug-ins.
    bool start();
    // Calls every plug-in's quit, destroys the windows, then frees the libraries. Not from
    // inside a window procedure a plug-in may have hooked (WM_CLOSE closes the windows
    // only; the libraries go with the next shutdown() or the destructor).
    void shutdown();
    bool running() const { return mainWindow_ != nullptr; }
    int version() const { return options_.version; }
    bool reportsAtLeast(int version) const { return options_.version >= version; }

    HWND mainWindow() const { return mainWindow_; }
    HWND playlistWindow() const { return playlistWindow_; }
    HMENU mainMenu() const;  // the popup shown on right click; first item "&Winamp..."

    // Paths: base = the program's path without its last four characters.
    std::string programDirectory() const;
    std::string basePath() const;
    std::string iniPath() const { return basePath() + ".ini"; }
    std::string playlistPath() const { return basePath() + ".m3u"; }
    std::string skinsDirectory() const { return skinsDirectory_; }
    // Where the current skin's files are: its folder, or the folder a zipped skin was
    // unpacked into; empty for the built-in skin.
    std::string skinDirectory() const { return skinDirectory_; }

    // Playback.
    PlayState state() const { return state_; }
    int positionMs() const { return positionMs_; }
    int volume() const { return volume_; }
    int currentIndex() const { return currentIndex_; }
    const std::vector<PlaylistEntry>& playlist() const { return playlist_; }
    void setPositionMs(int ms);
    // Moves the clock while playing; reaching the song's end starts the next entry
    // (or stops after the last one).
    void advanceMs(int ms);
    void setCannotSeek(bool cannotSeek) { options_.cannotSeek = cannotSeek; }
    void sendCommand(WORD id) const;
    // A key of the main window's accelerator table: WM_COMMAND with notification code 1.
    void sendAccelerator(WORD id) const;
    // The current entry is a stream whose title changed (a new song on the station, or a
    // buffer status): its title becomes `title`, set as the caption on timer 38's next tick.
    void setStreamTitle(const std::string& title);
    // The system menu, which holds the main menu at its top.
    HMENU systemMenu() const;
    // Minimise and restore as the taskbar button and the system menu do.
    void minimize();
    void restore();
    bool mainWindowOpen() const { return mainWindowOpen_; }  // Alt+W
    int timeMenuCount() const { return timeMenuCount_; }     // time menus opened
    // The decoder reports another bitrate (a VBR file): timer 38 draws it straight on.
    void setBitrate(int kbps) { kbps_ = kbps; }
    // The decoder refines the current song's length while it plays (a VBR file).
    void setSongLength(int seconds);

    // What the host's own window procedures received, in order.
    const std::vector<WORD>& commands() const { return commands_; }
    const std::vector<RequestSeen>& requests() const { return requests_; }
    const std::vector<ActivationSeen>& activations() const { return activations_; }
    int timerCount(UINT_PTR id) const;
    int initMenuCount() const { return initMenuCount_; }
    HMENU lastInitMenu() const { return lastInitMenu_; }
    std::string lastTitleSet() const { return lastTitleSet_; }
    std::string windowTitle() const;
    void clearObservations();

    // Skins and display modes.
    std::string currentSkin() const { return currentSkin_; }
    std::vector<std::string> skinNames() const;  // as the Skin Browser lists them, without "<none>"
    // The host's own skin change through 40291, as every way of choosing a skin ends.
    void applySkin(const std::string& name);  // "" is the built-in skin
    // The skins menu of the main menu (2.50+); a skin file opened or dropped on Winamp,
    // which is copied into the skins folder first; F5 (reload, an accelerator).
    void chooseSkinFromMenu(const std::string& name);
    bool installSkinFile(const std::string& path);
    void reloadSkin() { sendAccelerator(kCommandRefreshSkin); }
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }
    bool randSkin() const { return randSkin_ != 0; }
    bool doubleSize() const { return doubleSize_; }
    bool windowShade() const { return windowShade_; }
    void setDoubleSize(bool on);
    void setWindowShade(bool on);
    int timeLeftMode() const { return timeLeftMode_; }
    void toggleTimeMode();
    void setTimeMode(int mode);
    int bufferLengthMs() const { return bufferLengthMs_; }
    // The window's shape; the system owns the region afterwards. Null removes it.
    bool setWindowRegion(HRGN region);
    // The picture of the main window as the host draws it at normal size.
    RgbImage renderFrame() const;
    const SkinPictures& skinPictures() const { return skin_; }
    // The main window's client area as the screen shows it, windows it owns that lie over
    // it (a plug-in's panel) included, written as a 24-bit BMP.
    bool saveScreenshot(const std::string& path) const;

    // Dialogs: modeless, owned by the main window, activated when they open. The window
    // given as `from` is activated first, so that it is the one that loses activation.
    // From 2.50 on the skins are chosen in Preferences: openSkinBrowser opens that
    // dialog, and skinBrowser() stays null.
    HWND openSkinBrowser();
    HWND openFileInfo(int index, HWND from = nullptr);
    HWND openJumpToFile(HWND from = nullptr);
    HWND openEditEntry(int index, HWND from = nullptr);
    HWND skinBrowser() const { return skinBrowser_; }
    HWND preferencesDialog() const { return preferences_; }
    HWND fileInfoDialog() const { return fileInfo_; }
    HWND jumpToFileDialog() const { return jumpToFile_; }
    HWND editEntryDialog() const { return editEntry_; }
    // For a program's message loop: true when the message was a dialog's and is handled.
    bool dispatchDialogMessage(MSG* message) const;

    // Plug-ins, in the order they were loaded.
    const std::vector<PluginRecord>& plugins() const { return plugins_; }
    void configurePlugin(size_t index);

    // Window procedures (public for the class registration only).
    static LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK playlistWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK dialogListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Settings and files (host_files.cpp).
    void prepareIni();
    void readIni();
    void writeIniString(const char* section, const char* key, const std::string& value) const;
    void writeIniInt(const char* section, const char* key, int value) const;
    bool writePlaylistFile() const;
    void readPlaylistFile();

    // Windows and plug-ins (standin_host.cpp).
    bool createWindows();
    void resizeMainWindow();
    void loadPlugins();
    void quitPlugins();
    void closeWindows();

    // Main window handlers (host_main_window.cpp; the playlist editor's in
    // host_playlist_editor.cpp).
    LRESULT onMainMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onRequest(WPARAM wParam, LPARAM id);
    bool onCommand(WORD id);  // false: not a command of the host's
    void onTimer(UINT_PTR id);
    void onPaint(HWND window);
    void onKeyDown(WPARAM key, bool alt);
    void onLeftButtonDown(int x, int y);
    void onLeftButtonUp();
    LRESULT onGetText(WPARAM size, char* text) const;
    void onRightButtonUp(int x, int y);
    void showTimeMenu(POINT at);
    void onRestored();
    void applyRegion();
    void toggleMainWindowOpen();
    void onActivate(HWND window, WPARAM wParam, LPARAM lParam);
    LRESULT onPlaylistMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT deletePlaylist();
    void appendFile(const std::string& path);
    void paintPlaylist(HWND window);

    // Playback, titles and direct drawing (host_playback.cpp).
    void play();
    void pause();
    void stop();
    void startSong(int index, bool fromPlayCommand);
    void changeIndex(int index);
    void updateTitle(int times = 1);
    void setCaption(const std::string& title);
    void sendTimeRedraw();
    std::string composeTitle() const;
    std::string composeTitle(PlayState shownState) const;
    void showTemporaryText(const std::string& text, int hold);
    void drawSongName();
    void restoreTitleDisplay();
    void onDisplayTimer();
    bool inVolumeSlider(int x, int y) const;
    void dragVolume(int x);
    void showVolume(int hold);
    void checkLengthKnown();
    std::string displayLine() const;
    std::string songLine() const;
    void pickRandomSkin();
    std::string chooseRandomSkin();
    void tickWallClock();
    enum Area : unsigned { kTitleArea = 1, kTimeArea = 2, kInfoArea = 4 };
    void drawDirect(unsigned areas);
    int lengthSeconds() const;

    // Skins (host_skins.cpp).
    void loadSkinPictures();
    void makeSkinDirectory();
    void removeUnpackFolder();
    bool skinListed(const std::string& fileName, bool folder) const;

    // Dialogs (host_dialogs.cpp).
    HWND createDialog(int kind, HWND from);
    INT_PTR onDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void onDialogInit(HWND dialog);
    void onDialogCommand(HWND dialog, WORD id, WORD code);
    void onDialogDestroyed(HWND dialog);
    void onPreferencesSkinTimer(HWND dialog);
    void writeIniAtExit() const;
    void insertSystemMenu();
    int dialogKind(HWND dialog) const;

    HostOptions options_;
    HWND mainWindow_ = nullptr;
    HWND playlistWindow_ = nullptr;
    Menu menuResource_;
    bool ownMenu_ = false;

    std::vector<PlaylistEntry> playlist_;
    PlayState state_ = PlayState::Stopped;
    int currentIndex_ = 0;
    int positionMs_ = 0;
    int volume_ = 200;
    DWORD clockTicks_ = 0;

    std::string currentSkin_;
    std::string skinsDirectory_;
    std::string skinDirectory_;  // where the current skin's files are; empty: built-in
    std::string unpackFolder_;   // the temporary folder zipped skins are unpacked into
    int timeLeftMode_ = 0;
    int randSkin_ = 0;
    bool showPlaylistNumber_ = true;
    int bufferLengthMs_ = kDefaultBufferLengthMs;
    std::mt19937 random_;
    SkinPictures skin_;

    bool doubleSize_ = false;
    bool windowShade_ = false;
    int tickerOffset_ = 0;
    std::string temporaryText_;  // shown in the title display instead of the song
    bool lengthKnown_ = true;
    int drawnSecond_ = -1;         // direct drawing: the second the time display shows
    int drawnLength_ = -1;         // and the song length it was drawn with
    bool titleUpdateDue_ = false;  // timer 38 draws the song name (its length is known)
    bool captionDue_ = false;      // timer 38 sets the plain title again (a title update)
    bool opening_ = false;         // a song start before its playing flag
    int pauseTicks_ = -1;          // timer 38's count while paused; the time blinks at 10
    bool timeBlanked_ = false;     // the blinking time is off
    int titleHold_ = 0;            // song-name drawings still held back by a temporary text
    bool volumeDragged_ = false;   // the volume slider is held
    int volumeGrip_ = 7;           // where on the slider's knob it was taken
    bool mouseCaptured_ = false;
    bool mainWindowOpen_ = true;
    POINT openPosition_ = {};
    int timeMenuCount_ = 0;
    int kbps_ = kDefaultKbps;
    int drawnKbps_ = -1;  // the bitrate the info fields were drawn with; -1: not drawn since the song start

    std::vector<WORD> commands_;
    std::vector<RequestSeen> requests_;
    std::vector<ActivationSeen> activations_;
    std::map<UINT_PTR, int> timerCounts_;
    int initMenuCount_ = 0;
    HMENU lastInitMenu_ = nullptr;
    std::string lastTitleSet_;

    HWND skinBrowser_ = nullptr;
    HWND preferences_ = nullptr;
    HWND fileInfo_ = nullptr;
    HWND jumpToFile_ = nullptr;
    HWND editEntry_ = nullptr;
    int fileInfoEntry_ = 0;  // the playlist entries the file info and edit dialogs show
    int editEntryIndex_ = 0;
    int creatingKind_ = 0;  // the dialog being created, until its WM_INITDIALOG

    std::vector<PluginRecord> plugins_;
    std::vector<std::unique_ptr<Module>> modules_;
};

}  // namespace standin

#endif
