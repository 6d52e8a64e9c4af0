// A song whose file carries RIFF INFO fields is titled from them all the way through:
// the stand-in host loads the built plug-in, plays the song, and keeps the title the
// plug-in handed back; with the bare playlist file of an early host and the extended one
// (comment lines between the paths) of hosts from 2.50 on.
#include <gtest/gtest.h>

#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/playlist/riff_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_test_support.h"

namespace {

standin::HostOptions playlistWith(const std::string& thirdPath, int version) {
    standin::HostOptions options;
    options.version = version;
    options.playlist = {
        {"Alpha", "C:\\Music\\alpha.mp3", 200}, {"Beta", "C:\\Music\\beta.mp3", 95}, {"Gamma", thirdPath, 180}};
    options.showPlaylistNumber = true;
    options.currentIndex = 2;
    return options;
}

}  // namespace

TEST(RiffTitleEndToEnd, InfoFieldsTitleTheSongInTheHost) {
    struct Case {
        const char* label;
        DWORD writePlayList;
        std::string file;
        std::string expected;
    } cases[] = {
        {"title-number mode, RMP3", 0, riffgen::infoFile("RMP3", {{"INAM", "Name"}, {"IART", "Artist"}}),
         "3. Artist - Name - Winamp"},
        {"playlist-file mode, WAVE", 1, riffgen::infoFile("WAVE", {{"IART", "Artist"}, {"INAM", "Name"}}),
         "3. Artist - Name - Winamp"},
        {"plain MPEG keeps the host's title", 0, riffgen::plainMpeg(), "3. Gamma - Winamp"},
    };
    for (int version : {standin::kEarlyVersion, standin::kVersionExtendedM3u}) {
        for (const Case& c : cases) {
            testsupport::CleanRegistry clean;
            testsupport::setDword(settings::kSettingsKey, "WritePlayList", c.writePlayList);
            TempDir dir;
            standin::StandInHost host(playlistWith(dir.write("gamma.mp3", c.file), version));
            ASSERT_TRUE(host.start()) << c.label;
            ASSERT_EQ(0, host.plugins().at(0).initResult) << c.label;
            host.sendCommand(winamp::kCommandPlay);
            testsupport::pumpMessages(100);
            EXPECT_EQ(c.expected, host.windowTitle()) << c.label << std::hex << ", host " << version;
            host.shutdown();
        }
    }
}
