// The program around the pages: the plug-in build check, the tabs, the start page,
// modified marking and the modal run.
#include "tests/controlpanel/panel_fixture.h"

#include "controlpanel/control_panel_app.h"
#include "controlpanel/resource.h"
#include "expected_plugin_digest.h"

#include <stdlib.h>

#include <algorithm>

namespace paneltest {

namespace {

using testsupport::MessageBoxIcon;

void* failingAllocation(size_t) { return nullptr; }

struct BuildCheckFailure {
    const char* label;
    bool writeFile;
    std::string fileBytes;
    std::string expectedBytes;  // the digest expected is that of these bytes
    bool failAllocation;
    const char* message;  // UTF-8
};

class BuildCheckFailures : public PanelTest, public ::testing::WithParamInterface<BuildCheckFailure> {};

}  // namespace

TEST_P(BuildCheckFailures, ShowOneWarningAndOnlyTheAboutPage) {
    const BuildCheckFailure& c = GetParam();
    // The fixture's plug-in file is replaced or removed for this case.
    if (c.writeFile)
        plugin_.write(c.fileBytes);
    else
        plugin_.remove();
    testsupport::setDword(kControlPanel, "StartPage", 3);

    testsupport::MessageBoxWatcher boxes;
    panel::BuildCheckEnvironment environment;
    environment.expectedDigest = md5Hex(c.expectedBytes).c_str();
    if (c.failAllocation) environment.allocate = failingAllocation;
    sheet_.reset(new panel::CMyPropertySheet(environment));
    sheet_->setStartPage(panel::readStartPage());
    sheetWindow_ = sheet_->createModeless();

    ASSERT_EQ(1u, boxes.seen().size());
    const testsupport::ObservedMessageBox& box = boxes.seen()[0];
    EXPECT_EQ(sjis(c.message), box.text);
    EXPECT_EQ("Kestovan Glyphora Plug-In Control Panel", box.caption);
    EXPECT_EQ(MessageBoxIcon::Exclamation, box.icon);
    EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
    EXPECT_EQ(nullptr, box.owner);

    ASSERT_NE(nullptr, sheetWindow_);
    EXPECT_EQ(1, tabCount());
    EXPECT_EQ(sjis("バージョン情報"), tabCaption(0));
    // StartPage 3 is beyond the only tab: the sheet opens on the first.
    EXPECT_EQ(0, currentTab());
}

INSTANTIATE_TEST_SUITE_P(
    BuildCheck, BuildCheckFailures,
    ::testing::Values(
        BuildCheckFailure{"NoPluginFile", false, "", "", false, "Glyphora Plug-Inが正しくインストールされていません"},
        BuildCheckFailure{"OneByteDiffers", true, "gen_orvi build A", "gen_orvi build B", false,
                          "Glyphora Plug-Inのバージョンが違います"},
        BuildCheckFailure{"EmptyFile", true, "", "gen_orvi", false, "Glyphora Plug-Inのバージョンが違います"},
        BuildCheckFailure{"NoMemory", true, "gen_orvi", "gen_orvi", true, "未定義エラーが発生しました"}),
    [](const ::testing::TestParamInfo<BuildCheckFailure>& info) { return std::string(info.param.label); });

TEST_F(PanelTest, BuildCheckPassingShowsSixTabsInOrderWithoutMessage) {
    testsupport::MessageBoxWatcher boxes;
    ASSERT_NE(nullptr, openSheet());
    EXPECT_TRUE(boxes.seen().empty());
    const char* const captions[] = {"フォント", "表示", "拡張機能", "プレイコントロール", "一般設定", "バージョン情報"};
    ASSERT_EQ(6, tabCount());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sjis(captions[i]), tabCaption(i)) << "tab " << i;
    EXPECT_EQ(0, currentTab());
    char title[128] = {};
    GetWindowTextA(sheetWindow_, title, sizeof title);
    EXPECT_NE(nullptr, strstr(title, "Kestovan Glyphora Plug-In Control Panel")) << title;
}

// The comctl32 of Windows 95 and NT 4.0 as shipped accepts only the first versions of the
// header and page structures (Wine takes any size, so the sizes are checked as handed over).
TEST_F(PanelTest, SheetIsDescribedWithTheFirstStructureVersions) {
    openSheet();
    PROPSHEETHEADERA header = sheet_->sheetHeader(0);
    EXPECT_EQ(static_cast<DWORD>(PROPSHEETHEADERA_V1_SIZE), header.dwSize);
    ASSERT_EQ(6u, header.nPages);
    const BYTE* page = reinterpret_cast<const BYTE*>(header.ppsp);
    for (UINT i = 0; i < header.nPages; ++i) {
        // comctl32 steps through the array by each page's own size.
        const PROPSHEETPAGEA_V1* each = reinterpret_cast<const PROPSHEETPAGEA_V1*>(page);
        EXPECT_EQ(static_cast<DWORD>(PROPSHEETPAGEA_V1_SIZE), each->dwSize) << "page " << i;
        EXPECT_NE(0, each->lParam) << "page " << i;
        page += each->dwSize;
    }
}

