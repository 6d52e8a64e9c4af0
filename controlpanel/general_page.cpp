/*
 * Binds four stored switches to four check boxes: read at construction, shown by onInit, taken
 * back and written by onApply. No reload request follows the write, since the plug-in reads these
 * switches when it starts.
 */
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
    setControls({
        PageControl::checkBox(IDC_GENERAL_DIALOG_FONT_OFF, &dialogFontDisable_),
        PageControl::checkBox(IDC_GENERAL_DISABLE, &disable_),
        PageControl::checkBox(IDC_GENERAL_COMPATIBLE, &compatible_),
        PageControl::checkBox(IDC_GENERAL_FORCE_UNSUBCLASS, &forceUnSubclass_),
    });
    // Windows 95 always draws in Compatible mode, whatever is stored.
    windows95_ = runningOnWindows95();
    // This has to follow the read, which would overwrite it. The box is then shown checked and
    // disabled, so Apply takes 1 back from it.
    if (windows95_) compatible_ = 1;
}

bool CPreferenceDlg::runningOnWindows95() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return false;
    // The platform test is needed because NT 4.0 also has a minor version of 0.
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMinorVersion < 10;
}

void CPreferenceDlg::onInit() {
    updateData(false);
    enableItem(IDC_GENERAL_COMPATIBLE, !windows95_);
}

void CPreferenceDlg::onApply() {
    updateData(true);
    stored_.write();
}

}  // namespace panel
