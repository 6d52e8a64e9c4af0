// What the plug-in adds to the host's own dialogs: the dialog font on their text
// controls, and five extra genres in the ID3 tag editor with the genre of the file's
// own tag selected. Which dialog is which is decided above this layer.
#ifndef GLYPHORA_PLUGIN_PLAYLIST_DIALOG_DECORATION_H
#define GLYPHORA_PLUGIN_PLAYLIST_DIALOG_DECORATION_H

#include <windows.h>

#include "plugin/core/settings.h"

namespace playlist {

// Genres beyond the ID3v1 list, in the order they are added to the editor's combo box.
struct ExtraGenre {
    const char* text;
    unsigned char number;
};
constexpr ExtraGenre kExtraGenres[] = {
    {"Anime *", 255}, {"Moemoe *", 253}, {"Seiyu *", 251}, {"TechnoAmbient *", 252}, {"Tokusatsu *", 254},
};

// The genre read from the tag of the file the editor showed last.
struct TagGenreMemory {
    char lastFileName[settings::kPathText] = "";
    unsigned char genre = 0;
};

// The font on the dialog's control `id`, when there is a font.
void setDialogFont(HFONT font, HWND dialog, int id);
// The font on the tag editor's fields and its file name.
void decorateTagEditorFields(HFONT font, HWND editor);

// Reads the last 128 bytes of the file; an ID3v1 tag there sets memory.genre.
// Returns 1 when the bytes could be read (tag or not), 0 otherwise.
int readId3v1Genre(TagGenreMemory& memory, const char* path);

// Adds the extra genres to the combo box and selects the remembered one, if it is one.
void addExtraGenres(unsigned char rememberedGenre, HWND combo);

// The tag editor's genre extension: reads the tag of the file the editor shows (once
// per file name) and adds the extra genres.
void extendGenres(TagGenreMemory& memory, HWND editor);

}  // namespace playlist

#endif
