// The host's ini and playlist files, as Winamp reads and writes them.
#include "host/standin_internal.h"

#include <stdlib.h>

namespace standin {

using namespace internal;

void StandInHost::prepareIni() {
    if (options_.resetIni) DeleteFileA(iniPath().c_str());
    if (options_.skin) writeIniString(kWinampSection, "skin", *options_.skin);
    if (options_.showPlaylistNumber) writeIniInt(kWinampSection, "dotasknum", *options_.showPlaylistNumber ? 1 : 0);
    if (options_.skinDir) writeIniString(kWinampSection, "SkinDir", *options_.skinDir);
    if (options_.timeLeftMode) writeIniInt(kWinampSection, "timeleftmode", *options_.timeLeftMode);
    if (options_.randSkin) writeIniInt(kWinampSection, "randskin", *options_.randSkin);
    if (options_.bufferLengthMs) writeIniInt(kOutputSection, "config_bufferlength_ms", *options_.bufferLengthMs);
}

void StandInHost::readIni() {
    const std::string ini = iniPath();
    char text[MAX_PATH] = {};
    GetPrivateProfileStringA(kWinampSection, "skin", "", text, sizeof text, ini.c_str());
    currentSkin_ = text;
    const std::string defaultSkins = programDirectory() + "\\Skins";
    GetPrivateProfileStringA(kWinampSection, "SkinDir", defaultSkins.c_str(), text, sizeof text, ini.c_str());
    skinsDirectory_ = text;
    timeLeftMode_ = static_cast<int>(GetPrivateProfileIntA(kWinampSection, "timeleftmode", 0, ini.c_str()));
    randSkin_ = static_cast<int>(GetPrivateProfileIntA(kWinampSection, "randskin", 0, ini.c_str()));
    showPlaylistNumber_ = GetPrivateProfileIntA(kWinampSection, "dotasknum", 1, ini.c_str()) != 0;
    bufferLengthMs_ = static_cast<int>(
        GetPrivateProfileIntA(kOutputSection, "config_bufferlength_ms", kDefaultBufferLengthMs, ini.c_str()));
}

// What Winamp keeps in memory while it runs goes to the ini when it exits.
void StandInHost::writeIniAtExit() const {
    if (!mainWindow_) return;
    writeIniString(kWinampSection, "skin", currentSkin_);
    writeIniInt(kWinampSection, "timeleftmode", timeLeftMode_);
}

void StandInHost::writeIniString(const char* section, const char* key, const std::string& value) const {
    WritePrivateProfileStringA(section, key, value.c_str(), iniPath().c_str());
}

void StandInHost::writeIniInt(const char* section, const char* key, int value) const {
    writeIniString(section, key, std::to_string(value));
}

// One path per line; from 2.50 on extended M3U: a "#EXTM3U" line first and an
// "#EXTINF:seconds,title" line before each entry whose details the host has read (here:
// every entry with a title), the others bare. Text mode, so every line ends in CR LF.
bool StandInHost::writePlaylistFile() const {
    FILE* file = fopen(playlistPath().c_str(), "wb");
    if (!file) return false;
    const bool extended = reportsAtLeast(kVersionExtendedM3u);
    bool ok = !extended || fprintf(file, "#EXTM3U\r\n") >= 0;
    for (const PlaylistEntry& entry : playlist_) {
        if (extended && !entry.title.empty())
            ok = fprintf(file, "#EXTINF:%d,%s\r\n", entry.lengthSeconds, entry.title.c_str()) >= 0 && ok;
        ok = fprintf(file, "%s\r\n", entry.path.c_str()) >= 0 && ok;
    }
    return fclose(file) == 0 && ok;
}

// Paths one per line; an "#EXTINF:seconds,title" line in front of a path names it.
void StandInHost::readPlaylistFile() {
    FILE* file = fopen(playlistPath().c_str(), "rb");
    if (!file) return;
    char line[1024];
    PlaylistEntry pending;
    bool havePending = false;
    while (fgets(line, sizeof line, file)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (text.empty() || text == "#EXTM3U") continue;
        if (text.compare(0, 8, "#EXTINF:") == 0) {
            size_t comma = text.find(',');
            pending.lengthSeconds = atoi(text.c_str() + 8);
            pending.title = comma == std::string::npos ? std::string() : text.substr(comma + 1);
            havePending = true;
            continue;
        }
        PlaylistEntry entry = havePending ? pending : PlaylistEntry();
        entry.path = text;
        if (entry.title.empty()) {
            size_t slash = text.find_last_of("\\/");
            std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
            size_t dot = name.find_last_of('.');
            entry.title = dot == std::string::npos ? name : name.substr(0, dot);
        }
        playlist_.push_back(entry);
        pending = PlaylistEntry();
        havePending = false;
    }
    fclose(file);
}

}  // namespace standin
