#include "controlpanel/general_page.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

namespace panel {

CPreferenceDlg::CPreferenceDlg()
    : CPropertyPage(IDD_GENERAL), stored_{{settings::kDialogFontDisable, &dialogFontDisable_},
                                          {settings::kDisable, &disable_},
                                          {settings::kCompatible, &compatible_},
                                          {settings::kForceUnSubclass, &forceUnSubclass_}} {
    stored_.read();
    // Windows 95 always draws in Compatible mode, whatever is stored.
    windows95_ = runningOnWindows95();
    if (windows95_) compatible_ = 1;
}

bool CPreferenceDlg::runningOnWindows95() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return false;
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMinorVersion < 10;
}

void CPreferenceDlg::doDataExchange(DataExchange& exchange) {
    exchange.checkBox(IDC_GENERAL_DIALOG_FONT_OFF, &dialogFontDisable_);
    exchange.checkBox(IDC_GENERAL_DISABLE, &disable_);
    exchange.checkBox(IDC_GENERAL_COMPATIBLE, &compatible_);
    exchange.checkBox(IDC_GENERAL_FORCE_UNSUBCLASS, &forceUnSubclass_);
}

void CPreferenceDlg::onInit() {
    updateData(false);
    enableItem(IDC_GENERAL_COMPATIBLE, !windows95_);
}

void CPreferenceDlg::onCommand(int id, int code) {
    switch (id) {
    case IDC_GENERAL_FORCE_UNSUBCLASS:
    case IDC_GENERAL_DIALOG_FONT_OFF:
    case IDC_GENERAL_DISABLE:
    case IDC_GENERAL_COMPATIBLE:
        if (code == BN_CLICKED) setModified();
        break;
    default:
        break;
    }
}

void CPreferenceDlg::onApply() {
    updateData(true);
    stored_.write();
}

}  // namespace panel
