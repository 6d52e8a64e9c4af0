// The stand-in host's ini file, skins folder, random skins and the time display click.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "host/skin_archive.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/host/host_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using hosttest::command;
using hosttest::quietOptions;

// The default "<absent>" tells a missing key from one stored with an empty value, which comes back
// as "". Several tests rely on that difference.
std::string iniString(const std::string& ini, const char* section, const char* key) {
    char text[MAX_PATH] = {};
    GetPrivateProfileStringA(section, key, "<absent>", text, sizeof text, ini.c_str());
    return text;
}

// The standard skins are written once for the whole suite, into the Skins folder beside the
// program, which is where a host without a skinDir option looks for them.
class HostIni : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(skingen::writeStandardSkins(hosttest::programDirectory() + "\\Skins")); }
};

TEST_F(HostIni, GivenValuesAreWrittenUnderWinampsSectionsAndKeys) {
    standin::HostOptions options = quietOptions();
    options.skin = "Basalt";
    options.skinDir = "C:\\Elsewhere\\Skins";
    options.timeLeftMode = 1;
    options.randSkin = 1;
    options.bufferLengthMs = 1500;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    const std::string ini = host.iniPath();
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string base(program);
    // Cutting the last four characters drops the program's extension, so the ini file is expected
    // beside the program under the same base name.
    EXPECT_EQ(base.substr(0, base.size() - 4) + ".ini", ini);
    EXPECT_EQ("Basalt", iniString(ini, "Winamp", "skin"));
    EXPECT_EQ("C:\\Elsewhere\\Skins", iniString(ini, "Winamp", "SkinDir"));
    EXPECT_EQ("1", iniString(ini, "Winamp", "timeleftmode"));
    EXPECT_EQ("1", iniString(ini, "Winamp", "randskin"));
    EXPECT_EQ("1500", iniString(ini, "waveOut Output Driver", "config_bufferlength_ms"));
    EXPECT_EQ("C:\\Elsewhere\\Skins", host.skinsDirectory());
    EXPECT_EQ(1500, host.bufferLengthMs());
}

TEST_F(HostIni, AnExistingFileIsReadAndAMissingOneGivesTheDefaults) {
    {
        // The inner block destroys this first host before the ini file is filled by hand below, so
        // the two cases do not overlap.
        standin::StandInHost host(quietOptions());
        ASSERT_TRUE(host.start());
        EXPECT_EQ("", host.currentSkin());
        EXPECT_EQ(hosttest::programDirectory() + "\\Skins", host.skinsDirectory());
        EXPECT_EQ(0, host.timeLeftMode());
        EXPECT_FALSE(host.randSkin());
        EXPECT_EQ(2000, host.bufferLengthMs());
        // Running on a default does not write it: the mode reads as 0 from the host while the key
        // is still missing from the file.
        EXPECT_EQ("<absent>", iniString(host.iniPath(), "Winamp", "timeleftmode"));
    }
    // This host is never started; it only supplies the ini path. The values are written after it
    // is constructed, and the next host is told to keep the file, because a reset would put the
    // defaults back.
    standin::StandInHost writer(quietOptions());
    const std::string ini = writer.iniPath();
    WritePrivateProfileStringA("Winamp", "skin", "Cobalt", ini.c_str());
    WritePrivateProfileStringA("Winamp", "timeleftmode", "1", ini.c_str());
    WritePrivateProfileStringA("waveOut Output Driver", "config_bufferlength_ms", "800", ini.c_str());
    standin::HostOptions keep = quietOptions();
    keep.resetIni = false;
    standin::StandInHost host(keep);
    ASSERT_TRUE(host.start());
    EXPECT_EQ("Cobalt", host.currentSkin());
    EXPECT_EQ(1, host.timeLeftMode());
    EXPECT_EQ(800, host.bufferLengthMs());
}

TEST_F(HostIni, SkinBrowserNamesAreTheSkinFoldersInOrder) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    std::vector<std::string> names = host.skinNames();
    for (const skingen::SkinDesign& design : skingen::standardSkins())
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), design.name)) << design.name;
    // The order is checked with the same kind of case-insensitive comparison that lstrcmpiA gives,
    // not by byte value, so a lower-case folder name does not sort after all the upper-case ones.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    }));
}

