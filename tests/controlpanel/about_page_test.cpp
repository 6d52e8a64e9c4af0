// The About page: texts, the disabled home-page button, and nothing written.
#include "tests/controlpanel/panel_fixture.h"

#include "controlpanel/resource.h"

namespace paneltest {

using AboutPage = PanelTest;

// Opens the About tab in a live property sheet and checks what it shows, stores and releases. The
// usual path is openSheet and then selectTab from the shared fixture; the About-only test builds
// its sheet by hand after removing the plug-in. Apply and OK must leave no settings and send the
// host no reload code.
TEST_F(AboutPage, ApplyWritesNothing) {
    openSheet(kAboutTab);
    HWND page = selectTab(kAboutTab);
    ASSERT_NE(nullptr, page);
    pressApply();
    pressOk();
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(settingNames().empty());
    EXPECT_TRUE(host_.reloadCodes().empty());
}

// There is no home page: the About-only sheet shows the button's picture but the button
// cannot be pressed, and a click reaches nothing.
TEST_F(AboutPage, AboutOnlySheetHomePageButtonIsDisabled) {
    plugin_.remove();
    // Has to exist before the sheet is built, since the one message box counted below appears
    // while that happens.
    testsupport::MessageBoxWatcher boxes;
    panel::BuildCheckEnvironment environment;
    environment.expectedDigest = plugin_.digest().c_str();
    sheet_.reset(new panel::CMyPropertySheet(environment));
    sheetWindow_ = sheet_->createModeless();
    ASSERT_EQ(1u, boxes.seen().size());
    ASSERT_EQ(1, tabCount());
    HWND page = PropSheet_GetCurrentPageHwnd(sheetWindow_);
    HWND button = GetDlgItem(page, IDC_ABOUT_HOME_PAGE);
    EXPECT_NE(0, SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0)) << "bitmap 130 is not on the button";
    EXPECT_FALSE(enabled(page, IDC_ABOUT_HOME_PAGE));
}

TEST_F(AboutPage, ShowsTitleVersionAndNoHomePageAddress) {
    openSheet(kAboutTab);
    HWND page = selectTab(kAboutTab);
    std::vector<std::string> labels;
    // Walks the page's direct children, which also reaches static texts that have no id of their
    // own to look up.
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char label[512] = {};
        GetWindowTextA(child, label, sizeof label);
        labels.push_back(label);
    }
    auto has = [&](const std::string& wanted) {
        for (const std::string& label : labels)
            if (label == wanted) return true;
        return false;
    };
    EXPECT_TRUE(has("Kestovan Glyphora Plug-In Control Panel\nVersion 2.99J (build 0002)"));
    EXPECT_TRUE(has("Kestovan Home Page\n(none)"));
    for (const std::string& label : labels) EXPECT_EQ(std::string::npos, label.find("http")) << label;
    EXPECT_TRUE(has("Tips"));
    EXPECT_TRUE(has(sjis("* Database Builderで表示が間に合わない時は「Database Builder動作間隔」を長くしてください")));
}

}  // namespace paneltest

namespace paneltest {

TEST_F(AboutPage, ButtonBitmapIsReleasedWithTheSheet) {
    // The count is taken before the sheet exists. The open page may add exactly one object, the
    // button's bitmap, and destroying the sheet must bring the count back.
    const int before = panel::liveGdiObjects();
    openSheet(kAboutTab);
    selectTab(kAboutTab);
    EXPECT_EQ(before + 1, panel::liveGdiObjects());
    sheet_.reset();
    EXPECT_EQ(before, panel::liveGdiObjects());
}

}  // namespace paneltest
