#include "controlpanel/property_sheet.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"
#include "controlpanel/sheet_template.h"

namespace panel {

CMyPropertySheet::CMyPropertySheet(const BuildCheckEnvironment& environment) {
    buildCheck_ = checkPluginBuild(environment);
    if (UINT message = messageForBuildCheck(buildCheck_)) showWarning(nullptr, message);
    if (buildCheck_ == BuildCheckResult::Passed)
        for (CPropertyPage* page : {static_cast<CPropertyPage*>(&fonts_), static_cast<CPropertyPage*>(&display_),
                                    static_cast<CPropertyPage*>(&extended_), static_cast<CPropertyPage*>(&playControl_),
                                    static_cast<CPropertyPage*>(&general_)})
            pages_[pageCount_++] = page;
    about_.setTabIcon(IDI_ABOUT_TAB);
    pages_[pageCount_++] = &about_;
}

CMyPropertySheet::~CMyPropertySheet() {
    if (modeless_ && IsWindow(modeless_)) DestroyWindow(modeless_);
}

namespace {

// The pages' own font ("ＭＳ Ｐゴシック", 9 point) for the sheet, so that its page area
// is measured in the same dialog units as the pages.
int CALLBACK sheetCallback(HWND, UINT message, LPARAM lParam) {
    static const wchar_t kPageFace[] = {0xFF2D, 0xFF33, 0x0020, 0xFF30, 0x30B4, 0x30B7, 0x30C3, 0x30AF, 0};
    if (message == PSCB_PRECREATE && lParam)
        replaceTemplateFont(reinterpret_cast<unsigned char*>(lParam), 9, kPageFace);
    return 0;
}

}  // namespace

PROPSHEETHEADERA CMyPropertySheet::sheetHeader(DWORD extraFlags) {
    for (size_t i = 0; i < pageCount_; ++i) sheetPages_[i] = pages_[i]->sheetPage();

    // The first version of the header, for the same reason as the pages' (4.00 checks both).
    PROPSHEETHEADERA header = {};
    header.dwSize = PROPSHEETHEADERA_V1_SIZE;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | extraFlags;
    header.pfnCallback = sheetCallback;
    header.hwndParent = nullptr;
    header.hInstance = programInstance();
    if (iconId_) {
        header.dwFlags |= PSH_USEICONID;
        header.pszIcon = MAKEINTRESOURCEA(iconId_);
    }
    header.pszCaption = kMessageCaption;
    header.nPages = static_cast<UINT>(pageCount_);
    // A start page beyond the last tab (the About page alone, say) opens the first tab.
    header.nStartPage = startPage_ < header.nPages ? startPage_ : 0;
    header.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(sheetPages_);
    return header;
}

INT_PTR CMyPropertySheet::create(DWORD extraFlags) {
    PROPSHEETHEADERA header = sheetHeader(extraFlags);
    return PropertySheetA(&header);
}

INT_PTR CMyPropertySheet::doModal() { return create(0); }

HWND CMyPropertySheet::createModeless() {
    modeless_ = reinterpret_cast<HWND>(create(PSH_MODELESS));
    return modeless_;
}

UINT readStartPage() {
    RegKey key;
    int32_t startPage = 0;
    if (key.openForReading(HKEY_CURRENT_USER, settings::kControlPanelKey) == ERROR_SUCCESS)
        key.readDword("StartPage", &startPage);
    return static_cast<UINT>(startPage);
}

}  // namespace panel