// Winamp keeps its skin and time mode in memory and writes them when it exits.
TEST_F(HostIni, TheSkinAndTimeModeAreStoredAtExit) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    host.applySkin("Dune");
    command(host.mainWindow(), standin::kCommandToggleTime);
    EXPECT_EQ("Dune", host.currentSkin());
    // The host already reports the new skin, yet the file must still lack both keys; they appear
    // only after shutdown().
    EXPECT_EQ("<absent>", iniString(host.iniPath(), "Winamp", "skin"));
    EXPECT_EQ("<absent>", iniString(host.iniPath(), "Winamp", "timeleftmode"));
    host.shutdown();
    EXPECT_EQ("Dune", iniString(host.iniPath(), "Winamp", "skin"));
    EXPECT_EQ("1", iniString(host.iniPath(), "Winamp", "timeleftmode"));

    standin::HostOptions options = quietOptions();
    // Without this the second host would start from a cleared file and the stored skin could not
    // be seen.
    options.resetIni = false;
    standin::StandInHost again(options);
    ASSERT_TRUE(again.start());
    EXPECT_EQ("Dune", again.currentSkin());
    again.applySkin("");
    again.shutdown();
    // Choosing no skin is stored as an empty value that replaces "Dune"; a deleted key would read
    // "<absent>" here.
    EXPECT_EQ("", iniString(again.iniPath(), "Winamp", "skin"));
}

// The buffer's address travels in wParam and the host fills it in. It starts as "unanswered", so a
// host that ignores the request can be told from one that answers with an empty string for no
// skin.
std::string askSkinDirectory(HWND mainWindow) {
    char buffer[MAX_PATH] = "unanswered";
    SendMessageA(mainWindow, winamp::kRequest, reinterpret_cast<WPARAM>(buffer), winamp::kRequestSkinDirectory);
    return buffer;
}

// A zipped skin is unpacked, flattened and filtered, into one temporary folder that
// request 201 reports and that goes with the next skin and at exit; a host older than
// 2.04 neither reads it nor answers.
TEST_F(HostIni, ZippedSkinsAreUnpackedIntoTheFolderRequest201Reports) {
    const std::string skins = hosttest::programDirectory() + "\\ZippedSkins";
    CreateDirectoryA(skins.c_str(), nullptr);
    skingen::SkinDesign aurora = skingen::standardSkins()[0];
    ASSERT_TRUE(skingen::writeSkin(skins, aurora));
    // These two entries must leave no trace in the unpacked folder: one is a file that is not part
    // of a skin, the other a bare directory entry. The skin files added below all carry the
    // "Aurora/" prefix that flattening has to remove.
    std::vector<standin::ArchiveEntry> entries = {{"Aurora/readme.htm", {'h', 'i'}}, {"Aurora/", {}}};
    for (const char* file : {"main.bmp", "text.bmp", "nums_ex.bmp", "glyphora.ini"}) {
        standin::ArchiveEntry entry{std::string("Aurora/") + file,
                                    testsupport::readFileBytes(skins + "\\Aurora\\" + file)};
        // An unreadable source file stops the test here, before an empty entry could go into the
        // archive and make the later picture comparison misleading.
        ASSERT_FALSE(entry.data.empty()) << file;
        entries.push_back(entry);
    }
    ASSERT_TRUE(standin::writeArchive(skins + "\\Aurora.wsz", entries));

    standin::HostOptions options = quietOptions();
    options.skinDir = skins;
    options.skin = "Aurora";
    standin::StandInHost fromFolder(options);
    ASSERT_TRUE(fromFolder.start());
    // The frame drawn from the plain folder is the reference: the zipped skin must give identical
    // pixels, and the early host, which cannot read the archive, must not.
    const skingen::RgbImage folderFrame = fromFolder.renderFrame();
    EXPECT_EQ(skins + "\\Aurora", askSkinDirectory(fromFolder.mainWindow()));
    fromFolder.shutdown();

    options.skin = "Aurora.wsz";
    options.version = standin::kVersionWszSkins;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    const std::string unpacked = host.skinDirectory();
    EXPECT_NE(std::string::npos, unpacked.find("WAS")) << unpacked;
    EXPECT_EQ(unpacked, askSkinDirectory(host.mainWindow()));
    for (const char* file : {"main.bmp", "text.bmp", "nums_ex.bmp", "glyphora.ini"})
        EXPECT_TRUE(testsupport::pathExists(unpacked + "\\" + file)) << file;
    EXPECT_FALSE(testsupport::pathExists(unpacked + "\\readme.htm"));
    EXPECT_FALSE(testsupport::pathExists(unpacked + "\\Aurora"));
    EXPECT_EQ(folderFrame.pixels, host.renderFrame().pixels);

    // Leaving the skin has to remove its files at once, but the folder itself is only required to
    // be gone after shutdown().
    host.applySkin("");
    EXPECT_EQ("", askSkinDirectory(host.mainWindow()));
    EXPECT_FALSE(testsupport::pathExists(unpacked + "\\main.bmp"));
    host.shutdown();
    EXPECT_FALSE(testsupport::pathExists(unpacked));

    options.version = standin::kEarlyVersion;
    standin::StandInHost early(options);
    ASSERT_TRUE(early.start());
    EXPECT_EQ("unanswered", askSkinDirectory(early.mainWindow()));
    EXPECT_NE(folderFrame.pixels, early.renderFrame().pixels);
    early.shutdown();
}

