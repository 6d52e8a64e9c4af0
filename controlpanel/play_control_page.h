// The Play control page: the A-B repeat section and the two volume hot keys.
#ifndef GLYPHORA_CONTROLPANEL_PLAY_CONTROL_PAGE_H
#define GLYPHORA_CONTROLPANEL_PLAY_CONTROL_PAGE_H

#include "controlpanel/property_page.h"
#include "controlpanel/stored_values.h"

namespace panel {

class CControlDlg : public CPropertyPage {
public:
    CControlDlg();

    // Virtual-key codes of the key list, in list order (52 codes; 108 is not offered).
    static const int* keyListCodes(size_t* count);

private:
    void onInit() override;
    void onCommand(int id, int code) override;
    void onApply() override;

    void enableKeyLists();
    void enablePositionEdits();
    void capturePosition(int minutesId, int secondsId);

    // Filled from stored_ (the page defaults of common/settings when nothing is stored).
    int32_t repeat_ = 0;
    FieldText startMinutes_, startSeconds_;
    FieldText endMinutes_, endSeconds_;
    int32_t upModifier_ = 0;
    int32_t downModifier_ = 0;
    int32_t upKey_ = 0;
    int32_t downKey_ = 0;
    StoredValues stored_;
};

}  // namespace panel

#endif
