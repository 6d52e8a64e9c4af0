// The host's dialogs a plug-in recognises by title and control id: Skin Browser, file
// info / tag editor, Jump to file and Edit Playlist Entry; and, from 2.50 on, Preferences
// in the Skin Browser's place. All are modeless, built from templates made in memory,
// owned by the main window.
#include <stdio.h>

#include <algorithm>

#include "host/id3v1.h"
#include "host/standin_host.h"

namespace standin {

namespace {

// Used both for the dialog being created (creatingKind_) and for the answer of dialogKind.
enum DialogKind { kNoDialog = 0, kSkinBrowser, kFileInfo, kJumpToFile, kEditEntry, kPreferences };

// The predefined atoms by which a dialog template names the system's control classes.
constexpr WORD kButtonClass = 0x0080, kEditClass = 0x0081, kStaticClass = 0x0082, kListClass = 0x0083,
               kComboClass = 0x0085;
constexpr const char* kPreviousProcProperty = "StandInHost.PreviousProc";
// Always the first item of the skin list. It is turned into an empty name before it reaches
// applySkin.
constexpr const char* kNoSkin = "<none>";

// A dialog template in memory: the header, then one item per control, each
// DWORD-aligned, texts as UTF-16 (the texts here are ASCII).
class DialogTemplate {
public:
    // The fields must come in exactly this order. The style has no DS_SETFONT, so no font data may
    // follow the title, and no WS_VISIBLE, so createDialog can place the dialog before showing it.
    DialogTemplate(const char* title, short cx, short cy) {
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
        putDword(style);
        putDword(0);
        // The item count sits after two DWORDs, at index 4, and add() raises it. An index is kept
        // because a pointer would not survive the vector's growth.
        countIndex_ = words_.size();
        words_.push_back(0);
        for (short v : {short(0), short(0), cx, cy}) words_.push_back(static_cast<WORD>(v));
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        putText(title);
    }

    void add(WORD classAtom, const char* text, int id, DWORD style, short x, short y, short cx, short cy) {
        // An item must start at an even word. The header takes 11 words before the title: a title
        // of 4 letters plus its terminator makes 16 and needs no filler, one of 5 letters makes 17
        // and gets one.
        if (words_.size() % 2) words_.push_back(0);
        putDword(style | WS_CHILD | WS_VISIBLE);
        putDword(0);
        for (short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
        words_.push_back(static_cast<WORD>(id));
        // 0xFFFF says that a class atom follows instead of a class name.
        words_.push_back(0xFFFF);
        words_.push_back(classAtom);
        putText(text);
        words_.push_back(0);  // no creation data
        ++words_[countIndex_];
    }

    // The pointer holds until the next add(), which may move the words, so it is taken when all
    // controls are in.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void putDword(DWORD value) {
        // Low word first, as a DWORD lies in memory on Windows.
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }
    void putText(const char* text) {
        // The cast to unsigned char keeps a byte above 0x7F from being sign-extended into a wrong
        // word.
        for (const char* c = text; *c; ++c) words_.push_back(static_cast<unsigned char>(*c));
        words_.push_back(0);
    }

