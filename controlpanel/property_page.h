// A thin property-page layer over the common-controls property sheet. A page reads its
// settings when it is constructed, fills its controls when it is first shown, marks
// itself modified on user edits (which enables Apply) and writes on OK or Apply only
// when it has been shown.
#ifndef GLYPHORA_CONTROLPANEL_PROPERTY_PAGE_H
#define GLYPHORA_CONTROLPANEL_PROPERTY_PAGE_H

#include <windows.h>
#include <commctrl.h>

#include <stdint.h>

#include "controlpanel/field_text.h"

namespace panel {

// Moves values between a page's controls and its members, in one direction.
class DataExchange {
public:
    DataExchange(HWND dialog, bool saving) : dialog_(dialog), saving_(saving) {}
    bool saving() const { return saving_; }

    void checkBox(int id, int32_t* value);  // ticked <-> 1, not ticked <-> 0
    void text(int id, FieldText* value);    // edit or label text
    // The selected position; with no selection the member keeps its value on saving,
    // and a value outside the list leaves the list without a selection on loading.
    void listPosition(int id, int32_t* position);
    // The same for a value stored as the position plus one.
    void listPositionPlusOne(int id, int32_t* value);

private:
    HWND dialog_;
    bool saving_;
};

class CPropertyPage {
public:
    explicit CPropertyPage(UINT templateId) : templateId_(templateId) {}
    virtual ~CPropertyPage() = default;
    CPropertyPage(const CPropertyPage&) = delete;
    CPropertyPage& operator=(const CPropertyPage&) = delete;

    void setTabIcon(UINT iconId) { tabIconId_ = iconId; }
    // The first version of the page structure: the comctl32 of Windows 95 and NT 4.0 as
    // shipped (4.00) refuses a sheet whose pages are any other size.
    PROPSHEETPAGEA_V1 sheetPage();
    HWND window() const { return window_; }
    bool wasShown() const { return window_ != nullptr; }
    UINT templateId() const { return templateId_; }

protected:
    // Controls exist: fill them from the members. Runs in init mode.
    virtual void onInit() {}
    virtual void onCommand(int /*id*/, int /*code*/) {}
    // OK or Apply on a page that has been shown.
    virtual void onApply() {}
    virtual void doDataExchange(DataExchange& /*exchange*/) {}
    virtual void onDestroy() {}

    // saving: controls into members; otherwise members into controls (in init mode).
    void updateData(bool saving);
    // A user edit: enables the sheet's Apply button. Ignored while controls are filled.
    void setModified();
    HWND item(int id) const { return GetDlgItem(window_, id); }
    void enableItem(int id, bool enabled) const { EnableWindow(item(id), enabled ? TRUE : FALSE); }
    int selectedPosition(int id) const;
    void addListItem(int id, const char* text, LPARAM data = 0) const;

    // Runs `fill` with modified-marking suppressed.
    template <typename Fill>
    void whileInitialising(Fill fill) {
        bool previous = initMode_;
        initMode_ = true;
        fill();
        initMode_ = previous;
    }

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR onInitDialog();
    INT_PTR onNotify(const NMHDR* header);

    UINT templateId_;
    UINT tabIconId_ = 0;
    HWND window_ = nullptr;
    bool initMode_ = false;
};

}  // namespace panel

#endif
