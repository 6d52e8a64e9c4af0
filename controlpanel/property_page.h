// A thin property-page layer over the common-controls property sheet. A page reads its
// settings when it is constructed, fills its controls when it is first shown, marks
// itself modified on user edits (which enables Apply) and writes on OK or Apply only
// when it has been shown. A page lists its controls; filling them, taking their values
// back and marking the edits are the base's.
#ifndef GLYPHORA_CONTROLPANEL_PROPERTY_PAGE_H
#define GLYPHORA_CONTROLPANEL_PROPERTY_PAGE_H

#include <windows.h>
#include <commctrl.h>

#include <stdint.h>

#include <initializer_list>

#include "controlpanel/field_text.h"

namespace panel {

// One control of a page and the member it shows: exchanged when the page fills its
// controls and when it takes their values back. The user's change to the control (a
// click, another selection, typing) marks the page modified, unless it is only shown.
class PageControl {
public:
    PageControl() = default;
    static PageControl checkBox(int id, int32_t* value) { return {id, Kind::CheckBox, value, nullptr}; }
    static PageControl text(int id, FieldText* value) { return {id, Kind::Text, nullptr, value}; }
    // A combo box's selected position, the position plus one, or the selected item's
    // data. With no selection the member keeps its value when the page takes it back; a
    // value the list does not offer leaves the list without a selection.
    static PageControl list(int id, int32_t* position) { return {id, Kind::Position, position, nullptr}; }
    static PageControl listPlusOne(int id, int32_t* value) { return {id, Kind::PositionPlusOne, value, nullptr}; }
    static PageControl listItemData(int id, int32_t* data) { return {id, Kind::ItemData, data, nullptr}; }
    // A label, or a control the page keeps disabled: nothing it sends marks the page.
    PageControl shownOnly() const {
        PageControl shown = *this;
        shown.marksModified_ = false;
        return shown;
    }

private:
    friend class CPropertyPage;
    enum class Kind { CheckBox, Text, Position, PositionPlusOne, ItemData };

    PageControl(int id, Kind kind, int32_t* number, FieldText* text)
        : id_(id), kind_(kind), number_(number), text_(text) {}
    // BN_CLICKED, EN_CHANGE or CBN_SELCHANGE: the notification of the user's change.
    int changeCode() const;
    void exchange(HWND dialog, bool saving) const;
    void exchangeList(HWND list, bool saving) const;
    int32_t listValueAt(HWND list, LRESULT position) const;

    int id_ = 0;
    Kind kind_ = Kind::CheckBox;
    int32_t* number_ = nullptr;
    FieldText* text_ = nullptr;
    bool marksModified_ = true;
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
    virtual void onDestroy() {}

    // The page's controls, in the order they are exchanged (kMostControls at the most).
    void setControls(std::initializer_list<PageControl> controls);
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
    void markIfChanged(int id, int code);

    static constexpr int kMostControls = 16;
    PageControl controls_[kMostControls];
    int controlCount_ = 0;
    UINT templateId_;
    UINT tabIconId_ = 0;
    HWND window_ = nullptr;
    bool initMode_ = false;
};

}  // namespace panel

#endif
