// The settings the plug-in and the control panel share, described once: the registry
// key, every value's name, type and defaults, and the reload requests the control
// panel sends to the running plug-in. The plug-in's store (plugin/core/settings) only
// reads these values, the control panel's pages (controlpanel/*_page) only write them;
// both name a value only through its description here, so the two programs cannot
// drift apart. Names, types and defaults are what stored keys already hold: never
// rename or retype a value. Portable: no windows.h.
#ifndef GLYPHORA_COMMON_SETTINGS_SETTINGS_SCHEMA_H
#define GLYPHORA_COMMON_SETTINGS_SETTINGS_SCHEMA_H

#include <stddef.h>
#include <stdint.h>

namespace settings {

// HKEY_CURRENT_USER keys: the settings, the ZoraDevo database (plug-in only) and the
// control panel's own start page.
constexpr const char* kSettingsKey = "Software\\Kestovan\\Glyphora Plug-In\\Settings";
constexpr const char* kSkinsKey = "Software\\Kestovan\\Glyphora Plug-In\\Skins";
constexpr const char* kControlPanelKey = "Software\\Kestovan\\Glyphora Plug-In\\ControlPanel";

constexpr int kFaceField = 40;  // bytes of the plug-in's title face names
constexpr int kShortText = 80;  // bytes of its other texts, and of every text the control panel reads

// Numbers are REG_DWORD of four bytes, texts REG_SZ stored with their terminator.
enum class ValueType : uint8_t { Number, Text };

// When the plug-in reads a value: once at init, once at start-up, or at start-up and
// again on the reload request that re-reads its group; or never.
enum class ReadAt : uint8_t { Init, Startup, FontsReload, RepeatReload, GeneralReload, Never };

// The control panel page that writes a value; None: the control panel leaves it alone.
enum class Page : uint8_t { None, Fonts, Display, Extended, PlayControl, General };

struct Value {
    const char* name;
    ValueType type;
    ReadAt readAt;
    Page page;
};

// Where the two programs' defaults differ, each keeps its own: the page shows its
// default for a value the key lacks (and writes it on apply), while the plug-in, reading
// a key the control panel has never written, uses its own.
struct NumberValue : Value {
    int32_t pluginDefault;  // the plug-in's field when nothing is stored
    int32_t pageDefault;    // what the page shows, and writes back, when nothing is stored
};

struct TextValue : Value {
    const char* defaultText;  // both programs
    int pluginBytes;          // the plug-in's field with its terminator: a longer text counts as missing
};

constexpr NumberValue number(const char* name, ReadAt readAt, Page page, int32_t pluginDefault, int32_t pageDefault) {
    return {{name, ValueType::Number, readAt, page}, pluginDefault, pageDefault};
}
constexpr NumberValue number(const char* name, ReadAt readAt, Page page, int32_t bothDefaults) {
    return number(name, readAt, page, bothDefaults, bothDefaults);
}
constexpr TextValue text(const char* name, ReadAt readAt, Page page, const char* defaultText, int pluginBytes) {
    return {{name, ValueType::Text, readAt, page}, defaultText, pluginBytes};
}

constexpr const char* kDefaultFace = "MS UI Gothic";

// Read at init, never again.
inline constexpr NumberValue kDisable = number("Disable", ReadAt::Init, Page::General, 0);
inline constexpr NumberValue kForceUnSubclass = number("ForceUnSubclass", ReadAt::Init, Page::General, 0);
// Windows 95 always draws in Compatible mode: there this is not read, and the General
// page shows it on.
inline constexpr NumberValue kCompatible = number("Compatible", ReadAt::Init, Page::General, 0);

// Read at start-up, never again: a change waits until the host restarts the plug-in.
// Hot-key modifier codes: 0 none (no hot key), 1 Alt, 2 Ctrl, 3 Shift. The page offers
// the keys "+" and "-" of the numeric pad until a key is stored.
inline constexpr NumberValue kVolumeUpMod = number("VolumeUpMod", ReadAt::Startup, Page::PlayControl, 0);
inline constexpr NumberValue kVolumeDownMod = number("VolumeDownMod", ReadAt::Startup, Page::PlayControl, 0);
inline constexpr NumberValue kVolumeUpVkey = number("VolumeUpVkey", ReadAt::Startup, Page::PlayControl, 0, 107);
inline constexpr NumberValue kVolumeDownVkey = number("VolumeDownVkey", ReadAt::Startup, Page::PlayControl, 0, 109);
inline constexpr NumberValue kMaxPlaylistCount = number("MaxPlaylistCount", ReadAt::Startup, Page::None, 10000);
inline constexpr NumberValue kForceRedrawDisplay = number("ForceRedrawDisplay", ReadAt::Startup, Page::None, 1);
inline constexpr NumberValue kFontSizeDlg = number("FontSizeDlg", ReadAt::Startup, Page::Fonts, 9);  // points
inline constexpr TextValue kFontFaceDlg = text("FontFaceDlg", ReadAt::Startup, Page::Fonts, kDefaultFace, kShortText);

// The title font and the text effects: start-up and reload request 1. Sizes are stored
// in points (pixels with FontSizeLogical); the plug-in's defaults of 7 and 14 are
// pixel heights, which no whole number of points gives at every DPI (14 pixels at 96).
// A stored 0 keeps the plug-in's height, so the page shows and writes 0 for a size the
// key lacks: OK on an untouched page leaves the title as it was. The plug-in's DPI
// starts at the screen's pixels per inch; 96 stands for it here.
inline constexpr NumberValue kFontSizeLogical = number("FontSizeLogical", ReadAt::FontsReload, Page::None, 0);
inline constexpr NumberValue kDpi = number("DPI", ReadAt::FontsReload, Page::None, 96);
inline constexpr NumberValue kFontSize = number("FontSize", ReadAt::FontsReload, Page::Fonts, 7, 0);
inline constexpr NumberValue kFontSizeDouble = number("FontSizeDouble", ReadAt::FontsReload, Page::Fonts, 14, 0);
inline constexpr NumberValue kFontBold = number("FontBold", ReadAt::FontsReload, Page::Fonts, 0);
inline constexpr NumberValue kFontItalic = number("FontItalic", ReadAt::FontsReload, Page::Fonts, 0);
inline constexpr NumberValue kFontBoldDouble = number("FontBoldDouble", ReadAt::FontsReload, Page::Fonts, 0);
inline constexpr NumberValue kFontItalicDouble = number("FontItalicDouble", ReadAt::FontsReload, Page::Fonts, 0);
inline constexpr NumberValue kTransparent = number("Transparent", ReadAt::FontsReload, Page::Fonts, 1);
inline constexpr NumberValue kAutoAdjust = number("AutoAdjust", ReadAt::FontsReload, Page::Fonts, 0);
inline constexpr NumberValue kShadow = number("Shadow", ReadAt::FontsReload, Page::Fonts, 1);  // 0 to 3
inline constexpr NumberValue kShadowInfo = number("ShadowInfo", ReadAt::FontsReload, Page::Fonts, 0);
inline constexpr NumberValue kTransparentInfo = number("TransparentInfo", ReadAt::FontsReload, Page::Fonts, 1);
inline constexpr NumberValue kTransparentTime = number("TransparentTime", ReadAt::FontsReload, Page::Fonts, 0);
inline constexpr TextValue kFontFace = text("FontFace", ReadAt::FontsReload, Page::Fonts, kDefaultFace, kFaceField);
inline constexpr TextValue kFontFaceDouble =
    text("FontFaceDouble", ReadAt::FontsReload, Page::Fonts, kDefaultFace, kFaceField);

// A-B repeat: start-up and reload request 3. Positions in whole seconds.
inline constexpr NumberValue kEnableRepert = number("EnableRepert", ReadAt::RepeatReload, Page::PlayControl, 0);
inline constexpr NumberValue kRepertStartTime = number("RepertStartTime", ReadAt::RepeatReload, Page::PlayControl, 0);
inline constexpr NumberValue kRepertEndTime = number("RepertEndTime", ReadAt::RepeatReload, Page::PlayControl, 0);

// Start-up and reload requests 2 and 8. The pages show the plug-in's own defaults (the
// title scrolls, 2 pixels every 1200 ms, playlist changes wait for F5), so that OK on
// an untouched page changes nothing the user sees.
inline constexpr NumberValue kDialogFontDisable = number("DialogFontDisable", ReadAt::GeneralReload, Page::General, 0);
inline constexpr NumberValue kRandomSkinTracer =
    number("RandomSkinTracer", ReadAt::GeneralReload, Page::Extended, 0);  // ZoraDevo on
inline constexpr NumberValue kWritePlEdit = number("WritePlEdit", ReadAt::GeneralReload, Page::Extended, 0);
inline constexpr NumberValue kZoraDevoVorizEzove =
    number("ZoraDevoVorizEzove", ReadAt::GeneralReload, Page::Extended, 0);
inline constexpr NumberValue kScroll = number("Scroll", ReadAt::GeneralReload, Page::Display, 1);
inline constexpr NumberValue kScrollSpan =
    number("ScrollSpan", ReadAt::GeneralReload, Page::Display, 6);  // ticks of 200 ms
inline constexpr NumberValue kSkinTimer = number("SkinTimer", ReadAt::GeneralReload, Page::Extended, 10);  // x 100 ms
inline constexpr NumberValue kStartupDelay =
    number("StartupDelay", ReadAt::GeneralReload, Page::Extended, 5);                                    // x 100 ms
inline constexpr NumberValue kDotScroll = number("DotScroll", ReadAt::GeneralReload, Page::Display, 2);  // pixels
inline constexpr NumberValue kScrollType = number("ScrollType", ReadAt::GeneralReload, Page::Display, 0);
inline constexpr NumberValue kEnhancedID3Tag = number("EnhancedID3Tag", ReadAt::GeneralReload, Page::Display, 0);
inline constexpr NumberValue kAccelerateDotScroll =
    number("AccelerateDotScroll", ReadAt::GeneralReload, Page::Display, 0);
inline constexpr NumberValue kRmpSupport = number("RmpSupport", ReadAt::GeneralReload, Page::Display, 1);
inline constexpr NumberValue kWritePlayList = number("WritePlayList", ReadAt::GeneralReload, Page::Display, 0);
inline constexpr TextValue kInformation =
    text("Information", ReadAt::GeneralReload, Page::Display, "IART - INAM", kShortText);

// Written back by the Fonts page as read, offered by no control, read by nothing.
inline constexpr NumberValue kFontSizeLyrics = number("FontSizeLyrics", ReadAt::Never, Page::Fonts, 9);
inline constexpr NumberValue kFontBoldLyrics = number("FontBoldLyrics", ReadAt::Never, Page::Fonts, 0);
inline constexpr NumberValue kFontItalicLyrics = number("FontItalicLyrics", ReadAt::Never, Page::Fonts, 0);
inline constexpr TextValue kFontFaceLyrics =
    text("FontFaceLyrics", ReadAt::Never, Page::Fonts, kDefaultFace, kShortText);

// Every value of the settings key.
inline constexpr const Value* const kValues[] = {
    &kDisable,
    &kForceUnSubclass,
    &kCompatible,
    &kVolumeUpMod,
    &kVolumeDownMod,
    &kVolumeUpVkey,
    &kVolumeDownVkey,
    &kMaxPlaylistCount,
    &kForceRedrawDisplay,
    &kFontSizeDlg,
    &kFontFaceDlg,
    &kFontSizeLogical,
    &kDpi,
    &kFontSize,
    &kFontSizeDouble,
    &kFontBold,
    &kFontItalic,
    &kFontBoldDouble,
    &kFontItalicDouble,
    &kTransparent,
    &kAutoAdjust,
    &kShadow,
    &kShadowInfo,
    &kTransparentInfo,
    &kTransparentTime,
    &kFontFace,
    &kFontFaceDouble,
    &kEnableRepert,
    &kRepertStartTime,
    &kRepertEndTime,
    &kDialogFontDisable,
    &kRandomSkinTracer,
    &kWritePlEdit,
    &kZoraDevoVorizEzove,
    &kScroll,
    &kScrollSpan,
    &kSkinTimer,
    &kStartupDelay,
    &kDotScroll,
    &kScrollType,
    &kEnhancedID3Tag,
    &kAccelerateDotScroll,
    &kRmpSupport,
    &kWritePlayList,
    &kInformation,
    &kFontSizeLyrics,
    &kFontBoldLyrics,
    &kFontItalicLyrics,
    &kFontFaceLyrics,
};
constexpr size_t kValueCount = sizeof kValues / sizeof kValues[0];

constexpr size_t textLength(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}
static_assert(textLength(kFontFace.defaultText) < static_cast<size_t>(kFontFace.pluginBytes) &&
                  textLength(kFontFaceDouble.defaultText) < static_cast<size_t>(kFontFaceDouble.pluginBytes) &&
                  textLength(kFontFaceDlg.defaultText) < static_cast<size_t>(kFontFaceDlg.pluginBytes) &&
                  textLength(kInformation.defaultText) < static_cast<size_t>(kInformation.pluginBytes),
              "a default text fits the plug-in's field");

// Message 1126 (WM_USER + 102) to the host's main window, the code in wParam. Codes 1,
// 2, 3 and 8 come from the pages after they write (the Fonts, Display, Play control
// and Extended pages); 7 and 9 add and remove a window that wants the skin-change
// notice (lParam: the window); 6 is the plug-in's own post when ZoraDevo has found
// the skin (lParam: its name) and does nothing when it arrives.
constexpr unsigned kReloadMessage = 0x0400 + 102;
constexpr unsigned kReloadFonts = 1;    // ReadAt::FontsReload, then the title is drawn again
constexpr unsigned kReloadDisplay = 2;  // ReadAt::GeneralReload
constexpr unsigned kReloadRepeat = 3;   // ReadAt::RepeatReload
constexpr unsigned kSkinChanged = 6;
constexpr unsigned kAddListener = 7;
constexpr unsigned kReloadExtended = 8;  // ReadAt::GeneralReload, as 2
constexpr unsigned kRemoveListener = 9;

}  // namespace settings

#endif
