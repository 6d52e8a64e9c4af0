// The two programs agree on every value: what a user sets on the control panel's pages
// is written with the described type and read back by the plug-in's settings store as
// the value it meant. Two passes give every flag both states and every other value
// something other than either program's default.
#include "tests/controlpanel/panel_fixture.h"

#include "common/settings/settings_schema.h"
#include "controlpanel/play_control_page.h"
#include "controlpanel/resource.h"
#include "plugin/core/settings.h"

#include <commdlg.h>

#include <string.h>

namespace paneltest {

namespace {

using namespace settings;

// Sizes the per-pass columns below and bounds the test's loop over pass_. A larger count needs a
// further value in each row: a column left out of an initializer compiles, and reads as 0 for a
// number or null for a text.
constexpr int kPasses = 2;

// What each pass stores, value by value; every value a page writes has a row.
struct StoredNumber {
    // Rows are found by this address, not by the value's name, so it has to point at the schema's
    // own object; a copy would not match.
    const NumberValue* value;
    // The raw number as the registry holds it, before the plug-in converts it: font sizes in
    // points, the startup delay in tenths of a second, the repeat times in seconds, modifiers as
    // codes 0 to 3.
    int32_t stored[kPasses];
};
// The two modifier rows together pass through all four codes: down takes 3 and 0, up takes 2 and
// 1. The scroll distance goes negative in the second pass, which tests the sign on its way through
// a DWORD.
const StoredNumber kStoredNumbers[] = {
    {&kShadow, {3, 0}},
    {&kTransparent, {0, 1}},
    {&kTransparentInfo, {0, 1}},
    {&kTransparentTime, {1, 0}},
    {&kShadowInfo, {1, 0}},
    {&kAutoAdjust, {1, 0}},
    {&kFontSize, {11, 13}},
    {&kFontSizeDlg, {10, 12}},
    {&kFontSizeDouble, {16, 18}},
    {&kFontSizeLyrics, {21, 23}},  // no control: stored before the sheet opens, written back as read
    {&kFontBold, {1, 0}},
    {&kFontBoldDouble, {0, 1}},
    {&kFontBoldLyrics, {1, 0}},
    {&kFontItalic, {0, 1}},
    {&kFontItalicDouble, {1, 0}},
    {&kFontItalicLyrics, {0, 1}},
    {&kScrollSpan, {1, 4}},
    {&kScrollType, {1, 0}},
    {&kDotScroll, {7, -3}},
    {&kEnhancedID3Tag, {1, 0}},
    {&kAccelerateDotScroll, {1, 0}},
    {&kScroll, {0, 1}},
    {&kRmpSupport, {0, 1}},
    {&kWritePlayList, {1, 0}},
    {&kSkinTimer, {1, 30}},
    {&kStartupDelay, {3, 20}},
    {&kRandomSkinTracer, {1, 0}},
    {&kWritePlEdit, {0, 1}},
    {&kZoraDevoVorizEzove, {1, 0}},
    {&kVolumeDownMod, {3, 0}},
    {&kVolumeUpMod, {2, 1}},
    {&kVolumeDownVkey, {113, 57}},
    {&kVolumeUpVkey, {112, 48}},
    {&kRepertStartTime, {90, 5}},
    {&kRepertEndTime, {125, 600}},
    {&kEnableRepert, {1, 0}},
    {&kDialogFontDisable, {1, 0}},
    {&kDisable, {0, 1}},
    {&kCompatible, {1, 0}},
    {&kForceUnSubclass, {0, 1}},
};

// The text counterpart of StoredNumber, again matched by the address of the schema object.
struct StoredText {
    const TextValue* value;
    const char* stored[kPasses];  // UTF-8, stored in the ANSI code page
};
// Double-byte faces and text in the second pass, and one in the first pass's neighbour column for
// the information line, make a conversion that only works for ASCII fail.
const StoredText kStoredTexts[] = {
    {&kFontFace, {"Round Trip Normal", "ＭＳ ゴシック"}},      {&kFontFaceDouble, {"Round Trip Double", "Arial"}},
    {&kFontFaceDlg, {"Round Trip Dialog", "ＭＳ Ｐゴシック"}}, {&kFontFaceLyrics, {"Lyric Face", "歌詞"}},
    {&kInformation, {"INAM / IART", "ICMT - アーティスト"}},
};

// Gives both the input a page is driven with and the number expected afterwards, so the two cannot
// drift apart.
int32_t storedNumber(const NumberValue& value, int pass) {
    for (const StoredNumber& row : kStoredNumbers)
        if (row.value == &value) return row.stored[pass];
    // This failure is non-fatal: it marks the test as failed and names the value, and the 0
    // returned only lets the caller carry on.
    ADD_FAILURE() << "no row for " << value.name;
    return 0;
}

// Converts from UTF-8 on each lookup, so callers type, store and compare the same ANSI bytes.
std::string storedText(const TextValue& value, int pass) {
    for (const StoredText& row : kStoredTexts)
        if (row.value == &value) return sjis(row.stored[pass]);
    ADD_FAILURE() << "no row for " << value.name;
    return std::string();
}

// How the plug-in holds what it read: the stored number through its conversion, or
// its own default for a value no page writes.
using NumberReading = int64_t (*)(const PluginSettings&);
using Conversion = int64_t (*)(int32_t);
// Ties a described value to the plug-in field that should end up holding it. Several rows share
// one conversion, and a value without a page keeps its row so that its default is checked too.
struct PluginNumber {
    const NumberValue* value;
    // Widening to 64 bits lets fields of different integer types share one signature and one
    // comparison; the lambdas capture nothing, which is what allows them to be plain function
    // pointers.
    NumberReading reading;
    Conversion fromStored;  // null: taken as stored
};

constexpr int kScreenDpi = 96;  // the screen's pixels per inch the store is given before it reads

// Fixes the second argument of pointsToPixels so that it fits the one-argument Conversion type.
// The resolution must be the one readThroughThePluginStore puts in the settings, or the expected
// sizes would differ from those read.
int64_t pixelsAtTheDpi(int32_t points) { return pointsToPixels(points, kScreenDpi); }
// Maps the stored code to the RegisterHotKey flag by position: 2 becomes MOD_CONTROL, 3 becomes
// MOD_SHIFT. Code 0 and anything outside 0 to 3 mean no modifier.
int64_t modifierFlags(int32_t code) {
    const UINT flags[] = {0, MOD_ALT, MOD_CONTROL, MOD_SHIFT};
    return code >= 0 && code <= 3 ? flags[code] : 0;
}
// A stored delay of 3 becomes 300 and one of 20 becomes 2000. The cast comes before the
// multiplication so that the product is formed in 64 bits.
int64_t milliseconds(int32_t tenths) { return static_cast<int64_t>(tenths) * 100; }

// expectReadByThePlugin compares the number of rows here and in kPluginTexts with the number of
// values the schema marks as read, so a newly read value needs a row. The lyrics font has stored
// rows but none here. The dialog font size is taken as stored, while the normal and double sizes
// become pixels.
const PluginNumber kPluginNumbers[] = {
    {&kDisable, [](const PluginSettings& s) -> int64_t { return s.Disable; }, nullptr},
    {&kForceUnSubclass, [](const PluginSettings& s) -> int64_t { return s.ForceUnSubclass; }, nullptr},
    {&kCompatible, [](const PluginSettings& s) -> int64_t { return s.Compatible; }, nullptr},
    {&kVolumeUpMod, [](const PluginSettings& s) -> int64_t { return s.volumeUp.modifiers; }, modifierFlags},
    {&kVolumeDownMod, [](const PluginSettings& s) -> int64_t { return s.volumeDown.modifiers; }, modifierFlags},
    {&kVolumeUpVkey, [](const PluginSettings& s) -> int64_t { return s.volumeUp.virtualKey; }, nullptr},
    {&kVolumeDownVkey, [](const PluginSettings& s) -> int64_t { return s.volumeDown.virtualKey; }, nullptr},
    {&kMaxPlaylistCount, [](const PluginSettings& s) -> int64_t { return s.MaxPlaylistCount; }, nullptr},
    {&kForceRedrawDisplay, [](const PluginSettings& s) -> int64_t { return s.ForceRedrawDisplay; }, nullptr},
    {&kFontSizeDlg, [](const PluginSettings& s) -> int64_t { return s.FontSizeDlg; }, nullptr},
    {&kFontSizeLogical, [](const PluginSettings& s) -> int64_t { return s.registryFonts.FontSizeLogical; }, nullptr},
    {&kDpi, [](const PluginSettings& s) -> int64_t { return s.registryFonts.DPI; }, nullptr},
    {&kFontSize, [](const PluginSettings& s) -> int64_t { return s.registryFonts.FontSize; }, pixelsAtTheDpi},
    {&kFontSizeDouble, [](const PluginSettings& s) -> int64_t { return s.registryFonts.FontSizeDouble; },
     pixelsAtTheDpi},
    {&kFontBold, [](const PluginSettings& s) -> int64_t { return s.registryFonts.FontBold; }, nullptr},
    {&kFontItalic, [](const PluginSettings& s) -> int64_t { return s.registryFonts.FontItalic; }, nullptr},
    {&kFontBoldDouble, [](const PluginSettings& s) -> int64_t { return s.registryFonts.FontBoldDouble; }, nullptr},
    {&kFontItalicDouble, [](const PluginSettings& s) -> int64_t { return s.registryFonts.FontItalicDouble; }, nullptr},
    {&kTransparent, [](const PluginSettings& s) -> int64_t { return s.registryFonts.Transparent; }, nullptr},
    {&kAutoAdjust, [](const PluginSettings& s) -> int64_t { return s.registryFonts.AutoAdjust; }, nullptr},
    {&kShadow, [](const PluginSettings& s) -> int64_t { return s.registryFonts.Shadow; }, nullptr},
    {&kShadowInfo, [](const PluginSettings& s) -> int64_t { return s.registryFonts.ShadowInfo; }, nullptr},
    {&kTransparentInfo, [](const PluginSettings& s) -> int64_t { return s.registryFonts.TransparentInfo; }, nullptr},
    {&kTransparentTime, [](const PluginSettings& s) -> int64_t { return s.registryFonts.TransparentTime; }, nullptr},
    {&kEnableRepert, [](const PluginSettings& s) -> int64_t { return s.EnableRepert; }, nullptr},
    {&kRepertStartTime, [](const PluginSettings& s) -> int64_t { return s.RepertStartTime; }, nullptr},
    {&kRepertEndTime, [](const PluginSettings& s) -> int64_t { return s.RepertEndTime; }, nullptr},
    {&kDialogFontDisable, [](const PluginSettings& s) -> int64_t { return s.DialogFontDisable; }, nullptr},
    {&kRandomSkinTracer, [](const PluginSettings& s) -> int64_t { return s.RandomSkinTracer; }, nullptr},
    {&kWritePlEdit, [](const PluginSettings& s) -> int64_t { return s.WritePlEdit; }, nullptr},
    {&kZoraDevoVorizEzove, [](const PluginSettings& s) -> int64_t { return s.ZoraDevoVorizEzove; }, nullptr},
    {&kScroll, [](const PluginSettings& s) -> int64_t { return s.Scroll; }, nullptr},
    {&kScrollSpan, [](const PluginSettings& s) -> int64_t { return s.ScrollSpan; }, nullptr},
    {&kSkinTimer, [](const PluginSettings& s) -> int64_t { return s.SkinTimer; }, nullptr},
    {&kStartupDelay, [](const PluginSettings& s) -> int64_t { return s.StartupDelay; }, milliseconds},
    {&kDotScroll, [](const PluginSettings& s) -> int64_t { return s.DotScroll; }, nullptr},
    {&kScrollType, [](const PluginSettings& s) -> int64_t { return s.ScrollType; }, nullptr},
    {&kEnhancedID3Tag, [](const PluginSettings& s) -> int64_t { return s.EnhancedID3Tag; }, nullptr},
    {&kAccelerateDotScroll, [](const PluginSettings& s) -> int64_t { return s.AccelerateDotScroll; }, nullptr},
    {&kRmpSupport, [](const PluginSettings& s) -> int64_t { return s.RmpSupport; }, nullptr},
    {&kWritePlayList, [](const PluginSettings& s) -> int64_t { return s.WritePlayList; }, nullptr},
};

// Texts need no conversion member: the bytes stored are the bytes expected in the plug-in's
// buffer.
struct PluginText {
    const TextValue* value;
    const char* (*reading)(const PluginSettings&);
};
const PluginText kPluginTexts[] = {
    {&kFontFaceDlg, [](const PluginSettings& s) -> const char* { return s.FontFaceDlg; }},
    {&kFontFace, [](const PluginSettings& s) -> const char* { return s.registryFonts.FontFace; }},
    {&kFontFaceDouble, [](const PluginSettings& s) -> const char* { return s.registryFonts.FontFaceDouble; }},
    {&kInformation, [](const PluginSettings& s) -> const char* { return s.Information; }},
};

// Every read the store makes, in the order the plug-in makes them.
PluginSettings readThroughThePluginStore(bool keyExists = true) {
    PluginSettings s;
    s.registryFonts.DPI = kScreenDpi;
    // The result tells whether the settings key was there, which is false on a fresh install. A
    // mismatch is reported but the reads below still run, so the caller gets a filled structure
    // either way.
    EXPECT_EQ(keyExists, readInitSettings(s));
    readCompatibleSetting(s);
    readStartupKeyValues(s);
    readFontSettings(s);
    readRepeatSettings(s);
    readGeneralSettings(s, false);
    return s;
}

// The system's font dialog answered with one record's face, size and style.
struct FontChoice {
    std::string face;
    int32_t points = 0;
    bool bold = false;
    bool italic = false;
};
// Shared with the chooser through a global because the page calls it as a plain function, with no
// place for test data. It has to be filled before the button is clicked.
FontChoice nextChoice;

// Takes the place of ChooseFontA and changes only the fields a choice sets, leaving the rest of
// the page's LOGFONT as it was passed in.
BOOL WINAPI chooseScriptedFont(LPCHOOSEFONTA choice) {
    // CHOOSEFONT counts in tenths of a point, so 11 points are handed back as 110.
    choice->iPointSize = nextChoice.points * 10;
    choice->lpLogFont->lfWeight = nextChoice.bold ? FW_BOLD : FW_NORMAL;
    choice->lpLogFont->lfItalic = nextChoice.italic ? 1 : 0;
    strcpy(choice->lpLogFont->lfFaceName, nextChoice.face.c_str());
    // TRUE is the dialog's answer for OK; FALSE would mean the user cancelled and the choice would
    // not count.
    return TRUE;
}

// What the user gets from a value: a hot key without a modifier is no hot key, whatever
// its key.
int64_t inEffect(const PluginNumber& field, const PluginSettings& s) {
    // With modifiers 0 and a key of 112 this gives 0, the same as no key at all. A page may thus
    // write a key beside an empty modifier without counting as a change in behaviour.
    if (field.value == &kVolumeUpVkey) return s.volumeUp.modifiers ? s.volumeUp.virtualKey : 0;
    if (field.value == &kVolumeDownVkey) return s.volumeDown.modifiers ? s.volumeDown.virtualKey : 0;
    return field.reading(s);
}

}  // namespace

// Drives each page with the current pass's values through its controls, then checks the result
// twice: as raw registry data and as the plug-in's own settings. The setters only change controls;
// nothing is checked in the registry until the test has pressed Apply.
class SettingsRoundTrip : public PanelTest {
protected:
    // Selects the column for the three lookups below. The test loops on this member itself, so the
    // setters and the checks follow the pass without taking it as a parameter.
    int pass_ = 0;

