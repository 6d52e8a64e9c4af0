#include "plugin/playlist/dialog_decoration.h"

#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/core/handles.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/playlist/id3v1_tag.h"

namespace playlist {

void setDialogFont(HFONT font, HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void decorateTagEditorFields(HFONT font, HWND editor) {
    for (int id = winamp::kTagEditorFirstField; id <= winamp::kTagEditorLastField; ++id)
        setDialogFont(font, editor, id);
    setDialogFont(font, editor, winamp::kTagEditorFileName);
}

int readId3v1Genre(TagGenreMemory& memory, const char* path) {
    handles::File file;
    if (!file.openForReading(path, FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL)) return 0;
    if (SetFilePointer(file.get(), -static_cast<LONG>(kId3v1Size), nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
        return 0;
    unsigned char tail[kId3v1Size];
    DWORD read = 0;
    if (!ReadFile(file.get(), tail, sizeof tail, &read, nullptr) || read != sizeof tail) return 0;
    id3v1Genre(tail, read, &memory.genre);
    return 1;
}

void addExtraGenres(unsigned char rememberedGenre, HWND combo) {
    const char* selected = nullptr;
    for (const ExtraGenre& genre : kExtraGenres) {
        // The editor can become active more than once while it is open; the genres are
        // then already in its list and are not added a second time.
        LRESULT index =
            SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(genre.text));
        if (index == CB_ERR) index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(genre.text));
        if (index < 0) continue;
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), genre.number);
        if (genre.number == rememberedGenre) selected = genre.text;
    }
    if (!selected) return;
    // Looked up once all are in: in a sorted list a later insertion can move an item.
    LRESULT index =
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(selected));
    if (index != CB_ERR) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void extendGenres(TagGenreMemory& memory, HWND editor) {
    char fileName[settings::kPathText] = "";
    GetDlgItemTextA(editor, winamp::kTagEditorFileName, fileName, sizeof fileName);
    if (strcmp(fileName, memory.lastFileName) != 0) {
        // A file without a readable tag must not inherit the previous file's genre: the
        // host would save that genre into it.
        memory.genre = 0;
        readId3v1Genre(memory, fileName);
        text::copyBounded(memory.lastFileName, sizeof memory.lastFileName, fileName);
    }
    addExtraGenres(memory.genre, GetDlgItem(editor, winamp::kTagEditorGenre));
}

}  // namespace playlist
