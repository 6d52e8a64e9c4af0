/*
 * Drives the real property sheet inside the test process and reads back what it shows and what it
 * stores in the registry. A hidden window poses as the host and collects messages, while a dummy
 * plug-in file supplies the digest that the sheet is told to expect. openSheet() has to run first,
 * since the tab, button and page helpers depend on the window it creates. Actions reach the
 * controls as window messages, mostly followed by a short pump so that posted work is finished
 * before a test checks the outcome.
 */
#include "tests/controlpanel/panel_fixture.h"

#include "common/md5/md5.h"
#include "controlpanel/panel_support.h"

#include <commctrl.h>

namespace paneltest {

namespace {

constexpr int kApplyButton = 0x3021;  // the sheet's own Apply button
// The static window procedure receives no object and finds its host here. Only one StandInHost may
// live at a time: a second would take over the pointer, and destroying either would clear it.
StandInHost* activeHost = nullptr;

std::string testProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The trailing backslash is kept, so "C:\t\a.exe" gives "C:\t\" and callers can append a name
    // directly. Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.rfind('\\') + 1);
}

}  // namespace

std::string sjis(const char* utf8) { return panel::ansiFromUtf8(utf8).c_str(); }

std::string md5Hex(const std::string& bytes) {
    Md5Context context;
    unsigned char digest[16];
    md5Init(&context);
    md5Update(&context, bytes.data(), static_cast<uint32_t>(bytes.size()));
    md5Final(&context, digest);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        // High half first: byte 0x3f becomes "3f", and 16 bytes make 32 lower-case digits.
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

StandInHost::StandInHost() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Winamp v1.x";
    // The class stays registered for the life of the process, so from the second fixture on this
    // call fails and the earlier registration serves.
    RegisterClassA(&windowClass);
    // Set before the window exists, because CreateWindowA already calls windowProc while it runs.
    activeHost = this;
    window_ = CreateWindowA("Winamp v1.x", "Winamp 2.91", WS_POPUP, 0, 0, 275, 116, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
}

StandInHost::~StandInHost() {
    // The window goes while activeHost is still valid. close() clears its handle, so a test may
    // close the host early and this second call does nothing.
    close();
    activeHost = nullptr;
}

void StandInHost::close() {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
}

std::vector<WPARAM> StandInHost::reloadCodes() const {
    std::vector<WPARAM> codes;
    // Position requests are recorded too, so they are filtered out here; the codes keep their
    // order of arrival.
    for (const HostMessage& message : received_)
        if (message.message == settings::kReloadMessage) codes.push_back(message.wParam);
    return codes;
}

LRESULT CALLBACK StandInHost::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (activeHost && (message == settings::kReloadMessage || message == WM_USER)) {
        activeHost->received_.push_back({message, wParam, lParam});
        // The answer is in milliseconds and keeps its sign, so a test can report -1. Other
        // recorded messages get 0.
        if (message == WM_USER && wParam == 0 && lParam == 105) return activeHost->positionMs;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

FakePlugin::FakePlugin(const std::string& bytes) {
    std::string folder = testProgramFolder() + "Plugins";
    // Fails when the folder is left from an earlier test, which is fine: the folder is never
    // removed, only the file.
    CreateDirectoryA(folder.c_str(), nullptr);
    path_ = folder + "\\gen_orvi.dll";
    write(bytes);
}

void FakePlugin::remove() { DeleteFileA(path_.c_str()); }

void FakePlugin::write(const std::string& bytes) {
    // Taken from the bytes in memory, so digest() follows each rewrite, and a sheet opened
    // afterwards expects the new content.
    digest_ = md5Hex(bytes);
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

FakePlugin::~FakePlugin() { remove(); }

PanelTest::PanelTest() = default;

PanelTest::~PanelTest() {
    // The sheet would go before the host anyway as members are destroyed, but the pump has to run
    // in between, while the host window and the plug-in file still exist.
    sheet_.reset();
    testsupport::pumpMessages(20);
}

HWND PanelTest::openSheet(UINT startPage) {
    panel::BuildCheckEnvironment environment;
    environment.expectedDigest = plugin_.digest().c_str();
    sheet_.reset(new panel::CMyPropertySheet(environment));
    sheet_->setStartPage(startPage);
    sheetWindow_ = sheet_->createModeless();
    testsupport::pumpMessages(20);
    return sheetWindow_;
}

HWND PanelTest::selectTab(int index) {
    PropSheet_SetCurSel(sheetWindow_, nullptr, index);
    testsupport::pumpMessages(10);
    // A page's window is created when the page is first shown, so its handle is read only after
    // the switch.
    return PropSheet_GetCurrentPageHwnd(sheetWindow_);
}

int PanelTest::currentTab() const {
    return static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheetWindow_), TCM_GETCURSEL, 0, 0));
}

