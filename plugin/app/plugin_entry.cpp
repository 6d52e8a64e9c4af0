// The export, the descriptor and the init / config / quit entries the host calls.
#include <cstdio>
#include <cstring>

#include "plugin/app/commands.h"
#include "common/text/bounded_format.h"
#include "plugin/app/init_checks.h"
#include "plugin/app/main_window_hook.h"
#include "plugin/app/plugin_state.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/core/plugin_message.h"
#include "plugin/core/settings.h"

namespace {

char emptyDescription[] = "";
constexpr size_t kDescriptionSize = 512;
char descriptionText[kDescriptionSize];  // built by init

// What init decided, kept outside the state object: quit needs it after a declined
// init and after the tear-down.
bool hooked = false;
bool forceUnSubclass = false;

int initPlugin();
void configPlugin();
void quitPlugin();

winamp::GeneralPurposePlugin descriptor = {
    winamp::kPluginVersion, emptyDescription, initPlugin, configPlugin, quitPlugin, nullptr, nullptr,
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(winamp::GeneralPurposePlugin) == 7 * 4, "the host reads seven 32-bit fields");
#endif

// "Kestovan Glyphora Plug-In v2.99J (gen_orvi.dll)", with the library's own file name.
void buildDescription() {
    char modulePath[MAX_PATH] = "";
    GetModuleFileNameA(descriptor.instance, modulePath, sizeof modulePath);
    const char* slash = strrchr(modulePath, '\\');
    const char* fileName = slash ? slash + 1 : modulePath;
    text::formatInto(descriptionText, kDescriptionSize, "%s (%s)", core::kPluginTitle, fileName);
    descriptor.description = descriptionText;
}

// This Winamp's playlist editor, which its main window owns. With multiple instances
// allowed, the first one found may be another Winamp's.
HWND findOwnPlaylistEditor(HWND mainWindow) {
    HWND editor = nullptr;
    while ((editor = FindWindowExA(nullptr, editor, winamp::kPlaylistClass, nullptr)) != nullptr)
        if (GetWindow(editor, GW_OWNER) == mainWindow) return editor;
    return nullptr;
}

int runInit() {
    buildDescription();
    settings::PluginSettings initSettings;
    settings::readInitSettings(initSettings);
    forceUnSubclass = initSettings.ForceUnSubclass != 0;
    if (initSettings.Disable) return 1;

    HWND mainWindow = descriptor.parent;
    bool compatible = false;
    if (!app::passesHostChecks(mainWindow, &compatible)) return 1;
    if (!compatible) {
        settings::readCompatibleSetting(initSettings);
        compatible = initSettings.Compatible != 0;
    }
    initSettings.Compatible = compatible ? 1 : 0;

    HWND playlistWindow = findOwnPlaylistEditor(mainWindow);
    app::installHooks(mainWindow, playlistWindow);
    hooked = true;
    if (!app::startUp(mainWindow, playlistWindow, descriptor.instance, compatible, initSettings)) {
        // Out of memory for the state: the plug-in takes back its hooks and declines.
        app::removeHooks();
        hooked = false;
        return 1;
    }
    return 0;
}

int initPlugin() { return runInit(); }

void configPlugin() { app::startControlPanel(descriptor.parent); }

void runQuit() {
    if (hooked) {
        if (forceUnSubclass) app::removeHooks();
        app::tearDown();
        hooked = false;
    }
    descriptor.description = nullptr;
}

void quitPlugin() { runQuit(); }

}  // namespace

extern "C" __declspec(dllexport) winamp::GeneralPurposePlugin* winampGetGeneralPurposePlugin() { return &descriptor; }