    int32_t numberOf(const NumberValue& value) const { return storedNumber(value, pass_); }
    bool flagOf(const NumberValue& value) const { return storedNumber(value, pass_) != 0; }
    std::string textOf(const TextValue& value) const { return storedText(value, pass_); }

    // A click toggles, so it is sent only when the box is in the wrong state. The check afterwards
    // catches a click that had no effect, which would otherwise appear later as a wrong stored
    // value.
    void setCheck(HWND page, int id, bool ticked) {
        if (checked(page, id) != ticked) click(page, id);
        EXPECT_EQ(ticked, checked(page, id)) << "check box " << id;
    }

    // Loads the scripted answer first, then clicks: the page asks the chooser during the click. A
    // null bold or italic, as for the dialog font, answers with a regular style.
    void chooseFont(HWND page, int button, const TextValue& face, const NumberValue& size, const NumberValue* bold,
                    const NumberValue* italic) {
        nextChoice.face = textOf(face);
        nextChoice.points = numberOf(size);
        nextChoice.bold = bold && flagOf(*bold);
        nextChoice.italic = italic && flagOf(*italic);
        click(page, button);
    }

    void setFontsPage() {
        HWND page = selectTab(kFontsTab);
        // Has to be in place before the first choose button is clicked, so that the script answers
        // instead of a dialog that waits for a user.
        sheet_->fontsPage().setFontChooser(chooseScriptedFont);
        chooseFont(page, IDC_FONT_NORMAL_CHOOSE, kFontFace, kFontSize, &kFontBold, &kFontItalic);
        chooseFont(page, IDC_FONT_DOUBLE_CHOOSE, kFontFaceDouble, kFontSizeDouble, &kFontBoldDouble,
                   &kFontItalicDouble);
        chooseFont(page, IDC_FONT_DIALOG_CHOOSE, kFontFaceDlg, kFontSizeDlg, nullptr, nullptr);
        // The list's index is the stored number itself, so 3 picks the fourth item.
        chooseListItem(page, IDC_FONT_SHADOW, numberOf(kShadow));
        setCheck(page, IDC_FONT_TRANSPARENT, flagOf(kTransparent));
        setCheck(page, IDC_FONT_AUTO_ADJUST, flagOf(kAutoAdjust));
        setCheck(page, IDC_FONT_TRANSPARENT_TIME, flagOf(kTransparentTime));
        setCheck(page, IDC_FONT_SHADOW_INFO, flagOf(kShadowInfo));
        setCheck(page, IDC_FONT_TRANSPARENT_INFO, flagOf(kTransparentInfo));
    }

