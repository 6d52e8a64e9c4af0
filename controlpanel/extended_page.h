// The Extended functions page: ZoraDevo, its Database Builder interval, ZadiZivo
// VazuZadid and VorizEzove with its delay.
#ifndef GLYPHORA_CONTROLPANEL_EXTENDED_PAGE_H
#define GLYPHORA_CONTROLPANEL_EXTENDED_PAGE_H

#include "controlpanel/property_page.h"
#include "controlpanel/stored_values.h"

namespace panel {

class CLylicsDlg : public CPropertyPage {
public:
    CLylicsDlg();

private:
    void onInit() override;
    void onCommand(int id, int code) override;
    void onApply() override;

    void enableZoraDevoControls();

    // Filled from stored_ (the page defaults of common/settings when nothing is stored).
    int32_t zoraDevo_ = 0;
    int32_t skinTimer_ = 0;     // 1 to 30, in steps of 100 ms
    int32_t startupDelay_ = 0;  // 1 to 30, in steps of 100 ms
    int32_t writePlEdit_ = 0;
    int32_t vorizEzove_ = 0;
    // The renamer is shown disabled and has no effect: exchanged, never stored.
    int32_t renamer_ = 0;
    FieldText fileName1_;
    FieldText fileName2_;
    StoredValues stored_;
};

}  // namespace panel

#endif
