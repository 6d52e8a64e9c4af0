// The control panel program: builds the sheet, shows it once, and ends.
#ifndef GLYPHORA_CONTROLPANEL_CONTROL_PANEL_APP_H
#define GLYPHORA_CONTROLPANEL_CONTROL_PANEL_APP_H

#include "controlpanel/build_check.h"

namespace panel {

class CControlPanelApp {
public:
    explicit CControlPanelApp(const char* expectedDigest) : expectedDigest_(expectedDigest) {}
    // Runs the whole program; false: no message loop is to follow.
    bool initInstance();

private:
    const char* expectedDigest_;
};

}  // namespace panel

#endif
