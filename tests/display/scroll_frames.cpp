// Screenshots of the scrolling title for the demo: the stand-in host with the built
// plug-in plays a song with a long Japanese title, transparent over the skin's picture,
// and the main window is saved every display tick, at both sizes in both scroll styles.
// Usage: title_scroll_frames <output folder>
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/settings/settings_schema.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/display/japanese_title.h"

namespace {

const char* const kSettings = settings::kSettingsKey;
// What the control panel's Display page sends after writing: read the scrolling again.

void setDword(const char* name, DWORD value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)) return;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void pump(DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
}

void frames(standin::StandInHost& host, const std::string& folder, const char* prefix, int count) {
    for (int i = 0; i < count; ++i) {
        pump(200);
        char name[64];
        snprintf(name, sizeof name, "%s-%02d.bmp", prefix, i);
        std::string path = folder + "\\" + name;
        if (!host.saveScreenshot(path)) fprintf(stderr, "could not write %s\n", path.c_str());
    }
}

struct Sequence {
    const char* prefix;
    bool doubleSize;
    DWORD scrollType;  // 0: back and forth, 1: endless loop
};

const Sequence kSequences[] = {
    {"scroll-normal", false, 0},
    {"scroll-normal-loop", false, 1},
    {"scroll-double", true, 1},
    {"scroll-double-back-and-forth", true, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: title_scroll_frames <output folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string skins = std::string(temp) + "title_scroll_skins";
    CreateDirectoryA(skins.c_str(), nullptr);
    if (!skingen::writeStandardSkins(skins)) return 1;

    RegDeleteKeyA(HKEY_CURRENT_USER, kSettings);
    setDword("Scroll", 1);
    setDword("ScrollSpan", 1);
    setDword("DotScroll", 3);
    setDword("TransparentTime", 1);
    setDword("Transparent", 1);

    standin::HostOptions options;
    options.skin = "Aurora";
    options.skinDir = skins;
    options.showPlaylistNumber = true;
    options.wallClock = true;  // the time digits move on while the frames are taken
    options.playlist = {{titletest::kLongJapaneseTitle, "C:\\Music\\minato_no_sonata.mp3", 245}};
    standin::StandInHost host(options);
    if (!host.start()) return 1;
    host.sendCommand(winamp::kCommandPlay);
    host.setPositionMs(61000);
    for (const Sequence& sequence : kSequences) {
        setDword("ScrollType", sequence.scrollType);
        SendMessageA(host.mainWindow(), settings::kReloadMessage, settings::kReloadDisplay, 0);
        host.setDoubleSize(sequence.doubleSize);
        pump(600);
        frames(host, folder, sequence.prefix, 40);
    }
    host.shutdown();
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettings);
    return 0;
}
