#include "plugin/core/settings.h"
#include "common/text/bounded_format.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/text/shift_jis.h"
#include "plugin/core/handles.h"

namespace settings {

namespace {

// The settings key, opened for reading; false when it does not exist or cannot be opened.
bool openSettings(handles::RegKey& key) { return key.openForReading(HKEY_CURRENT_USER, kSettingsKey) == ERROR_SUCCESS; }

// A number counts only as a REG_DWORD (common/win32/registry.h).
bool queryDword(const handles::RegKey& key, const NumberValue& described, int& field) {
    return key.readDword(described.name, &field);
}

// A text counts only as a REG_SZ that fits the field with its terminator; a longer one
// is treated as missing, so the field keeps what it holds.
template <size_t FieldSize>
bool queryString(const handles::RegKey& key, const TextValue& described, char (&field)[FieldSize]) {
    static_assert(FieldSize <= kPathText, "the query buffer holds every field");
    return key.readString(described.name, field, FieldSize);
}

void queryHotKeyModifier(const handles::RegKey& key, const NumberValue& described, HotKey& hotKey) {
    static const UINT kModifiers[] = {0, MOD_ALT, MOD_CONTROL, MOD_SHIFT};
    int code = 0;
    if (queryDword(key, described, code) && code >= 0 && code <= 3) hotKey.modifiers = kModifiers[code];
}

void queryHotKeyVkey(const handles::RegKey& key, const NumberValue& described, HotKey& hotKey) {
    int vkey = 0;
    if (queryDword(key, described, vkey)) hotKey.virtualKey = static_cast<UINT>(vkey);
}

// A font size in points: 0 or missing keeps the field; FontSizeLogical stores pixels.
void queryFontSize(const handles::RegKey& key, const NumberValue& described, const FontSettings& f, int& field) {
    int stored = 0;
    if (!queryDword(key, described, stored) || stored == 0) return;
    field = f.FontSizeLogical ? stored : pointsToPixels(stored, f.DPI);
}

template <size_t FieldSize>
void setDefaultText(char (&field)[FieldSize], const TextValue& described) {
    text::copyBounded(field, FieldSize, described.defaultText);
}

}  // namespace

int pointsToPixels(int points, int dpi) { return (points * (dpi * 100 / 72) + 50) / 100; }

FontSettings::FontSettings() {
    setDefaultText(FontFace, kFontFace);
    setDefaultText(FontFaceDouble, kFontFaceDouble);
}

PluginSettings::PluginSettings() {
    setDefaultText(FontFaceDlg, kFontFaceDlg);
    setDefaultText(Information, kInformation);
}

bool readInitSettings(PluginSettings& s) {
    handles::RegKey key;
    if (!openSettings(key)) return false;
    queryDword(key, kDisable, s.Disable);
    queryDword(key, kForceUnSubclass, s.ForceUnSubclass);
    return true;
}

bool readCompatibleSetting(PluginSettings& s) {
    handles::RegKey key;
    return openSettings(key) && queryDword(key, kCompatible, s.Compatible);
}

void readHostIni(PluginSettings& s, const char* hostBasePath, const char* hostDirectory) {
    char ini[kPathText];
    text::formatInto(ini, sizeof ini, "%s.ini", hostBasePath);
    char defaultSkins[kPathText];
    text::formatInto(defaultSkins, sizeof defaultSkins, "%s\\Skins", hostDirectory);
    GetPrivateProfileStringA("Winamp", "skin", "", s.skinName, sizeof s.skinName, ini);
    GetPrivateProfileStringA("Winamp", "SkinDir", defaultSkins, s.skinsDirectory, sizeof s.skinsDirectory, ini);
    s.timeLeftMode = static_cast<int>(GetPrivateProfileIntA("Winamp", "timeleftmode", 0, ini));
    s.randomSkin = static_cast<int>(GetPrivateProfileIntA("Winamp", "randskin", 0, ini));
    s.outputBufferThreshold =
        static_cast<int>(GetPrivateProfileIntA("waveOut Output Driver", "config_bufferlength_ms", 2000, ini)) - 300;
}

void setFontDefaults(FontSettings& f) {
    f.FontSize = kFontSize.pluginDefault;
    f.FontSizeDouble = kFontSizeDouble.pluginDefault;
    setDefaultText(f.FontFace, kFontFace);
    setDefaultText(f.FontFaceDouble, kFontFaceDouble);
    f.FontBold = kFontBold.pluginDefault;
    f.FontItalic = kFontItalic.pluginDefault;
    f.FontBoldDouble = kFontBoldDouble.pluginDefault;
    f.FontItalicDouble = kFontItalicDouble.pluginDefault;
    f.FontSizeLogical = kFontSizeLogical.pluginDefault;
    f.Shadow = kShadow.pluginDefault;
    f.Transparent = kTransparent.pluginDefault;
    f.ShadowInfo = kShadowInfo.pluginDefault;
    f.TransparentInfo = kTransparentInfo.pluginDefault;
    f.TransparentTime = kTransparentTime.pluginDefault;
    f.AutoAdjust = kAutoAdjust.pluginDefault;
}

void readStartupKeyValues(PluginSettings& s) {
    handles::RegKey key;
    if (openSettings(key)) {
        const handles::RegKey& k = key;
        queryHotKeyModifier(k, kVolumeUpMod, s.volumeUp);
        queryHotKeyModifier(k, kVolumeDownMod, s.volumeDown);
        queryHotKeyVkey(k, kVolumeUpVkey, s.volumeUp);
        queryHotKeyVkey(k, kVolumeDownVkey, s.volumeDown);
        queryDword(k, kMaxPlaylistCount, s.MaxPlaylistCount);
        queryDword(k, kForceRedrawDisplay, s.ForceRedrawDisplay);
        queryDword(k, kFontSizeDlg, s.FontSizeDlg);
        queryString(k, kFontFaceDlg, s.FontFaceDlg);
    }
    setFontDefaults(s.registryFonts);
}

void readFontSettings(PluginSettings& s) {
    handles::RegKey key;
    if (!openSettings(key)) return;
    const handles::RegKey& k = key;
    FontSettings& f = s.registryFonts;
    // The sizes depend on these two, so they come first.
    queryDword(k, kFontSizeLogical, f.FontSizeLogical);
    queryDword(k, kDpi, f.DPI);
    queryFontSize(k, kFontSize, f, f.FontSize);
    queryFontSize(k, kFontSizeDouble, f, f.FontSizeDouble);
    queryDword(k, kFontBold, f.FontBold);
    queryDword(k, kFontItalic, f.FontItalic);
    queryDword(k, kFontBoldDouble, f.FontBoldDouble);
    queryDword(k, kFontItalicDouble, f.FontItalicDouble);
    queryDword(k, kTransparent, f.Transparent);
    queryDword(k, kAutoAdjust, f.AutoAdjust);
    // Shadow layers are drawn one by one: 0 to 3, as a skin's ini is held to.
    if (queryDword(k, kShadow, f.Shadow)) f.Shadow = f.Shadow < 0 ? 0 : f.Shadow > 3 ? 3 : f.Shadow;
    queryDword(k, kShadowInfo, f.ShadowInfo);
    queryDword(k, kTransparentInfo, f.TransparentInfo);
    queryDword(k, kTransparentTime, f.TransparentTime);
    queryString(k, kFontFace, f.FontFace);
    queryString(k, kFontFaceDouble, f.FontFaceDouble);
}

void readRepeatSettings(PluginSettings& s) {
    handles::RegKey key;
    if (!openSettings(key)) return;
    queryDword(key, kEnableRepert, s.EnableRepert);
    queryDword(key, kRepertStartTime, s.RepertStartTime);
    queryDword(key, kRepertEndTime, s.RepertEndTime);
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
    if (openSettings(key)) {
        const handles::RegKey& k = key;
        queryDword(k, kDialogFontDisable, s.DialogFontDisable);
        queryDword(k, kRandomSkinTracer, s.RandomSkinTracer);
        queryDword(k, kWritePlEdit, s.WritePlEdit);
        queryDword(k, kZoraDevoVorizEzove, s.ZoraDevoVorizEzove);
        queryDword(k, kScroll, s.Scroll);
        queryDword(k, kScrollSpan, s.ScrollSpan);
        queryDword(k, kSkinTimer, s.SkinTimer);
        int delay = 0;
        if (queryDword(k, kStartupDelay, delay)) {
            // Stored in tenths of a second; as a timer period it can be neither negative
            // nor more than an int holds.
            long long ms = static_cast<long long>(delay) * 100;
            s.StartupDelay = static_cast<int>(ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : ms);
        }
        queryDword(k, kDotScroll, s.DotScroll);
        queryDword(k, kScrollType, s.ScrollType);
        queryDword(k, kEnhancedID3Tag, s.EnhancedID3Tag);
        queryDword(k, kAccelerateDotScroll, s.AccelerateDotScroll);
        queryDword(k, kRmpSupport, s.RmpSupport);
        queryDword(k, kWritePlayList, s.WritePlayList);
        queryString(k, kInformation, s.Information);
    }
    updateScrollStep(s, doubleSize);
}

HFONT createDialogFont(const PluginSettings& s, int screenDpi) {
    return CreateFontA(pointsToPixels(s.FontSizeDlg, screenDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, s.FontFaceDlg);
}

}  // namespace settings
