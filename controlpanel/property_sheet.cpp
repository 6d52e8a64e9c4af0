#include "controlpanel/property_sheet.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

namespace panel {

CMyPropertySheet::CMyPropertySheet(const BuildCheckEnvironment& environment) {
    buildCheck_ = checkPluginBuild(environment);
    if (UINT message = messageForBuildCheck(buildCheck_)) showWarning(nullptr, message);
    if (buildCheck_ == BuildCheckResult::Passed) pages_ = {&fonts_, &display_, &extended_, &playControl_, &general_};
    about_.setTabIcon(IDI_ABOUT_TAB);
    pages_.push_back(&about_);
}

CMyPropertySheet::~CMyPropertySheet() {
    if (modeless_ && IsWindow(modeless_)) DestroyWindow(modeless_);
}

INT_PTR CMyPropertySheet::create(DWORD extraFlags) {
    sheetPages_.clear();
    for (CPropertyPage* page : pages_) sheetPages_.push_back(page->sheetPage());

    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | extraFlags;
    header.hwndParent = nullptr;
    header.hInstance = programInstance();
    if (iconId_) {
        header.dwFlags |= PSH_USEICONID;
        header.pszIcon = MAKEINTRESOURCEA(iconId_);
    }
    header.pszCaption = kMessageCaption;
    header.nPages = static_cast<UINT>(sheetPages_.size());
    // A start page beyond the last tab (the About page alone, say) opens the first tab.
    header.nStartPage = startPage_ < header.nPages ? startPage_ : 0;
    header.ppsp = sheetPages_.data();
    return PropertySheetA(&header);
}

INT_PTR CMyPropertySheet::doModal() { return create(0); }

HWND CMyPropertySheet::createModeless() {
    modeless_ = reinterpret_cast<HWND>(create(PSH_MODELESS));
    return modeless_;
}

UINT readStartPage() {
    RegistryKey key;
    int32_t startPage = 0;
    if (key.create(kControlPanelKey)) key.readDword("StartPage", &startPage);
    return static_cast<UINT>(startPage);
}

}  // namespace panel