    void setDisplayPage() {
        HWND page = selectTab(kDisplayTab);
        // The controls that depend on a switch are set while it is on.
        setCheck(page, IDC_DISPLAY_SCROLL, true);
        // In the first pass both switches end up off, yet their dependent controls must still
        // carry that pass's values. They are therefore turned on here and put in their final state
        // at the end.
        setCheck(page, IDC_DISPLAY_RMP_SUPPORT, true);
        chooseListItem(page, IDC_DISPLAY_SCROLL_TYPE, numberOf(kScrollType));
        // The list starts at a span of 1, so spans 1 and 4 are items 0 and 3.
        chooseListItem(page, IDC_DISPLAY_SCROLL_SPAN, numberOf(kScrollSpan) - 1);
        typeText(page, IDC_DISPLAY_DOT_SCROLL, std::to_string(numberOf(kDotScroll)));
        setCheck(page, IDC_DISPLAY_ACCELERATE, flagOf(kAccelerateDotScroll));
        setCheck(page, IDC_DISPLAY_WRITE_PLAYLIST, flagOf(kWritePlayList));
        typeText(page, IDC_DISPLAY_INFORMATION, textOf(kInformation));
        setCheck(page, IDC_DISPLAY_ENHANCED_ID3, flagOf(kEnhancedID3Tag));
        // Comes after the dependent controls: their values must survive the switch being turned
        // off and still be stored.
        setCheck(page, IDC_DISPLAY_SCROLL, flagOf(kScroll));
        setCheck(page, IDC_DISPLAY_RMP_SUPPORT, flagOf(kRmpSupport));
    }

