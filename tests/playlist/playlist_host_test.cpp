// The host-facing side of the playlist snapshot and the RIFF titles, against a window
// that answers the host's playlist request the way the host does: it writes its playlist
// file beside its executable and returns the current position.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "plugin/core/winamp_interface.h"
#include "plugin/playlist/playlist_snapshot.h"
#include "plugin/playlist/riff_title.h"
#include "tests/playlist/riff_builder.h"
#include "tests/support/temp_dir.h"

using namespace playlist;

namespace {

using Entries = std::vector<std::optional<std::string>>;

// What the stand-in window writes and answers.
struct FakeHost {
    std::string basePath;            // the playlist file is basePath + ".m3u"
    std::vector<std::string> songs;  // written one per line, CR LF as the host writes them
    // Zero-based, while the numbers in titles start at 1: a test that sets 1 here expects song 2.
    // The message result type also lets a test answer -1 or a value far past the list.
    LRESULT position = 0;
    // Counts playlist write requests from any sender, including those a test sends itself. Such a
    // test sets it back to 0 before checking what the code under test asked for.
    int playlistRequests = 0;
    // When false, the window still counts the request and answers the position but leaves the disk
    // alone, so a file from an earlier request stays until the test deletes it.
    bool writeFile = true;
    // Compared with the kVersion constants to decide which requests get a real answer. The default
    // lies below kVersionEntryRequests, so lookups have to go through the playlist file unless a
    // test raises it.
    int version = 0x2003;
};

// Registration, window creation and unregistering must all use this same name.
const char kHostClass[] = "GlyphoraPlaylistTestHost";

// Plays the host's side of the conversation. The FakeHost is found through the window's user data,
// which is null until SetUp stores it, so messages sent while the window is being created go to
// DefWindowProcA. SendMessageA on the same thread calls this function directly, so the playlist
// file is written and closed by the time the sender has its answer.
LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* fake = reinterpret_cast<FakeHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Writing the playlist is handled ahead of the switch because it has a side effect and also
    // requires wParam to be 0; with another wParam it would end in the default branch.
    if (fake && message == winamp::kRequest && wParam == 0 && lParam == winamp::kRequestWritePlaylist) {
        ++fake->playlistRequests;
        if (fake->writeFile) {
            // Binary mode keeps the CR LF pairs as they are. Text mode would expand each LF again
            // and leave CR CR LF in the file.
            std::FILE* file = std::fopen((fake->basePath + ".m3u").c_str(), "wb");
            if (file) {
                for (const std::string& song : fake->songs) std::fprintf(file, "%s\r\n", song.c_str());
                std::fclose(file);
            }
        }
        // The position is returned even when no file was written, so the sender cannot tell from
        // the answer whether the file on disk is new.
        return fake->position;
    }
    if (fake && message == winamp::kRequest) {
        switch (lParam) {
        case winamp::kRequestVersion:
            return fake->version;
        case winamp::kRequestListLength:
            // The length of the list as it is now, not as it was last written. This difference is
            // how an edit shows before the file is written again.
            return static_cast<LRESULT>(fake->songs.size());
        case winamp::kRequestListPosition:
            // An older host's 0 looks the same as a real answer of "first entry", so the version
            // has to be known before the result means anything.
            return fake->version >= winamp::kVersionListPosition ? fake->position : 0;
        case winamp::kRequestEntryPath:
            // wParam is unsigned, so an index of -1 arrives as a huge value and is refused by the
            // same upper-bound test.
            if (fake->version < winamp::kVersionEntryRequests || wParam >= fake->songs.size()) return 0;
            // Hands out a pointer into the song's own string. It can be read directly because
            // window and caller share a process, and it is good only until the test assigns a new
            // list to songs.
            return reinterpret_cast<LRESULT>(fake->songs[wParam].c_str());
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test its own window, directory, host state and snapshot, tied together by context_.
// The context and the window's user data hold pointers to other members, so the fixture must stay
// in place while the window exists.
class PlaylistHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = hostWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kHostClass;
        RegisterClassA(&wc);
        // Without WS_VISIBLE the window stays hidden, yet it receives sent messages and has a
        // title that tests can change.
        window_ = CreateWindowA(kHostClass, "Winamp 2.91", WS_OVERLAPPEDWINDOW, 0, 0, 275, 116, nullptr, nullptr,
                                wc.hInstance, nullptr);
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks the handle.
        ASSERT_NE(window_, nullptr);
        fake_.basePath = dir_.file("winamp");
        // From here on the window answers requests. The base path is filled in first, so a write
        // request cannot find it empty.
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&fake_));
        basePath_ = fake_.basePath;
        context_.mainWindow = window_;
        // The pointer stays good because basePath_ lives as long as the fixture and is not
        // assigned again.
        context_.hostBasePath = basePath_.c_str();
        context_.snapshot = &snapshot_;
    }
    void TearDown() override {
        // The window goes first: Windows refuses to unregister a class that still has windows, and
        // the next test registers the same name.
        if (window_) DestroyWindow(window_);
        UnregisterClassA(kHostClass, GetModuleHandleA(nullptr));
    }

    // The current song in the given mode, the host setting `title`: its number and its path.
    std::pair<int, std::string> current(int mode, const char* title = "") {
        char path[260];
        // Filling the buffer with a visible byte makes a missing terminator show up as extra
        // characters in the compared path. The NUL put at the front afterwards makes a lookup that
        // writes nothing read as an empty path.
        memset(path, 0x5A, sizeof path);
        path[0] = '\0';
        // A number of 0 means that no song was found; found songs count from 1.
        int number = currentSongPath(context_, mode, title, path, sizeof path);
        return {number, path};
    }

    TempDir dir_;
    FakeHost fake_;
    HWND window_ = nullptr;
    std::string basePath_;
    PlaylistSnapshot snapshot_{10000};
    PlaylistContext context_;
};

