// Zipped skins (.zip, .wsz) in the stand-in host with the plug-in: where the host's version
// reads the archive, the main window and the TimePanel look exactly as with the same skin
// unpacked into a folder (its bitmaps and its glyphora.ini taken from where the host
// unpacked it); where it does not, as with a skin that is missing. Real skins made by
// other people are compared the same way when their folder is present.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/win32/handles.h"
#include "host/skin_archive.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/display/display_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using displaytest::SkinsFolder;

constexpr const char* kTimePanelClass = "Kestovan Glyphora Plug-In TimePanel";

// The main window's pixels followed by the TimePanel's (none when it is absent).
struct Screen {
    testsupport::WindowPixels main;
    testsupport::WindowPixels timePanel;
    bool hasTimePanel = false;
    bool operator==(const Screen& o) const {
        return main.pixels == o.main.pixels && hasTimePanel == o.hasTimePanel && timePanel.pixels == o.timePanel.pixels;
    }
};

// Differences are printed as a count, not as the pictures.
std::string describe(const Screen& a, const Screen& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.main.pixels.size() && i < b.main.pixels.size(); ++i)
        differing += a.main.pixels[i] != b.main.pixels[i];
    std::ostringstream text;
    text << differing << " main-window pixels differ; TimePanel " << a.hasTimePanel << "/" << b.hasTimePanel;
    return text.str();
}

class ArchivedSkin : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::setDword(settings::kSettingsKey, "Scroll", 0);
        for (const char* name : {"Transparent", "TransparentInfo", "TransparentTime"})
            testsupport::setDword(settings::kSettingsKey, name, 1);
    }

    // The host started with the skin, a song playing at 1:01, everything painted.
    Screen show(const std::string& skin, int version = standin::versionFromEnvironment()) {
        standin::HostOptions options;
        options.version = version;
        options.playlist = {{"Archived skins", "C:\\Music\\archived.mp3", 200}};
        options.skin = skin;
        options.skinDir = skins.directory();
        standin::StandInHost host(options);
        EXPECT_TRUE(host.start());
        EXPECT_EQ(1u, host.plugins().size());
        host.sendCommand(winamp::kCommandPlay);
        host.advanceMs(61000);
        testsupport::pumpMessages(300);
        InvalidateRect(host.mainWindow(), nullptr, FALSE);
        UpdateWindow(host.mainWindow());
        testsupport::pumpMessages(200);
        Screen screen;
        screen.main = testsupport::captureClient(host.mainWindow());
        HWND panel = FindWindowA(kTimePanelClass, nullptr);
        screen.hasTimePanel = panel && IsWindowVisible(panel);
        if (screen.hasTimePanel) screen.timePanel = testsupport::captureClient(panel);
        host.shutdown();
        return screen;
    }

    // The skin folder's files packed under `inner` (a folder inside the archive, or
    // nothing), with their names in upper case when asked.
    void pack(const std::string& folderName, const std::string& archiveName, const std::string& inner, bool upperCase) {
        std::vector<standin::ArchiveEntry> entries;
        if (!inner.empty()) entries.push_back({inner + "/readme.htm", {'h', 'i'}});
        for (const char* file : {"main.bmp", "text.bmp", "nums_ex.bmp", "numbers.bmp", "glyphora.ini"}) {
            std::vector<uint8_t> data = testsupport::readFileBytes(skins.directory() + "\\" + folderName + "\\" + file);
            if (data.empty()) continue;
            std::string name = file;
            if (upperCase)
                for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            entries.push_back({inner.empty() ? name : inner + "/" + name, data});
        }
        ASSERT_TRUE(standin::writeArchive(skins.directory() + "\\" + archiveName, entries));
    }

    testsupport::CleanRegistry registry;
    testsupport::MessageBoxWatcher boxes;
    SkinsFolder skins;
};

TEST_F(ArchivedSkin, LooksAsTheSameSkinInAFolderWhereTheHostReadsIt) {
    skingen::SkinDesign aurora = skingen::standardSkins()[0];  // nums_ex.bmp, glyphora.ini with a shadow
    ASSERT_FALSE(aurora.ini.empty());
    ASSERT_TRUE(skingen::writeSkin(skins.directory(), aurora));
    skingen::SkinDesign withoutIni = aurora;
    withoutIni.name = "AuroraWithoutIni";
    withoutIni.ini.clear();
    ASSERT_TRUE(skingen::writeSkin(skins.directory(), withoutIni));
    pack("Aurora", "Aurora.wsz", "", false);
    pack("Aurora", "Packed.zip", "", false);
    pack("Aurora", "Nested.WSZ", "Aurora Skin", true);

    const Screen folder = show("Aurora");
    const Screen missing = show("Missing");
    ASSERT_TRUE(folder.hasTimePanel);
    ASSERT_FALSE(folder == missing) << "the skin changes what the plug-in draws";
    ASSERT_FALSE(folder == show("AuroraWithoutIni")) << "and so does its glyphora.ini";

    const int version = standin::versionFromEnvironment();
    struct Case {
        const char* skin;
        int readFrom;  // the first host version that reads the archive
    } cases[] = {
        {"Aurora.wsz", standin::kVersionWszSkins},
        {"Packed.zip", standin::kVersionZipSkins},
        {"Nested.WSZ", standin::kVersionWszSkins},  // files in a folder, names in upper case
    };
    for (const Case& c : cases) {
        const Screen archived = show(c.skin);
        if (version >= c.readFrom)
            EXPECT_TRUE(archived == folder) << c.skin << ": " << describe(archived, folder);
        else
            EXPECT_TRUE(archived == missing) << c.skin << " on an older host: " << describe(archived, missing);
    }
    // Between 2.04 and 2.60 a .zip is read and a .wsz is not.
    if (version < standin::kVersionWszSkins) {
        EXPECT_TRUE(show("Packed.zip", 0x2050) == folder);
        EXPECT_TRUE(show("Aurora.wsz", 0x2050) == show("Missing", 0x2050));
    }
    EXPECT_TRUE(boxes.seen().empty());
}

// Real .wsz skins: shown from the archive exactly as from the folder the same archive
// unpacks into, and not as the built-in defaults.
TEST_F(ArchivedSkin, RealSkinsLookAsTheirUnpackedFolders) {
    const std::string realSkins = GLYPHORA_REAL_SKINS;
    std::vector<std::string> names;
    win32::forEachEntry((realSkins + "\\*.wsz").c_str(),
                        [&](const WIN32_FIND_DATAA& found) { names.push_back(found.cFileName); });
    if (names.empty()) GTEST_SKIP() << "no real skins in " << realSkins;

    const int version = standin::versionFromEnvironment() < standin::kVersionWszSkins
                            ? standin::kDefaultVersion
                            : standin::versionFromEnvironment();
    const Screen missing = show("Missing", version);
    for (const std::string& name : names) {
        ASSERT_TRUE(CopyFileA((realSkins + "\\" + name).c_str(), (skins.directory() + "\\" + name).c_str(), FALSE));
        const std::string folderName = name.substr(0, name.size() - 4);
        ASSERT_TRUE(standin::unpackClassicSkin(skins.directory() + "\\" + name, skins.skin(folderName))) << name;
        const Screen folder = show(folderName, version);
        const Screen archived = show(name, version);
        EXPECT_TRUE(archived == folder) << name << ": " << describe(archived, folder);
        EXPECT_FALSE(archived == missing) << name << " is drawn with its own files";
    }
}

}  // namespace