    void setExtendedPage() {
        HWND page = selectTab(kExtendedTab);
        // This is the switch whose final state is kRandomSkinTracer, off in the second pass; it
        // stays on while the controls below are set.
        setCheck(page, IDC_EXT_ZORADEVO, true);
        // Both lists begin at 1, so an interval of 30 is item 29 and a delay of 3 is item 2.
        chooseListItem(page, IDC_EXT_BUILDER_INTERVAL, numberOf(kSkinTimer) - 1);
        chooseListItem(page, IDC_EXT_STARTUP_DELAY, numberOf(kStartupDelay) - 1);
        setCheck(page, IDC_EXT_WRITE_PLEDIT, flagOf(kWritePlEdit));
        setCheck(page, IDC_EXT_VORIZEZOVE, flagOf(kZoraDevoVorizEzove));
        setCheck(page, IDC_EXT_ZORADEVO, flagOf(kRandomSkinTracer));
    }

    // Looks the key up in the page's own code table, whose positions are the list's positions, so
    // a reordered list needs no change here.
    void chooseKey(HWND page, int id, int32_t virtualKey) {
        size_t count = 0;
        const int* codes = panel::CControlDlg::keyListCodes(&count);
        for (size_t i = 0; i < count; ++i)
            if (codes[i] == virtualKey) return chooseListItem(page, id, static_cast<int>(i));
        ADD_FAILURE() << "key " << virtualKey << " is not in the list";
    }