TEST_F(PlaylistHostTest, ThePlaylistFileLiesBesideTheHostExecutable) {
    char path[260];
    EXPECT_TRUE(playlistFilePath("C:\\Program Files\\Winamp\\winamp", path, sizeof path));
    EXPECT_STREQ(path, "C:\\Program Files\\Winamp\\winamp.m3u");
    // 256 letters plus the 4 characters of ".m3u" make 260, which leaves no room for the NUL in a
    // 260-byte buffer. The expected result is an empty string rather than a path cut short, which
    // could name a different file.
    std::string longBase(256, 'w');
    EXPECT_FALSE(playlistFilePath(longBase.c_str(), path, sizeof path));
    EXPECT_STREQ(path, "");
}

TEST_F(PlaylistHostTest, WritePlayListModeAsksTheHostAndReloads) {
    fake_.songs = {"C:\\m\\a.mp3", "C:\\m\\b.mp3", "C:\\m\\c.mp3"};
    fake_.position = 1;
    // Position 1 is the second entry, hence number 2. The empty title passed by default shows that
    // mode 1 does not need a number in it.
    EXPECT_EQ(current(1), std::make_pair(2, std::string("C:\\m\\b.mp3")));
    EXPECT_EQ(fake_.playlistRequests, 1);

    // The playlist changed: the next title change sees the new one at once.
    fake_.songs = {"C:\\m\\x.mp3", "C:\\m\\y.mp3", "C:\\m\\z.mp3", "C:\\m\\w.mp3"};
    fake_.position = 3;
    EXPECT_EQ(current(1), std::make_pair(4, std::string("C:\\m\\w.mp3")));
    EXPECT_EQ(fake_.playlistRequests, 2);
    EXPECT_EQ(snapshot_.count(), 4);
}

TEST_F(PlaylistHostTest, WritePlayListModeFindsNothingOutsideThePlaylist) {
    fake_.songs = {"C:\\m\\a.mp3", "C:\\m\\b.mp3"};
    // With two songs, positions 0 and 1 are valid. 2 is the first one past the end, -1 would
    // become number 0 if it were only incremented, and the last value is far outside the list. The
    // casts give the braced list a single element type.
    for (LRESULT position : {static_cast<LRESULT>(2), static_cast<LRESULT>(-1), static_cast<LRESULT>(1000000)}) {
        fake_.position = position;
        EXPECT_EQ(current(1).first, 0) << position;
    }
}