int PanelTest::tabCount() const {
    return static_cast<int>(SendMessageA(PropSheet_GetTabControl(sheetWindow_), TCM_GETITEMCOUNT, 0, 0));
}

std::string PanelTest::tabCaption(int index) const {
    char caption[128] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    SendMessageA(PropSheet_GetTabControl(sheetWindow_), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return caption;
}

void PanelTest::pressApply() {
    PropSheet_PressButton(sheetWindow_, PSBTN_APPLYNOW);
    testsupport::pumpMessages(10);
}

void PanelTest::pressOk() {
    PropSheet_PressButton(sheetWindow_, PSBTN_OK);
    testsupport::pumpMessages(10);
}

bool PanelTest::applyEnabled() const { return IsWindowEnabled(GetDlgItem(sheetWindow_, kApplyButton)) != FALSE; }

// A modeless sheet keeps its window after OK or Cancel; a null current page is how it signals that
// it is done.
bool PanelTest::sheetClosed() const { return PropSheet_GetCurrentPageHwnd(sheetWindow_) == nullptr; }

void PanelTest::click(HWND page, int id) {
    SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0);
    testsupport::pumpMessages(5);
}

void PanelTest::chooseListItem(HWND page, int id, int position) {
    HWND list = GetDlgItem(page, id);
    SendMessageA(list, CB_SETCURSEL, position, 0);
    // CB_SETCURSEL sends no notification, so the page would miss the change without this
    // CBN_SELCHANGE.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void PanelTest::chooseListText(HWND page, int id, const std::string& text) {
    HWND list = GetDlgItem(page, id);
    LRESULT position =
        SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    // A failed assertion leaves only this helper; the calling test goes on with the old selection.
    ASSERT_NE(CB_ERR, position) << "no item " << text << " in list " << id;
    chooseListItem(page, id, static_cast<int>(position));
}

// Setting the text makes a single-line edit send EN_CHANGE, so the page reacts as it does to
// typing.
void PanelTest::typeText(HWND page, int id, const std::string& text) { SetDlgItemTextA(page, id, text.c_str()); }

std::string PanelTest::text(HWND page, int id) {
    char buffer[512] = {};
    GetDlgItemTextA(page, id, buffer, sizeof buffer);
    return buffer;
}

std::string PanelTest::selectedText(HWND page, int id) {
    HWND list = GetDlgItem(page, id);
    LRESULT position = SendMessageA(list, CB_GETCURSEL, 0, 0);
    if (position == CB_ERR) return "<none>";
    char buffer[128] = {};
    SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

bool PanelTest::checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

bool PanelTest::enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }

DWORD PanelTest::dword(const char* name) {
    // A marker other than 0 lets tests tell an absent value from a stored 0.
    DWORD value = 0xdeadbeef;
    if (!testsupport::readDword(kSettings, name, &value)) return 0xdeadbeef;
    return value;
}

std::string PanelTest::string(const char* name) {
    std::string value;
    if (!testsupport::readString(kSettings, name, &value)) return "<absent>";
    return value;
}

std::vector<std::string> PanelTest::settingNames() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // RegEnumValueA overwrites this with the length of the name found, so it is reset each
        // round; otherwise a longer name after a short one would end the loop early.
        DWORD length = sizeof name;
        if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}

}  // namespace paneltest