    void setPlayControlPage() {
        HWND page = selectTab(kPlayControlTab);
        setCheck(page, IDC_PLAY_REPEAT, flagOf(kEnableRepert));
        // The page splits a time into minutes and seconds while one number of seconds is stored:
        // 90 is typed as 1 and 30, and 600 as 10 and 0. The second pass's start of 5 covers zero
        // minutes.
        typeText(page, IDC_PLAY_START_MINUTES, std::to_string(numberOf(kRepertStartTime) / 60));
        typeText(page, IDC_PLAY_START_SECONDS, std::to_string(numberOf(kRepertStartTime) % 60));
        typeText(page, IDC_PLAY_END_MINUTES, std::to_string(numberOf(kRepertEndTime) / 60));
        typeText(page, IDC_PLAY_END_SECONDS, std::to_string(numberOf(kRepertEndTime) % 60));
        chooseListItem(page, IDC_PLAY_UP_MODIFIER, numberOf(kVolumeUpMod));
        chooseListItem(page, IDC_PLAY_DOWN_MODIFIER, numberOf(kVolumeDownMod));
        // In the second pass the down key 57 is picked beside modifier 0, and both are expected in
        // the registry: the key is kept even when it makes no hot key.
        chooseKey(page, IDC_PLAY_UP_KEY, numberOf(kVolumeUpVkey));
        chooseKey(page, IDC_PLAY_DOWN_KEY, numberOf(kVolumeDownVkey));
    }

