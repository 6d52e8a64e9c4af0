// Gives the property sheet's own dialog template the pages' font. The sheet sizes its
// page area in its own dialog units; with the system's smaller sheet font the pages,
// laid out in "ＭＳ Ｐゴシック" 9 point, would be cut off at the right and bottom.
#ifndef GLYPHORA_CONTROLPANEL_SHEET_TEMPLATE_H
#define GLYPHORA_CONTROLPANEL_SHEET_TEMPLATE_H

#include <stddef.h>
#include <stdint.h>

namespace panel {

// Rewrites, in place, the font of a DLGTEMPLATE or DLGTEMPLATEEX of `capacity` bytes
// at most (the template's size when unknown) to `pointSize` and the UTF-16 `face`.
// Does nothing and returns false when the template has no font or the rewritten
// template would be larger than the original.
bool replaceTemplateFont(unsigned char* dialogTemplate, uint16_t pointSize, const wchar_t* face);

}  // namespace panel

#endif
