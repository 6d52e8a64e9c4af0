// The plug-in's menu items, its commands with their message boxes, skin deletion and
// the volume hot keys.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/standin_host.h"
#include "plugin/app/commands.h"
#include "plugin/core/settings.h"
#include "tests/support/in_process_plugin.h"
#include "tests/support/win_test_support.h"

using testsupport::CleanRegistry;
using testsupport::hostOptions;
using testsupport::MessageBoxIcon;
using testsupport::MessageBoxWatcher;
using testsupport::tempFolder;

namespace {

// Compared for exact equality with the caption of the plug-in's message box, so a change to the
// version text in the plug-in must be repeated here.
constexpr const char* kCaption = "Kestovan Glyphora Plug-In v2.99J";

// A plain copy of one menu entry. Its equality operator lets a test compare a whole run of entries
// with one vector comparison, order included.
struct MenuItem {
    UINT id;
    std::string text;  // empty for a separator
    bool popup;
    bool operator==(const MenuItem& o) const { return id == o.id && text == o.text && popup == o.popup; }
};

// Reads the menu by position, because separators and popups have no command id of their own to
// look them up by. Text beyond 127 characters would be cut off by the buffer.
std::vector<MenuItem> itemsOf(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, i);
        // GetMenuItemID gives -1 for an entry that opens a submenu, so popups are recorded with id
        // 0 and told apart from separators by the popup flag and their text.
        items.push_back({sub ? 0u : GetMenuItemID(menu, i), text, sub != nullptr});
    }
    return items;
}

// The temporary stream closes at the end of the statement, so no open handle is left to block the
// deletion that a test tries next.
void writeFile(const std::string& path) { std::ofstream(path) << "x"; }

// There is no SetUp on purpose of order: a test calls start() itself, after it has written the
// registry values or chosen the host options that the plug-in reads while initialising.
class CommandsTest : public ::testing::Test {
protected:
    // The plug-in is built on a running host, so the host comes first. A failed ASSERT here leaves
    // only this helper and the calling test goes on, with plugin_ possibly still null.
    void start(standin::HostOptions options = hostOptions()) {
        host_.reset(new standin::StandInHost(options));
        ASSERT_TRUE(host_->start());
        plugin_.reset(new testsupport::InProcessPlugin(*host_));
        ASSERT_EQ(0, plugin_->initResult());
    }
    // The plug-in holds on to the host it was given, so it goes first. Both resets do nothing on a
    // null pointer, which covers a failed start and a test that has already dropped the plug-in.
    void TearDown() override {
        plugin_.reset();
        host_.reset();
    }
    // The low word of wParam carries the command id and the high word its source: 0 for a menu, 1
    // for an accelerator. SendMessage returns after the command has been handled, so the boxes can
    // be checked on the next line.
    void command(WORD id, WORD code = 0) { SendMessageA(host_->mainWindow(), WM_COMMAND, MAKEWPARAM(id, code), 0); }
    app::PluginState& s() { return plugin_->state(); }

    CleanRegistry clean_;
    MessageBoxWatcher boxes_;
    std::unique_ptr<standin::StandInHost> host_;
    std::unique_ptr<testsupport::InProcessPlugin> plugin_;
};

}  // namespace