    void setGeneralPage() {
        HWND page = selectTab(kGeneralTab);
        setCheck(page, IDC_GENERAL_DIALOG_FONT_OFF, flagOf(kDialogFontDisable));
        setCheck(page, IDC_GENERAL_DISABLE, flagOf(kDisable));
        setCheck(page, IDC_GENERAL_COMPATIBLE, flagOf(kCompatible));
        setCheck(page, IDC_GENERAL_FORCE_UNSUBCLASS, flagOf(kForceUnSubclass));
    }

    // Each value as the registry holds it: the described type and the pass's value.
    void expectStoredAsDescribed() {
        size_t written = 0;
        for (const Value* value : kValues) {
            SCOPED_TRACE(value->name);
            if (value->page == Page::None) {
                // These are the fixture's answers for a name that is not there. Asking for both
                // types shows that the value was not written as either.
                EXPECT_EQ(0xdeadbeefu, dword(value->name)) << "no page writes it";
                EXPECT_EQ("<absent>", string(value->name));
                continue;
            }
            ++written;
            if (value->type == ValueType::Number) {
                // The cast relies on the type tag: a value marked Number has to be a NumberValue
                // object, and any other one a TextValue.
                const NumberValue& described = static_cast<const NumberValue&>(*value);
                // The registry has no signed type, so -3 is expected as 4294967293.
                EXPECT_EQ(static_cast<DWORD>(numberOf(described)), dword(value->name));
            } else {
                EXPECT_EQ(textOf(static_cast<const TextValue&>(*value)), string(value->name));
            }
        }
        // The loop finds missing or wrong values; the count finds extra ones, such as a misspelled
        // name left beside the right ones.
        EXPECT_EQ(written, settingNames().size()) << "nothing but the described values";
    }

