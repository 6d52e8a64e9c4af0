// The plug-in's settings: the registry schema under
// HKCU\Software\Kestovan\Glyphora Plug-In\Settings, read (never written) at init,
// at start-up and in groups on the control panel's reload requests, plus the few
// values taken from the host's own ini file.
#ifndef GLYPHORA_PLUGIN_CORE_SETTINGS_H
#define GLYPHORA_PLUGIN_CORE_SETTINGS_H

#include <windows.h>

namespace settings {

// The control panel asks the running plug-in to re-read a group of settings with this
// message (1126) to the host's main window; the plug-in also posts it to announce a skin.
constexpr UINT kReloadMessage = WM_USER + 102;

constexpr const char* kSettingsKey = "Software\\Kestovan\\Glyphora Plug-In\\Settings";
constexpr const char* kSkinsKey = "Software\\Kestovan\\Glyphora Plug-In\\Skins";
constexpr const char* kDefaultFace = "MS UI Gothic";
constexpr const char* kDefaultInformation = "IART - INAM";

constexpr int kFaceField = 40;        // bytes of a FontSettings face name
constexpr int kShortText = 80;        // bytes of a short setting text
constexpr int kPathText = 260;        // bytes of a path or a name

// (v x (DPI x 100 / 72) + 50) / 100, every division truncating, in this order.
int pointsToPixels(int points, int dpi);

// Font and effect settings plus the skin's colours. Two copies exist: the registry
// copy and the effective copy (registry copy with the current skin applied).
struct FontSettings {
    int FontSize = 7;          // cell height in pixels, normal size
    int FontSizeDouble = 14;   // cell height in pixels, double size
    int Shadow = 1;            // 0 to 3
    char FontFace[kFaceField] = "MS UI Gothic";
    char FontFaceDouble[kFaceField] = "MS UI Gothic";
    int FontBold = 0, FontItalic = 0;
    int FontBoldDouble = 0, FontItalicDouble = 0;
    int FontSizeLogical = 0;
    int DPI = 96;
    int Transparent = 1;
    int TextBitmapLoaded = 0;
    int ShadowInfo = 0;
    int TransparentInfo = 1;
    int TransparentTime = 0;
    int AutoAdjust = 0;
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

struct PluginSettings {
    // Read by init only.
    int Disable = 0;
    int ForceUnSubclass = 0;
    int Compatible = 0;

    // Read at start-up only.
    HotKey volumeUp;
    HotKey volumeDown;
    int MaxPlaylistCount = 10000;
    int ForceRedrawDisplay = 1;
    int FontSizeDlg = 9;
    char FontFaceDlg[kShortText] = "MS UI Gothic";

    // Host ini values (start-up; some change while running).
    char skinName[kPathText] = "";
    char skinsDirectory[kPathText] = "";
    int timeLeftMode = 0;
    int randomSkin = 0;
    int outputBufferThreshold = 2000 - 300;  // config_bufferlength_ms - 300

    // Repeat settings (start-up and reload request 3).
    int EnableRepert = 0;
    int RepertStartTime = 0;
    int RepertEndTime = 0;

    // General settings (start-up and reload requests 2 and 8).
    int DialogFontDisable = 0;
    int RandomSkinTracer = 0;
    int WritePlEdit = 0;
    int ZoraDevoVorizEzove = 0;
    int Scroll = 1;
    int ScrollSpan = 6;
    int SkinTimer = 10;
    int StartupDelay = 500;  // milliseconds (stored value x 100)
    int DotScroll = 2;
    int ScrollType = 0;
    int EnhancedID3Tag = 0;
    int AccelerateDotScroll = 0;
    int RmpSupport = 1;
    int WritePlayList = 0;
    char Information[kShortText] = "IART - INAM";

    int scrollStep = 2;  // DotScroll, doubled in double size with AccelerateDotScroll

    FontSettings registryFonts;
    FontSettings effectiveFonts;
};

// Disable and ForceUnSubclass. False when the key could not be opened.
bool readInitSettings(PluginSettings& s);
// Compatible, only asked when the mode is not already forced; true when a value was read.
bool readCompatibleSetting(PluginSettings& s);

// Host ini values from "<hostBasePath>.ini", defaults from the host directory.
void readHostIni(PluginSettings& s, const char* hostBasePath, const char* hostDirectory);
// Hot keys, MaxPlaylistCount, ForceRedrawDisplay, FontSizeDlg, FontFaceDlg; then the
// registry FontSettings defaults (DPI kept).
void readStartupKeyValues(PluginSettings& s);
void setFontDefaults(FontSettings& f);

void readFontSettings(PluginSettings& s);
void readRepeatSettings(PluginSettings& s);
// Re-reads the general values and recomputes scrollStep for the given size.
void readGeneralSettings(PluginSettings& s, bool doubleSize);
void updateScrollStep(PluginSettings& s, bool doubleSize);

// The dialog font: FontSizeDlg points at the screen's pixels per inch, FontFaceDlg.
HFONT createDialogFont(const PluginSettings& s, int screenDpi);

}  // namespace settings

#endif
