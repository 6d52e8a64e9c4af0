// The system checks of init under each reported Windows version and locale: run once on
// NT, once as Windows 95, once as Windows 98 and once with an English locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/standin_host.h"
#include "plugin/app/init_checks.h"
#include "plugin/core/settings.h"
#include "tests/support/in_process_plugin.h"
#include "tests/support/win_test_support.h"

using testsupport::CleanRegistry;
using testsupport::hostOptions;
using testsupport::MessageBoxWatcher;

namespace {

// The answer comes from the environment the test run is given, not from Windows. An unset variable
// counts as not English, and rfind at position 0 accepts only a leading "en": "en_US" passes, "EN"
// and "fr_en" do not.
bool englishLocale() {
    const char* locale = getenv("GLYPHORA_LOCALE");
    return locale && std::string(locale).rfind("en", 0) == 0;
}

bool windows9x() {
    std::string version = testsupport::requestedWindowsVersion();
    return version == "win95" || version == "win98";
}

// A process whose executable has the given file name, kept suspended while it lives.
class NamedProcess {
public:
    // Copies the running test executable under the wanted name, so that a real process has a path
    // ending in exactly that spelling. It is created suspended and not resumed, so it opens no
    // window and runs no tests.
    explicit NamedProcess(const std::string& fileName) {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        path_ = testsupport::tempPath(fileName.c_str());
        CopyFileA(self, path_.c_str(), FALSE);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        // The quotes keep a temp path with spaces in one piece. The string must be writable,
        // because CreateProcessA takes a non-const command line.
        std::string commandLine = "\"" + path_ + "\" --gtest_list_tests";
        started_ = CreateProcessA(path_.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                  nullptr, &startup, &info_) != 0;
    }
    // The order matters: Windows does not delete the file of a running program, and
    // TerminateProcess returns before the process is gone, hence the wait of up to five seconds.
    // The copy is deleted even when the process did not start.
    ~NamedProcess() {
        if (started_) {
            TerminateProcess(info_.hProcess, 0);
            WaitForSingleObject(info_.hProcess, 5000);
            CloseHandle(info_.hThread);
            CloseHandle(info_.hProcess);
        }
        DeleteFileA(path_.c_str());
    }
    bool started() const { return started_; }

private:
    std::string path_;
    // Holds handles to close only while started_ is true.
    PROCESS_INFORMATION info_ = {};
    bool started_ = false;
};

}  // namespace

TEST(InitChecks, LocaleAndPlatform) {
    CleanRegistry clean;
    // Watches before the plug-in is constructed, because the result of init and its message are
    // checked straight afterwards.
    MessageBoxWatcher boxes;
    standin::StandInHost host(hostOptions());
    ASSERT_TRUE(host.start());
    testsupport::InProcessPlugin plugin(host);
    if (englishLocale()) {
        // Init returns 1 when it declines to run and 0 when it accepts the host.
        EXPECT_EQ(1, plugin.initResult());
        ASSERT_EQ(1u, boxes.seen().size());
        EXPECT_EQ("Unsupported Operating System", boxes.seen()[0].text);
        EXPECT_EQ(testsupport::MessageBoxIcon::Exclamation, boxes.seen()[0].icon);
    } else {
        EXPECT_EQ(0, plugin.initResult());
        EXPECT_TRUE(boxes.seen().empty());
    }
}

TEST(InitChecks, CompatibleModeForcedOnWindows95Only) {
    if (englishLocale()) GTEST_SKIP() << "init declines on an English system";
    // Both stored values are needed to tell a forced setting from one that is merely read: Windows
    // 95 gives 1 for 0 and for 1, the other versions give back 0 and 1.
    for (DWORD stored : {0u, 1u}) {
        CleanRegistry clean;
        testsupport::setDword(settings::kSettingsKey, "Compatible", stored);
        standin::StandInHost host(hostOptions());
        ASSERT_TRUE(host.start());
        testsupport::InProcessPlugin plugin(host);
        ASSERT_EQ(0, plugin.initResult());
        int expected = testsupport::requestedWindowsVersion() == "win95" ? 1 : static_cast<int>(stored);
        EXPECT_EQ(expected, plugin.state().settings.Compatible) << "stored " << stored;
    }
}

TEST(InitChecks, ConflictingProcessFoundByCaseSensitiveTailOn9x) {
    if (englishLocale()) GTEST_SKIP() << "init declines on an English system";
    struct Case {
        const char* fileName;
        bool refused;
    } cases[] = {
        {"ZEPHRIN.EXE", true},
        {"zephrin.exe", false},
        {"MIRELLE.EXE", true},
    };
    for (const Case& c : cases) {
        CleanRegistry clean;
        // Lives for one round and must exist before the plug-in looks for it. Its destructor
        // clears the way for the next case: "ZEPHRIN.EXE" and "zephrin.exe" are one file to
        // Windows, and a copy still running could not be overwritten.
        NamedProcess other(c.fileName);
        ASSERT_TRUE(other.started()) << c.fileName;
        MessageBoxWatcher boxes;
        standin::StandInHost host(hostOptions());
        ASSERT_TRUE(host.start());
        testsupport::InProcessPlugin plugin(host);
        bool refused = windows9x() && c.refused;  // NT looks for a window instead
        EXPECT_EQ(refused ? 1 : 0, plugin.initResult()) << c.fileName;
        if (refused) {
            ASSERT_EQ(1u, boxes.seen().size());
            EXPECT_EQ(
                "Instance of Zephrin or Mirelle was detected!! You can't use this plug-in with them at the "
                "same time.",
                boxes.seen()[0].text);
        } else {
            EXPECT_TRUE(boxes.seen().empty()) << c.fileName;
        }
    }
}

