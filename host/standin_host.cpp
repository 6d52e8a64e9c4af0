// The stand-in host's frame: its version, paths, start and shutdown, its windows and the
// plug-ins it loads as Winamp loads them.
#include "host/standin_internal.h"

#include <string.h>

#include <algorithm>

namespace standin {

using namespace internal;

namespace {

// The flag outlives the host object, so later hosts in the same process reuse the classes. It is
// set only when both exist; a retry after a half-finished attempt finds the first class present
// and accepts that.
bool registerClasses(HINSTANCE instance) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSA mainClass = {};
    mainClass.style = CS_DBLCLKS;
    mainClass.lpfnWndProc = StandInHost::mainWindowProc;
    mainClass.hInstance = instance;
    mainClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    mainClass.lpszClassName = winamp::kMainClass;
    WNDCLASSA playlistClass = mainClass;
    playlistClass.lpfnWndProc = StandInHost::playlistWindowProc;
    playlistClass.lpszClassName = winamp::kPlaylistClass;
    if (!RegisterClassA(&mainClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    if (!RegisterClassA(&playlistClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered = true;
    return true;
}

std::string moduleFileName() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // GetModuleFileNameA returns the buffer size when it had to cut the path, so a full buffer
    // counts as failure and gives an empty string, not a shortened path.
    if (length == 0 || length >= sizeof path) return std::string();
    return std::string(path, length);
}

}  // namespace

int versionFromEnvironment() {
    char text[32] = {};
    DWORD length = GetEnvironmentVariableA(kVersionVariable, text, sizeof text);
    // Zero means unset or empty; a value too long for the buffer returns the size it would need.
    // Both give the default.
    if (length == 0 || length >= sizeof text) return kDefaultVersion;
    char* end = nullptr;
    long value = strtol(text, &end, 16);
    // The whole text must be a number in range: "2003" and "0x2003" both give 0x2003, while "2.91"
    // stops at the dot and "91" is below 0x1000, so these give the default.
    if (end == text || *end != '\0' || value < 0x1000 || value > 0xFFFF) return kDefaultVersion;
    return static_cast<int>(value);
}

// The seed is read from the member, as the parameter has been moved from by then. This relies on
// options_ being declared before random_ in the class.
StandInHost::StandInHost(HostOptions options) : options_(std::move(options)), random_(options_.randomSeed) {}

StandInHost::~StandInHost() { shutdown(); }

std::string StandInHost::programDirectory() const {
    std::string path = moduleFileName();
    size_t slash = path.find_last_of('\\');
    // No trailing backslash: C:\Host\demo.exe gives C:\Host, and callers add their own separator.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string StandInHost::basePath() const {
    std::string path = moduleFileName();
    // Drops the extension with its dot, so C:\Host\demo.exe gives C:\Host\demo, to which iniPath
    // and playlistPath add theirs.
    return path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();
}

// The popup belongs to the menu in menuResource_, so callers must not destroy it or keep it beyond
// closeWindows.
HMENU StandInHost::mainMenu() const { return menuResource_ ? GetSubMenu(menuResource_.get(), 0) : nullptr; }

// The order matters: the ini is read before a skin is chosen, the size flags are set before
// createWindows uses them, and the main window exists before loadPlugins hands it to the plug-ins.
// A second call while running changes nothing.
bool StandInHost::start() {
    if (mainWindow_) return true;
    prepareIni();
    readIni();
    if (options_.randomSkinAsWinamp && randSkin_) currentSkin_ = chooseRandomSkin();
    playlist_ = options_.playlist;
    if (playlist_.empty() && options_.readPlaylistFile) readPlaylistFile();
    // An index past the end becomes the last entry, 7 of 3 entries giving 2. The empty list is
    // handled apart because std::clamp needs a lower bound that is not above the upper one.
    currentIndex_ =
        playlist_.empty() ? 0 : std::clamp(options_.currentIndex, 0, static_cast<int>(playlist_.size()) - 1);
    doubleSize_ = options_.doubleSize;
    windowShade_ = options_.windowShade;
    loadSkinPictures();
    if (!createWindows()) {
        shutdown();
        return false;
    }
    if (options_.skinBrowserOpenAtStart) openSkinBrowser();
    // Winamp's launch leaves the caption "Winamp x.y"; the tests' "[Stopped]" start is
    // set before or after the plug-ins' init.
    const bool songTitle = (options_.stoppedTitleAtStart || options_.songTitleBeforePlugins) && !playlist_.empty();
    if (songTitle && options_.songTitleBeforePlugins) updateTitle();
    if (options_.loadPlugins) loadPlugins();
    if (songTitle && !options_.songTitleBeforePlugins) updateTitle();
    return true;
}

void StandInHost::shutdown() {
    closeWindows();
    // A plug-in may still have its procedure on the windows until they are gone, so its
    // library is released only now.
    modules_.clear();
    // The descriptors in these records point into the libraries just released, so nothing may use
    // them between the two calls.
    plugins_.clear();
    removeUnpackFolder();
}

void StandInHost::closeWindows() {
    writeIniAtExit();
    // Plug-ins quit while the windows still exist, since the window handle they were given must
    // still be valid for their clean-up.
    quitPlugins();
    // Dialogs and the playlist editor go before the main window: it owns them, and destroying it
    // first would take them along and leave their handles stale.
    for (HWND* dialog : {&skinBrowser_, &preferences_, &fileInfo_, &jumpToFile_, &editEntry_})
        if (*dialog) DestroyWindow(*dialog);
    if (playlistWindow_) DestroyWindow(playlistWindow_);
    // The main menu leaves the system menu first, or the window's destruction would take
    // it along with the system menu.
    if (HMENU system = systemMenu()) RemoveMenu(system, 0, MF_BYPOSITION);
    if (mainWindow_) DestroyWindow(mainWindow_);
    playlistWindow_ = nullptr;
    mainWindow_ = nullptr;
    menuResource_.reset();
}

bool StandInHost::createWindows() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerClasses(instance)) return false;
    // The program's menu 101 when it carries the host resources; otherwise an equivalent
    // menu built here, so that a program without them still has the main menu.
    menuResource_.attach(LoadMenuA(instance, MAKEINTRESOURCEA(winamp::kMenuMain)));
    if (!menuResource_) {
        HMENU bar = CreateMenu();
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, winamp::kCommandAbout, "&Winamp...");
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(popup, MF_STRING, winamp::kCommandPlay, "&Play");
        AppendMenuA(popup, MF_STRING, winamp::kCommandPause, "P&ause");
        AppendMenuA(popup, MF_STRING, winamp::kCommandStop, "&Stop");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Winamp");
        // Only the bar is attached. The popup was added with MF_POPUP and is destroyed together
        // with it.
        menuResource_.attach(bar);
    }

