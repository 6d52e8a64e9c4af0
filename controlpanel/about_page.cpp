#include "controlpanel/about_page.h"

#include "controlpanel/resource.h"

namespace panel {

CAboutDlg::CAboutDlg() : CPropertyPage(IDD_ABOUT) {}

void CAboutDlg::onInit() {
    // The button does not own its image: the page keeps the bitmap until it goes.
    buttonBitmap_.attach(LoadBitmapA(programInstance(), MAKEINTRESOURCEA(IDB_HOME_PAGE)));
    SendMessageA(item(IDC_ABOUT_HOME_PAGE), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(buttonBitmap_.get()));
}

}  // namespace panel
