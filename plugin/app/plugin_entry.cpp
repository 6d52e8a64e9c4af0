// The export, the descriptor and the init / config / quit entries the host calls.
#include <cstdio>
#include <cstring>
#include <memory>

#include "plugin/app/commands.h"
#include "plugin/app/init_checks.h"
#include "plugin/app/main_window_hook.h"
#include "plugin/app/plugin_state.h"
#include "plugin/core/host_interface.h"
#include "plugin/core/plugin_message.h"
#include "plugin/core/settings.h"

namespace {

char emptyDescription[] = "";
constexpr size_t kDescriptionSize = 512;
std::unique_ptr<char[]> descriptionText;  // built by init, freed by quit

// What init decided, kept outside the state object: quit needs it after a declined
// init and after the tear-down.
bool hooked = false;
bool forceUnSubclass = false;

int initPlugin();
void configPlugin();
void quitPlugin();

host::GeneralPurposePlugin descriptor = {
    host::kPluginVersion, emptyDescription, initPlugin, configPlugin, quitPlugin, nullptr, nullptr,
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(host::GeneralPurposePlugin) == 7 * 4, "the host reads seven 32-bit fields");
#endif

// "Kestovan Glyphora Plug-In v2.99J (gen_orvi.dll)", with the library's own file name.
void buildDescription() {
    char modulePath[MAX_PATH] = "";
    GetModuleFileNameA(descriptor.instance, modulePath, sizeof modulePath);
    const char* slash = strrchr(modulePath, '\\');
    const char* fileName = slash ? slash + 1 : modulePath;
    descriptionText.reset(new char[kDescriptionSize]);
    snprintf(descriptionText.get(), kDescriptionSize, "%s (%s)", core::kPluginTitle, fileName);
    descriptor.description = descriptionText.get();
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

    HWND playlistWindow = FindWindowA(host::kPlaylistClass, nullptr);
    app::installHooks(mainWindow, playlistWindow);
    hooked = true;
    app::startUp(mainWindow, playlistWindow, descriptor.instance, compatible, initSettings);
    return 0;
}

// No exception may unwind into the host. Should the start-up fail half-way (out of
// memory), the plug-in takes back what it did and declines.
int initPlugin() {
    try {
        return runInit();
    } catch (...) {
        if (hooked) {
            app::removeHooks();
            app::tearDown();
            hooked = false;
        }
        return 1;
    }
}

void configPlugin() {
    try {
        app::startControlPanel(descriptor.parent);
    } catch (...) {
    }
}

void runQuit() {
    if (hooked) {
        if (forceUnSubclass) app::removeHooks();
        app::tearDown();
        hooked = false;
    }
    descriptor.description = nullptr;
    descriptionText.reset();
}

void quitPlugin() {
    try {
        runQuit();
    } catch (...) {
    }
}

}  // namespace

extern "C" __declspec(dllexport) host::GeneralPurposePlugin* winampGetGeneralPurposePlugin() { return &descriptor; }
