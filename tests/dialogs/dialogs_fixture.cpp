#include "tests/dialogs/dialogs_fixture.h"

#include <cstdio>

#include "host/id3v1.h"
#include "host/skingen/skin_generator.h"
#include "tests/support/temp_dir.h"

namespace dialogtest {

using testsupport::pumpMessages;
using testsupport::pumpUntil;

std::string programDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string text(path);
    return text.substr(0, text.find_last_of('\\'));
}

// The tree is removed first, so files from a run that ended without its destructor do not remain.
ScratchDir::ScratchDir(const std::string& name) : path_(programDirectory() + "\\" + name) {
    removeTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchDir::~ScratchDir() { removeTree(path_); }

void writeMediaFile(const std::string& path, int genre) {
    if (FILE* file = fopen(path.c_str(), "wb")) {
        // The mask keeps the filler below 0x80, so it has no 0xFF byte, with which an MPEG frame
        // header starts.
        for (int i = 0; i < 300; ++i) fputc(i & 0x7f, file);
        fclose(file);
    }
    if (genre < 0) return;
    standin::Id3v1Tag tag;
    tag.title = "Song";
    tag.genre = genre;
    standin::writeId3v1(path, tag);
}

// The key goes to whichever window has the keyboard focus, so callers set the focus first.
void pressKey(BYTE virtualKey) {
    keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0)), 0, 0);
    keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0)), KEYEVENTF_KEYUP, 0);
    pumpMessages(60);
}

namespace {

// Values not written here stay absent, so the plug-in uses its defaults for them.
void writeSettings(const PluginSettings& s) {
    testsupport::setDword(kSettingsKey, "RandomSkinTracer", static_cast<DWORD>(s.randomSkinTracer));
    testsupport::setDword(kSettingsKey, "WritePlEdit", static_cast<DWORD>(s.writePlEdit));
    testsupport::setDword(kSettingsKey, "EnhancedID3Tag", static_cast<DWORD>(s.enhancedId3Tag));
    testsupport::setDword(kSettingsKey, "DialogFontDisable", static_cast<DWORD>(s.dialogFontDisable));
    testsupport::setDword(kSettingsKey, "SkinTimer", static_cast<DWORD>(s.skinTimer));
    testsupport::setString(kSettingsKey, "FontFaceDlg", s.fontFaceDlg.c_str());
}

}  // namespace

HostExtras skinBrowserHost() {
    HostExtras extras;
    if (extras.version > standin::kLastSkinBrowserVersion) extras.version = standin::kLastSkinBrowserVersion;
    return extras;
}

PluginHost::PluginHost(const PluginSettings& settings, std::vector<standin::PlaylistEntry> playlist,
                       const HostExtras& extras)
    : skins_("dialog-skins") {
    writeSettings(settings);
    skingen::writeStandardSkins(skins_.path());
    standin::HostOptions options;
    options.skinDir = skins_.path();
    options.skin = "";
    options.playlist = std::move(playlist);
    options.showPlaylistNumber = extras.showPlaylistNumber;
    options.skinBrowserOpenAtStart = extras.skinBrowserOpenAtStart;
    options.version = extras.version;
    if (options.playlist.empty()) options.playlist = {{"Alpha Song", "C:\\Music\\alpha.mp3", 200}};
    host_.reset(new standin::StandInHost(options));
    {
        // Any message box during start-up makes started() false. The pump before the check lets a
        // late box appear.
        testsupport::MessageBoxWatcher startUpBoxes;
        started_ = host_->start();
        pumpMessages(100);
        started_ = started_ && startUpBoxes.seen().empty();
    }
}

std::unique_ptr<testsupport::MessageBoxWatcher> PluginHost::watchBoxes() {
    return std::unique_ptr<testsupport::MessageBoxWatcher>(new testsupport::MessageBoxWatcher);
}

PluginHost::~PluginHost() {
    // The host goes first; the skins folder and the registry are cleaned afterwards, when the
    // members are destroyed in reverse order.
    host_->shutdown();
    pumpMessages(50);
    host_.reset();
}

HWND PluginHost::openSkinBrowser() {
    HWND dialog = host_->openSkinBrowser();
    // The wait's result is dropped: after 3 seconds the dialog is returned even without the new
    // title, so callers compare the title themselves.
    pumpUntil([&] { return windowTitle(dialog) == kHookedTitle; }, 3000);
    return dialog;
}

HWND PluginHost::skinList() const { return GetDlgItem(host_->skinBrowser(), 1122); }

void PluginHost::selectSkinItem(int index) {
    HWND list = skinList();
    SetFocus(list);
    // Moves down only, and waits for each key to take effect before the next. With nothing
    // selected LB_GETCURSEL gives LB_ERR, -1, so even item 0 takes a key press.
    while (static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)) < index) {
        int before = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        pressKey(VK_DOWN);
        if (!pumpUntil([&] { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)) != before; }, 2000))
            return;
    }
}

std::string windowTitle(HWND window) {
    char text[2048] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string listItem(HWND list, int index) {
    char text[1024] = {};
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_GETTEXT takes no buffer size, so the length is checked first. It excludes the null: 1023
    // characters fit, 1024 do not.
    if (length == LB_ERR || length >= static_cast<LRESULT>(sizeof text)) return std::string();
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

std::map<std::string, std::string> storedSkins() {
    std::map<std::string, std::string> stored;
    char path[256];
    snprintf(path, sizeof path, "Software\\Kestovan\\Glyphora Plug-In\\Skins\\%d", screenBitsPerPixel());
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return stored;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // RegEnumValueA overwrites both sizes with what it returned, so they are set again for
        // each value. One byte of data is held back to remain zero.
        DWORD nameSize = sizeof name;
        char data[300] = {};
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) !=
            ERROR_SUCCESS)
            break;
        stored[name] = data;  // the buffer is zero-filled, whatever terminator was stored
    }
    RegCloseKey(key);
    return stored;
}

std::string playlistEditorFont(const std::string& folder) {
    char text[256] = {};
    GetPrivateProfileStringA("Text", "Font", "", text, sizeof text, (folder + "\\pledit.txt").c_str());
    return text;
}

namespace {
WindowCounter* activeCounter = nullptr;
}

WindowCounter::WindowCounter(HWND window) : window_(window) {
    // Set before the procedure is installed: without a counter, proc would hand messages to
    // DefWindowProcA and past the window's own procedure.
    activeCounter = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowCounter::proc)));
}

WindowCounter::~WindowCounter() {
    // The procedures behind may have been put back already, cutting this one out.
    if (IsWindow(window_) &&
        GetWindowLongPtrA(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WindowCounter::proc))
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    if (activeCounter == this) activeCounter = nullptr;
}

int WindowCounter::timers(UINT_PTR id) const {
    auto found = timers_.find(id);
    return found == timers_.end() ? 0 : found->second;
}

int WindowCounter::keysDown(WPARAM key) const {
    auto found = keysDown_.find(key);
    return found == keysDown_.end() ? 0 : found->second;
}

LRESULT CALLBACK WindowCounter::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowCounter* counter = activeCounter;
    if (!counter) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_TIMER) ++counter->timers_[wParam];
    if (message == WM_KEYDOWN) ++counter->keysDown_[wParam];
    return CallWindowProcA(counter->previous_, window, message, wParam, lParam);
}

}  // namespace dialogtest
