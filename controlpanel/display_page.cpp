/*
 * Ties nine settings to the dialog's controls through the page's fields: the constructor enters
 * each field in one table for storage and in another for the controls. Stored values reach the
 * fields at construction and the controls in onInit. A click on either master check box refreshes
 * the fields and the controls that depend on it, while storing waits for onApply.
 */
#include "controlpanel/display_page.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

namespace panel {

CDisplayDlg::CDisplayDlg()
    : CPropertyPage(IDD_DISPLAY), stored_{{settings::kScrollSpan, &scrollSpan_},
                                          {settings::kScrollType, &scrollType_},
                                          {settings::kDotScroll, &stepText_},
                                          {settings::kEnhancedID3Tag, &enhancedId3_},
                                          {settings::kAccelerateDotScroll, &accelerate_},
                                          {settings::kScroll, &scroll_},
                                          {settings::kRmpSupport, &rmpSupport_},
                                          {settings::kWritePlayList, &writePlayList_},
                                          {settings::kInformation, &information_}} {
    // The members' default initializers have already run here, so they cannot overwrite what is
    // read.
    stored_.read();
    setControls({
        PageControl::checkBox(IDC_DISPLAY_SCROLL, &scroll_),
        PageControl::list(IDC_DISPLAY_SCROLL_TYPE, &scrollType_),
        PageControl::listPlusOne(IDC_DISPLAY_SCROLL_SPAN, &scrollSpan_),
        PageControl::text(IDC_DISPLAY_DOT_SCROLL, &stepText_),
        PageControl::checkBox(IDC_DISPLAY_ACCELERATE, &accelerate_),
        PageControl::checkBox(IDC_DISPLAY_RMP_SUPPORT, &rmpSupport_),
        PageControl::checkBox(IDC_DISPLAY_WRITE_PLAYLIST, &writePlayList_),
        PageControl::text(IDC_DISPLAY_INFORMATION, &information_),
        PageControl::checkBox(IDC_DISPLAY_ENHANCED_ID3, &enhancedId3_),
    });
}

void CDisplayDlg::onInit() {
    // scrollType_ is a number, not the item's text, so reordering these items would change what a
    // stored setting shows.
    addListItem(IDC_DISPLAY_SCROLL_TYPE, "Winamp 1.x");
    addListItem(IDC_DISPLAY_SCROLL_TYPE, "Winamp 2.x");
    // Up to the plug-in's own 1200 ms, so that the page shows what it uses when nothing is stored.
    for (const char* interval : {"200ms", "400ms", "600ms", "800ms", "1000ms", "1200ms"})
        addListItem(IDC_DISPLAY_SCROLL_SPAN, interval);
    // Comes after the lists are filled, since a list without items has nothing to select.
    updateData(false);
    enableScrollControls();
    enableInfoControls();
}

void CDisplayDlg::enableScrollControls() {
    for (int id : {IDC_DISPLAY_SCROLL_TYPE, IDC_DISPLAY_SCROLL_SPAN, IDC_DISPLAY_DOT_SCROLL, IDC_DISPLAY_ACCELERATE})
        enableItem(id, scroll_ != 0);
}

void CDisplayDlg::enableInfoControls() {
    for (int id : {IDC_DISPLAY_INFORMATION, IDC_DISPLAY_WRITE_PLAYLIST}) enableItem(id, rmpSupport_ != 0);
}

void CDisplayDlg::onCommand(int id, int code) {
    switch (id) {
    case IDC_DISPLAY_SCROLL:
        if (code != BN_CLICKED) break;
        // enableScrollControls looks at scroll_, not at the check box, so without this the
        // controls would follow the state before the click.
        updateData(true);
        enableScrollControls();
        break;
    case IDC_DISPLAY_RMP_SUPPORT:
        if (code != BN_CLICKED) break;
        updateData(true);
        enableInfoControls();
        break;
    default:
        break;
    }
}

void CDisplayDlg::onApply() {
    updateData(true);
    // The reload message goes out only when write() reports true.
    if (stored_.write()) sendReload(settings::kReloadDisplay);
}

}  // namespace panel
