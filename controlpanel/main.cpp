/*
 * Constructs the application object before WinMain, which runs it and returns 0.
 */
#include "controlpanel/control_panel_app.h"
#include "expected_plugin_digest.h"

#include <windows.h>

namespace {
panel::CControlPanelApp theApp(GLYPHORA_EXPECTED_PLUGIN_DIGEST);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    theApp.initInstance();
    return 0;
}
