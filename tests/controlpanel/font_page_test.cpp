// The Fonts page: display lines, the font dialog's LOGFONT, the results it stores.
#include "tests/controlpanel/panel_fixture.h"

#include "controlpanel/resource.h"

#include <commdlg.h>
#include <dlgs.h>

namespace paneltest {

namespace {

// Answers the system font dialog like a user: picks a face, the bold italic style and a
// size from its lists, then presses OK (or Cancel).
class FontDialogDriver {
public:
    // Create it before the click that opens the dialog and on the same thread, since the hook
    // covers this thread alone. The static callbacks find the object through active, so one driver
    // may exist at a time.
    FontDialogDriver(int points, bool cancel) : points_(points), cancel_(cancel) {
        active = this;
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = helperProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "FontDialogDriver";
        // The result is ignored: when a second driver is made in the same process the class
        // already exists, and the window below can still use it.
        RegisterClassA(&windowClass);
        // A message-only window that is never shown. The dialog's own modal loop delivers the
        // messages posted to it, which is how drive runs while the click that opened the dialog is
        // still waiting.
        helper_ = CreateWindowA("FontDialogDriver", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
        hook_ = SetWindowsHookExA(WH_CBT, cbtProc, nullptr, GetCurrentThreadId());
    }
    ~FontDialogDriver() {
        // Unhooked first, so that no activation can post to a window already destroyed.
        UnhookWindowsHookEx(hook_);
        DestroyWindow(helper_);
        active = nullptr;
    }
    // A copy would remove the hook and the window a second time.
    FontDialogDriver(const FontDialogDriver&) = delete;
    FontDialogDriver& operator=(const FontDialogDriver&) = delete;

    // Counts cancelled dialogs too, so a test can tell a cancelled dialog from one that never
    // opened.
    int dialogsSeen = 0;
    // The face read back from the dialog's list; stays empty after a cancel.
    std::string chosenFace;

private:
    static constexpr UINT kDrive = WM_APP + 1;

    static LRESULT CALLBACK cbtProc(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && active) {
            HWND window = reinterpret_cast<HWND>(wParam);
            // The font dialog is known by its face list (cmb1) and size list (cmb3). The work is
            // posted, not done here, because the hook runs in the middle of the activation.
            if (GetDlgItem(window, cmb1) && GetDlgItem(window, cmb3))
                PostMessageA(active->helper_, kDrive, 0, reinterpret_cast<LPARAM>(window));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static LRESULT CALLBACK helperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kDrive && active) {
            active->drive(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand. Without it the list
    // would show the new entry while the dialog still used the old one.
    static void select(HWND dialog, int id, LRESULT position) {
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    void drive(HWND dialog) {
        ++dialogsSeen;
        if (cancel_) {
            // Posted, so that the dialog closes after drive has returned.
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // A face with Latin letters only, so that the check does not depend on font naming.
        LRESULT faces = SendDlgItemMessageA(dialog, cmb1, CB_GETCOUNT, 0, 0);
        // The first entry is taken when neither of the two names is in the list.
        LRESULT face = 0;
        for (LRESULT i = 0; i < faces; ++i) {
            char name[64] = {};
            SendDlgItemMessageA(dialog, cmb1, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
            if (strcmp(name, "IPAGothic") == 0 || strcmp(name, "Tahoma") == 0) {
                face = i;
                break;
            }
        }
        // The face goes first because the dialog fills its style and size lists to suit it.
        select(dialog, cmb1, face);
        char name[64] = {};
        // Read from the list instead of assumed, so that chosenFace is right for the first-entry
        // fallback too.
        SendDlgItemMessageA(dialog, cmb1, CB_GETLBTEXT, static_cast<WPARAM>(face), reinterpret_cast<LPARAM>(name));
        chosenFace = name;
        LRESULT styles = SendDlgItemMessageA(dialog, cmb2, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < styles; ++i) {
            LRESULT style = SendDlgItemMessageA(dialog, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
            // The entry's number is read as two words: 1 in the high one for italic, a weight in
            // the low one. A weight above FW_MEDIUM (500) with italic is taken as bold italic.
            // There is no break, so the last match stays selected.
            if (HIWORD(style) == 1 && LOWORD(style) > FW_MEDIUM) select(dialog, cmb2, i);
        }
        char size[8];
        // Padded to two characters, so 9 would be searched for as " 9". The search must match the
        // whole entry.
        snprintf(size, sizeof size, "%2d", points_);
        LRESULT sizePosition = SendDlgItemMessageA(dialog, cmb3, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(size));
        // A size missing from the list leaves the dialog's own selection in place.
        if (sizePosition != CB_ERR) select(dialog, cmb3, sizePosition);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }

    // The driver now in use, or null. The callbacks check it before they use it.
    static FontDialogDriver* active;
    int points_;
    bool cancel_;
    HWND helper_ = nullptr;
    HHOOK hook_ = nullptr;
};

FontDialogDriver* FontDialogDriver::active = nullptr;

// Stands in for the font dialog when a result the system dialog cannot produce is
// needed (a fractional size, weights other than 400 and 700): records what the page
// asked for and answers with `answer`.
struct ScriptedChoice {
    // The copied structure still points to the page's LOGFONT, which the answer overwrites, so the
    // font is kept separately in requestFont.
    CHOOSEFONTA request = {};
    LOGFONTA requestFont = {};
    int calls = 0;
    // In tenths of a point, the unit of CHOOSEFONT: 90 means 9 points.
    INT pointSize = 0;
    LONG weight = FW_NORMAL;
    BYTE italic = 0;
    const char* face = "Scripted Face";
};
// Global because the chooser is a plain function without a context argument. A test assigns a
// fresh ScriptedChoice before its click, so that calls and records from an earlier test do not
// count.
ScriptedChoice scripted;

BOOL WINAPI scriptedChooseFont(LPCHOOSEFONTA choice) {
    ++scripted.calls;
    scripted.request = *choice;
    // Copied before the lines below change the same structure.
    scripted.requestFont = *choice->lpLogFont;
    // lfHeight is left as it came in, so the size the page shows afterwards has to come from
    // iPointSize.
    choice->iPointSize = scripted.pointSize;
    choice->lpLogFont->lfWeight = scripted.weight;
    choice->lpLogFont->lfItalic = scripted.italic;
    // The name must fit the 32 bytes of lfFaceName with its null.
    strcpy(choice->lpLogFont->lfFaceName, scripted.face);
    return TRUE;
}

// Vertical dots per inch of the screen, read at run time so that the expected height holds on any
// display setting.
int screenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

using FontsPage = PanelTest;

TEST_F(FontsPage, EmptyRegistryShowsDefaultLinesAndStoresDefaults) {
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    // An absent bold or italic leaves one blank, hence two at the end. With no size stored the
    // line gives the height in pixels. The dialog font's line has no style part.
    EXPECT_EQ("MS UI Gothic  - 7px  ", text(page, IDC_FONT_NORMAL_LINE));
    EXPECT_EQ("MS UI Gothic  - 14px  ", text(page, IDC_FONT_DOUBLE_LINE));
    EXPECT_EQ("MS UI Gothic  - 9pt", text(page, IDC_FONT_DIALOG_LINE));
    EXPECT_EQ(sjis("1(初期値)"), selectedText(page, IDC_FONT_SHADOW));
    EXPECT_TRUE(checked(page, IDC_FONT_TRANSPARENT));
    EXPECT_TRUE(checked(page, IDC_FONT_TRANSPARENT_INFO));
    EXPECT_FALSE(checked(page, IDC_FONT_AUTO_ADJUST));
    EXPECT_FALSE(checked(page, IDC_FONT_TRANSPARENT_TIME));
    EXPECT_FALSE(checked(page, IDC_FONT_SHADOW_INFO));
    // The lyrics font cannot be reached on the page, yet its values are among those stored below.
    for (int id : {IDC_FONT_LYRICS_LINE, IDC_FONT_LYRICS_CHOOSE}) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, id))) << id;
        EXPECT_FALSE(enabled(page, id)) << id;
    }

    pressApply();
    const struct {
        const char* name;
        // A FontSize of 0 stands for no chosen size, shown above as 7px; the double size works
        // likewise with 14px. These sixteen numbers and the four faces make the twenty values the
        // page writes.
        DWORD value;
    } dwords[] = {{"Shadow", 1},         {"Transparent", 1},    {"TransparentInfo", 1},  {"TransparentTime", 0},
                  {"ShadowInfo", 0},     {"AutoAdjust", 0},     {"FontSize", 0},         {"FontSizeDlg", 9},
                  {"FontSizeDouble", 0}, {"FontSizeLyrics", 9}, {"FontBold", 0},         {"FontBoldDouble", 0},
                  {"FontBoldLyrics", 0}, {"FontItalic", 0},     {"FontItalicDouble", 0}, {"FontItalicLyrics", 0}};
    for (const auto& value : dwords) EXPECT_EQ(value.value, dword(value.name)) << value.name;
    for (const char* face : {"FontFace", "FontFaceDlg", "FontFaceDouble", "FontFaceLyrics"})
        EXPECT_EQ("MS UI Gothic", string(face)) << face;
    EXPECT_EQ(std::vector<WPARAM>{1}, host_.reloadCodes());
}

TEST_F(FontsPage, StoredValuesShowInLinesAndGoBackUnchanged) {
    testsupport::setString(kSettings, "FontFace", "Arial");
    testsupport::setDword(kSettings, "FontSize", 11);
    testsupport::setDword(kSettings, "FontItalic", 1);
    // The lyrics font has no visible control, so its values must pass from loading to Apply
    // untouched.
    testsupport::setString(kSettings, "FontFaceLyrics", "Lyric Face");
    testsupport::setDword(kSettings, "FontBoldLyrics", 1);
    testsupport::setString(kSettings, "FontFaceDouble", std::string(80, 'F').c_str());  // too long: default
    testsupport::setDword(kSettings, "Shadow", 3);
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    EXPECT_EQ("Arial  - 11pt  - Italic", text(page, IDC_FONT_NORMAL_LINE));
    EXPECT_EQ("MS UI Gothic  - 14px  ", text(page, IDC_FONT_DOUBLE_LINE));
    EXPECT_EQ("3", selectedText(page, IDC_FONT_SHADOW));
    pressApply();
    EXPECT_EQ("Lyric Face", string("FontFaceLyrics"));
    EXPECT_EQ(1u, dword("FontBoldLyrics"));
    // The 80-character face was replaced when loading, so Apply overwrites it with the default.
    EXPECT_EQ("MS UI Gothic", string("FontFaceDouble"));
    EXPECT_EQ(3u, dword("Shadow"));
}

TEST_F(FontsPage, NoShadowStoresZeroAndCheckBoxesStoreTheirState) {
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    chooseListText(page, IDC_FONT_SHADOW, sjis("無し"));
    EXPECT_TRUE(applyEnabled());
    // One click reverses each default: the two that start ticked are stored as 0, the other three
    // as 1.
    for (int id : {IDC_FONT_TRANSPARENT, IDC_FONT_AUTO_ADJUST, IDC_FONT_TRANSPARENT_TIME, IDC_FONT_SHADOW_INFO,
                   IDC_FONT_TRANSPARENT_INFO})
        click(page, id);
    pressApply();
    EXPECT_EQ(0u, dword("Shadow"));
    EXPECT_EQ(0u, dword("Transparent"));
    EXPECT_EQ(1u, dword("AutoAdjust"));
    EXPECT_EQ(1u, dword("TransparentTime"));
    EXPECT_EQ(1u, dword("ShadowInfo"));
    EXPECT_EQ(0u, dword("TransparentInfo"));
}

TEST_F(FontsPage, BoldItalicTwelvePointsChosenInTheFontDialog) {
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    FontDialogDriver driver(12, false);
    // Returns once the dialog has closed, so the driver's results can be read on the next line.
    click(page, IDC_FONT_NORMAL_CHOOSE);
    ASSERT_EQ(1, driver.dialogsSeen);
    ASSERT_FALSE(driver.chosenFace.empty());
    EXPECT_EQ(driver.chosenFace + "  - 12pt - Bold - Italic", text(page, IDC_FONT_NORMAL_LINE));
    EXPECT_TRUE(applyEnabled());
    pressApply();
    EXPECT_EQ(12u, dword("FontSize"));
    EXPECT_EQ(1u, dword("FontBold"));
    EXPECT_EQ(1u, dword("FontItalic"));
    EXPECT_EQ(driver.chosenFace, string("FontFace"));
    // Choosing the normal font must not touch the record of the double one.
    EXPECT_EQ(0u, dword("FontSizeDouble"));
}

TEST_F(FontsPage, CancelledFontDialogChangesNothing) {
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    FontDialogDriver driver(12, true);
    click(page, IDC_FONT_DOUBLE_CHOOSE);
    EXPECT_EQ(1, driver.dialogsSeen);
    EXPECT_EQ("MS UI Gothic  - 14px  ", text(page, IDC_FONT_DOUBLE_LINE));
    // A cancelled choice must not mark the page as changed.
    EXPECT_FALSE(applyEnabled());
}

TEST_F(FontsPage, FontDialogStartsFromTheRecordsLogfont) {
    testsupport::setDword(kSettings, "FontSizeDouble", 9);
    testsupport::setDword(kSettings, "FontBoldDouble", 1);
    testsupport::setDword(kSettings, "FontItalicDouble", 1);
    testsupport::setString(kSettings, "FontFaceDouble", "Arial");
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    // Possible only after openSheet, because the page belongs to the sheet. A new sheet needs the
    // chooser set again.
    sheet_->fontsPage().setFontChooser(scriptedChooseFont);
    scripted = ScriptedChoice();
    scripted.pointSize = 90;
    scripted.weight = FW_BOLD;
    scripted.italic = 1;
    click(page, IDC_FONT_DOUBLE_CHOOSE);
    ASSERT_EQ(1, scripted.calls);
    const int dpi = screenDpi();
    // The stored 9 points as a height in pixels, in integer steps. At 96 dpi: 96 * 100 / 72 = 133,
    // then 133 * 9 + 50 = 1247, and / 100 gives 12. The 50 rounds to the nearest pixel. The result
    // is positive, which a LOGFONT takes as the cell height.
    EXPECT_EQ(((dpi * 100 / 72) * 9 + 50) / 100, scripted.requestFont.lfHeight) << "dpi " << dpi;
    EXPECT_EQ(FW_BOLD, scripted.requestFont.lfWeight);
    EXPECT_EQ(1, scripted.requestFont.lfItalic);
    EXPECT_EQ(DEFAULT_CHARSET, scripted.requestFont.lfCharSet);
    EXPECT_EQ(OUT_DEVICE_PRECIS, scripted.requestFont.lfOutPrecision);
    EXPECT_STREQ("Arial", scripted.requestFont.lfFaceName);
    EXPECT_EQ(0, scripted.requestFont.lfWidth);
    EXPECT_EQ(0, scripted.requestFont.lfQuality);
    // Without CF_INITTOLOGFONTSTRUCT the system dialog would ignore the font prepared here.
    EXPECT_EQ(static_cast<DWORD>(CF_SCREENFONTS | CF_NOVERTFONTS | CF_INITTOLOGFONTSTRUCT), scripted.request.Flags);
    // With the page as owner, the page is disabled while the dialog is open.
    EXPECT_EQ(page, scripted.request.hwndOwner);

    // The dialog font asks with weight 400 and no italic whatever the others hold.
    click(page, IDC_FONT_DIALOG_CHOOSE);
    EXPECT_EQ(FW_NORMAL, scripted.requestFont.lfWeight);
    EXPECT_EQ(0, scripted.requestFont.lfItalic);
}

// With no size stored the dialog opens at the height the plug-in draws: 7 and 14 pixels.
TEST_F(FontsPage, FontDialogStartsFromThePluginsHeightWhenNoSizeIsStored) {
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    sheet_->fontsPage().setFontChooser(scriptedChooseFont);
    const struct {
        int button;
        LONG height;
    } cases[] = {{IDC_FONT_NORMAL_CHOOSE, 7}, {IDC_FONT_DOUBLE_CHOOSE, 14}};
    for (const auto& c : cases) {
        // The answer to the first button, 9 points, must not change the 14 pixels asked for by the
        // second.
        scripted = ScriptedChoice();
        scripted.pointSize = 90;
        click(page, c.button);
        EXPECT_EQ(c.height, scripted.requestFont.lfHeight) << c.button;
    }
}

TEST_F(FontsPage, ChosenSizesAndWeightsStoreAsTheyAreEncoded) {
    struct Case {
        const char* label;
        INT pointSize;
        LONG weight;
        BYTE italic;
        DWORD size, bold, italicFlag;
        const char* line;
    };
    // Tenths of a point are cut off, so 105 becomes 10. Bold is stored for weight 700 alone; 600
    // and 800 both give 0. An italic byte of 255 is stored as 1.
    const Case cases[] = {
        {"10.5 points", 105, FW_NORMAL, 0, 10, 0, 0, "Scripted Face  - 10pt  "},
        {"weight 600", 120, 600, 0, 12, 0, 0, "Scripted Face  - 12pt  "},
        {"weight 800", 120, 800, 0, 12, 0, 0, "Scripted Face  - 12pt  "},
        {"weight 700 italic", 80, FW_BOLD, 255, 8, 1, 1, "Scripted Face  - 8pt - Bold - Italic"},
    };
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    sheet_->fontsPage().setFontChooser(scriptedChooseFont);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scripted = ScriptedChoice();
        scripted.pointSize = c.pointSize;
        scripted.weight = c.weight;
        scripted.italic = c.italic;
        click(page, IDC_FONT_NORMAL_CHOOSE);
        EXPECT_EQ(c.line, text(page, IDC_FONT_NORMAL_LINE));
        // The sheet stays open, so each case replaces the values stored by the one before.
        pressApply();
        EXPECT_EQ(c.size, dword("FontSize"));
        EXPECT_EQ(c.bold, dword("FontBold"));
        EXPECT_EQ(c.italicFlag, dword("FontItalic"));
        EXPECT_EQ("Scripted Face", string("FontFace"));
    }
}

TEST_F(FontsPage, BoldDialogFontChangesOnlyFaceAndSize) {
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    sheet_->fontsPage().setFontChooser(scriptedChooseFont);
    scripted = ScriptedChoice();
    scripted.pointSize = 110;
    // Bold and italic are answered on purpose: the dialog font keeps only face and size, and the
    // normal font's flags must stay 0 as well.
    scripted.weight = FW_BOLD;
    scripted.italic = 1;
    click(page, IDC_FONT_DIALOG_CHOOSE);
    EXPECT_EQ("Scripted Face  - 11pt", text(page, IDC_FONT_DIALOG_LINE));
    pressApply();
    EXPECT_EQ(11u, dword("FontSizeDlg"));
    EXPECT_EQ("Scripted Face", string("FontFaceDlg"));
    EXPECT_EQ(0u, dword("FontBold"));
    EXPECT_EQ(0u, dword("FontItalic"));
    EXPECT_EQ(20u, settingNames().size()) << "the page writes twenty values and nothing for the dialog font's style";
}

TEST_F(FontsPage, LongStoredFaceIsCutForTheFontDialogBetweenCharacters) {
    // Twenty characters are 40 bytes in the stored encoding: more than lfFaceName can hold, yet
    // short enough to be loaded from the registry.
    std::string twentyKanji;
    for (int i = 0; i < 20; ++i) twentyKanji += "字";
    testsupport::setString(kSettings, "FontFace", sjis(twentyKanji.c_str()).c_str());
    openSheet(kFontsTab);
    HWND page = selectTab(kFontsTab);
    sheet_->fontsPage().setFontChooser(scriptedChooseFont);
    scripted = ScriptedChoice();
    scripted.pointSize = 70;
    click(page, IDC_FONT_NORMAL_CHOOSE);
    ASSERT_EQ(1, scripted.calls);
    // 31 bytes of room: fifteen double-byte characters, never half of the sixteenth.
    EXPECT_EQ(sjis(twentyKanji.c_str()).substr(0, 30), std::string(scripted.requestFont.lfFaceName));
}

TEST(FontsPageConversion, CellHeightFollowsTheIntegerFormula) {
    struct Case {
        int dpi;
        int32_t size;
        LONG height;
    };
    // The same integer formula with fixed resolutions, so the result does not depend on the
    // screen. For 120 dpi and 7 points: 12000 / 72 = 166, 166 * 7 + 50 = 1212, and / 100 gives 12.
    // At 72 dpi a point is a pixel, so 10 stays 10.
    for (const Case& c : {Case{96, 7, 9}, Case{96, 9, 12}, Case{120, 7, 12}, Case{96, 14, 19}, Case{72, 10, 10}})
        EXPECT_EQ(c.height, panel::CSelFontDlg::cellHeight(c.dpi, c.size)) << c.dpi << " dpi, " << c.size << " pt";
}

}  // namespace paneltest
