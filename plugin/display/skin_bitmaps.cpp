/*
 * Creates and frees the bitmaps a skin is drawn from, and fills them and the font colours from the
 * skin's images. State passes through DisplayState and the font settings: createDisplaySurfaces
 * fixes the compatible flag, and the loaders then branch on it. Order matters: the text colours
 * come before the digits, which may fall back on them, the main picture comes before the digits,
 * which are composed over backgrounds cut from it, and chooseKeyColour comes last because it
 * compares what the loaders sampled. A loader returns 0 on failure, 1 on success.
 */
#include "plugin/display/skin_bitmaps.h"

#include <cstdint>

#include "common/win32/dib.h"
#include "plugin/core/winamp_interface.h"
#include "plugin/display/bmp_file.h"
#include "plugin/display/compositor.h"
#include "plugin/display/key_colour.h"

namespace display {

namespace {

// Ten cells of 10 x 14 across and four rows down make 100 x 56: a column per digit value, a row
// per place in the time display.
constexpr int kDigitGridWidth = 100, kDigitGridHeight = 56;
constexpr int kInfoScratchWidth = 54, kInfoScratchHeight = 14;
// A glyph is one pixel smaller than its cell each way, so the cell's last column and row stay a
// gap of background.
constexpr int kDigitWidth = 9, kDigitHeight = 13;
constexpr int kCellWidth = 10, kCellHeight = 14;
// Left edges of the four time digits, counted from kTimeDisplayX: the third starts at 48 + 30 = 78
// in the main picture.
constexpr int kTimeDigitX[4] = {0, 12, 30, 42};
constexpr int kTimeDisplayX = 48, kTimeDisplayY = 26;

// Fallback for a host without its text bitmap.
constexpr COLORREF kFallbackText = 0xFFFFFF;
constexpr COLORREF kFallbackBackground = 0x000000;

// The pixel pointer is dropped because the bitmap is reached through GDI alone; its memory goes
// when the bitmap is deleted. Null on failure, which createSurface accepts.
HBITMAP createDib24(int width, int height) {
    BITMAPINFO info = win32::bitmapInfo(width, height, 24);  // bottom-up rows
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// A surface compatible with the screen holding a new bitmap; stretching replicates.
bool createSurface(handles::Surface& surface, HDC screen, HBITMAP bitmap) {
    if (!bitmap) return false;
    if (!surface.create(screen)) {
        // The surface has not taken the bitmap yet, so a failure here must delete it; callers hand
        // it over in either case.
        DeleteObject(bitmap);
        return false;
    }
    surface.setBitmap(bitmap);
    SetStretchBltMode(surface.dc(), COLORONCOLOR);
    return true;
}

// In compatible mode the size is ignored: a 1 x 1 bitmap only holds the place until a loader puts
// in one of the image's size.
bool createDibSurface(handles::Surface& surface, HDC screen, bool compatible, int width, int height) {
    HBITMAP bitmap = compatible ? CreateCompatibleBitmap(screen, 1, 1) : createDib24(width, height);
    return createSurface(surface, screen, bitmap);
}

// As FillRect does, leaves out the right column and the bottom row, so a full width and height can
// be passed.
void fillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r = {left, top, right, bottom};
    handles::Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.get());
}

// A temporary context holding a loaded image, for sampling and copying. The image
// goes back out before the context is deleted; the image itself belongs to the caller.
class ImageContext {
public:
    explicit ImageContext(HBITMAP image) {
        if (dc_.create(nullptr)) {
            SetStretchBltMode(dc_.get(), COLORONCOLOR);
            previous_ = SelectObject(dc_.get(), image);
        }
    }
    ~ImageContext() {
        if (previous_) SelectObject(dc_.get(), previous_);
    }
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;
    // Null when either the context or the selection failed, so one test by the caller covers both.
    HDC get() const { return previous_ ? dc_.get() : nullptr; }

private:
    handles::MemoryDc dc_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace

// Each surface is attempted even after a failure, as &= does not short-circuit. On false, those
// already made remain until destroyDisplaySurfaces, which does not look at surfacesCreated.
bool createDisplaySurfaces(DisplayState& state, HWND mainWindow, bool compatible) {
    handles::WindowDc screen(mainWindow);
    if (!screen) return false;
    HDC dc = screen.get();
    SetStretchBltMode(dc, COLORONCOLOR);
    DisplaySurfaces& s = state.surfaces;
    state.compatible = compatible;
    forgetTimePanelDigits(state);
    bool ok = createSurface(s.mainSurface, dc, CreateCompatibleBitmap(dc, 1, 1));
    ok &= createDibSurface(s.digitGrid, dc, compatible, kDigitGridWidth, kDigitGridHeight);
    ok &= createDibSurface(s.digitGridDouble, dc, compatible, 2 * kDigitGridWidth, 2 * kDigitGridHeight);
    ok &= createDibSurface(s.timeGrid, dc, compatible, kDigitGridWidth, kDigitGridHeight);
    ok &= createDibSurface(s.timeGridDouble, dc, compatible, 2 * kDigitGridWidth, 2 * kDigitGridHeight);
    ok &= createDibSurface(s.infoScratch, dc, compatible, kInfoScratchWidth, kInfoScratchHeight);
    ok &= createSurface(s.titleStrip, dc, CreateCompatibleBitmap(dc, 1, 1));
    ok &= createSurface(s.titleStripDouble, dc, CreateCompatibleBitmap(dc, 1, 1));
    state.surfacesCreated = ok;
    return ok;
}

void destroyDisplaySurfaces(DisplayState& state) {
    DisplaySurfaces& s = state.surfaces;
    handles::Surface* all[] = {&s.mainSurface,    &s.digitGrid,   &s.digitGridDouble, &s.timeGrid,
                               &s.timeGridDouble, &s.infoScratch, &s.titleStrip,      &s.titleStripDouble};
    for (handles::Surface* surface : all) surface->destroy();
    state.surfacesCreated = false;
    // The pixel pointer and size are reset together with their surface, and the cached backgrounds
    // and strip coverage with them, so that nothing describes bitmaps that are gone.
    CompositorScratch& scratch = state.compositorScratch;
    scratch.surface.destroy();
    scratch.pixels = nullptr;
    scratch.width = scratch.height = 0;
    for (CachedBackground& background : scratch.backgrounds) background = CachedBackground();
    state.titleCoverage = StripCoverage();
    state.titleCoverageDouble = StripCoverage();
}

int loadTextColours(const DisplayContext& c, const char* path) {
    bmp::BmpImage image;
    if (!bmp::readBmpFile(path, nullptr, image)) return 0;
    // Declared after image, so it is destroyed first: the bitmap is selected out before its owner
    // deletes it.
    ImageContext dc(image.bitmap.get());
    if (!dc.get()) return 0;
    // Nothing is written before this point, so a failed load leaves the previous colours in place.
    settings::FontSettings& f = c.effective();
    for (int i = 0; i < 6; ++i) f.TextColours[i] = GetPixel(dc.get(), 5, i);
    f.TextBackground = GetPixel(dc.get(), 154, 17);
    return 1;
}

int loadMainBitmap(const DisplayContext& c, const char* path) {
    DisplaySurfaces& s = c.state.surfaces;
    if (!s.mainSurface) return 0;
    bmp::BmpImage image;
    // Once the headers are good the old picture goes, so that a later failure
    // leaves the surface empty rather than holding a picture of another skin.
    if (!bmp::readBmpFile(
            path, [&s] { s.mainSurface.clearBitmap(); }, image))
        return 0;
    s.mainSurface.setBitmap(image.bitmap.detach());

    // Each row of the time grid gets ten copies of the background under its digit place, one for
    // each digit value. Row 2 copies the 10 x 14 block at (78, 26) to y = 28, at x = 0, 10 and so
    // on to 90. loadDigitBitmap draws over these copies, so the main picture must be loaded again
    // before other digits are.
    if (!c.state.compatible) {
        forgetTimePanelDigits(c.state);
        HDC main = s.mainSurface.dc();
        HDC grid = s.timeGrid.dc();
        for (int row = 0; row < 4; ++row)
            for (int cell = 0; cell < 10; ++cell)
                BitBlt(grid, kCellWidth * cell, kCellHeight * row, kCellWidth, kCellHeight, main,
                       kTimeDisplayX + kTimeDigitX[row], kTimeDisplayY, SRCCOPY);
        StretchBlt(s.timeGridDouble.dc(), 0, 0, 2 * kDigitGridWidth, 2 * kDigitGridHeight, grid, 0, 0, kDigitGridWidth,
                   kDigitGridHeight, SRCCOPY);
    }
    return 1;
}

int loadDigitBitmap(const DisplayContext& c, const char* path) {
    DisplayState& state = c.state;
    DisplaySurfaces& s = state.surfaces;
    if (!s.digitGrid || !s.digitGridDouble) return 0;
    bmp::BmpImage image;
    if (!bmp::readBmpFile(path, nullptr, image)) return 0;
    ImageContext dc(image.bitmap.get());
    if (!dc.get()) return 0;
    settings::FontSettings& f = c.effective();

    if (state.compatible) {
        int width = image.header.biWidth;
        // A negative biHeight marks a top-down image; the bitmap needs the plain row count.
        int height = image.header.biHeight < 0 ? -image.header.biHeight : image.header.biHeight;
        HBITMAP copy = nullptr;
        {
            handles::WindowDc screen(c.mainWindow);
            copy = CreateCompatibleBitmap(screen.get(), width, height);
        }
        if (!copy) return 0;
        s.digitGrid.setBitmap(copy);
        BitBlt(s.digitGrid.dc(), 0, 0, width, height, dc.get(), 0, 0, SRCCOPY);
        state.digitBitmapHeader = image.header;
        f.NumbersBackground = GetPixel(s.digitGrid.dc(), 10, 1);
        // Samples column 5 of digit 0, one colour for each of the 13 glyph rows. A row that shows
        // only background there takes the first text colour instead, so no digit colour equals the
        // background unless that text colour does.
        for (int i = 0; i < 13; ++i) {
            COLORREF sample = GetPixel(s.digitGrid.dc(), 5, i);
            f.NumbersColours[i] = sample == f.NumbersBackground ? f.TextColours[0] : sample;
        }
        return 1;
    }

    state.digitBitmapHeader = image.header;
    HDC grid = s.digitGrid.dc();
    HDC gridDouble = s.digitGridDouble.dc();
    // The glyph of digit 1 gives the background at its (1, 1), the image's (10, 1).
    BitBlt(grid, 0, 0, kDigitWidth, kDigitHeight, dc.get(), kDigitWidth, 0, SRCCOPY);
    // Read back from the grid, not the image, so that it is the value the 24-bit grid holds. The
    // fill below then wipes this trial glyph.
    f.NumbersBackground = GetPixel(grid, 1, 1);
    fillRect(grid, 0, 0, kDigitGridWidth, kDigitGridHeight, f.NumbersBackground);
    fillRect(gridDouble, 0, 0, 2 * kDigitGridWidth, 2 * kDigitGridHeight, f.NumbersBackground);
    // The same ten glyphs go into all four rows, repacked from a 9-pixel to a 10-pixel pitch:
    // digit 3 in row 2 moves from (27, 0) to (30, 28).
    for (int row = 0; row < 4; ++row)
        for (int digit = 0; digit < 10; ++digit)
            BitBlt(grid, kCellWidth * digit, kCellHeight * row, kDigitWidth, kDigitHeight, dc.get(),
                   kDigitWidth * digit, 0, SRCCOPY);
    // Leaves out the grid's last column and row, which are only gap: 99 x 55 becomes 198 x 110,
    // still exactly double, and the fill above already covers the rest.
    StretchBlt(gridDouble, 0, 0, 2 * (kDigitGridWidth - 1), 2 * (kDigitGridHeight - 1), grid, 0, 0, kDigitGridWidth - 1,
               kDigitGridHeight - 1, SRCCOPY);

    // The digits land on the main.bmp backgrounds already in the time grids. The key
    // is still the default one: the skin's key is chosen after the loaders.
    forgetTimePanelDigits(state);
    const bool shadow = f.ShadowInfo != 0;
    composeTransparent(c, s.timeGrid.dc(), 0, 0, kDigitGridWidth, kDigitGridHeight, grid, 0, 0, f.NumbersBackground,
                       Background{BackgroundArea::TimeGrid, shadow});
    composeTransparent(c, s.timeGridDouble.dc(), 0, 0, 2 * kDigitGridWidth, 2 * kDigitGridHeight, gridDouble, 0, 0,
                       f.NumbersBackground, Background{BackgroundArea::TimeGridDouble, shadow});
    return 1;
}

// Works on the registry fonts, not the effective ones, and sets every colour even when it returns
// 0, which means only that the host's bitmap could not be read and white on black was used.
int loadDefaultTextColours(const DisplayContext& c) {
    settings::FontSettings& f = c.settings.registryFonts;
    HINSTANCE hostModule = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(c.mainWindow, GWLP_HINSTANCE));
    handles::Bitmap textBitmap(LoadBitmapA(hostModule, MAKEINTRESOURCEA(winamp::kBitmapText)));
    int loaded = 0;
    if (textBitmap) {
        ImageContext dc(textBitmap.get());
        if (dc.get()) {
            for (int i = 0; i < 6; ++i) f.TextColours[i] = GetPixel(dc.get(), 5, i);
            f.TextBackground = GetPixel(dc.get(), 154, 17);
            loaded = 1;
        }
    }
    if (!loaded) {
        for (COLORREF& colour : f.TextColours) colour = kFallbackText;
        f.TextBackground = kFallbackBackground;
    }
    for (COLORREF& colour : f.NumbersColours) colour = f.TextColours[0];
    f.NumbersBackground = f.TextBackground;
    // Copied one by one because COLORREF is an unsigned long, a different type from uint32_t.
    uint32_t compared[7];
    for (int i = 0; i < 6; ++i) compared[i] = f.TextColours[i];
    compared[6] = f.TextBackground;
    f.KeyColour = firstCandidateNotEqual(compared, 7);
    return loaded;
}

void chooseKeyColour(settings::FontSettings& f, bool compatible) {
    // Room for six text colours, their background, thirteen digit colours and theirs: 6 + 1 + 13 +
    // 1 = 21. Without compatible only the first 7 are filled, and count tells the search so.
    uint32_t compared[21];
    size_t count = 0;
    for (COLORREF colour : f.TextColours) compared[count++] = colour;
    compared[count++] = f.TextBackground;
    if (compatible) {
        for (COLORREF colour : f.NumbersColours) compared[count++] = colour;
        compared[count++] = f.NumbersBackground;
    }
    f.KeyColour = firstCandidateNotNear(compared, count);
}

// Matches the exact value GetPixel returns, with the rectangle's right and bottom edges left out;
// an empty rectangle changes nothing. It makes a GDI call or two per pixel, so it suits small
// areas.
void replaceColourInRect(HDC surface, COLORREF colour, const RECT& rect, COLORREF key) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (GetPixel(surface, x, y) == colour) SetPixel(surface, x, y, key);
}

}  // namespace display