    std::vector<WORD> words_;
    size_t countIndex_ = 0;
};

// Serves Preferences as well. Without LBS_NOTIFY the list would not report selection changes, and
// no skin would be applied. It has no LBS_SORT, so items stay in the order they are added.
void buildSkinBrowser(DialogTemplate& t) {
    t.add(kListClass, "", winamp::kListControl, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 186, 136);
    t.add(kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 150, 50, 14);
    t.add(kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 110, 150, 50, 14);
}

void buildFileInfo(DialogTemplate& t) {
    t.add(kStaticClass, "File:", -1, SS_LEFT, 7, 9, 40, 8);
    t.add(kEditClass, "", winamp::kTagEditorFileName, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 50, 7, 190, 12);
    const char* labels[] = {"Title:", "Artist:", "Album:", "Comment:"};
    // Rows 16 units apart: y is 25, 41, 57 and 73, and the year row follows at 89. The ids run on
    // from kTagEditorFirstField, and the comment is read back as kTagEditorLastField, so that must
    // be the first id plus 3.
    for (int i = 0; i < 4; ++i) {
        short y = static_cast<short>(25 + 16 * i);
        t.add(kStaticClass, labels[i], -1, SS_LEFT, 7, static_cast<short>(y + 2), 40, 8);
        t.add(kEditClass, "", winamp::kTagEditorFirstField + i, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, y, 190,
              12);
    }
    t.add(kStaticClass, "Year:", -1, SS_LEFT, 7, 91, 40, 8);
    t.add(kEditClass, "", kTagEditorYear, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 89, 40, 12);
    t.add(kStaticClass, "Genre:", -1, SS_LEFT, 100, 91, 30, 8);
    // CBS_SORT orders the genres by name, so an item's position is not its genre number; the
    // number travels as item data. The height of 120 includes the dropped-down list.
    t.add(kComboClass, "", winamp::kTagEditorGenre, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 132, 89, 108,
          120);
    t.add(kButtonClass, "Update", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 110, 50, 14);
    t.add(kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 130, 110, 50, 14);
}

// The list must stay unsorted, because a row's index is used as the playlist index when OK starts
// the song.
void buildJumpToFile(DialogTemplate& t) {
    t.add(kEditClass, "", kJumpSearchEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 186, 12);
    t.add(kListClass, "", winamp::kListControl, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 23, 186, 120);
    t.add(kButtonClass, "Jump", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 150, 50, 14);
    t.add(kButtonClass, "Close", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 110, 150, 50, 14);
}

void buildEditEntry(DialogTemplate& t) {
    t.add(kStaticClass, "File:", -1, SS_LEFT, 7, 9, 40, 8);
    t.add(kEditClass, "", winamp::kEditEntryFirst, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 190, 12);
    t.add(kStaticClass, "Title:", -1, SS_LEFT, 7, 27, 40, 8);
    t.add(kEditClass, "", winamp::kEditEntrySecond, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 25, 190, 12);
    t.add(kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 46, 50, 14);
    t.add(kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 130, 46, 50, 14);
}

// Returns at most 1023 characters; a longer text is cut.
std::string controlText(HWND dialog, int id) {
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::string listText(HWND list, int index) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR || length < 0) return std::string();
    // LB_GETTEXT also writes a terminating zero, so the buffer gets one character more than the
    // length and is trimmed afterwards.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// Enter and Escape in a dialog's list press its buttons, also when the program's message
// loop does not pass messages through IsDialogMessage.
void subclassList(HWND list) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandInHost::dialogListProc)));
    // The earlier procedure is kept on the window itself, so each list finds its own.
    SetPropA(list, kPreviousProcProperty, reinterpret_cast<HANDLE>(previous));
}

}  // namespace

// Stands in front of the list's own procedure and passes on what it does not handle. A message
// that finds no stored procedure gets the default handling.
LRESULT CALLBACK StandInHost::dialogListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(list, kPreviousProcProperty));
    if (!previous) return DefWindowProcA(list, message, wParam, lParam);
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        HWND dialog = GetParent(list);
        int button = wParam == VK_RETURN ? IDOK : IDCANCEL;
        // Pressing either button destroys the dialog and this list with it, so the message must
        // not be passed on to the list afterwards.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
        return 0;
    }
    // The last message a window gets: the property has to be removed before the window is gone.
    // The local copy of the procedure still handles this message.
    if (message == WM_NCDESTROY) {
        RemovePropA(list, kPreviousProcProperty);
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return CallWindowProcA(previous, list, message, wParam, lParam);
}

HWND StandInHost::openSkinBrowser() {
    return createDialog(reportsAtLeast(kVersionSkinsInPreferences) ? kPreferences : kSkinBrowser, nullptr);
}

HWND StandInHost::openFileInfo(int index, HWND from) {
    // An open editor keeps its entry, since OK writes to the file of fileInfoEntry_. Asked for
    // entry 5 while entry 2 is open, it comes to the front still showing and saving entry 2.
    if (!fileInfo_) fileInfoEntry_ = index;
    return createDialog(kFileInfo, from);
}

HWND StandInHost::openJumpToFile(HWND from) { return createDialog(kJumpToFile, from); }

HWND StandInHost::openEditEntry(int index, HWND from) {
    // As with the file info: the index may not change under an open dialog.
    if (!editEntry_) editEntryIndex_ = index;
    return createDialog(kEditEntry, from);
}