    // Each value the plug-in reads, as its store holds it.
    void expectReadByThePlugin() {
        const PluginSettings s = readThroughThePluginStore();
        size_t read = 0;
        for (const PluginNumber& field : kPluginNumbers) {
            SCOPED_TRACE(field.value->name);
            ++read;
            // Holds for a value without a page. For the others the pass's number replaces it,
            // converted where the row says so: a startup delay stored as 3 is expected as 300, a
            // flag stays as it is.
            int64_t expected = field.value->pluginDefault;
            if (field.value->page != Page::None) {
                int32_t stored = numberOf(*field.value);
                expected = field.fromStored ? field.fromStored(stored) : stored;
            }
            EXPECT_EQ(expected, field.reading(s));
        }
        for (const PluginText& field : kPluginTexts) {
            SCOPED_TRACE(field.value->name);
            ++read;
            // The left side is a std::string, so the characters are compared and not the pointers.
            EXPECT_EQ(textOf(*field.value), field.reading(s));
        }
        // Counted from the schema rather than from the tables here, so a value that gains a reader
        // but no row makes the totals differ.
        size_t described = 0;
        for (const Value* value : kValues) described += value->readAt != ReadAt::Never ? 1 : 0;
        EXPECT_EQ(described, read) << "a field for every value the plug-in reads";
    }
};

// Each pass starts from an empty key, edits all five pages in one sheet and applies once, so the
// pages are also shown not to disturb each other's values.
TEST_F(SettingsRoundTrip, EveryValueThePagesWriteIsReadByThePluginAsMeant) {
    for (pass_ = 0; pass_ < kPasses; ++pass_) {
        SCOPED_TRACE(testing::Message() << "pass " << pass_);
        // Comes before the lyrics values are stored, which it would otherwise delete, and keeps
        // the previous pass's values from hiding one that is no longer written.
        testsupport::deleteKestovanKey();
        // The Fonts page offers no control for the lyrics font: it writes back what it read.
        testsupport::setString(kSettings, kFontFaceLyrics.name, textOf(kFontFaceLyrics).c_str());
        // Stored before the sheet opens because the page can only write back what it has read.
        for (const NumberValue* lyrics : {&kFontSizeLyrics, &kFontBoldLyrics, &kFontItalicLyrics})
            testsupport::setDword(kSettings, lyrics->name, static_cast<DWORD>(numberOf(*lyrics)));
        // The host keeps the codes of earlier passes, so only those after this position belong to
        // the coming Apply.
        const size_t earlierReloads = host_.reloadCodes().size();
        openSheet(kFontsTab);
        setFontsPage();
        setDisplayPage();
        setExtendedPage();
        setPlayControlPage();
        setGeneralPage();
        pressApply();
        const std::vector<WPARAM> reloads = host_.reloadCodes();
        // One code for each of four pages, in tab order. The General page was edited too, but
        // sends none.
        EXPECT_EQ((std::vector<WPARAM>{kReloadFonts, kReloadDisplay, kReloadExtended, kReloadRepeat}),
                  std::vector<WPARAM>(reloads.begin() + static_cast<std::ptrdiff_t>(earlierReloads), reloads.end()));
        // The registry is checked first: a failure here points to the panel's writing, one only in
        // the next check to the plug-in's reading.
        expectStoredAsDescribed();
        expectReadByThePlugin();
        sheet_.reset();
        testsupport::pumpMessages(20);
    }
}

// A user who opens a page on a fresh install and presses OK keeps what the plug-in did
// before: each page shows the plug-in's own defaults, so what it writes reads back as them.
TEST_F(SettingsRoundTrip, OkOnAnUntouchedPageKeepsWhatThePluginUses) {
    // The About tab is left out, as it has no values to write and the check for written names
    // would fail.
    for (Tab tab : {kFontsTab, kDisplayTab, kExtendedTab, kPlayControlTab, kGeneralTab}) {
        SCOPED_TRACE(testing::Message() << "tab " << tab);
        testsupport::deleteKestovanKey();
        // Taken while the key is absent, so it holds the plug-in's built-in defaults; false tells
        // the reader to expect that.
        const PluginSettings before = readThroughThePluginStore(false);
        openSheet(tab);
        pressOk();
        // Fatal, unlike the expectations around it: comparing settings makes no sense while the
        // sheet is still open.
        ASSERT_TRUE(sheetClosed());
        // Without this a page that wrote nothing would pass, because the settings before and after
        // would match trivially.
        EXPECT_FALSE(settingNames().empty()) << "the page wrote its values";
        const PluginSettings after = readThroughThePluginStore();
        // Every field is compared, not only those of the page shown, so a page that disturbs
        // another's setting is caught as well.
        for (const PluginNumber& field : kPluginNumbers)
            EXPECT_EQ(inEffect(field, before), inEffect(field, after)) << field.value->name;
        for (const PluginText& field : kPluginTexts)
            EXPECT_STREQ(field.reading(before), field.reading(after)) << field.value->name;
        sheet_.reset();
        testsupport::pumpMessages(20);
    }
}

}  // namespace paneltest
