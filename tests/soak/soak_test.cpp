// A long session of the plug-in, linked in and started against the stand-in host: a
// scrolling transparent title in double size, a new song (and with it a random skin)
// every few simulated seconds, ZoraDevo and VorizEzove on with half of the skins known,
// size and window-shade toggles and the control panel's reload requests. The display
// tick is driven directly (WM_TIMER 1040 sent to the main window) so that the session
// does not wait for the 200 ms timer. The plug-in's and the host's GDI objects, the
// process's heap bytes in use and its private memory are compared between the end of a
// warm-up and the end of the session, both taken in the same state.
//
// GLYPHORA_SOAK_ROUNDS sets the length: each round is ten display ticks and one skin
// reload request (scripts/soak.sh runs a full-length session).
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/settings/settings_schema.h"
#include "host/gdi_owners.h"
#include "host/skingen/skin_generator.h"
#include "host/standin_host.h"
#include "plugin/core/handles.h"
#include "tests/support/in_process_plugin.h"
#include "tests/support/win_test_support.h"
#include "tests/zoradevo/host_fingerprints.h"

namespace {

const char* const kSettings = settings::kSettingsKey;
constexpr UINT kReloadMessage = settings::kReloadMessage;
constexpr int kTicksPerRound = 10;
constexpr int kRoundsPerSong = 2;  // a new song every 20 ticks: 4 simulated seconds
constexpr int kWarmUpRounds = 60;
constexpr int kDefaultRounds = 1000;  // 10 000 ticks, 1 000 reload requests of code 1
// What the heaps hold in use may differ by what the last tick left built (the scroll
// strip of a double-size title is about 100 KB): a fixed amount, however long the
// session. A leak of a few hundred bytes per song or one bitmap per reload passes it.
constexpr SIZE_T kHeapTolerance = 256 * 1024;
// The committed memory around it also depends on where the heaps' free blocks happen
// to lie when the session ends (seen: from 64 KB to 640 KB more after 1 000 or 1 500
// rounds, less after 4 000): a leak of memory taken outside the heaps shows above it.
constexpr SIZE_T kPrivateMemoryTolerance = 2 * 1024 * 1024;

std::string skinsDirectory() { return testsupport::tempPath("soak_skins"); }

std::vector<std::pair<std::string, std::string>> skinFingerprints() {
    return zoradevotest::standardSkinFingerprints(skinsDirectory());
}

int soakRounds() {
    const char* text = std::getenv("GLYPHORA_SOAK_ROUNDS");
    int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : kDefaultRounds;
}

// Dispatches what is queued (posted messages, paints, timers that are due) without waiting.
void drainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

struct Sample {
    long pluginGdi = 0;
    int hostGdi = 0;
    SIZE_T privateBytes = 0;
    SIZE_T heapBytes = 0;
};

// Bytes in use in every heap of the process (the C runtime's and Windows' own): what was
// allocated and not freed, whatever the heaps keep committed around it.
SIZE_T liveHeapBytes() {
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    if (count > 64) count = 64;
    SIZE_T total = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return total;
}

// Committed private memory, region by region. Wine leaves PrivateUsage of
// GetProcessMemoryInfo at 0, so the walk stands in for it there.
SIZE_T committedPrivateBytes() {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* address = nullptr;
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
    return total;
}

Sample takeSample() {
    Sample sample;
    sample.pluginGdi = handles::liveGdiObjects();
    sample.hostGdi = standin::liveGdiHandles();
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters))
        sample.privateBytes = counters.PrivateUsage;
    if (sample.privateBytes == 0) sample.privateBytes = committedPrivateBytes();
    sample.heapBytes = liveHeapBytes();
    return sample;
}

std::vector<standin::PlaylistEntry> songs() {
    std::vector<standin::PlaylistEntry> list;
    const char* names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta"};
    for (int i = 0; i < 7; ++i) {
        std::string title = std::string(names[i]) + " - a song title long enough to scroll across the display " +
                            std::string(static_cast<size_t>(i) * 3, '*');
        list.push_back({title, "C:\\Music\\" + std::string(names[i]) + ".mp3", 600});
    }
    return list;
}

class SoakTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CreateDirectoryA(skinsDirectory().c_str(), nullptr);
        ASSERT_TRUE(skingen::writeStandardSkins(skinsDirectory()));
        fingerprints = skinFingerprints();
        ASSERT_EQ(skingen::standardSkins().size(), fingerprints.size());
    }

    void SetUp() override {
        testsupport::setDword(kSettings, "Scroll", 1);
        testsupport::setDword(kSettings, "ScrollSpan", 1);
        testsupport::setDword(kSettings, "DotScroll", 2);
        testsupport::setDword(kSettings, "Transparent", 1);
        testsupport::setDword(kSettings, "RandomSkinTracer", 1);
        testsupport::setDword(kSettings, "ZoraDevoVorizEzove", 1);
        testsupport::setDword(kSettings, "StartupDelay", 3);
        // Every other skin known: the random choices meet known and unknown ones.
        std::string database =
            "Software\\Kestovan\\Glyphora Plug-In\\Skins\\" + std::to_string(testsupport::screenBitsPerPixel());
        for (size_t i = 0; i < fingerprints.size(); i += 2)
            testsupport::setString(database.c_str(), fingerprints[i].second.c_str(), fingerprints[i].first.c_str());
    }

    static std::vector<std::pair<std::string, std::string>> fingerprints;
    testsupport::CleanRegistry registry_;
    testsupport::MessageBoxWatcher boxes_;
};
std::vector<std::pair<std::string, std::string>> SoakTest::fingerprints;

