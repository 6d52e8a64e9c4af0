#include "plugin/core/settings.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "plugin/core/handles.h"

namespace settings {

namespace {

// A value counts only when the query succeeds and the stored type is REG_DWORD.
bool queryDword(HKEY key, const char* name, int& field) {
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return false;
    field = static_cast<int>(value);
    return true;
}

// A text counts only when it is a REG_SZ that fits the field with its terminator;
// a longer one is treated as missing, so the field keeps what it holds.
bool queryString(HKEY key, const char* name, char* field, DWORD fieldSize) {
    char buffer[kPathText];
    DWORD type = 0, size = sizeof buffer;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // The stored bytes may lack their terminator.
    DWORD length = static_cast<DWORD>(strnlen(buffer, size));
    if (length + 1 > fieldSize) return false;
    memcpy(field, buffer, length);
    field[length] = '\0';
    return true;
}

void queryHotKeyModifier(HKEY key, const char* name, HotKey& hotKey) {
    static const UINT kModifiers[] = {0, MOD_ALT, MOD_CONTROL, MOD_SHIFT};
    int code = 0;
    if (queryDword(key, name, code) && code >= 0 && code <= 3) hotKey.modifiers = kModifiers[code];
}

void queryHotKeyVkey(HKEY key, const char* name, HotKey& hotKey) {
    int vkey = 0;
    if (queryDword(key, name, vkey)) hotKey.virtualKey = static_cast<UINT>(vkey);
}

// A font size in points: 0 or missing keeps the field; FontSizeLogical stores pixels.
void queryFontSize(HKEY key, const char* name, const FontSettings& f, int& field) {
    int stored = 0;
    if (!queryDword(key, name, stored) || stored == 0) return;
    field = f.FontSizeLogical ? stored : pointsToPixels(stored, f.DPI);
}

}  // namespace

int pointsToPixels(int points, int dpi) { return (points * (dpi * 100 / 72) + 50) / 100; }

bool readInitSettings(PluginSettings& s) {
    handles::RegKey key;
    if (!key.create(HKEY_CURRENT_USER, kSettingsKey)) return false;
    queryDword(key.get(), "Disable", s.Disable);
    queryDword(key.get(), "ForceUnSubclass", s.ForceUnSubclass);
    return true;
}

bool readCompatibleSetting(PluginSettings& s) {
    handles::RegKey key;
    return key.create(HKEY_CURRENT_USER, kSettingsKey) && queryDword(key.get(), "Compatible", s.Compatible);
}

void readHostIni(PluginSettings& s, const char* hostBasePath, const char* hostDirectory) {
    char ini[kPathText];
    snprintf(ini, sizeof ini, "%s.ini", hostBasePath);
    char defaultSkins[kPathText];
    snprintf(defaultSkins, sizeof defaultSkins, "%s\\Skins", hostDirectory);
    GetPrivateProfileStringA("Winamp", "skin", "", s.skinName, sizeof s.skinName, ini);
    GetPrivateProfileStringA("Winamp", "SkinDir", defaultSkins, s.skinsDirectory, sizeof s.skinsDirectory, ini);
    s.timeLeftMode = static_cast<int>(GetPrivateProfileIntA("Winamp", "timeleftmode", 0, ini));
    s.randomSkin = static_cast<int>(GetPrivateProfileIntA("Winamp", "randskin", 0, ini));
    s.outputBufferThreshold =
        static_cast<int>(GetPrivateProfileIntA("waveOut Output Driver", "config_bufferlength_ms", 2000, ini)) - 300;
}

void setFontDefaults(FontSettings& f) {
    f.FontSize = 7;
    f.FontSizeDouble = 14;
    strcpy(f.FontFace, kDefaultFace);
    strcpy(f.FontFaceDouble, kDefaultFace);
    f.FontBold = f.FontItalic = f.FontBoldDouble = f.FontItalicDouble = 0;
    f.FontSizeLogical = 0;
    f.Shadow = 1;
    f.Transparent = 1;
    f.ShadowInfo = 0;
    f.TransparentInfo = 1;
    f.TransparentTime = 0;
    f.AutoAdjust = 0;
}

void readStartupKeyValues(PluginSettings& s) {
    handles::RegKey key;
    if (key.create(HKEY_CURRENT_USER, kSettingsKey)) {
        HKEY k = key.get();
        queryHotKeyModifier(k, "VolumeUpMod", s.volumeUp);
        queryHotKeyModifier(k, "VolumeDownMod", s.volumeDown);
        queryHotKeyVkey(k, "VolumeUpVkey", s.volumeUp);
        queryHotKeyVkey(k, "VolumeDownVkey", s.volumeDown);
        queryDword(k, "MaxPlaylistCount", s.MaxPlaylistCount);
        queryDword(k, "ForceRedrawDisplay", s.ForceRedrawDisplay);
        queryDword(k, "FontSizeDlg", s.FontSizeDlg);
        queryString(k, "FontFaceDlg", s.FontFaceDlg, sizeof s.FontFaceDlg);
    }
    setFontDefaults(s.registryFonts);
}

void readFontSettings(PluginSettings& s) {
    handles::RegKey key;
    if (!key.create(HKEY_CURRENT_USER, kSettingsKey)) return;
    HKEY k = key.get();
    FontSettings& f = s.registryFonts;
    // The sizes depend on these two, so they come first.
    queryDword(k, "FontSizeLogical", f.FontSizeLogical);
    queryDword(k, "DPI", f.DPI);
    queryFontSize(k, "FontSize", f, f.FontSize);
    queryFontSize(k, "FontSizeDouble", f, f.FontSizeDouble);
    queryDword(k, "FontBold", f.FontBold);
    queryDword(k, "FontItalic", f.FontItalic);
    queryDword(k, "FontBoldDouble", f.FontBoldDouble);
    queryDword(k, "FontItalicDouble", f.FontItalicDouble);
    queryDword(k, "Transparent", f.Transparent);
    queryDword(k, "AutoAdjust", f.AutoAdjust);
    // Shadow layers are drawn one by one: 0 to 3, as a skin's ini is held to.
    if (queryDword(k, "Shadow", f.Shadow)) f.Shadow = f.Shadow < 0 ? 0 : f.Shadow > 3 ? 3 : f.Shadow;
    queryDword(k, "ShadowInfo", f.ShadowInfo);
    queryDword(k, "TransparentInfo", f.TransparentInfo);
    queryDword(k, "TransparentTime", f.TransparentTime);
    queryString(k, "FontFace", f.FontFace, sizeof f.FontFace);
    queryString(k, "FontFaceDouble", f.FontFaceDouble, sizeof f.FontFaceDouble);
}

void readRepeatSettings(PluginSettings& s) {
    handles::RegKey key;
    if (!key.create(HKEY_CURRENT_USER, kSettingsKey)) return;
    queryDword(key.get(), "EnableRepert", s.EnableRepert);
    queryDword(key.get(), "RepertStartTime", s.RepertStartTime);
    queryDword(key.get(), "RepertEndTime", s.RepertEndTime);
}

void updateScrollStep(PluginSettings& s, bool doubleSize) {
    // Pixels per scroll step: a negative step would run the title off the start of its
    // strip, and a huge one would overflow the scroll offset. Past a strip's width every
    // step is the same jump to its end.
    constexpr long long kLargestStep = 0x7FFF;
    long long step = doubleSize && s.AccelerateDotScroll ? 2LL * s.DotScroll : s.DotScroll;
    s.scrollStep = static_cast<int>(step < 0 ? 0 : step > kLargestStep ? kLargestStep : step);
}

void readGeneralSettings(PluginSettings& s, bool doubleSize) {
    handles::RegKey key;
    if (key.create(HKEY_CURRENT_USER, kSettingsKey)) {
        HKEY k = key.get();
        queryDword(k, "DialogFontDisable", s.DialogFontDisable);
        queryDword(k, "RandomSkinTracer", s.RandomSkinTracer);
        queryDword(k, "WritePlEdit", s.WritePlEdit);
        queryDword(k, "ZoraDevoVorizEzove", s.ZoraDevoVorizEzove);
        queryDword(k, "Scroll", s.Scroll);
        queryDword(k, "ScrollSpan", s.ScrollSpan);
        queryDword(k, "SkinTimer", s.SkinTimer);
        int delay = 0;
        if (queryDword(k, "StartupDelay", delay)) {
            // Stored in tenths of a second; as a timer period it can be neither negative
            // nor more than an int holds.
            long long ms = static_cast<long long>(delay) * 100;
            s.StartupDelay = static_cast<int>(ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : ms);
        }
        queryDword(k, "DotScroll", s.DotScroll);
        queryDword(k, "ScrollType", s.ScrollType);
        queryDword(k, "EnhancedID3Tag", s.EnhancedID3Tag);
        queryDword(k, "AccelerateDotScroll", s.AccelerateDotScroll);
        queryDword(k, "RmpSupport", s.RmpSupport);
        queryDword(k, "WritePlayList", s.WritePlayList);
        queryString(k, "Information", s.Information, sizeof s.Information);
    }
    updateScrollStep(s, doubleSize);
}

HFONT createDialogFont(const PluginSettings& s, int screenDpi) {
    return CreateFontA(pointsToPixels(s.FontSizeDlg, screenDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, s.FontFaceDlg);
}

}  // namespace settings
