// The stand-in host's dialogs: titles, control ids, activation, and what they do.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/id3v1.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "tests/host/host_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using hosttest::quietOptions;

std::string textOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string classOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Reads the rows through messages in display order. A failed LB_GETCOUNT gives LB_ERR, which is
// -1, so the loop does not run and the result is empty. LB_GETTEXT is given no buffer size, so a
// row must fit in 511 characters plus its terminator.
std::vector<std::string> listItems(HWND list) {
    std::vector<std::string> items;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[512] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Types a key through the system's input queue, so it goes to whichever window has the keyboard
// focus in the foreground. The caller must bring the host there first. Alt is held around the key
// so that it arrives as an Alt combination.
void pressKey(BYTE key, bool alt = false) {
    if (alt) keybd_event(VK_MENU, 56, 0, 0);
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), 0, 0);
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), KEYEVENTF_KEYUP, 0);
    if (alt) keybd_event(VK_MENU, 56, KEYEVENTF_KEYUP, 0);
    // keybd_event only queues the input; without pumping, the host would not have seen the key
    // when the caller checks the result.
    testsupport::pumpMessages(100);
}

// Records the WM_COMMAND ids (notification code 0) that reach a dialog.
class DialogCommandSpy {
public:
    // Puts proc in front of the dialog's own window procedure. A window procedure receives no
    // object pointer, so the spy is found through the static active, which is set before the swap
    // because proc uses it without a null check. Just one spy can therefore exist at a time.
    explicit DialogCommandSpy(HWND dialog) : dialog_(dialog) {
        active = this;
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogCommandSpy::proc)));
    }
    ~DialogCommandSpy() {
        // The dialog has often closed by now. The old procedure is put back only while the window
        // still exists; after WM_NCDESTROY dialog_ is null and IsWindow returns false.
        if (IsWindow(dialog_)) SetWindowLongPtrA(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        active = nullptr;
    }
    DialogCommandSpy(const DialogCommandSpy&) = delete;
    DialogCommandSpy& operator=(const DialogCommandSpy&) = delete;
    const std::vector<WORD>& ids() const { return ids_; }

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        DialogCommandSpy* spy = active;
        // Recorded before forwarding, because the dialog may close while handling the command. A
        // button click has notification code 0 and passes; a list's LBN_SELCHANGE has code 1, so
        // moving a selection leaves no entry.
        if (message == WM_COMMAND && HIWORD(wParam) == 0) spy->ids_.push_back(LOWORD(wParam));
        LRESULT result = CallWindowProcA(spy->previous_, window, message, wParam, lParam);
        // WM_NCDESTROY is the last message a window gets. Dropping the handle here keeps the
        // destructor from touching an unrelated window that has been given the same handle value.
        if (message == WM_NCDESTROY) spy->dialog_ = nullptr;
        return result;
    }
    static DialogCommandSpy* active;
    HWND dialog_;
    WNDPROC previous_;
    std::vector<WORD> ids_;
};
DialogCommandSpy* DialogCommandSpy::active = nullptr;

class HostDialogs : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. A test that adds files to this folder changes the
    // skin lists later tests see, unless it removes them again.
    static void SetUpTestSuite() { ASSERT_TRUE(skingen::writeStandardSkins(hosttest::programDirectory() + "\\Skins")); }
};

struct DialogCase {
    const char* title;
    // Takes the host as a parameter because the table is built before any host exists.
    std::function<HWND(standin::StandInHost&)> open;
    bool fromPlaylistEditor;
    std::vector<std::pair<int, const char*>> controls;  // id, window class
    // Rows that leave this out run with the default version.
    int version = standin::kDefaultVersion;
};

// A host from before 2.50, with its top-level Skin Browser.
standin::HostOptions browserOptions() {
    standin::HostOptions options = quietOptions();
    // The version decides what openSkinBrowser opens: below kVersionSkinsInPreferences it is the
    // separate Skin Browser, from there on the Preferences dialog.
    options.version = standin::kLastSkinBrowserVersion;
    return options;
}

