// The stand-in host's WM_USER requests and its playlist file.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <sstream>

#include "host/standin_host.h"
#include "tests/host/host_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using hosttest::command;
using hosttest::quietOptions;
using hosttest::request;

// Binary mode keeps "\r\n" as it is on disk, so the tests can compare line ends exactly. A missing
// file gives an empty string, as an empty one does.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Versions are written as hex digits, 0x2003 for 2.03, so they can be compared as plain numbers.
TEST(HostRequests, VersionIsTheConfiguredOneAndDefaultsTo2003OrLater) {
    struct Case {
        const char* label;
        int configured;
    };
    for (const Case& c :
         {Case{"default", standin::kDefaultVersion}, Case{"2.02", 0x2002}, Case{"2.03", 0x2003}, Case{"5.0", 0x5000}}) {
        standin::HostOptions options = quietOptions();
        options.version = c.configured;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start()) << c.label;
        EXPECT_EQ(c.configured, request(host.mainWindow(), 0, winamp::kRequestVersion)) << c.label;
    }
    EXPECT_GE(standin::kDefaultVersion, 0x2003);
}

TEST(HostRequests, PositionFollowsTheClockAndIsMinusOneWhenStopped) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    EXPECT_EQ(-1, request(main, 0, winamp::kRequestPosition));
    command(main, winamp::kCommandPlay);
    EXPECT_EQ(0, request(main, 0, winamp::kRequestPosition));
    // The clock moves by what the test adds and not by real time, which is why the answers can be
    // compared for equality.
    host.advanceMs(61200);
    EXPECT_EQ(61200, request(main, 0, winamp::kRequestPosition));
    command(main, winamp::kCommandPause);
    host.advanceMs(5000);  // a paused clock stands still
    EXPECT_EQ(61200, request(main, 0, winamp::kRequestPosition));
    // Setting the position also works while paused, and the new value is what the next request
    // reports.
    host.setPositionMs(1500);
    EXPECT_EQ(1500, request(main, 0, winamp::kRequestPosition));
    command(main, winamp::kCommandStop);
    EXPECT_EQ(-1, request(main, 0, winamp::kRequestPosition));
}

// Mode 1 while playing is the song's length; while not playing a 2.x host answers -1 and
// a 5.x host the current entry's length.
TEST(HostRequests, LengthInSecondsFollowsTheVersionWhenNotPlaying) {
    for (int version : {standin::kEarlyVersion, standin::kDefaultVersion, standin::kVersionWinamp5}) {
        standin::HostOptions options = quietOptions();
        options.version = version;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        HWND main = host.mainWindow();
        // This one flag picks the expected answer for the stopped state; the playing answers are
        // the same for each version.
        const bool late = version >= standin::kVersionWinamp5;
        EXPECT_EQ(late ? 200 : -1, request(main, 1, winamp::kRequestPosition)) << std::hex << version;
        command(main, winamp::kCommandPlay);
        EXPECT_EQ(200, request(main, 1, winamp::kRequestPosition)) << std::hex << version;
        // While playing, Next moves on to the second entry, 95 seconds long.
        command(main, standin::kCommandNext);
        EXPECT_EQ(95, request(main, 1, winamp::kRequestPosition)) << std::hex << version;
        command(main, winamp::kCommandStop);
        // Stopping keeps the second entry current, so a 5.x host still reports its 95 seconds and
        // not the first entry's 200.
        EXPECT_EQ(late ? 95 : -1, request(main, 1, winamp::kRequestPosition)) << std::hex << version;
        // Next moves the current entry while stopped too. The third entry has no known length, so
        // even a 5.x host answers -1.
        command(main, standin::kCommandNext);
        EXPECT_EQ(-1, request(main, 1, winamp::kRequestPosition)) << std::hex << version;
        host.shutdown();
    }
    standin::HostOptions empty = quietOptions();
    // Without entries there is no current one whose length could be given, so the 5.x rule falls
    // back to -1.
    empty.playlist.clear();
    empty.version = standin::kVersionWinamp5;
    standin::StandInHost emptyHost(empty);
    ASSERT_TRUE(emptyHost.start());
    EXPECT_EQ(-1, request(emptyHost.mainWindow(), 1, winamp::kRequestPosition));
}

// The playlist's length from 2.0, an entry's path and title from 2.04, the position from
// 2.05; earlier hosts answer 0.
TEST(HostRequests, PlaylistRequestsFollowTheVersion) {
    for (int version : {0x2003, 0x2004, 0x2005, standin::kVersionWinamp5}) {
        standin::HostOptions options = quietOptions();
        options.version = version;
        // Starting at entry 1 tells a real position apart from the 0 that a host without the
        // request answers.
        options.currentIndex = 1;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        HWND main = host.mainWindow();
        // The answer is a pointer carried in the message result. A null one becomes the text
        // "(null)", so that both outcomes compare as strings; otherwise the text is copied at
        // once.
        const auto text = [&](WPARAM index, LPARAM id) {
            const char* answer = reinterpret_cast<const char*>(request(main, index, id));
            return answer ? std::string(answer) : std::string("(null)");
        };
        const bool entries = version >= 0x2004;
        EXPECT_EQ(3, request(main, 0, winamp::kRequestListLength)) << std::hex << version;
        EXPECT_EQ(version >= 0x2005 ? 1 : 0, request(main, 0, winamp::kRequestListPosition)) << std::hex << version;
        EXPECT_EQ(entries ? host.playlist()[2].title : "(null)", text(2, winamp::kRequestEntryTitle)) << version;
        EXPECT_EQ(entries ? host.playlist()[0].path : "(null)", text(0, winamp::kRequestEntryPath)) << version;
        // Index 3 is one past the last of three entries and gives null even on hosts that know the
        // request.
        EXPECT_EQ("(null)", text(3, winamp::kRequestEntryTitle)) << std::hex << version;
        host.shutdown();
    }
}

