// The control panel's sheet: six pages in a fixed order, or the About page alone when
// the plug-in beside the program is not the one built with it.
#ifndef GLYPHORA_CONTROLPANEL_PROPERTY_SHEET_H
#define GLYPHORA_CONTROLPANEL_PROPERTY_SHEET_H

#include "controlpanel/about_page.h"
#include "controlpanel/build_check.h"
#include "controlpanel/display_page.h"
#include "controlpanel/extended_page.h"
#include "controlpanel/font_page.h"
#include "controlpanel/general_page.h"
#include "controlpanel/play_control_page.h"

namespace panel {

class CMyPropertySheet {
public:
    // Constructs every page (each reads its settings), runs the build check (showing
    // its message when it fails) and adds the pages.
    explicit CMyPropertySheet(const BuildCheckEnvironment& environment);
    ~CMyPropertySheet();
    CMyPropertySheet(const CMyPropertySheet&) = delete;
    CMyPropertySheet& operator=(const CMyPropertySheet&) = delete;

    void setIcon(UINT iconId) { iconId_ = iconId; }
    void setStartPage(UINT startPage) { startPage_ = startPage; }
    BuildCheckResult buildCheck() const { return buildCheck_; }
    size_t pageCount() const { return pageCount_; }

    // Shows the sheet and returns when it closes: positive after OK, 0 after Cancel.
    INT_PTR doModal();
    // The same sheet without its own loop, for tests and screenshots; the sheet
    // window is destroyed with this object.
    HWND createModeless();
    // What PropertySheetA is given; the page array it points to lives in this object.
    PROPSHEETHEADERA sheetHeader(DWORD extraFlags);

    CSelFontDlg& fontsPage() { return fonts_; }
    CAboutDlg& aboutPage() { return about_; }

private:
    INT_PTR create(DWORD extraFlags);

    CSelFontDlg fonts_;
    CDisplayDlg display_;
    CLylicsDlg extended_;
    CControlDlg playControl_;
    CPreferenceDlg general_;
    CAboutDlg about_;
    static constexpr size_t kMostPages = 6;
    CPropertyPage* pages_[kMostPages] = {};
    PROPSHEETPAGEA_V1 sheetPages_[kMostPages] = {};
    size_t pageCount_ = 0;
    BuildCheckResult buildCheck_ = BuildCheckResult::NotInstalled;
    UINT iconId_ = 0;
    UINT startPage_ = 0;
    HWND modeless_ = nullptr;
};

// The ControlPanel key's StartPage; 0 when missing or not a number.
UINT readStartPage();

}  // namespace panel

#endif
