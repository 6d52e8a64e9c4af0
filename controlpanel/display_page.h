// The Display page: scrolling of the title line and the RIFF-MP3 INFO titles.
#ifndef GLYPHORA_CONTROLPANEL_DISPLAY_PAGE_H
#define GLYPHORA_CONTROLPANEL_DISPLAY_PAGE_H

#include "controlpanel/property_page.h"
#include "controlpanel/stored_values.h"

namespace panel {

class CDisplayDlg : public CPropertyPage {
public:
    CDisplayDlg();

private:
    void onInit() override;
    void onCommand(int id, int code) override;
    void onApply() override;

    void enableScrollControls();
    void enableInfoControls();

    // Filled from stored_ (the page defaults of common/settings when nothing is stored).
    int32_t scroll_ = 0;
    int32_t scrollType_ = 0;
    int32_t scrollSpan_ = 0;  // 1 to 4, in steps of 200 ms
    FieldText stepText_;
    int32_t accelerate_ = 0;
    int32_t rmpSupport_ = 0;
    int32_t writePlayList_ = 0;
    FieldText information_;
    int32_t enhancedId3_ = 0;
    StoredValues stored_;
};

}  // namespace panel

#endif
