// The settings store: what the plug-in makes of the values the control panel writes.
#include <gtest/gtest.h>

#include <string>

#include "plugin/core/settings.h"
#include "tests/support/win_test_support.h"

using namespace settings;
using testsupport::CleanRegistry;
using testsupport::setDword;
using testsupport::setString;

namespace {

// Writes the caller's bytes, size and type unchanged, so a REG_SZ value can be stored without its
// terminating null. The key is created when it does not exist yet.
void setBinary(const char* name, const void* data, DWORD size, DWORD type) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// The dpi argument stands in the struct before anything is read, as the value to use when no "DPI"
// is stored; a stored one replaces it. Pass 96 with 120 stored and the sizes come out for 120.
PluginSettings fontsAt(int dpi) {
    PluginSettings s;
    s.registryFonts.DPI = dpi;
    readStartupKeyValues(s);
    readFontSettings(s);
    return s;
}

}  // namespace

// Keys written by every earlier version hold these names, types and defaults, and
// running plug-ins answer this message: the shared description may be reordered or
// commented, never renamed or retyped (both programs take it, so a rename would still
// pass every round trip between them).
TEST(SettingsDescription, StoredFormatStaysAsWritten) {
    EXPECT_STREQ("Software\\Kestovan\\Glyphora Plug-In\\Settings", kSettingsKey);
    EXPECT_STREQ("Software\\Kestovan\\Glyphora Plug-In\\Skins", kSkinsKey);
    EXPECT_STREQ("Software\\Kestovan\\Glyphora Plug-In\\ControlPanel", kControlPanelKey);
    EXPECT_EQ(static_cast<unsigned>(WM_USER + 102), kReloadMessage);
    EXPECT_EQ(1126u, kReloadMessage);
    const unsigned codes[] = {kReloadFonts, kReloadDisplay,  kReloadRepeat,  kSkinChanged,
                              kAddListener, kReloadExtended, kRemoveListener};
    const unsigned expectedCodes[] = {1, 2, 3, 6, 7, 8, 9};
    for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) EXPECT_EQ(expectedCodes[i], codes[i]) << i;

    // Number rows fill the two defaults and leave text null and pluginBytes 0; text rows do the
    // reverse. pluginBytes is the size of the plug-in's buffer with the terminating null, so 40
    // bytes hold 39 characters.
    struct Row {
        const char* name;
        ValueType type;
        int32_t pluginDefault, pageDefault;  // numbers
        const char* text;                    // texts
        int pluginBytes;
    };
    constexpr ValueType N = ValueType::Number, T = ValueType::Text;
    // The rows stand in the order of kValues, because the loop below pairs them by index. The two
    // defaults may differ: VolumeUpVkey is 0 for the plug-in and 107 for the page, FontSize 7 and
    // 0.
    const Row rows[] = {
        {"Disable", N, 0, 0, nullptr, 0},
        {"ForceUnSubclass", N, 0, 0, nullptr, 0},
        {"Compatible", N, 0, 0, nullptr, 0},
        {"VolumeUpMod", N, 0, 0, nullptr, 0},
        {"VolumeDownMod", N, 0, 0, nullptr, 0},
        {"VolumeUpVkey", N, 0, 107, nullptr, 0},
        {"VolumeDownVkey", N, 0, 109, nullptr, 0},
        {"MaxPlaylistCount", N, 10000, 10000, nullptr, 0},
        {"ForceRedrawDisplay", N, 1, 1, nullptr, 0},
        {"FontSizeDlg", N, 9, 9, nullptr, 0},
        {"FontFaceDlg", T, 0, 0, "MS UI Gothic", 80},
        {"FontSizeLogical", N, 0, 0, nullptr, 0},
        {"DPI", N, 96, 96, nullptr, 0},
        {"FontSize", N, 7, 0, nullptr, 0},
        {"FontSizeDouble", N, 14, 0, nullptr, 0},
        {"FontBold", N, 0, 0, nullptr, 0},
        {"FontItalic", N, 0, 0, nullptr, 0},
        {"FontBoldDouble", N, 0, 0, nullptr, 0},
        {"FontItalicDouble", N, 0, 0, nullptr, 0},
        {"Transparent", N, 1, 1, nullptr, 0},
        {"AutoAdjust", N, 0, 0, nullptr, 0},
        {"Shadow", N, 1, 1, nullptr, 0},
        {"ShadowInfo", N, 0, 0, nullptr, 0},
        {"TransparentInfo", N, 1, 1, nullptr, 0},
        {"TransparentTime", N, 0, 0, nullptr, 0},
        {"FontFace", T, 0, 0, "MS UI Gothic", 40},
        {"FontFaceDouble", T, 0, 0, "MS UI Gothic", 40},
        {"EnableRepert", N, 0, 0, nullptr, 0},
        {"RepertStartTime", N, 0, 0, nullptr, 0},
        {"RepertEndTime", N, 0, 0, nullptr, 0},
        {"DialogFontDisable", N, 0, 0, nullptr, 0},
        {"RandomSkinTracer", N, 0, 0, nullptr, 0},
        {"WritePlEdit", N, 0, 0, nullptr, 0},
        {"ZoraDevoVorizEzove", N, 0, 0, nullptr, 0},
        {"Scroll", N, 1, 1, nullptr, 0},
        {"ScrollSpan", N, 6, 6, nullptr, 0},
        {"SkinTimer", N, 10, 10, nullptr, 0},
        {"StartupDelay", N, 5, 5, nullptr, 0},
        {"DotScroll", N, 2, 2, nullptr, 0},
        {"ScrollType", N, 0, 0, nullptr, 0},
        {"EnhancedID3Tag", N, 0, 0, nullptr, 0},
        {"AccelerateDotScroll", N, 0, 0, nullptr, 0},
        {"RmpSupport", N, 1, 1, nullptr, 0},
        {"WritePlayList", N, 0, 0, nullptr, 0},
        {"Information", T, 0, 0, "IART - INAM", 80},
        {"FontSizeLyrics", N, 9, 9, nullptr, 0},
        {"FontBoldLyrics", N, 0, 0, nullptr, 0},
        {"FontItalicLyrics", N, 0, 0, nullptr, 0},
        {"FontFaceLyrics", T, 0, 0, "MS UI Gothic", 80},
    };
    // An ASSERT, since the loop runs to kValueCount and a shorter table would be read past its
    // end.
    ASSERT_EQ(sizeof rows / sizeof rows[0], kValueCount);
    for (size_t i = 0; i < kValueCount; ++i) {
        const Row& row = rows[i];
        const Value& value = *kValues[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.name, value.name);
        // Must stop the test on a mismatch: the static_casts below are valid only when the object
        // really is of the type its tag names.
        ASSERT_EQ(row.type, value.type);
        if (row.type == ValueType::Number) {
            EXPECT_EQ(row.pluginDefault, static_cast<const NumberValue&>(value).pluginDefault);
            EXPECT_EQ(row.pageDefault, static_cast<const NumberValue&>(value).pageDefault);
        } else {
            EXPECT_STREQ(row.text, static_cast<const TextValue&>(value).defaultText);
            EXPECT_EQ(row.pluginBytes, static_cast<const TextValue&>(value).pluginBytes);
        }
    }
}

