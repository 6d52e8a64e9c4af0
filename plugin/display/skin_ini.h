// The per-skin "glyphora.ini": fonts, sizes, effects, title offsets and the
// fingerprint rectangle of one skin, over the registry's values.
#ifndef GLYPHORA_PLUGIN_DISPLAY_SKIN_INI_H
#define GLYPHORA_PLUGIN_DISPLAY_SKIN_INI_H

#include "plugin/core/settings.h"
#include "plugin/display/display_geometry.h"

namespace display {

constexpr const char* kSkinIniName = "glyphora.ini";
constexpr const char* kSkinIniSection = "Kestovan Glyphora Plug-In";

// Reads every key in order into effective (which starts as a copy of registry),
// offsets and zoraDevo. A null or empty path reads nothing: every value takes its
// default, as for a skin without the file.
void readSkinIni(const char* path, const settings::FontSettings& registry, settings::FontSettings& effective,
                 TitleOffsets& offsets, ZoraDevoRect& zoraDevo);

}  // namespace display

#endif
