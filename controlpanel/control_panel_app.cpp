#include "controlpanel/control_panel_app.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/property_sheet.h"
#include "controlpanel/resource.h"

namespace panel {

bool CControlPanelApp::initInstance() {
    // The common controls' look for the sheet and its dialog controls.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    BuildCheckEnvironment environment;
    environment.expectedDigest = expectedDigest_;
    CMyPropertySheet sheet(environment);
    sheet.setIcon(IDI_SHEET);
    sheet.setStartPage(readStartPage());

    if (sheet.doModal() > 0) {
        // Opened (and so created) after OK; the active tab is deliberately not stored.
        RegistryKey key;
        key.create(kControlPanelKey);
    }
    return false;
}

}  // namespace panel
