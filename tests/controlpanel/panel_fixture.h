// Drives the control panel's real sheet without a user: a stand-in host window, a fake
// plug-in file beside the test program, and helpers for tabs, controls and buttons.
#ifndef GLYPHORA_TESTS_CONTROLPANEL_PANEL_FIXTURE_H
#define GLYPHORA_TESTS_CONTROLPANEL_PANEL_FIXTURE_H

#include "common/settings/settings_schema.h"
#include "controlpanel/property_sheet.h"
#include "tests/support/win_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace paneltest {

constexpr const char* kSettings = settings::kSettingsKey;
constexpr const char* kControlPanel = settings::kControlPanelKey;

// Tab positions of the full sheet.
enum Tab { kFontsTab, kDisplayTab, kExtendedTab, kPlayControlTab, kGeneralTab, kAboutTab };

// Texts in the Japanese ANSI code page from UTF-8 literals.
std::string sjis(const char* utf8);

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window of class "Winamp v1.x" that records reload requests and answers the
// position request with `positionMs`.
class StandInHost {
public:
    StandInHost();
    ~StandInHost();
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    std::vector<WPARAM> reloadCodes() const;
    void close();  // as if the host had quit
    int32_t positionMs = 0;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    std::vector<HostMessage> received_;
};

// Writes "Plugins\gen_orvi.dll" beside the test program and removes it again.
class FakePlugin {
public:
    explicit FakePlugin(const std::string& bytes);
    ~FakePlugin();
    FakePlugin(const FakePlugin&) = delete;
    FakePlugin& operator=(const FakePlugin&) = delete;
    const std::string& digest() const { return digest_; }
    void write(const std::string& bytes);
    void remove();

private:
    std::string path_;
    std::string digest_;
};

std::string md5Hex(const std::string& bytes);

// One test's sheet: clean registry, a stand-in host, a matching plug-in file.
class PanelTest : public ::testing::Test {
protected:
    PanelTest();
    ~PanelTest() override;

    // Builds the full sheet (the plug-in file matches) and opens it on `startPage`.
    HWND openSheet(UINT startPage = kFontsTab);
    HWND selectTab(int index);  // returns the page window
    int currentTab() const;
    std::string tabCaption(int index) const;
    int tabCount() const;
    void pressApply();
    void pressOk();
    bool applyEnabled() const;
    bool sheetClosed() const;  // after OK or Cancel

    // Controls of a page, as a user would change them.
    void click(HWND page, int id);
    void chooseListItem(HWND page, int id, int position);
    void chooseListText(HWND page, int id, const std::string& text);
    void typeText(HWND page, int id, const std::string& text);
    static std::string text(HWND page, int id);
    static std::string selectedText(HWND page, int id);
    static bool checked(HWND page, int id);
    static bool enabled(HWND page, int id);

    static DWORD dword(const char* name);         // 0xdeadbeef when absent
    static std::string string(const char* name);  // "<absent>" when absent
    static std::vector<std::string> settingNames();

    testsupport::CleanRegistry registry_;
    StandInHost host_;
    FakePlugin plugin_{"a plug-in built elsewhere, standing in for gen_orvi.dll"};
    std::unique_ptr<panel::CMyPropertySheet> sheet_;
    HWND sheetWindow_ = nullptr;
};

}  // namespace paneltest

#endif
