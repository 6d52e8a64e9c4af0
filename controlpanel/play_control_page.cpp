/*
 * Edits a repeat section, given as minutes and seconds, and two volume keys, each with a modifier.
 * onInit fills the lists, lets the base select the stored values and only then enables controls,
 * because the enabling depends on those selections and on repeat_. The capture buttons copy the
 * host's playing position into the edit fields. onApply checks the order of the two times before
 * it writes and notifies the plug-in.
 */
#include "controlpanel/play_control_page.h"

#include "controlpanel/panel_support.h"
#include "controlpanel/resource.h"

namespace panel {

namespace {

// Each code is both the item data of a list entry and the offset of its name in the string table.
// The stored value is the code and not the position, so the order may change, but a new code needs
// a string at IDS_KEY_NAME_BASE plus the code or its entry is blank.
const int kKeyCodes[] = {48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  91,  92,  93,  96,  97,  98,  99,  100,
                         101, 102, 103, 104, 105, 106, 107, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                         120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135};

// Here the position itself is the stored value: 0 disables the key and 2 means CTRL. Reordering
// would change the meaning of settings already stored.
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
    // A key list without a selection (a stored key it does not offer) keeps the stored key.
    setControls({
        PageControl::checkBox(IDC_PLAY_REPEAT, &repeat_),
        PageControl::text(IDC_PLAY_START_MINUTES, &startMinutes_),
        PageControl::text(IDC_PLAY_START_SECONDS, &startSeconds_),
        PageControl::text(IDC_PLAY_END_MINUTES, &endMinutes_),
        PageControl::text(IDC_PLAY_END_SECONDS, &endSeconds_),
        PageControl::list(IDC_PLAY_DOWN_MODIFIER, &downModifier_),
        PageControl::list(IDC_PLAY_UP_MODIFIER, &upModifier_),
        PageControl::listItemData(IDC_PLAY_UP_KEY, &upKey_),
        PageControl::listItemData(IDC_PLAY_DOWN_KEY, &downKey_),
    });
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

// Goes by the member and not by the check box, so repeat_ must be up to date before the call.
void CControlDlg::enablePositionEdits() {
    for (int id : {IDC_PLAY_START_MINUTES, IDC_PLAY_START_SECONDS, IDC_PLAY_END_MINUTES, IDC_PLAY_END_SECONDS})
        enableItem(id, repeat_ != 0);
}

void CControlDlg::capturePosition(int minutesId, int secondsId) {
    int32_t milliseconds = queryHostPositionMs();
    // A negative answer leaves the fields alone. Without a host the position is 0, and that is
    // written like any other.
    if (milliseconds < 0) return;
    FieldText minutes, seconds;
    // Part seconds are dropped: 83999 ms counts as 83 seconds.
    minutesAndSecondsOf(milliseconds / 1000, &minutes, &seconds);
    // Setting an edit field's text sends EN_CHANGE, which marks the page modified without a call
    // here.
    SetDlgItemTextA(window(), minutesId, minutes.c_str());
    SetDlgItemTextA(window(), secondsId, seconds.c_str());
}

void CControlDlg::onCommand(int id, int code) {
    switch (id) {
    case IDC_PLAY_UP_MODIFIER:
    case IDC_PLAY_DOWN_MODIFIER:
        if (code == CBN_SELCHANGE) enableKeyLists();
        break;
    case IDC_PLAY_REPEAT:
        if (code != BN_CLICKED) break;
        // Brings the new state of the check box into repeat_ for the call below; the other
        // controls are taken back with it.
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
    // Equal times pass. An end before the start gives a warning and returns with nothing written
    // and no reload sent, even when repeat is off.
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
