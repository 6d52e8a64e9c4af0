// The Play control page: the repeat section, captures from the host and the hot keys.
#include "tests/controlpanel/panel_fixture.h"

#include "controlpanel/play_control_page.h"
#include "controlpanel/resource.h"

namespace paneltest {

using PlayControlPage = PanelTest;

namespace {
const int kPositionEdits[] = {IDC_PLAY_START_MINUTES, IDC_PLAY_START_SECONDS, IDC_PLAY_END_MINUTES,
                              IDC_PLAY_END_SECONDS};
}

TEST_F(PlayControlPage, EmptyRegistryShowsRepeatOffAndHotKeysDisabled) {
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    EXPECT_FALSE(checked(page, IDC_PLAY_REPEAT));
    // With nothing stored the edits stay blank instead of showing 0, yet the Apply below reads the
    // blanks as zero and stores both times.
    for (int id : kPositionEdits) {
        EXPECT_FALSE(enabled(page, id)) << id;
        EXPECT_EQ("", text(page, id)) << id;
    }
    EXPECT_TRUE(enabled(page, IDC_PLAY_CAPTURE_START));
    EXPECT_TRUE(enabled(page, IDC_PLAY_CAPTURE_END));
    EXPECT_EQ("(Disable)", selectedText(page, IDC_PLAY_UP_MODIFIER));
    EXPECT_EQ("(Disable)", selectedText(page, IDC_PLAY_DOWN_MODIFIER));
    // The keys are preselected even while their lists are disabled, and Apply stores them as
    // virtual-key codes: 107 for NumPad + and 109 for NumPad -.
    EXPECT_EQ("NumPad +", selectedText(page, IDC_PLAY_UP_KEY));
    EXPECT_EQ("NumPad -", selectedText(page, IDC_PLAY_DOWN_KEY));
    EXPECT_FALSE(enabled(page, IDC_PLAY_UP_KEY));
    EXPECT_FALSE(enabled(page, IDC_PLAY_DOWN_KEY));

    pressApply();
    EXPECT_EQ(0u, dword("VolumeDownMod"));
    EXPECT_EQ(0u, dword("VolumeUpMod"));
    EXPECT_EQ(109u, dword("VolumeDownVkey"));
    EXPECT_EQ(107u, dword("VolumeUpVkey"));
    EXPECT_EQ(0u, dword("RepertStartTime"));
    EXPECT_EQ(0u, dword("RepertEndTime"));
    EXPECT_EQ(0u, dword("EnableRepert"));
    // One Apply sends exactly one reload request, with code 3, although several values were
    // written.
    EXPECT_EQ(std::vector<WPARAM>{3}, host_.reloadCodes());
}

TEST_F(PlayControlPage, KeyListHolds52NamedCodesWithout108) {
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    for (int id : {IDC_PLAY_UP_KEY, IDC_PLAY_DOWN_KEY}) {
        HWND list = GetDlgItem(page, id);
        ASSERT_EQ(52, SendMessageA(list, CB_GETCOUNT, 0, 0));
        struct Item {
            int position;
            int code;
            const char* name;
        };
        // Samples both sides of each jump in the codes. From position 13 on, the sampled codes
        // equal position + 83 up to 24, which gives 107, and position + 84 from 25, which gives
        // 109, since 108 is left out.
        for (const Item& item :
             {Item{0, 48, "0"}, Item{9, 57, "9"}, Item{10, 91, "L Windows"}, Item{12, 93, "Application"},
              Item{13, 96, "NumPad 0"}, Item{23, 106, "NumPad *"}, Item{24, 107, "NumPad +"}, Item{25, 109, "NumPad -"},
              Item{26, 110, "NumPad ."}, Item{27, 111, "NumPad /"}, Item{28, 112, "F1"}, Item{51, 135, "F24"}}) {
            char name[32] = {};
            SendMessageA(list, CB_GETLBTEXT, item.position, reinterpret_cast<LPARAM>(name));
            EXPECT_STREQ(item.name, name) << "position " << item.position;
            EXPECT_EQ(item.code, SendMessageA(list, CB_GETITEMDATA, item.position, 0)) << "position " << item.position;
        }
        // The table above checks only 12 positions, so the absence of 108 is checked over the
        // whole list.
        for (int i = 0; i < 52; ++i) EXPECT_NE(108, SendMessageA(list, CB_GETITEMDATA, i, 0));
    }
}

TEST_F(PlayControlPage, CtrlForVolumeUpEnablesItsKeyListAndStoresTheShownKey) {
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    chooseListText(page, IDC_PLAY_UP_MODIFIER, "CTRL");
    // Each modifier unlocks only its own key list: the volume-down list stays disabled until its
    // own modifier is chosen.
    EXPECT_TRUE(enabled(page, IDC_PLAY_UP_KEY));
    EXPECT_FALSE(enabled(page, IDC_PLAY_DOWN_KEY));
    chooseListText(page, IDC_PLAY_DOWN_MODIFIER, "SHIFT");
    chooseListText(page, IDC_PLAY_DOWN_KEY, "F12");
    pressApply();
    // CTRL is stored as 2 and SHIFT as 3. These are not the MOD_ flags of RegisterHotKey, where
    // shift is 4. The up key was never touched, so its preselected 107 is stored; F12 is 112 + 11
    // = 123.
    EXPECT_EQ(2u, dword("VolumeUpMod"));
    EXPECT_EQ(107u, dword("VolumeUpVkey"));
    EXPECT_EQ(3u, dword("VolumeDownMod"));
    EXPECT_EQ(123u, dword("VolumeDownVkey"));
}

TEST_F(PlayControlPage, PositionsStoreMinutesTimesSixtyPlusSeconds) {
    struct Case {
        const char *startMinutes, *startSeconds, *endMinutes, *endSeconds;
        DWORD start, end;
    };
    // 1:30 gives 1 * 60 + 30 = 90. Seconds above 59 are accepted, as is an end equal to the start,
    // so 0:75 stores 75 twice. Blank edits count as 0, and " 1x" is read as 1, giving 60 + 5 = 65.
    const Case cases[] = {{"1", "30", "2", "0", 90, 120},
                          {"0", "75", "0", "75", 75, 75},
                          {"", "", "", "", 0, 0},
                          {" 1x", "5", "3", "", 65, 180}};
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    // Clicked once for all cases: a second click would turn repeat off again, and the EnableRepert
    // check below expects 1 after every Apply.
    click(page, IDC_PLAY_REPEAT);
    for (int id : kPositionEdits) EXPECT_TRUE(enabled(page, id)) << id;
    for (const Case& c : cases) {
        typeText(page, IDC_PLAY_START_MINUTES, c.startMinutes);
        typeText(page, IDC_PLAY_START_SECONDS, c.startSeconds);
        typeText(page, IDC_PLAY_END_MINUTES, c.endMinutes);
        typeText(page, IDC_PLAY_END_SECONDS, c.endSeconds);
        pressApply();
        EXPECT_EQ(c.start, dword("RepertStartTime")) << c.startMinutes << ":" << c.startSeconds;
        EXPECT_EQ(c.end, dword("RepertEndTime")) << c.endMinutes << ":" << c.endSeconds;
        EXPECT_EQ(1u, dword("EnableRepert"));
    }
}

TEST_F(PlayControlPage, StoredPositionsShowAsMinutesAndSeconds) {
    // 83 splits into 1 * 60 + 23 and 600 into 10 * 60 + 0. A zero remainder shows as "0", neither
    // blank nor padded.
    testsupport::setDword(kSettings, "RepertStartTime", 83);
    testsupport::setDword(kSettings, "RepertEndTime", 600);
    testsupport::setDword(kSettings, "EnableRepert", 1);
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    EXPECT_EQ("1", text(page, IDC_PLAY_START_MINUTES));
    EXPECT_EQ("23", text(page, IDC_PLAY_START_SECONDS));
    EXPECT_EQ("10", text(page, IDC_PLAY_END_MINUTES));
    EXPECT_EQ("0", text(page, IDC_PLAY_END_SECONDS));
    for (int id : kPositionEdits) EXPECT_TRUE(enabled(page, id)) << id;
}

TEST_F(PlayControlPage, EndBeforeStartIsRefusedAndOkStillCloses) {
    // Seeded so that the checks at the end can tell a refused save from one that wrote: 10 must
    // survive, and values never stored must still be absent.
    testsupport::setDword(kSettings, "RepertStartTime", 10);
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    // 2:00 is 120 seconds and 1:59 is 119, the smallest step below the start. Repeat is never
    // ticked here, so the order is checked even with repeat off.
    typeText(page, IDC_PLAY_START_MINUTES, "2");
    typeText(page, IDC_PLAY_START_SECONDS, "0");
    typeText(page, IDC_PLAY_END_MINUTES, "1");
    typeText(page, IDC_PLAY_END_SECONDS, "59");
    // Has to exist before OK is pressed, because the message box runs its own modal loop inside
    // pressOk().
    testsupport::MessageBoxWatcher boxes;
    pressOk();
    ASSERT_EQ(1u, boxes.seen().size());
    EXPECT_EQ(sjis("終了位置は開始位置よりも前には設定できません"), boxes.seen()[0].text);
    EXPECT_EQ("Kestovan Glyphora Plug-In Control Panel", boxes.seen()[0].caption);
    EXPECT_EQ(testsupport::MessageBoxIcon::Exclamation, boxes.seen()[0].icon);
    EXPECT_EQ(std::vector<int>{IDOK}, boxes.seen()[0].buttons);
    // Owned by the page: the system hands ownership to the page's top-level window.
    EXPECT_EQ(sheetWindow_, boxes.seen()[0].owner);
    EXPECT_TRUE(sheetClosed());
    EXPECT_EQ(10u, dword("RepertStartTime"));
    EXPECT_EQ(0xdeadbeefu, dword("RepertEndTime"));
    // The refusal covers the whole page: the hot keys are not stored either, and no reload request
    // goes out.
    EXPECT_EQ(0xdeadbeefu, dword("VolumeUpVkey"));
    EXPECT_TRUE(host_.reloadCodes().empty());
}

TEST_F(PlayControlPage, CaptureTakesTheHostPosition) {
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    // 83456 ms is cut to 83 whole seconds, or 1:23. Below, 3599999 ms is likewise cut to 3599 and
    // gives 59:59; rounding up would give 60:00.
    host_.positionMs = 83456;
    click(page, IDC_PLAY_CAPTURE_START);
    EXPECT_EQ("1", text(page, IDC_PLAY_START_MINUTES));
    EXPECT_EQ("23", text(page, IDC_PLAY_START_SECONDS));
    EXPECT_TRUE(applyEnabled());
    host_.positionMs = 3599999;
    click(page, IDC_PLAY_CAPTURE_END);
    EXPECT_EQ("59", text(page, IDC_PLAY_END_MINUTES));
    EXPECT_EQ("59", text(page, IDC_PLAY_END_SECONDS));
    // No position reported: the edits keep what they show.
    host_.positionMs = -1;
    click(page, IDC_PLAY_CAPTURE_START);
    EXPECT_EQ("1", text(page, IDC_PLAY_START_MINUTES));
    EXPECT_EQ("23", text(page, IDC_PLAY_START_SECONDS));
    pressApply();
    // Still the first capture: the -1 reply neither cleared the edits nor turned into a stored
    // time.
    EXPECT_EQ(83u, dword("RepertStartTime"));
    EXPECT_EQ(3599u, dword("RepertEndTime"));
}

TEST_F(PlayControlPage, WithoutHostCaptureGivesZero) {
    openSheet(kPlayControlTab);
    HWND page = selectTab(kPlayControlTab);
    // The host is present when the page opens and gone by the click, so the capture has to cope
    // with a host that quits in between.
    host_.close();
    // Another window of this class on the desktop, such as a running Winamp, could answer the
    // capture and spoil the result.
    ASSERT_EQ(nullptr, FindWindowA("Winamp v1.x", nullptr));
    // Typed so that the "0" below proves the capture wrote to the edit. A missing host counts as
    // position 0, unlike a host that answers -1, which leaves the edits alone.
    typeText(page, IDC_PLAY_END_MINUTES, "4");
    click(page, IDC_PLAY_CAPTURE_END);
    EXPECT_EQ("0", text(page, IDC_PLAY_END_MINUTES));
    EXPECT_EQ("0", text(page, IDC_PLAY_END_SECONDS));
    pressApply();
    EXPECT_EQ(0u, dword("RepertEndTime"));
}

}  // namespace paneltest
