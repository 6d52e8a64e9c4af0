// Registry values the control panel would never write: every number at its extremes,
// every value stored with a wrong type, texts far longer than their fields. The
// plug-in starts, ticks, reloads, changes size and songs with them, keeps its texts
// inside their fields and its scroll offset on its strip, and leaves the host a sane
// title.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "host/skingen/skin_generator.h"
#include "tests/hostile/hostile_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

// The values the plug-in reads from its settings key, of one type, except the three
// that decide whether it starts at all (Disable, ForceUnSubclass, Compatible: any
// non-zero value is simply "on").
std::vector<const char*> namesRead(settings::ValueType type) {
    std::vector<const char*> names;
    for (const settings::Value* value : settings::kValues)
        if (value->type == type && value->readAt != settings::ReadAt::Init && value->readAt != settings::ReadAt::Never)
            names.push_back(value->name);
    return names;
}
// Both lists are filled from the schema before main() runs, so a value added to settings::kValues
// can join the tests that loop over them without an edit here.
const std::vector<const char*> kNumberNames = namesRead(settings::ValueType::Number);
const std::vector<const char*> kTextNames = namesRead(settings::ValueType::Text);

std::string skinsDirectory() { return hostile::tempFolder("hostile_settings_skins"); }

class HostileSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(skingen::writeStandardSkins(skinsDirectory())); }

    standin::HostOptions options() const {
        return hostile::sessionOptions(skinsDirectory(), skingen::standardSkins()[0].name);
    }

    // What must hold after any session, whatever the registry said.
    static void expectSane(hostile::Session& session) {
        app::PluginState& s = session.state();
        const settings::PluginSettings& p = s.settings;
        for (const settings::FontSettings* f : {&p.registryFonts, &p.effectiveFonts}) {
            // strnlen() returns the full field size when it finds no terminator, so a strict
            // less-than proves that the text ends inside its field.
            EXPECT_LT(strnlen(f->FontFace, sizeof f->FontFace), sizeof f->FontFace);
            EXPECT_LT(strnlen(f->FontFaceDouble, sizeof f->FontFaceDouble), sizeof f->FontFaceDouble);
        }
        EXPECT_LT(strnlen(p.FontFaceDlg, sizeof p.FontFaceDlg), sizeof p.FontFaceDlg);
        EXPECT_LT(strnlen(p.Information, sizeof p.Information), sizeof p.Information);
        EXPECT_GE(p.StartupDelay, 0) << "a timer period";
        const display::TitleState& t = s.title;
        // The offset is held against the wider of the two strips, so the check does not depend on
        // which size the session ended in.
        int widest = std::max(t.normal.stripWidth, t.doubled.stripWidth);
        EXPECT_GE(s.display.scroll.offset, 0);
        EXPECT_LE(s.display.scroll.offset, widest);
        std::string title = session.host().windowTitle();
        EXPECT_NE(std::string::npos, title.find(" - Winamp")) << title;
        EXPECT_LT(title.size(), static_cast<size_t>(app::kTitleText));
    }

    // GoogleTest builds a new fixture object for each test, so both members are set up before the
    // test body and destroyed after it, boxes_ first.
    testsupport::CleanRegistry registry_;
    testsupport::MessageBoxWatcher boxes_;
};

