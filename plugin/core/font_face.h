// The face the plug-in's fonts are made with. A face that is not installed (MS UI Gothic,
// the default of every font, first came with Windows 98: the Japanese Windows 95 and
// NT 4.0 lack it) would leave the choice to the system's font mapper; the plug-in picks
// a Japanese face that is installed instead.
#ifndef GLYPHORA_PLUGIN_CORE_FONT_FACE_H
#define GLYPHORA_PLUGIN_CORE_FONT_FACE_H

namespace core {

// `face` when a font made from it keeps its name (an installed face, or one the system's
// FontSubstitutes map); else the first such of MS UI Gothic, MS PGothic and MS Gothic
// (in their Shift-JIS names); else `face`, for the system to map.
const char* installedFace(const char* face);

}  // namespace core

#endif