TEST_F(HostDialogs, EachDialogHasItsTitleAndControlsAndTakesTheActivation) {
    // Two calls appear twice on purpose. openSkinBrowser gives a different dialog for each
    // version, and openFileInfo is told to open from the main window and then from the playlist
    // editor.
    const DialogCase cases[] = {
        {"Winamp - Skin Browser",
         [](standin::StandInHost& h) { return h.openSkinBrowser(); },
         false,
         {{1122, "ListBox"}, {IDOK, "Button"}, {IDCANCEL, "Button"}},
         standin::kLastSkinBrowserVersion},
        {"Winamp Preferences",
         [](standin::StandInHost& h) { return h.openSkinBrowser(); },
         false,
         {{1122, "ListBox"}},
         standin::kVersionSkinsInPreferences},
        {"MPEG File Info Box + ID3 Tag Editor",
         [](standin::StandInHost& h) { return h.openFileInfo(0, h.mainWindow()); },
         false,
         {{1078, "Edit"}, {1079, "Edit"}, {1080, "Edit"}, {1081, "Edit"}, {1083, "ComboBox"}, {1084, "Edit"}}},
        {"MPEG File Info Box + ID3 Tag Editor",
         [](standin::StandInHost& h) { return h.openFileInfo(0, h.playlistWindow()); },
         true,
         {{1078, "Edit"}, {1083, "ComboBox"}, {1084, "Edit"}}},
        {"Jump to file",
         [](standin::StandInHost& h) { return h.openJumpToFile(h.mainWindow()); },
         false,
         {{1122, "ListBox"}}},
        {"Edit Playlist Entry",
         [](standin::StandInHost& h) { return h.openEditEntry(1, h.playlistWindow()); },
         true,
         {{1167, "Edit"}, {1168, "Edit"}}},
    };
    for (const DialogCase& c : cases) {
        standin::HostOptions options = quietOptions();
        options.version = c.version;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        HWND from = c.fromPlaylistEditor ? host.playlistWindow() : host.mainWindow();
        // The window the dialog opens from must be active first, or it would have no activation to
        // lose. The observations are cleared after this, so the check below sees only what opening
        // the dialog caused.
        SetActiveWindow(from);
        host.clearObservations();
        HWND dialog = c.open(host);
        ASSERT_NE(nullptr, dialog) << c.title;
        testsupport::pumpMessages(50);
        EXPECT_EQ(c.title, textOf(dialog));
        EXPECT_EQ("#32770", classOf(dialog)) << c.title;
        // The owner is the main window even for dialogs opened from the playlist editor.
        EXPECT_EQ(host.mainWindow(), GetWindow(dialog, GW_OWNER)) << c.title;
        EXPECT_EQ(dialog, GetActiveWindow()) << c.title;
        for (const auto& control : c.controls) {
            HWND item = GetDlgItem(dialog, control.first);
            ASSERT_NE(nullptr, item) << c.title << " control " << control.first;
            // Compared without regard to case, since window class names are case-insensitive.
            EXPECT_STRCASEEQ(control.second, classOf(item).c_str()) << c.title << " control " << control.first;
        }
        bool sawDeactivation = false;
        // Looks for the deactivation of the opening window that names the dialog as the window
        // taking over. Other activations may be recorded around it.
        for (const standin::ActivationSeen& seen : host.activations())
            if (seen.window == from && seen.state == WA_INACTIVE && seen.other == dialog) sawDeactivation = true;
        EXPECT_TRUE(sawDeactivation) << c.title;
    }
}