    lastTitleSet_ = versionText(options_.version);
    // The last argument reaches the static window procedure as lpCreateParams, through which it
    // can find this object.
    mainWindow_ = CreateWindowExA(0, winamp::kMainClass, lastTitleSet_.c_str(), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                                  options_.x, options_.y, winamp::kMainWidth, winamp::kMainHeight, nullptr, nullptr,
                                  instance, this);
    if (!mainWindow_) return false;
    // Done after creation, because CreateWindowExA looks the class up under the instance that
    // registered it, and before any plug-in can ask for the instance.
    if (options_.windowInstance)
        SetWindowLongPtrA(mainWindow_, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(options_.windowInstance));
    resizeMainWindow();
    ShowWindow(mainWindow_, SW_SHOWNORMAL);
    if (options_.playlistEditor) {
        // Two window heights plus 4 pixels down, the editor stays clear of a double-size main
        // window. Failing to create it is not an error; playlistWindow_ just stays null.
        playlistWindow_ = CreateWindowExA(0, winamp::kPlaylistClass, "Winamp Playlist Editor", WS_POPUP, options_.x,
                                          options_.y + 2 * winamp::kMainHeight + 4, winamp::kMainWidth,
                                          winamp::kMainHeight, mainWindow_, nullptr, instance, this);
        if (playlistWindow_) ShowWindow(playlistWindow_, SW_SHOWNOACTIVATE);
    }
    SetActiveWindow(mainWindow_);
    SetTimer(mainWindow_, winamp::kTimerTitleTicker, kTickerPeriodMs, nullptr);
    if (options_.wallClock) {
        clockTicks_ = GetTickCount();
        SetTimer(mainWindow_, kClockTimer, 100, nullptr);
    }
    setCaption(versionText(options_.version));
    insertSystemMenu();
    UpdateWindow(mainWindow_);
    return true;
}

