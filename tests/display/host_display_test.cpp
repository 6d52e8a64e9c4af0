// The plug-in in the stand-in host with a generated skin: after every host paint the
// title area shows the skin's picture through the plug-in's title, in both sizes and
// in both modes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/standin_host.h"
#include "plugin/core/settings.h"
#include "tests/display/display_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

using displaytest::SkinsFolder;

constexpr COLORREF kTextBackground = RGB(0x0A, 0x0B, 0x0C);
const COLORREF kTitleColours[6] = {RGB(0xF0, 0x20, 0x20), RGB(0xF0, 0x40, 0x20), RGB(0xF0, 0x60, 0x20),
                                   RGB(0xF0, 0x80, 0x20), RGB(0xF0, 0xA0, 0x20), RGB(0xF0, 0xC0, 0x20)};

struct Mode {
    const char* label;
    bool compatible;
};

class HostDisplay : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        skins.writeBmp("Generated", "main.bmp", displaytest::mainImage());
        skins.writeBmp("Generated", "text.bmp", displaytest::textImage(kTitleColours, kTextBackground));
        testsupport::setDword(settings::kSettingsKey, "Compatible", GetParam().compatible ? 1 : 0);
        testsupport::setDword(settings::kSettingsKey, "Scroll", 0);
        standin::HostOptions options;
        options.playlist = {{"Ab", "C:\\Music\\ab.mp3", 200}};
        options.skin = "Generated";
        options.skinDir = skins.directory();
        host.reset(new standin::StandInHost(options));
        ASSERT_TRUE(host->start());
        ASSERT_EQ(1u, host->plugins().size());
        ASSERT_EQ(0, host->plugins()[0].initResult);
        host->sendCommand(winamp::kCommandPlay);
        testsupport::pumpMessages(400);
    }
    void TearDown() override {
        if (host) host->shutdown();
        host.reset();
    }
    // The host paints the rectangle (client coordinates) and the plug-in follows it.
    testsupport::WindowPixels paint(const RECT* area) {
        InvalidateRect(host->mainWindow(), area, FALSE);
        UpdateWindow(host->mainWindow());
        testsupport::pumpMessages(50);
        return testsupport::captureClient(host->mainWindow());
    }
    // Pixels of the title area's right part (no text there) show main.bmp; the left
    // part carries text in the skin's title colours.
    void expectTitle(const testsupport::WindowPixels& p, int scale, const std::string& label) {
        for (int y = 24; y < 36; ++y)
            for (int x = 200; x < 266; ++x)
                ASSERT_EQ(displaytest::mainPattern(x, y), p.at(x * scale, y * scale))
                    << label << " at " << x << "," << y;
        int inked = 0;
        for (int y = 24 * scale; y < 36 * scale; ++y)
            for (int x = 109 * scale; x < 200 * scale; ++x)
                for (COLORREF c : kTitleColours) inked += p.at(x, y) == c;
        EXPECT_GT(inked, 0) << label << ": the title's text";
    }

    testsupport::CleanRegistry registry;
    testsupport::MessageBoxWatcher boxes;
    SkinsFolder skins;
    std::unique_ptr<standin::StandInHost> host;
};

TEST_P(HostDisplay, TitleAreaIsRedrawnOverTheSkinAfterEveryHostPaint) {
    RECT rightEdge = {266, 0, 275, 24};
    RECT whole = {0, 0, 275, 116};
    expectTitle(paint(&whole), 1, "whole window");
    expectTitle(paint(&rightEdge), 1, "touching the title's edge");
    expectTitle(paint(nullptr), 1, "again");

    host->setDoubleSize(true);
    testsupport::pumpMessages(200);
    RECT wholeDouble = {0, 0, 550, 232};
    RECT titleOnly = {300, 60, 310, 62};
    expectTitle(paint(&wholeDouble), 2, "double size");
    expectTitle(paint(&titleOnly), 2, "double size, inside the title");

    host->setDoubleSize(false);
    testsupport::pumpMessages(200);
    expectTitle(paint(&whole), 1, "back to normal size");
    EXPECT_TRUE(boxes.seen().empty());
}

// Without the plug-in the host's own title line stands on the text background there.
TEST_P(HostDisplay, HostAloneShowsItsOwnTitleLine) {
    host->shutdown();
    standin::HostOptions options;
    options.playlist = {{"Ab", "C:\\Music\\ab.mp3", 200}};
    options.skin = "Generated";
    options.skinDir = skins.directory();
    options.loadPlugins = false;
    host.reset(new standin::StandInHost(options));
    ASSERT_TRUE(host->start());
    testsupport::WindowPixels p = paint(nullptr);
    EXPECT_EQ(kTextBackground, p.at(250, 30));
}

INSTANTIATE_TEST_SUITE_P(BothModes, HostDisplay, ::testing::Values(Mode{"normal", false}, Mode{"compatible", true}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.label); });

}  // namespace