TEST_F(HostDialogs, SkinBrowserListsNoneAndTheSkinsAndAppliesTheSelectionAsItMoves) {
    standin::HostOptions options = browserOptions();
    options.skin = "Basalt";
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    HWND dialog = host.openSkinBrowser();
    ASSERT_NE(nullptr, dialog);
    HWND list = GetDlgItem(dialog, 1122);
    std::vector<std::string> expected = {"<none>"};
    for (const std::string& name : host.skinNames()) expected.push_back(name);
    EXPECT_EQ(expected, listItems(list));
    LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    ASSERT_NE(LB_ERR, selected);
    EXPECT_EQ("Basalt", expected[static_cast<size_t>(selected)]);
    EXPECT_EQ(list, GetFocus());

    // Selecting by message applies nothing; moving the selection from the keyboard does.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ("Basalt", host.currentSkin());
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(expected[1], host.currentSkin());
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(expected[2], host.currentSkin());
    SendMessageA(list, WM_KEYDOWN, VK_UP, 0);
    SendMessageA(list, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ("", host.currentSkin());
}

TEST_F(HostDialogs, AltSOpensTheSkinBrowserWithItsListFocusedAndEnterClosesItWithId1) {
    standin::StandInHost host(browserOptions());
    ASSERT_TRUE(host.start());
    // pressKey reaches the host only if its window is in the foreground with the focus.
    SetForegroundWindow(host.mainWindow());
    SetFocus(host.mainWindow());
    pressKey('S', true);
    HWND dialog = host.skinBrowser();
    ASSERT_NE(nullptr, dialog);
    HWND list = GetDlgItem(dialog, 1122);
    EXPECT_EQ(list, GetFocus());
    // The spy can be attached only once the dialog exists, and must be there before Enter closes
    // it.
    DialogCommandSpy spy(dialog);
    pressKey(VK_DOWN);
    EXPECT_EQ(host.skinNames().front(), host.currentSkin());
    pressKey(VK_RETURN);
    EXPECT_EQ(std::vector<WORD>{IDOK}, spy.ids());
    EXPECT_EQ(nullptr, host.skinBrowser());
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(HostDialogs, DialogsOpenWhereToldAndTheSkinBrowserCanBeOpenBeforeThePluginsLoad) {
    standin::HostOptions options = browserOptions();
    options.dialogPosition = POINT{60, 70};
    options.skinBrowserOpenAtStart = true;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    // No open call was made; the dialog is already there when start returns.
    HWND dialog = host.skinBrowser();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Winamp - Skin Browser", textOf(dialog));
    RECT rect;
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(60, rect.left);
    EXPECT_EQ(70, rect.top);

    standin::StandInHost beside(quietOptions());
    host.shutdown();
    ASSERT_TRUE(beside.start());
    RECT main;
    GetWindowRect(beside.mainWindow(), &main);
    GetWindowRect(beside.openJumpToFile(), &rect);
    // No position is set for this host here, and its dialog opens to the right of the main window.
    EXPECT_GT(rect.left, main.right);
}

TEST_F(HostDialogs, OkAndCancelButtonsSendIds1And2AndClose) {
    // Either button closes the dialog, so each gets a fresh host.
    for (int button : {IDOK, IDCANCEL}) {
        standin::StandInHost host(browserOptions());
        ASSERT_TRUE(host.start());
        HWND dialog = host.openSkinBrowser();
        ASSERT_NE(nullptr, dialog);
        DialogCommandSpy spy(dialog);
        // BM_CLICK makes the button send WM_COMMAND with BN_CLICKED, which is 0, so the spy
        // records its id.
        SendMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
        testsupport::pumpMessages(50);
        EXPECT_EQ(std::vector<WORD>{static_cast<WORD>(button)}, spy.ids());
        EXPECT_FALSE(IsWindow(dialog)) << button;
    }
}

// Skins in the skins folder as each version lists them: folders always, zipped skins from
// 2.04, .wsz files from 2.61; from 2.50 on in Preferences, which applies them the same way.
TEST_F(HostDialogs, SkinListsFollowTheVersion) {
    const std::string skins = hosttest::programDirectory() + "\\Skins";
    for (const char* archive : {"Packed.zip", "Wrapped.wsz"}) {
        // Empty files are enough, because the listing is checked by file name.
        FILE* file = fopen((skins + "\\" + archive).c_str(), "wb");
        ASSERT_NE(nullptr, file);
        fclose(file);
    }
    struct Case {
        int version;
        bool zip, wsz;
    };
    // The versions sit on both sides of each change: 0x2003 and 0x2004 for .zip, 0x2060 and 0x2061
    // for .wsz.
    for (const Case& c : {Case{0x2003, false, false}, Case{0x2004, true, false}, Case{0x2060, true, false},
                          Case{0x2061, true, true}, Case{standin::kDefaultVersion, true, true}}) {
        standin::HostOptions options = quietOptions();
        options.version = c.version;
        standin::StandInHost host(options);
        ASSERT_TRUE(host.start());
        std::vector<std::string> names = host.skinNames();
        auto listed = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
        EXPECT_EQ(c.zip, listed("Packed.zip")) << std::hex << c.version;
        EXPECT_EQ(c.wsz, listed("Wrapped.wsz")) << std::hex << c.version;
        EXPECT_TRUE(listed("Basalt")) << std::hex << c.version;
        HWND dialog = host.openSkinBrowser();
        ASSERT_NE(nullptr, dialog);
        // Together with the next check this shows that the dialog is reported by the accessor for
        // its version and not by the other one.
        EXPECT_EQ(c.version >= standin::kVersionSkinsInPreferences, host.preferencesDialog() == dialog);
        EXPECT_EQ(c.version < standin::kVersionSkinsInPreferences, host.skinBrowser() == dialog);
        HWND list = GetDlgItem(dialog, 1122);
        EXPECT_EQ(names.size() + 1, listItems(list).size()) << std::hex << c.version;
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
        // Preferences applies its choice 250 ms later; the Skin Browser at once.
        if (c.version >= standin::kVersionSkinsInPreferences) testsupport::pumpMessages(400);
        EXPECT_EQ(names.front(), host.currentSkin()) << std::hex << c.version;
    }
    // Leaves the shared folder as the other tests expect it.
    for (const char* archive : {"Packed.zip", "Wrapped.wsz"}) DeleteFileA((skins + "\\" + archive).c_str());
}

TEST_F(HostDialogs, TagEditorShowsTheTagAndSavesTheSelectedGenresItemData) {
    const std::string path = hosttest::programDirectory() + "\\tagged.mp3";
    {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        fputs("not really audio", file);
        fclose(file);
    }
    standin::Id3v1Tag tag;
    tag.title = "Night Drive";
    tag.artist = "The Testers";
    tag.album = "Fixtures";
    tag.comment = "generated";
    tag.year = "1999";
    tag.genre = 17;  // Rock
    ASSERT_TRUE(standin::writeId3v1(path, tag));

    standin::HostOptions options = quietOptions();
    // Only the path changes; the entry keeps its title.
    options.playlist[0].path = path;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    HWND dialog = host.openFileInfo(0, host.mainWindow());
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(path, textOf(GetDlgItem(dialog, 1084)));
    EXPECT_EQ("Night Drive", textOf(GetDlgItem(dialog, 1078)));
    EXPECT_EQ("The Testers", textOf(GetDlgItem(dialog, 1079)));
    EXPECT_EQ("Fixtures", textOf(GetDlgItem(dialog, 1080)));
    EXPECT_EQ("generated", textOf(GetDlgItem(dialog, 1081)));
    HWND genres = GetDlgItem(dialog, 1083);
    EXPECT_EQ(standin::kId3GenreCount, SendMessageA(genres, CB_GETCOUNT, 0, 0));
    LRESULT selected = SendMessageA(genres, CB_GETCURSEL, 0, 0);
    ASSERT_NE(CB_ERR, selected);
    // The genre number is read from the item data, not from the row index, so the check does not
    // depend on the order of the rows.
    EXPECT_EQ(17, SendMessageA(genres, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));

    // An item added from outside with its own genre number is saved with that number.
    LRESULT added = SendMessageA(genres, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Moemoe *"));
    SendMessageA(genres, CB_SETITEMDATA, static_cast<WPARAM>(added), 253);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the save has to read the selection itself when OK is
    // clicked.
    SendMessageA(genres, CB_SETCURSEL, static_cast<WPARAM>(added), 0);
    SetWindowTextA(GetDlgItem(dialog, 1078), "Night Drive II");
    // The name field is a display: changing it does not send the tag elsewhere.
    const std::string elsewhere = hosttest::programDirectory() + "\\elsewhere.mp3";
    // A file left by an earlier run would make the check for its absence fail.
    remove(elsewhere.c_str());
    SetWindowTextA(GetDlgItem(dialog, 1084), elsewhere.c_str());
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(elsewhere.c_str()));
    testsupport::pumpMessages(50);
    EXPECT_FALSE(IsWindow(dialog));
    standin::Id3v1Tag saved;
    // Read back from disk at the original path. The title and genre have changed, while the
    // artist, which was not edited, has to survive the save.
    ASSERT_TRUE(standin::readId3v1(path, &saved));
    EXPECT_EQ(253, saved.genre);
    EXPECT_EQ("Night Drive II", saved.title);
    EXPECT_EQ("The Testers", saved.artist);
    remove(path.c_str());
}

TEST_F(HostDialogs, JumpToFileListsTheSongsAndPlaysTheChosenOne) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND dialog = host.openJumpToFile(host.mainWindow());
    ASSERT_NE(nullptr, dialog);
    HWND list = GetDlgItem(dialog, 1122);
    const std::vector<std::string> expected = {"1. Alpha Song", "2. Beta Song", "3. Gamma Song"};
    EXPECT_EQ(expected, listItems(list));
    // Rows are numbered from 1 but indexed from 0: row 2 shows "3. Gamma Song" and becomes current
    // index 2.
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    // Sent straight to the list, so the key does not pass through the message loop's dialog
    // handling. The dialog must be gone when the call returns, as nothing is pumped before the
    // check.
    SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(2, host.currentIndex());
    // No [Stopped] suffix: choosing the song also started it.
    EXPECT_EQ("3. Gamma Song - Winamp", host.windowTitle());
}

TEST_F(HostDialogs, EditPlaylistEntryChangesPathAndTitle) {
    standin::StandInHost host(quietOptions());
    ASSERT_TRUE(host.start());
    HWND dialog = host.openEditEntry(0, host.playlistWindow());
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("C:\\Music\\alpha.mp3", textOf(GetDlgItem(dialog, 1167)));
    EXPECT_EQ("Alpha Song", textOf(GetDlgItem(dialog, 1168)));
    SetWindowTextA(GetDlgItem(dialog, 1167), "C:\\Music\\alpha2.mp3");
    SetWindowTextA(GetDlgItem(dialog, 1168), "Alpha Remix");
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    testsupport::pumpMessages(50);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ("C:\\Music\\alpha2.mp3", host.playlist()[0].path);
    EXPECT_EQ("Alpha Remix", host.playlist()[0].title);
    // The window title follows the edited entry at once because that entry is the current one. It
    // still ends in [Stopped], so editing does not start playback.
    EXPECT_EQ("1. Alpha Remix - Winamp [Stopped]", host.windowTitle());
}

}  // namespace