TEST_F(CommandsTest, ItemsAreAddedOnceAndOnlyToTheHostMainMenu) {
    start();
    HMENU foreign = CreatePopupMenu();
    AppendMenuA(foreign, MF_STRING, 1, "&Open...");
    SendMessageA(host_->mainWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(foreign), 0);
    EXPECT_EQ(1, GetMenuItemCount(foreign));

    HMENU menu = host_->mainMenu();
    int hostItems = GetMenuItemCount(menu);
    // The menu is opened twice: if the items were added at each opening, the count below would be
    // six above the host's own instead of three.
    for (int open = 0; open < 2; ++open)
        SendMessageA(host_->mainWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    std::vector<MenuItem> items = itemsOf(menu);
    ASSERT_EQ(static_cast<size_t>(hostItems + 3), items.size());
    std::vector<MenuItem> added(items.end() - 3, items.end());
    EXPECT_EQ((std::vector<MenuItem>{{0, "", false}, {0, "Glyphora Plug-In", true}, {17, "&Delete Skin...", false}}),
              added);
    // Position hostItems is the added separator, so the popup is one further and the delete item
    // two further.
    HMENU sub = GetSubMenu(menu, hostItems + 1);
    EXPECT_EQ((std::vector<MenuItem>{{16, "Glyphora Plug-In &Control Panel...", false},
                                     {0, "", false},
                                     {18, "Create ZoraDevo Database...", false},
                                     {19, "Clear ZoraDevo Database", false}}),
              itemsOf(sub));
    // This menu was never attached to a window, so no window destroys it for the test.
    DestroyMenu(foreign);
}

TEST_F(CommandsTest, ControlPanelMissingAndAcceleratorCode) {
    start();
    // Sent before the menu form, so that the single box found afterwards can only come from the
    // second command.
    command(app::kCommandControlPanel, 1);  // from an accelerator: nothing
    EXPECT_TRUE(boxes_.seen().empty());
    command(app::kCommandControlPanel);
    ASSERT_EQ(1u, boxes_.seen().size());
    EXPECT_EQ("Control Panel not found", boxes_.seen()[0].text);
    EXPECT_EQ(kCaption, boxes_.seen()[0].caption);
    EXPECT_EQ(MessageBoxIcon::Exclamation, boxes_.seen()[0].icon);
    EXPECT_EQ(host_->mainWindow(), boxes_.seen()[0].owner);
}

TEST_F(CommandsTest, DatabaseCommandsAskFirst) {
    standin::HostOptions options = hostOptions();
    options.version = standin::kLastSkinBrowserVersion;  // the builder needs the Skin Browser
    start(options);
    command(app::kCommandBuildDatabase);  // ZoraDevo off
    ASSERT_EQ(1u, boxes_.seen().size());
    EXPECT_EQ("Please Enable ZoraDevo Function", boxes_.seen()[0].text);
    EXPECT_EQ(MessageBoxIcon::Information, boxes_.seen()[0].icon);
    EXPECT_EQ(std::vector<int>{IDOK}, boxes_.seen()[0].buttons);

    boxes_.clear();
    // A marker under each of the two colour depths shows afterwards which depth's key the clearing
    // removed.
    testsupport::setDword("Software\\Kestovan\\Glyphora Plug-In\\Skins\\24", "probe", 1);
    testsupport::setDword("Software\\Kestovan\\Glyphora Plug-In\\Skins\\32", "probe", 1);
    // The No round must end with the question alone. A second box here would mean that the command
    // went on despite the answer.
    boxes_.queueAnswer(IDNO);
    command(app::kCommandClearDatabase);
    ASSERT_EQ(1u, boxes_.seen().size());
    EXPECT_EQ("Clear ZoraDevo Database, OK?", boxes_.seen()[0].text);
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), boxes_.seen()[0].buttons);

    boxes_.clear();
    boxes_.queueAnswer(IDYES);
    command(app::kCommandClearDatabase);
    ASSERT_EQ(2u, boxes_.seen().size());
    EXPECT_EQ("ZoraDevo Database was cleared", boxes_.seen()[1].text);
    // Only the key of the current display depth is cleared. At 32 bits the marker under 24 must
    // still be readable and the one under 32 gone; at 16 bits both must remain.
    int depth = s().display.displayBitsPerPixel;
    DWORD value = 0;
    EXPECT_EQ(depth != 24, testsupport::readDword("Software\\Kestovan\\Glyphora Plug-In\\Skins\\24", "probe", &value));
    EXPECT_EQ(depth != 32, testsupport::readDword("Software\\Kestovan\\Glyphora Plug-In\\Skins\\32", "probe", &value));
}

