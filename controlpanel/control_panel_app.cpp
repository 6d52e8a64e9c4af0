#include "controlpanel/control_panel_app.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/property_sheet.h"
#include "controlpanel/resource.h"

namespace panel {

bool CControlPanelApp::initInstance() {
    // InitCommonControls, not InitCommonControlsEx: the comctl32 of Windows 95 and NT 4.0
    // as shipped (4.00) has only the former, and it registers every class the sheet uses.
    InitCommonControls();

    BuildCheckEnvironment environment;
    environment.expectedDigest = expectedDigest_;
    CMyPropertySheet sheet(environment);
    sheet.setIcon(IDI_SHEET);
    sheet.setStartPage(readStartPage());

    if (sheet.doModal() > 0) {
        // Opened (and so created) after OK; the active tab is deliberately not stored.
        RegKey key;
        key.openForWriting(HKEY_CURRENT_USER, settings::kControlPanelKey);
    }
    return false;
}

}  // namespace panel