TEST_F(HostileSettingsTest, EveryNumberAtItsExtremes) {
    // Read as signed 32-bit numbers these are 0, 1, -1, the smallest and the largest int.
    const DWORD values[] = {0, 1, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
    for (DWORD value : values) {
        SCOPED_TRACE(testing::Message() << "every number " << static_cast<int>(value));
        // Each round starts from a deleted key. The new values must be stored before the Session
        // is built, because its constructor starts the host and the plug-in.
        testsupport::deleteKestovanKey();
        for (const char* name : kNumberNames) hostile::setDwordValue(name, value);
        hostile::Session session(options());
        ASSERT_TRUE(session.started());
        session.exercise();
        expectSane(session);
    }
}

// Negative sizes in pixels are character heights: with FontSizeLogical set, -256 asks
// for 256-pixel fonts, and AutoAdjust grows the title areas to hold them. The repeat
// stays off here: with its end at -256 it pauses and plays the song on every tick,
// and each of those title changes rebuilds the huge strips.
TEST_F(HostileSettingsTest, NegativeSizesGiveHugeFonts) {
    testsupport::deleteKestovanKey();
    for (const char* name : kNumberNames) hostile::setDwordValue(name, 0xFFFFFF00u);
    // Has to follow the loop; placed before it, the 0 could be overwritten with -256.
    hostile::setDwordValue("EnableRepert", 0);
    hostile::Session session(options());
    ASSERT_TRUE(session.started());
    // Twenty ticks flip the size twice, at ticks 3 and 13, so the huge fonts are in use in both
    // sizes.
    session.exercise(20);
    expectSane(session);
    const display::TitleState& t = session.state().title;
    // A negative font height asks for a character height without internal leading, so the full
    // line can come out taller than 256; hence a lower bound and not an exact value.
    EXPECT_GE(t.normal.cy, 256);
    EXPECT_GE(t.doubled.cy, 256);
    EXPECT_GE(session.state().display.geometry.normal.title.height, 256);
}

// Twelve cases run under both scroll types, 24 sessions in all. Each puts one extreme value over
// the same basic setup, so a failure points at a single value.
TEST_F(HostileSettingsTest, TheScrollValuesOneByOne) {
    struct Case {
        const char* name;
        DWORD value;
    };
    const Case cases[] = {
        {"ScrollSpan", 0},
        {"ScrollSpan", 0xFFFFFFFFu},
        {"ScrollSpan", 0x80000000u},
        {"ScrollSpan", 0x7FFFFFFFu},
        {"DotScroll", 0},
        {"DotScroll", 0xFFFFFFFFu},
        {"DotScroll", 0xFFFFFFF0u},
        {"DotScroll", 0x80000000u},
        {"DotScroll", 0x7FFFFFFFu},
        {"DotScroll", 0x40000001u},
        {"Shadow", 0x7FFFFFFFu},
        {"Shadow", 0xFFFFFFFFu},
    };
    for (int scrollType = 0; scrollType < 2; ++scrollType) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " " << static_cast<int>(c.value) << ", ScrollType " << scrollType);
            testsupport::deleteKestovanKey();
            hostile::setDwordValue("Scroll", 1);
            hostile::setDwordValue("ScrollSpan", 1);
            hostile::setDwordValue("AccelerateDotScroll", 1);
            hostile::setDwordValue("RandomSkinTracer", 1);
            hostile::setDwordValue("ScrollType", static_cast<DWORD>(scrollType));
            // Written last so that it replaces the common value of the same name: a ScrollSpan
            // case overwrites the 1 above, while the DotScroll and Shadow cases keep it.
            hostile::setDwordValue(c.name, c.value);
            hostile::Session session(options());
            ASSERT_TRUE(session.started());
            session.exercise(60);
            expectSane(session);
        }
    }
}

