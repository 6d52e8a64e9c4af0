// The About page: title and version, the maker's home-page button and usage tips. The
// maker has no home page: the button stays disabled and no address is shown.
#ifndef GLYPHORA_CONTROLPANEL_ABOUT_PAGE_H
#define GLYPHORA_CONTROLPANEL_ABOUT_PAGE_H

#include "controlpanel/panel_support.h"
#include "controlpanel/property_page.h"

namespace panel {

class CAboutDlg : public CPropertyPage {
public:
    CAboutDlg();

private:
    void onInit() override;

    Bitmap buttonBitmap_;
};

}  // namespace panel

#endif
