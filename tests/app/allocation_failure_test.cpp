// Out of memory inside Winamp: every allocation the plug-in makes is refused on its paths
// per title, per skin and per playlist, and the host keeps running with the plug-in in
// it; once memory is back, the plug-in carries on.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/memory/buffer.h"
#include "host/standin_host.h"
#include "plugin/app/playlist_adapter.h"
#include "plugin/core/settings.h"
#include "tests/support/in_process_plugin.h"
#include "tests/display/display_fixture.h"
#include "tests/support/win_test_support.h"

namespace {

struct Step {
    const char* label;
    std::function<void()> run;
};

TEST(AllocationFailureTest, TheHostKeepsRunningWhenThePlugInGetsNoMemory) {
    testsupport::CleanRegistry clean;
    displaytest::SkinsFolder skins;
    skins.writeBmp("Plain", "main.bmp", displaytest::mainImage());
    skins.writeBmp("Other", "main.bmp", displaytest::indexedMainImage(), skingen::BmpEncoding::Rle8);
    standin::HostOptions options = testsupport::hostOptions();
    options.skinDir = skins.directory();
    options.skin = "Plain";
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    testsupport::InProcessPlugin plugin(host);
    ASSERT_EQ(0, plugin.initResult());
    testsupport::pumpMessages(200);

    const Step steps[] = {
        {"a new title", [&] { host.sendCommand(standin::kCommandNext); }},
        // As the Skin Browser's choice leaves it: the skin's name, then its pictures read
        // anew (the control panel's reload request reads them too).
        {"a new skin",
         [&] {
             host.applySkin("Other");
             strcpy(plugin.state().settings.skinName, "Other");
             SendMessageA(host.mainWindow(), settings::kReloadMessage, settings::kReloadFonts, 0);
         }},
        {"a new playlist", [&] { app::reloadSnapshot(plugin.state()); }},
    };
    for (const Step& step : steps) {
        memory::failAllocationsAfter(0);
        step.run();
        // A skin change is taken up on a timer of the plug-in's: wait for its first refusal.
        testsupport::pumpUntil([] { return memory::refusedAllocations() > 0; }, 5000);
        testsupport::pumpMessages(300);
        long refused = memory::refusedAllocations();
        memory::allowAllocations();
        EXPECT_GT(refused, 0) << step.label << ": the path allocated nothing, so nothing was refused";
        EXPECT_TRUE(IsWindow(host.mainWindow())) << step.label;
        EXPECT_NE(nullptr, app::state()) << step.label;
        // The host's window still answers.
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutA(host.mainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
            << step.label;
    }

    // With memory back, the same paths run again.
    host.applySkin("Plain");
    strcpy(plugin.state().settings.skinName, "Plain");
    SendMessageA(host.mainWindow(), settings::kReloadMessage, settings::kReloadFonts, 0);
    host.sendCommand(standin::kCommandNext);
    EXPECT_GT(app::reloadSnapshot(plugin.state()), 0);
    testsupport::pumpMessages(300);
    EXPECT_TRUE(IsWindow(host.mainWindow()));
    EXPECT_EQ(3, plugin.state().playlistSnapshot.count());
}

}  // namespace
