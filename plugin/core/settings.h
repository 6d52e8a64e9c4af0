// The plug-in's settings: the values of the settings key (common/settings), read
// (never written) at init, at start-up and in groups on the control panel's reload
// requests, plus the few values taken from the host's own ini file.
#ifndef GLYPHORA_PLUGIN_CORE_SETTINGS_H
#define GLYPHORA_PLUGIN_CORE_SETTINGS_H

#include <windows.h>

#include "common/settings/settings_schema.h"

namespace settings {

constexpr int kPathText = 260;  // bytes of a path or a name

// (v x (DPI x 100 / 72) + 50) / 100, every division truncating, in this order.
int pointsToPixels(int points, int dpi);

// Font and effect settings plus the skin's colours. Two copies exist: the registry
// copy and the effective copy (registry copy with the current skin applied).
struct FontSettings {
    FontSettings();

    int FontSize = kFontSize.pluginDefault;              // cell height in pixels, normal size
    int FontSizeDouble = kFontSizeDouble.pluginDefault;  // cell height in pixels, double size
    int Shadow = kShadow.pluginDefault;                  // 0 to 3
    char FontFace[kFontFace.pluginBytes];
    char FontFaceDouble[kFontFaceDouble.pluginBytes];
    int FontBold = kFontBold.pluginDefault, FontItalic = kFontItalic.pluginDefault;
    int FontBoldDouble = kFontBoldDouble.pluginDefault, FontItalicDouble = kFontItalicDouble.pluginDefault;
    int FontSizeLogical = kFontSizeLogical.pluginDefault;
    int DPI = kDpi.pluginDefault;
    int Transparent = kTransparent.pluginDefault;
    int TextBitmapLoaded = 0;
    int ShadowInfo = kShadowInfo.pluginDefault;
    int TransparentInfo = kTransparentInfo.pluginDefault;
    int TransparentTime = kTransparentTime.pluginDefault;
    int AutoAdjust = kAutoAdjust.pluginDefault;
    COLORREF TextColours[6] = {};
    COLORREF TextBackground = 0;
    COLORREF KeyColour = 0;
    COLORREF NumbersBackground = 0;
    COLORREF NumbersColours[13] = {};
};

struct HotKey {
    UINT modifiers = 0;  // 0 (off), MOD_ALT, MOD_CONTROL or MOD_SHIFT
    UINT virtualKey = 0;
};

// The hot keys start off: no modifier code is stored.
static_assert(kVolumeUpMod.pluginDefault == 0 && kVolumeDownMod.pluginDefault == 0 &&
                  kVolumeUpVkey.pluginDefault == 0 && kVolumeDownVkey.pluginDefault == 0,
              "HotKey's own defaults");

struct PluginSettings {
    PluginSettings();

    // Read by init only.
    int Disable = kDisable.pluginDefault;
    int ForceUnSubclass = kForceUnSubclass.pluginDefault;
    int Compatible = kCompatible.pluginDefault;

    // Read at start-up only.
    HotKey volumeUp;
    HotKey volumeDown;
    int MaxPlaylistCount = kMaxPlaylistCount.pluginDefault;
    int ForceRedrawDisplay = kForceRedrawDisplay.pluginDefault;
    int FontSizeDlg = kFontSizeDlg.pluginDefault;
    char FontFaceDlg[kFontFaceDlg.pluginBytes];

    // Host ini values (start-up; some change while running).
    char skinName[kPathText] = "";
    char skinsDirectory[kPathText] = "";
    // The host shows a skin it gives no name for (a zipped one, unpacked outside the
    // skins directory): with skinName empty its files are read from the folder the host
    // reports, and nothing that needs a name acts on it.
    bool skinWithoutName = false;
    int timeLeftMode = 0;
    int randomSkin = 0;
    int outputBufferThreshold = 2000 - 300;  // config_bufferlength_ms - 300

    // Repeat settings (start-up and kReloadRepeat).
    int EnableRepert = kEnableRepert.pluginDefault;
    int RepertStartTime = kRepertStartTime.pluginDefault;
    int RepertEndTime = kRepertEndTime.pluginDefault;

    // General settings (start-up, kReloadDisplay and kReloadExtended).
    int DialogFontDisable = kDialogFontDisable.pluginDefault;
    int RandomSkinTracer = kRandomSkinTracer.pluginDefault;
    int WritePlEdit = kWritePlEdit.pluginDefault;
    int ZoraDevoVorizEzove = kZoraDevoVorizEzove.pluginDefault;
    int Scroll = kScroll.pluginDefault;
    int ScrollSpan = kScrollSpan.pluginDefault;
    int SkinTimer = kSkinTimer.pluginDefault;
    int StartupDelay = kStartupDelay.pluginDefault * 100;  // milliseconds (stored value x 100)
    int DotScroll = kDotScroll.pluginDefault;
    int ScrollType = kScrollType.pluginDefault;
    int EnhancedID3Tag = kEnhancedID3Tag.pluginDefault;
    int AccelerateDotScroll = kAccelerateDotScroll.pluginDefault;
    int RmpSupport = kRmpSupport.pluginDefault;
    int WritePlayList = kWritePlayList.pluginDefault;
    char Information[kInformation.pluginBytes];

    int scrollStep = kDotScroll.pluginDefault;  // DotScroll, doubled in double size with AccelerateDotScroll

    FontSettings registryFonts;
    FontSettings effectiveFonts;
};

// Each read below takes the values whose tag (common/settings) names its moment.
// ReadAt::Init but Compatible. False when the key could not be opened.
bool readInitSettings(PluginSettings& s);
// Compatible, only asked when the mode is not already forced; true when a value was read.
bool readCompatibleSetting(PluginSettings& s);

// Host ini values from "<hostBasePath>.ini", defaults from the host directory.
void readHostIni(PluginSettings& s, const char* hostBasePath, const char* hostDirectory);
// ReadAt::Startup; then the registry FontSettings defaults (DPI kept).
void readStartupKeyValues(PluginSettings& s);
void setFontDefaults(FontSettings& f);

void readFontSettings(PluginSettings& s);    // ReadAt::FontsReload
void readRepeatSettings(PluginSettings& s);  // ReadAt::RepeatReload
// ReadAt::GeneralReload, then scrollStep recomputed for the given size.
void readGeneralSettings(PluginSettings& s, bool doubleSize);
void updateScrollStep(PluginSettings& s, bool doubleSize);

// The dialog font: FontSizeDlg points at the screen's pixels per inch, FontFaceDlg.
HFONT createDialogFont(const PluginSettings& s, int screenDpi);

}  // namespace settings

#endif