TEST_F(SoakTest, ALongSessionLeavesNoGdiObjectsOrMemoryBehind) {
    standin::HostOptions options = testsupport::hostOptions();
    options.playlist = songs();
    options.skinDir = skinsDirectory();
    options.skin = fingerprints[0].first;
    options.randSkin = 1;
    options.doubleSize = true;
    options.randomSeed = 7;
    standin::StandInHost host(options);
    ASSERT_TRUE(host.start());
    testsupport::InProcessPlugin plugin(host);
    ASSERT_EQ(0, plugin.initResult());
    host.sendCommand(winamp::kCommandPlay);
    testsupport::pumpMessages(200);
    HWND main = host.mainWindow();

    long ticks = 0, reloads = 0, songChanges = 0, restarts = 0;
    const WPARAM otherCodes[] = {2, 3, 8};
    auto round = [&](int r) {
        for (int t = 0; t < kTicksPerRound; ++t) {
            host.advanceMs(static_cast<int>(app::kDisplayTickMs));
            SendMessageA(main, WM_TIMER, app::kTimerDisplayTick, 0);
            ++ticks;
        }
        if (r % kRoundsPerSong == 0) {
            // Down the playlist, and back to its start after the last song.
            if (host.currentIndex() + 1 < static_cast<int>(host.playlist().size()))
                host.sendCommand(standin::kCommandNext);
            else
                while (host.currentIndex() > 0) host.sendCommand(standin::kCommandPrevious);
            host.sendCommand(winamp::kCommandPlay);  // a random skin with the new song
            ++songChanges;
        }
        // VorizEzove's restart after an unknown skin, without waiting for its timer.
        if (plugin.state().vorizEzove.running()) {
            SendMessageA(main, WM_TIMER, app::kTimerVorizEzove, 0);
            ++restarts;
        }
        SendMessageA(main, kReloadMessage, 1, 0);
        ++reloads;
        SendMessageA(main, kReloadMessage, otherCodes[r % 3], 0);
        switch (r % 50) {
        case 25:
            host.setDoubleSize(false);
            break;
        case 30:
            host.setDoubleSize(true);
            break;
        case 35:
            host.setWindowShade(true);
            break;
        case 38:
            host.setWindowShade(false);
            break;
        default:
            break;
        }
        drainMessages();
        host.clearObservations();  // the host's own logs of requests and commands
    };
    // The same state at both samples: double size, unrolled, the first skin, the first song.
    auto settle = [&] {
        host.setDoubleSize(true);
        host.setWindowShade(false);
        while (host.currentIndex() > 0) host.sendCommand(standin::kCommandPrevious);
        host.applySkin(fingerprints[0].first);
        SendMessageA(main, kReloadMessage, 1, 0);
        testsupport::pumpMessages(100);
        drainMessages();
    };

    for (int r = 0; r < kWarmUpRounds; ++r) round(r);
    settle();
    Sample start = takeSample();
    long ticksAtStart = ticks, reloadsAtStart = reloads;
    DWORD began = GetTickCount();

    const int rounds = soakRounds();
    for (int r = 0; r < rounds; ++r) round(r);
    settle();
    Sample end = takeSample();
    DWORD took = GetTickCount() - began;

    std::printf(
        "soak: %ld display ticks, %ld reload requests of code 1, %ld song changes with random skins, "
        "%ld VorizEzove restarts in %lu ms\n",
        ticks - ticksAtStart, reloads - reloadsAtStart, songChanges, restarts, static_cast<unsigned long>(took));
    std::printf(
        "soak: plug-in GDI objects %ld -> %ld, host GDI objects %d -> %d, heap in use %lu -> %lu bytes, "
        "private memory %lu -> %lu bytes\n",
        start.pluginGdi, end.pluginGdi, start.hostGdi, end.hostGdi, static_cast<unsigned long>(start.heapBytes),
        static_cast<unsigned long>(end.heapBytes), static_cast<unsigned long>(start.privateBytes),
        static_cast<unsigned long>(end.privateBytes));

    EXPECT_GT(start.pluginGdi, 0);
    EXPECT_EQ(start.pluginGdi, end.pluginGdi);
    EXPECT_EQ(start.hostGdi, end.hostGdi);
    ASSERT_GT(start.heapBytes, 0u);
    EXPECT_LE(end.heapBytes, start.heapBytes + kHeapTolerance);
    ASSERT_GT(start.privateBytes, 0u);
    EXPECT_LE(end.privateBytes, start.privateBytes + kPrivateMemoryTolerance);
    EXPECT_GE(ticks - ticksAtStart, static_cast<long>(rounds) * kTicksPerRound);

    // Still working: the title follows the song, and the host keeps its suffix.
    EXPECT_EQ("1. " + host.playlist()[0].title, plugin.state().titleText);
    EXPECT_NE(std::string::npos, host.windowTitle().find(" - Winamp"));
    EXPECT_TRUE(boxes_.seen().empty());
    plugin.quit();
    EXPECT_EQ(0, handles::liveGdiObjects());
    host.shutdown();
}

}  // namespace
