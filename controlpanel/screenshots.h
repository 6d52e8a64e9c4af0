// Pictures of the sheet as drawn on screen: one BMP file per tab, for the demo.
#ifndef GLYPHORA_CONTROLPANEL_SCREENSHOTS_H
#define GLYPHORA_CONTROLPANEL_SCREENSHOTS_H

#include <windows.h>

#include <string>

namespace panel {

// Copies the whole window (frame included) as it is drawn into a 24-bit BMP file.
bool writeWindowBitmap(HWND window, const std::string& path);

// Selects each tab of a modeless sheet in turn and writes "<folder>\page-<n>.bmp";
// returns how many files were written.
int writeSheetPages(HWND sheet, const std::string& folder);

}  // namespace panel

#endif
