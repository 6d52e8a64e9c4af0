// The fuzzers' corpus files as the plug-in meets such files in use: every BMP as each
// picture of a skin, every RIFF file as a song whose title is looked up, every playlist
// file as the host's playlist, its lines then used as song paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/skingen/skin_generator.h"
#include "tests/hostile/hostile_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

std::string skinsDirectory() { return hostile::tempFolder("hostile_files_skins"); }

struct CorpusFile {
    std::string name;
    std::string bytes;
};

std::vector<CorpusFile> corpus(const char* relative) {
    std::vector<CorpusFile> files;
    std::string folder = hostile::sourcePath(relative);
    for (const std::string& name : hostile::filesIn(folder)) {
        CorpusFile file{name, ""};
        if (hostile::readFile(folder + "\\" + name, file.bytes)) files.push_back(file);
    }
    return files;
}

class HostileFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(skingen::writeStandardSkins(skinsDirectory())); }

    static void expectSane(hostile::Session& session) {
        app::PluginState& s = session.state();
        EXPECT_LT(strnlen(s.titleText, sizeof s.titleText), sizeof s.titleText);
        std::string title = session.host().windowTitle();
        EXPECT_NE(std::string::npos, title.find(" - Winamp")) << title;
    }

    testsupport::CleanRegistry registry_;
    testsupport::MessageBoxWatcher boxes_;
};

TEST_F(HostileFilesTest, EveryCorpusBmpAsEachPictureOfASkin) {
    std::vector<CorpusFile> files = corpus("fuzz/corpus/bmp");
    ASSERT_FALSE(files.empty());
    const std::string folder = skinsDirectory() + "\\Fuzzed";
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(hostile::writeFile(folder + "\\glyphora.ini",
                                   "[Kestovan Glyphora Plug-In]\r\nTransparent=1\r\nTransparentTime=1\r\n"
                                   "TransparentInfo=1\r\nShadeInfo=1\r\n"));
    testsupport::setDword(hostile::kSettings, "ScrollSpan", 1);
    hostile::Session session(hostile::sessionOptions(skinsDirectory(), skingen::standardSkins()[0].name));
    ASSERT_TRUE(session.started());
    session.exercise(10);
    const char* pictures[] = {"main.bmp", "text.bmp", "numbers.bmp", "nums_ex.bmp"};
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        for (const char* picture : pictures) ASSERT_TRUE(hostile::writeFile(folder + "\\" + picture, file.bytes));
        // The plug-in reads the skin named at start-up: it is pointed at this one
        // directly, while the host keeps its own pictures (its loader is not under test).
        snprintf(session.state().settings.skinName, sizeof session.state().settings.skinName, "Fuzzed");
        SendMessageA(session.main(), hostile::kReloadMessage, 1, 0);
        session.exercise(12);
        expectSane(session);
        // One picture at a time beside the generated ones.
        for (const char* picture : pictures) {
            skingen::SkinDesign design = skingen::standardSkins()[1];
            design.name = "Fuzzed";
            design.ini = "";
            ASSERT_TRUE(skingen::writeSkin(skinsDirectory(), design));
            DeleteFileA((folder + "\\nums_ex.bmp").c_str());
            ASSERT_TRUE(hostile::writeFile(folder + "\\" + picture, file.bytes));
            SendMessageA(session.main(), hostile::kReloadMessage, 1, 0);
            session.exercise(4);
        }
    }
}

TEST_F(HostileFilesTest, EveryCorpusRiffFileAsASong) {
    std::vector<CorpusFile> files = corpus("fuzz/playlist/corpus/riff_title");
    ASSERT_FALSE(files.empty());
    const std::string folder = hostile::tempFolder("hostile_files_songs");
    const char* extensions[] = {".rmp", ".wav", ".mp3"};
    standin::HostOptions options = hostile::sessionOptions(skinsDirectory(), skingen::standardSkins()[0].name);
    options.showPlaylistNumber = true;
    options.playlist.clear();
    for (const CorpusFile& file : files) {
        for (const char* extension : extensions) {
            std::string path = folder + "\\" + file.name + extension;
            ASSERT_TRUE(hostile::writeFile(path, file.bytes));
            options.playlist.push_back({file.name + extension, path, 30});
        }
    }
    const char* informations[] = {"IART - INAM", "INAM", "%s%s%s%n", "", "ICMT ICMT ICMT ICMT ICMT ICMT"};
    for (const char* information : informations) {
        SCOPED_TRACE(information);
        testsupport::setString(hostile::kSettings, "Information", information);
        hostile::Session session(options);
        ASSERT_TRUE(session.started());
        for (size_t i = 0; i < options.playlist.size(); ++i) {
            session.host().sendCommand(standin::kCommandNext);
            session.exercise(3);
            expectSane(session);
        }
    }
}

TEST_F(HostileFilesTest, EveryCorpusPlaylistAsTheHostsPlaylist) {
    std::vector<CorpusFile> files = corpus("fuzz/playlist/corpus/playlist_reader");
    ASSERT_FALSE(files.empty());
    hostile::Session session(hostile::sessionOptions(skinsDirectory(), skingen::standardSkins()[0].name));
    ASSERT_TRUE(session.started());
    const std::string path = hostile::tempFolder("hostile_files_lists") + "\\list.m3u";
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(hostile::writeFile(path, file.bytes));
        app::PluginState& s = session.state();
        ASSERT_EQ(1, s.playlistSnapshot.load(path.c_str()));
        // Titles numbered like the host's, each one sending the plug-in to a line of the
        // file as the song's path; numbers past the end and absurd ones too.
        const int count = s.playlistSnapshot.count();
        for (int number : {1, 2, 3, count, count + 1, 99999, -5}) {
            std::string title = std::to_string(number) + ". Song - Winamp";
            SetWindowTextA(session.main(), title.c_str());
            SetWindowTextA(session.main(), title.c_str());
            hostile::drainMessages();
            for (int t = 0; t < 3; ++t) SendMessageA(session.main(), WM_TIMER, app::kTimerDisplayTick, 0);
            expectSane(session);
        }
    }
}

}  // namespace
