// The stand-in Winamp 2.x host: a main window of class "Winamp v1.x" and a playlist
// editor of class "Winamp PE" that answer the WM_USER requests and the WM_COMMAND ids a
// general-purpose plug-in uses, write titles, an ini file and a playlist file as Winamp
// does, paint the current skin, open the dialogs a plug-in recognises, and load every
// Plugins\gen_*.dll beside the program the way Winamp loads them.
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
//     host.sendCommand(host::kCommandPlay);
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
#include "plugin/core/host_interface.h"

namespace standin {

constexpr int kDefaultVersion = 0x2091;   // reported for WM_USER request 0; "Winamp 2.91"
constexpr int kDefaultBufferLengthMs = 2000;

// Host commands beyond those of host_interface.h.
constexpr WORD kCommandPrevious = 40044;
constexpr WORD kCommandNext = 40048;
constexpr WORD kCommandWindowShade = 40064;
constexpr WORD kCommandDoubleSize = 40165;
constexpr WORD kCommandFileInfo = 40188;
constexpr WORD kCommandJumpToFile = 40194;
constexpr WORD kCommandSkinBrowser = 40219;

// Timers of the host's own on its main window.
//   39: the title ticker, every 200 ms: scrolls the host's title line by one character
//       when it is longer than the display. A plug-in that swallows it freezes the line.
//   42: one-shot, armed 50 ms after every song start: counts and repaints the window.
//   kClockTimer: only with wallClock, every 100 ms: moves the playback clock.
constexpr UINT_PTR kTickerTimer = host::kHostTimerA;
constexpr UINT_PTR kSongChangeTimer = host::kHostTimerB;
constexpr UINT kTickerPeriodMs = 200;
constexpr UINT kSongChangeDelayMs = 50;
constexpr UINT_PTR kClockTimer = 45;

constexpr int kVolumeStep = 8;       // per volume command, over 0-255
constexpr int kBackStepMs = 5000;
constexpr int kDefaultKbps = 128;
constexpr int kDefaultKhz = 44;

// Dialog control ids besides those of host_interface.h.
constexpr int kTagEditorYear = 1082;
constexpr int kJumpSearchEdit = 1123;

struct PlaylistEntry {
    std::string title;
    std::string path;
    int lengthSeconds = -1;   // -1: unknown
};

enum class PlayState { Stopped, Playing, Paused };

struct HostOptions {
    int version = kDefaultVersion;
    bool playlistEditor = true;
    bool doubleSize = false;
    bool windowShade = false;
    bool showPlaylistNumber = false;      // "N. " in front of the song title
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
    bool resetIni = true;                 // delete the ini file first
    bool loadPlugins = true;
    bool wallClock = false;
    bool cannotSeek = false;              // back five seconds does nothing
    uint32_t randomSeed = 1;              // random skin choice
    bool bareStartTitle = false;          // start titled "Winamp 2.91" even with a playlist
    bool quitOnClose = false;             // WM_CLOSE ends the thread's message loop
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
    std::string fileName;                 // e.g. "gen_orvi.dll"
    HMODULE module = nullptr;
    host::GeneralPurposePlugin* descriptor = nullptr;
    bool exported = false;                // winampGetGeneralPurposePlugin found and returned a record
    HWND parentGiven = nullptr;           // what the host wrote into the record before init
    HINSTANCE instanceGiven = nullptr;
    bool initCalled = false;
    int initResult = -1;
    int configCalls = 0;
    bool quitCalled = false;
};

struct ActivationSeen {
    HWND window = nullptr;                // main window or playlist editor
    WORD state = 0;                       // WA_INACTIVE, WA_ACTIVE, WA_CLICKACTIVE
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

    HWND mainWindow() const { return mainWindow_; }
    HWND playlistWindow() const { return playlistWindow_; }
    HMENU mainMenu() const;   // the popup shown on right click; first item "&Winamp..."

