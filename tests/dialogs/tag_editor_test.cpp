// The host's dialogs as the plug-in decorates them: the extra genres in the tag editor,
// the dialog font on the listed controls, and which route handles which dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/id3v1.h"
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogtest;
using testsupport::pumpMessages;

namespace {

// makeLookAlike gives its own combo box this same number as a plain literal, so the two must be
// changed together.
constexpr int kGenreCombo = 1083;

// The first two vectors run in parallel: index i in both is list position i of the combo box at
// the moment it was read.
struct Combo {
    std::vector<std::string> texts;
    std::vector<LRESULT> data;
    std::string selected;  // "" when nothing is selected
};

// Takes a snapshot, so it has to be called again after the dialog changes. If the dialog or the
// control does not exist, the messages go to a null window and return 0, and the result is an
// empty list with no selection.
Combo readCombo(HWND dialog) {
    HWND combo = GetDlgItem(dialog, kGenreCombo);
    Combo c;
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer length, so an entry must fit in 255 characters plus the
        // terminator.
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        c.texts.push_back(text);
        c.data.push_back(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    }
    LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected. The upper bound also covers a
    // missing control, where both count and selection come back as 0 and texts[0] would be out of
    // range.
    if (selected >= 0 && selected < count) c.selected = c.texts[static_cast<size_t>(selected)];
    return c;
}

// Matches whole strings, case included; each comparison adds 1 or 0 to the sum.
int countOf(const Combo& c, const std::string& text) {
    int n = 0;
    for (const std::string& t : c.texts) n += t == text;
    return n;
}

// Gives the face name the control's font was created with. The result is empty when the control
// reports no font, which means it draws with the system font, and also when the control does not
// exist.
std::string fontFace(HWND dialog, int id) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(dialog, id), WM_GETFONT, 0, 0));
    LOGFONTA face = {};
    if (!font || !GetObjectA(font, sizeof face, &face)) return std::string();
    return face.lfFaceName;
}

// Cancels the dialog as a click on its Cancel button would, then lets the resulting messages run
// before the caller opens the next window. A null or already destroyed handle is skipped.
void closeDialog(HWND dialog) {
    if (IsWindow(dialog)) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    pumpMessages(50);
}

// A playlist of files beside the test program; genre -1 writes no tag.
struct TaggedFiles {
    // One index ties everything together: genres[2] goes into song2.mp3, which is "Song 2" at
    // playlist position 2, and that position is what the tests pass to openFileInfo.
    explicit TaggedFiles(const std::vector<int>& genres) : dir("dialog-media") {
        for (size_t i = 0; i < genres.size(); ++i) {
            std::string path = dir.path() + "\\song" + std::to_string(i) + ".mp3";
            writeMediaFile(path, genres[i]);
            playlist.push_back({"Song " + std::to_string(i), path, 100});
        }
    }
    ScratchDir dir;
    std::vector<standin::PlaylistEntry> playlist;
};

}  // namespace

TEST(TagEditor, ExtraGenresAreAddedWithTheirNumbersAndTheTagsGenreSelected) {
    // The file without a tag comes after a tagged one: it must not inherit that file's
    // extra genre, which the editor would then save into it.
    struct Case {
        const char* label;
        int genre;
        const char* selected;
    } cases[] = {
        {"genre 255", 255, "Anime *"},
        {"genre 17 keeps the host's choice", 17, standin::id3GenreName(17)},
        {"genre 252", 252, "TechnoAmbient *"},
        {"no tag after a tagged file", -1, ""},
        {"genre 250 keeps the host's choice", 250, ""},
        {"genre 251", 251, "Seiyu *"},
    };
    // The position of a case is also its playlist index, so reordering the table changes the order
    // in which the files are opened.
    std::vector<int> genres;
    for (const Case& c : cases) genres.push_back(c.genre);
    TaggedFiles files(genres);
    PluginSettings settings;
    PluginHost plugin(settings, files.playlist);
    ASSERT_TRUE(plugin.started());
    HWND main = plugin.host().mainWindow();

    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // All cases share one running plug-in, so anything it remembers from the previous file is
        // still there when this one opens.
        HWND editor = plugin.host().openFileInfo(static_cast<int>(i), main);
        ASSERT_TRUE(editor != nullptr) << cases[i].label;
        pumpMessages(50);
        Combo combo = readCombo(editor);
        EXPECT_EQ(cases[i].selected, combo.selected) << cases[i].label;
        const std::pair<const char*, LRESULT> extras[] = {
            {"Anime *", 255}, {"Moemoe *", 253}, {"Seiyu *", 251}, {"TechnoAmbient *", 252}, {"Tokusatsu *", 254}};
        for (const auto& extra : extras) {
            // Must stop the test on failure: with no matching entry the loop below would compare
            // nothing and pass silently.
            ASSERT_EQ(1, countOf(combo, extra.first)) << cases[i].label << ": " << extra.first;
            for (size_t k = 0; k < combo.texts.size(); ++k)
                if (combo.texts[k] == extra.first) {
                    // The genre number is checked through the item data, so the test does not
                    // depend on where the entry stands in the list.
                    EXPECT_EQ(extra.second, combo.data[k]) << extra.first;
                }
        }
        // The total catches what the name counts cannot: a host genre lost, or some sixth entry
        // added.
        EXPECT_EQ(static_cast<size_t>(standin::kId3GenreCount + 5), combo.texts.size()) << cases[i].label;
        closeDialog(editor);
    }
}

