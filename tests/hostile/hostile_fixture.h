// Shared by the hostile-input tests: a stand-in host with the plug-in linked in and
// started, a session that drives every path a hostile value can reach (display ticks,
// reload requests, size and window-shade toggles, song changes), and registry helpers
// for values of any type.
#ifndef GLYPHORA_TESTS_HOSTILE_HOSTILE_FIXTURE_H
#define GLYPHORA_TESTS_HOSTILE_HOSTILE_FIXTURE_H

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/settings/settings_schema.h"
#include "host/standin_host.h"
#include "tests/support/in_process_plugin.h"
#include "tests/support/win_test_support.h"

namespace hostile {

constexpr const char* kSettings = settings::kSettingsKey;
constexpr UINT kReloadMessage = settings::kReloadMessage;

using testsupport::tempFolder;
// A file of the source tree by its path relative to the tree (Wine sees it on Z:).
std::string sourcePath(const char* relative);
// The names of the files in a folder, sorted.
std::vector<std::string> filesIn(const std::string& folder);
bool readFile(const std::string& path, std::string& bytes);
bool writeFile(const std::string& path, const std::string& bytes);

// A value of any type and size under the settings key.
void setValue(const char* name, DWORD type, const void* data, DWORD size);
void setDwordValue(const char* name, DWORD value);

// Dispatches what is queued without waiting.
void drainMessages();

// Three long songs, a host that loads no plug-ins, the given skins folder and skin.
standin::HostOptions sessionOptions(const std::string& skinsDirectory, const std::string& skin);

class Session {
public:
    explicit Session(const standin::HostOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return plugin_ && plugin_->initResult() == 0; }
    standin::StandInHost& host() { return *host_; }
    app::PluginState& state() { return plugin_->state(); }
    HWND main() const { return host_->mainWindow(); }

    // Plays, then runs `ticks` display ticks (sent directly) with the clock moving, the
    // reload requests 1, 2, 3 and 8, both sizes, the window shade and two song changes.
    void exercise(int ticks = 40);

private:
    std::unique_ptr<standin::StandInHost> host_;
    std::unique_ptr<testsupport::InProcessPlugin> plugin_;
};

}  // namespace hostile

#endif
