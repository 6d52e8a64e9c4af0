/*
 * Offers two time lists and several switches, moving their values between storage, the page's
 * fields and the controls. The constructor reads the fields, onInit builds the lists before
 * showing them, and onApply collects the controls, writes and then asks for a reload. The
 * zoraDevo_ field decides whether four of the other controls are enabled.
 */
#include "controlpanel/extended_page.h"
#include "common/text/bounded_format.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

#include <stdio.h>

namespace panel {

CLylicsDlg::CLylicsDlg()
    : CPropertyPage(IDD_EXTENDED), stored_{{settings::kSkinTimer, &skinTimer_},
                                           {settings::kStartupDelay, &startupDelay_},
                                           {settings::kRandomSkinTracer, &zoraDevo_},
                                           {settings::kWritePlEdit, &writePlEdit_},
                                           {settings::kZoraDevoVorizEzove, &vorizEzove_}} {
    stored_.read();
    // The three shownOnly fields have no entry in stored_, so reading and writing the settings
    // passes them by.
    setControls({
        PageControl::listPlusOne(IDC_EXT_BUILDER_INTERVAL, &skinTimer_),
        PageControl::listPlusOne(IDC_EXT_STARTUP_DELAY, &startupDelay_),
        PageControl::checkBox(IDC_EXT_ZORADEVO, &zoraDevo_),
        PageControl::checkBox(IDC_EXT_WRITE_PLEDIT, &writePlEdit_),
        PageControl::checkBox(IDC_EXT_VORIZEZOVE, &vorizEzove_),
        PageControl::checkBox(IDC_EXT_RENAMER, &renamer_).shownOnly(),
        PageControl::text(IDC_EXT_FILE_NAME_1, &fileName1_).shownOnly(),
        PageControl::text(IDC_EXT_FILE_NAME_2, &fileName2_).shownOnly(),
    });
}

void CLylicsDlg::onInit() {
    // "100ms" ... "900ms", then "1.0sec" ... "3.0sec": thirty steps of 100 ms.
    for (int tenths = 1; tenths <= 30; ++tenths) {
        char item[16];
        // Nine tenths give "900ms", ten give "1.0sec" and 25 give "2.5sec": the quotient is the
        // whole seconds, the remainder the decimal.
        if (tenths < 10)
            text::formatInto(item, sizeof item, "%dms", tenths * 100);
        else
            text::formatInto(item, sizeof item, "%d.%dsec", tenths / 10, tenths % 10);
        addListItem(IDC_EXT_BUILDER_INTERVAL, item);
        addListItem(IDC_EXT_STARTUP_DELAY, item);
    }
    updateData(false);
    enableZoraDevoControls();
}

void CLylicsDlg::enableZoraDevoControls() {
    for (int id : {IDC_EXT_BUILDER_INTERVAL, IDC_EXT_STARTUP_DELAY, IDC_EXT_WRITE_PLEDIT, IDC_EXT_VORIZEZOVE})
        enableItem(id, zoraDevo_ != 0);
}

void CLylicsDlg::onCommand(int id, int code) {
    if (id == IDC_EXT_ZORADEVO && code == BN_CLICKED) {
        // Brings zoraDevo_ up to date before it is tested; nothing is stored until onApply.
        updateData(true);
        enableZoraDevoControls();
    }
}

void CLylicsDlg::onApply() {
    updateData(true);
    if (stored_.write()) sendReload(settings::kReloadExtended);
}

}  // namespace panel