TEST_F(PlaylistHostTest, WritePlayListModeFallsBackOnTheOldSnapshotWithoutAFile) {
    fake_.songs = {"C:\\m\\a.mp3", "C:\\m\\b.mp3"};
    fake_.position = 0;
    ASSERT_EQ(current(1).first, 1);
    // Turning off writing is not enough, since the file from the first lookup would still load.
    DeleteFileA((basePath_ + ".m3u").c_str());
    fake_.writeFile = false;
    fake_.position = 1;
    // The failed load reports 0 but must leave the earlier entries in place; the lookup that
    // follows finds b.mp3 in them with the host's new position 1.
    EXPECT_EQ(loadPlaylistSnapshot(context_), 0);
    EXPECT_EQ(current(1), std::make_pair(2, std::string("C:\\m\\b.mp3")));
}

TEST_F(PlaylistHostTest, TitleModeTakesTheNumberFromTheTitleBeingSet) {
    fake_.songs = {"C:\\m\\a.mp3", "C:\\m\\b.mp3", "C:\\m\\c.mp3"};
    SendMessageA(window_, winamp::kRequest, 0, winamp::kRequestWritePlaylist);  // as at start-up
    ASSERT_EQ(loadPlaylistSnapshot(context_), 1);
    // The request sent above was counted as well, so the count restarts before the lookups.
    fake_.playlistRequests = 0;

    // The number must stand at the start of the title and be followed by a dot; "1." alone is
    // enough. No number, zero, a negative one and one past the three loaded songs all give 0 and
    // an empty path.
    struct Case {
        const char* title;
        int number;
        const char* path;
    } cases[] = {
        {"2. Artist - Name - Winamp", 2, "C:\\m\\b.mp3"},
        {"3. c - Winamp [Paused]", 3, "C:\\m\\c.mp3"},
        {"1.", 1, "C:\\m\\a.mp3"},
        {"Artist - Name - Winamp", 0, ""},
        {"0. zero - Winamp", 0, ""},
        {"4. beyond the snapshot - Winamp", 0, ""},
        {"-1. negative - Winamp", 0, ""},
    };
    // The window still shows the title before, here another entry's.
    SetWindowTextA(window_, "1. a - Winamp");
    for (const Case& c : cases)
        EXPECT_EQ(current(0, c.title), std::make_pair(c.number, std::string(c.path))) << c.title;
    // The host's list is still as long as the snapshot, so not even the title with number 4 makes
    // the lookup ask for a new file.
    EXPECT_EQ(fake_.playlistRequests, 0);
}

TEST_F(PlaylistHostTest, TitleModeSeesAddedSongsAfterAReload) {
    fake_.songs = {"C:\\m\\a.mp3"};
    SendMessageA(window_, winamp::kRequest, 0, winamp::kRequestWritePlaylist);
    loadPlaylistSnapshot(context_);
    // Host and snapshot agree on one song here, so number 3 is simply out of range and there is no
    // change of length to react to.
    EXPECT_EQ(current(0, "3. new song").first, 0);

    // F5 in the playlist editor: the host writes the file again and the snapshot reloads.
    fake_.songs = {"C:\\m\\a.mp3", "C:\\m\\b.mp3", "C:\\m\\new.mp3"};
    SendMessageA(window_, winamp::kRequest, 0, winamp::kRequestWritePlaylist);
    ASSERT_EQ(loadPlaylistSnapshot(context_), 1);
    EXPECT_EQ(current(0, "3. new song"), std::make_pair(3, std::string("C:\\m\\new.mp3")));
}

