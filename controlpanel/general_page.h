// The General page: four switches the plug-in reads when it starts.
#ifndef GLYPHORA_CONTROLPANEL_GENERAL_PAGE_H
#define GLYPHORA_CONTROLPANEL_GENERAL_PAGE_H

#include "controlpanel/property_page.h"
#include "controlpanel/stored_values.h"

namespace panel {

class CPreferenceDlg : public CPropertyPage {
public:
    CPreferenceDlg();

    // Windows 95: the 9x platform with a minor version below 10 (Windows 98 is 4.10).
    static bool runningOnWindows95();

private:
    void onInit() override;
    void onApply() override;

    int32_t dialogFontDisable_ = 0;
    int32_t disable_ = 0;
    int32_t compatible_ = 0;
    int32_t forceUnSubclass_ = 0;
    bool windows95_ = false;
    StoredValues stored_;
};

}  // namespace panel

#endif