void StandInHost::insertSystemMenu() {
    HMENU system = systemMenu();
    HMENU menu = mainMenu();
    if (!system || !menu) return;
    // Position 0 is what closeWindows removes again, so the main menu must stay the first item.
    InsertMenuA(system, 0, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(menu), "Winamp");
    InsertMenuA(system, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

// FALSE asks for the window's own copy of the system menu, which may be changed; TRUE would reset
// it.
HMENU StandInHost::systemMenu() const { return mainWindow_ ? GetSystemMenu(mainWindow_, FALSE) : nullptr; }

void StandInHost::resizeMainWindow() {
    if (!mainWindow_) return;
    int scale = doubleSize_ ? 2 : 1;
    int height = windowShade_ ? winamp::kShadeHeight : winamp::kMainHeight;
    // Double size and window-shade combine: a shaded double-size window is twice the width by
    // twice the shade height. The position and z-order stay as they are.
    SetWindowPos(mainWindow_, nullptr, 0, 0, winamp::kMainWidth * scale, height * scale,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(mainWindow_, nullptr, FALSE);
}

void StandInHost::loadPlugins() {
    const std::string folder = programDirectory() + "\\Plugins\\";
    std::vector<std::string> names;
    forEachEntry((folder + "gen_*.dll").c_str(), [&](const WIN32_FIND_DATAA& found) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    });
    // Sorting by name makes the load order independent of the order in which the folder lists its
    // files.
    std::sort(names.begin(), names.end(), lessNoCase);

    for (const std::string& name : names) {
        PluginRecord record;
        record.fileName = name;
        // The library belongs to this pointer until it is moved into modules_, so a file without
        // an accepted descriptor is released at the end of its turn.
        auto module = std::make_unique<Module>(LoadLibraryA((folder + name).c_str()));
        if (!*module) {
            // A file that cannot be loaded is still recorded, with a null module and exported
            // false.
            plugins_.push_back(record);
            continue;
        }
        record.module = module->get();
        // Through a generic function pointer: FARPROC's own type does not match the entry's.
        auto entry = reinterpret_cast<winamp::GetPluginProc>(
            reinterpret_cast<void (*)()>(GetProcAddress(module->get(), winamp::kExportName)));
        winamp::GeneralPurposePlugin* descriptor = entry ? entry() : nullptr;
        record.exported = descriptor != nullptr;
        if (descriptor && descriptor->version == winamp::kPluginVersion) {
            record.descriptor = descriptor;
            // Parent and instance must be in the descriptor before init runs, as init may use
            // both.
            descriptor->parent = mainWindow_;
            descriptor->instance = module->get();
            record.parentGiven = descriptor->parent;
            record.instanceGiven = descriptor->instance;
            modules_.push_back(std::move(module));
            plugins_.push_back(record);
            // The record is stored before init, so the results go into the stored copy and not
            // into the local one. The reference holds only while nothing is added to plugins_.
            PluginRecord& kept = plugins_.back();
            if (descriptor->init) {
                kept.initCalled = true;
                kept.initResult = descriptor->init();
            }
            // Winamp 5 frees a library whose init declined at once and never calls its
            // quit; a 2.x host keeps it to the end.
            if (kept.initResult != 0 && reportsAtLeast(kVersionWinamp5)) {
                // Both pointers are cleared before the library goes. The null descriptor also
                // makes configurePlugin and quitPlugins pass over this record; pop_back releases
                // this very module, as it was the last one added.
                kept.descriptor = nullptr;
                kept.module = nullptr;
                kept.freedAfterDecline = true;
                modules_.pop_back();
            }
        } else {
            plugins_.push_back(record);  // the library is released again with `module`
            plugins_.back().module = nullptr;
        }
    }
}

void StandInHost::configurePlugin(size_t index) {
    // A bad index, a freed or rejected plug-in and one without a config function are ignored, so
    // configCalls counts real calls only.
    if (index >= plugins_.size() || !plugins_[index].descriptor || !plugins_[index].descriptor->config) return;
    ++plugins_[index].configCalls;
    plugins_[index].descriptor->config();
}

// Every plug-in that was handed its record and is still loaded gets quit, before 5.0
// also one whose init declined.
void StandInHost::quitPlugins() {
    for (PluginRecord& record : plugins_) {
        if (!record.descriptor || record.quitCalled) continue;
        // Marked before the call, so that closing the windows again, from within quit or by a
        // later shutdown, does not call it twice.
        record.quitCalled = true;
        if (record.descriptor->quit) record.descriptor->quit();
    }
}

}  // namespace standin
