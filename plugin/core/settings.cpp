#include "plugin/core/settings.h"
#include "common/text/bounded_format.h"

#include <climits>

#include "common/text/shift_jis.h"
#include "plugin/core/font_face.h"
#include "plugin/core/handles.h"

namespace settings {

namespace {

// The field a text value is read into, with its size (the value's pluginBytes).
struct TextField {
    char* chars;
    size_t bytes;
};
template <size_t Bytes>
TextField textIn(char (&field)[Bytes]) {
    return {field, Bytes};
}

// Where a value the plug-in reads lands. A number that is read is handed to `number`;
// a text is read into the field `text` gives.
struct Field {
    const Value* value;
    void (*number)(PluginSettings& s, int stored);
    TextField (*text)(PluginSettings& s);
};
constexpr Field numberField(const NumberValue& value, void (*number)(PluginSettings&, int)) {
    return {&value, number, nullptr};
}
constexpr Field textField(const TextValue& value, TextField (*text)(PluginSettings&)) {
    return {&value, nullptr, text};
}

void setModifier(HotKey& hotKey, int code) {
    static const UINT kModifiers[] = {0, MOD_ALT, MOD_CONTROL, MOD_SHIFT};
    if (code >= 0 && code <= 3) hotKey.modifiers = kModifiers[code];
}

// A font size in points: 0 keeps the field; FontSizeLogical stores pixels.
void setFontSize(const FontSettings& f, int stored, int& field) {
    if (stored != 0) field = f.FontSizeLogical ? stored : pointsToPixels(stored, f.DPI);
}

// Stored in tenths of a second; as a timer period it can be neither negative nor more
// than an int holds.
int tenthsToMilliseconds(int tenths) {
    long long ms = static_cast<long long>(tenths) * 100;
    return static_cast<int>(ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : ms);
}

// One row for every value the plug-in reads. When a value is read is its tag in
// common/settings: a read at one moment takes the rows with that tag, in this order.
constexpr Field kFields[] = {
    numberField(kDisable, [](PluginSettings& s, int v) { s.Disable = v; }),
    numberField(kForceUnSubclass, [](PluginSettings& s, int v) { s.ForceUnSubclass = v; }),
    numberField(kCompatible, [](PluginSettings& s, int v) { s.Compatible = v; }),

    numberField(kVolumeUpMod, [](PluginSettings& s, int v) { setModifier(s.volumeUp, v); }),
    numberField(kVolumeDownMod, [](PluginSettings& s, int v) { setModifier(s.volumeDown, v); }),
    numberField(kVolumeUpVkey, [](PluginSettings& s, int v) { s.volumeUp.virtualKey = static_cast<UINT>(v); }),
    numberField(kVolumeDownVkey, [](PluginSettings& s, int v) { s.volumeDown.virtualKey = static_cast<UINT>(v); }),
    numberField(kMaxPlaylistCount, [](PluginSettings& s, int v) { s.MaxPlaylistCount = v; }),
    numberField(kForceRedrawDisplay, [](PluginSettings& s, int v) { s.ForceRedrawDisplay = v; }),
    numberField(kFontSizeDlg, [](PluginSettings& s, int v) { s.FontSizeDlg = v; }),
    textField(kFontFaceDlg, [](PluginSettings& s) { return textIn(s.FontFaceDlg); }),

    // The sizes depend on these two, so they come first.
    numberField(kFontSizeLogical, [](PluginSettings& s, int v) { s.registryFonts.FontSizeLogical = v; }),
    numberField(kDpi, [](PluginSettings& s, int v) { s.registryFonts.DPI = v; }),
    numberField(kFontSize, [](PluginSettings& s, int v) { setFontSize(s.registryFonts, v, s.registryFonts.FontSize); }),
    numberField(kFontSizeDouble,
                [](PluginSettings& s, int v) { setFontSize(s.registryFonts, v, s.registryFonts.FontSizeDouble); }),
    numberField(kFontBold, [](PluginSettings& s, int v) { s.registryFonts.FontBold = v; }),
    numberField(kFontItalic, [](PluginSettings& s, int v) { s.registryFonts.FontItalic = v; }),
    numberField(kFontBoldDouble, [](PluginSettings& s, int v) { s.registryFonts.FontBoldDouble = v; }),
    numberField(kFontItalicDouble, [](PluginSettings& s, int v) { s.registryFonts.FontItalicDouble = v; }),
    numberField(kTransparent, [](PluginSettings& s, int v) { s.registryFonts.Transparent = v; }),
    numberField(kAutoAdjust, [](PluginSettings& s, int v) { s.registryFonts.AutoAdjust = v; }),
    // Shadow layers are drawn one by one: 0 to 3, as a skin's ini is held to.
    numberField(kShadow, [](PluginSettings& s, int v) { s.registryFonts.Shadow = v < 0   ? 0
                                                                                 : v > 3 ? 3
                                                                                         : v; }),
    numberField(kShadowInfo, [](PluginSettings& s, int v) { s.registryFonts.ShadowInfo = v; }),
    numberField(kTransparentInfo, [](PluginSettings& s, int v) { s.registryFonts.TransparentInfo = v; }),
    numberField(kTransparentTime, [](PluginSettings& s, int v) { s.registryFonts.TransparentTime = v; }),
    textField(kFontFace, [](PluginSettings& s) { return textIn(s.registryFonts.FontFace); }),
    textField(kFontFaceDouble, [](PluginSettings& s) { return textIn(s.registryFonts.FontFaceDouble); }),

    numberField(kEnableRepert, [](PluginSettings& s, int v) { s.EnableRepert = v; }),
    numberField(kRepertStartTime, [](PluginSettings& s, int v) { s.RepertStartTime = v; }),
    numberField(kRepertEndTime, [](PluginSettings& s, int v) { s.RepertEndTime = v; }),

    numberField(kDialogFontDisable, [](PluginSettings& s, int v) { s.DialogFontDisable = v; }),
    numberField(kRandomSkinTracer, [](PluginSettings& s, int v) { s.RandomSkinTracer = v; }),
    numberField(kWritePlEdit, [](PluginSettings& s, int v) { s.WritePlEdit = v; }),
    numberField(kZoraDevoVorizEzove, [](PluginSettings& s, int v) { s.ZoraDevoVorizEzove = v; }),
    numberField(kScroll, [](PluginSettings& s, int v) { s.Scroll = v; }),
    numberField(kScrollSpan, [](PluginSettings& s, int v) { s.ScrollSpan = v; }),
    numberField(kSkinTimer, [](PluginSettings& s, int v) { s.SkinTimer = v; }),
    numberField(kStartupDelay, [](PluginSettings& s, int v) { s.StartupDelay = tenthsToMilliseconds(v); }),
    numberField(kDotScroll, [](PluginSettings& s, int v) { s.DotScroll = v; }),
    numberField(kScrollType, [](PluginSettings& s, int v) { s.ScrollType = v; }),
    numberField(kEnhancedID3Tag, [](PluginSettings& s, int v) { s.EnhancedID3Tag = v; }),
    numberField(kAccelerateDotScroll, [](PluginSettings& s, int v) { s.AccelerateDotScroll = v; }),
    numberField(kRmpSupport, [](PluginSettings& s, int v) { s.RmpSupport = v; }),
    numberField(kWritePlayList, [](PluginSettings& s, int v) { s.WritePlayList = v; }),
    textField(kInformation, [](PluginSettings& s) { return textIn(s.Information); }),
};

// Every value the plug-in reads has one row of its own type; a value it never reads has none.
constexpr bool everyValueReadHasItsField() {
    for (const Value* value : kValues) {
        int rows = 0;
        for (const Field& field : kFields) {
            if (field.value != value) continue;
            if ((field.number != nullptr) != (value->type == ValueType::Number)) return false;
            ++rows;
        }
        if (rows != (value->readAt == ReadAt::Never ? 0 : 1)) return false;
    }
    return sizeof kFields / sizeof kFields[0] <= kValueCount;
}
static_assert(everyValueReadHasItsField(), "a field for every value read, and none for others");

// Numbers count only as REG_DWORD, texts only as REG_SZ that fit their field with the
// terminator (common/win32/registry.h); what does not count leaves the field as it is.
bool readField(const handles::RegKey& key, const Field& field, PluginSettings& s) {
    if (field.number) {
        int32_t stored = 0;
        if (!key.readDword(field.value->name, &stored)) return false;
        field.number(s, stored);
        return true;
    }
    TextField text = field.text(s);
    return key.readString(field.value->name, text.chars, text.bytes);
}

// The settings key, opened for reading; false when it does not exist or cannot be opened.
bool openSettings(handles::RegKey& key) { return key.openForReading(HKEY_CURRENT_USER, kSettingsKey) == ERROR_SUCCESS; }

// Every value tagged `moment` but `except`; false when the key could not be opened.
bool readTagged(PluginSettings& s, ReadAt moment, const Value* except = nullptr) {
    handles::RegKey key;
    if (!openSettings(key)) return false;
    for (const Field& field : kFields)
        if (field.value->readAt == moment && field.value != except) readField(key, field, s);
    return true;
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

// Compatible is asked for on its own: only when the mode is not already forced.
bool readInitSettings(PluginSettings& s) { return readTagged(s, ReadAt::Init, &kCompatible); }

bool readCompatibleSetting(PluginSettings& s) {
    handles::RegKey key;
    if (!openSettings(key)) return false;
    for (const Field& field : kFields)
        if (field.value == &kCompatible) return readField(key, field, s);
    return false;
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
    readTagged(s, ReadAt::Startup);
    setFontDefaults(s.registryFonts);
}

void readFontSettings(PluginSettings& s) { readTagged(s, ReadAt::FontsReload); }

void readRepeatSettings(PluginSettings& s) { readTagged(s, ReadAt::RepeatReload); }

void updateScrollStep(PluginSettings& s, bool doubleSize) {
    // Pixels per scroll step: a negative step would run the title off the start of its
    // strip, and a huge one would overflow the scroll offset. Past a strip's width every
    // step is the same jump to its end.
    constexpr long long kLargestStep = 0x7FFF;
    long long step = doubleSize && s.AccelerateDotScroll ? 2LL * s.DotScroll : s.DotScroll;
    s.scrollStep = static_cast<int>(step < 0 ? 0 : step > kLargestStep ? kLargestStep : step);
}

void readGeneralSettings(PluginSettings& s, bool doubleSize) {
    readTagged(s, ReadAt::GeneralReload);
    updateScrollStep(s, doubleSize);
}

HFONT createDialogFont(const PluginSettings& s, int screenDpi) {
    return CreateFontA(pointsToPixels(s.FontSizeDlg, screenDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                       core::installedFace(s.FontFaceDlg));
}

}  // namespace settings