    // Paths: base = the program's path without its last four characters.
    std::string programDirectory() const;
    std::string basePath() const;
    std::string iniPath() const { return basePath() + ".ini"; }
    std::string playlistPath() const { return basePath() + ".m3u"; }
    std::string skinsDirectory() const { return skinsDirectory_; }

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
    std::vector<std::string> skinNames() const;   // as the Skin Browser lists them, without "<none>"
    void applySkin(const std::string& name);      // "" is the built-in skin
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }
    bool randSkin() const { return randSkin_ != 0; }
    bool doubleSize() const { return doubleSize_; }
    bool windowShade() const { return windowShade_; }
    void setDoubleSize(bool on);
    void setWindowShade(bool on);
    int timeLeftMode() const { return timeLeftMode_; }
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
    HWND openSkinBrowser();
    HWND openFileInfo(int index, HWND from = nullptr);
    HWND openJumpToFile(HWND from = nullptr);
    HWND openEditEntry(int index, HWND from = nullptr);
    HWND skinBrowser() const { return skinBrowser_; }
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
    // Settings and files.
    void prepareIni();
    void readIni();
    void writeIniString(const char* section, const char* key, const std::string& value) const;
    void writeIniInt(const char* section, const char* key, int value) const;
    bool writePlaylistFile() const;
    void readPlaylistFile();

    // Windows.
    bool createWindows();
    void resizeMainWindow();
    void loadPlugins();
    void quitPlugins();
    void closeWindows();

    // Main window handlers.
    LRESULT onMainMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onRequest(WPARAM wParam, LPARAM id);
    void onCommand(WORD id);
    void onTimer(UINT_PTR id);
    void onPaint(HWND window);
    void onKeyDown(WPARAM key, bool alt);
    void onLeftButtonDown(int x, int y);
    void onLeftButtonUp(int x, int y);
    void onRightButtonUp(int x, int y);
    void onActivate(HWND window, WPARAM wParam, LPARAM lParam);
    LRESULT onPlaylistMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paintPlaylist(HWND window);

    // Playback.
    void play();
    void pause();
    void stop();
    void startSong(int index, bool fromPlayCommand);
    void changeIndex(int index);
    void updateTitle(int times = 1);
    std::string composeTitle() const;
    std::string displayLine() const;
    void pickRandomSkin();
    void tickWallClock();
    void redraw();
    int lengthSeconds() const;

    // Skins.
    void loadSkinPictures();

    // Dialogs (host_dialogs.cpp).
    HWND createDialog(int kind, HWND from);
    INT_PTR onDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void onDialogInit(HWND dialog);
    void onDialogCommand(HWND dialog, WORD id, WORD code);
    void onDialogDestroyed(HWND dialog);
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
    int timeLeftMode_ = 0;
    int randSkin_ = 0;
    int bufferLengthMs_ = kDefaultBufferLengthMs;
    std::mt19937 random_;
    SkinPictures skin_;

    bool doubleSize_ = false;
    bool windowShade_ = false;
    int tickerOffset_ = 0;
    bool pressInTimeArea_ = false;

    std::vector<WORD> commands_;
    std::vector<RequestSeen> requests_;
    std::vector<ActivationSeen> activations_;
    std::map<UINT_PTR, int> timerCounts_;
    int initMenuCount_ = 0;
    HMENU lastInitMenu_ = nullptr;
    std::string lastTitleSet_;

    HWND skinBrowser_ = nullptr;
    HWND fileInfo_ = nullptr;
    HWND jumpToFile_ = nullptr;
    HWND editEntry_ = nullptr;
    int fileInfoEntry_ = 0;   // the playlist entries the file info and edit dialogs show
    int editEntryIndex_ = 0;
    int creatingKind_ = 0;  // the dialog being created, until its WM_INITDIALOG

    std::vector<PluginRecord> plugins_;
    std::vector<std::unique_ptr<Module>> modules_;
};

}  // namespace standin

#endif
