/*
 * Reads a skin's ini into the effective font settings, the title offsets and the ZoraDevo
 * rectangle. SkinIni hides whether there is a file at all: without one its getters return their
 * fallbacks, so readSkinIni runs the same sequence either way. The order of that sequence counts,
 * since some keys are interpreted with values read before them.
 */
#include "plugin/display/skin_ini.h"

#include <windows.h>

#include "common/text/shift_jis.h"

namespace display {

namespace {

constexpr int kShadowMax = 3;

class SkinIni {
public:
    explicit SkinIni(const char* path) : path_(path && path[0] ? path : nullptr) {}

    int number(const char* key, int fallback) const {
        if (!path_) return fallback;
        return static_cast<int>(GetPrivateProfileIntA(kSkinIniSection, key, fallback, path_));
    }

    // A face name, cut to the field on a character boundary (at most 39 bytes).
    void face(const char* key, const char* fallback, char (&field)[settings::kFaceField]) const {
        // The name passes through a larger buffer because a cut made by the API itself need not
        // respect a two-byte character; copyBounded makes the final cut.
        char buffer[settings::kPathText];
        if (path_)
            GetPrivateProfileStringA(kSkinIniSection, key, fallback, buffer, sizeof buffer, path_);
        else
            text::copyBounded(buffer, sizeof buffer, fallback);
        text::copyBounded(field, sizeof field, buffer);
    }

private:
    const char* path_;
};

// A size from the ini: 0 keeps the registry's (already converted) size.
void applySize(int stored, const settings::FontSettings& f, int& field) {
    if (stored == 0) return;
    field = f.FontSizeLogical ? stored : settings::pointsToPixels(stored, f.DPI);
}

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void readSkinIni(const char* path, const settings::FontSettings& registry, settings::FontSettings& f,
                 TitleOffsets& offsets, ZoraDevoRect& zoraDevo) {
    SkinIni ini(path);
    ini.face("FontFace", registry.FontFace, f.FontFace);
    ini.face("FontFaceDouble", registry.FontFaceDouble, f.FontFaceDouble);
    // This and DPI must be read before the sizes, because applySize uses them to decide on the
    // conversion to pixels and to do it.
    f.FontSizeLogical = ini.number("FontSizeLogical", registry.FontSizeLogical);
    f.DPI = ini.number("DPI", registry.DPI);
    // The fallback is 0 and not the registry's size, which is already converted and would be
    // converted a second time.
    applySize(ini.number("FontSize", 0), f, f.FontSize);
    applySize(ini.number("FontSizeDouble", 0), f, f.FontSizeDouble);
    f.FontBold = ini.number("FontBold", registry.FontBold);
    f.FontItalic = ini.number("FontItalic", registry.FontItalic);
    f.FontBoldDouble = ini.number("FontBoldDouble", registry.FontBoldDouble);
    f.FontItalicDouble = ini.number("FontItalicDouble", registry.FontItalicDouble);
    offsets.top = ini.number("OffsetTop", 3);
    offsets.right = ini.number("OffsetRight", 1);
    offsets.bottom = ini.number("OffsetBottom", 3);
    offsets.left = ini.number("OffsetLeft", 3);
    zoraDevo.top = ini.number("ZoraDevoTop", 82);
    zoraDevo.right = ini.number("ZoraDevoRight", 128);
    zoraDevo.bottom = ini.number("ZoraDevoBottom", 88);
    zoraDevo.left = ini.number("ZoraDevoLeft", 16);
    f.AutoAdjust = ini.number("AutoAdjust", registry.AutoAdjust);
    // Shade overrides Shadow when both are given. Shadow=2 alone gives 2; with Shade=5 added, the
    // clamp gives 3. The clamp also covers a value that came from the registry.
    f.Shadow = ini.number("Shadow", registry.Shadow);
    f.Shadow = clamp(ini.number("Shade", f.Shadow), 0, kShadowMax);
    f.ShadowInfo = ini.number("ShadowInfo", registry.ShadowInfo);
    f.ShadowInfo = ini.number("ShadeInfo", f.ShadowInfo);
    f.TransparentInfo = ini.number("TransparentInfo", registry.TransparentInfo);
    f.TransparentTime = ini.number("TransparentTime", registry.TransparentTime);
    // So far this is only a wish: when it is not 0, reloadSkinDisplay replaces it with the result
    // of loading main.bmp.
    f.Transparent = ini.number("Transparent", registry.Transparent);
}

}  // namespace display