TEST_F(PanelTest, OnlyTheAboutTabCarriesAnIcon) {
    openSheet();
    HWND tabs = PropSheet_GetTabControl(sheetWindow_);
    for (int i = 0; i < 6; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_IMAGE;
        SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(i == kAboutTab, item.iImage >= 0) << "tab " << i << " image " << item.iImage;
    }
}

struct StartPageCase {
    const char* label;
    int kind;  // 0 absent, 1 DWORD, 2 text
    DWORD value;
    int expectedTab;
};

class StartPages : public PanelTest, public ::testing::WithParamInterface<StartPageCase> {};

TEST_P(StartPages, OpenTheStoredTab) {
    const StartPageCase& c = GetParam();
    if (c.kind == 1) testsupport::setDword(kControlPanel, "StartPage", c.value);
    if (c.kind == 2) testsupport::setString(kControlPanel, "StartPage", "3");
    openSheet(panel::readStartPage());
    EXPECT_EQ(c.expectedTab, currentTab());
    HWND page = PropSheet_GetCurrentPageHwnd(sheetWindow_);
    EXPECT_EQ(PropSheet_IndexToHwnd(sheetWindow_, c.expectedTab), page);
}

INSTANTIATE_TEST_SUITE_P(BuildCheck, StartPages,
                         ::testing::Values(StartPageCase{"Missing", 0, 0, 0}, StartPageCase{"PlayControl", 1, 3, 3},
                                           StartPageCase{"About", 1, 5, 5}, StartPageCase{"Text", 2, 0, 0},
                                           StartPageCase{"BeyondLastTab", 1, 6, 0},
                                           StartPageCase{"Huge", 1, 0xFFFFFFFFu, 0}),
                         [](const ::testing::TestParamInfo<StartPageCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(PanelTest, ApplyIsEnabledOnlyByUserEdits) {
    HWND page = openSheet(kDisplayTab);
    ASSERT_NE(nullptr, page);
    HWND display = selectTab(kDisplayTab);
    EXPECT_FALSE(applyEnabled()) << "filling the controls marked the page modified";
    click(display, IDC_DISPLAY_ENHANCED_ID3);
    EXPECT_TRUE(applyEnabled());
    pressApply();
    EXPECT_FALSE(applyEnabled());
}

TEST_F(PanelTest, PagesNeverShownWriteNothing) {
    openSheet(kAboutTab);
    HWND display = selectTab(kDisplayTab);
    click(display, IDC_DISPLAY_SCROLL);
    pressOk();
    EXPECT_TRUE(sheetClosed());
    std::vector<std::string> names = settingNames();
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"AccelerateDotScroll", "DotScroll",  "EnhancedID3Tag",
                                               "Information",         "RmpSupport", "Scroll",
                                               "ScrollSpan",          "ScrollType", "WritePlayList"};
    EXPECT_EQ(expected, names);
    EXPECT_EQ(std::vector<WPARAM>{2}, host_.reloadCodes());
}

TEST_F(PanelTest, CancelWritesNothing) {
    openSheet(kFontsTab);
    for (int tab = kFontsTab; tab <= kAboutTab; ++tab) selectTab(tab);
    PropSheet_PressButton(sheetWindow_, PSBTN_CANCEL);
    testsupport::pumpMessages(10);
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(settingNames().empty());
    EXPECT_TRUE(host_.reloadCodes().empty());
}

namespace {

// Presses OK on the modal sheet once it is up: a thread timer, dispatched by the
// sheet's own modal loop, looks for the sheet by its caption.
void CALLBACK pressOkWhenShown(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND sheet = FindWindowA(nullptr, "Kestovan Glyphora Plug-In Control Panel");
    if (sheet && IsWindowVisible(sheet) && PropSheet_GetCurrentPageHwnd(sheet)) {
        KillTimer(nullptr, timer);
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    }
}

}  // namespace

TEST_F(PanelTest, ProgramRunClosedWithOkLeavesControlPanelKeyAndStartPageAlone) {
    struct Case {
        const char* label;
        bool storeStartPage;
    };
    for (const Case& c : {Case{"StartPage absent", false}, Case{"StartPage 4", true}}) {
        SCOPED_TRACE(c.label);
        testsupport::deleteKestovanKey();
        if (c.storeStartPage) testsupport::setDword(kControlPanel, "StartPage", 4);
        testsupport::MessageBoxWatcher boxes;
        SetTimer(nullptr, 0, 50, pressOkWhenShown);
        // The program looks for the plug-in beside itself: the fixture's file is there.
        panel::CControlPanelApp app(plugin_.digest().c_str());
        EXPECT_FALSE(app.initInstance());
        EXPECT_TRUE(boxes.seen().empty());
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kControlPanel, 0, KEY_READ, &key));
        if (key) RegCloseKey(key);
        DWORD startPage = 0xdeadbeef;
        EXPECT_EQ(c.storeStartPage, testsupport::readDword(kControlPanel, "StartPage", &startPage));
        if (c.storeStartPage) {
            EXPECT_EQ(4u, startPage);
        }
        // OK on the Fonts page (the start page 0 case) writes the Fonts values.
        if (!c.storeStartPage) {
            EXPECT_EQ("MS UI Gothic", string("FontFace"));
        }
    }
}

}  // namespace paneltest