TEST(TagEditor, TheSameFileIsReadOnlyOnce) {
    TaggedFiles files({255, 17});
    PluginSettings settings;
    PluginHost plugin(settings, files.playlist);
    ASSERT_TRUE(plugin.started());
    HWND main = plugin.host().mainWindow();

    HWND editor = plugin.host().openFileInfo(0, main);
    pumpMessages(50);
    EXPECT_EQ("Anime *", readCombo(editor).selected);
    closeDialog(editor);

    // The file changes on disk; reopening the editor on it does not read it again.
    standin::Id3v1Tag tag;
    // 252 has an extra entry of its own, so the selected text shows which read the editor is
    // using: "Anime *" for the old 255, "TechnoAmbient *" for the new tag.
    tag.genre = 252;
    ASSERT_TRUE(standin::writeId3v1(files.playlist[0].path, tag));
    editor = plugin.host().openFileInfo(0, main);
    pumpMessages(50);
    EXPECT_EQ("Anime *", readCombo(editor).selected);
    closeDialog(editor);

    // Another file in between makes the first one new again.
    editor = plugin.host().openFileInfo(1, main);
    pumpMessages(50);
    closeDialog(editor);
    editor = plugin.host().openFileInfo(0, main);
    pumpMessages(50);
    EXPECT_EQ("TechnoAmbient *", readCombo(editor).selected);
    closeDialog(editor);
}

TEST(TagEditor, EditorActivatedTwiceKeepsOneSetOfExtraGenres) {
    TaggedFiles files({253});
    PluginSettings settings;
    PluginHost plugin(settings, files.playlist);
    ASSERT_TRUE(plugin.started());
    HWND main = plugin.host().mainWindow();
    HWND editor = plugin.host().openFileInfo(0, main);
    pumpMessages(50);
    // Back to the main window and to the editor again: a second activation.
    plugin.host().openFileInfo(0, main);
    pumpMessages(50);
    // Read through the handle from the first opening, so the test also needs that window to
    // survive the second call; a destroyed one would give an empty list.
    Combo combo = readCombo(editor);
    EXPECT_EQ(1, countOf(combo, "Moemoe *"));
    EXPECT_EQ(static_cast<size_t>(standin::kId3GenreCount + 5), combo.texts.size());
    EXPECT_EQ("Moemoe *", combo.selected);
    closeDialog(editor);
}

// Which route decorates which dialog, with and without "DialogFontDisable".
TEST(DialogDecoration, RoutesAndTheDialogFontSwitch) {
    TaggedFiles files({255});
    const std::string face = "IPAPGothic";  // installed, and not the default
    // The settings are handed over when the plug-in starts, so each value of the switch gets a
    // fresh host.
    for (int disabled : {0, 1}) {
        PluginSettings settings;
        settings.dialogFontDisable = disabled;
        settings.fontFaceDlg = face;
        PluginHost plugin(settings, files.playlist);
        ASSERT_TRUE(plugin.started());
        standin::StandInHost& host = plugin.host();
        std::string label = disabled ? "fonts disabled, " : "fonts enabled, ";

        struct Route {
            const char* name;
            HWND from;
            bool main;
        } routes[] = {{"main window", host.mainWindow(), true}, {"playlist editor", host.playlistWindow(), false}};
        for (const Route& route : routes) {
            std::string where = label + route.name;

            HWND editor = host.openFileInfo(0, route.from);
            pumpMessages(50);
            Combo combo = readCombo(editor);
            // The main window's route skips the genres when fonts are disabled; the
            // playlist editor's route adds them whatever the switch says.
            bool genresExpected = !(disabled && route.main);
            // Of the four combinations, just the main window with fonts disabled expects count 0
            // and an empty selection; the other three expect one "Anime *", selected.
            EXPECT_EQ(genresExpected ? 1 : 0, countOf(combo, "Anime *")) << where;
            EXPECT_EQ(genresExpected ? "Anime *" : "", combo.selected) << where;
            for (int id : {1078, 1079, 1080, 1081, 1084})
                EXPECT_EQ(!disabled, fontFace(editor, id) == face) << where << ", control " << id;
            EXPECT_NE(face, fontFace(editor, 1082)) << where << ": the year field is not listed";
            closeDialog(editor);

            HWND jump = host.openJumpToFile(route.from);
            pumpMessages(50);
            // Here the route matters as well as the switch: the font is expected only from the
            // main window with fonts enabled. The playlist entry dialog below is the mirror image,
            // expecting it only from the playlist editor.
            EXPECT_EQ(!disabled && route.main, fontFace(jump, 1122) == face) << where << ", Jump to file";
            closeDialog(jump);

            HWND entry = host.openEditEntry(0, route.from);
            pumpMessages(50);
            for (int id : {1167, 1168})
                EXPECT_EQ(!disabled && !route.main, fontFace(entry, id) == face)
                    << where << ", Edit Playlist Entry " << id;
            closeDialog(entry);
        }
    }
}