// Folders lose their plain files and then themselves; a zipped skin is one file in the
// skins folder, and a folder that only looks like one keeps its files.
TEST_F(CommandsTest, DeleteSkinFoldersAndZippedSkins) {
    std::string skins = tempFolder("glyphora-delete-skins");
    std::string flat = skins + "\\Flat";
    std::string nested = skins + "\\Nested";
    std::string outside = tempFolder("glyphora-delete-outside");
    std::string folderNamedZip = skins + "\\Folder.zip";
    CreateDirectoryA(flat.c_str(), nullptr);
    CreateDirectoryA(nested.c_str(), nullptr);
    CreateDirectoryA((nested + "\\sub").c_str(), nullptr);
    CreateDirectoryA(folderNamedZip.c_str(), nullptr);
    // Each folder gets its own main.bmp, so the checks at the end can tell a folder that was
    // emptied from one that was left alone.
    for (const std::string& folder : {flat, nested, nested + "\\sub", outside, folderNamedZip})
        writeFile(folder + "\\main.bmp");
    writeFile(skins + "\\Zipped.WSZ");
    writeFile(skins + "\\Kept.zip");
    writeFile(outside + "\\Outside.wsz");

    standin::HostOptions options = hostOptions();
    options.skinDir = skins;
    options.skin = "";
    start(options);
    // The rows run in order on the same files and build on each other: Flat is refused before it
    // is removed, and Zipped.WSZ is asked for again once it is gone.
    struct Case {
        const char* label;
        std::string skin;
        int answer;  // 0: no question expected
        bool cancelled;
    } cases[] = {
        {"empty name", "", 0, true},
        {"hostile name", "..\\glyphora-delete-outside", 0, true},
        {"answered No", "Flat", IDNO, true},
        {"subfolder", "Nested", IDYES, true},
        {"flat folder", "Flat", IDYES, false},
        {"zipped, answered No", "Kept.zip", IDNO, true},
        {"zipped", "Zipped.WSZ", IDYES, false},
        {"zipped, gone", "Zipped.WSZ", IDYES, true},
        {"folder named as zipped", "Folder.zip", IDYES, true},
        {"zipped outside", "..\\glyphora-delete-outside\\Outside.wsz", 0, true},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        // The name goes straight into the plug-in's settings, which lets a row use names that no
        // skin choice in the host would produce.
        strcpy(s().settings.skinName, c.skin.c_str());
        if (c.answer) boxes_.queueAnswer(c.answer);
        command(app::kCommandDeleteSkin);
        std::vector<std::string> texts;
        for (const auto& box : boxes_.seen()) texts.push_back(box.text);
        // The expected boxes follow from the row. Nested, answered Yes but cancelled, gives the
        // question and then the cancel notice; Flat, answered Yes, gives the question alone, as
        // success is silent; an empty name gives the notice alone.
        std::vector<std::string> expected;
        if (c.answer) expected.push_back("Remove " + skins + "\\" + c.skin + " OK?");
        if (c.cancelled) expected.push_back("Remove Skin was cancelled");
        EXPECT_EQ(expected, texts) << c.label;
    }
    EXPECT_FALSE(testsupport::pathExists(flat));
    EXPECT_TRUE(testsupport::pathExists(nested + "\\sub\\main.bmp"));
    EXPECT_FALSE(testsupport::pathExists(nested + "\\main.bmp"));  // top-level files go even when the folder stays
    EXPECT_TRUE(testsupport::pathExists(outside + "\\main.bmp"));
    EXPECT_FALSE(testsupport::pathExists(skins + "\\Zipped.WSZ"));
    EXPECT_TRUE(testsupport::pathExists(skins + "\\Kept.zip"));
    EXPECT_TRUE(testsupport::pathExists(folderNamedZip + "\\main.bmp"));
    EXPECT_TRUE(testsupport::pathExists(outside + "\\Outside.wsz"));
    // RemoveDirectory takes only empty folders, so files go before their folders and inner folders
    // before outer ones. Flat and Zipped.WSZ are absent here because the commands have already
    // removed them.
    for (const std::string& file : {skins + "\\Kept.zip", folderNamedZip + "\\main.bmp", outside + "\\Outside.wsz"})
        DeleteFileA(file.c_str());
    RemoveDirectoryA(folderNamedZip.c_str());
    DeleteFileA((nested + "\\sub\\main.bmp").c_str());
    RemoveDirectoryA((nested + "\\sub").c_str());
    RemoveDirectoryA(nested.c_str());
    RemoveDirectoryA(skins.c_str());
    DeleteFileA((outside + "\\main.bmp").c_str());
    RemoveDirectoryA(outside.c_str());
}

TEST_F(CommandsTest, VolumeHotKeysReachTheHostAsCommands) {
    // Written before start(), since the hot keys are read only at start-up. A modifier of 1 is
    // MOD_ALT, while 0 for the down key leaves that key switched off.
    testsupport::setDword(settings::kSettingsKey, "VolumeUpMod", 1);
    testsupport::setDword(settings::kSettingsKey, "VolumeUpVkey", VK_F9);
    testsupport::setDword(settings::kSettingsKey, "VolumeDownMod", 0);
    testsupport::setDword(settings::kSettingsKey, "VolumeDownVkey", VK_F10);
    start();
    // The plug-in holds Alt+F9, and nobody holds the combination of the switched-off key.
    EXPECT_FALSE(RegisterHotKey(nullptr, 1, MOD_ALT, VK_F9));
    // A combination can be registered once in the whole system, so success here proves that the
    // plug-in left F10 alone. It is released at once to keep the test from holding it.
    EXPECT_TRUE(RegisterHotKey(nullptr, 2, 0, VK_F10));
    UnregisterHotKey(nullptr, 2);

    host_->clearObservations();
    // The messages are sent directly, so no key press is needed. Judging by the expected order,
    // 1678 is volume down and 1456 volume up, and down is obeyed even though its key is not
    // registered.
    SendMessageA(host_->mainWindow(), WM_HOTKEY, 1678, 0);
    SendMessageA(host_->mainWindow(), WM_HOTKEY, 1456, 0);
    testsupport::pumpMessages(100);
    std::vector<WORD> volume;
    // Other commands may reach the host while messages are pumped, so only the two volume commands
    // are kept, in order of arrival.
    for (WORD id : host_->commands())
        if (id == winamp::kCommandVolumeUp || id == winamp::kCommandVolumeDown) volume.push_back(id);
    EXPECT_EQ((std::vector<WORD>{winamp::kCommandVolumeDown, winamp::kCommandVolumeUp}), volume);

    plugin_.reset();  // the tear-down gives the hot key back
    EXPECT_TRUE(RegisterHotKey(nullptr, 1, MOD_ALT, VK_F9));
    UnregisterHotKey(nullptr, 1);
}
