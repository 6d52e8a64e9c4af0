#include "controlpanel/play_control_page.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

namespace panel {

namespace {

const int kKeyCodes[] = {48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  91,  92,  93,  96,  97,  98,  99,  100,
                         101, 102, 103, 104, 105, 106, 107, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                         120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135};

const char* const kModifierItems[] = {"(Disable)", "ALT", "CTRL", "SHIFT"};

static_assert(settings::kVolumeUpVkey.pageDefault == VK_ADD && settings::kVolumeDownVkey.pageDefault == VK_SUBTRACT,
              "the page offers the numeric pad's + and - until a key is stored");

}  // namespace

const int* CControlDlg::keyListCodes(size_t* count) {
    *count = sizeof kKeyCodes / sizeof kKeyCodes[0];
    return kKeyCodes;
}

CControlDlg::CControlDlg()
    : CPropertyPage(IDD_PLAY_CONTROL), stored_{{settings::kVolumeDownMod, &downModifier_},
                                               {settings::kVolumeUpMod, &upModifier_},
                                               {settings::kVolumeDownVkey, &downKey_},
                                               {settings::kVolumeUpVkey, &upKey_},
                                               {settings::kRepertStartTime, &startMinutes_, &startSeconds_},
                                               {settings::kRepertEndTime, &endMinutes_, &endSeconds_},
                                               {settings::kEnableRepert, &repeat_}} {
    stored_.read();
}

void CControlDlg::exchangeKey(DataExchange& exchange, int listId, int32_t* code) {
    HWND list = item(listId);
    if (exchange.saving()) {
        LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
        // No selection (a stored key the list does not offer): the stored key stays.
        if (selected != CB_ERR) *code = static_cast<int32_t>(SendMessageA(list, CB_GETITEMDATA, selected, 0));
        return;
    }
    LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    WPARAM match = static_cast<WPARAM>(-1);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == *code) {
            match = static_cast<WPARAM>(i);
            break;
        }
    }
    SendMessageA(list, CB_SETCURSEL, match, 0);
}

void CControlDlg::doDataExchange(DataExchange& exchange) {
    exchange.checkBox(IDC_PLAY_REPEAT, &repeat_);
    exchange.text(IDC_PLAY_START_MINUTES, &startMinutes_);
    exchange.text(IDC_PLAY_START_SECONDS, &startSeconds_);
    exchange.text(IDC_PLAY_END_MINUTES, &endMinutes_);
    exchange.text(IDC_PLAY_END_SECONDS, &endSeconds_);
    exchange.listPosition(IDC_PLAY_DOWN_MODIFIER, &downModifier_);
    exchange.listPosition(IDC_PLAY_UP_MODIFIER, &upModifier_);
    exchangeKey(exchange, IDC_PLAY_UP_KEY, &upKey_);
    exchangeKey(exchange, IDC_PLAY_DOWN_KEY, &downKey_);
}

void CControlDlg::onInit() {
    for (const char* modifier : kModifierItems) {
        addListItem(IDC_PLAY_UP_MODIFIER, modifier);
        addListItem(IDC_PLAY_DOWN_MODIFIER, modifier);
    }
    for (int code : kKeyCodes) {
        FieldText name = loadString(IDS_KEY_NAME_BASE + code);
        addListItem(IDC_PLAY_UP_KEY, name.c_str(), code);
        addListItem(IDC_PLAY_DOWN_KEY, name.c_str(), code);
    }
    updateData(false);
    enableKeyLists();
    enablePositionEdits();
}

void CControlDlg::enableKeyLists() {
    // A modifier list without a selection (a stored code outside the list) counts as on.
    enableItem(IDC_PLAY_DOWN_KEY, selectedPosition(IDC_PLAY_DOWN_MODIFIER) != 0);
    enableItem(IDC_PLAY_UP_KEY, selectedPosition(IDC_PLAY_UP_MODIFIER) != 0);
}

void CControlDlg::enablePositionEdits() {
    for (int id : {IDC_PLAY_START_MINUTES, IDC_PLAY_START_SECONDS, IDC_PLAY_END_MINUTES, IDC_PLAY_END_SECONDS})
        enableItem(id, repeat_ != 0);
}

void CControlDlg::capturePosition(int minutesId, int secondsId) {
    int32_t milliseconds = queryHostPositionMs();
    if (milliseconds < 0) return;
    FieldText minutes, seconds;
    minutesAndSecondsOf(milliseconds / 1000, &minutes, &seconds);
    SetDlgItemTextA(window(), minutesId, minutes.c_str());
    SetDlgItemTextA(window(), secondsId, seconds.c_str());
}

void CControlDlg::onCommand(int id, int code) {
    switch (id) {
    case IDC_PLAY_UP_MODIFIER:
    case IDC_PLAY_DOWN_MODIFIER:
        if (code != CBN_SELCHANGE) break;
        setModified();
        enableKeyLists();
        break;
    case IDC_PLAY_UP_KEY:
    case IDC_PLAY_DOWN_KEY:
        if (code == CBN_SELCHANGE) setModified();
        break;
    case IDC_PLAY_START_MINUTES:
    case IDC_PLAY_START_SECONDS:
    case IDC_PLAY_END_MINUTES:
    case IDC_PLAY_END_SECONDS:
        if (code == EN_CHANGE) setModified();
        break;
    case IDC_PLAY_REPEAT:
        if (code != BN_CLICKED) break;
        setModified();
        updateData(true);
        enablePositionEdits();
        break;
    case IDC_PLAY_CAPTURE_START:
        if (code == BN_CLICKED) capturePosition(IDC_PLAY_START_MINUTES, IDC_PLAY_START_SECONDS);
        break;
    case IDC_PLAY_CAPTURE_END:
        if (code == BN_CLICKED) capturePosition(IDC_PLAY_END_MINUTES, IDC_PLAY_END_SECONDS);
        break;
    default:
        break;
    }
}

void CControlDlg::onApply() {
    updateData(true);
    if (secondsFromMinutesAndSeconds(endMinutes_.c_str(), endSeconds_.c_str()) <
        secondsFromMinutesAndSeconds(startMinutes_.c_str(), startSeconds_.c_str())) {
        showWarning(window(), IDS_END_BEFORE_START);
        return;
    }
    // The plug-in is told even when the key could not be opened.
    stored_.write();
    sendReload(settings::kReloadRepeat);
}

}  // namespace panel