// Gives each open dialog the chance to handle its keyboard navigation. On true the message has
// been dealt with, and the caller must neither translate nor dispatch it.
bool StandInHost::dispatchDialogMessage(MSG* message) const {
    for (HWND dialog : {skinBrowser_, preferences_, fileInfo_, jumpToFile_, editEntry_})
        if (dialog && IsDialogMessageA(dialog, message)) return true;
    return false;
}

int StandInHost::dialogKind(HWND dialog) const {
    // Needed before the comparisons: a null handle would equal the empty slot of a closed dialog
    // and be taken for it.
    if (!dialog) return kNoDialog;
    if (dialog == skinBrowser_) return kSkinBrowser;
    if (dialog == fileInfo_) return kFileInfo;
    if (dialog == jumpToFile_) return kJumpToFile;
    if (dialog == editEntry_) return kEditEntry;
    if (dialog == preferences_) return kPreferences;
    return kNoDialog;
}

// At most one dialog of each kind exists; its slot holds the handle while it is open. Returns null
// without a main window, which is needed as the owner and for the position.
HWND StandInHost::createDialog(int kind, HWND from) {
    if (!mainWindow_) return nullptr;
    HWND* slot = kind == kSkinBrowser   ? &skinBrowser_
                 : kind == kPreferences ? &preferences_
                 : kind == kFileInfo    ? &fileInfo_
                 : kind == kJumpToFile  ? &jumpToFile_
                                        : &editEntry_;
    // Activated first, so that this is the window that loses the activation to the dialog.
    if (from) SetActiveWindow(from);
    if (*slot) {  // already open: bring it back
        SetActiveWindow(*slot);
        return *slot;
    }
    const char* title = kind == kSkinBrowser   ? winamp::kSkinBrowserTitle
                        : kind == kPreferences ? kPreferencesTitle
                        : kind == kFileInfo    ? winamp::kTagEditorTitle
                        : kind == kJumpToFile  ? winamp::kJumpToFileTitle
                                               : winamp::kEditEntryTitle;
    // Sizes in dialog units, each ending 8 below the buttons: 150 + 14 + 8 = 172 for the list
    // dialogs, 110 + 14 + 8 = 132 for the file info, 46 + 14 + 8 = 68 for the entry.
    DialogTemplate dialogTemplate(title, kind == kFileInfo || kind == kEditEntry ? 250 : 200,
                                  kind == kFileInfo    ? 132
                                  : kind == kEditEntry ? 68
                                                       : 172);
    if (kind == kSkinBrowser || kind == kPreferences) buildSkinBrowser(dialogTemplate);
    if (kind == kFileInfo) buildFileInfo(dialogTemplate);
    if (kind == kJumpToFile) buildJumpToFile(dialogTemplate);
    if (kind == kEditEntry) buildEditEntry(dialogTemplate);

    // WM_INITDIALOG arrives inside the create call, before the slot is filled, when dialogKind
    // could not yet tell what the dialog is. onDialogInit goes by this value instead and fills the
    // slot itself.
    creatingKind_ = kind;
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.get(), mainWindow_, dialogProc,
                                             reinterpret_cast<LPARAM>(this));
    creatingKind_ = kNoDialog;
    if (!dialog) return nullptr;
    *slot = dialog;
    // Beside the main window unless told otherwise, so that the window stays in view.
    RECT main;
    GetWindowRect(mainWindow_, &main);
    POINT corner = options_.dialogPosition ? *options_.dialogPosition : POINT{main.right + 8, main.top};
    // Moved while still hidden and without activation; showing and activating follow as steps of
    // their own.
    SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(dialog, SW_SHOW);
    SetActiveWindow(dialog);
    // The dialog procedure returned FALSE for the initial focus, so it is set here, on the list if
    // the dialog has one.
    if (HWND list = GetDlgItem(dialog, winamp::kListControl)) SetFocus(list);
    return dialog;
}

INT_PTR CALLBACK StandInHost::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The creation parameter is the host object. Messages sent before this one find no pointer and
    // get the default handling.
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<StandInHost*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!self) return FALSE;
    return self->onDialogMessage(dialog, message, wParam, lParam);
}