// The playlist edited while the host runs: before 2.05 a new length has the host write
// its playlist file again; from 2.05 the host names the playing entry's path itself.
TEST_F(PlaylistHostTest, TitleModeFollowsAnEditedPlaylist) {
    fake_.songs = {"C:\\m\\a.mp3", "C:\\m\\b.mp3"};
    SendMessageA(window_, winamp::kRequest, 0, winamp::kRequestWritePlaylist);
    ASSERT_EQ(loadPlaylistSnapshot(context_), 1);
    fake_.playlistRequests = 0;

    // The snapshot holds two entries and the host now reports three. That difference makes the
    // next lookup request the file once and reload before it resolves number 1.
    fake_.songs = {"C:\\m\\x.mp3", "C:\\m\\y.mp3", "C:\\m\\z.mp3"};  // replaced, one longer
    EXPECT_EQ(current(0, "1. x"), std::make_pair(1, std::string("C:\\m\\x.mp3")));
    EXPECT_EQ(fake_.playlistRequests, 1);
    EXPECT_EQ(current(0, "3. z"), std::make_pair(3, std::string("C:\\m\\z.mp3")));
    EXPECT_EQ(fake_.playlistRequests, 1) << "the snapshot is current";

    fake_.version = 0x2005;
    fake_.songs = {"C:\\m\\z.mp3", "C:\\m\\x.mp3", "C:\\m\\y.mp3"};  // reordered
    fake_.position = 1;
    // The number in the title is ignored here: the host's position 1 gives number 2, and the path
    // is the host's own. The snapshot still has y.mp3 in second place, so x.mp3 with number 2
    // cannot come from it.
    EXPECT_EQ(current(0, "1. z"), std::make_pair(2, std::string("C:\\m\\x.mp3")));
    // A reordering keeps the length at three, so no new file was requested.
    EXPECT_EQ(fake_.playlistRequests, 1);
}

TEST_F(PlaylistHostTest, NothingIsFoundBeforeTheFirstLoad) { EXPECT_EQ(current(0, "1. first").first, 0); }

// The file the host writes is read exactly as the C runtime's text mode reads it.
TEST_F(PlaylistHostTest, ReadsLikeTheRuntimesTextModeFgets) {
    // The runs of 258, 259 and 260 letters surround the limit of a 260-byte fgets buffer, which
    // takes 259 characters at a time. 258 letters and the newline just fit; 259 leave the newline
    // to be read alone as an empty entry; 260 split into 259 and a single "c". The other texts
    // cover stray CRs, Ctrl-Z, which ends a file in text mode, and NUL bytes, whose explicit
    // length of 27 keeps the literal from ending at the first one.
    std::vector<std::string> files = {
        "one\r\ntwo\r\nthree",
        std::string(258, 'a') + "\r\n" + std::string(259, 'b') + "\r\n" + std::string(260, 'c') + "\r\nend\r\n",
        "lone\rcr\r\r\ncr at the end\r",
        "before\x1A after\r\nnext\r\n",
        std::string("nul\0inside\r\n\0at start\r\nlast", 27),
        std::string(600, 'e') + "\r\n\r\n\n\r\r\n",
    };
    // And a long file of line ends, Ctrl-Z-free noise and long runs.
    std::string noise;
    // A fixed seed and well-defined unsigned wrap-around give the same noise on each run, so a
    // failure can be repeated.
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // r runs from 0 to 99: about a tenth of the bytes become CR, a tenth LF, two in a hundred
        // NUL, and the rest letters.
        unsigned r = (seed >> 16) % 100;
        noise += r < 10 ? '\r' : r < 20 ? '\n' : r < 22 ? '\0' : static_cast<char>('a' + r % 26);
        // The 300 letters follow the ordinary one for r = 99 and exceed the 259 characters of one
        // read, so lines are also split in the middle of the noise.
        if (r == 99) noise += std::string(300, 'L');
    }
    files.push_back(noise);
    // The same noise again with a Ctrl-Z after 7000 bytes, behind which nothing may be read.
    files.push_back(noise.substr(0, 7000) + "\x1A" + noise.substr(7000));

    for (size_t f = 0; f < files.size(); ++f) {
        std::string path = dir_.write("text.m3u", files[f]);
        Entries expected;
        // Text mode of the C runtime is the reference: its own reading supplies the expected
        // entries, so no list has to be kept by hand.
        std::FILE* file = std::fopen(path.c_str(), "r");
        ASSERT_NE(file, nullptr);
        char buffer[260];
        while (fgets(buffer, sizeof buffer, file)) {
            size_t length = strlen(buffer);
            // A length of 0 means that the piece began with a NUL, because an empty line would
            // still contain its newline. It is recorded as no entry, which differs from the empty
            // string an empty line gives.
            if (length == 0) {
                expected.push_back(std::nullopt);
                continue;
            }
            // The last line of a file and the first part of a split line have no newline and keep
            // all their characters.
            if (buffer[length - 1] == '\n') buffer[--length] = '\0';
            expected.emplace_back(buffer);
        }
        std::fclose(file);

        PlaylistSnapshot snapshot(100000);
        ASSERT_EQ(snapshot.load(path.c_str()), 1);
        Entries got;
        for (int i = 0; i < snapshot.count(); ++i) {
            const char* e = snapshot.entry(i);
            // Null stands for a line that began with a NUL and must not be turned into an empty
            // string, or the two cases would compare equal.
            got.push_back(e ? std::optional<std::string>(e) : std::nullopt);
        }
        EXPECT_EQ(got, expected) << "file " << f;
    }
}

