// The Display page: scrolling of the title line and the RIFF-MP3 INFO titles.
#ifndef GLYPHORA_CONTROLPANEL_DISPLAY_PAGE_H
#define GLYPHORA_CONTROLPANEL_DISPLAY_PAGE_H

#include "controlpanel/property_page.h"

namespace panel {

class CDisplayDlg : public CPropertyPage {
public:
    CDisplayDlg();

private:
    void onInit() override;
    void onCommand(int id, int code) override;
    void onApply() override;
    void doDataExchange(DataExchange& exchange) override;

    void readSettings();
    void enableScrollControls();
    void enableInfoControls();

    int32_t scroll_ = 0;
    int32_t scrollType_ = 0;
    int32_t scrollSpan_ = 3;  // 1 to 4, in steps of 200 ms
    std::string stepText_ = "4";
    int32_t accelerate_ = 0;
    int32_t rmpSupport_ = 1;
    int32_t writePlayList_ = 1;
    std::string information_ = "IART - INAM";
    int32_t enhancedId3_ = 0;
};

}  // namespace panel

#endif