// With 72 points to the inch, 7 points at 96 DPI are 9.33 pixels and give 9, while 14 points are
// 18.67 and give 19. A plain points * dpi / 72 in integers, which yields 18 for the latter, does
// not meet this table.
TEST(PointsToPixels, TruncatesEachDivisionInOrder) {
    struct Case {
        int points, dpi, pixels;
    } cases[] = {
        {7, 96, 9}, {9, 96, 12}, {14, 96, 19}, {9, 120, 15}, {10, 72, 10}, {0, 96, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pixels, pointsToPixels(c.points, c.dpi)) << c.points << "pt at " << c.dpi;
}

// A stored size counts as points unless FontSizeLogical is set: 9 becomes 9 * 96 / 72 = 12 at 96
// DPI and 15 at 120, but stays 9 with the flag. The default of 7 is taken as pixels already;
// converted it would be 9.
TEST(FontSettingsRead, SizesFollowLogicalFlagAndDpi) {
    struct Case {
        const char* label;
        int dpi;
        int storedSize;  // 0: not stored
        int logical;     // -1: not stored
        int expected;
    } cases[] = {
        {"9 points at 96 dpi", 96, 9, 0, 12},
        {"9 points at 120 dpi", 120, 9, 0, 15},
        {"9 pixels, logical", 96, 9, 1, 9},
        {"missing: 7 pixels, not 7 points", 96, 0, -1, 7},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that values stored for one do not reach the next; the last
        // case needs both of its values to be absent.
        CleanRegistry clean;
        if (c.storedSize) setDword(kSettingsKey, "FontSize", c.storedSize);
        if (c.logical >= 0) setDword(kSettingsKey, "FontSizeLogical", c.logical);
        EXPECT_EQ(c.expected, fontsAt(c.dpi).registryFonts.FontSize) << c.label;
    }
}

TEST(FontSettingsRead, StoredDpiAndZeroSizeAndWrongType) {
    CleanRegistry clean;
    setDword(kSettingsKey, "DPI", 120);
    setDword(kSettingsKey, "FontSizeDouble", 9);
    setDword(kSettingsKey, "FontSize", 0);   // a stored 0 keeps the default
    setString(kSettingsKey, "Shadow", "3");  // a text where a number belongs is missing
    setDword(kSettingsKey, "FontFace", 5);   // and the reverse
    // The stored 120 has to be in effect before the sizes are converted: 9 * 120 / 72 = 15, where
    // the 96 passed here would give 12.
    PluginSettings s = fontsAt(96);
    EXPECT_EQ(120, s.registryFonts.DPI);
    EXPECT_EQ(15, s.registryFonts.FontSizeDouble);
    EXPECT_EQ(7, s.registryFonts.FontSize);
    EXPECT_EQ(1, s.registryFonts.Shadow);
    EXPECT_STREQ("MS UI Gothic", s.registryFonts.FontFace);
}

TEST(FontSettingsRead, FaceNamesThatDoNotFitKeepTheDefault) {
    CleanRegistry clean;
    // FontFace and FontFaceDouble have 40 bytes each: 39 characters and the null fill them
    // exactly, 40 characters need 41. A name that is too long is dropped whole, not cut to fit.
    std::string fits(39, 'F');
    std::string tooLong(40, 'G');
    setString(kSettingsKey, "FontFace", fits.c_str());
    setString(kSettingsKey, "FontFaceDouble", tooLong.c_str());
    PluginSettings s = fontsAt(96);
    EXPECT_EQ(fits, s.registryFonts.FontFace);
    EXPECT_STREQ("MS UI Gothic", s.registryFonts.FontFaceDouble);
}

TEST(FontSettingsRead, TextStoredWithoutTerminatorIsReadWhole) {
    CleanRegistry clean;
    // Size 6 covers the letters only. The registry hands a REG_SZ value back as it was stored, so
    // the reader has to end the text itself.
    setBinary("FontFace", "Gothic", 6, REG_SZ);
    EXPECT_STREQ("Gothic", fontsAt(96).registryFonts.FontFace);
}

TEST(GeneralSettingsRead, DefaultsWhenNothingIsStored) {
    CleanRegistry clean;
    PluginSettings s;
    readGeneralSettings(s, false);
    EXPECT_EQ(1, s.Scroll);  // scrolls, although the control panel shows it off
    EXPECT_EQ(6, s.ScrollSpan);
    EXPECT_EQ(2, s.DotScroll);
    // The stored value is multiplied by 100: the default of 5 becomes 500, as a stored 5 does in
    // the next test. SkinTimer keeps its 10 unscaled.
    EXPECT_EQ(500, s.StartupDelay);
    EXPECT_EQ(10, s.SkinTimer);
    EXPECT_EQ(1, s.RmpSupport);
    EXPECT_EQ(0, s.WritePlayList);
    EXPECT_STREQ("IART - INAM", s.Information);
    EXPECT_EQ(2, s.scrollStep);
}

TEST(GeneralSettingsRead, StoredValues) {
    CleanRegistry clean;
    setDword(kSettingsKey, "DotScroll", 4);  // the plug-in asks for it under other capitals
    setDword(kSettingsKey, "StartupDelay", 5);
    setDword(kSettingsKey, "AccelerateDotScroll", 1);
    setDword(kSettingsKey, "Scroll", 0);
    setString(kSettingsKey, "Information", "INAM / IART");
    PluginSettings s;
    readGeneralSettings(s, false);
    EXPECT_EQ(4, s.DotScroll);
    // AccelerateDotScroll is stored as 1, yet with false as the second argument the step remains
    // DotScroll; the read with true below doubles it, 4 * 2 = 8.
    EXPECT_EQ(4, s.scrollStep);
    EXPECT_EQ(500, s.StartupDelay);
    EXPECT_EQ(0, s.Scroll);
    EXPECT_STREQ("INAM / IART", s.Information);
    readGeneralSettings(s, true);
    EXPECT_EQ(8, s.scrollStep);  // accelerated in double size
}

TEST(GeneralSettingsRead, InformationOver79CharactersIsMissing) {
    CleanRegistry clean;
    std::string longest(79, 'I');
    setString(kSettingsKey, "Information", longest.c_str());
    PluginSettings s;
    readGeneralSettings(s, false);
    EXPECT_EQ(longest, s.Information);
    setString(kSettingsKey, "Information", (longest + "X").c_str());
    // A new struct, so that the text left in s by the first read plays no part in the result.
    PluginSettings fresh;
    readGeneralSettings(fresh, false);
    EXPECT_STREQ("IART - INAM", fresh.Information);
}

// The stored codes are not the Win32 flags: MOD_SHIFT is 4, so code 3 has to be translated, and
// passed through it would mean MOD_ALT | MOD_CONTROL. A code outside 1 to 3, such as 5, gives no
// modifier. The virtual key is taken over as stored.
TEST(StartupSettingsRead, HotKeyModifierCodes) {
    struct Case {
        DWORD code;
        UINT modifiers;
    } cases[] = {
        {0, 0}, {1, MOD_ALT}, {2, MOD_CONTROL}, {3, MOD_SHIFT}, {5, 0},
    };
    for (const Case& c : cases) {
        CleanRegistry clean;
        setDword(kSettingsKey, "VolumeUpMod", c.code);
        setDword(kSettingsKey, "VolumeUpVkey", 107);
        PluginSettings s;
        readStartupKeyValues(s);
        EXPECT_EQ(c.modifiers, s.volumeUp.modifiers) << "code " << c.code;
        EXPECT_EQ(107u, s.volumeUp.virtualKey);
    }
}

TEST(StartupSettingsRead, DialogFontAndLimits) {
    CleanRegistry clean;
    setDword(kSettingsKey, "MaxPlaylistCount", 50);
    setDword(kSettingsKey, "ForceRedrawDisplay", 0);
    setDword(kSettingsKey, "FontSizeDlg", 12);
    setString(kSettingsKey, "FontFaceDlg", std::string(80, 'D').c_str());  // too long: default
    PluginSettings s;
    readStartupKeyValues(s);
    EXPECT_EQ(50, s.MaxPlaylistCount);
    EXPECT_EQ(0, s.ForceRedrawDisplay);
    EXPECT_EQ(12, s.FontSizeDlg);
    EXPECT_STREQ("MS UI Gothic", s.FontFaceDlg);
    // 12 points at 96 DPI are 12 * 96 / 72 = 16. GetObjectA copies the description out, but the
    // font itself belongs to the caller and is deleted below.
    HFONT font = createDialogFont(s, 96);
    LOGFONTA logFont = {};
    GetObjectA(font, sizeof logFont, &logFont);
    EXPECT_EQ(16, logFont.lfHeight);
    EXPECT_EQ(FW_NORMAL, logFont.lfWeight);
    EXPECT_STREQ("MS UI Gothic", logFont.lfFaceName);
    DeleteObject(font);
}

TEST(RepeatSettingsRead, ReloadTakesWhatIsStoredAndKeepsWhatIsNot) {
    CleanRegistry clean;
    PluginSettings s;
    // Set before the read as if a repeat were running; a value that is not stored must leave its
    // field alone instead of putting in the default of 0.
    s.RepertStartTime = 12;
    s.RepertEndTime = 34;
    setDword(kSettingsKey, "EnableRepert", 1);
    setDword(kSettingsKey, "RepertEndTime", 60);
    readRepeatSettings(s);
    EXPECT_EQ(1, s.EnableRepert);
    EXPECT_EQ(12, s.RepertStartTime);  // not stored: the running value stays
    EXPECT_EQ(60, s.RepertEndTime);
}
