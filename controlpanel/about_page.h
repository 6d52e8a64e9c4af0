// The About page: title and version, the maker's home-page button and usage tips.
#ifndef GLYPHORA_CONTROLPANEL_ABOUT_PAGE_H
#define GLYPHORA_CONTROLPANEL_ABOUT_PAGE_H

#include "controlpanel/panel_support.h"
#include "controlpanel/property_page.h"

#include <shellapi.h>

namespace panel {

constexpr const char* kHomePageAddress = "http://example.org/kestovan/";

class CAboutDlg : public CPropertyPage {
public:
    using Opener = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

    CAboutDlg();
    // ShellExecuteA by default; replaceable so that no browser starts during tests.
    void setOpener(Opener opener) { opener_ = opener; }

private:
    void onInit() override;
    void onCommand(int id, int code) override;

    Bitmap buttonBitmap_;
    Opener opener_ = ShellExecuteA;
};

}  // namespace panel

#endif
