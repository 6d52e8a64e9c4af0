// F5 in the playlist editor: the host writes its playlist and the plug-in reads it
// again, so that songs changed since the start-up are found by their numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/dialogs/dialogs_fixture.h"
#include "tests/playlist/riff_builder.h"

using namespace dialogtest;
using testsupport::pumpMessages;
using testsupport::pumpUntil;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    if (FILE* file = fopen(path.c_str(), "wb")) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
}

int playlistWrites(const standin::StandInHost& host) {
    int n = 0;
    for (const standin::RequestSeen& r : host.requests()) n += r.id == 120;
    return n;
}

// Plays the first song and then the second, as the host's title shows them.
std::string titleOfSecondSong(standin::StandInHost& host) {
    host.sendCommand(winamp::kCommandStop);
    host.sendCommand(standin::kCommandPrevious);
    host.sendCommand(winamp::kCommandPlay);
    pumpMessages(100);
    host.sendCommand(standin::kCommandNext);
    pumpMessages(100);
    return windowTitle(host.mainWindow());
}

}  // namespace

TEST(PlaylistEditor, F5ReadsThePlaylistAgainInTitleNumberMode) {
    ScratchDir media("dialog-playlist");
    const std::string plain = media.path() + "\\plain.mp3";
    const std::string tagged = media.path() + "\\song.rmp";
    writeFile(plain, riffgen::plainMpeg());
    writeFile(tagged, riffgen::infoFile("RMP3", {{"IART", "Artist"}, {"INAM", "Name"}}));

    PluginSettings settings;
    HostExtras extras;
    extras.showPlaylistNumber = true;
    PluginHost plugin(settings, {{"First", plain, 100}, {"Second", plain, 100}}, extras);
    ASSERT_TRUE(plugin.started());
    standin::StandInHost& host = plugin.host();
    ASSERT_EQ(std::string::npos, titleOfSecondSong(host).find("Artist - Name"));

    // The second entry now names a file with INFO fields. From 2.05 the host names the
    // playing entry's path itself; before that the plug-in's snapshot does not know yet
    // ("WritePlayList" is 0, and the playlist kept its length).
    HWND entry = host.openEditEntry(1, host.mainWindow());
    SetDlgItemTextA(entry, 1167, tagged.c_str());
    SendMessageA(entry, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    pumpMessages(50);
    const bool hostNamesThePath = host.reportsAtLeast(standin::kVersionListPosition);
    EXPECT_EQ(hostNamesThePath, titleOfSecondSong(host).find("Artist - Name") != std::string::npos);

    const int writesBefore = playlistWrites(host);
    SetActiveWindow(host.playlistWindow());
    SetFocus(host.playlistWindow());
    pressKey(VK_F5);
    EXPECT_EQ(writesBefore + 1, playlistWrites(host));
    EXPECT_NE(std::string::npos, titleOfSecondSong(host).find("Artist - Name")) << windowTitle(host.mainWindow());
}