// Adds real song files to the host's list, so a lookup can continue into reading the INFO fields
// and building the title.
class RiffTitleHostTest : public PlaylistHostTest {
protected:
    void SetUp() override {
        PlaylistHostTest::SetUp();
        using namespace riffgen;
        // The order fixes the title numbers: 1 is plain MPEG, 2 an RMP3, 3 a WAVE. Number 4 has a
        // path in the list but no file behind it.
        fake_.songs = {
            dir_.write("plain.mp3", plainMpeg()),
            dir_.write("song.rmp", infoFile("RMP3", {{"IART", "Artist"}, {"INAM", "Name"}, {"IPRD", "Album"}})),
            dir_.write("take.wav", infoFile("WAVE", {{"IART", "Wave Artist"}, {"INAM", "Wave Name"}})),
            dir_.file("missing.rmp"),
        };
    }

    struct Outcome {
        int returned;
        std::string title;
    };
    // One buffer carries the host's title in and the finished title out. Copying it back together
    // with the return value lets a test tell an untouched title from a replaced one.
    Outcome title(const RiffTitleSettings& settings, const char* hostTitle) {
        char text[2048];
        snprintf(text, sizeof text, "%s", hostTitle);
        int returned = riffTitleForCurrentSong(context_, settings, text, sizeof text);
        return {returned, text};
    }
};

TEST_F(RiffTitleHostTest, WritePlayListModeTitlesTheSongFromItsFields) {
    RiffTitleSettings settings;
    settings.writePlayList = 1;
    fake_.position = 1;
    Outcome o = title(settings, "2. song");
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.title, "2. Artist - Name");
    EXPECT_EQ(fake_.playlistRequests, 1);

    // The four-character ids are replaced by their fields while the brackets and the space stay as
    // literal text.
    settings.information = "INAM (IPRD)";
    EXPECT_EQ(title(settings, "2. song").title, "2. Name (Album)");
}

TEST_F(RiffTitleHostTest, TitleModeTitlesTheSongNamedByTheTitleBeingSet) {
    SendMessageA(window_, winamp::kRequest, 0, winamp::kRequestWritePlaylist);
    loadPlaylistSnapshot(context_);
    fake_.playlistRequests = 0;
    RiffTitleSettings settings;
    // The window still shows the plain song before it, as the plug-in handed it back.
    SetWindowTextA(window_, "1. plain - Winamp");
    Outcome o = title(settings, "3. take");
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.title, "3. Wave Artist - Wave Name");
    EXPECT_EQ(fake_.playlistRequests, 0);
}

TEST_F(RiffTitleHostTest, TheHostTitleStaysWhenNoInfoTitleApplies) {
    SendMessageA(window_, winamp::kRequest, 0, winamp::kRequestWritePlaylist);
    loadPlaylistSnapshot(context_);
    struct Case {
        const char* label;
        int rmpSupport;
        const char* hostTitle;
    } cases[] = {
        {"RmpSupport off", 0, "2. song"},
        {"a plain MPEG file", 1, "1. plain"},
        {"a file that is gone", 1, "4. missing"},
        {"no number in the title", 1, "song"},
        {"a number beyond the playlist", 1, "9. song"},
    };
    // The window shows an entry with INFO fields: only the title being set counts.
    SetWindowTextA(window_, "2. song - Winamp");
    for (const Case& c : cases) {
        RiffTitleSettings settings;
        settings.rmpSupport = c.rmpSupport;
        Outcome o = title(settings, c.hostTitle);
        // All five cases must leave the title exactly as passed in, whether the setting, the
        // number, the opening of the file or its format stops the lookup.
        EXPECT_EQ(o.returned, 0) << c.label;
        EXPECT_EQ(o.title, c.hostTitle) << c.label;
    }
}