namespace {

// Does nothing of its own, so a changed title, font or position in the test below cannot come from
// the window itself.
LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A top-level window with the controls of the host's dialogs, under any title.
HWND makeLookAlike(const char* title, int x, int y, int height) {
    // The class is registered on the first call and kept for the process, because registering the
    // same name again would fail.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = plainWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DialogsTestLookAlike";
        atom = RegisterClassA(&wc);
    }
    // Created without WS_VISIBLE, so it stays hidden until activateFrom shows it.
    HWND window = CreateWindowExA(0, "DialogsTestLookAlike", title, WS_POPUP | WS_CAPTION, x, y, 300, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    // For a child window the menu parameter carries the control id, which is how GetDlgItem finds
    // it. The ids also spread the controls vertically: 1122 lands at 5 + 2 * 12 = 29, 1084 at 53.
    // They overlap, which does not matter as they are never clicked.
    auto child = [&](const char* cls, int id, DWORD style) {
        CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 5, 5 + (id % 10) * 12, 200, 60, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    };
    child("LISTBOX", 1122, 0);
    child("EDIT", 1078, 0);
    child("EDIT", 1084, 0);
    child("COMBOBOX", 1083, CBS_DROPDOWNLIST);
    return window;
}

// Makes `from` active first and lets that settle, so the window that then loses activation to
// `window` is known. SetActiveWindow works on windows of the calling thread, so both must belong
// to it.
void activateFrom(HWND from, HWND window) {
    SetActiveWindow(from);
    pumpMessages(20);
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
    pumpMessages(80);
}

}  // namespace

TEST(DialogDecoration, TitlesThatOnlyBeginWithADialogTitleAreLeftAlone) {
    PluginSettings settings;
    PluginHost plugin(settings, {}, skinBrowserHost());
    ASSERT_TRUE(plugin.started());
    HWND main = plugin.host().mainWindow();
    RECT mainRect;
    GetWindowRect(main, &mainRect);

    // Near misses in both directions: titles with something added at the end, and one that stops a
    // letter short.
    const char* titles[] = {
        kHookedTitle,  // a retitled Skin Browser
        "Winamp - Skin Browser 2",
        "Winamp - Skin Browse",
        "MPEG File Info Box + ID3 Tag Editor (copy)",
        "Jump to file...",
    };
    for (const char* title : titles) {
        // Over the main window, where a recognised Skin Browser would be moved away.
        HWND window = makeLookAlike(title, mainRect.left, mainRect.top, 100);
        activateFrom(main, window);
        EXPECT_EQ(title, windowTitle(window));
        RECT after;
        GetWindowRect(window, &after);
        EXPECT_EQ(mainRect.top, after.top) << title;
        // The look-alike's combo box starts empty, so any entry at all would mean genres had been
        // added.
        EXPECT_EQ(0, SendMessageA(GetDlgItem(window, 1083), CB_GETCOUNT, 0, 0)) << title;
        EXPECT_NE(settings.fontFaceDlg, fontFace(window, 1122)) << title;
        EXPECT_NE(settings.fontFaceDlg, fontFace(window, 1078)) << title;
        DestroyWindow(window);
    }

    // The host's own Skin Browser, once retitled, is not taken up a second time.
    SetActiveWindow(main);
    // The browser already carries the new title here, so the activation below is its second and
    // must change neither title nor font.
    HWND browser = plugin.openSkinBrowser();
    ASSERT_EQ(kHookedTitle, windowTitle(browser));
    activateFrom(main, browser);
    EXPECT_EQ(kHookedTitle, windowTitle(browser));
    EXPECT_EQ(settings.fontFaceDlg, fontFace(browser, 1122));
}