TEST_F(HostIni, RandomSkinIsPickedOnPlayOnlyWhenRandskinIsSet) {
    // Two hosts with the same seed each record six picks, so the runs can be compared element by
    // element afterwards.
    std::vector<std::string> picked[2];
    for (int run = 0; run < 2; ++run) {
        standin::HostOptions options = quietOptions();
        options.randSkin = 1;
        options.randomSeed = 7;
        options.randomSkinAsWinamp = false;  // the pick applied inside play
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        std::vector<std::string> names = host.skinNames();
        for (int i = 0; i < 6; ++i) {
            // Stop comes first so that each play is a fresh start; a play that resumes from pause
            // keeps the skin, as checked below.
            command(host.mainWindow(), winamp::kCommandStop);
            command(host.mainWindow(), winamp::kCommandPlay);
            EXPECT_NE(names.end(), std::find(names.begin(), names.end(), host.currentSkin()));
            picked[run].push_back(host.currentSkin());
        }
        // Resuming from pause keeps the skin.
        command(host.mainWindow(), winamp::kCommandPause);
        std::string before = host.currentSkin();
        command(host.mainWindow(), winamp::kCommandPlay);
        EXPECT_EQ(before, host.currentSkin());
    }
    EXPECT_EQ(picked[0], picked[1]);  // the same seed picks the same skins
    // Equal runs alone would also pass if the same skin were picked every time, so at least two
    // different names must occur among the six.
    EXPECT_GT(std::set<std::string>(picked[0].begin(), picked[0].end()).size(), 1u);

    standin::HostOptions off = quietOptions();
    off.skin = "Ember";
    standin::StandInHost host(off);
    ASSERT_TRUE(host.start());
    command(host.mainWindow(), winamp::kCommandPlay);
    EXPECT_EQ("Ember", host.currentSkin());
}

TEST_F(HostIni, AClickOnTheTimeDisplayFlipsTheMode) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    // The clicks share one host, so expectedMode is the running result and not whether that click
    // counted. From mode 0 the rows give 1, 0, 0, 0, 1, 1: the first, second and fifth flip it.
    struct Click {
        const char* label;
        bool doubleSize;
        int x, y;
        int expectedMode;
    };
    const Click clicks[] = {
        {"top-left corner", false, 36, 26, 1},
        {"bottom-right corner", false, 96, 39, 0},
        {"right of the area", false, 97, 30, 0},
        {"below the area", false, 50, 40, 0},
        {"double size, doubled corner", true, 192, 79, 1},
        {"double size, normal-size spot outside", true, 40, 30, 1},
    };
    for (const Click& c : clicks) {
        // In double size the point is halved before it is compared with the area. (192, 79)
        // becomes (96, 39), the last point inside, while (40, 30) becomes (20, 15), which lies
        // outside although it would count at normal size.
        host.setDoubleSize(c.doubleSize);
        LPARAM point = MAKELPARAM(c.x, c.y);
        SendMessageA(main, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageA(main, WM_LBUTTONUP, 0, point);
        EXPECT_EQ(c.expectedMode, host.timeLeftMode()) << c.label;
    }
    // A release without a press in the area is not a click.
    SendMessageA(main, WM_LBUTTONUP, 0, MAKELPARAM(100, 60));
    EXPECT_EQ(1, host.timeLeftMode());
}

}  // namespace
