// The General page: four switches, the Windows 95 rule for Compatible, no notification.
#include "tests/controlpanel/panel_fixture.h"

#include "controlpanel/resource.h"

namespace paneltest {

using GeneralPage = PanelTest;

TEST_F(GeneralPage, CompatibleBoxFollowsTheWindowsVersion) {
    // Compatible is seeded with 0, so a ticked box can only come from the Windows version. On
    // win95 the box is ticked and locked, and Apply replaces the stored 0 with 1; elsewhere it
    // stays clear and can be changed, and the 0 survives.
    const bool windows95 = testsupport::requestedWindowsVersion() == "win95";
    testsupport::setDword(kSettings, "Compatible", 0);
    openSheet(kGeneralTab);
    HWND page = selectTab(kGeneralTab);
    EXPECT_EQ(windows95, checked(page, IDC_GENERAL_COMPATIBLE));
    EXPECT_EQ(!windows95, enabled(page, IDC_GENERAL_COMPATIBLE));
    pressApply();
    EXPECT_EQ(windows95 ? 1u : 0u, dword("Compatible"));
}

TEST_F(GeneralPage, StoredCompatibleShowsOnEveryVersion) {
    testsupport::setDword(kSettings, "Compatible", 1);
    openSheet(kGeneralTab);
    HWND page = selectTab(kGeneralTab);
    EXPECT_TRUE(checked(page, IDC_GENERAL_COMPATIBLE));
}

TEST_F(GeneralPage, PluginOffStoresDisableWithoutNotifying) {
    openSheet(kGeneralTab);
    HWND page = selectTab(kGeneralTab);
    for (int id : {IDC_GENERAL_DIALOG_FONT_OFF, IDC_GENERAL_DISABLE, IDC_GENERAL_FORCE_UNSUBCLASS})
        EXPECT_FALSE(checked(page, id)) << id;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_GENERAL_TEST)));
    EXPECT_FALSE(enabled(page, IDC_GENERAL_TEST));
    click(page, IDC_GENERAL_DISABLE);
    EXPECT_TRUE(applyEnabled());
    pressOk();
    // Only Disable was clicked. The two zeros still matter, because dword() gives 0xdeadbeef for
    // an absent value: OK writes the unticked switches as well.
    EXPECT_EQ(1u, dword("Disable"));
    EXPECT_EQ(0u, dword("DialogFontDisable"));
    EXPECT_EQ(0u, dword("ForceUnSubclass"));
    // pressOk() has already pumped messages, so a posted reload request would be recorded by now.
    EXPECT_TRUE(host_.reloadCodes().empty());
}

TEST_F(GeneralPage, EachSwitchStoresItsOwnValue) {
    struct Case {
        int id;
        const char* value;
    };
    for (const Case& c : {Case{IDC_GENERAL_DIALOG_FONT_OFF, "DialogFontDisable"},
                          Case{IDC_GENERAL_FORCE_UNSUBCLASS, "ForceUnSubclass"}}) {
        // Without this, a 1 stored by the previous round could hide a switch that wrote nothing.
        testsupport::deleteKestovanKey();
        openSheet(kGeneralTab);
        HWND page = selectTab(kGeneralTab);
        click(page, c.id);
        pressApply();
        EXPECT_EQ(1u, dword(c.value)) << c.value;
        EXPECT_EQ(0u, dword("Disable")) << c.value;
        // openSheet() builds the new sheet before it releases the old one, so the old one is
        // dropped here to keep two from overlapping.
        sheet_.reset();
    }
}

}  // namespace paneltest
