// glyphora_screenshots <folder>: opens the control panel's sheet as the program would
// (build check against the plug-in beside this program) and writes each tab as a BMP.
#include "controlpanel/property_sheet.h"
#include "controlpanel/resource.h"
#include "controlpanel/screenshots.h"
#include "expected_plugin_digest.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    InitCommonControls();
    std::string folder = commandLine && *commandLine ? commandLine : ".";
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
        folder = folder.substr(1, folder.size() - 2);

    panel::BuildCheckEnvironment environment;
    environment.expectedDigest = GLYPHORA_EXPECTED_PLUGIN_DIGEST;
    panel::CMyPropertySheet sheet(environment);
    sheet.setIcon(IDI_SHEET);
    HWND window = sheet.createModeless();
    if (!window) return 2;
    SetWindowPos(window, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    int written = panel::writeSheetPages(window, folder);
    return written == static_cast<int>(sheet.pageCount()) ? 0 : 1;
}