namespace paneltest {

// Pages are laid out in their own font; the sheet must give them room for all of it.
TEST_F(PanelTest, EveryVisibleControlFitsInsideItsPage) {
    openSheet(kFontsTab);
    for (int tab = kFontsTab; tab <= kAboutTab; ++tab) {
        HWND page = selectTab(tab);
        RECT pageArea;
        GetWindowRect(page, &pageArea);
        for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) continue;
            RECT control;
            GetWindowRect(child, &control);
            EXPECT_LE(control.right, pageArea.right) << "tab " << tab << " control " << GetDlgCtrlID(child);
            EXPECT_LE(control.bottom, pageArea.bottom) << "tab " << tab << " control " << GetDlgCtrlID(child);
        }
    }
}

}  // namespace paneltest

namespace paneltest {

TEST_F(PanelTest, PluginBuiltInThisTreePassesTheBuildCheck) {
    const std::string beside = panel::pluginPathBelow(panel::ownProgramFolder().c_str()).c_str();
    ASSERT_TRUE(CopyFileA(GLYPHORA_BUILT_PLUGIN, beside.c_str(), FALSE)) << GLYPHORA_BUILT_PLUGIN;
    panel::BuildCheckEnvironment environment;
    environment.expectedDigest = GLYPHORA_EXPECTED_PLUGIN_DIGEST;
    EXPECT_EQ(panel::BuildCheckResult::Passed, panel::checkPluginBuild(environment));
    EXPECT_EQ(32u, strlen(GLYPHORA_EXPECTED_PLUGIN_DIGEST));
}

}  // namespace paneltest

namespace paneltest {

// A stored value that none of a list's items stands for shows no selection, and Apply
// writes it back unchanged: the panel never replaces what it cannot show.
TEST_F(PanelTest, StoredValuesOutsideTheListsShowNoSelectionAndAreKept) {
    struct Case {
        Tab tab;
        const char* name;
        DWORD stored;
        int control;
        const char* shown;
    } cases[] = {
        {kDisplayTab, "ScrollSpan", 9, IDC_DISPLAY_SCROLL_SPAN, "<none>"},
        {kDisplayTab, "ScrollType", 2, IDC_DISPLAY_SCROLL_TYPE, "<none>"},
        {kExtendedTab, "SkinTimer", 0, IDC_EXT_BUILDER_INTERVAL, "<none>"},
        {kExtendedTab, "StartupDelay", 31, IDC_EXT_STARTUP_DELAY, "<none>"},
        {kFontsTab, "Shadow", 7, IDC_FONT_SHADOW, "<none>"},
        {kPlayControlTab, "VolumeUpVkey", 65, IDC_PLAY_UP_KEY, "<none>"},
        {kPlayControlTab, "VolumeUpMod", 1, IDC_PLAY_UP_MODIFIER, "ALT"},  // a known modifier beside it
        {kPlayControlTab, "VolumeDownMod", 7, IDC_PLAY_DOWN_MODIFIER, "<none>"},
    };
    for (const Case& c : cases) testsupport::setDword(kSettings, c.name, c.stored);
    openSheet();
    for (const Case& c : cases) {
        HWND page = selectTab(c.tab);
        EXPECT_EQ(c.shown, selectedText(page, c.control)) << c.name;
    }
    // A key the list cannot show still lets the user pick another.
    EXPECT_TRUE(enabled(selectTab(kPlayControlTab), IDC_PLAY_UP_KEY));
    pressApply();
    for (const Case& c : cases) EXPECT_EQ(c.stored, dword(c.name)) << c.name;
}

}  // namespace paneltest