// The stored number is multiplied by 100: 3 gives 300 ms. 0x01000000 is 16777216 and still fits as
// 1677721600, but 0x01500000 is 22020096, whose product 2202009600 exceeds the largest int,
// 2147483647, and is clamped to it.
TEST_F(HostileSettingsTest, StartupDelayGivesATimerPeriodInRange) {
    struct Case {
        DWORD stored;
        int milliseconds;
    };
    const Case cases[] = {
        {3, 300},
        {0, 0},
        {0xFFFFFFFFu, 0},  // negative: no delay
        {0x80000000u, 0},
        {0x01000000u, 1677721600},
        {0x01500000u, 0x7FFFFFFF},  // past the largest period: the largest
        {0x7FFFFFFFu, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        testsupport::deleteKestovanKey();
        hostile::setDwordValue("StartupDelay", c.stored);
        hostile::setDwordValue("RandomSkinTracer", 1);
        hostile::setDwordValue("ZoraDevoVorizEzove", 1);
        hostile::Session session(options());
        ASSERT_TRUE(session.started());
        // Compared right after the start, before exercise() sends its reload requests;
        // expectSane() then checks that the delay is still not negative.
        EXPECT_EQ(c.milliseconds, session.state().settings.StartupDelay);
        session.exercise(20);
        expectSane(session);
    }
}

// Values of the wrong type count as missing: the defaults stay.
TEST_F(HostileSettingsTest, ValuesOfTheWrongTypeAreIgnored) {
    // A reader that took just the first four of these bytes would get 0x7F7F7F7F instead of
    // keeping the default.
    const std::string eight(8, '\x7F');
    struct Case {
        const char* label;
        DWORD type;
        std::string bytes;
    };
    // The explicit lengths keep the embedded zero bytes, at which a plain literal would be cut.
    // The last row has the right type for a number but two bytes instead of four, so the size
    // matters as well as the type.
    const Case cases[] = {
        {"text", REG_SZ, std::string("12\0", 3)},
        {"expandable text", REG_EXPAND_SZ, std::string("%TEMP%\0", 7)},
        {"text list", REG_MULTI_SZ, std::string("7\0 8\0\0", 6)},
        {"one byte", REG_BINARY, std::string("\x05", 1)},
        {"eight bytes", REG_BINARY, eight},
        {"64-bit number", REG_QWORD, std::string("\xFF\xFF\xFF\x7F\x01\0\0\0", 8)},
        {"big-endian number", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\x09", 4)},
        {"nothing", REG_NONE, std::string()},
        {"two bytes of a number", REG_DWORD, std::string("\x01\x01", 2)},
    };
    // A default-constructed object supplies the expected values, so the test follows a changed
    // default without an edit.
    const settings::PluginSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::deleteKestovanKey();
        for (const char* name : kNumberNames)
            hostile::setValue(name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        // REG_SZ is the proper type for texts, so that row touches only the numbers. Stored under
        // the text names, "12" would be a valid text and not a value to ignore.
        if (c.type != REG_SZ)
            for (const char* name : kTextNames)
                hostile::setValue(name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        hostile::Session session(options());
        ASSERT_TRUE(session.started());
        session.exercise(20);
        expectSane(session);
        const settings::PluginSettings& p = session.state().settings;
        EXPECT_EQ(defaults.ScrollSpan, p.ScrollSpan);
        EXPECT_EQ(defaults.DotScroll, p.DotScroll);
        EXPECT_EQ(defaults.StartupDelay, p.StartupDelay);
        EXPECT_EQ(defaults.SkinTimer, p.SkinTimer);
        EXPECT_EQ(defaults.MaxPlaylistCount, p.MaxPlaylistCount);
        EXPECT_EQ(defaults.registryFonts.Shadow, p.registryFonts.Shadow);
        EXPECT_EQ(defaults.registryFonts.FontSize, p.registryFonts.FontSize);
        if (c.type != REG_SZ) {
            EXPECT_STREQ(defaults.Information, p.Information);
            EXPECT_STREQ(defaults.registryFonts.FontFace, p.registryFonts.FontFace);
            EXPECT_STREQ(defaults.FontFaceDlg, p.FontFaceDlg);
        }
    }
}

// Texts longer than their fields count as missing; one that fits is taken whole.
TEST_F(HostileSettingsTest, TextsLongerThanTheirFields) {
    std::string face200;
    while (face200.size() < 200) face200 += "\x83\x53\x83\x56\x83\x62\x83\x4E";  // "ゴシック"
    std::string information(4000, 'I');
    std::string unterminated(30, 'U');
    const settings::PluginSettings defaults;

    // The size includes the terminator, so the text is well formed and its length is the sole
    // reason to reject it.
    hostile::setValue("FontFace", REG_SZ, face200.c_str(), static_cast<DWORD>(face200.size() + 1));
    hostile::setValue("FontFaceDouble", REG_SZ, face200.c_str(), static_cast<DWORD>(face200.size() + 1));
    hostile::setValue("FontFaceDlg", REG_SZ, information.c_str(), static_cast<DWORD>(information.size() + 1));
    hostile::setValue("Information", REG_SZ, information.c_str(), static_cast<DWORD>(information.size() + 1));
    {
        // The inner block destroys this session before the registry changes and a second host
        // starts.
        hostile::Session session(options());
        ASSERT_TRUE(session.started());
        session.exercise(20);
        expectSane(session);
        const settings::PluginSettings& p = session.state().settings;
        EXPECT_STREQ(defaults.registryFonts.FontFace, p.registryFonts.FontFace);
        EXPECT_STREQ(defaults.registryFonts.FontFaceDouble, p.registryFonts.FontFaceDouble);
        EXPECT_STREQ(defaults.FontFaceDlg, p.FontFaceDlg);
        EXPECT_STREQ(defaults.Information, p.Information);
    }

    // The longest that fit, and a text stored without its terminator.
    std::string face39 = face200.substr(0, 38) + "X";
    std::string information79(79, 'J');
    // face39 is 19 double-byte characters and an X, so the cut at byte 38 splits none. With the
    // terminator 40 bytes are stored, and 80 for information79.
    hostile::setValue("FontFace", REG_SZ, face39.c_str(), static_cast<DWORD>(face39.size() + 1));
    hostile::setValue("Information", REG_SZ, information79.c_str(), static_cast<DWORD>(information79.size() + 1));
    // No + 1 here: the 30 bytes are stored without a terminator, and the plug-in's copy must still
    // end right after them.
    hostile::setValue("FontFaceDouble", REG_SZ, unterminated.data(), static_cast<DWORD>(unterminated.size()));
    {
        // The key was not deleted in between, so the overlong FontFaceDlg is still stored when the
        // second session starts.
        hostile::Session session(options());
        ASSERT_TRUE(session.started());
        session.exercise(20);
        expectSane(session);
        const settings::PluginSettings& p = session.state().settings;
        EXPECT_EQ(face39, p.registryFonts.FontFace);
        EXPECT_EQ(information79, p.Information);
        EXPECT_EQ(unterminated, p.registryFonts.FontFaceDouble);
    }
}

TEST_F(HostileSettingsTest, PlaylistTableSizes) {
    struct Case {
        DWORD stored;
        int entries;
    };
    // Negative counts give an empty table, 1 limits it to one entry, and the largest int gives 3
    // because sessionOptions() supplies three songs.
    const Case cases[] = {{0, 0}, {0xFFFFFFFFu, 0}, {0x80000000u, 0}, {1, 1}, {0x7FFFFFFFu, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        testsupport::deleteKestovanKey();
        hostile::setDwordValue("MaxPlaylistCount", c.stored);
        PROCESS_MEMORY_COUNTERS_EX before = {};
        before.cb = sizeof before;
        // PrivateUsage exists only in the extended structure; the size argument tells the call
        // that the longer form is passed, hence the cast.
        GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&before), sizeof before);
        hostile::Session session(options());
        ASSERT_TRUE(session.started());
        session.exercise(20);
        expectSane(session);
        EXPECT_EQ(c.entries, session.state().playlistSnapshot.count());
        PROCESS_MEMORY_COUNTERS_EX after = {};
        after.cb = sizeof after;
        // Measured while the session is alive, so a table it holds is still counted. Even at one
        // byte each, 2^31 entries would take 2 GiB, far over the 64 MiB allowed for a session.
        GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&after), sizeof after);
        // Room for the table follows the file, not the count: no table of 2^31 entries.
        EXPECT_LT(after.PrivateUsage, before.PrivateUsage + 64u * 1024 * 1024);
    }
}

}  // namespace