TEST(InitChecks, HostMenuMustBeTheOriginal) {
    if (englishLocale()) GTEST_SKIP() << "init declines on an English system";
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string foreign = self;
    // Keeps the folder with its last backslash and swaps the file name: "C:\T\tests.exe" gives
    // "C:\T\foreign_menu.dll".
    foreign = foreign.substr(0, foreign.find_last_of('\\') + 1) + "foreign_menu.dll";
    // Loaded as data, the DLL offers its resources but none of its code runs.
    HMODULE foreignMenu = LoadLibraryExA(foreign.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, foreignMenu);
    struct Case {
        const char* label;
        HINSTANCE module;
        bool refused;
    } cases[] = {
        {"another program's menu 101", foreignMenu, true},
        {"a module without menu 101", GetModuleHandleA("kernel32.dll"), false},
    };
    for (const Case& c : cases) {
        CleanRegistry clean;
        MessageBoxWatcher boxes;
        standin::StandInHost host(hostOptions());
        ASSERT_TRUE(host.start());
        // The check is handed just the window, so changing the window's instance handle is how
        // each case gives it another module. It is called directly here, after the host has
        // started normally.
        SetWindowLongPtrA(host.mainWindow(), GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(c.module));
        bool forced = false;
        EXPECT_EQ(!c.refused, app::passesHostChecks(host.mainWindow(), &forced)) << c.label;
        if (c.refused) {
            ASSERT_EQ(1u, boxes.seen().size());
            EXPECT_EQ("Please use original version of winamp.exe", boxes.seen()[0].text);
        }
        // Puts the test executable's own module back while the window still exists, so the host
        // does not shut down with the case's module in place.
        SetWindowLongPtrA(host.mainWindow(), GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr)));
    }
    // Freed only after the loop, when no window refers to it any more.
    FreeLibrary(foreignMenu);
}

TEST(InitChecks, PathTailMatchIsCaseSensitive) {
    EXPECT_TRUE(app::pathEndsWith("C:\\Tools\\ZEPHRIN.EXE", "ZEPHRIN.EXE"));
    EXPECT_TRUE(app::pathEndsWith("ZEPHRIN.EXE", "ZEPHRIN.EXE"));
    EXPECT_FALSE(app::pathEndsWith("C:\\Tools\\Zephrin.exe", "ZEPHRIN.EXE"));
    // A path shorter than the tail (3 characters against 11) must give false, even though the tail
    // itself ends in "EXE".
    EXPECT_FALSE(app::pathEndsWith("EXE", "ZEPHRIN.EXE"));
}

namespace {
// A file-level variable because the query is a plain function, which cannot capture the case being
// tested.
UINT codePage = 932;
UINT WINAPI scriptedCodePage() { return codePage; }
}  // namespace

// Windows 10's UTF-8 option: the plug-in still starts and says once why Japanese titles
// come out garbled; at 932 it says nothing.
TEST(InitChecks, Utf8CodePageIsToldOnceAndThePluginRuns) {
    if (englishLocale()) GTEST_SKIP() << "init declines on an English system";
    struct Case {
        UINT codePage;
        size_t boxes;
    } cases[] = {{65001, 1}, {932, 0}};
    // Replaces the code page query for the whole process, so it is set before any plug-in starts
    // and taken out again at the end; otherwise later tests would still get the last scripted
    // value.
    app::setCodePageQuery(scriptedCodePage);
    for (const Case& c : cases) {
        // Set before the plug-in is constructed, since init asks for the code page.
        codePage = c.codePage;
        CleanRegistry clean;
        MessageBoxWatcher boxes;
        standin::StandInHost host(hostOptions());
        ASSERT_TRUE(host.start());
        testsupport::InProcessPlugin plugin(host);
        // Zero for both code pages: the message is a notice, not a refusal as in the other checks.
        EXPECT_EQ(0, plugin.initResult()) << c.codePage;
        ASSERT_EQ(c.boxes, boxes.seen().size()) << c.codePage;
        if (c.boxes) {
            // rfind at position 0 demands that the text begins with this sentence, while the find
            // below accepts its phrase anywhere, so the wording between them is free to change.
            EXPECT_EQ(0u, boxes.seen()[0].text.rfind("The system code page is UTF-8 (65001).", 0));
            EXPECT_NE(std::string::npos, boxes.seen()[0].text.find("Beta: Use Unicode UTF-8"));
            EXPECT_EQ(testsupport::MessageBoxIcon::Information, boxes.seen()[0].icon);
            EXPECT_EQ(host.mainWindow(), boxes.seen()[0].owner);
        }
    }
    app::setCodePageQuery(nullptr);
}