INT_PTR StandInHost::onDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kPreferencesSkinTimer && dialogKind(dialog) == kPreferences) onPreferencesSkinTimer(dialog);
        return TRUE;
    case WM_INITDIALOG:
        onDialogInit(dialog);
        return FALSE;  // the focus is set by createDialog
    case WM_COMMAND:
        onDialogCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // These dialogs are modeless and so end with DestroyWindow, not EndDialog.
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        // Reached however the dialog is destroyed, so the slot is cleared here and not at the
        // places that close it.
        onDialogDestroyed(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

void StandInHost::onDialogInit(HWND dialog) {
    switch (creatingKind_) {
    case kSkinBrowser:
    case kPreferences: {
        (creatingKind_ == kSkinBrowser ? skinBrowser_ : preferences_) = dialog;
        HWND list = GetDlgItem(dialog, winamp::kListControl);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoSkin));
        // Item 0 is kNoSkin, so the names count from 1: the third name is item 3. If no name
        // matches the current skin, ignoring case, item 0 stays selected.
        int selected = 0, index = 1;
        for (const std::string& name : skinNames()) {
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            if (lstrcmpiA(name.c_str(), currentSkin_.c_str()) == 0) selected = index;
            ++index;
        }
        // Setting the selection this way sends no notification, so opening the dialog does not
        // apply a skin.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        subclassList(list);
        break;
    }
    case kFileInfo: {
        fileInfo_ = dialog;
        // An index outside the playlist leaves the path empty instead of reading beyond the
        // entries.
        std::string path = fileInfoEntry_ >= 0 && fileInfoEntry_ < static_cast<int>(playlist_.size())
                               ? playlist_[static_cast<size_t>(fileInfoEntry_)].path
                               : std::string();
        SetDlgItemTextA(dialog, winamp::kTagEditorFileName, path.c_str());
        Id3v1Tag tag;
        bool tagged = readId3v1(path, &tag);
        SetDlgItemTextA(dialog, winamp::kTagEditorFirstField, tag.title.c_str());
        SetDlgItemTextA(dialog, winamp::kTagEditorFirstField + 1, tag.artist.c_str());
        SetDlgItemTextA(dialog, winamp::kTagEditorFirstField + 2, tag.album.c_str());
        SetDlgItemTextA(dialog, winamp::kTagEditorLastField, tag.comment.c_str());
        SetDlgItemTextA(dialog, kTagEditorYear, tag.year.c_str());
        HWND genres = GetDlgItem(dialog, winamp::kTagEditorGenre);
        for (int genre = 0; genre < kId3GenreCount; ++genre) {
            LRESULT item = SendMessageA(genres, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(id3GenreName(genre)));
            // The item returned is the sorted position at this moment. Later genres may push it
            // down, but its data moves with it.
            SendMessageA(genres, CB_SETITEMDATA, static_cast<WPARAM>(item), genre);
        }
        // The file's genre is looked up by item data, and only once all are inserted and the
        // positions are final. Without a tag the loop does not run and no genre is selected.
        LRESULT count = SendMessageA(genres, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; tagged && item < count; ++item)
            if (SendMessageA(genres, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == tag.genre)
                SendMessageA(genres, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        break;
    }
    case kJumpToFile: {
        jumpToFile_ = dialog;
        HWND list = GetDlgItem(dialog, winamp::kListControl);
        for (size_t i = 0; i < playlist_.size(); ++i) {
            std::string line = std::to_string(i + 1) + ". " + playlist_[i].title;
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
        // Rows are in playlist order, so the current song's index is also its row, although the
        // text counts from 1.
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(currentIndex_), 0);
        subclassList(list);
        break;
    }
    case kEditEntry: {
        editEntry_ = dialog;
        if (editEntryIndex_ >= 0 && editEntryIndex_ < static_cast<int>(playlist_.size())) {
            const PlaylistEntry& entry = playlist_[static_cast<size_t>(editEntryIndex_)];
            SetDlgItemTextA(dialog, winamp::kEditEntryFirst, entry.path.c_str());
            SetDlgItemTextA(dialog, winamp::kEditEntrySecond, entry.title.c_str());
        }
        break;
    }
    default:
        break;
    }
}

// Selection changes are dealt with first and leave the dialog open. OK does the work of its kind,
// and then OK and Cancel both close the dialog.
void StandInHost::onDialogCommand(HWND dialog, WORD id, WORD code) {
    int kind = dialogKind(dialog);
    HWND list = GetDlgItem(dialog, winamp::kListControl);
    if (kind == kPreferences && id == winamp::kListControl && code == LBN_SELCHANGE) {
        // Setting a timer with the same id restarts it, so moving quickly through the list applies
        // just the skin it comes to rest on.
        SetTimer(dialog, kPreferencesSkinTimer, kPreferencesSkinDelayMs, nullptr);
        return;
    }
    if (kind == kSkinBrowser && id == winamp::kListControl && code == LBN_SELCHANGE) {
        LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
        if (selected != LB_ERR) {
            std::string name = listText(list, static_cast<int>(selected));
            // The Skin Browser applies each selection at once. Its Cancel therefore only closes
            // the dialog and does not bring the former skin back.
            applySkin(name == kNoSkin ? std::string() : name);
        }
        return;
    }
    // A double click on a song counts as Jump.
    if (kind == kJumpToFile && id == winamp::kListControl && code == LBN_DBLCLK) id = IDOK;
    // Other notifications, such as those an edit field sends while text is typed, must stop here,
    // or they would reach the DestroyWindow at the end.
    if (id != IDOK && id != IDCANCEL) return;

    if (id == IDOK && kind == kFileInfo) {
        Id3v1Tag tag;
        tag.title = controlText(dialog, winamp::kTagEditorFirstField);
        tag.artist = controlText(dialog, winamp::kTagEditorFirstField + 1);
        tag.album = controlText(dialog, winamp::kTagEditorFirstField + 2);
        tag.comment = controlText(dialog, winamp::kTagEditorLastField);
        tag.year = controlText(dialog, kTagEditorYear);
        HWND genres = GetDlgItem(dialog, winamp::kTagEditorGenre);
        LRESULT selected = SendMessageA(genres, CB_GETCURSEL, 0, 0);
        // The selected position is turned back into the genre number stored with the item; with no
        // selection the genre is 255.
        tag.genre = selected == CB_ERR
                        ? 255
                        : static_cast<int>(SendMessageA(genres, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        // The file of the entry the editor was opened for, not whatever the name field
        // holds by now: the field is only a display.
        if (fileInfoEntry_ >= 0 && fileInfoEntry_ < static_cast<int>(playlist_.size()))
            writeId3v1(playlist_[static_cast<size_t>(fileInfoEntry_)].path, tag);
    }
    if (id == IDOK && kind == kJumpToFile) {
        LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
        if (selected != LB_ERR) startSong(static_cast<int>(selected), false);
    }
    if (id == IDOK && kind == kEditEntry && editEntryIndex_ >= 0 &&
        editEntryIndex_ < static_cast<int>(playlist_.size())) {
        PlaylistEntry& entry = playlist_[static_cast<size_t>(editEntryIndex_)];
        entry.path = controlText(dialog, winamp::kEditEntryFirst);
        entry.title = controlText(dialog, winamp::kEditEntrySecond);
        // The title is rebuilt only if the edited entry is the current one; the playlist window,
        // if there is one, is repainted for any entry.
        if (editEntryIndex_ == currentIndex_) updateTitle();
        if (playlistWindow_) InvalidateRect(playlistWindow_, nullptr, FALSE);
        sendTimeRedraw();
    }
    // Last, because the branches above still read the controls.
    DestroyWindow(dialog);
}

// The skin selected in Preferences, applied when it is not the one shown.
void StandInHost::onPreferencesSkinTimer(HWND dialog) {
    // Fires once per pause in the selection; left running, the timer would repeat.
    KillTimer(dialog, kPreferencesSkinTimer);
    HWND list = GetDlgItem(dialog, winamp::kListControl);
    LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return;
    std::string name = listText(list, static_cast<int>(selected));
    if (name == kNoSkin) name.clear();
    // Going to another skin and back within the delay reloads nothing, because the name again
    // equals the current one. Case is ignored, as in onDialogInit.
    if (lstrcmpiA(name.c_str(), currentSkin_.c_str()) != 0) applySkin(name);
}

void StandInHost::onDialogDestroyed(HWND dialog) {
    // Emptying the slot lets the next open call create a new dialog instead of activating a dead
    // handle.
    for (HWND* slot : {&skinBrowser_, &preferences_, &fileInfo_, &jumpToFile_, &editEntry_})
        if (*slot == dialog) *slot = nullptr;
}

}  // namespace standin
