// Shared by the dialog tests: the stand-in host with the plug-in loaded, generated
// skins, tagged files, the plug-in's settings, and real key presses.
#ifndef GLYPHORA_TESTS_DIALOGS_DIALOGS_FIXTURE_H
#define GLYPHORA_TESTS_DIALOGS_DIALOGS_FIXTURE_H

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/settings/settings_schema.h"
#include "host/standin_host.h"
#include "tests/support/win_test_support.h"

namespace dialogtest {

constexpr const char* kSettingsKey = settings::kSettingsKey;
constexpr const char* kSkinBrowserTitle = "Winamp - Skin Browser";
constexpr const char* kHookedTitle = "Winamp - Skin Browser [F5-Add / F6-Open]";

struct PluginSettings {
    int randomSkinTracer = 1;
    int writePlEdit = 0;
    int enhancedId3Tag = 1;
    int dialogFontDisable = 0;
    int skinTimer = 3;  // x 100 ms between builder steps
    // Installed in the test prefix and not the default: the plug-in makes its dialog
    // font from a face that is installed, and would replace a missing one.
    std::string fontFaceDlg = "IPAPGothic";
};

// Host options beyond the skins and the playlist.
struct HostExtras {
    bool showPlaylistNumber = false;
    bool skinBrowserOpenAtStart = false;
    int version = standin::versionFromEnvironment();
};

// A host that still has its top-level Skin Browser: the run's version, or 2.24 when the
// run's host keeps its skins in Preferences.
HostExtras skinBrowserHost();

std::string programDirectory();

// A folder beside the test program, removed with everything in it at both ends.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file of 300 bytes ending in an ID3v1 tag with the given genre (no tag for -1).
void writeMediaFile(const std::string& path, int genre);

// A real key press through the system's input queue, then a short pump.
void pressKey(BYTE virtualKey);

// The host with the plug-in loaded, the standard skins in a skins directory of its own
// and the playlist given; the settings key is written before and removed after.
class PluginHost {
public:
    PluginHost(const PluginSettings& settings, std::vector<standin::PlaylistEntry> playlist = {},
               const HostExtras& extras = HostExtras());
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    bool started() const { return started_; }
    standin::StandInHost& host() { return *host_; }
    const std::string& skinsDirectory() const { return skins_.path(); }
    // Message boxes are watched and answered only while the host starts and while a
    // watcher made here lives: the host's own dialogs look like message boxes to it.
    std::unique_ptr<testsupport::MessageBoxWatcher> watchBoxes();

    // Opens the Skin Browser and waits until the plug-in has retitled it.
    HWND openSkinBrowser();
    HWND skinList() const;
    // Moves the Skin Browser's selection with real Down keys (the host applies each skin).
    void selectSkinItem(int index);

private:
    testsupport::CleanRegistry clean_;
    ScratchDir skins_;
    std::unique_ptr<standin::StandInHost> host_;
    bool started_ = false;
};

std::string windowTitle(HWND window);
std::string listItem(HWND list, int index);

// The ZoraDevo database of the screen's colour depth: fingerprint -> skin name.
std::map<std::string, std::string> storedSkins();
using testsupport::screenBitsPerPixel;

// pledit.txt's "Text" "Font" entry in a folder, or "" when there is none.
std::string playlistEditorFont(const std::string& folder);

// Counts what reaches a window before the procedures behind it: timer ids and key-ups.
class WindowCounter {
public:
    explicit WindowCounter(HWND window);
    ~WindowCounter();
    WindowCounter(const WindowCounter&) = delete;
    WindowCounter& operator=(const WindowCounter&) = delete;

    int timers(UINT_PTR id) const;
    int keysDown(WPARAM key) const;

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_;
    WNDPROC previous_;
    std::map<UINT_PTR, int> timers_;
    std::map<WPARAM, int> keysDown_;
};

}  // namespace dialogtest

#endif
