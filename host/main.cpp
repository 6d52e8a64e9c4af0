// host.exe: the stand-in Winamp 2.x host as a program.
//   host.exe                      runs with the playlist file and ini beside it
//   host.exe --make-skins         writes the standard test skins into its Skins folder
//   host.exe --demo <shots-dir>   plays the demo session and writes screenshots
//   host.exe --demo-preferences <shots-dir>
//                                 a song, then a skin chosen in Preferences (2.50 on)
// GLYPHORA_HOST_VERSION (hexadecimal) sets the version the host reports; the demo session
// uses the Skin Browser, so it runs as a host from before 2.50, the Preferences session as
// one from 2.50 on.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <memory>

#include "host/demo_script.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"

namespace {

int runMessageLoop(const standin::StandInHost& host) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (host.dispatchDialogMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    standin::HostOptions options;
    options.readPlaylistFile = true;
    options.resetIni = false;
    options.quitOnClose = true;

    if (__argc >= 2 && strcmp(__argv[1], "--make-skins") == 0) {
        standin::StandInHost paths(options);
        return skingen::writeStandardSkins(paths.programDirectory() + "\\Skins") ? 0 : 1;
    }
    bool preferencesDemo = __argc >= 3 && strcmp(__argv[1], "--demo-preferences") == 0;
    bool demo = preferencesDemo || (__argc >= 3 && strcmp(__argv[1], "--demo") == 0);
    options.wallClock = !demo;
    if (demo && !preferencesDemo && options.version > standin::kLastSkinBrowserVersion)
        options.version = standin::kLastSkinBrowserVersion;
    if (preferencesDemo && options.version < standin::kVersionSkinsInPreferences)
        options.version = standin::kDefaultVersion;
    options.showPlaylistNumber = true;

    std::unique_ptr<standin::MessageBoxAnswerer> answerer;
    if (demo) answerer = std::make_unique<standin::MessageBoxAnswerer>();  // nobody is there to answer
    standin::StandInHost host(options);
    if (!host.start()) {
        fprintf(stderr, "host: the main window could not be created\n");
        return 1;
    }
    int result = preferencesDemo ? standin::runPreferencesDemoSession(host, __argv[2])
                 : demo          ? standin::runDemoSession(host, __argv[2])
                                 : runMessageLoop(host);
    host.shutdown();
    return result;
}
