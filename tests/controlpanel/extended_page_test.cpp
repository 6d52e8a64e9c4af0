// The Extended functions page: ZoraDevo switches, the two interval lists, the renamer
// controls that never reach the registry.
#include "tests/controlpanel/panel_fixture.h"

#include "controlpanel/resource.h"

#include <algorithm>

namespace paneltest {

using ExtendedPage = PanelTest;

namespace {
// Checks which controls the ZoraDevo box governs, how the two interval lists turn a choice into a
// stored number, and which controls stay out of the registry. The controls listed here are
// disabled with the box clear and enabled once it is ticked. An interval is stored as its list
// position plus one, which is the number of 100 ms steps. The renamer's controls accept text but
// have no stored value.
const int kZoraDevoControls[] = {IDC_EXT_BUILDER_INTERVAL, IDC_EXT_STARTUP_DELAY, IDC_EXT_WRITE_PLEDIT,
                                 IDC_EXT_VORIZEZOVE};
}

TEST_F(ExtendedPage, EmptyRegistryShowsZoraDevoOffWithItsControlsDisabled) {
    openSheet(kExtendedTab);
    HWND page = selectTab(kExtendedTab);
    EXPECT_FALSE(checked(page, IDC_EXT_ZORADEVO));
    // With nothing stored, the lists stand at positions 9 and 4.
    EXPECT_EQ("1.0sec", selectedText(page, IDC_EXT_BUILDER_INTERVAL));
    EXPECT_EQ("500ms", selectedText(page, IDC_EXT_STARTUP_DELAY));
    for (int id : kZoraDevoControls) EXPECT_FALSE(enabled(page, id)) << id;
    for (int id : {IDC_EXT_RENAMER, IDC_EXT_FILE_NAME_1, IDC_EXT_FILE_NAME_2}) EXPECT_FALSE(enabled(page, id)) << id;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_EXT_LYRICS_VIEWER)));
}

TEST_F(ExtendedPage, IntervalListsHoldThirtySteps) {
    openSheet(kExtendedTab);
    HWND page = selectTab(kExtendedTab);
    // Steps of 100 ms, written in milliseconds below one second and in seconds with one decimal
    // from there on.
    const char* const expected[] = {"100ms",  "200ms",  "300ms",  "400ms",  "500ms",  "600ms",  "700ms",  "800ms",
                                    "900ms",  "1.0sec", "1.1sec", "1.2sec", "1.3sec", "1.4sec", "1.5sec", "1.6sec",
                                    "1.7sec", "1.8sec", "1.9sec", "2.0sec", "2.1sec", "2.2sec", "2.3sec", "2.4sec",
                                    "2.5sec", "2.6sec", "2.7sec", "2.8sec", "2.9sec", "3.0sec"};
    for (int id : {IDC_EXT_BUILDER_INTERVAL, IDC_EXT_STARTUP_DELAY}) {
        HWND list = GetDlgItem(page, id);
        // Fatal, because the loop below reads thirty items.
        ASSERT_EQ(30, SendMessageA(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < 30; ++i) {
            char item[32] = {};
            SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            EXPECT_STREQ(expected[i], item) << "list " << id << " item " << i;
        }
    }
}

TEST_F(ExtendedPage, TickingZoraDevoEnablesItsControlsAndApplyStoresPositionsPlusOne) {
    openSheet(kExtendedTab);
    HWND page = selectTab(kExtendedTab);
    click(page, IDC_EXT_ZORADEVO);
    for (int id : kZoraDevoControls) EXPECT_TRUE(enabled(page, id)) << id;
    pressOk();
    EXPECT_EQ(1u, dword("RandomSkinTracer"));
    // "1.0sec" is at position 9 and is stored as 10; "500ms" at position 4 is stored as 5.
    EXPECT_EQ(10u, dword("SkinTimer"));
    EXPECT_EQ(5u, dword("StartupDelay"));
    EXPECT_EQ(0u, dword("WritePlEdit"));
    EXPECT_EQ(0u, dword("ZoraDevoVorizEzove"));
    EXPECT_EQ(std::vector<WPARAM>{8}, host_.reloadCodes());
}

TEST_F(ExtendedPage, ChosenIntervalsStoreTheirStepCount) {
    // Switched on beforehand, so that the controls can be clicked without ticking the box first.
    testsupport::setDword(kSettings, "RandomSkinTracer", 1);
    openSheet(kExtendedTab);
    HWND page = selectTab(kExtendedTab);
    chooseListText(page, IDC_EXT_BUILDER_INTERVAL, "3.0sec");
    chooseListText(page, IDC_EXT_STARTUP_DELAY, "100ms");
    click(page, IDC_EXT_VORIZEZOVE);
    click(page, IDC_EXT_WRITE_PLEDIT);
    pressApply();
    // The two ends of the lists: position 29 gives 30, position 0 gives 1.
    EXPECT_EQ(30u, dword("SkinTimer"));
    EXPECT_EQ(1u, dword("StartupDelay"));
    EXPECT_EQ(1u, dword("ZoraDevoVorizEzove"));
    EXPECT_EQ(1u, dword("WritePlEdit"));
}

TEST_F(ExtendedPage, RenamerTextsNeverReachTheRegistry) {
    openSheet(kExtendedTab);
    HWND page = selectTab(kExtendedTab);
    typeText(page, IDC_EXT_FILE_NAME_1, "lyrics.txt");
    typeText(page, IDC_EXT_FILE_NAME_2, "lyrics.lrc");
    // The tick is set by message because the box is disabled and a real click would not reach it.
    SendDlgItemMessageA(page, IDC_EXT_RENAMER, BM_SETCHECK, BST_CHECKED, 0);
    pressApply();
    std::vector<std::string> names = settingNames();
    // The registry promises no order for value names, so both lists are compared sorted. The
    // expected names must be kept in that order.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"RandomSkinTracer", "SkinTimer", "StartupDelay", "WritePlEdit",
                                               "ZoraDevoVorizEzove"};
    EXPECT_EQ(expected, names);
}

}  // namespace paneltest
