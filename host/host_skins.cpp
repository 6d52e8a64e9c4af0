// Skins and display modes: the skins folder, the ways a skin is chosen, unpacking zipped
// skins, the skin's pictures, double size and window-shade, and screenshots.
#include "host/standin_internal.h"

#include <string.h>

#include <algorithm>

#include "common/win32/dib.h"
#include "host/skin_archive.h"
#include "host/skingen/glyph_font.h"
#include "host/skingen/skin_generator.h"

namespace standin {

using namespace internal;

namespace {

// A bitmap handle's pixels, top row first, as COLORREF values.
RgbImage pixelsOf(HBITMAP bitmap) {
    RgbImage image;
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return image;
    BITMAPINFO header = win32::topDownBitmapInfo(info.bmWidth, info.bmHeight);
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

}  // namespace

std::vector<std::string> StandInHost::skinNames() const {
    std::vector<std::string> names;
    forEachEntry((skinsDirectory_ + "\\*").c_str(), [&](const WIN32_FIND_DATAA& found) {
        if (skinListed(found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0))
            names.push_back(found.cFileName);
    });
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
    forEachEntry((folder + "\\*").c_str(), [&](const WIN32_FIND_DATAA& found) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((folder + "\\" + found.cFileName).c_str());
    });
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
        Bitmap resource(
            static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(winamp::kBitmapText),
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

// A key of region.txt read as Winamp's getnums reads it (Skins.cpp:351-400): integers,
// each with an optional minus, separated by blanks, tabs or commas, up to the first
// character that is none of these.
std::vector<int> regionNumbers(const std::string& file, const char* section, const char* key) {
    std::vector<char> text(65535);
    GetPrivateProfileStringA(section, key, "", text.data(), static_cast<DWORD>(text.size()), file.c_str());
    std::vector<int> numbers;
    const char* p = text.data();
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
        int sign = 1;
        if (*p == '-') {
            sign = -1;
            ++p;
        }
        if (*p < '0' || *p > '9') break;
        int value = 0;
        while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
        numbers.push_back(sign * value);
    }
    return numbers;
}

}  // namespace

// The window's shape from the skin's region.txt, [Normal] or, rolled up, [WindowShade]:
// NumPoints gives the corners of each polygon, PointList their x, y pairs, doubled in
// double size; lists that do not add up are ignored, and without a shape the window is
// given its own rectangle. Not while minimised or closed by Alt+W (Skins.cpp:698-740,
// Set.cpp:1132-1168 in set_aot).
void StandInHost::applyRegion() {
    if (!mainWindow_ || IsIconic(mainWindow_) || !mainWindowOpen_) return;
    RECT window;
    GetWindowRect(mainWindow_, &window);
    HRGN region = nullptr;
    if (!skinDirectory_.empty()) {
        const std::string file = skinDirectory_ + "\\region.txt";
        const char* section = windowShade_ ? "WindowShade" : "Normal";
        std::vector<int> counts = regionNumbers(file, section, "NumPoints");
        std::vector<int> list = regionNumbers(file, section, "PointList");
        int corners = 0;
        for (int count : counts) corners += count;
        if (!counts.empty() && corners > 0 && static_cast<size_t>(corners) * 2 == list.size()) {
            int scale = doubleSize_ ? 2 : 1;
            std::vector<POINT> points;
            for (size_t i = 0; i + 1 < list.size(); i += 2) points.push_back({list[i] * scale, list[i + 1] * scale});
            region = CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), WINDING);
        }
    }
    if (!region) region = CreateRectRgn(0, 0, window.right - window.left, window.bottom - window.top);
    SetWindowRgn(mainWindow_, region, TRUE);
}

namespace {

// Copies a window's client pixels, as its device context holds them, into `image` with
// the client's top-left corner at (x, y); parts outside the image are dropped.
void copyWindowPixels(HWND window, RgbImage& image, int x, int y) {
    RECT client;
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return;
    BITMAPINFO header = win32::topDownBitmapInfo(client.right, client.bottom);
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
