// The Display page: scrolling, INFO titles and their stored encodings.
#include "tests/controlpanel/panel_fixture.h"

#include "controlpanel/resource.h"

namespace paneltest {

using DisplayPage = PanelTest;

// Puts values into the registry, opens the Display tab, works its controls and reads back what
// Apply or OK stored. The seeding comes before openSheet, so that the page starts from those
// values. Two check boxes, for scrolling and for INFO titles, each govern a group of controls.
// Switching the INFO titles off only disables their fields: their values are still stored.
TEST_F(DisplayPage, EmptyRegistryShowsThePluginsDefaultsAndStoresThem) {
    openSheet(kDisplayTab);
    HWND page = selectTab(kDisplayTab);
    EXPECT_TRUE(checked(page, IDC_DISPLAY_SCROLL));
    EXPECT_EQ("Winamp 1.x", selectedText(page, IDC_DISPLAY_SCROLL_TYPE));
    EXPECT_EQ("1200ms", selectedText(page, IDC_DISPLAY_SCROLL_SPAN));
    EXPECT_EQ("2", text(page, IDC_DISPLAY_DOT_SCROLL));
    EXPECT_FALSE(checked(page, IDC_DISPLAY_ACCELERATE));
    EXPECT_TRUE(checked(page, IDC_DISPLAY_RMP_SUPPORT));
    EXPECT_FALSE(checked(page, IDC_DISPLAY_WRITE_PLAYLIST));
    EXPECT_EQ("IART - INAM", text(page, IDC_DISPLAY_INFORMATION));
    EXPECT_FALSE(checked(page, IDC_DISPLAY_ENHANCED_ID3));
    // Both groups are usable because both governing boxes are ticked by default.
    for (int id : {IDC_DISPLAY_SCROLL_TYPE, IDC_DISPLAY_SCROLL_SPAN, IDC_DISPLAY_DOT_SCROLL, IDC_DISPLAY_ACCELERATE})
        EXPECT_TRUE(enabled(page, id)) << id;
    for (int id : {IDC_DISPLAY_INFORMATION, IDC_DISPLAY_WRITE_PLAYLIST}) EXPECT_TRUE(enabled(page, id)) << id;

    pressOk();
    EXPECT_TRUE(sheetClosed());
    // The span is stored as a count of 200 ms steps: 1200 / 200 = 6. The type is stored as its
    // position in the list.
    EXPECT_EQ(6u, dword("ScrollSpan"));
    EXPECT_EQ(0u, dword("ScrollType"));
    EXPECT_EQ(2u, dword("DotScroll"));
    EXPECT_EQ(0u, dword("EnhancedID3Tag"));
    EXPECT_EQ(0u, dword("AccelerateDotScroll"));
    EXPECT_EQ(1u, dword("Scroll"));
    EXPECT_EQ(1u, dword("RmpSupport"));
    EXPECT_EQ(0u, dword("WritePlayList"));
    EXPECT_EQ("IART - INAM", string("Information"));
    // One reload code for the whole page, not one for each value.
    EXPECT_EQ(std::vector<WPARAM>{2}, host_.reloadCodes());
}

TEST_F(DisplayPage, ScrollingOnEnablesItsControlsAndIntervalsStoreTheirStep) {
    testsupport::setDword(kSettings, "Scroll", 0);
    testsupport::setDword(kSettings, "ScrollSpan", 1);
    testsupport::setDword(kSettings, "ScrollType", 1);
    testsupport::setDword(kSettings, "DotScroll", 7);
    openSheet(kDisplayTab);
    HWND page = selectTab(kDisplayTab);
    EXPECT_EQ("200ms", selectedText(page, IDC_DISPLAY_SCROLL_SPAN));
    EXPECT_EQ("Winamp 2.x", selectedText(page, IDC_DISPLAY_SCROLL_TYPE));
    EXPECT_EQ("7", text(page, IDC_DISPLAY_DOT_SCROLL));

    // Scroll was stored as 0, so this single click switches it on.
    click(page, IDC_DISPLAY_SCROLL);
    for (int id : {IDC_DISPLAY_SCROLL_TYPE, IDC_DISPLAY_SCROLL_SPAN, IDC_DISPLAY_DOT_SCROLL, IDC_DISPLAY_ACCELERATE})
        EXPECT_TRUE(enabled(page, id)) << id;
    // 800 ms is four steps of 200 ms.
    chooseListText(page, IDC_DISPLAY_SCROLL_SPAN, "800ms");
    chooseListText(page, IDC_DISPLAY_SCROLL_TYPE, "Winamp 1.x");
    click(page, IDC_DISPLAY_ACCELERATE);
    pressApply();
    EXPECT_EQ(1u, dword("Scroll"));
    EXPECT_EQ(4u, dword("ScrollSpan"));
    EXPECT_EQ(0u, dword("ScrollType"));
    EXPECT_EQ(1u, dword("AccelerateDotScroll"));
    EXPECT_EQ(7u, dword("DotScroll"));
}

TEST_F(DisplayPage, StepTextStoresItsLeadingNumber) {
    struct Case {
        const char* typed;
        DWORD stored;
    };
    // Leading blanks are skipped, a sign is taken, and reading stops at the first character that
    // is no digit; with no number at all the result is 0. The registry holds unsigned values, so
    // -2 comes back as 0xFFFFFFFE.
    const Case cases[] = {{"12", 12}, {"a12", 0}, {"12ab", 12}, {"  3", 3}, {"-2", 0xFFFFFFFEu}, {"", 0}};
    openSheet(kDisplayTab);
    HWND page = selectTab(kDisplayTab);
    for (const Case& c : cases) {
        typeText(page, IDC_DISPLAY_DOT_SCROLL, c.typed);
        pressApply();
        EXPECT_EQ(c.stored, dword("DotScroll")) << "typed \"" << c.typed << "\"";
    }
}

TEST_F(DisplayPage, InformationTextsOf80BytesOrMoreComeBackAsTheDefault) {
    struct Case {
        const char* label;
        std::string stored;
        bool kept;
    };
    // A kanji takes two bytes in the stored encoding, so 39 of them and one letter make 79 bytes
    // and 40 make 80. The limit counts bytes, not characters.
    std::string kanji39;
    for (int i = 0; i < 39; ++i) kanji39 += "曲";
    const Case cases[] = {{"79 ASCII bytes", std::string(79, 'I'), true},
                          {"80 ASCII bytes", std::string(80, 'I'), false},
                          {"39 kanji and one letter (79 bytes)", sjis(kanji39.c_str()) + "A", true},
                          {"40 kanji (80 bytes)", sjis((kanji39 + "曲").c_str()), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::setString(kSettings, "Information", c.stored.c_str());
        openSheet(kDisplayTab);
        HWND page = selectTab(kDisplayTab);
        EXPECT_EQ(c.kept ? c.stored : std::string("IART - INAM"), text(page, IDC_DISPLAY_INFORMATION));
        // Closed at the end of each pass, so that the next one opens a new page that reads the new
        // text.
        sheet_.reset();
    }
}

TEST_F(DisplayPage, InfoTitlesOffDisablesFieldsAndStillStoresThem) {
    testsupport::setString(kSettings, "Information", "INAM");
    testsupport::setDword(kSettings, "WritePlayList", 0);
    openSheet(kDisplayTab);
    HWND page = selectTab(kDisplayTab);
    // RmpSupport was not seeded and is on by default, so this click switches it off and the one
    // below switches it on again.
    click(page, IDC_DISPLAY_RMP_SUPPORT);
    EXPECT_FALSE(enabled(page, IDC_DISPLAY_INFORMATION));
    EXPECT_FALSE(enabled(page, IDC_DISPLAY_WRITE_PLAYLIST));
    pressApply();
    EXPECT_EQ(0u, dword("RmpSupport"));
    EXPECT_EQ("INAM", string("Information"));
    EXPECT_EQ(0u, dword("WritePlayList"));
    click(page, IDC_DISPLAY_RMP_SUPPORT);
    EXPECT_TRUE(enabled(page, IDC_DISPLAY_INFORMATION));
    EXPECT_TRUE(enabled(page, IDC_DISPLAY_WRITE_PLAYLIST));
}

}  // namespace paneltest
