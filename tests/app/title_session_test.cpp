// Titles through a listening session: the stand-in host loads the built plug-in and plays
// through a playlist of plain and RIFF INFO entries, forwards and back again, so that
// every entry follows one of the other kind. At each step the caption the host keeps and
// the plug-in's title area must show the entry's own title, exactly as a host started on
// that entry shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/playlist/riff_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_test_support.h"

namespace {

// Each host title is its file's name, as Winamp titles a file whose input names nothing.
struct Entry {
    const char* hostTitle;
    const char* fileName;
    std::string contents;
    const char* shown;  // the title the plug-in shows for it, number included
};

std::vector<Entry> entries() {
    using namespace riffgen;
    return {
        {"plain", "plain.mp3", plainMpeg(), "1. plain"},
        {"take", "take.wav", infoFile("WAVE", {{"IART", "Wave Artist"}, {"INAM", "Wave Name"}}),
         "2. Wave Artist - Wave Name"},
        {"song", "song.rmp", infoFile("RMP3", {{"IART", "Artist"}, {"INAM", "Name"}}), "3. Artist - Name"},
    };
}

// The caption as the title bar shows it. GetWindowText would ask the window, which a
// Winamp 5 host answers from its own buffer of the text it set.
std::string caption(HWND window) {
    wchar_t wide[512] = {};
    InternalGetWindowText(window, wide, 512);
    char text[1024] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// The title line's area at normal size.
std::vector<COLORREF> titleArea(HWND mainWindow) {
    testsupport::pumpMessages(300);
    InvalidateRect(mainWindow, nullptr, FALSE);
    UpdateWindow(mainWindow);
    testsupport::pumpMessages(200);
    testsupport::WindowPixels shot = testsupport::captureClient(mainWindow);
    std::vector<COLORREF> area;
    for (int y = 22; y < 36; ++y)
        for (int x = 110; x < 265; ++x) area.push_back(shot.at(x, y));
    return area;
}

class TitleSession : public ::testing::Test {
protected:
    standin::HostOptions options(int version, int current) {
        standin::HostOptions o;
        o.version = version;
        o.showPlaylistNumber = true;
        for (const Entry& e : entries_) o.playlist.push_back({e.hostTitle, dir_.write(e.fileName, e.contents), 200});
        o.currentIndex = current;
        return o;
    }
    // A host started on the entry and playing it, with nothing played before.
    const std::vector<COLORREF>& reference(int version, int index) {
        auto key = std::make_pair(version, index);
        auto found = references_.find(key);
        if (found != references_.end()) return found->second;
        standin::StandInHost host(options(version, index));
        EXPECT_TRUE(host.start());
        host.sendCommand(winamp::kCommandPlay);
        std::vector<COLORREF> area = titleArea(host.mainWindow());
        EXPECT_EQ(std::string(entries_[index].shown) + winamp::kTitleSuffix, caption(host.mainWindow()));
        host.shutdown();
        return references_[key] = area;
    }

    std::vector<Entry> entries_ = entries();
    TempDir dir_{"session"};
    std::map<std::pair<int, int>, std::vector<COLORREF>> references_;
};

TEST_F(TitleSession, EveryEntryShowsItsOwnTitleWhateverCameBefore) {
    struct Step {
        WORD command;
        int entry;
    } steps[] = {
        {winamp::kCommandPlay, 0},      {standin::kCommandNext, 1},     {standin::kCommandNext, 2},
        {standin::kCommandPrevious, 1}, {standin::kCommandPrevious, 0},
    };
    for (int version : {standin::kEarlyVersion, standin::kDefaultVersion, standin::kVersionWinamp5}) {
        for (DWORD writePlayList : {0u, 1u}) {
            testsupport::CleanRegistry clean;
            testsupport::setDword(settings::kSettingsKey, "Scroll", 0);
            testsupport::setDword(settings::kSettingsKey, "WritePlayList", writePlayList);
            // The references are told apart: the title area shows the title.
            ASSERT_NE(reference(version, 1), reference(version, 2));
            ASSERT_NE(reference(version, 0), reference(version, 1));

            standin::StandInHost host(options(version, 0));
            ASSERT_TRUE(host.start());
            for (const Step& step : steps) {
                host.sendCommand(step.command);
                std::vector<COLORREF> area = titleArea(host.mainWindow());
                char label[80];
                snprintf(label, sizeof label, "host %x, WritePlayList %lu, entry %d", version,
                         static_cast<unsigned long>(writePlayList), step.entry + 1);
                EXPECT_EQ(std::string(entries_[step.entry].shown) + winamp::kTitleSuffix, caption(host.mainWindow()))
                    << label;
                EXPECT_TRUE(area == reference(version, step.entry)) << label << ": the title area";
            }
            host.shutdown();
        }
    }
}

// A stream's buffer statuses are shown as the host shows them, without the work a new
// song asks for: with "WritePlayList" 1 every song's title has the host rewrite its
// playlist file, a buffer status none.
TEST_F(TitleSession, BufferStatusesAreShownWithoutPlaylistWork) {
    testsupport::CleanRegistry clean;
    testsupport::setDword(settings::kSettingsKey, "Scroll", 0);
    testsupport::setDword(settings::kSettingsKey, "WritePlayList", 1);
    standin::HostOptions o;
    o.showPlaylistNumber = true;
    o.playlist = {{"Radio", "http://radio.example:8000/", -1}};
    standin::StandInHost host(o);
    ASSERT_TRUE(host.start());
    host.sendCommand(winamp::kCommandPlay);
    std::vector<COLORREF> previous = titleArea(host.mainWindow());
    struct Step {
        const char* title;
        bool status;
    } steps[] = {
        {"[Buffer: 40%] Radio", true},
        {"Artist - First Song", false},
        {"[Buffer: 80%] Artist - First Song", true},
        {"[Buffer: 90%] Artist - First Song", true},
        {"Someone Else - Second Song", false},
    };
    for (const Step& step : steps) {
        host.clearObservations();
        host.advanceMs(5000);
        host.setStreamTitle(step.title);
        std::vector<COLORREF> area = titleArea(host.mainWindow());
        EXPECT_EQ(std::string("1. ") + step.title + winamp::kTitleSuffix, caption(host.mainWindow()));
        EXPECT_TRUE(area != previous) << step.title << ": the title area shows it";
        int rewrites = 0;
        for (const standin::RequestSeen& r : host.requests()) rewrites += r.id == winamp::kRequestWritePlaylist;
        if (step.status)
            EXPECT_EQ(0, rewrites) << step.title;
        else
            EXPECT_GT(rewrites, 0) << step.title;
        previous = area;
    }
    host.shutdown();
}

// Launched with a saved playlist and not playing, the host's caption names no song; the
// title area shows the current entry as it does once that entry is played and stopped.
TEST_F(TitleSession, AtLaunchTheCurrentEntryIsShown) {
    for (int version : {standin::kEarlyVersion, standin::kDefaultVersion, standin::kVersionWinamp5}) {
        for (int current : {0, 1}) {
            testsupport::CleanRegistry clean;
            testsupport::setDword(settings::kSettingsKey, "Scroll", 0);
            standin::StandInHost host(options(version, current));
            ASSERT_TRUE(host.start());
            std::vector<COLORREF> launch = titleArea(host.mainWindow());
            char label[40];
            snprintf(label, sizeof label, "host %x, entry %d", version, current + 1);
            EXPECT_EQ(std::string::npos, caption(host.mainWindow()).find(winamp::kTitleSuffix)) << label;
            host.sendCommand(winamp::kCommandPlay);
            host.sendCommand(winamp::kCommandStop);
            EXPECT_EQ(std::string(entries_[current].shown) + winamp::kTitleSuffixStopped, caption(host.mainWindow()));
            EXPECT_TRUE(launch == titleArea(host.mainWindow())) << label << ": the title area";
            host.shutdown();
        }
    }
}

// The playlist replaced and added to while a song plays, as Explorer's "Play" and
// "Enqueue" reach a running Winamp: every entry then shows its own title. (Before 2.05
// only a new length tells that the playlist changed: a list replaced by one as long is
// followed from 2.05 only.)
TEST_F(TitleSession, AnEditedPlaylistIsFollowed) {
    struct Step {
        const char* label;
        std::function<void(standin::StandInHost&)> act;
        const char* caption;
    };
    auto enqueue = [this](standin::StandInHost& host, const char* fileName) {
        std::string path = dir_.file(fileName);
        COPYDATASTRUCT data = {static_cast<ULONG_PTR>(winamp::kRequestPlayFile), static_cast<DWORD>(path.size() + 1),
                               const_cast<char*>(path.c_str())};
        SendMessageA(host.mainWindow(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    };
    const Step steps[] = {
        {"replaced",
         [&](standin::StandInHost& host) {
             SendMessageA(host.mainWindow(), winamp::kRequest, 0, winamp::kRequestDeletePlaylist);
             for (const char* name : {"song.rmp", "plain.mp3"}) enqueue(host, name);
             SendMessageA(host.mainWindow(), winamp::kRequest, 0, winamp::kRequestStartPlay);
         },
         "1. Artist - Name - Winamp"},
        {"next", [](standin::StandInHost& host) { host.sendCommand(standin::kCommandNext); }, "2. plain - Winamp"},
        {"enqueued and played",
         [&](standin::StandInHost& host) {
             enqueue(host, "take.wav");
             host.sendCommand(standin::kCommandNext);
         },
         "3. Wave Artist - Wave Name - Winamp"},
    };
    for (int version : {standin::kEarlyVersion, standin::kDefaultVersion, standin::kVersionWinamp5}) {
        for (DWORD writePlayList : {0u, 1u}) {
            testsupport::CleanRegistry clean;
            testsupport::setDword(settings::kSettingsKey, "WritePlayList", writePlayList);
            standin::StandInHost host(options(version, 0));
            ASSERT_TRUE(host.start());
            host.sendCommand(winamp::kCommandPlay);
            testsupport::pumpMessages(200);
            for (const Step& step : steps) {
                step.act(host);
                testsupport::pumpMessages(300);
                EXPECT_EQ(step.caption, caption(host.mainWindow()))
                    << step.label << std::hex << ", host " << version << ", WritePlayList " << writePlayList;
            }
            host.shutdown();
        }
    }
}

}  // namespace
