/*
 * Connects page objects to the Windows property sheet. sheetPage passes the object's address to
 * the sheet, dialogProc stores it with the dialog window when that is created, and later messages
 * find the object there and go through onMessage to the virtual handlers. Values move between
 * controls and members through the registered PageControl entries, in either direction. initMode_
 * separates the page's own filling from the user's edits, so that only the latter enable Apply.
 */
#include "controlpanel/property_page.h"

#include "controlpanel/panel_support.h"

namespace panel {

int PageControl::changeCode() const {
    switch (kind_) {
    case Kind::CheckBox:
        return BN_CLICKED;
    case Kind::Text:
        return EN_CHANGE;
    default:
        return CBN_SELCHANGE;
    }
}

void PageControl::exchange(HWND dialog, bool saving) const {
    switch (kind_) {
    case Kind::CheckBox:
        // A box in the indeterminate state also counts as 0.
        if (saving)
            *number_ = IsDlgButtonChecked(dialog, id_) == BST_CHECKED ? 1 : 0;
        else
            CheckDlgButton(dialog, id_, *number_ ? BST_CHECKED : BST_UNCHECKED);
        break;
    case Kind::Text:
        if (!saving) {
            SetDlgItemTextA(dialog, id_, text_->c_str());
            break;
        }
        // GetWindowText cuts a longer text at a byte; the cut is moved back to a character.
        text_->chars[0] = '\0';
        GetWindowTextA(GetDlgItem(dialog, id_), text_->chars, FieldText::kSize);
        text_->chars[text::characterBoundary(text_->chars, FieldText::kSize - 1)] = '\0';
        break;
    default:
        exchangeList(GetDlgItem(dialog, id_), saving);
        break;
    }
}

// Used in both directions, so that saving and selecting agree on what a position means: position 2
// is 3 for PositionPlusOne.
int32_t PageControl::listValueAt(HWND list, LRESULT position) const {
    switch (kind_) {
    case Kind::PositionPlusOne:
        return static_cast<int32_t>(position + 1);
    case Kind::ItemData:
        return static_cast<int32_t>(SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(position), 0));
    default:
        return static_cast<int32_t>(position);
    }
}

void PageControl::exchangeList(HWND list, bool saving) const {
    if (saving) {
        LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
        if (selected != CB_ERR) *number_ = listValueAt(list, selected);
        return;
    }
    LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    // A position of -1 clears the selection, which is the result when no item matches. With
    // duplicate values the first match wins.
    WPARAM match = static_cast<WPARAM>(-1);
    for (LRESULT i = 0; i < count; ++i) {
        if (listValueAt(list, i) == *number_) {
            match = static_cast<WPARAM>(i);
            break;
        }
    }
    SendMessageA(list, CB_SETCURSEL, match, 0);
}

PROPSHEETPAGEA_V1 CPropertyPage::sheetPage() {
    PROPSHEETPAGEA_V1 page = {};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DEFAULT;
    page.hInstance = programInstance();
    page.pszTemplate = MAKEINTRESOURCEA(templateId_);
    page.pfnDlgProc = dialogProc;
    // The sheet keeps a bare pointer, so the page object must outlive the sheet.
    page.lParam = reinterpret_cast<LPARAM>(this);
    if (tabIconId_) {
        page.dwFlags |= PSP_USEICONID;
        page.pszIcon = MAKEINTRESOURCEA(tabIconId_);
    }
    return page;
}

void CPropertyPage::setControls(std::initializer_list<PageControl> controls) {
    controlCount_ = 0;
    for (const PageControl& control : controls)
        if (controlCount_ < kMostControls) controls_[controlCount_++] = control;
}

void CPropertyPage::updateData(bool saving) {
    auto exchangeAll = [&] {
        for (int i = 0; i < controlCount_; ++i) controls_[i].exchange(window_, saving);
    };
    // Filling an edit field sends EN_CHANGE back to this page before the call returns, so it runs
    // in init mode. Only the marking is held back: onCommand still receives the notification.
    if (saving)
        exchangeAll();
    else
        whileInitialising(exchangeAll);
}

void CPropertyPage::markIfChanged(int id, int code) {
    for (int i = 0; i < controlCount_; ++i) {
        const PageControl& control = controls_[i];
        if (control.id_ == id && control.marksModified_ && control.changeCode() == code) setModified();
    }
}

void CPropertyPage::setModified() {
    if (initMode_ || !window_) return;
    PropSheet_Changed(GetParent(window_), window_);
}

int CPropertyPage::selectedPosition(int id) const {
    return static_cast<int>(SendMessageA(item(id), CB_GETCURSEL, 0, 0));
}

void CPropertyPage::addListItem(int id, const char* text, LPARAM data) const {
    LRESULT position = SendMessageA(item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Uses the position the list returns, since a sorted list may insert the text anywhere.
    // Failures are negative and get no data.
    if (position >= 0) SendMessageA(item(id), CB_SETITEMDATA, static_cast<WPARAM>(position), data);
}

INT_PTR CALLBACK CPropertyPage::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CPropertyPage* page = nullptr;
    if (message == WM_INITDIALOG) {
        const PROPSHEETPAGEA_V1* sheetPage = reinterpret_cast<const PROPSHEETPAGEA_V1*>(lParam);
        page = reinterpret_cast<CPropertyPage*>(sheetPage->lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
        // Set before onInit runs, because item() and updateData() need the window. It is not reset
        // on destruction, so wasShown() stays true.
        page->window_ = dialog;
    } else {
        page = reinterpret_cast<CPropertyPage*>(GetWindowLongPtrA(dialog, DWLP_USER));
    }
    // Messages that arrive before WM_INITDIALOG find no page yet and get the default handling.
    if (!page) return FALSE;
    return page->onMessage(message, wParam, lParam);
}

INT_PTR CPropertyPage::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog();
    case WM_COMMAND:
        // Marking comes first, so a page's onCommand need not call setModified for its registered
        // controls.
        markIfChanged(LOWORD(wParam), HIWORD(wParam));
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        return onNotify(reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
        onDestroy();
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CPropertyPage::onInitDialog() {
    // An updateData(false) inside onInit nests in this call; restoring the previous mode rather
    // than false keeps marking off until onInit returns.
    whileInitialising([&] { onInit(); });
    return TRUE;
}

INT_PTR CPropertyPage::onNotify(const NMHDR* header) {
    switch (header->code) {
    case PSN_APPLY:
        // The sheet sends this only to pages it has created, that is, pages shown once.
        onApply();
        // A dialog procedure hands a notification's result over in DWLP_MSGRESULT; the TRUE it
        // returns only says that the result is set.
        SetWindowLongPtrA(window_, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case PSN_KILLACTIVE:
        // FALSE lets the sheet leave this page.
        SetWindowLongPtrA(window_, DWLP_MSGRESULT, FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace panel
