#include "controlpanel/property_page.h"

#include "controlpanel/panel_support.h"

namespace panel {

void DataExchange::checkBox(int id, int32_t* value) {
    if (saving_)
        *value = IsDlgButtonChecked(dialog_, id) == BST_CHECKED ? 1 : 0;
    else
        CheckDlgButton(dialog_, id, *value ? BST_CHECKED : BST_UNCHECKED);
}

void DataExchange::text(int id, FieldText* value) {
    if (!saving_) {
        SetDlgItemTextA(dialog_, id, value->c_str());
        return;
    }
    // GetWindowText cuts a longer text at a byte; the cut is moved back to a character.
    char* chars = value->chars;
    chars[0] = '\0';
    GetWindowTextA(GetDlgItem(dialog_, id), chars, FieldText::kSize);
    chars[text::characterBoundary(chars, FieldText::kSize - 1)] = '\0';
}

void DataExchange::listPosition(int id, int32_t* position) {
    HWND list = GetDlgItem(dialog_, id);
    if (saving_) {
        LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
        if (selected != CB_ERR) *position = static_cast<int32_t>(selected);
        return;
    }
    LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    WPARAM wanted = (*position >= 0 && *position < count) ? static_cast<WPARAM>(*position) : static_cast<WPARAM>(-1);
    SendMessageA(list, CB_SETCURSEL, wanted, 0);
}

void DataExchange::listPositionPlusOne(int id, int32_t* value) {
    int32_t position = *value > 0 ? *value - 1 : -1;
    listPosition(id, &position);
    if (saving_ && position >= 0) *value = position + 1;
}

PROPSHEETPAGEA_V1 CPropertyPage::sheetPage() {
    PROPSHEETPAGEA_V1 page = {};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DEFAULT;
    page.hInstance = programInstance();
    page.pszTemplate = MAKEINTRESOURCEA(templateId_);
    page.pfnDlgProc = dialogProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    if (tabIconId_) {
        page.dwFlags |= PSP_USEICONID;
        page.pszIcon = MAKEINTRESOURCEA(tabIconId_);
    }
    return page;
}

void CPropertyPage::updateData(bool saving) {
    DataExchange exchange(window_, saving);
    if (saving) {
        doDataExchange(exchange);
    } else {
        whileInitialising([&] { doDataExchange(exchange); });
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
    if (position >= 0) SendMessageA(item(id), CB_SETITEMDATA, static_cast<WPARAM>(position), data);
}

INT_PTR CALLBACK CPropertyPage::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CPropertyPage* page = nullptr;
    if (message == WM_INITDIALOG) {
        const PROPSHEETPAGEA_V1* sheetPage = reinterpret_cast<const PROPSHEETPAGEA_V1*>(lParam);
        page = reinterpret_cast<CPropertyPage*>(sheetPage->lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
        page->window_ = dialog;
    } else {
        page = reinterpret_cast<CPropertyPage*>(GetWindowLongPtrA(dialog, DWLP_USER));
    }
    if (!page) return FALSE;
    return page->onMessage(message, wParam, lParam);
}

INT_PTR CPropertyPage::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return onInitDialog();
    case WM_COMMAND:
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
    whileInitialising([&] { onInit(); });
    return TRUE;
}

INT_PTR CPropertyPage::onNotify(const NMHDR* header) {
    switch (header->code) {
    case PSN_APPLY:
        // The sheet sends this only to pages it has created, that is, pages shown once.
        onApply();
        SetWindowLongPtrA(window_, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case PSN_KILLACTIVE:
        SetWindowLongPtrA(window_, DWLP_MSGRESULT, FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace panel
