#include "host/standin_host.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "host/skin_archive.h"
#include "host/skingen/glyph_font.h"
#include "host/skingen/skin_generator.h"

namespace standin {

namespace {

constexpr const char* kWinampSection = "Winamp";
constexpr const char* kOutputSection = "waveOut Output Driver";

StandInHost* hostOf(HWND window) { return reinterpret_cast<StandInHost*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void attachHost(HWND window, LPARAM createParams) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(createParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

bool registerClasses(HINSTANCE instance) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSA mainClass = {};
    mainClass.style = CS_DBLCLKS;
    mainClass.lpfnWndProc = StandInHost::mainWindowProc;
    mainClass.hInstance = instance;
    mainClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    mainClass.lpszClassName = host::kMainClass;
    WNDCLASSA playlistClass = mainClass;
    playlistClass.lpfnWndProc = StandInHost::playlistWindowProc;
    playlistClass.lpszClassName = host::kPlaylistClass;
    if (!RegisterClassA(&mainClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    if (!RegisterClassA(&playlistClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered = true;
    return true;
}

std::string moduleFileName() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return std::string();
    return std::string(path, length);
}

// A bitmap handle's pixels, top row first, as COLORREF values.
RgbImage pixelsOf(HBITMAP bitmap) {
    RgbImage image;
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return image;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> bgrx(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    WindowDc screen(nullptr);
    int rows =
        GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(info.bmHeight), bgrx.data(), &header, DIB_RGB_COLORS);
    if (rows != info.bmHeight) return image;
    image.width = info.bmWidth;
    image.height = info.bmHeight;
    image.pixels.resize(bgrx.size());
    for (size_t i = 0; i < bgrx.size(); ++i) {
        uint32_t v = bgrx[i];
        image.pixels[i] = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    }
    return image;
}

// Whether the pixel data a header announces lies within the file, so that GDI never
// reads past the end of a truncated one.
bool pixelDataFits(const BITMAPINFO* info, size_t available) {
    long long width = 0, height = 0, bits = 0;
    DWORD compression = BI_RGB, sizeImage = 0;
    if (info->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
        auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(info);
        width = core->bcWidth;
        height = core->bcHeight;
        bits = core->bcBitCount;
    } else if (info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER)) {
        width = info->bmiHeader.biWidth;
        height =
            info->bmiHeader.biHeight < 0 ? -static_cast<long long>(info->bmiHeader.biHeight) : info->bmiHeader.biHeight;
        bits = info->bmiHeader.biBitCount;
        compression = info->bmiHeader.biCompression;
        sizeImage = info->bmiHeader.biSizeImage;
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    if (compression == BI_RLE8 || compression == BI_RLE4) return sizeImage != 0 && sizeImage <= available;
    long long stride = (width * bits + 31) / 32 * 4;
    return stride * height <= static_cast<long long>(available);
}

// The skin file's own headers and pixels handed to GDI, which converts every BMP form
// (core or info header, 1 to 32 bits, RLE, either row order); LoadImageA under Wine
// turns top-down files black, so it is only the fallback.
RgbImage loadBitmapFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        unsigned char chunk[4096];
        size_t read = 0;
        while ((read = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + read);
        fclose(file);
    }
    const size_t fileHeader = sizeof(BITMAPFILEHEADER);
    if (bytes.size() > fileHeader + sizeof(BITMAPCOREHEADER) && bytes[0] == 'B' && bytes[1] == 'M') {
        BITMAPFILEHEADER header;
        memcpy(&header, bytes.data(), sizeof header);
        DWORD infoSize = 0;
        memcpy(&infoSize, bytes.data() + fileHeader, sizeof infoSize);
        if (header.bfOffBits < bytes.size() && fileHeader + infoSize <= header.bfOffBits) {
            // The colour table follows the header inside `bytes`; copy the header part to
            // an aligned BITMAPINFO-sized buffer together with it.
            std::vector<uint32_t> info((header.bfOffBits - fileHeader + 3) / 4 + 1, 0);
            memcpy(info.data(), bytes.data() + fileHeader, header.bfOffBits - fileHeader);
            auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
            if (!pixelDataFits(bitmapInfo, bytes.size() - header.bfOffBits)) return RgbImage();
            WindowDc screen(nullptr);
            Bitmap bitmap(CreateDIBitmap(screen.get(), &bitmapInfo->bmiHeader, CBM_INIT,
                                         bytes.data() + header.bfOffBits, bitmapInfo, DIB_RGB_COLORS));
            RgbImage image = pixelsOf(bitmap.get());
            if (image.width > 0) return image;
        }
    }
    Bitmap bitmap(static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    return pixelsOf(bitmap.get());
}

bool fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool lessNoCase(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; }

std::string versionText(int version) {
    char text[32];
    snprintf(text, sizeof text, "Winamp %x.%02x", (version >> 12) & 0xF, version & 0xFF);
    return text;
}

// The time display's click area in window-shade mode (Ui.cpp:187-189), at normal size.
constexpr ClickArea kShadeTimeClickArea = {129, 3, 157, 9};

}  // namespace

int versionFromEnvironment() {
    char text[32] = {};
    DWORD length = GetEnvironmentVariableA(kVersionVariable, text, sizeof text);
    if (length == 0 || length >= sizeof text) return kDefaultVersion;
    char* end = nullptr;
    long value = strtol(text, &end, 16);
    if (end == text || *end != '\0' || value < 0x1000 || value > 0xFFFF) return kDefaultVersion;
    return static_cast<int>(value);
}

StandInHost::StandInHost(HostOptions options) : options_(std::move(options)), random_(options_.randomSeed) {}

StandInHost::~StandInHost() { shutdown(); }

std::string StandInHost::programDirectory() const {
    std::string path = moduleFileName();
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string StandInHost::basePath() const {
    std::string path = moduleFileName();
    return path.size() > 4 ? path.substr(0, path.size() - 4) : std::string();
}

HMENU StandInHost::mainMenu() const { return menuResource_ ? GetSubMenu(menuResource_.get(), 0) : nullptr; }

bool StandInHost::start() {
    if (mainWindow_) return true;
    prepareIni();
    readIni();
    if (options_.randomSkinAsWinamp && randSkin_) currentSkin_ = chooseRandomSkin();
    playlist_ = options_.playlist;
    if (playlist_.empty() && options_.readPlaylistFile) readPlaylistFile();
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
    // The current entry's title comes after the plug-ins have started.
    const bool songTitle = !options_.bareStartTitle && !playlist_.empty();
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
    plugins_.clear();
    removeUnpackFolder();
}

void StandInHost::closeWindows() {
    writeIniAtExit();
    quitPlugins();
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

// ---------------------------------------------------------------------------------------
// Settings and files

void StandInHost::prepareIni() {
    if (options_.resetIni) DeleteFileA(iniPath().c_str());
    if (options_.skin) writeIniString(kWinampSection, "skin", *options_.skin);
    if (options_.showPlaylistNumber) writeIniInt(kWinampSection, "shownumsinpl", *options_.showPlaylistNumber ? 1 : 0);
    if (options_.skinDir) writeIniString(kWinampSection, "SkinDir", *options_.skinDir);
    if (options_.timeLeftMode) writeIniInt(kWinampSection, "timeleftmode", *options_.timeLeftMode);
    if (options_.randSkin) writeIniInt(kWinampSection, "randskin", *options_.randSkin);
    if (options_.bufferLengthMs) writeIniInt(kOutputSection, "config_bufferlength_ms", *options_.bufferLengthMs);
}

void StandInHost::readIni() {
    const std::string ini = iniPath();
    char text[MAX_PATH] = {};
    GetPrivateProfileStringA(kWinampSection, "skin", "", text, sizeof text, ini.c_str());
    currentSkin_ = text;
    const std::string defaultSkins = programDirectory() + "\\Skins";
    GetPrivateProfileStringA(kWinampSection, "SkinDir", defaultSkins.c_str(), text, sizeof text, ini.c_str());
    skinsDirectory_ = text;
    timeLeftMode_ = static_cast<int>(GetPrivateProfileIntA(kWinampSection, "timeleftmode", 0, ini.c_str()));
    randSkin_ = static_cast<int>(GetPrivateProfileIntA(kWinampSection, "randskin", 0, ini.c_str()));
    showPlaylistNumber_ = GetPrivateProfileIntA(kWinampSection, "shownumsinpl", 1, ini.c_str()) != 0;
    bufferLengthMs_ = static_cast<int>(
        GetPrivateProfileIntA(kOutputSection, "config_bufferlength_ms", kDefaultBufferLengthMs, ini.c_str()));
}

// What Winamp keeps in memory while it runs goes to the ini when it exits.
void StandInHost::writeIniAtExit() const {
    if (!mainWindow_) return;
    writeIniString(kWinampSection, "skin", currentSkin_);
    writeIniInt(kWinampSection, "timeleftmode", timeLeftMode_);
}

void StandInHost::writeIniString(const char* section, const char* key, const std::string& value) const {
    WritePrivateProfileStringA(section, key, value.c_str(), iniPath().c_str());
}

void StandInHost::writeIniInt(const char* section, const char* key, int value) const {
    writeIniString(section, key, std::to_string(value));
}

// One path per line; from 2.50 on extended M3U: a "#EXTM3U" line first and an
// "#EXTINF:seconds,title" line before each entry whose details the host has read (here:
// every entry with a title), the others bare. Text mode, so every line ends in CR LF.
bool StandInHost::writePlaylistFile() const {
    FILE* file = fopen(playlistPath().c_str(), "wb");
    if (!file) return false;
    const bool extended = reportsAtLeast(kVersionExtendedM3u);
    bool ok = !extended || fprintf(file, "#EXTM3U\r\n") >= 0;
    for (const PlaylistEntry& entry : playlist_) {
        if (extended && !entry.title.empty())
            ok = fprintf(file, "#EXTINF:%d,%s\r\n", entry.lengthSeconds, entry.title.c_str()) >= 0 && ok;
        ok = fprintf(file, "%s\r\n", entry.path.c_str()) >= 0 && ok;
    }
    return fclose(file) == 0 && ok;
}

// Paths one per line; an "#EXTINF:seconds,title" line in front of a path names it.
void StandInHost::readPlaylistFile() {
    FILE* file = fopen(playlistPath().c_str(), "rb");
    if (!file) return;
    char line[1024];
    PlaylistEntry pending;
    bool havePending = false;
    while (fgets(line, sizeof line, file)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (text.empty() || text == "#EXTM3U") continue;
        if (text.compare(0, 8, "#EXTINF:") == 0) {
            size_t comma = text.find(',');
            pending.lengthSeconds = atoi(text.c_str() + 8);
            pending.title = comma == std::string::npos ? std::string() : text.substr(comma + 1);
            havePending = true;
            continue;
        }
        PlaylistEntry entry = havePending ? pending : PlaylistEntry();
        entry.path = text;
        if (entry.title.empty()) {
            size_t slash = text.find_last_of("\\/");
            std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
            size_t dot = name.find_last_of('.');
            entry.title = dot == std::string::npos ? name : name.substr(0, dot);
        }
        playlist_.push_back(entry);
        pending = PlaylistEntry();
        havePending = false;
    }
    fclose(file);
}

// ---------------------------------------------------------------------------------------
// Windows and plug-ins

bool StandInHost::createWindows() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registerClasses(instance)) return false;
    // The program's menu 101 when it carries the host resources; otherwise an equivalent
    // menu built here, so that a program without them still has the main menu.
    menuResource_.attach(LoadMenuA(instance, MAKEINTRESOURCEA(host::kMenuMain)));
    if (!menuResource_) {
        HMENU bar = CreateMenu();
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, host::kCommandAbout, "&Winamp...");
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(popup, MF_STRING, host::kCommandPlay, "&Play");
        AppendMenuA(popup, MF_STRING, host::kCommandPause, "P&ause");
        AppendMenuA(popup, MF_STRING, host::kCommandStop, "&Stop");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Winamp");
        menuResource_.attach(bar);
    }

    lastTitleSet_ = versionText(options_.version);
    mainWindow_ = CreateWindowExA(0, host::kMainClass, lastTitleSet_.c_str(), WS_POPUP | WS_SYSMENU, options_.x,
                                  options_.y, host::kMainWidth, host::kMainHeight, nullptr, nullptr, instance, this);
    if (!mainWindow_) return false;
    if (options_.windowInstance)
        SetWindowLongPtrA(mainWindow_, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(options_.windowInstance));
    resizeMainWindow();
    ShowWindow(mainWindow_, SW_SHOWNORMAL);
    if (options_.playlistEditor) {
        playlistWindow_ = CreateWindowExA(0, host::kPlaylistClass, "Winamp Playlist Editor", WS_POPUP, options_.x,
                                          options_.y + 2 * host::kMainHeight + 4, host::kMainWidth, host::kMainHeight,
                                          mainWindow_, nullptr, instance, this);
        if (playlistWindow_) ShowWindow(playlistWindow_, SW_SHOWNOACTIVATE);
    }
    SetActiveWindow(mainWindow_);
    SetTimer(mainWindow_, kTickerTimer, kTickerPeriodMs, nullptr);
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
    InsertMenuA(system, 0, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(menu), "Winamp");
    InsertMenuA(system, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

HMENU StandInHost::systemMenu() const { return mainWindow_ ? GetSystemMenu(mainWindow_, FALSE) : nullptr; }

void StandInHost::resizeMainWindow() {
    if (!mainWindow_) return;
    int scale = doubleSize_ ? 2 : 1;
    int height = windowShade_ ? host::kShadeHeight : host::kMainHeight;
    SetWindowPos(mainWindow_, nullptr, 0, 0, host::kMainWidth * scale, height * scale,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(mainWindow_, nullptr, FALSE);
}

void StandInHost::loadPlugins() {
    const std::string folder = programDirectory() + "\\Plugins\\";
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "gen_*.dll").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end(), lessNoCase);

    for (const std::string& name : names) {
        PluginRecord record;
        record.fileName = name;
        auto module = std::make_unique<Module>(LoadLibraryA((folder + name).c_str()));
        if (!*module) {
            plugins_.push_back(record);
            continue;
        }
        record.module = module->get();
        // Through a generic function pointer: FARPROC's own type does not match the entry's.
        auto entry = reinterpret_cast<host::GetPluginProc>(
            reinterpret_cast<void (*)()>(GetProcAddress(module->get(), host::kExportName)));
        host::GeneralPurposePlugin* descriptor = entry ? entry() : nullptr;
        record.exported = descriptor != nullptr;
        if (descriptor && descriptor->version == host::kPluginVersion) {
            record.descriptor = descriptor;
            descriptor->parent = mainWindow_;
            descriptor->instance = module->get();
            record.parentGiven = descriptor->parent;
            record.instanceGiven = descriptor->instance;
            modules_.push_back(std::move(module));
            plugins_.push_back(record);
            PluginRecord& kept = plugins_.back();
            if (descriptor->init) {
                kept.initCalled = true;
                kept.initResult = descriptor->init();
            }
            // Winamp 5 frees a library whose init declined at once and never calls its
            // quit; a 2.x host keeps it to the end.
            if (kept.initResult != 0 && reportsAtLeast(kVersionWinamp5)) {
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
    if (index >= plugins_.size() || !plugins_[index].descriptor || !plugins_[index].descriptor->config) return;
    ++plugins_[index].configCalls;
    plugins_[index].descriptor->config();
}

// Every plug-in that was handed its record and is still loaded gets quit, before 5.0
// also one whose init declined.
void StandInHost::quitPlugins() {
    for (PluginRecord& record : plugins_) {
        if (!record.descriptor || record.quitCalled) continue;
        record.quitCalled = true;
        if (record.descriptor->quit) record.descriptor->quit();
    }
}

// ---------------------------------------------------------------------------------------
// Main window

LRESULT CALLBACK StandInHost::mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        attachHost(window, lParam);
        if (StandInHost* self = hostOf(window)) self->mainWindow_ = window;
    }
    StandInHost* self = hostOf(window);
    if (!self || self->mainWindow_ != window) return DefWindowProcA(window, message, wParam, lParam);
    return self->onMainMessage(message, wParam, lParam);
}

LRESULT StandInHost::onMainMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = mainWindow_;
    switch (message) {
    case WM_USER:
        return onRequest(wParam, lParam);
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    case kMessageEndOfFile:
        if (state_ == PlayState::Stopped && currentIndex_ + 1 < static_cast<int>(playlist_.size())) {
            startSong(currentIndex_ + 1, false);
        } else if (state_ == PlayState::Stopped) {
            updateTitle();
        }
        return 0;
    case WM_TIMER:
        onTimer(wParam);
        return 0;
    case WM_PAINT:
        onPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
        onKeyDown(wParam, false);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == 'S' || wParam == '3') {
            onKeyDown(wParam, true);
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (wParam == 's' || wParam == 'S' || wParam == '3') return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a double click is a second button-down
        onLeftButtonDown(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_LBUTTONUP:
        onLeftButtonUp();
        return 0;
    case WM_MOUSEMOVE:
        if (volumeDragged_) dragVolume(static_cast<short>(LOWORD(lParam)));
        return 0;
    case WM_CAPTURECHANGED:
        mouseCaptured_ = false;
        volumeDragged_ = false;  // the slider lets go without a button-up
        return 0;
    case WM_GETTEXT:
        if (reportsAtLeast(kVersionWinamp5)) return onGetText(wParam, reinterpret_cast<char*>(lParam));
        break;
    case WM_DISPLAYCHANGE:
        // wParam 0: the host's own skin change (applySkin); otherwise a new screen mode.
        if (wParam == 0) loadSkinPictures();
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            LRESULT result = DefWindowProcA(window, message, wParam, lParam);
            sendTimeRedraw();
            return result;
        }
        // An item of the main menu chosen in the system menu.
        if (wParam < 0xF000 && onCommand(static_cast<WORD>(wParam))) return 0;
        break;
    case WM_RBUTTONUP:
        onRightButtonUp(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_INITMENU:
        ++initMenuCount_;
        lastInitMenu_ = reinterpret_cast<HMENU>(wParam);
        return 0;
    case WM_ACTIVATE:
        onActivate(window, wParam, lParam);
        break;
    case WM_CLOSE:
        // This runs inside the plug-ins' hooks: their libraries stay loaded until
        // shutdown() is called from outside any window procedure.
        closeWindows();
        if (options_.quitOnClose) PostQuitMessage(0);
        return 0;
    case WM_DESTROY:
        KillTimer(window, kTickerTimer);
        KillTimer(window, kTitleRestoreTimer);
        KillTimer(window, kDisplayTimer);
        KillTimer(window, kClockTimer);
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (mainWindow_ == window) mainWindow_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT StandInHost::onRequest(WPARAM wParam, LPARAM id) {
    LRESULT result = 0;
    switch (id) {
    case host::kRequestVersion:
        result = options_.version;
        break;
    case host::kRequestPosition:
        if (wParam == 0)
            result = state_ == PlayState::Stopped || opening_ ? -1 : positionMs_;
        else if (wParam == 1)
            result = state_ != PlayState::Stopped && !opening_ && !lengthKnown_ ? -1 : lengthSeconds();
        break;
    case host::kRequestSkinDirectory:
        // Only plug-ins can ask: the buffer is an address in the host's own process.
        if (!reportsAtLeast(kVersionZipSkins)) break;
        if (char* buffer = reinterpret_cast<char*>(wParam)) lstrcpynA(buffer, skinDirectory_.c_str(), MAX_PATH);
        if (reportsAtLeast(kVersionWinamp5)) result = reinterpret_cast<LRESULT>(currentSkin_.c_str());
        break;
    case host::kRequestWritePlaylist:
        writePlaylistFile();
        result = playlist_.empty() && reportsAtLeast(kVersionWinamp5) ? -1 : currentIndex_;
        break;
    default:
        break;
    }
    requests_.push_back({wParam, id, result});
    return result;
}

bool StandInHost::onCommand(WORD id) {
    commands_.push_back(id);
    switch (id) {
    case host::kCommandPlay:
        play();
        break;
    case host::kCommandPause:
        pause();
        break;
    case host::kCommandStop:
        stop();
        break;
    case host::kCommandVolumeUp:
    case host::kCommandVolumeDown: {
        volume_ =
            id == host::kCommandVolumeUp ? std::min(255, volume_ + kVolumeStep) : std::max(0, volume_ - kVolumeStep);
        showVolume(5);
        break;
    }
    case host::kCommandBack5s:
        if (!options_.cannotSeek && state_ != PlayState::Stopped) setPositionMs(std::max(0, positionMs_ - kBackStepMs));
        break;
    case kCommandPrevious:
        changeIndex(currentIndex_ - 1);
        break;
    case kCommandNext:
        changeIndex(currentIndex_ + 1);
        break;
    case kCommandDoubleSize:
        setDoubleSize(!doubleSize_);
        break;
    case kCommandWindowShade:
        setWindowShade(!windowShade_);
        sendTimeRedraw();
        break;
    case kCommandToggleTime:
        toggleTimeMode();
        break;
    case kCommandTimeElapsed:
    case kCommandTimeRemaining:
        setTimeMode(id == kCommandTimeRemaining ? 1 : 0);
        break;
    case kCommandRefreshSkin:
        if (mainWindow_) {
            SendMessageA(mainWindow_, WM_DISPLAYCHANGE, 0, 0);
            UpdateWindow(mainWindow_);
        }
        break;
    case kCommandSkinBrowser:
        openSkinBrowser();
        break;
    case kCommandFileInfo:
        openFileInfo(currentIndex_);
        break;
    case kCommandJumpToFile:
        openJumpToFile();
        break;
    case host::kCommandAbout:
        break;
    default:
        return false;
    }
    return true;
}

void StandInHost::onTimer(UINT_PTR id) {
    ++timerCounts_[id];
    if (id == kTickerTimer) {
        if (volumeDragged_) return;
        std::string line = playlist_.empty() ? displayLine() : songLine();
        bool scrolls = static_cast<int>(line.size()) > kTitleChars;
        if (scrolls) tickerOffset_ = (tickerOffset_ + 1) % static_cast<int>(line.size() + 5);
        drawSongName();
    } else if (id == kSongChangeTimer) {
        drawDirect(kTimeArea);
    } else if (id == kDisplayTimer) {
        onDisplayTimer();
    } else if (id == kTitleRestoreTimer) {
        KillTimer(mainWindow_, kTitleRestoreTimer);
        restoreTitleDisplay();
    } else if (id == kClockTimer) {
        tickWallClock();
    }
}

int StandInHost::timerCount(UINT_PTR id) const {
    auto it = timerCounts_.find(id);
    return it == timerCounts_.end() ? 0 : it->second;
}

void StandInHost::onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RgbImage frame = renderFrame();
    // Window-shade mode shows the top rows only; the DIB holds exactly the rows shown, so
    // that the source rectangle is the whole DIB whatever the row-order conventions.
    int rows = windowShade_ ? host::kShadeHeight : frame.height;
    std::vector<uint32_t> bgrx(static_cast<size_t>(frame.width) * rows);
    for (size_t i = 0; i < bgrx.size(); ++i) {
        uint32_t v = frame.pixels[i];
        bgrx[i] = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    }
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = frame.width;
    header.bmiHeader.biHeight = -rows;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    int scale = doubleSize_ ? 2 : 1;
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, frame.width * scale, rows * scale, 0, 0, frame.width, rows, bgrx.data(), &header,
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    EndPaint(window, &paint);
}

RgbImage StandInHost::renderFrame() const {
    DisplayContent content;
    std::string line = displayLine();
    if (static_cast<int>(line.size()) > kTitleChars) {
        std::string loop = line + "  ***";
        loop += loop;
        content.titleLine = loop.substr(static_cast<size_t>(tickerOffset_) % (line.size() + 5), kTitleChars);
    } else {
        content.titleLine = line;
    }
    if (state_ != PlayState::Stopped) {
        int elapsed = positionMs_ / 1000;
        int length = lengthSeconds();
        content.showTime = !timeBlanked_;
        content.timeSeconds = elapsed;
        if (timeLeftMode_ && length >= 0) {
            content.timeSeconds = std::max(0, length - elapsed);
            content.timeNegative = true;
        }
        content.showInfo = true;
        content.kbps = kDefaultKbps;
        content.khz = kDefaultKhz;
    }
    return renderMainWindow(skin_, content);
}

void StandInHost::onKeyDown(WPARAM key, bool alt) {
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (alt) {
        if (key == 'S') openSkinBrowser();
        if (key == '3') openFileInfo(currentIndex_);
        return;
    }
    // The main window's accelerator table (Winamp.rc): each key arrives as a command.
    struct Accelerator {
        WPARAM key;
        bool control;
        WORD command;
    };
    static const Accelerator table[] = {
        {'D', true, kCommandDoubleSize},
        {'W', true, kCommandWindowShade},
        {'T', true, kCommandToggleTime},
        {'X', false, host::kCommandPlay},
        {'C', false, host::kCommandPause},
        {'V', false, host::kCommandStop},
        {'Z', false, kCommandPrevious},
        {'B', false, kCommandNext},
        {'J', false, kCommandJumpToFile},
        {VK_UP, false, host::kCommandVolumeUp},
        {VK_DOWN, false, host::kCommandVolumeDown},
        {VK_LEFT, false, host::kCommandBack5s},
        {VK_F5, false, kCommandRefreshSkin},
    };
    for (const Accelerator& a : table) {
        if (a.key == key && a.control == control) {
            sendAccelerator(a.command);
            return;
        }
    }
}

// The button-down captures the mouse and flips elapsed / remaining time when it lies on
// the time display, wherever the button is released afterwards.
void StandInHost::onLeftButtonDown(int x, int y) {
    SetCapture(mainWindow_);
    mouseCaptured_ = GetCapture() == mainWindow_;
    if (inVolumeSlider(x, y)) {
        int scale = doubleSize_ ? 2 : 1;
        int knob = 107 + volume_ * 51 / 255;
        volumeGrip_ = x / scale >= knob && x / scale < knob + 15 ? x / scale - knob : 7;
        volumeDragged_ = true;
        dragVolume(x);
        return;
    }
    bool inside = false;
    if (windowShade_) {
        int scale = doubleSize_ ? 2 : 1;
        inside = kShadeTimeClickArea.contains(x / scale, y / scale);
    } else {
        inside = (doubleSize_ ? kTimeClickAreaDouble : kTimeClickArea).contains(x, y);
    }
    if (inside) toggleTimeMode();
}

void StandInHost::onLeftButtonUp() {
    if (volumeDragged_) {
        volumeDragged_ = false;
        drawSongName();
    }
    if (mouseCaptured_) ReleaseCapture();
    mouseCaptured_ = false;
}

// The mode stays in memory until the host exits.
void StandInHost::toggleTimeMode() { setTimeMode(timeLeftMode_ ? 0 : 1); }

void StandInHost::setTimeMode(int mode) {
    timeLeftMode_ = mode;
    sendTimeRedraw();
}

LRESULT StandInHost::onGetText(WPARAM size, char* text) const {
    if (!text || size == 0) return 0;
    size_t count = std::min(lastTitleSet_.size(), static_cast<size_t>(size) - 1);
    memcpy(text, lastTitleSet_.data(), count);
    text[count] = '\0';
    return static_cast<LRESULT>(count);
}

void StandInHost::onRightButtonUp(int x, int y) {
    POINT point = {x, y};
    ClientToScreen(mainWindow_, &point);
    if (HMENU menu = mainMenu())
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, mainWindow_, nullptr);
}

void StandInHost::onActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    activations_.push_back({window, LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
}

std::string StandInHost::windowTitle() const {
    char text[2048] = {};
    if (mainWindow_) GetWindowTextA(mainWindow_, text, sizeof text);
    return text;
}

void StandInHost::clearObservations() {
    commands_.clear();
    requests_.clear();
    activations_.clear();
    timerCounts_.clear();
    initMenuCount_ = 0;
    lastInitMenu_ = nullptr;
}

void StandInHost::sendCommand(WORD id) const {
    if (mainWindow_) SendMessageA(mainWindow_, WM_COMMAND, id, 0);
}

void StandInHost::sendAccelerator(WORD id) const {
    if (mainWindow_) SendMessageA(mainWindow_, WM_COMMAND, MAKEWPARAM(id, 1), 0);
}

void StandInHost::setStreamTitle(const std::string& title) {
    if (playlist_.empty()) return;
    playlist_[static_cast<size_t>(currentIndex_)].title = title;
    captionDue_ = true;
}

// ---------------------------------------------------------------------------------------
// Playlist editor

LRESULT CALLBACK StandInHost::playlistWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        attachHost(window, lParam);
        if (StandInHost* self = hostOf(window)) self->playlistWindow_ = window;
    }
    StandInHost* self = hostOf(window);
    if (!self || self->playlistWindow_ != window) return DefWindowProcA(window, message, wParam, lParam);
    return self->onPlaylistMessage(message, wParam, lParam);
}

LRESULT StandInHost::onPlaylistMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = playlistWindow_;
    switch (message) {
    case WM_PAINT:
        paintPlaylist(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ACTIVATE:
        onActivate(window, wParam, lParam);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) openEditEntry(currentIndex_, window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == '3') {
            openFileInfo(currentIndex_, window);
            return 0;
        }
        if (wParam == 'S') {
            openSkinBrowser();
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (wParam == 's' || wParam == 'S' || wParam == '3') return 0;
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (playlistWindow_ == window) playlistWindow_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void StandInHost::paintPlaylist(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    Brush background(CreateSolidBrush(RGB(0, 0, 0)));
    FillRect(dc, &client, background.get());
    SetBkMode(dc, TRANSPARENT);
    int y = 2;
    for (size_t i = 0; i < playlist_.size() && y < client.bottom; ++i, y += 14) {
        SetTextColor(dc, static_cast<int>(i) == currentIndex_ ? RGB(255, 255, 255) : RGB(0, 200, 0));
        std::string line = std::to_string(i + 1) + ". " + playlist_[i].title;
        TextOutA(dc, 4, y, line.c_str(), static_cast<int>(line.size()));
    }
    EndPaint(window, &paint);
}

// ---------------------------------------------------------------------------------------
// Playback

void StandInHost::play() {
    if (playlist_.empty()) return;
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        updateTitle();  // timer 38 draws the time again
        return;
    }
    startSong(currentIndex_, true);
}

void StandInHost::pause() {
    if (state_ == PlayState::Stopped) return;
    state_ = state_ == PlayState::Paused ? PlayState::Playing : PlayState::Paused;
    updateTitle();  // timer 38 blinks the time
}

void StandInHost::stop() {
    if (state_ == PlayState::Stopped) return;
    state_ = PlayState::Stopped;
    positionMs_ = 0;
    timeBlanked_ = false;
    captionDue_ = false;
    if (mainWindow_) KillTimer(mainWindow_, kDisplayTimer);
    updateTitle();
    drawDirect(kTimeArea | kInfoArea);
    drawSongName();
}

// A song start sets the plain title twice before its playing flag, as Winamp does: once
// before the file opens and again after, with the time redraw (timer 42) sent in between;
// timer 38's first tick sets it a third time. An entry that cannot be opened gets the
// first title only. Random skins are picked when a play command starts a song.
void StandInHost::startSong(int index, bool fromPlayCommand) {
    if (playlist_.empty()) return;
    currentIndex_ = std::clamp(index, 0, static_cast<int>(playlist_.size()) - 1);
    if (state_ != PlayState::Stopped) {
        state_ = PlayState::Stopped;  // the song playing stops first
        updateTitle();
    }
    if (options_.randomSkinAsWinamp && randSkin_) {
        currentSkin_ = chooseRandomSkin();
        if (mainWindow_) PostMessageA(mainWindow_, WM_COMMAND, kCommandRefreshSkin, 0);
    } else if (fromPlayCommand && randSkin_) {
        pickRandomSkin();
    }
    positionMs_ = 0;
    tickerOffset_ = 0;
    opening_ = true;
    if (mainWindow_) setCaption(composeTitle(PlayState::Playing));
    if (playlist_[static_cast<size_t>(currentIndex_)].unplayable) {
        opening_ = false;
        if (mainWindow_) PostMessageA(mainWindow_, kMessageEndOfFile, 0, 0);
        return;
    }
    state_ = PlayState::Playing;
    lengthKnown_ = options_.lengthKnownAfterMs <= 0;
    sendTimeRedraw();
    updateTitle();
    infoDrawn_ = false;
    titleUpdateDue_ = false;
    timeBlanked_ = false;
    pauseTicks_ = -1;
    // The info fields and the decoder's title update follow with timer 38's first tick.
    if (mainWindow_) SetTimer(mainWindow_, kDisplayTimer, kDisplayPeriodMs, nullptr);
    opening_ = false;
    captionDue_ = true;
    drawSongName();
    if (playlistWindow_) InvalidateRect(playlistWindow_, nullptr, FALSE);
}

void StandInHost::changeIndex(int index) {
    if (playlist_.empty() || index < 0 || index >= static_cast<int>(playlist_.size())) return;
    if (state_ == PlayState::Stopped) {
        currentIndex_ = index;
        tickerOffset_ = 0;
        updateTitle();
        drawSongName();
        if (playlistWindow_) InvalidateRect(playlistWindow_, nullptr, FALSE);
    } else {
        startSong(index, false);
    }
}

void StandInHost::setPositionMs(int ms) {
    positionMs_ = std::max(0, ms);  // timer 38 draws it
}

void StandInHost::advanceMs(int ms) {
    if (state_ != PlayState::Playing || ms <= 0) return;
    positionMs_ += ms;
    checkLengthKnown();
    int length = lengthSeconds();
    if (length >= 0 && positionMs_ >= length * 1000) {
        if (currentIndex_ + 1 < static_cast<int>(playlist_.size())) {
            startSong(currentIndex_ + 1, false);
        } else {
            stop();
        }
        return;
    }
}

void StandInHost::tickWallClock() {
    DWORD now = GetTickCount();
    int elapsed = static_cast<int>(now - clockTicks_);
    clockTicks_ = now;
    if (state_ != PlayState::Playing) return;
    positionMs_ += elapsed;
    checkLengthKnown();
    int length = lengthSeconds();
    if (length >= 0 && positionMs_ >= length * 1000) {
        positionMs_ -= elapsed;
        advanceMs(elapsed);
    }
}

int StandInHost::lengthSeconds() const {
    if (playlist_.empty()) return -1;
    return playlist_[static_cast<size_t>(currentIndex_)].lengthSeconds;
}

std::string StandInHost::composeTitle() const { return composeTitle(state_); }

std::string StandInHost::composeTitle(PlayState shownState) const {
    std::string title;
    if (showPlaylistNumber_) title = std::to_string(currentIndex_ + 1) + ". ";
    title += playlist_.empty() ? std::string() : playlist_[static_cast<size_t>(currentIndex_)].title;
    switch (shownState) {
    case PlayState::Playing:
        title += host::kTitleSuffix;
        break;
    case PlayState::Paused:
        title += host::kTitleSuffixPaused;
        break;
    case PlayState::Stopped:
        title += host::kTitleSuffixStopped;
        break;
    }
    return title;
}

void StandInHost::updateTitle(int times) {
    if (!mainWindow_ || playlist_.empty()) return;
    std::string title = composeTitle();
    for (int i = 0; i < times; ++i) setCaption(title);
}

// The caption buffer is written before the window gets WM_SETTEXT (Set.cpp:45-57).
void StandInHost::setCaption(const std::string& title) {
    lastTitleSet_ = title;
    if (mainWindow_) SetWindowTextA(mainWindow_, lastTitleSet_.c_str());
}

// A temporary text replaces the song in the title display until a song-name drawing
// that is not held back; timer 40 tries one a second later.
void StandInHost::showTemporaryText(const std::string& text, int hold) {
    temporaryText_ = text;
    titleHold_ = hold;
    drawDirect(kTitleArea);
    if (mainWindow_) SetTimer(mainWindow_, kTitleRestoreTimer, kTitleRestoreDelayMs, nullptr);
}

// Winamp's draw_songname for the current song: held back drawings only count down.
void StandInHost::drawSongName() {
    if (titleHold_ > 0) {
        --titleHold_;
        return;
    }
    temporaryText_.clear();
    drawDirect(kTitleArea);
}

// Timer 40: the song name again (not while a slider is held), and the plain title
// whatever the playback state.
void StandInHost::restoreTitleDisplay() {
    if (!volumeDragged_) drawSongName();
    if (!playlist_.empty()) setCaption(composeTitle(PlayState::Playing));
}

// The decoder learns the length: the host sets the plain title again, and timer 38
// draws the song name with it.
void StandInHost::checkLengthKnown() {
    if (lengthKnown_ || state_ == PlayState::Stopped || positionMs_ < options_.lengthKnownAfterMs) return;
    lengthKnown_ = true;
    updateTitle();
    titleUpdateDue_ = true;
}

// Timer 38: the time when its second or the song's length changed, blinking every 12th
// tick while paused; the info fields after a song start; the song name when due.
void StandInHost::onDisplayTimer() {
    if (state_ == PlayState::Stopped) return;
    if (state_ == PlayState::Paused)
        pauseTicks_ = pauseTicks_ == -1 ? 10 : pauseTicks_ - 1;
    else
        pauseTicks_ = -1;
    int length = lengthKnown_ ? lengthSeconds() : -1;
    bool blink = state_ == PlayState::Paused && pauseTicks_ == 10;
    if (positionMs_ / 1000 != drawnSecond_ || length != drawnLength_ || blink) {
        timeBlanked_ = state_ == PlayState::Paused && !timeBlanked_;
        drawnLength_ = length;
        drawDirect(kTimeArea);
    }
    if (!infoDrawn_) drawDirect(kInfoArea);
    if (titleUpdateDue_ || captionDue_) {
        titleUpdateDue_ = false;
        drawSongName();
    }
    if (captionDue_) {
        captionDue_ = false;
        setCaption(composeTitle(PlayState::Playing));
    }
}

bool StandInHost::inVolumeSlider(int x, int y) const {
    int scale = doubleSize_ ? 2 : 1;
    return !windowShade_ && x >= 107 * scale && x <= 175 * scale && y >= 58 * scale && y <= 66 * scale;
}

// The knob follows the mouse, keeping the place where it was taken; every move shows the
// volume as a temporary text.
void StandInHost::dragVolume(int x) {
    int scale = doubleSize_ ? 2 : 1;
    volume_ = std::clamp((x / scale - volumeGrip_ - 107) * 255 / 51, 0, 255);
    showVolume(1);
}

// The volume as Winamp's temporary text shows it, holding back `hold` song-name drawings.
void StandInHost::showVolume(int hold) {
    char text[32];
    snprintf(text, sizeof text, "VOLUME: %d%%", volume_ * 100 / 255);
    showTemporaryText(text, hold);
}

void StandInHost::sendTimeRedraw() {
    if (mainWindow_) SendMessageA(mainWindow_, WM_TIMER, kSongChangeTimer, 0);
}

// The title display: a temporary text, or the song.
std::string StandInHost::displayLine() const {
    if (!temporaryText_.empty()) return temporaryText_;
    return songLine();
}

// Number, title and length, as Winamp's ticker shows a song.
std::string StandInHost::songLine() const {
    if (playlist_.empty()) return versionText(options_.version);
    const PlaylistEntry& entry = playlist_[static_cast<size_t>(currentIndex_)];
    std::string line = std::to_string(currentIndex_ + 1) + ". " + entry.title;
    int seconds = state_ != PlayState::Stopped && !lengthKnown_ ? -1 : entry.lengthSeconds;
    if (seconds >= 0) {
        char length[32];
        snprintf(length, sizeof length, " (%d:%02d)", seconds / 60, seconds % 60);
        line += length;
    }
    return line;
}

// The areas' pixels of the host's picture straight onto the window's device context, as
// Winamp's display code draws them (not in window-shade mode, whose displays differ).
void StandInHost::drawDirect(unsigned areas) {
    if (!mainWindow_ || windowShade_) return;
    if (areas & kTimeArea) drawnSecond_ = positionMs_ / 1000;
    if (areas & kInfoArea) infoDrawn_ = true;
    struct Box {
        unsigned area;
        int x, y, width, height;
    };
    const Box boxes[] = {{kTitleArea, kTitleX, kTitleY, kTitleRight - kTitleX, skingen::kGlyphCellHeight},
                         {kTimeArea, kTimeMinusX, kTimeY,
                          kTimeX + kTimeDigitOffsets[3] + skingen::kDigitWidth - kTimeMinusX, skingen::kDigitHeight},
                         {kInfoArea, kBitrateX, kInfoY, 15, skingen::kGlyphCellHeight},
                         {kInfoArea, kSampleRateX, kInfoY, 10, skingen::kGlyphCellHeight}};
    RgbImage frame = renderFrame();
    WindowDc dc(mainWindow_);
    int scale = doubleSize_ ? 2 : 1;
    int oldMode = SetStretchBltMode(dc.get(), COLORONCOLOR);
    for (const Box& box : boxes) {
        if (!(areas & box.area)) continue;
        // Exactly the box's pixels in their own DIB, so that the whole DIB is the source.
        std::vector<uint32_t> bgrx(static_cast<size_t>(box.width) * box.height);
        for (int row = 0; row < box.height; ++row)
            for (int column = 0; column < box.width; ++column) {
                uint32_t v = frame.pixels[static_cast<size_t>(box.y + row) * frame.width + box.x + column];
                bgrx[static_cast<size_t>(row) * box.width + column] =
                    ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
            }
        BITMAPINFO header = {};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = box.width;
        header.bmiHeader.biHeight = -box.height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        StretchDIBits(dc.get(), box.x * scale, box.y * scale, box.width * scale, box.height * scale, 0, 0, box.width,
                      box.height, bgrx.data(), &header, DIB_RGB_COLORS, SRCCOPY);
    }
    SetStretchBltMode(dc.get(), oldMode);
}

// ---------------------------------------------------------------------------------------
// Skins and display modes

std::vector<std::string> StandInHost::skinNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((skinsDirectory_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (skinListed(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

// Folders always; zipped skins from 2.04, .wsz files from 2.61.
bool StandInHost::skinListed(const std::string& fileName, bool folder) const {
    if (folder) return true;
    size_t dot = fileName.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    if (lstrcmpiA(extension.c_str(), ".zip") == 0) return reportsAtLeast(kVersionZipSkins);
    if (lstrcmpiA(extension.c_str(), ".wsz") == 0) return reportsAtLeast(kVersionWszSkins);
    return false;
}

// The new skin reaches the main window through 40291 as WM_DISPLAYCHANGE with wParam 0,
// whose handler loads it, as in Winamp; the window is then painted at once.
void StandInHost::applySkin(const std::string& name) {
    currentSkin_ = name;
    if (mainWindow_) {
        sendCommand(kCommandRefreshSkin);
    } else {
        loadSkinPictures();
    }
}

void StandInHost::chooseSkinFromMenu(const std::string& name) {
    if (!reportsAtLeast(kVersionSkinsInPreferences) || lstrcmpiA(name.c_str(), currentSkin_.c_str()) == 0) return;
    applySkin(name);
}

// The file keeps its name in the skins folder, replacing one of that name.
bool StandInHost::installSkinFile(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string target = skinsDirectory_ + "\\" + name;
    if (lstrcmpiA(path.c_str(), target.c_str()) != 0 && !CopyFileA(path.c_str(), target.c_str(), FALSE)) return false;
    applySkin(name);
    return true;
}

// One of the skins the Skin Browser lists; the current one when there is none.
std::string StandInHost::chooseRandomSkin() {
    std::vector<std::string> names = skinNames();
    if (names.empty()) return currentSkin_;
    std::uniform_int_distribution<size_t> pick(0, names.size() - 1);
    return names[pick(random_)];
}

void StandInHost::pickRandomSkin() {
    std::vector<std::string> names = skinNames();
    if (names.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, names.size() - 1);
    currentSkin_ = names[pick(random_)];
    if (mainWindow_) {
        SendMessageA(mainWindow_, WM_DISPLAYCHANGE, 0, 0);
        UpdateWindow(mainWindow_);
    } else {
        loadSkinPictures();
    }
}

namespace {

bool isFullPath(const std::string& name) {
    return name.find(':') != std::string::npos || name.find('\\') != std::string::npos ||
           name.find('/') != std::string::npos;
}

// Removes the files of a flat folder (the skin unpacking folder holds no others).
void emptyFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((folder + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

// Where the current skin's files are (Skins.cpp make_skin_dir, Skin_Load): a folder skin
// is its folder below the skins directory, or the name itself when it is a full path; an
// archive the host's version reads is unpacked into the host's one unpacking folder,
// emptied first; the built-in skin has none.
void StandInHost::makeSkinDirectory() {
    skinDirectory_.clear();
    if (!unpackFolder_.empty()) emptyFolder(unpackFolder_);
    if (currentSkin_.empty()) return;
    const std::string path = isFullPath(currentSkin_) ? currentSkin_ : skinsDirectory_ + "\\" + currentSkin_;
    if (!isArchiveSkinName(currentSkin_) || !skinListed(currentSkin_, false)) {
        skinDirectory_ = path;
        return;
    }
    if (unpackFolder_.empty()) {
        char temp[MAX_PATH], folder[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // A non-zero number: the name is made, not the file (Config.cpp:1080-1082).
        GetTempFileNameA(temp, "WAS", (GetTickCount() & 0xFFFF) | 1, folder);
        unpackFolder_ = folder;
    }
    CreateDirectoryA(unpackFolder_.c_str(), nullptr);
    skinDirectory_ = unpackFolder_;
    unpackClassicSkin(path, unpackFolder_);
}

void StandInHost::removeUnpackFolder() {
    if (unpackFolder_.empty()) return;
    emptyFolder(unpackFolder_);
    RemoveDirectoryA(unpackFolder_.c_str());
    unpackFolder_.clear();
}

// Files missing from a skin come from the built-in skin, as in Winamp.
void StandInHost::loadSkinPictures() {
    makeSkinDirectory();
    skingen::SkinDesign base = skingen::builtInSkin();
    SkinPictures pictures;
    if (!skinDirectory_.empty()) {
        const std::string folder = skinDirectory_ + "\\";
        pictures.main = loadBitmapFile(folder + "main.bmp");
        pictures.text = loadBitmapFile(folder + "text.bmp");
        if (fileExists(folder + "nums_ex.bmp")) pictures.numbers = loadBitmapFile(folder + "nums_ex.bmp");
        if (pictures.numbers.width == 0) pictures.numbers = loadBitmapFile(folder + "numbers.bmp");
    }
    if (pictures.main.width < skingen::kMainWidth || pictures.main.height < skingen::kMainHeight)
        pictures.main = skingen::makeMainBitmap(base);
    if (pictures.text.width < skingen::kTextBitmapWidth || pictures.text.height < 18) {
        Bitmap resource(static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(host::kBitmapText),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        pictures.text = pixelsOf(resource.get());
        if (pictures.text.width < skingen::kTextBitmapWidth) pictures.text = skingen::makeTextBitmap(base.text);
    }
    if (pictures.numbers.width < skingen::kNumbersWidth || pictures.numbers.height < skingen::kDigitHeight)
        pictures.numbers = skingen::makeNumbersBitmap(base.digits, true);
    skin_ = std::move(pictures);
}

void StandInHost::setDoubleSize(bool on) {
    doubleSize_ = on;
    resizeMainWindow();
}

void StandInHost::setWindowShade(bool on) {
    windowShade_ = on;
    resizeMainWindow();
}

bool StandInHost::setWindowRegion(HRGN region) { return mainWindow_ && SetWindowRgn(mainWindow_, region, TRUE) != 0; }

namespace {

// Copies a window's client pixels, as its device context holds them, into `image` with
// the client's top-left corner at (x, y); parts outside the image are dropped.
void copyWindowPixels(HWND window, RgbImage& image, int x, int y) {
    RECT client;
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = client.right;
    header.bmiHeader.biHeight = -client.bottom;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    WindowDc windowDc(window);
    MemoryDc memory(windowDc.get());
    Bitmap bitmap(CreateDIBSection(windowDc.get(), &header, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap || !bits) return;
    SelectGuard select(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, client.right, client.bottom, windowDc.get(), 0, 0, SRCCOPY);
    GdiFlush();
    const uint32_t* source = static_cast<const uint32_t*>(bits);
    for (int row = 0; row < client.bottom; ++row) {
        for (int column = 0; column < client.right; ++column) {
            int tx = x + column, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) continue;
            uint32_t v = source[static_cast<size_t>(row) * client.right + column];
            image.pixels[static_cast<size_t>(ty) * image.width + tx] =
                ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
        }
    }
}

struct OverlaySearch {
    HWND owner;
    std::vector<HWND> windows;
};

BOOL CALLBACK collectOwnedWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<OverlaySearch*>(parameter);
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window)) search->windows.push_back(window);
    return TRUE;
}

}  // namespace

// The main window's own pixels, then every visible window it owns that lies over it (a
// plug-in's panel), as the screen shows them together.
bool StandInHost::saveScreenshot(const std::string& path) const {
    if (!mainWindow_) return false;
    RECT client;
    GetClientRect(mainWindow_, &client);
    if (client.right <= 0 || client.bottom <= 0) return false;
    RgbImage image;
    image.width = client.right;
    image.height = client.bottom;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    copyWindowPixels(mainWindow_, image, 0, 0);
    POINT origin = {0, 0};
    ClientToScreen(mainWindow_, &origin);
    OverlaySearch search{mainWindow_, {}};
    EnumThreadWindows(GetCurrentThreadId(), collectOwnedWindow, reinterpret_cast<LPARAM>(&search));
    // EnumThreadWindows lists the topmost first; paint the lowest first.
    for (auto it = search.windows.rbegin(); it != search.windows.rend(); ++it) {
        POINT corner = {0, 0};
        ClientToScreen(*it, &corner);
        copyWindowPixels(*it, image, corner.x - origin.x, corner.y - origin.y);
    }
    return skingen::writeBmpFile(path, image, skingen::BmpOptions());
}

}  // namespace standin
