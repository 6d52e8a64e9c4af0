// Plug-in loading as Winamp does it: every Plugins\gen_*.dll beside the program, the
// descriptor filled in with the main window and the library's instance before init,
// config on request, quit when the host closes, libraries released after the windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/standin_host.h"
#include "tests/host/host_fixture.h"

namespace {
std::vector<std::string> probeEvents;
}

// Called by the probe plug-ins (found with GetProcAddress on the program).
extern "C" __declspec(dllexport) void hostProbeRecord(const char* event) { probeEvents.push_back(event); }

namespace {

TEST(HostLoading, EveryGenLibraryIsLoadedFilledInInitialisedConfiguredAndQuit) {
    probeEvents.clear();
    standin::HostOptions options = hosttest::quietOptions();
    options.loadPlugins = true;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());

    // out_probe.dll is the same library under another name: not a general-purpose plug-in.
    ASSERT_EQ(2u, host.plugins().size());
    const char* names[] = {"gen_probe_a.dll", "gen_probe_b.dll"};
    const int initResults[] = {0, 1};
    for (size_t i = 0; i < 2; ++i) {
        const standin::PluginRecord& record = host.plugins()[i];
        EXPECT_EQ(names[i], record.fileName);
        EXPECT_TRUE(record.exported);
        EXPECT_EQ(GetModuleHandleA(names[i]), record.module);
        EXPECT_EQ(host.mainWindow(), record.parentGiven);
        EXPECT_EQ(reinterpret_cast<HINSTANCE>(record.module), record.instanceGiven);
        EXPECT_TRUE(record.initCalled);
        EXPECT_EQ(initResults[i], record.initResult);
    }
    EXPECT_EQ(nullptr, GetModuleHandleA("out_probe.dll"));
    const std::vector<std::string> started = {
        "gen_probe_a.dll init parent=Winamp v1.x own-instance=1 version=2091",
        "gen_probe_b.dll init parent=Winamp v1.x own-instance=1 version=2091",
    };
    EXPECT_EQ(started, probeEvents);

    host.configurePlugin(1);
    host.configurePlugin(0);
    EXPECT_EQ(1, host.plugins()[0].configCalls);
    host.shutdown();
    const std::vector<std::string> all = {
        started[0],
        started[1],
        "gen_probe_b.dll config",
        "gen_probe_a.dll config",
        // Quit comes while the main window still exists, also for the plug-in that declined.
        "gen_probe_a.dll quit window-alive",
        "gen_probe_b.dll quit window-alive",
    };
    EXPECT_EQ(all, probeEvents);
    EXPECT_EQ(nullptr, GetModuleHandleA("gen_probe_a.dll"));
    EXPECT_EQ(nullptr, GetModuleHandleA("gen_probe_b.dll"));
}

TEST(HostLoading, ClosingTheMainWindowQuitsThePluginsButKeepsTheirLibrariesUntilShutdown) {
    probeEvents.clear();
    standin::HostOptions options = hosttest::quietOptions();
    options.loadPlugins = true;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    HWND main = host.mainWindow();
    SendMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(host.running());
    ASSERT_EQ(4u, probeEvents.size());
    EXPECT_EQ("gen_probe_a.dll quit window-alive", probeEvents[2]);
    EXPECT_EQ("gen_probe_b.dll quit window-alive", probeEvents[3]);
    // The close arrived through whatever hooks the plug-ins installed: their code must
    // still be there when the message returns through them.
    EXPECT_NE(nullptr, GetModuleHandleA("gen_probe_a.dll"));
    host.shutdown();
    EXPECT_EQ(4u, probeEvents.size());  // quit only once
    EXPECT_EQ(nullptr, GetModuleHandleA("gen_probe_a.dll"));
}

// Winamp 5 frees a library whose init declined at once and never calls its quit; the
// plug-in that runs is quit as before.
TEST(HostLoading, AWinamp5HostFreesADecliningLibraryAtOnce) {
    probeEvents.clear();
    standin::HostOptions options = hosttest::quietOptions();
    options.loadPlugins = true;
    options.version = standin::kVersionWinamp5;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    ASSERT_EQ(2u, host.plugins().size());
    const standin::PluginRecord& declined = host.plugins()[1];
    EXPECT_EQ(1, declined.initResult);
    EXPECT_TRUE(declined.freedAfterDecline);
    EXPECT_EQ(nullptr, declined.descriptor);
    EXPECT_EQ(nullptr, GetModuleHandleA("gen_probe_b.dll"));
    EXPECT_NE(nullptr, GetModuleHandleA("gen_probe_a.dll"));
    EXPECT_FALSE(host.plugins()[0].freedAfterDecline);
    host.shutdown();
    const std::vector<std::string> all = {
        "gen_probe_a.dll init parent=Winamp v1.x own-instance=1 version=5000",
        "gen_probe_b.dll init parent=Winamp v1.x own-instance=1 version=5000",
        "gen_probe_a.dll quit window-alive",
    };
    EXPECT_EQ(all, probeEvents);
}

TEST(HostLoading, NoPluginsAreLoadedWhenTheHostIsToldNotTo) {
    probeEvents.clear();
    standin::StandInHost host(hosttest::quietOptions());
    ASSERT_TRUE(host.start());
    EXPECT_TRUE(host.plugins().empty());
    EXPECT_EQ(nullptr, GetModuleHandleA("gen_probe_a.dll"));
    host.shutdown();
    EXPECT_TRUE(probeEvents.empty());
}

}  // namespace