TEST(HostRequests, WritePlaylistWritesOnePathPerLineAndReturnsTheCurrentIndex) {
    standin::HostOptions options = quietOptions();
    options.currentIndex = 1;
    // 2.24 is below 2.50, so the file has bare paths and no "#EXTM3U" line.
    options.version = 0x2024;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    // Removes what an earlier run may have left, so the text read below comes from this request.
    remove(host.playlistPath().c_str());
    EXPECT_EQ(1, request(host.mainWindow(), 0, winamp::kRequestWritePlaylist));
    EXPECT_EQ("C:\\Music\\alpha.mp3\r\nC:\\Music\\beta.mp3\r\nC:\\Music\\gamma.mp3\r\n", fileText(host.playlistPath()));
    // The file is "%s.m3u" on the program's path without its last four characters.
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string expected(program);
    // For a program "x.exe" this gives "x.m3u" in the same folder.
    EXPECT_EQ(expected.substr(0, expected.size() - 4) + ".m3u", host.playlistPath());

    // The answer follows the current entry: Next moves it from 1 to 2 while the host is stopped.
    command(host.mainWindow(), standin::kCommandNext);
    EXPECT_EQ(2, request(host.mainWindow(), 0, winamp::kRequestWritePlaylist));
    remove(host.playlistPath().c_str());
}

// From 2.50 on the file is extended M3U: a title line before every entry with a title.
// Winamp 5 answers -1 for an empty playlist.
TEST(HostRequests, WritePlaylistFollowsTheVersion) {
    struct Case {
        int version;
        bool empty;
        const char* file;
        int answer;
    };
    // The second entry loses its title below, so its path stands without an "#EXTINF" line; the
    // third has a title but no known length, written as -1. The empty lists show the header from
    // 2.50 on and, for 2.49, a file without any text.
    const Case cases[] = {
        {0x2050, false,
         "#EXTM3U\r\n#EXTINF:200,Alpha Song\r\nC:\\Music\\alpha.mp3\r\nC:\\Music\\beta.mp3\r\n"
         "#EXTINF:-1,Gamma Song\r\nC:\\Music\\gamma.mp3\r\n",
         0},
        {standin::kDefaultVersion, true, "#EXTM3U\r\n", 0},
        {standin::kVersionWinamp5, true, "#EXTM3U\r\n", -1},
        {0x2049, true, "", 0},
    };
    for (const Case& c : cases) {
        standin::HostOptions options = quietOptions();
        options.version = c.version;
        // This has to come before the playlist is cleared, since entry 1 no longer exists
        // afterwards.
        options.playlist[1].title.clear();
        if (c.empty) options.playlist.clear();
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        remove(host.playlistPath().c_str());
        // For an empty list the 2.x hosts answer 0, the same as for a list standing at its first
        // entry; -1 comes from Winamp 5 alone.
        EXPECT_EQ(c.answer, request(host.mainWindow(), 0, winamp::kRequestWritePlaylist)) << std::hex << c.version;
        EXPECT_EQ(c.file, fileText(host.playlistPath())) << std::hex << c.version;
        remove(host.playlistPath().c_str());
    }
}

TEST(HostRequests, EveryRequestIsRecordedWithItsAnswer) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    request(host.mainWindow(), 0, winamp::kRequestVersion);
    request(host.mainWindow(), 1, winamp::kRequestPosition);
    // No request has this number. It is still recorded, with the answer 0.
    request(host.mainWindow(), 0, 999);
    // Exactly three: starting the host adds no entries of its own. This is an ASSERT because the
    // lines below index into the list.
    ASSERT_EQ(3u, host.requests().size());
    EXPECT_EQ(winamp::kRequestVersion, host.requests()[0].id);
    EXPECT_EQ(standin::kDefaultVersion, host.requests()[0].result);
    EXPECT_EQ(1u, host.requests()[1].wParam);
    // Nothing is playing, so the answer depends on the version. Asking the host keeps this right
    // whichever version is the default.
    EXPECT_EQ(host.reportsAtLeast(standin::kVersionWinamp5) ? 200 : -1, host.requests()[1].result);
    EXPECT_EQ(999, host.requests()[2].id);
    EXPECT_EQ(0, host.requests()[2].result);
    remove(host.playlistPath().c_str());
}

}  // namespace
