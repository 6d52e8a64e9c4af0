// The Extended functions page: ZoraDevo, its Database Builder interval, ZadiZivo
// VazuZadid and VorizEzove with its delay.
#ifndef GLYPHORA_CONTROLPANEL_EXTENDED_PAGE_H
#define GLYPHORA_CONTROLPANEL_EXTENDED_PAGE_H

#include "controlpanel/property_page.h"

namespace panel {

class CLylicsDlg : public CPropertyPage {
public:
    CLylicsDlg();

private:
    void onInit() override;
    void onCommand(int id, int code) override;
    void onApply() override;
    void doDataExchange(DataExchange& exchange) override;

    void readSettings();
    void enableZoraDevoControls();

    int32_t zoraDevo_ = 0;
    int32_t skinTimer_ = 10;    // 1 to 30, in steps of 100 ms
    int32_t startupDelay_ = 5;  // 1 to 30, in steps of 100 ms
    int32_t writePlEdit_ = 0;
    int32_t vorizEzove_ = 0;
    // The renamer is shown disabled and has no effect: exchanged, never stored.
    int32_t renamer_ = 0;
    std::string fileName1_;
    std::string fileName2_;
};

}  // namespace panel

#endif
