// The face the plug-in's fonts are made with when the chosen one is not installed: a
// Japanese face that is, never the system's mapping. The test prefix maps MS UI Gothic,
// MS PGothic and MS Gothic to installed IPA fonts (FontSubstitutes), as Windows 98 and
// later have them; "No Such Face" exists nowhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "plugin/core/font_face.h"
#include "plugin/core/handles.h"
#include "plugin/core/settings.h"

namespace {

const char* const kMsPGothic = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

TEST(InstalledFace, MissingFacesGiveWayToAnInstalledJapaneseFace) {
    struct Case {
        const char* face;
        std::string expected;
    } cases[] = {
        {"No Such Face", "MS UI Gothic"}, {"", "MS UI Gothic"},       {"MS UI Gothic", "MS UI Gothic"},
        {kMsPGothic, kMsPGothic},         {"IPAGothic", "IPAGothic"}, {"ipagothic", "ipagothic"},
    };
    const long before = handles::liveGdiObjects();
    for (const Case& c : cases) EXPECT_EQ(c.expected, core::installedFace(c.face)) << "\"" << c.face << "\"";
    EXPECT_EQ(before, handles::liveGdiObjects()) << "the trial fonts and DC are released";
}

// The dialog font Winamp's dialogs get is made from the installed face.
TEST(InstalledFace, DialogFontOfAMissingFaceIsMadeFromMsUiGothic) {
    settings::PluginSettings s;
    lstrcpynA(s.FontFaceDlg, "No Such Face", sizeof s.FontFaceDlg);
    HFONT font = settings::createDialogFont(s, 96);
    ASSERT_NE(nullptr, font);
    LOGFONTA made = {};
    GetObjectA(font, sizeof made, &made);
    DeleteObject(font);
    EXPECT_STREQ("MS UI Gothic", made.lfFaceName);
    EXPECT_EQ(12, made.lfHeight) << "9 points at 96 DPI";
}

}  // namespace