TEST_F(RiffTitleHostTest, RmpSupportOffDoesNotAskTheHost) {
    RiffTitleSettings settings;
    settings.rmpSupport = 0;
    // Mode 1 would normally send a write request for each title, so a count of 0 shows that the
    // support switch is tested before the song is looked up.
    settings.writePlayList = 1;
    title(settings, "host title");
    EXPECT_EQ(fake_.playlistRequests, 0);
}

TEST_F(RiffTitleHostTest, ReadsASongTheHostHoldsOpen) {
    std::string path = fake_.songs[1];
    // Simulates playback with a handle that also has write access. Windows then lets a second open
    // succeed only if that one shares writing too, so a reader that shared only reading would fail
    // here.
    HANDLE playing = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(playing, INVALID_HANDLE_VALUE);
    char text[2048] = "2. song";
    EXPECT_EQ(buildRiffInfoTitle(path.c_str(), 2, "INAM", text, sizeof text), 1);
    EXPECT_STREQ(text, "2. Name");
    CloseHandle(playing);
}

// Reading through the file gives what reading the same bytes in memory gives, also
// where chunks lie beyond the read-ahead buffer or are many and small.
TEST_F(RiffTitleHostTest, FilesReadLikeTheSameBytesInMemory) {
    using namespace riffgen;
    std::string manySmall;
    // Each empty chunk is just its 8-byte header, so 24000 bytes have to be stepped over before
    // the form is reached.
    for (int i = 0; i < 3000; ++i) manySmall += chunk("junk", "");
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"fields after a large data chunk",
         riff("RMP3", chunk("data", std::string(20000, '\x55')) +
                          infoList({{"ICMT", std::string(1000, 'c')}, {"INAM", "Name"}, {"IART", "Artist"}}))},
        {"a LIST across the read-ahead boundary",
         riff("WAVE", chunk("data", std::string(8185, '\x01')) + infoList({{"IART", "Artist"}, {"INAM", "Name"}}))},
        {"many empty chunks before the form", manySmall + infoFile("RMP3", {{"INAM", "Late"}})},
        {"a megabyte of zeros", std::string(1 << 20, '\0')},
        {"a field claiming more than the file", riff("RMP3", list("INFO", chunkClaiming("INAM", 70000, "x")))},
    };
    for (const Case& c : cases) {
        std::string path = dir_.write("case.rmp", c.bytes);
        // Both buffers start with the same text, so they also compare equal when neither source
        // yields a title, as with the file of zeros.
        char fromFile[2048] = "host", fromMemory[2048] = "host";
        int fileResult = buildRiffInfoTitle(path.c_str(), 7, "INAM - IART / ICMT", fromFile, sizeof fromFile);
        MemoryRiffSource memory(c.bytes.data(), c.bytes.size());
        int memoryResult = buildRiffInfoTitle(memory, 7, "INAM - IART / ICMT", fromMemory, sizeof fromMemory);
        // This only proves that the two sources agree; they could agree on a wrong answer. The
        // titles checked after the loop pin down the actual text for two of the cases.
        EXPECT_EQ(fileResult, memoryResult) << c.label;
        EXPECT_STREQ(fromFile, fromMemory) << c.label;
    }
    char text[2048] = "host";
    buildRiffInfoTitle(dir_.write("a.rmp", cases[0].bytes).c_str(), 7, "INAM - IART", text, sizeof text);
    EXPECT_STREQ(text, "7. Name - Artist");
    buildRiffInfoTitle(dir_.write("b.rmp", cases[2].bytes).c_str(), 7, "INAM", text, sizeof text);
    EXPECT_STREQ(text, "7. Late");
}

TEST_F(RiffTitleHostTest, AMissingFileReturnsZero) {
    char text[2048] = "host";
    // file() only forms a path here, nothing is written to it. The failed open must give 0 and
    // leave the buffer as it was.
    EXPECT_EQ(buildRiffInfoTitle(dir_.file("nothing.rmp").c_str(), 1, "INAM", text, sizeof text), 0);
    EXPECT_STREQ(text, "host");
}

}  // namespace
